// Sphere building, noise displacement and the mesh's array management. Every
// float result is passed through RoundToFloat at the point where the geometry
// defines a rounding, so 32-bit x86 builds give the same bits as others.
#include "core/mesh.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2.0f * kPi;
static_assert(kTwoPi == 6.2831855f, "2 pi is twice the float pi");

}  // namespace

void Mesh::Allocate(int32_t newVertexCount, int32_t newIndexCount) {
  vertexCount = newVertexCount;
  indexCount = newIndexCount;
  positions.reset();
  normals.reset();
  indices.reset();
  positions.reset(new Vec3[newVertexCount]);
  normals.reset(new Vec3[newVertexCount]);
  indices.reset(new uint16_t[newIndexCount]);
}

void BuildSphere(Mesh& mesh, float radius, int slices, int stacks) {
  // This reserves more than is used: 32 slices and stacks reserve 1056 vertices and 6144 indices,
  // of which 994 and 5952 are filled.
  mesh.Allocate(slices * (stacks + 1), 6 * slices * stacks);

  mesh.normals[0].Set(0.0f, 0.0f, 1.0f);
  mesh.positions[0].Set(0.0f, 0.0f, radius);

  const float thetaStep = RoundToFloat(kPi / static_cast<float>(stacks));
  const float phiStep = RoundToFloat(kTwoPi / static_cast<float>(slices));
  for (int i = 1; i <= stacks - 1; ++i) {
    // The angle is rounded to float before the double-precision sine and cosine, so both start
    // from the same bits in every build.
    const double theta =
        RoundToFloat(static_cast<float>(i) * thetaStep);
    const double sinTheta = std::sin(theta);
    const double cosTheta = std::cos(theta);
    for (int j = 0; j < slices; ++j) {
      const double phi = RoundToFloat(static_cast<float>(j) * phiStep);
      // Vertex 0 is the north pole, so ring i starts at 1 + (i - 1) * slices; with 32 slices ring
      // 2 starts at 33.
      const int vertex = 1 + (i - 1) * slices + j;
      mesh.normals[vertex].Set(RoundToFloat(sinTheta * std::cos(phi)),
                               RoundToFloat(sinTheta * std::sin(phi)),
                               RoundToFloat(cosTheta));
      mesh.positions[vertex] = mesh.normals[vertex] * radius;
    }
  }

  const int southPole = 1 + (stacks - 1) * slices;
  mesh.normals[southPole].Set(0.0f, 0.0f, -1.0f);
  mesh.positions[southPole].Set(0.0f, 0.0f, -radius);

  uint16_t* out = mesh.indices.get();
  // The casts keep 16 bits, so the highest vertex number, the south pole's, must not exceed 65535;
  // 32 by 32 gives 993.
  auto triangle = [&out](int a, int b, int c) {
    *out++ = static_cast<uint16_t>(a);
    *out++ = static_cast<uint16_t>(b);
    *out++ = static_cast<uint16_t>(c);
  };
  // Wraps the last column to the first to close the ring: with 32 slices, next(31) is 0.
  auto next = [slices](int j) { return (j + 1) % slices; };

  for (int j = 0; j < slices; ++j) {
    triangle(0, 1 + j, 1 + next(j));
  }
  // Here k counts rings from 0, so band k joins rings k + 1 and k + 2; with 2 stacks there is one
  // ring and no band.
  for (int k = 0; k <= stacks - 3; ++k) {
    for (int j = 0; j < slices; ++j) {
      const int a = 1 + k * slices + j;
      const int b = 1 + (k + 1) * slices + j;
      const int aNext = 1 + k * slices + next(j);
      const int bNext = 1 + (k + 1) * slices + next(j);
      triangle(a, b, aNext);
      triangle(aNext, b, bNext);
    }
  }
  const int lastRing = 1 + (stacks - 2) * slices;
  for (int j = 0; j < slices; ++j) {
    // The ring vertices come in the opposite order to the north cap, which keeps the triangles
    // counterclockwise seen from outside.
    triangle(southPole, lastRing + next(j), lastRing + j);
  }

  // Lowers the count from the capacity to what was written, so that Draw never reads unset
  // indices.
  mesh.indexCount = static_cast<int32_t>(out - mesh.indices.get());
}

void DisplaceByNoise(Mesh& mesh, float amplitude, int32_t seed) {
  for (int32_t i = 0; i < mesh.vertexCount; ++i) {
    // i + seed wraps like every other step of the noise.
    const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(i) +
                                           static_cast<uint32_t>(seed));
    const float s = RoundToFloat(IntNoise(n));
    // The noise depends on the vertex's index, so changing the vertex order or the slice count
    // changes the shape of the net.
    mesh.positions[i] += (mesh.normals[i] * s) * amplitude;
  }
}

double IntNoise(int32_t n) {
  // Unsigned arithmetic wraps modulo 2^32, which gives the same bits as
  // wrapping two's-complement arithmetic without its undefined behaviour.
  uint32_t x = static_cast<uint32_t>(n);
  x = (x << 13) ^ x;
  // The mask keeps t below 2^31, so t / 2^30 is below 2 and the result stays above -1. For n = 0,
  // t is 1376312589 and the result about -0.28.
  const uint32_t t = (x * (x * x * 15731u + 789221u) + 1376312589u) & 0x7FFFFFFFu;
  return 1.0 - static_cast<double>(t) / 1073741824.0;
}
