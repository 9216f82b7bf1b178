#!/usr/bin/env python3
"""Builds the game's pictures, sheets, layouts and animations into the run-time asset tree.

    generate.py list                      every output, one "group path" per line
    generate.py build GROUP... --out DIR  writes the groups' outputs under DIR
"""
import argparse
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# Group name -> module with OUTPUTS (paths relative to the asset tree) and build(out_dir).
GROUPS = ["player", "enemies", "backgrounds", "ui", "layouts", "animations"]


def module(group):
    return importlib.import_module(group)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["list", "build"])
    parser.add_argument("groups", nargs="*")
    parser.add_argument("--out", help="the run-time asset tree")
    args = parser.parse_args()
    if args.command == "list":
        for group in GROUPS:
            for rel in module(group).OUTPUTS:
                print(group, rel)
        return 0
    if not args.out:
        parser.error("build needs --out")
    for group in args.groups or GROUPS:
        if group not in GROUPS:
            parser.error(f"unknown group {group}; use one of {', '.join(GROUPS)}")
        module(group).build(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
