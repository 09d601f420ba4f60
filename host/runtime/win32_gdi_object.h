// GdiObject: the host's one holder of a GDI object (a font, bitmap, brush or
// pen; HandleType is its handle type, HFONT, HBITMAP ...): it deletes the
// object with DeleteObject when it goes or is given another one. Movable,
// not copyable; an empty holder deletes nothing.
#pragma once

#include <windows.h>

template <typename HandleType>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(HandleType handle) : handle_(handle) {}
  ~GdiObject() { Reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(other.Release()) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  HandleType Handle() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

  // Deletes the object held, then holds `handle`.
  void Reset(HandleType handle = nullptr) {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = handle;
  }
  // Gives the object up without deleting it.
  HandleType Release() {
    HandleType handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  HandleType handle_ = nullptr;
};
