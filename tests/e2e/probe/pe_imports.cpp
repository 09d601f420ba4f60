// pe_imports FILE: the DLLs a 32-bit PE program loads at a function's first
// call (its delay imports; objdump lists the others), as lines
//   delay NAME FUNCTION bound|unbound
// A delay-loaded function is "bound" when its slot holds the address of a
// stub in an executable section, which loads the DLL on the first call; an
// "unbound" one would jump nowhere. GNU ld leaves the delay-import directory
// of the header empty, so the delay descriptors are found by their shape
// (attributes 1, and name, handle, address table and name table inside the
// image, the name a DLL's). Exit code 0, or 2 when the file is no PE32.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Image {
  std::vector<unsigned char> bytes;
  const IMAGE_NT_HEADERS32* nt = nullptr;
  std::vector<IMAGE_SECTION_HEADER> sections;

  // The file offset of an RVA, or 0 when no section holds it.
  std::size_t Offset(DWORD rva, DWORD length = 1) const {
    for (const IMAGE_SECTION_HEADER& section : sections) {
      const DWORD size = section.SizeOfRawData;
      if (rva >= section.VirtualAddress && rva - section.VirtualAddress + length <= size &&
          section.PointerToRawData + size <= bytes.size())
        return section.PointerToRawData + (rva - section.VirtualAddress);
    }
    return 0;
  }
  bool Dword(DWORD rva, DWORD* value) const {
    const std::size_t at = Offset(rva, 4);
    if (at == 0) return false;
    std::memcpy(value, &bytes[at], 4);
    return true;
  }
  // A NUL-terminated string of printable characters at rva, or "".
  std::string Text(DWORD rva) const {
    std::string text;
    for (std::size_t at = Offset(rva); at != 0 && at < bytes.size(); ++at) {
      const unsigned char c = bytes[at];
      if (c == 0) return text;
      if (c < 0x20 || c > 0x7e) break;
      text.push_back(static_cast<char>(c));
    }
    return std::string();
  }
  bool InImage(DWORD rva) const {
    for (const IMAGE_SECTION_HEADER& section : sections) {
      if (rva >= section.VirtualAddress &&
          rva < section.VirtualAddress + section.Misc.VirtualSize)
        return true;
    }
    return false;
  }
  bool InCode(DWORD address) const {
    const DWORD rva = address - nt->OptionalHeader.ImageBase;
    for (const IMAGE_SECTION_HEADER& section : sections) {
      if ((section.Characteristics & IMAGE_SCN_MEM_EXECUTE) &&
          rva >= section.VirtualAddress &&
          rva < section.VirtualAddress + section.Misc.VirtualSize)
        return true;
    }
    return false;
  }
};

bool IsDllName(const std::string& name) {
  if (name.size() < 5) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return tail == ".dll" || tail == ".drv";
}

bool Load(const char* path, Image* image) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  unsigned char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    image->bytes.insert(image->bytes.end(), buffer, buffer + got);
  std::fclose(file);
  std::vector<unsigned char>& bytes = image->bytes;
  if (bytes.size() < sizeof(IMAGE_DOS_HEADER)) return false;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, bytes.data(), sizeof dos);
  const std::size_t ntAt = static_cast<std::size_t>(dos.e_lfanew);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || ntAt + sizeof(IMAGE_NT_HEADERS32) > bytes.size())
    return false;
  image->nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(&bytes[ntAt]);
  if (image->nt->Signature != IMAGE_NT_SIGNATURE ||
      image->nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
    return false;
  std::size_t at = ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                   image->nt->FileHeader.SizeOfOptionalHeader;
  for (WORD i = 0; i < image->nt->FileHeader.NumberOfSections; ++i) {
    if (at + sizeof(IMAGE_SECTION_HEADER) > bytes.size()) return false;
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, &bytes[at], sizeof section);
    image->sections.push_back(section);
    at += sizeof section;
  }
  return true;
}

// The delay descriptor's fields: attributes, name, module handle, address
// table, name table, bound and unload tables, time stamp.
void PrintDelayImports(const Image& image) {
  for (const IMAGE_SECTION_HEADER& section : image.sections) {
    for (DWORD offset = 0; offset + 32 <= section.SizeOfRawData; offset += 4) {
      const DWORD rva = section.VirtualAddress + offset;
      DWORD field[5];
      bool read = true;
      for (int i = 0; i < 5; ++i) read = read && image.Dword(rva + 4 * i, &field[i]);
      if (!read || field[0] != 1 || !image.InImage(field[2]) ||
          image.Offset(field[3], 4) == 0 || image.Offset(field[4], 4) == 0)
        continue;
      const std::string dll = image.Text(field[1]);
      if (!IsDllName(dll)) continue;
      for (DWORD slot = 0;; slot += 4) {
        DWORD nameRva = 0;
        DWORD address = 0;
        if (!image.Dword(field[4] + slot, &nameRva) || nameRva == 0) break;
        char ordinal[16];
        std::snprintf(ordinal, sizeof ordinal, "#%lu",
                      static_cast<unsigned long>(nameRva & 0xffff));
        const std::string function =
            (nameRva & IMAGE_ORDINAL_FLAG32) ? ordinal : image.Text(nameRva + 2);
        const bool bound = image.Dword(field[3] + slot, &address) && image.InCode(address);
        std::printf("delay %s %s %s\n", dll.c_str(), function.c_str(),
                    bound ? "bound" : "unbound");
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Image image;
  if (argc != 2 || !Load(argv[1], &image)) {
    std::fprintf(stderr, "usage: pe_imports FILE (a PE32 program)\n");
    return 2;
  }
  PrintDelayImports(image);
  return 0;
}
