// Mesh: an indexed triangle mesh that owns its arrays, and the geometry that
// builds the net: a latitude-longitude sphere (BuildSphere) roughened along
// its normals by a deterministic integer noise (DisplaceByNoise, IntNoise).
//
// Contract:
// - A new Mesh holds no arrays, both counts are 0, primitive is triangles.
// - positions and normals have vertexCount entries each; indices has room for
//   at least indexCount entries, three per triangle, and every drawn index is
//   below vertexCount.
// - Allocate frees the arrays the mesh holds before it creates new ones, so a
//   mesh never holds two sets. Destroying the mesh frees its arrays.
// - All geometry is 32-bit float, rounded after every operation; the same
//   arguments give the same bits on every run.
// - Draw (mesh_draw.cpp, the only part that needs OpenGL) draws the triangles
//   from client-side vertex and normal arrays into the current context.
#pragma once

#include <cstdint>
#include <memory>

#include "core/vec3.h"

// OpenGL's GL_TRIANGLES, kept here so that the geometry needs no GL header.
constexpr uint32_t kMeshTriangles = 0x0004;

struct Mesh {
  std::unique_ptr<Vec3[]> positions;
  std::unique_ptr<Vec3[]> normals;
  int32_t vertexCount = 0;
  std::unique_ptr<uint16_t[]> indices;
  int32_t indexCount = 0;
  uint32_t primitive = kMeshTriangles;  // an OpenGL primitive type

  // Stores both counts, frees the arrays held so far, then creates positions
  // and normals of vertexCount entries, all (0, 0, 0), and indices of
  // indexCount entries whose contents stay undefined until written.
  void Allocate(int32_t newVertexCount, int32_t newIndexCount);

  // Enables the vertex and normal client arrays (left enabled), points them
  // at positions and normals and draws indexCount indices as primitive.
  void Draw() const;
};

// Fills mesh with a sphere of the given radius centred on the origin, poles
// on the z axis (north at +z). Requires slices >= 1 and stacks >= 2.
// Capacity slices * (stacks + 1) vertices and 6 * slices * stacks indices;
// used: vertex 0 the north pole, rings 1 .. stacks - 1 of slices vertices each
// from north to south (each ring from +x toward +y), then the south pole; the
// vertices after it stay at the origin with a zero normal and no index.
// indexCount = 6 * slices * (stacks - 1): north cap, bands, south cap.
void BuildSphere(Mesh& mesh, float radius, int slices, int stacks);

// Moves every vertex i (spare capacity included) along its normal by
// amplitude * IntNoise(i + seed). Normals stay as they are; a vertex with a
// zero normal does not move.
void DisplaceByNoise(Mesh& mesh, float amplitude, int32_t seed);

// Deterministic integer noise in (-1, 1], computed in wrapping 32-bit
// integer arithmetic.
double IntNoise(int32_t n);
