// Mesh::Draw: the one part of the mesh that talks to OpenGL, through the
// OpenGL 1.1 client-side vertex and normal arrays.
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include "core/mesh.h"

static_assert(kMeshTriangles == GL_TRIANGLES,
              "the mesh's primitive constant is OpenGL's GL_TRIANGLES");

void Mesh::Draw() const {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, positions.get());
  glNormalPointer(GL_FLOAT, 0, normals.get());
  glDrawElements(primitive, indexCount, GL_UNSIGNED_SHORT, indices.get());
}
