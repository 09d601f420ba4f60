// OffscreenContext: the GL test programs' rendering context, the surfaceless
// pbuffer context of pbuffer_context.h at kWidth x kHeight pixels.
//
// UseOffscreenContext() creates the context on its first call and makes it
// current; it returns an empty text when the context is current, otherwise
// the reason why not (a test fails with it: GL tests never skip).
// ReadPixels() returns the colour buffer, bottom row first, 3 bytes a pixel.
// CountDifferentPixels() compares two such pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kWidth = 256;
constexpr int kHeight = 192;

std::string UseOffscreenContext();

struct Rgb {
  uint8_t r;
  uint8_t g;
  uint8_t b;
};

std::vector<Rgb> ReadPixels();

// The number of pixels in which two pictures of the same size differ.
int CountDifferentPixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b);
