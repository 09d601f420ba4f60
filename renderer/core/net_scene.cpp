// The net scene's build, per-frame drawing and teardown. The scene only issues
// OpenGL 1.1 calls; it allocates nothing after InitScene.
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include <optional>

#include "core/frame_clock.h"
#include "core/mesh.h"
#include "core/net_scene.h"
#include "core/renderer_settings.h"

namespace {

// The scene's state: the net exists from InitScene to ShutdownScene.
struct NetScene {
  std::optional<Mesh> netMesh;
};

NetScene scene;

}  // namespace

void InitScene() {
  scene.netMesh.emplace();
  const int divisions = 8 * RendererSettings::detailLevel + 8;
  BuildSphere(*scene.netMesh, 1.0f, divisions, divisions);
  DisplaceByNoise(*scene.netMesh, 0.5f, 32);
}

bool RenderFrame() {
  AdvanceSceneTime();
  DrawNetScene(SceneTime);
  return true;
}

void DrawNetScene(float t) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The model-view matrix is rebuilt from the identity every frame, so the
  // rotation depends on t alone and nothing accumulates between frames.
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -0.5f);
  glRotatef(t * 6.0f, 0.0f, 1.0f, 0.0f);
  glRotatef(t * 3.9f, 1.0f, 0.0f, 1.0f);

  // Every edge is drawn as a line that adds its colour to what lies beneath,
  // with nothing hidden by depth.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glColor3f(0.0f, 0.1f, 0.2f);

  if (scene.netMesh) {
    scene.netMesh->Draw();
  }

  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void ShutdownScene() { scene.netMesh.reset(); }
