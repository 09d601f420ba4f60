// pe_resources.exe: reads a program's version information and icon back as
// Windows reads them, for the end-to-end scripts (run under Wine).
//
//   version FILE      each string block of each of FILE's version resources
//                     (a program may have one a language; VerQueryValueW):
//                     "block=LLLLCCCC", then "LLLLCCCC.NAME=VALUE" (UTF-8)
//                     for each of the usual string names it holds
//   icon FILE ICO     whether the program's first icon (its first
//                     RT_GROUP_ICON) holds exactly the images of the icon
//                     file ICO, byte for byte: "images=N" (the program's),
//                     "ico_images=N", one "image=WxH bits=B bytes=N found=0|1"
//                     line for each image of ICO, then "same=0|1"
//
// Returns 0 when it could read what was asked, 1 when not, 2 for a malformed
// command line.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text, int length) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, &utf8[0], size, nullptr, nullptr);
  // A length of -1 converts the terminating NUL too.
  if (!utf8.empty() && utf8.back() == '\0') utf8.pop_back();
  return utf8;
}

std::wstring Wide(const char* text) {
  const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(size > 0 ? size : 1), L'\0');
  if (size > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
  wide.resize(wide.size() - 1);
  return wide;
}

// RT_VERSION, RT_GROUP_ICON and RT_ICON as wide names (the headers give
// them in the program's character set, which here is not UTF-16).
const LPCWSTR kVersion = MAKEINTRESOURCEW(16);
const LPCWSTR kGroupIcon = MAKEINTRESOURCEW(14);
const LPCWSTR kIcon = MAKEINTRESOURCEW(3);

BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR data) {
  reinterpret_cast<std::vector<WORD>*>(data)->push_back(language);
  return TRUE;
}

HMODULE LoadAsData(const char* path) {
  const std::wstring file = Wide(path);
  HMODULE module = LoadLibraryExW(file.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  return module ? module : LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// The strings of one version resource (the data of one language's
// VS_VERSION_INFO): each block its translation table names that holds any.
void PrintVersionBlocks(const BYTE* resource, DWORD resourceSize) {
  // VerQueryValueW reads a copy; room behind it as GetFileVersionInfoW gives.
  std::vector<unsigned char> data(resource, resource + resourceSize);
  data.resize(resourceSize * 2 + 16, 0);
  struct Translation {
    WORD language;
    WORD codePage;
  };
  Translation* translations = nullptr;
  UINT bytes = 0;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &bytes))
    return;
  static const wchar_t* const kNames[] = {
      L"CompanyName",    L"FileDescription",  L"FileVersion", L"InternalName",
      L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion"};
  for (UINT i = 0; i < bytes / sizeof(Translation); ++i) {
    wchar_t block[16];
    swprintf(block, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
    const std::string blockName = Utf8(block, -1);
    // NSIS lists every language's translation in each language's resource,
    // which holds the strings of its own only.
    std::string lines;
    for (const wchar_t* name : kNames) {
      const std::wstring query = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
      wchar_t* value = nullptr;
      UINT length = 0;
      if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value),
                          &length) ||
          value == nullptr)
        continue;
      // The length counts the terminating NUL where there is one.
      while (length > 0 && value[length - 1] == L'\0') --length;
      lines += blockName + "." + Utf8(name, -1) + "=" +
               Utf8(value, static_cast<int>(length)) + "\n";
    }
    if (!lines.empty()) std::printf("block=%s\n%s", blockName.c_str(), lines.c_str());
  }
}

// Every version resource of the program: a program may hold one for each
// language (as NSIS writes them), of which Windows shows the one of its own.
int Version(const char* path) {
  HMODULE module = LoadAsData(path);
  if (!module) return 1;
  std::vector<WORD> languages;
  EnumResourceLanguagesW(module, kVersion, MAKEINTRESOURCEW(1), AddLanguage,
                         reinterpret_cast<LONG_PTR>(&languages));
  for (WORD language : languages) {
    HRSRC found = FindResourceExW(module, kVersion, MAKEINTRESOURCEW(1), language);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    if (data) PrintVersionBlocks(data, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return languages.empty() ? 1 : 0;
}

#pragma pack(push, 2)
struct IcoEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes, offset;
};
struct GroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR data) {
  auto* first = reinterpret_cast<std::wstring*>(data);
  if (IS_INTRESOURCE(name)) {
    wchar_t text[16];
    swprintf(text, 16, L"#%u", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)));
    *first = text;
  } else {
    *first = name;
  }
  return FALSE;
}

const BYTE* Resource(HMODULE module, LPCWSTR name, LPCWSTR type, DWORD* size) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  *size = SizeofResource(module, found);
  return loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
}

int Icon(const char* path, const char* icoPath) {
  std::FILE* file = std::fopen(icoPath, "rb");
  if (!file) return 1;
  std::vector<BYTE> ico;
  BYTE chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
    ico.insert(ico.end(), chunk, chunk + n);
  std::fclose(file);
  if (ico.size() < 6) return 1;
  const WORD count = static_cast<WORD>(ico[4] | (ico[5] << 8));
  if (ico.size() < 6 + count * sizeof(IcoEntry)) return 1;

  HMODULE module = LoadAsData(path);
  if (!module) return 1;
  std::wstring group;
  EnumResourceNamesW(module, kGroupIcon, FirstName, reinterpret_cast<LONG_PTR>(&group));
  DWORD groupSize = 0;
  const BYTE* groupData =
      group.empty() ? nullptr : Resource(module, group.c_str(), kGroupIcon, &groupSize);
  if (!groupData || groupSize < 6) {
    FreeLibrary(module);
    return 1;
  }
  const WORD images = static_cast<WORD>(groupData[4] | (groupData[5] << 8));
  std::printf("images=%u\nico_images=%u\n", images, count);
  bool same = images == count;
  for (WORD i = 0; i < count; ++i) {
    IcoEntry entry;
    std::memcpy(&entry, &ico[6 + i * sizeof(IcoEntry)], sizeof entry);
    const BYTE* image = entry.offset + entry.bytes <= ico.size() ? &ico[entry.offset] : nullptr;
    bool found = false;
    for (WORD j = 0; image && j < images && 6 + (j + 1) * sizeof(GroupEntry) <= groupSize; ++j) {
      GroupEntry member;
      std::memcpy(&member, groupData + 6 + j * sizeof(GroupEntry), sizeof member);
      DWORD size = 0;
      const BYTE* data = Resource(module, MAKEINTRESOURCEW(member.id), kIcon, &size);
      if (data && size == entry.bytes && std::memcmp(data, image, size) == 0) found = true;
    }
    std::printf("image=%ux%u bits=%u bytes=%lu found=%d\n", entry.width ? entry.width : 256,
                entry.height ? entry.height : 256, entry.bits,
                static_cast<unsigned long>(entry.bytes), found ? 1 : 0);
    same = same && found;
  }
  std::printf("same=%d\n", same ? 1 : 0);
  FreeLibrary(module);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc == 3 && std::strcmp(argv[1], "version") == 0) return Version(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "icon") == 0) return Icon(argv[2], argv[3]);
  std::fprintf(stderr, "usage: pe_resources version FILE | icon FILE ICO\n");
  return 2;
}
