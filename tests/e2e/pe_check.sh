#!/usr/bin/env bash
# The deliverables as files: each given .exe, .dll or .scr must be a 32-bit PE
# program (not a DLL image) for the Windows GUI subsystem, version 4.0 or
# later, importing nothing but Windows system DLLs, so that it runs on a bare
# system with no MinGW runtime DLL beside it.
# With --delay-imports PE_IMPORTS_EXE (probe/pe_imports.cpp, run under Wine)
# the DLLs a program loads only at a function's first call count too: they
# must be system DLLs as well, and every such function must have the stub
# that loads its DLL (a slot without one would jump nowhere).
# Usage: pe_check.sh [--delay-imports PE_IMPORTS_EXE] FILE...
set -uo pipefail
source "$(dirname "$0")/lib.sh"

PE_IMPORTS=
if [ "${1:-}" = --delay-imports ]; then
  PE_IMPORTS=$2
  shift 2
fi

OBJDUMP=${OBJDUMP:-i686-w64-mingw32-objdump}

# DLLs every 32-bit Windows has; compared case-insensitively.
SYSTEM_DLLS=" kernel32.dll user32.dll gdi32.dll opengl32.dll glu32.dll msvcrt.dll"
SYSTEM_DLLS+=" advapi32.dll winmm.dll comdlg32.dll shell32.dll comctl32.dll msimg32.dll"
SYSTEM_DLLS+=" ole32.dll oleaut32.dll version.dll shlwapi.dll "

if [ "$#" -eq 0 ]; then
  echo "usage: pe_check.sh [--delay-imports PE_IMPORTS_EXE] FILE..." >&2
  exit 2
fi
if [ -n "$PE_IMPORTS" ]; then
  wine_session_start || exit 1
fi

is_system_dll() {
  case "$SYSTEM_DLLS" in
    *" $(printf '%s' "$1" | tr '[:upper:]' '[:lower:]') "*) return 0 ;;
  esac
  return 1
}

# The DLLs of a list (one a line on stdin) that are no system DLLs, on one
# line; empty when there are none.
foreign_dlls() {
  local dll foreign=()
  while IFS= read -r dll; do
    [ -n "$dll" ] || continue
    is_system_dll "$dll" || foreign+=("$dll")
  done
  [ "${#foreign[@]}" -eq 0 ] || echo "${foreign[*]}"
}

for file in "$@"; do
  name=$(basename "$file")
  if [ ! -f "$file" ]; then
    fail "$name: exists" "no file $file"
    continue
  fi
  if ! dump=$("$OBJDUMP" -p "$file" 2>&1); then
    fail "$name: objdump can read it" "$dump"
    continue
  fi
  field() { printf '%s\n' "$dump" | awk -v k="$1" '$1 == k { print $2; exit }'; }

  case "$dump" in
    *"file format pei-i386"*) pass "$name: file format pei-i386" ;;
    *) fail "$name: file format pei-i386" "$(printf '%s\n' "$dump" | grep -m1 'file format')" ;;
  esac
  expect_eq "$name: optional header magic 010b (PE32)" 010b "$(field Magic)"

  characteristics=$(field Characteristics)
  if [ -n "$characteristics" ] && [ $((characteristics & 0x0002)) -ne 0 ] &&
     [ $((characteristics & 0x2000)) -eq 0 ]; then
    pass "$name: an executable image, not a DLL ($characteristics)"
  else
    fail "$name: an executable image, not a DLL" "Characteristics '$characteristics'"
  fi

  subsystem=$(field Subsystem)
  expect_eq "$name: subsystem is Windows GUI (2)" 00000002 "$subsystem"
  expect_ge "$name: MajorSubsystemVersion >= 4" 4 "$(field MajorSubsystemVersion)"

  imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
  foreign=$(foreign_dlls <<<"$imports")
  if [ -z "$imports" ]; then
    fail "$name: imports Windows system DLLs only" "no import table found"
  elif [ -z "$foreign" ]; then
    pass "$name: imports Windows system DLLs only ($(printf '%s ' $imports))"
  else
    fail "$name: imports Windows system DLLs only" "also imports: $foreign"
  fi

  [ -n "$PE_IMPORTS" ] || continue
  dir=$(wine_folder "$PE_IMPORTS" "$file") || { fail "$name: copied for pe_imports"; continue; }
  if ! listing=$(cd "$dir" && wine_exec "$(basename "$PE_IMPORTS")" "$name" 2>&1); then
    fail "$name: pe_imports reads it" "$listing"
    continue
  fi
  listing=$(printf '%s\n' "$listing" | tr -d '\r')
  delayed=$(printf '%s\n' "$listing" | awk '$1 == "delay" { print $2 }' | sort -u)
  foreign=$(foreign_dlls <<<"$delayed")
  if [ -z "$foreign" ]; then
    pass "$name: delay-loads Windows system DLLs only ($(printf '%s ' $delayed))"
  else
    fail "$name: delay-loads Windows system DLLs only" "also delay-loads: $foreign"
  fi
  unbound=$(printf '%s\n' "$listing" | awk '$1 == "delay" && $4 != "bound" { print $2 ":" $3 }')
  if [ -z "$unbound" ]; then
    pass "$name: every delay-loaded function has the stub that loads its DLL"
  else
    fail "$name: every delay-loaded function has the stub that loads its DLL" \
      "without one: $(printf '%s ' $unbound)"
  fi
done
e2e_finish
