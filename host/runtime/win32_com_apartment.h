// COM on the host's one thread.
//
// ComApartment initialises COM on the thread for its lifetime.
// JoinComApartment initialises it on the first call, for the rest of the
// process; the host calls it before the first step that may need COM (the
// platform's picture decoders in the preview, the common dialogs of the
// settings dialog, the media drivers before the first media command), so a
// screensaver run without music never starts COM at all.
#pragma once

#include <windows.h>
#include <objbase.h>

class ComApartment {
 public:
  ComApartment() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_;
};

void JoinComApartment();
