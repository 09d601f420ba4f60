// The net scene drawn into the offscreen context: what a viewer sees, that a
// picture depends on its time alone, the matrices and the GL state left
// behind, and the net's build and teardown.
#include "core/net_scene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "array_allocation_counter.h"
#include "core/frame_clock.h"
#include "core/projection.h"
#include "offscreen_context.h"

namespace {

// One pass of a line adds (0, 0.1, 0.2) of full scale.
constexpr double kPassGreen = 0.1 * 255;
constexpr double kPassBlue = 0.2 * 255;

bool IsBlack(const Rgb& p) { return p.r == 0 && p.g == 0 && p.b == 0; }

class NetSceneGl : public testing::Test {
 protected:
  void SetUp() override {
    const std::string failure = UseOffscreenContext();
    ASSERT_TRUE(failure.empty()) << failure;
    InitScene();
    SetProjection(kWidth, kHeight);
  }

  void TearDown() override { ShutdownScene(); }

  static std::vector<Rgb> Picture(float t) {
    DrawNetScene(t);
    return ReadPixels();
  }
};

TEST_F(NetSceneGl, DimBlueLinesOnBlackAddUpWhereTheyCross) {
  for (const float t : {0.0f, 7.5f, 60.0f}) {
    SCOPED_TRACE(testing::Message() << "t = " << t);
    const std::vector<Rgb> picture = Picture(t);

    std::map<std::tuple<int, int, int>, int> litColours;
    int black = 0;
    for (const Rgb& p : picture) {
      if (IsBlack(p)) {
        ++black;
        continue;
      }
      ++litColours[{p.r, p.g, p.b}];
    }
    EXPECT_GT(black, 0) << "no pixel is left black between the lines";
    ASSERT_FALSE(litColours.empty()) << "no line is drawn";

    // Every lit pixel holds a whole number of passes of the line colour:
    // no red, and blue twice the green until blue is full.
    for (const auto& [colour, count] : litColours) {
      const auto [r, g, b] = colour;
      SCOPED_TRACE(testing::Message() << "colour (" << r << ", " << g << ", "
                                      << b << ") in " << count << " pixels");
      EXPECT_EQ(r, 0);
      if (g == 255) {
        EXPECT_EQ(b, 255);
        continue;
      }
      const int passes = static_cast<int>(std::lround(g / kPassGreen));
      EXPECT_GE(passes, 1);
      EXPECT_LE(std::fabs(g - passes * kPassGreen), 1.0);
      EXPECT_LE(std::fabs(b - std::min(255.0, passes * kPassBlue)), 1.0);
    }

    // The commonest lit colour is that of one edge of the net; where edges
    // cross or meet the picture is brighter than that.
    const auto commonest = std::max_element(
        litColours.begin(), litColours.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });
    const int lineGreen = std::get<1>(commonest->first);
    const int brightestGreen = std::get<1>(litColours.rbegin()->first);
    EXPECT_GT(brightestGreen, lineGreen);
  }
}

TEST_F(NetSceneGl, UnturnedNetShowsItsSouthPoleStraightAheadAtFullBrightness) {
  // At t = 0 the net's 32 meridians meet at the south pole, straight ahead in
  // the middle of the picture, and add up to full brightness there.
  const std::vector<Rgb> picture = Picture(0.0f);
  int brightestNearCentre = 0;
  for (int y = kHeight / 2 - 1; y <= kHeight / 2; ++y) {
    for (int x = kWidth / 2 - 1; x <= kWidth / 2; ++x) {
      brightestNearCentre =
          std::max<int>(brightestNearCentre, picture[y * kWidth + x].g);
    }
  }
  EXPECT_EQ(brightestNearCentre, 255);
}

TEST_F(NetSceneGl, NoLineHidesAnotherEvenWithTheDepthTestOn) {
  // The net writes no depth, so a depth test switched on elsewhere hides
  // nothing: every line still adds to the picture.
  const std::vector<Rgb> plain = Picture(4.0f);
  glEnable(GL_DEPTH_TEST);
  const std::vector<Rgb> depthTested = Picture(4.0f);
  glDisable(GL_DEPTH_TEST);
  EXPECT_EQ(CountDifferentPixels(depthTested, plain), 0);
}

TEST_F(NetSceneGl, PictureDependsOnlyOnItsTime) {
  const std::vector<Rgb> first = Picture(5.0f);
  EXPECT_EQ(CountDifferentPixels(Picture(5.0f), first), 0)
      << "drawing the same time again changes the picture";
  Picture(20.0f);
  EXPECT_EQ(CountDifferentPixels(Picture(5.0f), first), 0)
      << "a picture drawn in between changes the next one";

  for (const float other : {5.5f, 0.0f, 60.0f}) {
    EXPECT_GT(CountDifferentPixels(Picture(other), first), 0)
        << "t = " << other << " gives the picture of t = 5";
  }
}

// The model-view matrix for time t: rotate by 3.9 t degrees about (1, 0, 1),
// then by 6 t degrees about the vertical axis, then move 0.5 away from the
// eye. Column-major, as OpenGL keeps it.
void ExpectedModelView(float t, double out[16]) {
  const double degree = 3.14159265358979323846 / 180.0;
  const double a = static_cast<float>(t * 6.0f) * degree;
  const double b = static_cast<float>(t * 3.9f) * degree;
  double rotateY[3][3] = {{std::cos(a), 0, std::sin(a)},
                          {0, 1, 0},
                          {-std::sin(a), 0, std::cos(a)}};
  const double n[3] = {1 / std::sqrt(2.0), 0, 1 / std::sqrt(2.0)};
  const double c = std::cos(b);
  const double s = std::sin(b);
  double rotateDiagonal[3][3];
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      rotateDiagonal[row][col] = n[row] * n[col] * (1 - c) + (row == col ? c : 0);
    }
  }
  // The cross-product part of the rotation about the unit axis n.
  rotateDiagonal[0][1] -= n[2] * s;
  rotateDiagonal[0][2] += n[1] * s;
  rotateDiagonal[1][0] += n[2] * s;
  rotateDiagonal[1][2] -= n[0] * s;
  rotateDiagonal[2][0] -= n[1] * s;
  rotateDiagonal[2][1] += n[0] * s;

  std::fill(out, out + 16, 0.0);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) {
        sum += rotateY[row][k] * rotateDiagonal[k][col];
      }
      out[col * 4 + row] = sum;
    }
  }
  out[14] = -0.5;
  out[15] = 1.0;
}

TEST_F(NetSceneGl, ModelViewIsRebuiltForEachTime) {
  // 60 s is one whole turn about the vertical axis and 234 degrees about the
  // diagonal.
  for (const float t : {0.0f, 1.0f, 10.0f, 60.0f, 3.25f}) {
    SCOPED_TRACE(testing::Message() << "t = " << t);
    DrawNetScene(t);
    GLfloat actual[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, actual);
    double expected[16];
    ExpectedModelView(t, expected);
    for (int i = 0; i < 16; ++i) {
      EXPECT_NEAR(actual[i], expected[i], 1e-5) << "element " << i;
    }
  }
}

TEST_F(NetSceneGl, DrawingPutsBackTheStateItChanges) {
  DrawNetScene(12.0f);

  GLint polygonMode[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode);
  EXPECT_EQ(polygonMode[0], GL_FILL);
  EXPECT_EQ(polygonMode[1], GL_FILL);
  EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_EQ(depthWrites, GL_TRUE);
  GLint matrixMode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  EXPECT_EQ(matrixMode, GL_MODELVIEW);

  // The scene relies on the default black clear colour and never sets it.
  GLfloat clearColour[4] = {1, 1, 1, 1};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  EXPECT_EQ(clearColour[0], 0.0f);
  EXPECT_EQ(clearColour[1], 0.0f);
  EXPECT_EQ(clearColour[2], 0.0f);
  EXPECT_EQ(clearColour[3], 0.0f);
}

TEST_F(NetSceneGl, RenderFrameDrawsTheNetAtTheAdvancedSceneTime) {
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_TRUE(RenderFrame());
    const std::vector<Rgb> shown = ReadPixels();
    EXPECT_EQ(CountDifferentPixels(shown, Picture(SceneTime)), 0);
  }
}

TEST_F(NetSceneGl, ShutdownFreesTheNetAndInitSceneBuildsTheSameNetAgain) {
  const std::vector<Rgb> before = Picture(3.0f);

  const std::size_t withNet = array_allocation::LiveBytes();
  ShutdownScene();
  const std::size_t withoutNet = array_allocation::LiveBytes();
  // Positions and normals of 1056 vertices and 6144 indices.
  EXPECT_EQ(withNet - withoutNet, 2 * 1056 * sizeof(float) * 3 + 6144 * 2);

  InitScene();
  EXPECT_EQ(array_allocation::LiveBytes(), withNet);
  EXPECT_EQ(CountDifferentPixels(Picture(3.0f), before), 0);
}

}  // namespace
