// The host's resources, linked into this test program as into Nocteva.scr:
// the description string, the icon sizes and the version block.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "host_resources.h"

namespace {

TEST(HostResources, DescriptionIconsAndVersion) {
  HMODULE module = GetModuleHandleA(nullptr);
  char text[64] = {};
  ASSERT_GT(LoadStringA(module, IDS_DESCRIPTION, text, sizeof text), 0);
  EXPECT_STREQ(text, "Nocteva");
  // The icon group's directory: a header of three WORDs, then one 14-byte
  // entry per image whose first byte is its width.
  HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(IDI_NOCTEVA),
                              MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
  ASSERT_NE(group, nullptr);
  const auto* directory =
      static_cast<const unsigned char*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  const int count = directory[4] | (directory[5] << 8);
  std::vector<int> widths;
  for (int i = 0; i < count; ++i) widths.push_back(directory[6 + 14 * i]);
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48}));
  EXPECT_NE(LoadIconA(module, MAKEINTRESOURCEA(IDI_NOCTEVA)), nullptr);
  EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16) /* RT_VERSION */),
            nullptr);
}

}  // namespace
