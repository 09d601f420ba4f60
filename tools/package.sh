#!/usr/bin/env bash
# The release command: bash tools/package.sh
# Installs what is missing, builds the cross build (build/win32) and copies
# its two release packages into build/dist/:
#   Nocteva-<version>-setup.exe  the installer (NSIS), for most Windows users
#   Nocteva-<version>.zip        the programs and a read-me, for those who
#                                want no installer
# and writes their SHA-256 sums into build/dist/SHA256SUMS (the format of
# sha256sum, so `sha256sum -c SHA256SUMS` checks files beside it). The same
# commit gives the same bytes on every machine and at every time: the
# packages are dated at the last commit (or SOURCE_DATE_EPOCH when set).
# Prints each package's path and size in bytes, then SHA256SUMS. Exits
# non-zero when a step fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=wine-env.sh
source "$root/tools/wine-env.sh"

build=${NOCTEVA_BUILD_ROOT:-$root/build}
dist="$build/dist"

bash "$root/tools/install-deps.sh"
build_lock
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build/win32" -j"$(nproc)" --target nocteva_installer nocteva_zip

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/win32/CMakeCache.txt")
mkdir -p "$dist"
# Only this version's packages are left there.
rm -f -- "$dist"/Nocteva-*-setup.exe "$dist"/Nocteva-*.zip "$dist/SHA256SUMS"
names=("Nocteva-$version-setup.exe" "Nocteva-$version.zip")
for name in "${names[@]}"; do
  cp -- "$build/win32/dist/$name" "$dist/$name"
  printf '%s  %s bytes\n' "$dist/$name" "$(stat -c %s "$dist/$name")"
done
(cd "$dist" && sha256sum -- "${names[@]}" >SHA256SUMS.partial && mv -- SHA256SUMS.partial SHA256SUMS)
echo "$dist/SHA256SUMS:"
cat -- "$dist/SHA256SUMS"
