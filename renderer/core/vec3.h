// Vec3: the renderer's three-float vector, the element type of the net's
// position and normal arrays. It is laid out as three tightly packed 32-bit
// floats so that OpenGL can read an array of them as a vertex array.
//
// All arithmetic is 32-bit float: every product and every sum is rounded to a
// float, also on 32-bit x86 builds whose x87 registers would otherwise carry
// extra precision from one operation into the next. RoundToFloat (in
// float_rounding.h, shared with the mesh and the clock) does that rounding.
#pragma once

#include "core/float_rounding.h"

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vec3() = default;
  Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

  void Set(float newX, float newY, float newZ);

  // Component-wise product with a scalar, each component rounded to a float.
  Vec3 operator*(float scale) const;

  // Component-wise in-place sum, each component rounded to a float.
  Vec3& operator+=(const Vec3& other);
};

static_assert(sizeof(Vec3) == 3 * sizeof(float),
              "Vec3 arrays are handed to OpenGL as packed float triples");
