// MakePbufferContextCurrent: an OpenGL compatibility context of Mesa's
// surfaceless EGL platform (no display server needed), drawing into a
// pbuffer of width x height RGB pixels with a 16-bit depth buffer, made
// current. Returns an empty text when it is current, otherwise what failed.
// Used by the GL tests and by the generator of the installer's picture.
#pragma once

#include <string>

std::string MakePbufferContextCurrent(int width, int height);
