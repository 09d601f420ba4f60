// The exact reading of a decimal number into a double (no platform calls).
//
// ReadDecimal takes a text "[-][DIGITS][.[DIGITS]][e[+|-]DIGITS]" (at least
// one mantissa digit, before or after the point; the exponent part only with
// digits) and gives the double nearest to its value, halves to the even
// neighbour, however many digits it has: the result of a correctly rounded
// strtod in the "C" locale. It fails, leaving value unchanged, for any other
// text, for a value beyond the largest double, and for a value that is not
// zero but is nearer to zero than to the smallest subnormal double. A zero of
// any form is read, with its sign.
#pragma once

#include <string>

bool ReadDecimal(const std::string& text, double* value);
