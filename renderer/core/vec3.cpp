// Vec3 arithmetic with a float rounding after every operation.
#include "core/vec3.h"

void Vec3::Set(float newX, float newY, float newZ) {
  x = newX;
  y = newY;
  z = newZ;
}

Vec3 Vec3::operator*(float scale) const {
  return Vec3(RoundToFloat(x * scale), RoundToFloat(y * scale),
              RoundToFloat(z * scale));
}

Vec3& Vec3::operator+=(const Vec3& other) {
  x = RoundToFloat(x + other.x);
  y = RoundToFloat(y + other.y);
  z = RoundToFloat(z + other.z);
  return *this;
}
