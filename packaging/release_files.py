#!/usr/bin/env python3
"""The release packages' files, the same bytes whoever builds them, wherever
and whenever.

  release_files.py stage DATE_FILE FOLDER SOURCE=NAME...
      Makes FOLDER afresh with a copy of each SOURCE named NAME, mode 0644,
      modified (and accessed) at the source date. The installer takes the
      programs from there, and it keeps each file's time.

  release_files.py zip DATE_FILE ARCHIVE FOLDER NAME...
      Writes the ZIP archive ARCHIVE: an entry for the folder FOLDER's own
      name, then FOLDER/NAME for each NAME, in the order given, deflated at
      level 9, every entry dated at the source date (UTC), Unix modes 0755
      for the folder and 0644 for the files, and no extra fields (no owner,
      no access time), so nothing of the machine or the clock gets in.

  release_files.py sizes OUTPUT NAME=FILE...
      Writes OUTPUT, an NSIS header that defines NAME_BYTES as the size in
      bytes of each FILE, for the installer's check that what it wrote is
      whole.

DATE_FILE holds the source date, seconds since 1970-01-01 UTC, on one line
(packaging/source_date.cmake writes it).
"""
import os
import shutil
import stat
import sys
import time
import zipfile

FILE_MODE = 0o644
FOLDER_MODE = 0o755


def read_date(path):
    with open(path, encoding="ascii") as f:
        return int(f.read().strip())


def zip_date_time(epoch):
    """The ZIP (DOS) date of an epoch second, in UTC: whole even seconds,
    no earlier than 1980-01-01 00:00:00, the first time the format holds."""
    when = time.gmtime(epoch)
    if when.tm_year < 1980:
        return (1980, 1, 1, 0, 0, 0)
    if when.tm_year > 2107:
        sys.exit("release_files: the source date %d lies past 2107, which ZIP cannot hold" % epoch)
    return (when.tm_year, when.tm_mon, when.tm_mday,
            when.tm_hour, when.tm_min, when.tm_sec - when.tm_sec % 2)


def stage(date_file, folder, pairs):
    epoch = read_date(date_file)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for pair in pairs:
        source, _, name = pair.rpartition("=")
        if not source or not name or "/" in name:
            sys.exit("release_files: stage wants SOURCE=NAME, got %r" % pair)
        target = os.path.join(folder, name)
        shutil.copyfile(source, target)
        os.chmod(target, FILE_MODE)
        os.utime(target, (epoch, epoch))


def entry(name, date_time, mode, is_folder):
    info = zipfile.ZipInfo(name, date_time)
    info.create_system = 3  # Unix, so that the modes below mean what they say
    info.external_attr = mode << 16
    if is_folder:
        info.external_attr |= 0x10  # the MS-DOS folder attribute
        info.compress_type = zipfile.ZIP_STORED
    else:
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def make_zip(date_file, archive, folder, names):
    date_time = zip_date_time(read_date(date_file))
    top = os.path.basename(os.path.normpath(folder))
    partial = archive + ".partial"
    with zipfile.ZipFile(partial, "w") as z:
        z.writestr(entry(top + "/", date_time, stat.S_IFDIR | FOLDER_MODE, True), b"")
        for name in names:
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            z.writestr(entry(top + "/" + name, date_time, stat.S_IFREG | FILE_MODE, False),
                       data, compresslevel=9)
    os.replace(partial, archive)


def sizes(output, pairs):
    lines = []
    for pair in pairs:
        name, _, path = pair.partition("=")
        if not name or not path:
            sys.exit("release_files: sizes wants NAME=FILE, got %r" % pair)
        lines.append("!define %s_BYTES %d\n" % (name, os.path.getsize(path)))
    with open(output, "w", encoding="ascii", newline="\n") as f:
        f.writelines(lines)


def main(argv):
    if len(argv) >= 4 and argv[1] == "stage":
        stage(argv[2], argv[3], argv[4:])
    elif len(argv) >= 4 and argv[1] == "sizes":
        sizes(argv[2], argv[3:])
    elif len(argv) >= 5 and argv[1] == "zip":
        make_zip(argv[2], argv[3], argv[4], argv[5:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
