// Counts the heap allocations that this program's own code makes: every
// operator new called from the program's text, and every malloc, calloc and
// realloc of its statically linked objects (link with
// -Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc). Allocations inside shared
// libraries (Xlib, Mesa) are theirs and not counted, as for the Windows
// renderer's benchmark. Only the calling thread's allocations count.
#pragma once

#include <cstddef>

namespace own_code_allocations {

std::size_t Count();

}  // namespace own_code_allocations
