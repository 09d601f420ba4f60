// ImportSpy: points this program's import of one system function at a
// stand-in for the spy's lifetime and back again at the end, so a test sees
// the calls the code under test makes (and decides their answers).
#pragma once

#include <windows.h>

class ImportSpy {
 public:
  ImportSpy(const char* dll, const char* function, void* standIn)
      : real_(reinterpret_cast<void*>(
            GetProcAddress(LoadLibraryA(dll), function))),
        slot_(real_ ? Slot(real_) : nullptr) {
    if (slot_) Patch(standIn);
  }
  ~ImportSpy() {
    if (slot_) Patch(real_);
  }
  ImportSpy(const ImportSpy&) = delete;
  ImportSpy& operator=(const ImportSpy&) = delete;

  // False when the program does not import the function.
  bool Active() const { return slot_ != nullptr; }
  void* Real() const { return real_; }

 private:
  // The slot of this program's import address table that holds `function`.
  static void** Slot(void* function) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(
             base + imports.VirtualAddress);
         dll->Name != 0; ++dll) {
      for (auto* slot = reinterpret_cast<void**>(base + dll->FirstThunk);
           *slot; ++slot) {
        if (*slot == function) return slot;
      }
    }
    return nullptr;
  }
  void Patch(void* function) {
    DWORD old;
    VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &old);
    *slot_ = function;
    VirtualProtect(slot_, sizeof *slot_, old, &old);
  }

  void* real_;
  void** slot_;
};
