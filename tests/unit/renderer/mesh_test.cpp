// The mesh and its geometry: array management, the sphere's vertex and index
// order, the noise and the displaced net that the renderer draws.
#include "core/mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "array_allocation_counter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The net exactly as the scene builds it.
constexpr int kNetDivisions = 32;
constexpr float kNetAmplitude = 0.5f;
constexpr int32_t kNetSeed = 32;

// Returns the unit sphere alone, or the same sphere after the noise has moved its vertices, so a
// test can build both and compare them index by index.
Mesh BuildNet(bool displaced) {
  Mesh mesh;
  BuildSphere(mesh, 1.0f, kNetDivisions, kNetDivisions);
  if (displaced) {
    DisplaceByNoise(mesh, kNetAmplitude, kNetSeed);
  }
  return mesh;
}

// Copies the first indexCount entries and no more. The index array can be longer than that (6144
// entries for the net against 5952 drawn), and its tail belongs to no triangle.
std::vector<uint16_t> DrawnIndices(const Mesh& mesh) {
  return std::vector<uint16_t>(mesh.indices.get(),
                               mesh.indices.get() + mesh.indexCount);
}

// Widening one factor of each product to double makes the products and the sum double too, so the
// length adds no float rounding to what the 1e-6 tolerances measure.
double Length(const Vec3& v) {
  return std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
}

bool IsZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Bytes of arrays a mesh of these capacities holds.
std::size_t ArrayBytes(int vertices, int indices) {
  // The factor 2 stands for the two Vec3 arrays, positions and normals, which share one capacity;
  // the indices are 16 bits wide.
  return 2 * static_cast<std::size_t>(vertices) * sizeof(Vec3) +
         static_cast<std::size_t>(indices) * sizeof(uint16_t);
}

TEST(NetMesh, CountsAndIndexOrderMatchTheNetTable) {
  // Read before the net exists, so that the difference below counts the net's arrays alone.
  const std::size_t before = array_allocation::LiveBytes();
  const Mesh net = BuildNet(false);
  // Vertex capacity 1056 and index capacity 6144, as held in memory.
  EXPECT_EQ(array_allocation::LiveBytes() - before, ArrayBytes(1056, 6144));
  EXPECT_EQ(net.vertexCount, 1056);
  // Two caps of 32 triangles and 30 bands of 64 make 1984 triangles, and three indices each give
  // 5952.
  EXPECT_EQ(net.indexCount, 5952);
  EXPECT_EQ(net.primitive, 0x0004u);

  const std::vector<uint16_t> indices = DrawnIndices(net);
  const std::vector<uint16_t> northCap(indices.begin(), indices.begin() + 6);
  EXPECT_EQ(northCap, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  // The north cap takes the first 3 * 32 indices, so the bands start at index 96. Ring 1 begins at
  // vertex 1 and ring 2 at 33; the nine values are one whole quad, split into 1-33-2 and 2-33-34,
  // and the first half of the next.
  const std::vector<uint16_t> firstBand(indices.begin() + 3 * 32,
                                        indices.begin() + 3 * 32 + 9);
  EXPECT_EQ(firstBand, (std::vector<uint16_t>{1, 33, 2, 2, 33, 34, 2, 34, 3}));
  // The last cap triangle closes the circle: the pole 993, then the last ring's first vertex, 1 +
  // 30 * 32 = 961, then its last, 992.
  const std::vector<uint16_t> lastTriangle(indices.end() - 3, indices.end());
  EXPECT_EQ(lastTriangle, (std::vector<uint16_t>{993, 961, 992}));

  // Vertices 0 to 993 are used; 993 is the south pole.
  EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 993);
  EXPECT_EQ(net.positions[993].z, -1.0f);
  EXPECT_EQ(net.normals[993].z, -1.0f);
  EXPECT_EQ(net.positions[0].z, 1.0f);
  EXPECT_EQ(net.normals[0].z, 1.0f);
}

TEST(NetMesh, DisplacedPolesLieWhereTheNoiseMovesThem) {
  const Mesh net = BuildNet(true);
  EXPECT_EQ(net.positions[0].x, 0.0f);
  EXPECT_EQ(net.positions[0].y, 0.0f);
  // The north pole is vertex 0, so its noise is IntNoise(0 + 32), about 0.28371, and 1 + 0.5 *
  // 0.28371 gives 1.14185. The south pole uses IntNoise(993 + 32), about 0.01405, which gives
  // 1.00702 downwards. Both values change if the seed, the amplitude or the vertex numbering does.
  EXPECT_EQ(net.positions[0].z, 1.1418540f);
  EXPECT_EQ(net.positions[993].x, 0.0f);
  EXPECT_EQ(net.positions[993].y, 0.0f);
  EXPECT_EQ(net.positions[993].z, -1.0070232f);
}

TEST(NetMesh, UsedVerticesMoveAlongTheirNormalsToBetweenHalfAndOneAndAHalf) {
  const Mesh sphere = BuildNet(false);
  const Mesh net = BuildNet(true);
  for (int i = 0; i <= 993; ++i) {
    SCOPED_TRACE(i);
    const Vec3& p = net.positions[i];
    const Vec3& n = net.normals[i];
    EXPECT_TRUE(n.x == sphere.normals[i].x && n.y == sphere.normals[i].y &&
                n.z == sphere.normals[i].z)
        << "normals stay the sphere's";
    const double distance = Length(p);
    // The bounds differ in kind because the noise lies above -1 and at most at 1: 1 + 0.5 * noise
    // can reach 1.5 but not 0.5.
    EXPECT_GT(distance, 0.5);
    EXPECT_LE(distance, 1.5);
    const double expected = 1.0 + 0.5 * IntNoise(i + kNetSeed);
    EXPECT_NEAR(distance, expected, 1e-6);
    EXPECT_NEAR(p.x, n.x * expected, 1e-6);
    EXPECT_NEAR(p.y, n.y * expected, 1e-6);
    EXPECT_NEAR(p.z, n.z * expected, 1e-6);
  }
}

TEST(NetMesh, SpareVerticesStayAtTheOriginOutsideEveryTriangle) {
  const Mesh net = BuildNet(true);
  const std::vector<uint16_t> indices = DrawnIndices(net);
  int spare = 0;
  // The used vertices are two poles and 31 rings of 32, 994 in all, so the spare ones are 994 to
  // 1055, which makes 62.
  for (int i = 994; i < net.vertexCount; ++i) {
    SCOPED_TRACE(i);
    ++spare;
    EXPECT_TRUE(IsZero(net.positions[i]));
    EXPECT_TRUE(IsZero(net.normals[i]));
    EXPECT_EQ(std::count(indices.begin(), indices.end(), i), 0);
  }
  EXPECT_EQ(spare, 62);
}

// Sphere shapes of a few sizes: capacities, counts and which vertices are
// used.
struct SphereCounts {
  int slices;
  int stacks;
  // In the cases below the vertex capacity is slices * (stacks + 1) and the index capacity 6 *
  // slices * stacks. Drawn are 6 * slices * (stacks - 1) indices, and 2 + slices * (stacks - 1)
  // vertices are used. For 3 slices and 5 stacks that gives 18, 90, 72 and 14.
  int vertexCapacity;
  int indexCapacity;
  int indexCount;
  int usedVertices;
};

TEST(BuildSphere, CountsAndUsedVerticesFollowSlicesAndStacks) {
  const SphereCounts cases[] = {
      {1, 2, 3, 12, 6, 3},       {4, 2, 12, 48, 24, 6},
      {3, 5, 18, 90, 72, 14},    {7, 3, 28, 126, 84, 16},
      {32, 32, 1056, 6144, 5952, 994},
  };
  for (const SphereCounts& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slices << " slices, " << c.stacks
                                    << " stacks");
    const std::size_t before = array_allocation::LiveBytes();
    Mesh mesh;
    BuildSphere(mesh, 1.0f, c.slices, c.stacks);
    EXPECT_EQ(array_allocation::LiveBytes() - before,
              ArrayBytes(c.vertexCapacity, c.indexCapacity));
    EXPECT_EQ(mesh.vertexCount, c.vertexCapacity);
    EXPECT_EQ(mesh.indexCount, c.indexCount);

    // Every used vertex is in some triangle, every index is below the used
    // count, and the south pole is the last used vertex.
    std::vector<int> uses(mesh.vertexCount, 0);
    for (int k = 0; k < mesh.indexCount; ++k) {
      // An assertion that ends the test, because the next line uses the index to write into uses.
      ASSERT_LT(mesh.indices[k], c.usedVertices);
      ++uses[mesh.indices[k]];
    }
    for (int v = 0; v < mesh.vertexCount; ++v) {
      // Comparing the two conditions checks both directions at once: a used vertex without a
      // triangle fails, and so does a spare one that has a triangle.
      EXPECT_EQ(uses[v] > 0, v < c.usedVertices) << "vertex " << v;
    }
    EXPECT_EQ(mesh.positions[c.usedVertices - 1].z, -1.0f);
    EXPECT_EQ(mesh.normals[c.usedVertices - 1].z, -1.0f);
  }
}

TEST(BuildSphere, RingsRunFromNorthToSouthEachFromPlusXTowardPlusY) {
  const float radius = 2.5f;
  // Slices and stacks differ, so a builder that mixed up the two would fail here, which a 32 by 32
  // sphere could not show.
  const int slices = 5;
  const int stacks = 7;
  Mesh mesh;
  BuildSphere(mesh, radius, slices, stacks);

  EXPECT_TRUE(mesh.positions[0].x == 0.0f && mesh.positions[0].y == 0.0f &&
              mesh.positions[0].z == radius);
  for (int i = 1; i < stacks; ++i) {
    // Theta is measured from the north pole. The values i = 0 and i = stacks are the poles, which
    // are single vertices, so the rings run from 1 to stacks - 1.
    const double theta = i * kPi / stacks;
    for (int j = 0; j < slices; ++j) {
      // Vertex 0 is the north pole and each ring before this one takes slices vertices. Ring 2, j
      // = 3 is vertex 1 + 5 + 3 = 9.
      const int v = 1 + (i - 1) * slices + j;
      SCOPED_TRACE(testing::Message() << "ring " << i << ", vertex " << v);
      // The ring's first vertex is at phi 0, on the +X side. The last is one step short of the
      // full turn, 288 degrees with 5 slices, so the start is not stored twice.
      const double phi = j * 2.0 * kPi / slices;
      const Vec3& n = mesh.normals[v];
      EXPECT_NEAR(n.x, std::sin(theta) * std::cos(phi), 1e-6);
      EXPECT_NEAR(n.y, std::sin(theta) * std::sin(phi), 1e-6);
      EXPECT_NEAR(n.z, std::cos(theta), 1e-6);
      const Vec3& p = mesh.positions[v];
      EXPECT_NEAR(p.x, radius * n.x, 1e-6);
      EXPECT_NEAR(p.y, radius * n.y, 1e-6);
      EXPECT_NEAR(p.z, radius * n.z, 1e-6);
    }
  }
  const Vec3& south = mesh.positions[1 + (stacks - 1) * slices];
  EXPECT_TRUE(south.x == 0.0f && south.y == 0.0f && south.z == -radius);
}

TEST(BuildSphere, EveryTriangleWindsTheSameWayAroundTheOutside) {
  const int shapes[][2] = {{3, 2}, {5, 7}, {32, 32}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape[0] << " slices, " << shape[1]
                                    << " stacks");
    Mesh mesh;
    BuildSphere(mesh, 1.0f, shape[0], shape[1]);
    for (int k = 0; k < mesh.indexCount; k += 3) {
      const Vec3& a = mesh.positions[mesh.indices[k]];
      const Vec3& b = mesh.positions[mesh.indices[k + 1]];
      const Vec3& c = mesh.positions[mesh.indices[k + 2]];
      const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
      const double ac[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
      // The cross product of two edges is the triangle's normal, and its direction depends on the
      // order of the corners.
      const double cross[3] = {ab[1] * ac[2] - ab[2] * ac[1],
                               ab[2] * ac[0] - ab[0] * ac[2],
                               ab[0] * ac[1] - ab[1] * ac[0]};
      // The sum of the corners points the same way as their mean, and only the sign of the dot
      // product counts, so the division by 3 is left out. A positive result means the normal
      // points away from the origin; a triangle without area would give 0 and fail too.
      const double centre[3] = {a.x + b.x + c.x, a.y + b.y + c.y,
                                a.z + b.z + c.z};
      EXPECT_GT(cross[0] * centre[0] + cross[1] * centre[1] +
                    cross[2] * centre[2],
                0.0)
          << "triangle " << k / 3;
    }
  }
}

TEST(BuildSphere, TwoStacksHaveNoBandsAndBothCapsShareTheOneRing) {
  Mesh mesh;
  BuildSphere(mesh, 1.0f, 4, 2);
  EXPECT_EQ(mesh.vertexCount, 12);
  // Each cap ends by going back to vertex 1. The south cap names its ring vertices in the opposite
  // order from the north cap, which keeps its triangles facing outwards as well.
  EXPECT_EQ(DrawnIndices(mesh), (std::vector<uint16_t>{
                                    0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1,  // north
                                    5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4,  // south
                                }));
  for (int v = 1; v <= 4; ++v) {
    // Within a tolerance, as the cosine of a rounded quarter turn need not come out as exactly
    // zero.
    EXPECT_NEAR(mesh.positions[v].z, 0.0, 1e-6) << "the ring is the equator";
  }
  EXPECT_EQ(mesh.positions[5].z, -1.0f);
}

TEST(MeshAllocate, NewMeshIsEmptyAndAllocateReplacesTheArraysWithZeroedOnes) {
  Mesh mesh;
  EXPECT_EQ(mesh.positions, nullptr);
  EXPECT_EQ(mesh.normals, nullptr);
  EXPECT_EQ(mesh.indices, nullptr);
  EXPECT_EQ(mesh.vertexCount, 0);
  EXPECT_EQ(mesh.indexCount, 0);
  EXPECT_EQ(mesh.primitive, 0x0004u);

  const std::size_t empty = array_allocation::LiveBytes();
  // Filling the mesh with non-zero data first gives the zero checks at the end something to find
  // if old contents survived.
  BuildSphere(mesh, 1.0f, 32, 32);
  DisplaceByNoise(mesh, 0.5f, 32);
  const std::size_t filled = array_allocation::LiveBytes();
  ASSERT_EQ(filled - empty, ArrayBytes(1056, 6144));

  // The old set is freed before the new one is created: the mesh never holds
  // both, and afterwards it holds exactly the new one.
  array_allocation::ResetPeak();
  mesh.Allocate(40, 90);
  EXPECT_EQ(array_allocation::LiveBytes() - empty, ArrayBytes(40, 90));
  // Creating the new arrays before freeing the old ones would raise the peak to filled +
  // ArrayBytes(40, 90), above this bound.
  EXPECT_LE(array_allocation::PeakBytes(),
            std::max(filled, empty + ArrayBytes(40, 90)));

  EXPECT_EQ(mesh.vertexCount, 40);
  // After Allocate the index count equals the capacity; BuildSphere leaves it at the smaller
  // number it draws.
  EXPECT_EQ(mesh.indexCount, 90);
  for (int v = 0; v < 40; ++v) {
    EXPECT_TRUE(IsZero(mesh.positions[v])) << "position " << v;
    EXPECT_TRUE(IsZero(mesh.normals[v])) << "normal " << v;
  }
}

TEST(MeshAllocate, DestroyingAMeshFreesItsArrays) {
  const std::size_t before = array_allocation::LiveBytes();
  {
    const Mesh net = BuildNet(true);
    // Shows that the counter sees the net's arrays; otherwise the equality after the block would
    // hold even if nothing had been counted.
    ASSERT_GT(array_allocation::LiveBytes(), before);
  }
  EXPECT_EQ(array_allocation::LiveBytes(), before);
}

TEST(IntNoise, GivesTheKnownValues) {
  struct Known {
    // The known digits are cut off, not rounded, so the true value lies from atLeast up to, but
    // not including, below. The inputs 32 and 1025 are those of the net's two poles.
    int32_t n;
    double atLeast;  // the known digits
    double below;    // the known digits with the last one raised by one
  };
  const Known cases[] = {
      {32, 0.2837081728, 0.2837081729},
      {1025, 0.0140463, 0.0140464},
  };
  for (const Known& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_GE(IntNoise(c.n), c.atLeast);
    EXPECT_LT(IntNoise(c.n), c.below);
  }
}

TEST(IntNoise, StaysAboveMinusOneAndAtMostOneOverTheWholeRange) {
  std::vector<int32_t> samples = {std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max(), -1, 0,
                                  1};
  // The counter has 64 bits because the last step goes past the largest int32_t, which would
  // overflow a 32-bit one. The odd step of 65521 keeps changing the low bits of the samples and
  // leaves about 65 thousand of them.
  for (int64_t n = std::numeric_limits<int32_t>::min();
       n <= std::numeric_limits<int32_t>::max(); n += 65521) {
    samples.push_back(static_cast<int32_t>(n));
  }
  for (int32_t n : samples) {
    const double value = IntNoise(n);
    ASSERT_GT(value, -1.0) << n;
    ASSERT_LE(value, 1.0) << n;
  }
}

}  // namespace
