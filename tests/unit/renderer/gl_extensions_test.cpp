// Whether an extension string offers an extension: whole names only.
#include "core/gl_extensions.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtensionListed, FindsWholeNamesOnly) {
  const struct {
    const char* list;
    bool listed;
  } cases[] = {
      {"WGL_EXT_swap_control", true},
      {"WGL_ARB_extensions_string WGL_EXT_swap_control WGL_ARB_pixel_format", true},
      {"WGL_ARB_pixel_format WGL_EXT_swap_control", true},
      {"WGL_EXT_swap_control ", true},
      // Longer names that begin or end with it are other extensions.
      {"WGL_EXT_swap_control_tear", false},
      {"XWGL_EXT_swap_control", false},
      {"WGL_EXT_swap_control_tear WGL_EXT_swap_control", true},
      {"WGL_ARB_extensions_string", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtensionListed(c.list, "WGL_EXT_swap_control"), c.listed)
        << (c.list ? c.list : "(null)");
  }
  EXPECT_FALSE(ExtensionListed("WGL_EXT_swap_control", ""));
}

}  // namespace
