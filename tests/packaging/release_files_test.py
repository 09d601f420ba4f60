#!/usr/bin/env python3
"""Tests of packaging/release_files.py, run as the build runs it (a child
process), under a umask that would leave group-writable files and in a time
zone far from UTC, so that nothing of the machine or the clock may reach
what it writes.

  release_files_test.py RELEASE_FILES_PY
"""
import os
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

RELEASE_FILES = None

# An odd second (ZIP keeps even ones), 2024-03-09 17:25:43 UTC: 2024-03-10
# in Tokyo.
EPOCH = 1710005143
EPOCH_ZIP_TIME = (2024, 3, 9, 17, 25, 42)


def run(*args, umask=0o002, tz="Asia/Tokyo"):
    env = dict(os.environ, TZ=tz)
    return subprocess.run([sys.executable, RELEASE_FILES] + list(args), env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          preexec_fn=lambda: os.umask(umask))


class Fixture(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.date = self.write("source_date.txt", b"%d\n" % EPOCH)
        self.sources = {
            "Nocteva.scr": self.write("built/host.exe", b"MZ host\x00\x01" * 100),
            "Nocteva.dll": self.write("built/renderer.exe", b"MZ renderer\x00" * 100),
            "README.txt": self.write("built/README.txt", "Nocteva\r\n".encode()),
        }
        self.stage_dir = os.path.join(self.dir, "stage", "Nocteva-1.0.0")

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, data):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def stage(self, names=("Nocteva.scr", "Nocteva.dll", "README.txt"), **kw):
        pairs = ["%s=%s" % (self.sources[n], n) for n in names]
        result = run("stage", self.date, self.stage_dir, *pairs, **kw)
        self.assertEqual(result.returncode, 0, result.stdout)

    def make_zip(self, archive, names=("Nocteva.scr", "Nocteva.dll", "README.txt"), **kw):
        result = run("zip", self.date, archive, self.stage_dir, *names, **kw)
        self.assertEqual(result.returncode, 0, result.stdout)
        return zipfile.ZipFile(archive)


class StageTest(Fixture):
    def test_files_are_copies_mode_0644_dated_at_the_source_date(self):
        for umask in (0o002, 0o077, 0o000):
            with self.subTest(umask=oct(umask)):
                self.stage(umask=umask)
                self.assertEqual(sorted(os.listdir(self.stage_dir)),
                                 ["Nocteva.dll", "Nocteva.scr", "README.txt"])
                for name, source in self.sources.items():
                    staged = os.path.join(self.stage_dir, name)
                    info = os.stat(staged)
                    with open(staged, "rb") as a, open(source, "rb") as b:
                        self.assertEqual(a.read(), b.read(), name)
                    self.assertEqual(stat.S_IMODE(info.st_mode), 0o644, name)
                    self.assertEqual(info.st_mtime, EPOCH, name)
                    self.assertEqual(info.st_atime, EPOCH, name)

    def test_the_folder_is_made_afresh(self):
        self.stage()
        self.write("stage/Nocteva-1.0.0/left over.txt", b"stale")
        self.stage(names=("Nocteva.scr",))
        self.assertEqual(os.listdir(self.stage_dir), ["Nocteva.scr"])

    def test_malformed_pairs_are_refused(self):
        source = self.sources["Nocteva.scr"]
        for pair in (source, source + "=", "=Nocteva.scr", source + "=sub/Nocteva.scr"):
            with self.subTest(pair=pair):
                result = run("stage", self.date, self.stage_dir, pair)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(b"SOURCE=NAME", result.stdout)


class ZipTest(Fixture):
    def setUp(self):
        super().setUp()
        self.stage()
        self.archive = os.path.join(self.dir, "Nocteva-1.0.0.zip")

    def test_the_folder_entry_comes_first_then_the_files_in_order(self):
        entries = self.make_zip(self.archive, names=("README.txt", "Nocteva.scr")).infolist()
        self.assertEqual([e.filename for e in entries],
                         ["Nocteva-1.0.0/", "Nocteva-1.0.0/README.txt", "Nocteva-1.0.0/Nocteva.scr"])
        folder = entries[0]
        self.assertTrue(folder.is_dir())
        self.assertEqual(folder.external_attr >> 16, stat.S_IFDIR | 0o755)
        self.assertEqual(folder.external_attr & 0x10, 0x10)  # the MS-DOS folder attribute
        self.assertEqual(folder.compress_type, zipfile.ZIP_STORED)
        self.assertEqual(folder.file_size, 0)

    def test_every_entry_is_dated_at_the_source_date_in_utc(self):
        for tz in ("Asia/Tokyo", "America/Los_Angeles", "UTC"):
            with self.subTest(tz=tz):
                entries = self.make_zip(self.archive, tz=tz).infolist()
                self.assertEqual([e.date_time for e in entries], [EPOCH_ZIP_TIME] * 4)

    def test_files_are_deflated_unix_mode_0644_with_nothing_of_the_machine(self):
        z = self.make_zip(self.archive)
        for entry in z.infolist()[1:]:
            with self.subTest(entry=entry.filename):
                self.assertEqual(entry.create_system, 3)
                self.assertEqual(entry.external_attr >> 16, stat.S_IFREG | 0o644)
                self.assertEqual(entry.external_attr & 0xFFFF, 0)
                self.assertEqual(entry.compress_type, zipfile.ZIP_DEFLATED)
                self.assertEqual(entry.extra, b"")
                name = entry.filename.split("/", 1)[1]
                with open(self.sources[name], "rb") as f:
                    self.assertEqual(z.read(entry), f.read())
        for entry in z.infolist():
            self.assertEqual(entry.comment, b"")
        self.assertEqual(z.comment, b"")

    def test_the_same_files_give_the_same_bytes_whenever_and_however_staged(self):
        first = self.make_zip(self.archive)
        first.close()
        with open(self.archive, "rb") as f:
            first_bytes = f.read()
        # Staged again later, under another umask, with the staged copies'
        # times then touched: still the same archive.
        time.sleep(1.1)
        self.stage(umask=0o077)
        for name in os.listdir(self.stage_dir):
            os.utime(os.path.join(self.stage_dir, name))
        second = os.path.join(self.dir, "again.zip")
        self.make_zip(second, umask=0o077, tz="America/Los_Angeles").close()
        with open(second, "rb") as f:
            self.assertEqual(f.read(), first_bytes)

    def test_the_source_date_maps_to_what_zip_can_hold(self):
        # epoch | entry date (None: refused)
        table = [
            (0, (1980, 1, 1, 0, 0, 0)),
            (315532799, (1980, 1, 1, 0, 0, 0)),        # 1979-12-31 23:59:59
            (315532800, (1980, 1, 1, 0, 0, 0)),
            (315532801, (1980, 1, 1, 0, 0, 0)),
            (315532803, (1980, 1, 1, 0, 0, 2)),
            (4354819199, (2107, 12, 31, 23, 59, 58)),  # 2107-12-31 23:59:59
            (4354819200, None),                          # 2108-01-01
        ]
        for epoch, want in table:
            with self.subTest(epoch=epoch):
                self.write("source_date.txt", b"%d\n" % epoch)
                result = run("zip", self.date, self.archive, self.stage_dir, "README.txt")
                if want is None:
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(b"2107", result.stdout)
                else:
                    self.assertEqual(result.returncode, 0, result.stdout)
                    with zipfile.ZipFile(self.archive) as z:
                        self.assertEqual({e.date_time for e in z.infolist()}, {want})

    def test_a_failed_archive_leaves_none_behind(self):
        result = run("zip", self.date, self.archive, self.stage_dir, "Nocteva.scr", "missing.txt")
        self.assertNotEqual(result.returncode, 0)
        self.assertFalse(os.path.exists(self.archive))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    RELEASE_FILES = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
