// The platform's picture loading and the windowless image control, with the
// real preview still from the host's resources (linked into this test
// program as into Nocteva.scr): its size, where its light lies, that it is
// drawn at its own size and never scaled, and that data which is no picture
// gives none.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host_resources.h"
#include "runtime/win32_picture.h"

namespace {

// A 32-bit top-down DIB section filled with one colour, to draw into and
// read back.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    previous_ = SelectObject(dc_, bitmap_);
    const RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Sum of the three channels, 0..765.
  int Brightness(int x, int y) const {
    GdiFlush();
    const DWORD pixel = static_cast<const DWORD*>(bits_)[y * width_ + x];
    return static_cast<int>((pixel & 0xff) + ((pixel >> 8) & 0xff) + ((pixel >> 16) & 0xff));
  }
  // 0xRRGGBB.
  DWORD Pixel(int x, int y) const {
    GdiFlush();
    return static_cast<const DWORD*>(bits_)[y * width_ + x] & 0xffffff;
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  void* bits_ = nullptr;
};

class PreviewStill : public ::testing::Test {
 protected:
  ComApartment com_;
  std::unique_ptr<Picture> still_ =
      Picture::FromResource(GetModuleHandleA(nullptr), IDR_PREVIEW_STILL);
};

TEST_F(PreviewStill, DecodesAt152By112Pixels) {
  ASSERT_NE(still_, nullptr);
  EXPECT_EQ(still_->Width(), 152);
  EXPECT_EQ(still_->Height(), 112);
}

TEST_F(PreviewStill, BrightAlongTheDiagonalBrightestAtTheCentreBlackInTheCorners) {
  ASSERT_NE(still_, nullptr);
  Canvas canvas(152, 112, RGB(0, 0, 0));
  still_->Draw(canvas.dc(), 0, 0);
  const int centre = canvas.Brightness(76, 56);
  EXPECT_GT(centre, 600);
  // Points on the streak from the lower left to the upper right.
  struct Point { int x, y; };
  for (const Point p : {Point{38, 84}, Point{57, 70}, Point{95, 42}, Point{114, 28}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_GT(canvas.Brightness(p.x, p.y), 150);
    EXPECT_LE(canvas.Brightness(p.x, p.y), centre);
  }
  for (const Point p : {Point{2, 2}, Point{149, 2}, Point{2, 109}, Point{149, 109},
                        Point{30, 20}, Point{120, 90}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_LT(canvas.Brightness(p.x, p.y), 30);
  }
}

TEST_F(PreviewStill, ImageLargerThanTheStillShowsItAtItsOwnSizeAndLeavesTheRest) {
  ASSERT_NE(still_, nullptr);
  const COLORREF backdrop = RGB(0, 0, 255);
  Canvas canvas(300, 200, backdrop);
  ImageControl image;
  image.SetPicture(still_.get());
  image.Place(0, 0, 300, 200);
  image.Paint(canvas.dc());
  EXPECT_GT(canvas.Brightness(76, 56), 600);       // the still's centre, unmoved
  EXPECT_LT(canvas.Brightness(2, 109), 30);        // the still's own black
  // Beyond the still's 152 x 112 nothing is drawn: a scaled still would
  // have put its light at (150, 100).
  EXPECT_EQ(canvas.Pixel(150 + 4, 100), 0x0000ffu);
  EXPECT_EQ(canvas.Pixel(299, 199), 0x0000ffu);
  EXPECT_EQ(canvas.Pixel(76, 150), 0x0000ffu);
}

TEST_F(PreviewStill, ImageSmallerThanTheStillIsClippedToItsRectangle) {
  ASSERT_NE(still_, nullptr);
  Canvas canvas(152, 112, RGB(0, 0, 255));
  ImageControl image;
  image.SetPicture(still_.get());
  image.Place(0, 0, 60, 40);
  image.Paint(canvas.dc());
  EXPECT_NE(canvas.Pixel(10, 10), 0x0000ffu);  // inside: the still's black
  EXPECT_EQ(canvas.Pixel(76, 56), 0x0000ffu);  // outside: untouched
}

TEST(Picture, DataThatIsNoPictureGivesNone) {
  ComApartment com;
  const std::vector<unsigned char> noise(512, 0x5a);
  EXPECT_EQ(Picture::FromMemory(noise.data(), noise.size()), nullptr);
  EXPECT_EQ(Picture::FromMemory(nullptr, 0), nullptr);
  EXPECT_EQ(Picture::FromResource(GetModuleHandleA(nullptr), 4242), nullptr);
}

}  // namespace
