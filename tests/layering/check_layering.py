#!/usr/bin/env python3
"""Fails when an include points up or sideways in the program's floors.

    check_layering.py <repository root>

From the top: desktop/ and web/ (side by side), app/, config/, play/, {menus/, creatures/},
{sound/, native/}, core/, engine/. A folder may include its own files and those of any floor below
it, never a floor above nor a neighbour on its own floor, except where SIDEWAYS allows it by name.
Prints every offending line as file:line and exits 1; exits 0 when there is none.
"""
import os
import re
import sys

FLOORS = (
    ("desktop", "web"),
    ("app",),
    ("config",),
    ("play",),
    ("menus", "creatures"),
    ("sound", "native"),
    ("core",),
    ("engine",),
)
HEIGHT = {folder: len(FLOORS) - level for level, folders in enumerate(FLOORS) for folder in folders}

# (including folder, included file) pairs allowed on one floor, each with its reason.
SIDEWAYS = {
    # Every physics body of the game, the picture book's included, is made by this one factory so
    # its contact categories and masks are defined in one place; it lives with the creatures.
    ("menus", "creatures/PhysicsObject.h"),
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def reached_file(root, including_file, target):
    """The repository path an include names, or None when it names no floor's file. Relative
    includes are resolved both as written (from the root) and beside the including file, as the
    compiler may do either."""
    candidates = [os.path.normpath(target)]
    if not os.path.isabs(target):
        beside = os.path.join(os.path.dirname(including_file), target)
        candidates.append(os.path.relpath(os.path.normpath(beside), root))
    for candidate in candidates:
        candidate = candidate.replace("\\", "/")
        if "/" in candidate and candidate.split("/")[0] in HEIGHT:
            return candidate
    return None


def breaks_order(folder, reached):
    target = reached.split("/")[0]
    if target == folder or HEIGHT[target] < HEIGHT[folder]:
        return False
    return HEIGHT[target] > HEIGHT[folder] or (folder, reached) not in SIDEWAYS


def offending_lines(root):
    found = []
    for folder in sorted(HEIGHT):
        for place, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(place, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, start=1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        reached = reached_file(root, path, match.group(1))
                        if reached and breaks_order(folder, reached):
                            found.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
    return found


def main(argv):
    if len(argv) != 2 or not os.path.isdir(os.path.join(argv[1], "engine")):
        print("usage: check_layering.py <repository root holding engine/>", file=sys.stderr)
        return 2
    found = offending_lines(os.path.abspath(argv[1]))
    order = " -> ".join("{" + ", ".join(f) + "}" if len(f) > 1 else f[0] for f in FLOORS)
    for line in found:
        print(f"{line}: includes point down only ({order})", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
