#!/usr/bin/env python3
"""Tests of tools/session_reaper.py: how it reads the session records and
/proc, and what it decides to end, remove and leave of a record, in which
order, on a stand-in machine (no process is signalled, nothing is removed).

  session_reaper_test.py SESSION_REAPER_PY
"""
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

reaper = None

BUILD = "/work/build"
TMP = "/tmp"
PREFIX = BUILD + "/wineprefix"
COPY = BUILD + "/package-prefixes/77-1"


def stat_line(state, start, comm="bash"):
    """A /proc/PID/stat line: pid (comm) state, then fields up to the start
    time (the 22nd) and a few more."""
    fields = [state, "1", "1", "1", "0", "-1", "4194560"] + ["0"] * 12 + [start, "8000000", "300"]
    return "4242 (%s) %s" % (comm, " ".join(fields))


class FakeSystem:
    """A machine of processes {pid: start}, held prefixes, Wine processes per
    prefix, X lock files and folders; every action is written to .done."""

    def __init__(self, procs=None, held=(), wine=None, x_locks=(), dirs=(), mounts=()):
        self.procs = dict(procs or {})
        self.held = set(held)
        self.wine = dict(wine or {})
        self.locks = list(x_locks)
        self.dirs = set(dirs)
        self.mounts = set(mounts)
        self.texts = {}
        self.done = []

    def start_of(self, pid):
        return self.procs.get(pid)

    def same_proc(self, pid, start):
        return start != "" and self.procs.get(pid) == start

    def prefix_free(self, prefix, held):
        return prefix == held or prefix not in self.held

    def wineserver_kill(self, prefix):
        self.done.append(("wineserver -k", prefix))
        for pid in self.wine.get(prefix, []):
            self.procs.pop(pid, None)

    def prefix_procs(self, prefix):
        return [p for p in self.wine.get(prefix, []) if p in self.procs]

    def end_procs(self, pids):
        if pids:
            self.done.append(("end", tuple(pids)))
        for p in pids:
            self.procs.pop(p, None)

    def x_locks(self):
        return list(self.locks)

    def remove_x_lock(self, n):
        self.done.append(("remove X lock", n))

    def unmount(self, path):
        self.done.append(("unmount", path))

    def is_mount(self, path):
        return path in self.mounts

    def exists(self, path):
        return path in self.dirs

    def is_dir(self, path):
        return path in self.dirs

    def remove_tree(self, path):
        self.done.append(("rm -rf", path))

    def rmdir(self, path):
        self.done.append(("rmdir", path))

    def remove(self, path):
        self.done.append(("rm", path))

    def records(self, sessions):
        prefix = sessions + "/"
        return sorted(p[len(prefix):] for p in self.texts if p.startswith(prefix))

    def read(self, path):
        return self.texts.get(path)

    def lock_reaps(self, sessions):
        self.done.append(("lock", sessions))
        return self

    def close(self):
        self.done.append(("unlock",))

    def say(self, text):
        self.done.append(("say", text))


class ParseTest(unittest.TestCase):
    def test_the_kinds_of_lines(self):
        text = ("pid 100 5000\n"
                "server 101 5001 /work/build/wine prefix\n"
                "dir /tmp/nocteva-wine.ab12/run X1\n"
                "mount /work/build/full disk\n"
                "what 1 2\n"
                "\n")
        self.assertEqual(reaper.parse_record(text), [
            ("pid", ("100", "5000")),
            ("server", ("101", "5001", "/work/build/wine prefix")),
            ("dir", "/tmp/nocteva-wine.ab12/run X1"),
            ("mount", "/work/build/full disk"),
        ])

    def test_a_half_written_last_line_counts_for_nothing(self):
        # The shell writes each line whole, newline last: a killed shell can
        # leave a line without it, whose pid may be cut short.
        cases = [
            ("pid 100 5000\npid 12", [("pid", ("100", "5000"))]),
            ("pid 100 5000\ndir /work/build/pack", [("pid", ("100", "5000"))]),
            ("server 101 5001 /work/bu", []),
            ("", []),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(reaper.parse_record(text), want)

    def test_a_line_short_of_fields_keeps_them_empty(self):
        self.assertEqual(reaper.parse_record("pid 100\nserver 101\n"),
                         [("pid", ("100", "")), ("server", ("101", "", ""))])

    def test_the_owner_of_a_record_from_its_name(self):
        self.assertEqual(reaper.record_owner("1234-987654"), ("1234", "987654"))

    def test_the_start_time_of_a_proc_stat_line(self):
        cases = [
            (stat_line("S", "987654"), "987654"),
            (stat_line("R", "5", comm="a) (b"), "5"),  # a command name with ") " in it
            (stat_line("Z", "987654"), None),          # a zombie has ended
            ("4242 (bash) S 1 2", None),               # cut short
            ("", None),
        ]
        for line, want in cases:
            with self.subTest(line=line):
                self.assertEqual(reaper.stat_start(line), want)

    def test_the_places_it_removes_from(self):
        cases = [
            (BUILD + "/package-prefixes/77-1", True),
            (BUILD + "/", False),
            (BUILD, False),
            (BUILD + "-other/x", False),
            (TMP + "/nocteva-wine.ab12", True),
            (TMP + "/nocteva-wine.", False),
            (TMP + "/nocteva-reap-outside.x", False),
            ("/home/user/.wine", False),
        ]
        for path, want in cases:
            with self.subTest(path=path):
                self.assertEqual(reaper.in_own_places(path, BUILD, TMP), want)

    def test_wine_programs_by_their_executable(self):
        cases = [("/usr/lib/wine/wine", True), ("/usr/bin/wineserver", True),
                 ("/usr/lib/wine/wine-preloader", True), ("/usr/bin/wine64-preloader", True),
                 ("/usr/bin/bash", False), ("/usr/bin/python3", False)]
        for exe, want in cases:
            with self.subTest(exe=exe):
                self.assertEqual(reaper.is_wine_program(exe), want)


class ReapTest(unittest.TestCase):
    def reap(self, system, held=""):
        reaper.reap(BUILD, held, system, TMP)
        return system.done

    def test_a_live_session_is_left_alone(self):
        system = FakeSystem(procs={"10": "900", "100": "5000"}, dirs={BUILD + "/sessions"})
        system.texts[BUILD + "/sessions/10-900"] = "pid 100 5000\ndir " + COPY + "\n"
        self.assertEqual(self.reap(system), [("lock", BUILD + "/sessions"), ("unlock",)])

    def test_a_dead_session_is_ended_in_order(self):
        # The shell 10 died (a pid now of another start): its server still
        # runs, Wine programs of both prefixes run on, its Xvfb 102 is dead
        # and left its lock; a folder outside the environment's places stays.
        record = BUILD + "/sessions/10-900"
        system = FakeSystem(
            procs={"10": "1", "100": "5000", "101": "5001", "103": "5003",
                   "200": "6000", "201": "6001", "300": "7000"},
            wine={PREFIX: ["101", "200"], COPY: ["201"]},
            x_locks=[("95", "102"), ("96", "103"), ("97", "555")],
            dirs={BUILD + "/sessions"})
        system.texts[record] = (
            "dir /tmp/nocteva-wine.ab12\n"
            "pid 102 5002\n"
            "server 101 5001 " + PREFIX + "\n"
            "pid 100 5000\n"
            "pid 103 1\n"
            "server 104 5004 " + COPY + "\n"
            "mount /tmp/nocteva-wine.ab12/disk\n"
            "mount /mnt/elsewhere\n"
            "dir /home/user/keep\n"
            "dir " + COPY + "\n"
            "pid 300 7000\n")
        self.assertEqual(self.reap(system), [
            ("lock", BUILD + "/sessions"),
            ("say", "ending what the dead session 10-900 left behind"),
            # The live server ends its prefix's programs; the server 104 is gone.
            ("wineserver -k", PREFIX),
            # What runs on without a server, prefix by prefix.
            ("end", ("201",)),
            # The recorded processes still the same process: 103 started
            # anew under another pid's use and is left.
            ("end", ("100", "300")),
            # The lock of the dead Xvfb 102 only: the pid 103 is alive (as
            # another process), and 555 is not the session's.
            ("remove X lock", "95"),
            ("unmount", "/tmp/nocteva-wine.ab12/disk"),
            ("rm -rf", "/tmp/nocteva-wine.ab12"),
            ("rm -rf", COPY),
            ("rmdir", BUILD + "/package-prefixes"),
            ("rm", record),
            ("unlock",),
        ])
        self.assertIn("103", system.procs)

    def test_a_half_written_record_is_reaped_by_its_whole_lines(self):
        record = BUILD + "/sessions/10-900"
        system = FakeSystem(procs={"100": "5000", "12": "42"}, dirs={BUILD + "/sessions"})
        system.texts[record] = "pid 100 5000\npid 12"
        done = self.reap(system)
        self.assertIn(("end", ("100",)), done)
        self.assertIn("12", system.procs)
        self.assertEqual(done[-2:], [("rm", record), ("unlock",)])

    def test_a_session_on_a_held_prefix_is_left_to_its_holder(self):
        record = BUILD + "/sessions/10-900"
        text = "server 101 5001 " + PREFIX + "\npid 100 5000\n"
        for held_by_caller, want_reaped in ((False, False), (True, True)):
            with self.subTest(held_by_caller=held_by_caller):
                system = FakeSystem(procs={"100": "5000", "101": "5001"}, held={PREFIX},
                                    wine={PREFIX: ["101"]}, dirs={BUILD + "/sessions"})
                system.texts[record] = text
                done = self.reap(system, held=PREFIX if held_by_caller else "")
                self.assertEqual(("rm", record) in done, want_reaped)
                self.assertEqual("100" in system.procs, not want_reaped)

    def test_a_build_tree_in_a_removed_folder_is_reaped_first(self):
        nested = BUILD + "/killed-session-test/1"
        system = FakeSystem(procs={"400": "8000"},
                            dirs={BUILD + "/sessions", nested + "/sessions"})
        system.texts[BUILD + "/sessions/10-900"] = "dir " + nested + "\n"
        system.texts[nested + "/sessions/11-901"] = "pid 400 8000\n"
        done = self.reap(system)
        self.assertLess(done.index(("end", ("400",))), done.index(("rm -rf", nested)))
        self.assertIn(("rm", nested + "/sessions/11-901"), done)
        self.assertIn(("rmdir", BUILD + "/killed-session-test"), done)

    def test_no_sessions_folder_nothing_done(self):
        self.assertEqual(self.reap(FakeSystem()), [])


class ProcTest(unittest.TestCase):
    """The machine's own /proc: a live process, the same pid once it has
    ended, and the Wine programs of a prefix found by their environment."""

    def test_processes_and_the_programs_of_a_prefix(self):
        system = reaper.System()
        with tempfile.TemporaryDirectory() as tmp:
            prefix = os.path.join(tmp, "wine prefix")
            fake_wine = os.path.join(tmp, "wine-preloader")
            shutil.copy(shutil.which("sleep"), fake_wine)
            env = dict(os.environ, WINEPREFIX=prefix)
            wine = subprocess.Popen([fake_wine, "30"], env=env)
            other = subprocess.Popen([shutil.which("sleep"), "30"], env=env)
            elsewhere = subprocess.Popen([fake_wine, "30"], env=dict(env, WINEPREFIX=prefix + "2"))
            try:
                start = system.start_of(wine.pid)
                self.assertIsNotNone(start)
                self.assertTrue(system.same_proc(str(wine.pid), start))
                self.assertFalse(system.same_proc(str(wine.pid), start + "1"))
                self.assertEqual(system.prefix_procs(prefix), [str(wine.pid)])
            finally:
                for p in (wine, other, elsewhere):
                    p.kill()
                    p.wait()
            self.assertIsNone(system.start_of(wine.pid))
            self.assertEqual(system.prefix_procs(prefix), [])


class CloseTest(unittest.TestCase):
    def test_leftovers(self):
        system = FakeSystem(procs={"100": "5000"}, dirs={COPY}, mounts={BUILD + "/disk"})
        cases = [
            ("pid 100 5000\n", True),
            ("pid 100 1\n", False),           # the pid is another process's now
            ("server 100 5000 " + PREFIX + "\n", True),
            ("dir " + COPY + "\n", True),
            ("dir " + BUILD + "/gone\n", False),
            ("mount " + BUILD + "/disk\n", True),
            ("mount " + BUILD + "/gone\n", False),
            ("pid 100 5000", False),          # not yet written whole
        ]
        for text, want in cases:
            with self.subTest(text=text):
                self.assertEqual(reaper.has_leftovers(reaper.parse_record(text), system), want)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    path = os.path.abspath(sys.argv.pop(1))
    loader_info = importlib.util.spec_from_file_location("session_reaper", path)
    reaper = importlib.util.module_from_spec(loader_info)
    loader_info.loader.exec_module(reaper)
    unittest.main(verbosity=2)
