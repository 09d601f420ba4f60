#!/usr/bin/env bash
# The application manifests of the deliverables, read back from the built
# programs through the Windows loader (probe/pe_manifest.cpp, under Wine):
# each program holds exactly one, of resource type 24 and id 1, well-formed.
# Nocteva.dll is aware of the display scaling per monitor in the v2 form with
# the older per-monitor and system forms behind it, and names no Windows 8 or
# later in a supportedOS (Windows would then refuse it 16 bits per pixel);
# Nocteva.scr is aware of it system-wide, and only so (dpiAware true and no
# dpiAwareness), each read where and as Windows reads it. Neither asks for an execution
# level, so that Windows keeps redirecting a settings file in a protected
# folder to the user's own store.
# Usage: manifest_check.sh PE_MANIFEST_EXE NOCTEVA_DLL NOCTEVA_SCR
set -uo pipefail
source "$(dirname "$0")/lib.sh"
PE_MANIFEST=$1
RENDERER=$2
HOST=$3

# supportedOS ids of Windows 8, 8.1 and 10/11.
WINDOWS_8_AND_LATER="4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"

# What a manifest declares, as key=value lines (or wellformed=0). Windows
# reads dpiAware (in the 2005 namespace) and dpiAwareness (2016) only as
# children of application/windowsSettings (asm.v3): those are listed with
# their text as it stands; one of either name anywhere else, or in another
# namespace, is listed as stray, for Windows ignores it.
manifest_facts() {
  python3 -c '
import sys, xml.etree.ElementTree as tree
ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
SETTINGS = {"dpiAware": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
            "dpiAwareness": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
try:
    root = tree.fromstring(sys.stdin.buffer.read())
except tree.ParseError:
    print("wellformed=0"); sys.exit()
def split(tag): return tuple(tag[1:].split("}", 1)) if tag.startswith("{") else ("", tag)
found = {"dpiAware": [], "dpiAwareness": [], "stray": [], "supportedOS": [],
         "requestedExecutionLevel": []}
placed = set()
for application in root.findall("{%s}application" % ASM_V3):
    for settings in application.findall("{%s}windowsSettings" % ASM_V3):
        for name, namespace in SETTINGS.items():
            for element in settings.findall("{%s}%s" % (namespace, name)):
                found[name].append(element.text or "")
                placed.add(element)
for element in root.iter():
    namespace, name = split(element.tag)
    if name in SETTINGS and element not in placed:
        found["stray"].append("{%s}%s" % (namespace, name))
    elif name == "supportedOS":
        found[name].append(element.get("Id", "").strip("{}").lower())
    elif name == "requestedExecutionLevel":
        found[name].append(element.get("level", ""))
print("wellformed=1")
print("root=" + root.tag)
for key, values in found.items():
    print(key + "=" + "|".join(values))
'
}

e2e_begin
dir=$(wine_folder "$PE_MANIFEST" "$RENDERER" "$HOST") || { fail "the programs are copied"; e2e_finish; }

for program in "$RENDERER" "$HOST"; do
  name=$(basename "$program")
  ids=$(cd "$dir" && wine_exec "$(basename "$PE_MANIFEST")" "$name" 2>/dev/null | tr -d '\r')
  expect_eq "$name: one manifest, resource type 24 id 1" "ids=1" "$ids"
  (cd "$dir" && wine_exec "$(basename "$PE_MANIFEST")" "$name" 1 >"$WINE_ENV_TMP/$name.manifest" 2>/dev/null)
  facts=$(manifest_facts <"$WINE_ENV_TMP/$name.manifest")
  expect_eq "$name: the manifest is well-formed XML, an assembly (asm.v1)" \
    "1 {urn:schemas-microsoft-com:asm.v1}assembly" "$(kv wellformed "$facts") $(kv root "$facts")"
  expect_eq "$name: no dpiAware or dpiAwareness where Windows does not read it" "" \
    "$(kv stray "$facts")"
  expect_eq "$name: it asks for no execution level" "" "$(kv requestedExecutionLevel "$facts")"
  case $name in
    Nocteva.dll)
      expect_eq "$name: per monitor v2, then per monitor (Windows 10)" "PerMonitorV2, PerMonitor" \
        "$(kv dpiAwareness "$facts")"
      expect_eq "$name: per monitor on 8.1, system-wide before (dpiAware)" "true/pm" \
        "$(kv dpiAware "$facts")"
      newer=
      for os in $(kv supportedOS "$facts" | tr '|' ' '); do
        case " $WINDOWS_8_AND_LATER " in *" $os "*) newer+=" $os" ;; esac
      done
      expect_eq "$name: no supportedOS of Windows 8 or later" "" "${newer# }"
      ;;
    Nocteva.scr)
      # System-wide, not per monitor: the dialog is laid out at the system's
      # scaling once, and nothing in it rescales on a monitor of another.
      expect_eq "$name: aware of the display scaling system-wide (dpiAware true)" "true" \
        "$(kv dpiAware "$facts")"
      expect_eq "$name: no dpiAwareness, which would take the place of dpiAware" "" \
        "$(kv dpiAwareness "$facts")"
      ;;
  esac
done
e2e_finish
