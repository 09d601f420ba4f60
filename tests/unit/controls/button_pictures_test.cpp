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

// The six pictures drawn for scaled screens: 24-bit, two frames and 8
// pixels wide, 375 twips high; through the middle of each side, from the
// edge in, the beige margin, the border and the inner band, as wide on
// every side, and the face tone inside the frame.
TEST(ButtonPictures, ScaledPicturesHaveTheirFrameAsWideOnEverySide) {
  const std::vector<int> beige{236, 233, 216};
  const std::vector<int> face{243, 243, 238};
  const struct {
    int dpi, width, height, frame;
    int margin, border, pressedMargin;
  } sets[] = {
      {120, 18, 31, 5, 1, 1, 2},
      {144, 20, 38, 6, 1, 2, 3},
      {168, 22, 44, 7, 2, 2, 4},
      {192, 24, 50, 8, 2, 2, 4},
  };
  const struct {
    const char* look;
    std::vector<int> border;
  } looks[] = {
      {"normal", {0, 60, 116}},   {"highlight", {0, 60, 116}}, {"highlightselect", {0, 60, 116}},
      {"selected", {0, 60, 116}}, {"pressed", {0, 60, 116}},   {"disable", {201, 199, 186}},
  };
  for (const auto& set : sets) {
    for (const auto& look : looks) {
      const std::string name =
          std::string("button_") + look.look + "_" + std::to_string(set.dpi) + ".bmp";
      const Bmp bmp = Load(name);
      ASSERT_EQ(bmp.width, set.width) << name;
      ASSERT_EQ(bmp.height, set.height) << name;
      EXPECT_EQ(bmp.bits, 24) << name;
      const int margin = std::string(look.look) == "pressed" ? set.pressedMargin : set.margin;
      const int midX = set.width / 2, midY = set.height / 2;
      for (int depth = 0; depth < set.frame; ++depth) {
        // Top, bottom, left and right, each `depth` pixels in.
        const std::vector<int> at[4] = {bmp.At(midX, depth), bmp.At(midX, set.height - 1 - depth),
                                        bmp.At(depth, midY), bmp.At(set.width - 1 - depth, midY)};
        for (int side = 0; side < 4; ++side) {
          if (depth < margin) {
            EXPECT_EQ(at[side], beige) << name << " side " << side << " depth " << depth;
          } else if (depth < margin + set.border) {
            EXPECT_EQ(at[side], look.border) << name << " side " << side << " depth " << depth;
          } else {
            EXPECT_NE(at[side], beige) << name << " side " << side << " depth " << depth;
            EXPECT_NE(at[side], look.border) << name << " side " << side << " depth " << depth;
          }
        }
      }
      EXPECT_EQ(bmp.At(set.frame, midY), face) << name;
    }
    const std::string n = std::to_string(set.dpi);
    EXPECT_EQ(Load("button_highlight_" + n + ".bmp").bytes,
              Load("button_highlightselect_" + n + ".bmp").bytes);
  }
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
  std::vector<std::string> names = {
      "mark_empty.bmp",     "mark_filled.bmp",    "mark_empty_15.bmp", "mark_filled_15.bmp",
      "mark_empty_18.bmp",  "mark_filled_18.bmp", "mark_empty_21.bmp", "mark_filled_21.bmp",
      "mark_empty_24.bmp",  "mark_filled_24.bmp"};
  for (const char* look :
       {"normal", "highlight", "highlightselect", "selected", "pressed", "disable"}) {
    names.push_back(std::string("button_") + look + ".bmp");
    for (const char* dpi : {"120", "144", "168", "192"})
      names.push_back(std::string("button_") + look + "_" + dpi + ".bmp");
  }
  for (const std::string& name : names) {
    const std::vector<uint8_t> drawn = ReadFile(out + "/" + name);
    EXPECT_FALSE(drawn.empty()) << name;
    EXPECT_EQ(drawn, ReadFile(kAssets + "/" + name)) << name;
  }
}

}  // namespace
