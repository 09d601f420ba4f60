// The committed button pictures and marks: their format and the layout the
// button relies on, and that they are what the generator draws today.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kAssets = NOCTEVA_ASSETS_DIR;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

struct Bmp {
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> bytes;
  // Red, green, blue of pixel (x, y), y counted from the top.
  std::vector<int> At(int x, int y) const {
    const int rowSize = (width * 3 + 3) & ~3;
    const size_t at = Le32(bytes, 10) + size_t(height - 1 - y) * rowSize + size_t(x) * 3;
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

Bmp Load(const std::string& name) {
  Bmp bmp;
  bmp.bytes = ReadFile(kAssets + "/" + name);
  if (bmp.bytes.size() < 54 || bmp.bytes[0] != 'B' || bmp.bytes[1] != 'M') return bmp;
  bmp.width = static_cast<int>(Le32(bmp.bytes, 18));
  bmp.height = static_cast<int>(Le32(bmp.bytes, 22));
  bmp.bits = bmp.bytes[28];
  return bmp;
}

TEST(ButtonPictures, SixStatePicturesAre64By25In24Bits) {
  const struct {
    const char* name;
    int borderInset;
    std::vector<int> border;
  } pictures[] = {
      {"button_normal.bmp", 1, {0, 60, 116}},
      {"button_highlight.bmp", 1, {0, 60, 116}},
      {"button_highlightselect.bmp", 1, {0, 60, 116}},
      {"button_selected.bmp", 1, {0, 60, 116}},
      {"button_pressed.bmp", 2, {0, 60, 116}},
      {"button_disable.bmp", 1, {201, 199, 186}},
  };
  for (const auto& p : pictures) {
    const Bmp bmp = Load(p.name);
    ASSERT_EQ(bmp.width, 64) << p.name;
    ASSERT_EQ(bmp.height, 25) << p.name;
    EXPECT_EQ(bmp.bits, 24) << p.name;
    // The margin is beige, the border sits `borderInset` pixels in on every
    // side (away from the rounded corners).
    EXPECT_EQ(bmp.At(32, 0), (std::vector<int>{236, 233, 216})) << p.name;
    for (const auto& [x, y] : {std::pair{32, p.borderInset}, std::pair{32, 24 - p.borderInset},
                               std::pair{p.borderInset, 12}, std::pair{63 - p.borderInset, 12}}) {
      EXPECT_EQ(bmp.At(x, y), p.border) << p.name << " at " << x << "," << y;
    }
  }
  EXPECT_EQ(Load("button_highlight.bmp").bytes, Load("button_highlightselect.bmp").bytes);
}

TEST(ButtonPictures, MarksAreAnEmptyAndAFilledBox) {
  const Bmp empty = Load("mark_empty.bmp");
  const Bmp filled = Load("mark_filled.bmp");
  for (const Bmp* mark : {&empty, &filled}) {
    ASSERT_EQ(mark->width, 12);
    ASSERT_EQ(mark->height, 12);
    EXPECT_EQ(mark->bits, 24);
    EXPECT_EQ(mark->At(0, 6), mark->At(11, 6));
    EXPECT_NE(mark->At(0, 6), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(mark->At(1, 1), (std::vector<int>{255, 255, 255}));
  }
  EXPECT_EQ(empty.At(6, 6), (std::vector<int>{255, 255, 255}));
  const std::vector<int> centre = filled.At(6, 6);
  EXPECT_GT(centre[2], centre[0] + 100) << "the filled square is blue";
}

// The marks for scaled screens: the same box at 15 to 24 pixels, its line
// and the square centred in it in whole pixels, the same gap on every side.
TEST(ButtonPictures, ScaledMarksKeepEvenLinesAndACentredSquare) {
  const std::vector<int> white{255, 255, 255};
  const struct {
    int size, line, gap, square;
  } marks[] = {{15, 1, 3, 7}, {18, 2, 3, 8}, {21, 2, 4, 9}, {24, 2, 4, 12}};
  for (const auto& m : marks) {
    const std::string n = std::to_string(m.size);
    const Bmp empty = Load("mark_empty_" + n + ".bmp");
    const Bmp filled = Load("mark_filled_" + n + ".bmp");
    ASSERT_EQ(empty.width, m.size) << n;
    ASSERT_EQ(filled.height, m.size) << n;
    EXPECT_EQ(filled.bits, 24) << n;
    const int middle = m.size / 2;
    const int inside = m.line + m.gap;  // the square's first pixel
    for (int i = 0; i < m.line; ++i) {
      // The line as thick on all four sides, in the 12-pixel mark's colour.
      EXPECT_EQ(filled.At(i, middle), Load("mark_filled.bmp").At(0, 6)) << n;
      EXPECT_EQ(filled.At(m.size - 1 - i, middle), filled.At(i, middle)) << n;
      EXPECT_EQ(filled.At(middle, i), filled.At(i, middle)) << n;
      EXPECT_EQ(filled.At(middle, m.size - 1 - i), filled.At(i, middle)) << n;
    }
    EXPECT_EQ(filled.At(m.line, middle), white) << n;
    EXPECT_EQ(filled.At(inside - 1, middle), white) << n;
    EXPECT_EQ(filled.At(inside, middle), Load("mark_filled.bmp").At(6, 6)) << n;
    EXPECT_EQ(filled.At(inside + m.square - 1, middle), filled.At(inside, middle)) << n;
    EXPECT_EQ(filled.At(inside + m.square, middle), white) << n;
    EXPECT_EQ(m.size - inside - m.square, inside) << n;  // centred
    EXPECT_EQ(empty.At(middle, middle), white) << n;
    EXPECT_EQ(empty.At(inside, inside), white) << n;
  }
}

// The generator run now writes exactly the committed files.
TEST(ButtonPictures, CommittedFilesAreWhatTheGeneratorDraws) {
  const std::string out = ::testing::TempDir() + "nocteva_button_pictures";
  const std::string command = "mkdir -p '" + out + "' && python3 '" + kAssets +
                              "/make_button_pictures.py' '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name :
       {"button_normal.bmp", "button_highlight.bmp", "button_highlightselect.bmp",
        "button_selected.bmp", "button_pressed.bmp", "button_disable.bmp", "mark_empty.bmp",
        "mark_filled.bmp", "mark_empty_15.bmp", "mark_filled_15.bmp", "mark_empty_18.bmp",
        "mark_filled_18.bmp", "mark_empty_21.bmp", "mark_filled_21.bmp",
        "mark_empty_24.bmp", "mark_filled_24.bmp"}) {
    const std::vector<uint8_t> drawn = ReadFile(out + "/" + name);
    EXPECT_FALSE(drawn.empty()) << name;
    EXPECT_EQ(drawn, ReadFile(kAssets + "/" + name)) << name;
  }
}

}  // namespace
