// SetProjection: viewport, 60-degree perspective and the model-view matrix
// left current and cleared, also for a window of height 0.
#include "core/projection.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "offscreen_context.h"

namespace {

TEST(SetProjection, CoversTheWindowWithASixtyDegreePerspective) {
  const std::string failure = UseOffscreenContext();
  ASSERT_TRUE(failure.empty()) << failure;

  struct Size {
    int width;
    int height;
    int viewportHeight;
  };
  const Size cases[] = {
      {256, 192, 192},
      {1024, 768, 768},
      {100, 300, 300},
      {640, 0, 1},  // a window of height 0 is treated as height 1
  };
  const double f = 1.0 / std::tan(30.0 * 3.14159265358979323846 / 180.0);
  const double nearPlane = 0.1;
  const double farPlane = 100.0;
  for (const Size& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Leave the other matrix current and the model-view matrix moved, as
    // drawing and resizing may find them.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glMatrixMode(GL_PROJECTION);

    SetProjection(c.width, c.height);

    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], c.width);
    EXPECT_EQ(viewport[3], c.viewportHeight);

    const double aspect = static_cast<double>(c.width) / c.viewportHeight;
    const double expected[16] = {
        f / aspect, 0, 0, 0,
        0, f, 0, 0,
        0, 0, (farPlane + nearPlane) / (nearPlane - farPlane), -1,
        0, 0, 2 * farPlane * nearPlane / (nearPlane - farPlane), 0,
    };
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) {
      EXPECT_NEAR(projection[i], expected[i], 1e-5 * std::fabs(expected[i]) + 1e-7)
          << "element " << i;
    }

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat modelView[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(modelView[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
    }
  }
}

}  // namespace
