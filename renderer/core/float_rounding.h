// Exact rounding to 32-bit float and 64-bit double. 32-bit x86 builds keep
// float and double expressions in the wider x87 registers and round only when
// a value is stored to memory; a store through a volatile makes the geometry
// and the clock round exactly where they mean to, so every build gives the
// same bits.
#pragma once

inline float RoundToFloat(long double value) {
  volatile float stored = static_cast<float>(value);
  return stored;
}

inline double RoundToDouble(long double value) {
  volatile double stored = static_cast<double>(value);
  return stored;
}
