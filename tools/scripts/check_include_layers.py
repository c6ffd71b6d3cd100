#!/usr/bin/env python3
"""Fails when a library's source includes a header of a library it does not depend on.

The symbol check (check_lib_layers.py) sees only what links: a header's inline
code, its enums and the fields read through it leave no symbol. This check
reads the sources: every `#include "folder/..."` of a file in one library's
folder must name a header of that library or of one in its CMake DEPS,
followed through their DEPS. What does not is printed and fails the check,
unless it is one of the exceptions below, each with its reason; an exception
that no longer occurs fails too, so the list only shrinks.

Usage: check_include_layers.py [source root]      (the checkout; default: this script's)
       check_include_layers.py --self-test        (a planted include must fail)
"""
import os
import re
import sys
import tempfile

# (library, header) pairs that break the rule today, with the reason each is
# left. Remove a line when its include goes.
KNOWN = {
    # Header-only helpers of a lower layer, with nothing to link.
    ("graphics", "common/Singleton.h"): "header-only template",
    ("graphics", "common/Matrix.h"): "header-only math",
    ("graphics", "common/MatrixBuilder.h"): "header-only math",
    ("graphics", "common/Vector.h"): "header-only math",
    ("file", "common/Singleton.h"): "header-only template",
    # The game's enums, read below the game library.
    ("common", "game/GameEnum.h"): "enums only",
    ("engine", "game/GameEnum.h"): "enums only",
    ("engine", "game/GameNameTable.h"): "the enums' name tables, header-only",
    ("engine_area", "game/GameEnum.h"): "enums only",
    # The race engine's interface records, kept in the folder the design gives them.
    ("engine", "game/car_interface/SeqEndStatus.h"): "engine's interface record",
    ("engine", "game/car_interface/SeqExecStatus.h"): "engine's interface record",
    ("engine", "game/car_interface/SeqInitStatus.h"): "engine's interface record",
    ("engine", "game/GameInput.h"): "the engine's input record",
    # The course tables and the engine's area types include each other.
    ("engine", "engine/area/ekStageData.h"): "engine_area is linked by its users",
    ("engine", "engine/area/ekRampData.h"): "engine_area is linked by its users",
    ("engine_area", "engine/ekCArea.h"): "the area types the tables fill",
    # The particle pool template, used by the stage effects as well.
    ("stage_effect", "race_draw/ParticleManager.h"): "header-only template",
    # The game object read below the game library.
    ("testmode", "game/GameEnum.h"): "enums only",
    ("testmode", "game/CarParts.h"): "bookkeeping by car part",
}


def libraries(src):
    """Folder (relative to src) -> library name, from each racegame_library call."""
    found = {}
    for folder, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
        m = re.search(r"racegame_library\(NAME (\w+)([^)]*)\)", text)
        if m:
            rel = os.path.relpath(folder, src)
            deps = re.search(r"\bDEPS\b(.*)", m.group(2), re.S)
            found[rel] = (m.group(1), deps.group(1).split() if deps else [])
    return found


def owner(folder_of, rel_dir):
    best = None
    for folder in folder_of:
        if rel_dir == folder or rel_dir.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return folder_of[best][0] if best else None


def check(root):
    src = os.path.join(root, "src")
    folder_of = libraries(src)
    names = {lib for lib, _ in folder_of.values()}
    direct = {lib: [d for d in deps if d in names] for lib, deps in folder_of.values()}

    def closure(lib):
        seen, todo = set(), [lib]
        while todo:
            for d in direct.get(todo.pop(), []):
                if d not in seen:
                    seen.add(d)
                    todo.append(d)
        return seen

    reach = {lib: closure(lib) for lib in names}
    bad, used = [], set()
    for folder, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src)
            lib = owner(folder_of, os.path.dirname(rel))
            # The program's entry is not part of its folder's library.
            if lib is None or rel == "system/main.cpp":
                continue
            for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not m or not os.path.exists(os.path.join(src, m.group(1))):
                    continue
                header = m.group(1)
                target = owner(folder_of, os.path.dirname(header))
                if target is None or target == lib or target in reach[lib]:
                    continue
                if (lib, header) in KNOWN:
                    used.add((lib, header))
                    continue
                bad.append(f"{rel}:{number}: {lib} includes {header} of {target}, which it does not depend on")
    stale = [f"exception no longer needed: {lib} -> {header}" for lib, header in sorted(set(KNOWN) - used)]
    return bad, stale


def self_test():
    """A tree of two libraries where the lower one includes the higher one's header."""
    with tempfile.TemporaryDirectory() as root:
        for lib, deps in (("low", ""), ("high", " DEPS low")):
            os.makedirs(os.path.join(root, "src", lib))
            with open(os.path.join(root, "src", lib, "CMakeLists.txt"), "w") as f:
                f.write(f"racegame_library(NAME {lib}{deps})\n")
        with open(os.path.join(root, "src", "high", "High.h"), "w") as f:
            f.write("#pragma once\n")
        with open(os.path.join(root, "src", "low", "Low.cpp"), "w") as f:
            f.write('#include "high/High.h"\n')
        bad, _ = check(root)
        if len(bad) != 1 or "low includes high/High.h" not in bad[0]:
            print(f"self test: the planted include was not found: {bad}", file=sys.stderr)
            return 1
        return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    bad, stale = check(root)
    for line in bad + stale:
        print(line, file=sys.stderr)
    return 1 if bad or stale else 0


if __name__ == "__main__":
    sys.exit(main())
