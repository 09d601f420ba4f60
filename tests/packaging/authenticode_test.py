#!/usr/bin/env python3
"""Tests of packaging/authenticode.py, run as the build runs it (a child
process) with the signing variables in its environment: the decision
whether and with what a build signs, and what each file to sign gives
osslsigncode and keeps of itself, through a stand-in osslsigncode that
records its command line. Real signatures are tested end to end
(tests/e2e/package_signing_test.sh).

  authenticode_test.py AUTHENTICODE_PY
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

AUTHENTICODE = None
URL = "https://nocteva.example.org/"
CERT_TEXT = b"-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n"
VARIABLES = ("NOCTEVA_SIGN_CERT", "NOCTEVA_SIGN_KEY", "NOCTEVA_SIGN_TIMESTAMP_URL")

# A stand-in osslsigncode: appends its arguments to $STAND_IN_LOG as one
# JSON line and writes -out as "signed:" and the bytes of -in; with
# $STAND_IN_FAILS set it writes half a file and exits 1.
STAND_IN = """#!%s
import json, os, sys
args = sys.argv[1:]
with open(os.environ["STAND_IN_LOG"], "a") as log:
    log.write(json.dumps(args) + "\\n")
with open(args[args.index("-in") + 1], "rb") as f:
    data = f.read()
with open(args[args.index("-out") + 1], "wb") as f:
    f.write(b"signed:" + data[:len(data) // 2 if os.environ.get("STAND_IN_FAILS") else None])
sys.exit(1 if os.environ.get("STAND_IN_FAILS") else 0)
""" % sys.executable


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.cert = self.write("cert.pem", CERT_TEXT)
        self.key = self.write("key.pem", b"-----BEGIN PRIVATE KEY-----\nsecret\n-----END PRIVATE KEY-----\n")
        self.config_file = os.path.join(self.dir, "signing.json")
        self.nsh = os.path.join(self.dir, "signing.nsh")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def config(self, path=None, **variables):
        env = {k: v for k, v in os.environ.items() if k not in VARIABLES}
        env.update(variables)
        if path is not None:
            env["PATH"] = path
        return subprocess.run([sys.executable, AUTHENTICODE, "config", self.config_file, self.nsh, URL],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True)

    def read(self, path):
        with open(path, encoding="utf-8") as f:
            return f.read()


class ConfigTest(Fixture):
    def test_without_certificate_and_key_nothing_is_signed(self):
        result = self.config()
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(json.loads(self.read(self.config_file)), {"sign": False})
        # makensis reads a comment: the installer is the same bytes as without it.
        self.assertEqual(self.read(self.nsh), "; This build signs nothing.\n")

    def test_with_both_the_build_signs_with_them(self):
        result = self.config(NOCTEVA_SIGN_CERT=self.cert, NOCTEVA_SIGN_KEY=self.key,
                             NOCTEVA_SIGN_TIMESTAMP_URL="http://127.0.0.1:1/")
        self.assertEqual(result.returncode, 0, result.stdout)
        settings = json.loads(self.read(self.config_file))
        self.assertEqual((settings["sign"], settings["cert"], settings["key"],
                          settings["timestamp_url"], settings["url"]),
                         (True, self.cert, self.key, "http://127.0.0.1:1/", URL))
        nsh = self.read(self.nsh).splitlines()
        for directive, description in (("!uninstfinalize", "Nocteva ${VERSION} uninstall"),
                                       ("!finalize", "Nocteva ${VERSION} setup")):
            with self.subTest(directive=directive):
                line = [l for l in nsh if l.startswith(directive + " ")]
                self.assertEqual(len(line), 1, nsh)
                self.assertIn(' sign "%s" "%s" "%%1"\' = 0' % (self.config_file, description), line[0])
        # Paths only: nothing of the key gets into what the build writes.
        for path in (self.config_file, self.nsh):
            self.assertNotIn("secret", self.read(path))

    def test_a_signing_that_cannot_be_done_stops_the_build(self):
        relative = os.path.relpath(self.cert)
        not_pem = self.write("cert.der", b"\x30\x82\x01\x0a")
        # variables | what the message says
        table = [
            ({"NOCTEVA_SIGN_CERT": self.cert}, "NOCTEVA_SIGN_KEY is not set"),
            ({"NOCTEVA_SIGN_KEY": self.key}, "NOCTEVA_SIGN_CERT is not set"),
            ({"NOCTEVA_SIGN_KEY": self.key, "NOCTEVA_SIGN_TIMESTAMP_URL": "http://t/"},
             "NOCTEVA_SIGN_CERT is not set"),
            ({"NOCTEVA_SIGN_TIMESTAMP_URL": "http://t/"}, "nothing to timestamp"),
            ({"NOCTEVA_SIGN_CERT": relative, "NOCTEVA_SIGN_KEY": self.key}, "absolute path"),
            ({"NOCTEVA_SIGN_CERT": self.cert, "NOCTEVA_SIGN_KEY": self.key + ".missing"},
             "names no file that can be read"),
            ({"NOCTEVA_SIGN_CERT": not_pem, "NOCTEVA_SIGN_KEY": self.key}, "no PEM certificate"),
            ({"NOCTEVA_SIGN_CERT": self.cert, "NOCTEVA_SIGN_KEY": self.key,
              "NOCTEVA_SIGN_TIMESTAMP_URL": "timestamp.example"}, "not an http"),
        ]
        for variables, message in table:
            with self.subTest(variables=variables):
                for path in (self.config_file, self.nsh):
                    if os.path.exists(path):
                        os.remove(path)
                result = self.config(**variables)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stdout)
                self.assertFalse(os.path.exists(self.config_file))
                self.assertFalse(os.path.exists(self.nsh))

    def test_without_osslsigncode_it_says_how_to_get_it(self):
        empty = os.path.join(self.dir, "no tools")
        os.mkdir(empty)
        result = self.config(path=empty, NOCTEVA_SIGN_CERT=self.cert, NOCTEVA_SIGN_KEY=self.key)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("osslsigncode is missing (bash tools/install-deps.sh installs it)", result.stdout)

    def test_a_path_the_shell_would_read_is_refused(self):
        if not shutil.which("osslsigncode"):
            self.skipTest("osslsigncode is not installed")
        for char in "$`\"'\\%":
            with self.subTest(char=char):
                folder = os.path.join(self.dir, "a%sb" % char)
                os.makedirs(folder, exist_ok=True)
                self.config_file = os.path.join(folder, "signing.json")
                result = self.config(NOCTEVA_SIGN_CERT=self.cert, NOCTEVA_SIGN_KEY=self.key)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("a signed build cannot run from a path holding", result.stdout)

    def test_the_files_are_rewritten_only_when_they_change(self):
        both = {"NOCTEVA_SIGN_CERT": self.cert, "NOCTEVA_SIGN_KEY": self.key}
        self.assertEqual(self.config(**both).returncode, 0)
        for path in (self.config_file, self.nsh):
            os.utime(path, (1000000000, 1000000000))
        self.assertEqual(self.config(**both).returncode, 0)
        self.assertEqual([os.stat(p).st_mtime for p in (self.config_file, self.nsh)],
                         [1000000000, 1000000000])
        # A renewed certificate at the same path: what the build signs with changes.
        before = self.read(self.config_file)
        self.write("cert.pem", CERT_TEXT.replace(b"MIIB", b"MIIC"))
        self.assertEqual(self.config(**both).returncode, 0)
        self.assertNotEqual(self.read(self.config_file), before)
        # Back to no signing: both files say so.
        self.assertEqual(self.config().returncode, 0)
        self.assertEqual(self.read(self.nsh), "; This build signs nothing.\n")

    def test_sign_does_nothing_in_an_unsigned_build(self):
        self.assertEqual(self.config().returncode, 0)
        program = self.write("Nocteva.scr", b"MZ not signed")
        os.utime(program, (1000000000, 1000000000))
        result = subprocess.run([sys.executable, AUTHENTICODE, "sign", self.config_file, "Nocteva", program],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.assertEqual(result.returncode, 0, result.stdout)
        with open(program, "rb") as f:
            self.assertEqual(f.read(), b"MZ not signed")
        self.assertEqual(os.stat(program).st_mtime, 1000000000)


class SignTest(Fixture):
    """The files a signed build signs (the programs, and through makensis the
    uninstaller and the installer): each goes to osslsigncode with a SHA-256
    digest, a timestamp exactly when a server is named, and comes back signed
    with its mode and times as they were."""

    def setUp(self):
        super().setUp()
        tools = os.path.join(self.dir, "tools")
        os.mkdir(tools)
        stand_in = os.path.join(tools, "osslsigncode")
        with open(stand_in, "w") as f:
            f.write(STAND_IN)
        os.chmod(stand_in, 0o755)
        self.path = tools + os.pathsep + os.environ.get("PATH", "")
        self.log = os.path.join(self.dir, "osslsigncode.log")

    def make_files(self):
        """The files to sign, each with bytes, a mode and times (to the
        nanosecond) of its own: {path: (bytes, mode, (atime, mtime))}. Not
        read since, so that their access times are what was set."""
        files = {}
        for number, (name, mode) in enumerate((("Nocteva.scr", 0o755), ("Nocteva.dll", 0o640),
                                               ("uninstall.exe", 0o700),
                                               ("Nocteva-1.0.0-setup.exe", 0o644))):
            data = b"MZ " + name.encode()
            path = self.write(name, data)
            os.chmod(path, mode)
            times = (1600000000123456789 + number, 1500000000987654321 + number)
            os.utime(path, ns=times)
            files[path] = (data, mode, times)
        return files

    def sign(self, config_variables, description, paths, **stand_in):
        result = self.config(path=self.path, **config_variables)
        self.assertEqual(result.returncode, 0, result.stdout)
        env = dict(os.environ, PATH=self.path, STAND_IN_LOG=self.log, **stand_in)
        return subprocess.run([sys.executable, AUTHENTICODE, "sign", self.config_file, description]
                              + paths, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              universal_newlines=True)

    def calls(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log) as f:
            return [json.loads(line) for line in f]

    def test_each_file_is_signed_with_sha256_a_timestamp_when_named_and_its_times_kept(self):
        both = {"NOCTEVA_SIGN_CERT": self.cert, "NOCTEVA_SIGN_KEY": self.key}
        for timestamp_url in ("http://127.0.0.1:1/tsa", None):
            with self.subTest(timestamp_url=timestamp_url):
                if os.path.exists(self.log):
                    os.remove(self.log)
                variables = dict(both)
                if timestamp_url:
                    variables["NOCTEVA_SIGN_TIMESTAMP_URL"] = timestamp_url
                files = self.make_files()
                result = self.sign(variables, "Nocteva 1.0.0 setup", list(files))
                self.assertEqual(result.returncode, 0, result.stdout)
                calls = self.calls()
                self.assertEqual(len(calls), len(files), calls)
                for path, call in zip(files, calls):
                    data, mode, times = files[path]
                    status = os.stat(path)
                    # Times first: reading the file may change its access time.
                    self.assertEqual((status.st_atime_ns, status.st_mtime_ns), times, path)
                    self.assertEqual(status.st_mode & 0o7777, mode, path)
                    expected = ["sign", "-certs", self.cert, "-key", self.key, "-h", "sha256",
                                "-n", "Nocteva 1.0.0 setup", "-i", URL]
                    if timestamp_url:
                        expected += ["-ts", timestamp_url]
                    expected += ["-in", path, "-out", path + ".signed"]
                    self.assertEqual(call, expected)
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), b"signed:" + data)
                    self.assertFalse(os.path.exists(path + ".signed"))

    def test_a_file_osslsigncode_cannot_sign_stops_the_build_and_stays_as_it_was(self):
        path, (before, mode, times) = next(iter(self.make_files().items()))
        result = self.sign({"NOCTEVA_SIGN_CERT": self.cert, "NOCTEVA_SIGN_KEY": self.key},
                           "Nocteva", [path], STAND_IN_FAILS="1")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("osslsigncode could not sign %s (exit code 1)" % path, result.stdout)
        # Read by osslsigncode, written by nothing.
        status = os.stat(path)
        self.assertEqual((status.st_mtime_ns, status.st_mode & 0o7777), (times[1], mode))
        with open(path, "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertFalse(os.path.exists(path + ".signed"))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    AUTHENTICODE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
