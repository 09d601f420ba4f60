// Vec3: a new vector is zero and the two operations work per component.
#include "core/vec3.h"

#include <gtest/gtest.h>

namespace {

TEST(Vec3, StartsAtZeroAndWorksComponentByComponent) {
  const Vec3 fresh;
  EXPECT_EQ(fresh.x, 0.0f);
  EXPECT_EQ(fresh.y, 0.0f);
  EXPECT_EQ(fresh.z, 0.0f);

  Vec3 v;
  v.Set(1.0f, -2.0f, 0.5f);
  const Vec3 scaled = v * 4.0f;
  EXPECT_EQ(scaled.x, 4.0f);
  EXPECT_EQ(scaled.y, -8.0f);
  EXPECT_EQ(scaled.z, 2.0f);

  v += Vec3(0.25f, 3.0f, -1.5f);
  EXPECT_EQ(v.x, 1.25f);
  EXPECT_EQ(v.y, 1.0f);
  EXPECT_EQ(v.z, -1.0f);
}

TEST(Vec3, RoundToFloatGivesTheNearestFloat) {
  // 1 + 2^-24 lies halfway between two floats and goes to the even one;
  // 1 + 3 * 2^-25 is nearer to the float above 1.
  EXPECT_EQ(RoundToFloat(1.0L + 0x1p-24L), 1.0f);
  EXPECT_EQ(RoundToFloat(1.0L + 0x3p-25L), 1.0f + 0x1p-23f);
  EXPECT_EQ(RoundToFloat(0.1L), 0.1f);
}

}  // namespace
