// OffscreenContext: the GL test programs' rendering context, an OpenGL
// compatibility context of Mesa's surfaceless EGL platform drawing into a
// pbuffer of kWidth x kHeight RGB pixels with a 16-bit depth buffer. No
// display server is needed.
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
