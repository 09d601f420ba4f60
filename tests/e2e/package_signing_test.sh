#!/usr/bin/env bash
# Signing a release, with a certificate and key that the test makes for
# itself (openssl: a self-signed RSA code-signing certificate, and one for
# a timestamp server of its own on 127.0.0.1, timestamp_server.py). What is
# built is the working tree as it stands, changes not committed and new
# files included: a clone of HEAD takes its files and commits them, dated as
# HEAD (nothing is written into this repository). In that clone, bash
# tools/package.sh with NOCTEVA_SIGN_CERT, NOCTEVA_SIGN_KEY and
# NOCTEVA_SIGN_TIMESTAMP_URL:
# - the installer, both programs in the archive, and, once the installer has
#   installed them under Wine, both programs and the uninstaller on disk
#   each verify with osslsigncode against that certificate: SHA-256,
#   signed by the test's publisher, with the program's name, timestamped
#   by the test's server;
# - the signed programs keep the source date, as packed (the build's staged
#   files, to the second) and as installed (to 2 s), and the signed
#   uninstaller removes them;
# - the key's text is nowhere in what the build prints;
# - with the key but no certificate nothing is built, and it says why.
# Then bash tools/package.sh again in that clone without the variables: its
# Nocteva.scr, Nocteva.dll, archive, installer, Linux hack and Debian package
# are byte for byte those that tools/check-reproducible.sh (the clone's, run
# on its commit) builds.
# Usage: package_signing_test.sh VERSION WINDOW_PROBE_EXE
set -uo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/package_lib.sh"
version=$1
PROBE=$2
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PUBLISHER_CN="Nocteva test publisher"

# The test builds the release itself (the cross compiler, NSIS,
# osslsigncode, openssl), which the Wine 10 tier's chroot does not hold:
# there it stops before it starts. Under Wine 8 it builds, signs, installs
# and verifies the release.
if [ "$(wine_major)" -ge 10 ]; then
  e2e_skip "the release build's tools are not in the Wine 10 chroot; Wine 8's tier builds, signs and installs the release"
fi

head=$(git -C "$ROOT" rev-parse --verify HEAD)
commit_time=$(git -C "$ROOT" log -1 --format=%ct "$head")
work=$(mktemp -d "${TMPDIR:-/tmp}/nocteva-signing.XXXXXX")
keys="$work/keys"
clone="$work/clone of the working tree"
tsa_pid=

finish_signing() {
  if [ -n "$tsa_pid" ]; then
    kill "$tsa_pid" 2>/dev/null
    wait "$tsa_pid" 2>/dev/null
    wine_env_untrack "$tsa_pid"
  fi
  tsa_pid=
  rm -rf -- "$work"
}

# e2e_finish, after the timestamp server and the work folder are gone.
signing_finish() {
  prefix_end
  finish_signing
  e2e_finish
}

# package ARG...: bash tools/package.sh in the clone, as env runs it with
# ARGs (-u NAME, to leave a variable out, first; then NAME=VALUE); its output in
# $work/package-N.log, its exit code in PACKAGE_EXIT_CODE.
package_seq=0
package() {
  package_seq=$((package_seq + 1))
  PACKAGE_LOG="$work/package-$package_seq.log"
  PACKAGE_EXIT_CODE=0
  (cd "$clone" && env -u NOCTEVA_BUILD_ROOT -u SOURCE_DATE_EPOCH "$@" bash tools/package.sh) \
    </dev/null >"$PACKAGE_LOG" 2>&1 || PACKAGE_EXIT_CODE=$?
}

# verified NAME FILE DESCRIPTION: osslsigncode verifies FILE's signature
# against the test's certificate and its timestamp against the test's
# server.
verified() {
  local name=$1 file=$2 description=$3 out
  out="$work/verify-$(basename "$file").txt"
  if osslsigncode verify -CAfile "$keys/cert.pem" -TSA-CAfile "$keys/tsa-cert.pem" \
       -in "$file" >"$out" 2>&1; then
    pass "$name: osslsigncode verifies it"
  else
    fail "$name: osslsigncode verifies it" "$(tail -n 5 "$out")"
  fi
  check "$name: the signature verifies" grep -q '^Signature verification: ok' "$out"
  check "$name: its digest is SHA-256" grep -Eq '^Message digest algorithm +: SHA256' "$out"
  check "$name: the signer is the test's publisher" grep -q "Subject: /CN=$PUBLISHER_CN\$" "$out"
  check "$name: it names the program '$description'" \
    grep -q "Text description: $description\$" "$out"
  check "$name: it is timestamped by the test's server, and that verifies" \
    grep -q '^Timestamp Server Signature verification: ok' "$out"
}

# The six files that tools/check-reproducible.sh compares, as "NAME SHA256"
# lines from its output, or from the files of a build tree.
deb="nocteva-xscreensaver_$version-1_$(dpkg --print-architecture).deb"
reproducible_sums() {
  sed -nE 's/^ *[0-9]+ bytes  ([0-9a-f]{64})  (.*)$/\2 \1/p' "$1" | sort
}
tree_sums() {
  local f
  for f in "$1/build/win32/bin/Nocteva.scr" "$1/build/win32/bin/Nocteva.dll" \
           "$1/build/dist/Nocteva-$version.zip" "$1/build/dist/Nocteva-$version-setup.exe" \
           "$1/build/native/bin/nocteva" "$1/build/dist/$deb"; do
    printf '%s %s\n' "$(basename "$f")" "$(sha256sum -- "$f" 2>/dev/null | cut -d' ' -f1)"
  done | sort
}

# clone_working_tree: $clone, a clone of HEAD whose files are the working
# tree's (every tracked file that is there, and every new one that is not
# ignored), committed on top of HEAD with HEAD's date when they differ from
# it; the commit built in $commit.
clone_working_tree() {
  git clone --quiet --no-checkout -- "$ROOT" "$clone" &&
    git -C "$clone" -c advice.detachedHead=false checkout --quiet --detach "$head" &&
    git -C "$clone" ls-files -z | (cd "$clone" && xargs -0 rm -f --) &&
    (cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do
        if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
      done | tar --null -T - -cf -) | tar -C "$clone" -xf - &&
    git -C "$clone" add -A || return 1
  if [ -n "$(git -C "$clone" status --porcelain)" ]; then
    GIT_AUTHOR_DATE="@$commit_time +0000" GIT_COMMITTER_DATE="@$commit_time +0000" \
      git -C "$clone" -c user.name="Nocteva signing test" -c user.email=signing-test@invalid \
      commit --quiet --no-verify -m "The working tree on $head" || return 1
  fi
  commit=$(git -C "$clone" rev-parse --verify HEAD)
}

package_begin
trap 'finish_signing; prefix_end; wine_env_cleanup' EXIT
trap 'finish_signing; prefix_end; wine_env_cleanup; trap - EXIT; exit 130' INT
trap 'finish_signing; prefix_end; wine_env_cleanup; trap - EXIT; exit 143' TERM

# The publisher's certificate and key, and the timestamp server's.
mkdir -p "$keys"
if openssl req -x509 -newkey rsa:3072 -sha256 -days 30 -nodes -subj "/CN=$PUBLISHER_CN" \
     -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
     -keyout "$keys/key.pem" -out "$keys/cert.pem" >"$work/openssl.log" 2>&1 &&
   openssl req -x509 -newkey rsa:2048 -sha256 -days 30 -nodes -subj "/CN=Nocteva test timestamps" \
     -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=critical,timeStamping" \
     -keyout "$keys/tsa-key.pem" -out "$keys/tsa-cert.pem" >>"$work/openssl.log" 2>&1; then
  pass "openssl makes the test's certificates and keys"
else
  fail "openssl makes the test's certificates and keys" "$(tail -n 5 "$work/openssl.log")"
  signing_finish
fi
echo 01 >"$keys/tsa-serial"
cat >"$keys/tsa.cnf" <<EOF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = $keys/tsa-serial
crypto_device = builtin
signer_cert = $keys/tsa-cert.pem
signer_key = $keys/tsa-key.pem
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
EOF
# Without the lock descriptors, which it would hold as long as it runs.
python3 "$(dirname "$0")/timestamp_server.py" "$keys/tsa.cnf" "$work/tsa-port" \
  </dev/null >"$work/tsa.log" 2>&1 7>&- 8>&- 9>&- &
tsa_pid=$!
# A run cut short leaves it to the next session's cleanup.
wine_env_track "$tsa_pid"
for _ in $(seq 100); do
  [ -s "$work/tsa-port" ] && break
  sleep 0.1
done
tsa_url="http://127.0.0.1:$(cat "$work/tsa-port" 2>/dev/null)/"

if clone_working_tree; then
  pass "a clone of the working tree: $commit$([ "$commit" = "$head" ] && echo ", HEAD" || echo " on HEAD $head")"
else
  fail "a clone of the working tree on $head"
  signing_finish
fi

package NOCTEVA_SIGN_CERT="$keys/cert.pem" NOCTEVA_SIGN_KEY="$keys/key.pem" \
  NOCTEVA_SIGN_TIMESTAMP_URL="$tsa_url"
expect_eq "the signed release builds" 0 "$PACKAGE_EXIT_CODE"
[ "$PACKAGE_EXIT_CODE" = 0 ] || tail -n 30 "$PACKAGE_LOG"
signed_log=$PACKAGE_LOG
setup="$clone/build/dist/Nocteva-$version-setup.exe"
zip="$clone/build/dist/Nocteva-$version.zip"
verified "the installer" "$setup" "Nocteva $version setup"
unpacked="$work/unpacked"
mkdir -p "$unpacked"
if python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
     "$zip" "$unpacked"; then
  verified "Nocteva.scr in the archive" "$unpacked/Nocteva-$version/Nocteva.scr" Nocteva
  verified "Nocteva.dll in the archive" "$unpacked/Nocteva-$version/Nocteva.dll" Nocteva
else
  fail "the archive unpacks" "$zip"
fi
# Signed in place, the programs keep the source date they were staged with,
# which the installer gives them as it installs them.
stage="$clone/build/win32/packaging/stage/Nocteva-$version"
for f in Nocteva.scr Nocteva.dll; do
  expect_eq "the packed $f, signed, still carries the source date" "$commit_time" \
    "$(stat -c %Y -- "$stage/$f" 2>/dev/null)"
done
expect_eq "SHA256SUMS lists the signed packages and the Debian package" \
  "$(cd "$clone/build/dist" && sha256sum -- "Nocteva-$version-setup.exe" "Nocteva-$version.zip" "$deb")" \
  "$(cat "$clone/build/dist/SHA256SUMS" 2>/dev/null)"
# The key's text (its PEM lines between the markers) is in no line printed.
key_lines=$(grep -v -- '-----' "$keys/key.pem")
check "the build prints nothing of the key" \
  test -z "$(grep -F -x -f <(printf '%s\n' "$key_lines") -- "$signed_log")"

if prefix_begin C.UTF-8; then
  run_setup "$setup" /S
  expect_eq "the signed installer installs" 0 "$SETUP_EXIT_CODE"
  dir=$(unix_path "$(win_cmd_echo '%LOCALAPPDATA%')\\Programs\\Nocteva")
  verified "the installed Nocteva.scr" "$dir/Nocteva.scr" Nocteva
  verified "the installed Nocteva.dll" "$dir/Nocteva.dll" Nocteva
  verified "the installed uninstaller" "$dir/uninstall.exe" "Nocteva $version uninstall"
  # The installer keeps a file's time to the 2 s below it.
  for f in Nocteva.scr Nocteva.dll; do
    mtime=$(stat -c %Y -- "$dir/$f" 2>/dev/null)
    expect_ge "the installed $f carries the source date ($commit_time, to 2 s)" \
      $((commit_time - 1)) "${mtime:-0}"
    expect_le "the installed $f carries the source date ($commit_time), no later" \
      "$commit_time" "${mtime:-0}"
  done
  if run_uninstaller "$dir"; then
    pass "the signed uninstaller ends"
  else
    fail "the signed uninstaller ends" "its copy still runs after 60 s"
  fi
  expect_eq "its exit code is 0" 0 "$UNINSTALL_EXIT_CODE"
  check "it removes the install" test ! -e "$dir"
  prefix_end
else
  fail "a fresh private prefix"
fi

package -u NOCTEVA_SIGN_CERT -u NOCTEVA_SIGN_TIMESTAMP_URL NOCTEVA_SIGN_KEY="$keys/key.pem"
check "with a key but no certificate the release is not built" test "$PACKAGE_EXIT_CODE" -ne 0
check "and it says that NOCTEVA_SIGN_CERT is missing" \
  grep -q 'NOCTEVA_SIGN_CERT is not set' "$PACKAGE_LOG"
check "and no package is left in build/dist" test ! -e "$setup" -a ! -e "$zip" -a ! -e "$clone/build/dist/$deb"

package -u NOCTEVA_SIGN_CERT -u NOCTEVA_SIGN_KEY -u NOCTEVA_SIGN_TIMESTAMP_URL
expect_eq "the unsigned release builds in the same clone" 0 "$PACKAGE_EXIT_CODE"
check "it says it is unsigned" grep -q '^unsigned ' "$PACKAGE_LOG"
reproducible_log="$work/check-reproducible.log"
if bash "$clone/tools/check-reproducible.sh" "$commit" >"$reproducible_log" 2>&1; then
  pass "tools/check-reproducible.sh passes for $commit"
else
  fail "tools/check-reproducible.sh passes for $commit" "$(tail -n 5 "$reproducible_log")"
fi
expected=$(reproducible_sums "$reproducible_log")
expect_eq "check-reproducible names the six files" 6 "$(grep -c . <<<"$expected")"
expect_eq "the unsigned build after the signed one is byte for byte what check-reproducible builds" \
  "$expected" "$(tree_sums "$clone")"
signing_finish
