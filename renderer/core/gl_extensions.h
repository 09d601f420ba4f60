// Whether an OpenGL or WGL extension string names an extension: the string
// is a list of names separated by blanks, and a name counts only as a whole
// word ("WGL_EXT_swap_control_tear" does not offer "WGL_EXT_swap_control").
// A null list names nothing.
#pragma once

bool ExtensionListed(const char* list, const char* name);
