#include "runtime/win32_com_apartment.h"

void JoinComApartment() {
  // Ends with the process, after every form and picture.
  static ComApartment apartment;
}
