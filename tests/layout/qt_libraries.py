#!/usr/bin/env python3
"""Checks which Qt libraries the console programs load, from the NEEDED entries of their ELF files.

    qt_libraries.py READELF [--none PROGRAM...] [--core PROGRAM...]

--none: programs that load no Qt library at all (the analysis programs and the drivers);
--core: programs that may load Qt Core but no other Qt library (the hanger programs, the legacy
converter). Ends with 1 naming each program and library against its rule, or a program that is
missing or cannot be read.
"""
import re
import subprocess
import sys


def needed(readelf, path):
    done = subprocess.run([readelf, "-d", path], capture_output=True, text=True)
    if done.returncode != 0:
        raise OSError(done.stderr.strip() or f"{readelf} failed")
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", done.stdout)


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    readelf, rule, faults, count = argv[1], None, [], 0
    for arg in argv[2:]:
        if arg in ("--none", "--core"):
            rule = arg
            continue
        if rule is None:
            print(__doc__.strip(), file=sys.stderr)
            return 2
        count += 1
        try:
            qt = [lib for lib in needed(readelf, arg) if lib.startswith("libQt")]
        except OSError as e:
            faults.append(f"{arg}: cannot be read ({e})")
            continue
        allowed = () if rule == "--none" else ("libQt6Core.",)
        for lib in qt:
            if not lib.startswith(allowed):
                faults.append(f"{arg}: loads {lib}" + (" (no Qt allowed)" if rule == "--none" else " (Qt Core only)"))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"qt_libraries: {count} console programs load no Qt library beyond their rule")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
