#!/usr/bin/env bash
# The release command: bash tools/package.sh
# Installs what is missing, builds the cross build (build/win32) and the
# native build's hack (build/native), and copies the three release packages
# into build/dist/:
#   Nocteva-<version>-setup.exe  the installer (NSIS), for most Windows users
#   Nocteva-<version>.zip        the programs and a read-me, for those who
#                                want no installer
#   nocteva-xscreensaver_<version>-1_<arch>.deb
#                                the Linux hack as a Debian package, for the
#                                build machine's architecture
# and writes their SHA-256 sums into build/dist/SHA256SUMS (the format of
# sha256sum, so `sha256sum -c SHA256SUMS` checks files beside it). The same
# commit gives the same bytes on every machine and at every time: the
# packages are dated at the last commit (or SOURCE_DATE_EPOCH when set).
#
# Signing: given a certificate and its private key as PEM files,
#   NOCTEVA_SIGN_CERT=cert.pem NOCTEVA_SIGN_KEY=key.pem \
#   [NOCTEVA_SIGN_TIMESTAMP_URL=http://timestamp.example/] bash tools/package.sh
# signs Nocteva.scr, Nocteva.dll, the uninstaller inside the installer and
# the installer with Authenticode (osslsigncode, SHA-256; timestamped by
# that server when given), and the archive holds the signed programs. The
# key is passed to osslsigncode by its path only. Without them the packages
# are unsigned and reproducible; with only one of the two, nothing is built.
# The Debian package is never signed (apt checks a repository's signature,
# not a package's).
#
# Prints each package's path and size in bytes, whether it is signed, then
# SHA256SUMS. Exits non-zero when a step fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=wine-env.sh
source "$root/tools/wine-env.sh"

build=${NOCTEVA_BUILD_ROOT:-$root/build}
dist="$build/dist"

# The build reads the signing files from its own folder: absolute paths.
for var in NOCTEVA_SIGN_CERT NOCTEVA_SIGN_KEY; do
  if [ -n "${!var:-}" ]; then
    export "$var=$(realpath -m -- "${!var}")"
  fi
done

bash "$root/tools/install-deps.sh"
build_lock
cmake -S "$root" -B "$build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake -S "$root" -B "$build/native" >/dev/null
# Only this version's packages are left there, and none when a step fails.
mkdir -p "$dist"
rm -f -- "$dist"/Nocteva-*-setup.exe "$dist"/Nocteva-*.zip "$dist"/nocteva-xscreensaver_*.deb \
  "$dist/SHA256SUMS"
cmake --build "$build/win32" -j"$(nproc)" --target nocteva_installer nocteva_zip
cmake --build "$build/native" -j"$(nproc)" --target nocteva_deb

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/win32/CMakeCache.txt")
deb="nocteva-xscreensaver_$version-1_$(dpkg --print-architecture).deb"
names=("Nocteva-$version-setup.exe" "Nocteva-$version.zip" "$deb")
for name in "${names[@]}"; do
  if [ "$name" = "$deb" ]; then
    cp -- "$build/native/dist/$name" "$dist/$name"
  else
    cp -- "$build/win32/dist/$name" "$dist/$name"
  fi
  printf '%s  %s bytes\n' "$dist/$name" "$(stat -c %s "$dist/$name")"
done
if [ -n "${NOCTEVA_SIGN_CERT:-}" ]; then
  echo "signed with the certificate $NOCTEVA_SIGN_CERT${NOCTEVA_SIGN_TIMESTAMP_URL:+, timestamped by $NOCTEVA_SIGN_TIMESTAMP_URL}"
else
  echo "unsigned (no NOCTEVA_SIGN_CERT and NOCTEVA_SIGN_KEY)"
fi
(cd "$dist" && sha256sum -- "${names[@]}" >SHA256SUMS.partial && mv -- SHA256SUMS.partial SHA256SUMS)
echo "$dist/SHA256SUMS:"
cat -- "$dist/SHA256SUMS"
