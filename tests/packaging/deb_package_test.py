#!/usr/bin/env python3
"""The Debian package of the hack nocteva as the native build made it, read
back from the .deb with dpkg-deb: its files and their owners, modes and
dates, its control archive and fields, its Depends against the libraries
the packaged program really loads, and each file's own form (the manual
page as man renders it, the screen saver entry as desktop-file-validate
reads it, the copyright and changelog).

  deb_package_test.py DEB SOURCE_DATE_FILE VERSION SOURCE_DIR BUILD_DIR
"""
import gzip
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest

DEB = SOURCE_DATE = VERSION = SOURCE_DIR = BUILD_DIR = None
PACKAGE = "nocteva-xscreensaver"
PROGRAM = "usr/libexec/xscreensaver/nocteva"
DOC = "usr/share/doc/" + PACKAGE

# Every entry of the package: path | mode (d: a folder).
FILES = [
    ("", "d"),
    ("usr", "d"),
    ("usr/libexec", "d"),
    ("usr/libexec/xscreensaver", "d"),
    (PROGRAM, 0o755),
    ("usr/share", "d"),
    ("usr/share/applications", "d"),
    ("usr/share/applications/screensavers", "d"),
    ("usr/share/applications/screensavers/nocteva.desktop", 0o644),
    ("usr/share/doc", "d"),
    (DOC, "d"),
    (DOC + "/changelog.Debian.gz", 0o644),
    (DOC + "/copyright", 0o644),
    ("usr/share/lintian", "d"),
    ("usr/share/lintian/overrides", "d"),
    ("usr/share/lintian/overrides/" + PACKAGE, 0o644),
    ("usr/share/man", "d"),
    ("usr/share/man/man6", "d"),
    ("usr/share/man/man6/nocteva.6.gz", 0o644),
    ("usr/share/xscreensaver", "d"),
    ("usr/share/xscreensaver/config", "d"),
    ("usr/share/xscreensaver/config/nocteva.xml", 0o644),
]


def run(*args, **kw):
    return subprocess.run(list(args), check=True, stdout=subprocess.PIPE, **kw).stdout


def members(tar_bytes):
    """The entries of a tar stream, in their order, by path without "./"."""
    with tarfile.open(fileobj=io.BytesIO(tar_bytes)) as tar:
        return [(re.sub(r"^\./?", "", m.name).rstrip("/"), m, tar.extractfile(m).read()
                 if m.isfile() else None) for m in tar.getmembers()]


def control_fields(text):
    """The fields of one deb822 paragraph; continuation lines kept."""
    fields, name = {}, None
    for line in text.splitlines():
        if line.startswith(" ") and name:
            fields[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return fields


def gzip_header(data):
    """(flags, mtime, extra flags) of a gzip stream's header."""
    return data[3], int.from_bytes(data[4:8], "little"), data[8]


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = members(run("dpkg-deb", "--fsys-tarfile", DEB))
        cls.files = {path: content for path, _, content in cls.data}
        cls.control_members = members(run("dpkg-deb", "--ctrl-tarfile", DEB))
        cls.control = control_fields(run("dpkg-deb", "--field", DEB).decode())
        with open(SOURCE_DATE) as f:
            cls.epoch = int(f.read())
        cls.tmp = tempfile.TemporaryDirectory()
        cls.program = os.path.join(cls.tmp.name, "nocteva")
        with open(cls.program, "wb") as f:
            f.write(cls.files[PROGRAM])
        os.chmod(cls.program, 0o755)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_files_where_debians_hacks_have_them_owned_by_root_at_the_source_date(self):
        self.assertEqual([path for path, _, _ in self.data], sorted(p for p, _ in FILES),
                         "the entries, in sorted order")
        modes = dict(FILES)
        for path, m, _ in self.data:
            with self.subTest(path=path):
                if modes[path] == "d":
                    self.assertTrue(m.isdir())
                    self.assertEqual(m.mode, 0o755)
                else:
                    self.assertTrue(m.isfile())
                    self.assertEqual(m.mode, modes[path])
                self.assertEqual((m.uid, m.gid, m.uname, m.gname), (0, 0, "root", "root"))
                self.assertEqual(m.mtime, self.epoch)

    def test_no_maintainer_scripts_and_the_sums_of_every_file(self):
        self.assertEqual(sorted(path for path, _, _ in self.control_members),
                         ["", "control", "md5sums"])
        sums = dict(reversed(line.split("  ", 1)) for line in
                    dict((p, c) for p, _, c in self.control_members)["md5sums"].decode().splitlines())
        regular = {p: c for p, c in self.files.items() if c is not None}
        self.assertEqual(sorted(sums), sorted(regular))
        for path, content in regular.items():
            self.assertEqual(sums[path], hashlib.md5(content).hexdigest(), path)

    def test_control_fields(self):
        arch = run("dpkg", "--print-architecture").decode().strip()
        want = {
            "Package": PACKAGE,
            "Version": VERSION + "-1",
            "Architecture": arch,
            "Section": "x11",
            "Priority": "optional",
            "Recommends": "xscreensaver",
        }
        self.assertEqual({k: self.control.get(k) for k in want}, want)
        self.assertEqual(os.path.basename(DEB), "%s_%s-1_%s.deb" % (PACKAGE, VERSION, arch))
        self.assertRegex(self.control["Maintainer"], r"^\S.* <[^@\s]+@[^@\s]+\.[a-z]+>$")
        self.assertRegex(self.control["Homepage"], r"^https://")
        synopsis, _, long = self.control["Description"].partition("\n")
        self.assertTrue(0 < len(synopsis) <= 80, synopsis)
        self.assertGreaterEqual(len(long.splitlines()), 2, "a long description")
        size = sum(len(c) for c in self.files.values() if c is not None)
        self.assertTrue(size / 1024 <= int(self.control["Installed-Size"]) <= size / 1024 + len(FILES),
                        self.control["Installed-Size"])
        for absent in ("Pre-Depends", "Conflicts", "Breaks", "Essential"):
            self.assertNotIn(absent, self.control)

    def needed_packages(self):
        """The package of this system that holds each library the packaged
        program names, by soname."""
        dynamic = run("objdump", "-p", self.program).decode()
        sonames = re.findall(r"^\s*NEEDED\s+(\S+)$", dynamic, re.M)
        loaded = dict(re.findall(r"^\s*(\S+) => (/\S+) \(", run("ldd", self.program).decode(), re.M))
        owners = {}
        for soname in sonames:
            self.assertIn(soname, loaded)
            # dpkg knows a library by the path its package ships, which a
            # merged /usr may show under /lib.
            for path in (loaded[soname], os.path.realpath(loaded[soname])):
                found = subprocess.run(["dpkg-query", "--search", path], stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL)
                if found.returncode == 0:
                    owners[soname] = found.stdout.decode().split(":")[0]
                    break
            self.assertIn(soname, owners, "no package holds %s" % loaded[soname])
        return owners

    def test_depends_names_the_package_of_every_library_the_program_loads_and_no_other(self):
        owners = self.needed_packages()
        self.assertIn("libX11.so.6", owners)
        groups = [[re.sub(r"\s*\(.*\)", "", alt).strip() for alt in group.split("|")]
                  for group in self.control["Depends"].split(",")]
        for soname, owner in owners.items():
            self.assertTrue(any(owner in group for group in groups),
                            "%s (%s) in Depends: %s" % (soname, owner, self.control["Depends"]))
        for group in groups:
            self.assertTrue(set(group) & set(owners.values()), "%s names no library's package" % group)

    def test_depends_is_what_dpkg_shlibdeps_gives_for_the_program(self):
        with tempfile.TemporaryDirectory() as work:
            os.makedirs(os.path.join(work, "debian", PACKAGE))
            with open(os.path.join(work, "debian", "control"), "w") as f:
                f.write("Source: nocteva\n\nPackage: %s\nArchitecture: any\n" % PACKAGE)
            program = os.path.join("debian", PACKAGE, "nocteva")
            shutil.copy(self.program, os.path.join(work, program))
            out = run("dpkg-shlibdeps", "-O", program, cwd=work).decode()
        self.assertEqual(out.strip(), "shlibs:Depends=" + self.control["Depends"])

    def test_manual_page_renders_without_warning_with_every_option_and_the_stock_sections(self):
        page = self.files["usr/share/man/man6/nocteva.6.gz"]
        self.assertEqual(gzip_header(page), (0, 0, 2), "no name, no time, best compression")
        with tempfile.NamedTemporaryFile(suffix=".6") as f:
            f.write(gzip.decompress(page))
            f.flush()
            shown = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", f.name],
                                   env=dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8",
                                            MAN_KEEP_FORMATTING=""),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
        self.assertEqual(shown.stderr.decode(), "")
        text = re.sub(r".\x08", "", shown.stdout.decode())
        sections = re.findall(r"^([A-Z][A-Z ]+)$", text, re.M)
        self.assertEqual(sections, ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ENVIRONMENT",
                                    "SIGNALS", "EXIT STATUS", "FILES", "SEE ALSO", "AUTHOR"])
        body = dict(zip(sections, re.split(r"^[A-Z][A-Z ]+$", text, flags=re.M)[1:]))
        self.assertRegex(body["NAME"].strip(), r"^nocteva - \S")
        helped = run(self.program, "--help").decode()
        options = re.findall(r"^  (--[a-z-]+)", helped, re.M)
        self.assertGreaterEqual(len(options), 7, helped)
        for option in options:
            self.assertRegex(body["OPTIONS"], r"(?m)^       %s\b" % option)
            self.assertIn(option, body["SYNOPSIS"])
        for name in ("DISPLAY", "XSCREENSAVER_WINDOW"):
            self.assertRegex(body["ENVIRONMENT"], r"(?m)^       %s\b" % name)
        self.assertIn("SIGTERM", body["SIGNALS"])
        for path in ("/" + PROGRAM, "/usr/share/xscreensaver/config/nocteva.xml"):
            self.assertIn(path, body["FILES"])
        self.assertIn("xscreensaver(1)", body["SEE ALSO"])

    def test_screen_saver_entry_starts_the_packaged_program_on_the_root_window(self):
        text = self.files["usr/share/applications/screensavers/nocteva.desktop"].decode()
        lines = text.splitlines()
        self.assertEqual(lines[0], "[Desktop Entry]")
        entry = dict(line.split("=", 1) for line in lines[1:] if line)
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["TryExec"], "/" + PROGRAM)
        self.assertEqual(entry["Exec"].split(), ["/" + PROGRAM, "-root"])
        self.assertEqual(entry["Categories"], "Screensaver;")
        self.assertEqual(entry["Name"], "Nocteva")
        with tempfile.NamedTemporaryFile(suffix=".desktop") as f:
            f.write(text.encode())
            f.flush()
            checked = subprocess.run(["desktop-file-validate", f.name],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        said = checked.stdout.decode()
        self.assertEqual(checked.returncode, 0, said)
        self.assertNotRegex(said, r": (error|warning): ")

    def test_description_copyright_and_changelog(self):
        with open(os.path.join(SOURCE_DIR, "renderer", "x11", "nocteva.xml"), "rb") as f:
            self.assertEqual(self.files["usr/share/xscreensaver/config/nocteva.xml"], f.read())
        copyright = control_paragraphs(self.files[DOC + "/copyright"].decode())
        self.assertEqual(copyright[0]["Format"],
                         "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
        self.assertEqual(copyright[0]["Upstream-Name"], "Nocteva")
        files = [p for p in copyright if p.get("Files") == "*"]
        self.assertEqual(len(files), 1)
        self.assertTrue(files[0].get("Copyright") and files[0].get("License"))
        changelog_gz = self.files[DOC + "/changelog.Debian.gz"]
        self.assertEqual(gzip_header(changelog_gz), (0, 0, 2))
        changelog = gzip.decompress(changelog_gz).decode().splitlines()
        self.assertRegex(changelog[0], r"^nocteva \(%s-1\) \w+; urgency=\w+$" % re.escape(VERSION))
        date = run("date", "-u", "-R", "-d", "@%d" % self.epoch, env={"LC_ALL": "C"}).decode().strip()
        self.assertRegex(changelog[-1], r"^ -- .+ <.+>  %s$" % re.escape(date))

    def test_no_path_of_the_build_machine_in_any_file(self):
        for path, content in self.files.items():
            if content is None:
                continue
            if path.endswith(".gz"):
                content = gzip.decompress(content)
            for root in (SOURCE_DIR, BUILD_DIR):
                self.assertNotIn(os.path.realpath(root).encode(), content, path)


def control_paragraphs(text):
    return [control_fields(p) for p in re.split(r"\n\s*\n", text.strip())]


if __name__ == "__main__":
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    DEB, SOURCE_DATE, VERSION, SOURCE_DIR, BUILD_DIR = sys.argv[1:6]
    del sys.argv[1:6]
    unittest.main(verbosity=2)
