#!/usr/bin/env python3
"""Authenticode signatures of the release's Windows programs (RSA key,
SHA-256 digests), made with osslsigncode when the build is given a
certificate and its key; without them the build signs nothing and its
packages are the same bytes as ever.

  authenticode.py config CONFIG NSH URL
      Reads from the environment
        NOCTEVA_SIGN_CERT           the certificate, PEM (followed by its
                                    intermediate certificates, if any)
        NOCTEVA_SIGN_KEY            its private key, PEM
        NOCTEVA_SIGN_TIMESTAMP_URL  an RFC 3161 timestamp server (optional)
      (both files by absolute path) and writes CONFIG, what the build signs
      with, and NSH, the makensis commands that sign the uninstaller before
      it is packed and the installer once it is written (a comment only when
      the build signs nothing). URL is the web address the signatures carry.
      Each file is written only when what it holds changes, so that the
      packages are made again only then. Fails, saying why, when only one of
      the two files is named, when one cannot be read, or when osslsigncode
      is missing: a release meant to be signed is never made unsigned.

  authenticode.py sign CONFIG DESCRIPTION FILE...
      Signs each FILE in place when CONFIG names a certificate, keeping its
      mode and times (the installer keeps the programs' times); does nothing
      otherwise. DESCRIPTION is the program's name in the signature, which
      Windows shows when it asks for administrator rights.

The key goes to osslsigncode by its path only; nothing here reads it,
prints it or puts it on a command line. A key with a passphrase makes
osslsigncode ask for it at the terminal, once for each file.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

UNSIGNED_NSH = "; This build signs nothing.\n"
# Characters that would change what the shell makensis runs its commands
# with, or what makensis reads, if a path held them.
UNSAFE_IN_COMMAND = set("\"'`$\\%\n\r")


def fail(message):
    sys.exit("authenticode: " + message)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    partial = path + ".partial"
    with open(partial, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(partial, path)


def signing_settings(environ):
    """What to sign with, from the environment: None for an unsigned build."""
    cert = environ.get("NOCTEVA_SIGN_CERT", "")
    key = environ.get("NOCTEVA_SIGN_KEY", "")
    timestamp_url = environ.get("NOCTEVA_SIGN_TIMESTAMP_URL", "")
    if not cert and not key:
        if timestamp_url:
            fail("NOCTEVA_SIGN_TIMESTAMP_URL is set, but there is nothing to timestamp: "
                 "set NOCTEVA_SIGN_CERT and NOCTEVA_SIGN_KEY too")
        return None
    for name, value in (("NOCTEVA_SIGN_CERT", cert), ("NOCTEVA_SIGN_KEY", key)):
        if not value:
            fail("%s is not set; signing needs both NOCTEVA_SIGN_CERT and NOCTEVA_SIGN_KEY" % name)
        if not os.path.isabs(value):
            fail("%s must be an absolute path (tools/package.sh makes it one): %s" % (name, value))
        if not os.path.isfile(value) or not os.access(value, os.R_OK):
            fail("%s names no file that can be read: %s" % (name, value))
    with open(cert, "rb") as f:
        cert_bytes = f.read()
    if b"-----BEGIN CERTIFICATE-----" not in cert_bytes:
        fail("NOCTEVA_SIGN_CERT holds no PEM certificate: %s" % cert)
    if timestamp_url and not timestamp_url.startswith(("http://", "https://")):
        fail("NOCTEVA_SIGN_TIMESTAMP_URL is not an http:// or https:// address: %s" % timestamp_url)
    if not shutil.which("osslsigncode"):
        fail("osslsigncode is missing (bash tools/install-deps.sh installs it)")
    return {
        "cert": cert,
        # A renewed certificate at the same path signs the packages again.
        "cert_sha256": hashlib.sha256(cert_bytes).hexdigest(),
        "key": key,
        "timestamp_url": timestamp_url,
    }


def quoted(path):
    if UNSAFE_IN_COMMAND & set(path):
        fail("a signed build cannot run from a path holding any of %s: %s"
             % (" ".join(sorted(UNSAFE_IN_COMMAND - {"\n", "\r"})), path))
    return '"%s"' % path


def nsh_text(config_path):
    # makensis runs each command through the shell with %1 replaced by the
    # file it has just written; ${VERSION} is the installer script's.
    command = " ".join([quoted(sys.executable), quoted(os.path.abspath(__file__)), "sign",
                        quoted(os.path.abspath(config_path))])
    return ("; Written by packaging/authenticode.py: makensis signs the uninstaller\n"
            "; before it packs it, and the installer once it is written.\n"
            "!uninstfinalize '%s \"Nocteva ${VERSION} uninstall\" \"%%1\"' = 0\n"
            "!finalize '%s \"Nocteva ${VERSION} setup\" \"%%1\"' = 0\n" % (command, command))


def config(config_path, nsh_path, url, environ):
    settings = signing_settings(environ)
    if settings is None:
        write_if_changed(config_path, json.dumps({"sign": False}) + "\n")
        write_if_changed(nsh_path, UNSIGNED_NSH)
        return
    settings.update({"sign": True, "url": url})
    write_if_changed(config_path, json.dumps(settings, indent=1, sort_keys=True) + "\n")
    write_if_changed(nsh_path, nsh_text(config_path))


def sign_file(settings, description, path):
    command = ["osslsigncode", "sign", "-certs", settings["cert"], "-key", settings["key"],
               "-h", "sha256", "-n", description, "-i", settings["url"]]
    if settings["timestamp_url"]:
        command += ["-ts", settings["timestamp_url"]]
    signed = path + ".signed"
    if os.path.exists(signed):
        os.remove(signed)
    command += ["-in", path, "-out", signed]
    before = os.stat(path)
    # The terminal stays the program's, for a passphrase it may ask for.
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            universal_newlines=True)
    if result.returncode != 0 or not os.path.isfile(signed):
        if os.path.exists(signed):
            os.remove(signed)
        sys.stdout.write(result.stdout)
        fail("osslsigncode could not sign %s (exit code %d)" % (path, result.returncode))
    os.chmod(signed, before.st_mode & 0o7777)
    os.utime(signed, ns=(before.st_atime_ns, before.st_mtime_ns))
    os.replace(signed, path)
    print("authenticode: signed %s" % path)


def sign(config_path, description, paths):
    with open(config_path, encoding="utf-8") as f:
        settings = json.load(f)
    if not settings.get("sign"):
        return
    for path in paths:
        sign_file(settings, description, path)


def main(argv):
    if len(argv) == 5 and argv[1] == "config":
        config(argv[2], argv[3], argv[4], os.environ)
    elif len(argv) >= 5 and argv[1] == "sign":
        sign(argv[2], argv[3], argv[4:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
