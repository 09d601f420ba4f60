// SetProjection: viewport, perspective and the switch back to the model-view
// matrix, which stays the current matrix for the scene's drawing.
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include "core/projection.h"

void SetProjection(int width, int height) {
  if (height == 0) {
    height = 1;
  }
  glViewport(0, 0, width, height);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, static_cast<double>(width) / static_cast<double>(height),
                 0.1, 100.0);

  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
