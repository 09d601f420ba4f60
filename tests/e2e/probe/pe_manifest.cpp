// pe_manifest FILE [ID]: the application manifests of a PE program, read
// back through the Windows loader (the file loaded as a data file, its
// resources of type 24, RT_MANIFEST). Without ID: one line "ids=N M ..." of
// the manifests' resource ids, in the order the file lists them. With ID:
// that manifest's bytes, unchanged, on stdout. Exit code 0, 1 when the file
// cannot be loaded or has no such manifest, 2 for a malformed command line.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const LPCSTR kManifestType = MAKEINTRESOURCEA(24);

std::string g_ids;

BOOL CALLBACK AddId(HMODULE, LPCSTR, LPSTR name, LONG_PTR) {
  if (!g_ids.empty()) g_ids += ' ';
  g_ids += IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<UINT_PTR>(name))
                                : std::string(name);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: pe_manifest FILE [ID]\n");
    return 2;
  }
  HMODULE module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::fprintf(stderr, "pe_manifest: cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  int status = 0;
  if (argc == 2) {
    EnumResourceNamesA(module, kManifestType, AddId, 0);
    std::printf("ids=%s\n", g_ids.c_str());
  } else {
    const int id = std::atoi(argv[2]);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), kManifestType);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes) {
      std::fwrite(bytes, 1, SizeofResource(module, resource), stdout);
    } else {
      std::fprintf(stderr, "pe_manifest: no manifest %d in %s\n", id, argv[1]);
      status = 1;
    }
  }
  FreeLibrary(module);
  return status;
}
