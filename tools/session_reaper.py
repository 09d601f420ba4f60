#!/usr/bin/env python3
"""The reaper of the Wine environment's session records: it ends what a
shell killed without its trap left behind.

A test that ctest kills at its timeout gets SIGKILL (the script and the
processes under it), so its trap never runs; and what Wine starts from a
Windows program (services.exe and the other helpers, a renderer started by
the host) is no child of the script at all and runs on without its
wineserver. So every shell of the environment writes what it acquires, line
by line, into its record BUILD/sessions/PID-STARTTIME (its own pid and start
time, so that a reused pid is not taken for it):

  pid PID START            a process, ended by pid while it is still that
                           process (same start time)
  server PID START PREFIX  a wineserver of PREFIX
  dir PATH                 a folder to remove (temporary folder, prefix copy)
  mount PATH               a file system mounted there (a test's tmpfs),
                           unmounted before any folder is removed

Each line is written whole, newline last; a last line without its newline is
one still being written and counts for nothing.

A reap finishes the records whose shell is dead, unless a prefix of their
servers is held by a live session (its owner reaps it there): for each server
that still runs, wineserver -k on its prefix; the Wine processes still
running on those prefixes (found by their WINEPREFIX); every recorded process
still running; the /tmp/.X*-lock files (and sockets) that name a recorded X
server now dead; the mounts and then the folders, only those in the build
tree or in the environment's temporary folders (a folder that is a build tree
of its own has its dead sessions reaped first); last the record.

  session_reaper.py reap BUILD [HELD_PREFIX]
      finish the dead shells' records of BUILD/sessions; HELD_PREFIX is the
      prefix whose lock the calling shell holds
  session_reaper.py close RECORD
      remove the record RECORD once nothing it names is left
  session_reaper.py prefix-procs PREFIX
      the pids of Wine's own programs (loader, preloader, server) whose
      environment says WINEPREFIX=PREFIX, other than this program and its
      callers, one a line
"""
import fcntl
import os
import signal
import subprocess
import sys
import time

SAY = "wine-env: "


# --- the records and /proc: parsing only ------------------------------------

def parse_record(text):
    """The entries of a record's text as (kind, fields) in their order: the
    fields of pid and server lines split on blanks (a server's prefix is the
    rest of its line), the path of dir and mount lines. A last line without
    its newline is left out, as are lines of other kinds."""
    entries = []
    for line in text.split("\n")[:-1]:
        parts = line.split(None, 1)
        if not parts:
            continue
        kind = parts[0]
        rest = parts[1].strip(" \t") if len(parts) > 1 else ""
        if kind == "pid":
            fields = rest.split()
            entries.append(("pid", (field(fields, 0), field(fields, 1))))
        elif kind == "server":
            fields = rest.split(None, 2)
            entries.append(("server", (field(fields, 0), field(fields, 1), field(fields, 2))))
        elif kind in ("dir", "mount"):
            entries.append((kind, rest))
    return entries


def field(fields, i):
    return fields[i] if i < len(fields) else ""


def record_owner(name):
    """(pid, start) of the shell that wrote the record named PID-START."""
    pid, _, start = name.partition("-")
    return pid, start


def stat_start(stat):
    """The start time (clock ticks after boot) in a /proc/PID/stat line, or
    None when the process is a zombie (or the line is no such line)."""
    _, sep, after = stat.rpartition(") ")
    if not sep:
        return None
    fields = after.split()
    if len(fields) < 20 or fields[0] == "Z":
        return None
    return fields[19]


def stat_parent(stat):
    _, sep, after = stat.rpartition(") ")
    fields = after.split()
    return int(fields[1]) if sep and len(fields) > 1 and fields[1].isdigit() else 0


def is_wine_program(exe):
    name = os.path.basename(exe)
    return name.startswith("wine") or name.endswith("-preloader")


def under(path, stem):
    """True for a path that starts with STEM and goes on after it."""
    return path.startswith(stem) and len(path) > len(stem)


def in_own_places(path, build, tmpdir):
    """True for a path in the build tree or in one of the environment's
    temporary folders (TMPDIR/nocteva-wine.*): the only places it removes."""
    return under(path, build + "/") or under(path, tmpdir + "/nocteva-wine.")


# --- what a dead shell's record asks for ------------------------------------

class System:
    """The machine the reaper acts on: /proc, signals, wineserver, mounts and
    files. The tests give it a stand-in."""

    def start_of(self, pid):
        """The start time of PID while it is a live process, else None."""
        if not str(pid).isdigit():
            return None
        try:
            with open("/proc/%s/stat" % pid) as f:
                return stat_start(f.read())
        except OSError:
            return None

    def same_proc(self, pid, start):
        return start != "" and self.start_of(pid) == start

    def prefix_free(self, prefix, held):
        """True when no live session can be using PREFIX: the caller holds
        its lock, or the lock is free, or there is none (a prefix copy)."""
        if prefix == held:
            return True
        try:
            fd = os.open(prefix + ".lock", os.O_WRONLY | os.O_TRUNC)
        except FileNotFoundError:
            return True
        except OSError:
            return False
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except OSError:
            return False
        finally:
            os.close(fd)

    def wineserver_kill(self, prefix):
        run(["timeout", "10", "wineserver", "-k"], dict(os.environ, WINEPREFIX=prefix))

    def prefix_procs(self, prefix):
        mine = {os.getpid()}
        pid = os.getpid()
        while pid > 1:
            try:
                with open("/proc/%d/stat" % pid) as f:
                    pid = stat_parent(f.read())
            except OSError:
                break
            mine.add(pid)
        want = b"WINEPREFIX=" + os.fsencode(prefix)
        found = []
        for name in sorted((n for n in os.listdir("/proc") if n.isdigit()), key=int):
            if int(name) in mine:
                continue
            try:
                with open("/proc/%s/environ" % name, "rb") as f:
                    if want not in f.read().split(b"\0"):
                        continue
                exe = os.readlink("/proc/%s/exe" % name)
            except OSError:
                continue
            if is_wine_program(exe) and self.start_of(name) is not None:
                found.append(name)
        return found

    def end_procs(self, pids):
        """Ends the processes PIDS: TERM, then KILL those still there after
        2 s."""
        if not pids:
            return
        signal_all(pids, signal.SIGTERM)
        left = pids
        for _ in range(40):
            left = [p for p in pids if self.start_of(p) is not None]
            if not left:
                return
            time.sleep(0.05)
        signal_all(left, signal.SIGKILL)

    def x_locks(self):
        """(display number, holder pid) of each /tmp/.XN-lock file."""
        locks = []
        for name in sorted(os.listdir("/tmp")):
            if not (name.startswith(".X") and name.endswith("-lock")):
                continue
            path = "/tmp/" + name
            try:
                if not os.path.isfile(path):
                    continue
                with open(path) as f:
                    holder = f.readline().replace(" ", "").rstrip("\n")
            except OSError:
                continue
            locks.append((name[2:-5], holder))
        return locks

    def remove_x_lock(self, n):
        for path in ("/tmp/.X%s-lock" % n, "/tmp/.X11-unix/X%s" % n):
            remove(path)

    def unmount(self, path):
        """Unmounts PATH if something is mounted there; lazily when it is
        still busy (a program that ends later keeps only its open files)."""
        if run(["mountpoint", "-q", path]) != 0:
            return
        if run(["umount", path]) != 0:
            run(["umount", "-l", path])

    def is_mount(self, path):
        return run(["mountpoint", "-q", path]) == 0

    def exists(self, path):
        return os.path.exists(path)

    def is_dir(self, path):
        return os.path.isdir(path)

    def remove_tree(self, path):
        run(["rm", "-rf", "--", path])

    def rmdir(self, path):
        try:
            os.rmdir(path)
        except OSError:
            pass

    def remove(self, path):
        remove(path)

    def records(self, sessions):
        try:
            names = sorted(os.listdir(sessions))
        except OSError:
            return []
        return [n for n in names
                if not n.startswith(".") and "-" in n and os.path.isfile(os.path.join(sessions, n))]

    def read(self, path):
        try:
            with open(path, errors="surrogateescape") as f:
                return f.read()
        except OSError:
            return None

    def lock_reaps(self, sessions):
        """An open file holding the reap lock of SESSIONS (waiting up to
        120 s for another reap), or None."""
        try:
            f = open(os.path.join(sessions, ".reap.lock"), "w")
        except OSError:
            return None
        deadline = time.monotonic() + 120
        while True:
            try:
                fcntl.flock(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return f
            except OSError:
                if time.monotonic() >= deadline:
                    f.close()
                    return None
                time.sleep(0.05)

    def say(self, text):
        sys.stderr.write(SAY + text + "\n")
        sys.stderr.flush()


def run(argv, env=None):
    try:
        return subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode
    except OSError:
        return 127


def remove(path):
    try:
        os.remove(path)
    except OSError:
        pass


def signal_all(pids, sig):
    for p in pids:
        try:
            os.kill(int(p), sig)
        except (OSError, ValueError):
            pass


def has_leftovers(entries, system):
    """True when something a record names is still there: a process (the
    same start), a folder, a mount."""
    for kind, fields in entries:
        if kind in ("pid", "server"):
            if system.same_proc(fields[0], fields[1]):
                return True
        elif kind == "dir":
            if system.exists(fields):
                return True
        elif kind == "mount":
            if system.is_mount(fields):
                return True
    return False


def reap_record(path, entries, system, build, held, tmpdir):
    """Finishes one dead shell's record; False when it is left for the live
    session that holds a prefix of its servers."""
    servers = [f for k, f in entries if k == "server"]
    recorded = [f for k, f in entries if k in ("pid", "server")]
    prefixes = [prefix for _, _, prefix in servers]
    live_servers = [prefix for pid, start, prefix in servers if system.same_proc(pid, start)]
    for prefix in prefixes:
        if not system.prefix_free(prefix, held):
            return False
    system.say("ending what the dead session %s left behind" % os.path.basename(path))
    # A server that still runs ends its prefix's programs itself.
    for prefix in live_servers:
        system.wineserver_kill(prefix)
    # Programs whose server is gone run on, out of its reach; end them by pid.
    for prefix in prefixes:
        system.end_procs(system.prefix_procs(prefix))
    system.end_procs([f[0] for f in recorded if system.same_proc(f[0], f[1])])
    # Lock files of its X servers, which a killed server leaves behind.
    pids = {f[0] for f in recorded}
    for n, holder in system.x_locks():
        if holder in pids and system.start_of(holder) is None:
            system.remove_x_lock(n)
    for kind, target in entries:
        if kind == "mount" and in_own_places(target, build, tmpdir):
            system.unmount(target)
    for kind, target in entries:
        if kind != "dir" or not in_own_places(target, build, tmpdir):
            continue
        # A build tree of its own (a test's): its dead sessions first.
        if system.is_dir(os.path.join(target, "sessions")):
            reap(target, "", system, tmpdir)
        system.remove_tree(target)
        # And its folder in the build tree (package-prefixes/), once empty.
        parent = os.path.dirname(target)
        if under(parent, build + "/"):
            system.rmdir(parent)
    system.remove(path)
    return True


def reap(build, held, system, tmpdir):
    """Finishes the records in BUILD/sessions whose shell is dead."""
    sessions = os.path.join(build, "sessions")
    if not system.is_dir(sessions):
        return
    lock = system.lock_reaps(sessions)
    if lock is None:
        return
    try:
        for name in system.records(sessions):
            if system.same_proc(*record_owner(name)):
                continue
            path = os.path.join(sessions, name)
            text = system.read(path)
            if text is None:
                continue
            # Each record is best effort (a process or a file may be gone
            # already); the next one is reaped all the same.
            try:
                reap_record(path, parse_record(text), system, build, held, tmpdir)
            except OSError as e:
                system.say("reaping %s: %s" % (name, e))
    finally:
        lock.close()


def main(argv):
    system = System()
    if len(argv) >= 2 and argv[0] == "reap":
        tmpdir = os.environ.get("TMPDIR") or "/tmp"
        reap(argv[1], argv[2] if len(argv) > 2 else "", system, tmpdir)
        return 0
    if len(argv) == 2 and argv[0] == "close":
        text = system.read(argv[1])
        if text is not None and not has_leftovers(parse_record(text), system):
            remove(argv[1])
        return 0
    if len(argv) == 2 and argv[0] == "prefix-procs":
        for pid in system.prefix_procs(argv[1]):
            print(pid)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
