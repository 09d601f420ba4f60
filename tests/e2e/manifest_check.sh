#!/usr/bin/env bash
# The application manifests of the deliverables, read back from the built
# programs through the Windows loader (probe/pe_manifest.cpp, under Wine):
# each program holds exactly one, of resource type 24 and id 1, well-formed.
# Nocteva.dll is aware of the display scaling per monitor in the v2 form with
# the older per-monitor and system forms behind it, and names no Windows 8 or
# later in a supportedOS (Windows would then refuse it 16 bits per pixel);
# Nocteva.scr is aware at least system-wide. Neither asks for an execution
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

# What a manifest declares, as key=value lines (or wellformed=0).
manifest_facts() {
  python3 -c '
import sys, xml.etree.ElementTree as tree
try:
    root = tree.fromstring(sys.stdin.buffer.read())
except tree.ParseError:
    print("wellformed=0"); sys.exit()
def local(tag): return tag.rsplit("}", 1)[-1]
found = {"dpiAware": [], "dpiAwareness": [], "supportedOS": [], "requestedExecutionLevel": []}
for element in root.iter():
    name = local(element.tag)
    if name in ("dpiAware", "dpiAwareness"):
        found[name].append((element.text or "").strip())
    elif name == "supportedOS":
        found[name].append(element.get("Id", "").strip("{}").lower())
    elif name == "requestedExecutionLevel":
        found[name].append(element.get("level", ""))
print("wellformed=1")
print("root=" + local(root.tag))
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
  expect_eq "$name: the manifest is well-formed XML, an assembly" "1 assembly" \
    "$(kv wellformed "$facts") $(kv root "$facts")"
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
      # At least system-wide: dpiAware true (or per monitor), or a
      # dpiAwareness whose first form is system or per monitor.
      aware=$(kv dpiAware "$facts" | tr '[:upper:]' '[:lower:]')
      awareness=$(kv dpiAwareness "$facts" | cut -d, -f1 | tr -d ' ' | tr '[:upper:]' '[:lower:]')
      case "$aware/$awareness" in
        true/* | true/pm/* | "per monitor/"* | */system | */permonitor | */permonitorv2)
          pass "$name: aware of the display scaling at least system-wide ($aware${awareness:+, $awareness})" ;;
        *) fail "$name: aware of the display scaling at least system-wide" \
             "dpiAware '$aware', dpiAwareness '$awareness'" ;;
      esac
      ;;
  esac
done
e2e_finish
