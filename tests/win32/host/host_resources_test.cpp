// The host's resources, linked into this test program as into Nocteva.scr:
// the description string, the icon sizes and the version block; and the
// program's icons as a window gets them, at the icon sizes of the screen's
// scaling (the program also runs in sessions scaled to NOCTEVA_WINE_DPI).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host_resources.h"
#include "runtime/win32_form.h"
#include "runtime/win32_program_icons.h"

namespace {

const unsigned char* Resource(int id, int type, DWORD* size = nullptr) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
  if (found == nullptr) return nullptr;
  if (size != nullptr) *size = SizeofResource(module, found);
  return static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
}

TEST(HostResources, DescriptionIconsAndVersion) {
  HMODULE module = GetModuleHandleA(nullptr);
  char text[64] = {};
  ASSERT_GT(LoadStringA(module, IDS_DESCRIPTION, text, sizeof text), 0);
  EXPECT_STREQ(text, "Nocteva");
  // The icon group's directory: a header of three WORDs, then one 14-byte
  // entry per image whose first byte is its width.
  const unsigned char* directory = Resource(IDI_NOCTEVA, 14 /* RT_GROUP_ICON */);
  ASSERT_NE(directory, nullptr);
  const int count = directory[4] | (directory[5] << 8);
  std::vector<int> widths;
  for (int i = 0; i < count; ++i) widths.push_back(directory[6 + 14 * i]);
  // A width of 0 is 256.
  EXPECT_EQ(widths, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 0}));
  EXPECT_NE(LoadIconA(module, MAKEINTRESOURCEA(IDI_NOCTEVA)), nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */),
            nullptr);
}

// The colours of the group's image of `size` pixels as the resource holds
// them (a 32-bit bitmap, rows bottom-up), top-down as 0xAARRGGBB.
std::vector<uint32_t> ImageOfTheGroup(int size) {
  const unsigned char* directory = Resource(IDI_NOCTEVA, 14 /* RT_GROUP_ICON */);
  if (directory == nullptr) return {};
  const int count = directory[4] | (directory[5] << 8);
  for (int i = 0; i < count; ++i) {
    const unsigned char* entry = directory + 6 + 14 * i;
    if (entry[0] != size) continue;
    const unsigned char* image = Resource(entry[12] | (entry[13] << 8), 3 /* RT_ICON */);
    if (image == nullptr) return {};
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(image);
    if (header->biBitCount != 32) return {};
    const auto* bits = reinterpret_cast<const uint32_t*>(image + header->biSize);
    std::vector<uint32_t> pixels;
    for (int y = size - 1; y >= 0; --y)
      pixels.insert(pixels.end(), bits + y * size, bits + (y + 1) * size);
    return pixels;
  }
  return {};
}

// The colour bitmap of an icon: its width and, top-down, 0xAARRGGBB.
int IconPixels(HICON icon, std::vector<uint32_t>* pixels) {
  ICONINFO info = {};
  if (!GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap = {};
  GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = bitmap.bmWidth;
  format.bmiHeader.biHeight = -bitmap.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  pixels->assign(static_cast<size_t>(bitmap.bmWidth) * bitmap.bmHeight, 0);
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels->data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return bitmap.bmHeight == bitmap.bmWidth ? bitmap.bmWidth : -1;
}

// The window's small and big icons: the icon sizes Windows asks for at the
// screen's scaling (16 and 32 pixels at 96 dpi, 20 and 40 at 120, 24 and
// 48 at 144), each the image of the program's icon drawn for that size,
// pixel for pixel, not another image scaled; a dialog form's window holds
// both.
TEST(HostResources, WindowIconsAreTheImagesDrawnForTheScreensIconSizes) {
  const char* scaled = std::getenv("NOCTEVA_WINE_DPI");
  const int dpi = scaled != nullptr ? std::atoi(scaled) : 96;
  HDC screen = GetDC(nullptr);
  ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSY), dpi);
  ReleaseDC(nullptr, screen);
  const int smallSize = 16 * dpi / 96, bigSize = 32 * dpi / 96;
  ASSERT_EQ(GetSystemMetrics(SM_CXSMICON), smallSize);
  ASSERT_EQ(GetSystemMetrics(SM_CXICON), bigSize);

  const ProgramIcons icons(GetModuleHandleA(nullptr), IDI_NOCTEVA);
  const struct {
    const char* which;
    HICON icon;
    int size;
  } cases[] = {{"small", icons.Small(), smallSize}, {"big", icons.Big(), bigSize}};
  for (const auto& c : cases) {
    ASSERT_NE(c.icon, nullptr) << c.which;
    std::vector<uint32_t> shown;
    const std::vector<uint32_t> drawn = ImageOfTheGroup(c.size);
    ASSERT_EQ(drawn.size(), static_cast<size_t>(c.size * c.size)) << c.which;
    if (IconPixels(c.icon, &shown) != c.size) {
      ADD_FAILURE() << "the " << c.which << " icon is not " << c.size << " pixels square";
      continue;
    }
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differing += shown[i] != drawn[i];
    EXPECT_EQ(differing, 0) << "pixels of the " << c.which << " icon that are not the "
                            << c.size << "-pixel image's";
  }

  FormOptions options;
  options.kind = FormKind::kDialog;
  options.caption = "Icons";
  options.icons = icons.Forms();
  Form form(options);
  ASSERT_TRUE(form.Create());
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(form.Handle(), WM_GETICON, ICON_SMALL, 0)),
            icons.Small());
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(form.Handle(), WM_GETICON, ICON_BIG, 0)),
            icons.Big());
}

}  // namespace
