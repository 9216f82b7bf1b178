#!/usr/bin/env python3
"""Fails when a file under engine/ includes game code or the desktop host.

    check_engine_includes.py <repository root>

The engine is the bottom layer: game folders and desktop/ build on it, never the other way round.
Prints every offending line as file:line and exits 1; exits 0 when there is none.
"""
import os
import re
import sys

FORBIDDEN = ("app", "core", "config", "sound", "play", "creatures", "menus", "native", "desktop")
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def forbidden_target(root, including_file, target):
    """The forbidden folder an include reaches, or None. Relative includes are resolved both against
    the including file's folder and against the repository root, as the compiler may do either."""
    candidates = [os.path.normpath(target)]
    if not os.path.isabs(target):
        beside = os.path.join(os.path.dirname(including_file), target)
        candidates.append(os.path.relpath(os.path.normpath(beside), root))
    for candidate in candidates:
        first = candidate.replace("\\", "/").split("/")[0]
        if first in FORBIDDEN and "/" in candidate.replace("\\", "/"):
            return first
    return None


def offending_lines(root):
    found = []
    engine = os.path.join(root, "engine")
    for folder, _, files in os.walk(engine):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, start=1):
                    match = INCLUDE.match(line)
                    if match and forbidden_target(root, path, match.group(1)):
                        found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
    return found


def main(argv):
    if len(argv) != 2 or not os.path.isdir(os.path.join(argv[1], "engine")):
        print("usage: check_engine_includes.py <repository root holding engine/>", file=sys.stderr)
        return 2
    found = offending_lines(os.path.abspath(argv[1]))
    for line in found:
        print(f"{line}: the engine must not include game code or the desktop host", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
