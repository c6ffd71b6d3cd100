#!/usr/bin/env python3
"""Fails when a library's source includes a header of a library it does not depend on.

The symbol check (check_lib_layers.py) sees only what links: a header's inline
code, its enums and the fields read through it leave no symbol. This check
reads the sources: every `#include "folder/..."` of a file in one library's
folder must name a header of that library or of one in its CMake DEPS,
followed through their DEPS. A file named in a racegame_headers call
belongs to the library that call names (a library of its own, or one whose
interface it is), wherever its folder. What does not is printed and fails the
check, unless it is one of the exceptions below, each with its reason; an
exception that no longer occurs fails too, so the list only shrinks.

Usage: check_include_layers.py [source root]      (the checkout; default: this script's)
       check_include_layers.py --self-test        (a planted include must fail)
"""
import os
import re
import sys
import tempfile

# (library, header) pairs that break the rule, each with the reason it is left:
# none now. A header that a lower library needs is given to one of its own, or
# to the lower library, by a racegame_headers call instead.
KNOWN = {}


def arguments(text):
    """The keyword groups of one CMake call's arguments: {keyword: [values]}."""
    groups, key = {}, None
    for word in text.split():
        if word in ("NAME", "HEADERS", "SOURCES", "DEPS", "EXCLUDE"):
            key = word
            groups.setdefault(key, [])
        elif key:
            groups[key].append(word)
    return groups


def libraries(src):
    """Folder (relative to src) -> (library, DEPS) from each racegame_library call;
    file (relative to src) -> library, and library -> DEPS, from each
    racegame_headers call."""
    found, headers, header_libs = {}, {}, {}
    for folder, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
        text = re.sub(r"#.*", "", text)
        m = re.search(r"racegame_library\(([^)]*)\)", text)
        if m:
            args = arguments(m.group(1))
            found[os.path.relpath(folder, src)] = (args["NAME"][0], args.get("DEPS", []))
        for m in re.finditer(r"racegame_headers\(([^)]*)\)", text):
            args = arguments(m.group(1))
            name = args["NAME"][0]
            for h in args.get("HEADERS", []) + args.get("SOURCES", []):
                headers[os.path.relpath(os.path.normpath(os.path.join(folder, h)), src)] = name
            header_libs.setdefault(name, []).extend(args.get("DEPS", []))
    return found, headers, header_libs


def owner(folder_of, rel_dir):
    best = None
    for folder in folder_of:
        if rel_dir == folder or rel_dir.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return folder_of[best][0] if best else None


def check(root):
    src = os.path.join(root, "src")
    folder_of, header_of, header_libs = libraries(src)
    deps_of = dict(folder_of.values())
    for lib, deps in header_libs.items():
        deps_of.setdefault(lib, deps)
    names = set(deps_of)
    direct = {lib: [d for d in deps if d in names] for lib, deps in deps_of.items()}

    def owner_of(rel):
        return header_of.get(rel) or owner(folder_of, os.path.dirname(rel))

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
            lib = owner_of(rel)
            # The program's entry is not part of its folder's library.
            if lib is None or rel == "system/main.cpp":
                continue
            for number, line in enumerate(open(path, encoding="utf-8", errors="replace"), 1):
                m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not m or not os.path.exists(os.path.join(src, m.group(1))):
                    continue
                header = m.group(1)
                target = owner_of(header)
                if target is None or target == lib or target in reach[lib]:
                    continue
                if (lib, header) in KNOWN:
                    used.add((lib, header))
                    continue
                bad.append(f"{rel}:{number}: {lib} includes {header} of {target}, which it does not depend on")
    stale = [f"exception no longer needed: {lib} -> {header}" for lib, header in sorted(set(KNOWN) - used)]
    return bad, stale


def self_test():
    """Trees of two libraries, `low` below `high`: the planted includes must fail, the
    ones a racegame_headers call allows must pass."""
    high_types = "racegame_headers(NAME high_types HEADERS Types.h)\n"
    cases = (
        # (what, extra line of high's CMakeLists, DEPS of low, files, the include expected to fail)
        ("a lower library includes a higher one's header", "", "",
         {"high/High.h": "", "low/Low.cpp": '#include "high/High.h"\n'}, "low includes high/High.h"),
        ("a header of its own library, which the lower one depends on", high_types, " DEPS high_types",
         {"high/Types.h": "", "low/Low.cpp": '#include "high/Types.h"\n'}, None),
        ("the same header without the dependency", high_types, "",
         {"high/Types.h": "", "low/Low.cpp": '#include "high/Types.h"\n'}, "low includes high/Types.h"),
        ("that header includes its folder's library", high_types, " DEPS high_types",
         {"high/High.h": "", "high/Types.h": '#include "high/High.h"\n'}, "high_types includes high/High.h"),
    )
    failed = 0
    for what, extra, low_deps, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            for lib, text in (("low", f"racegame_library(NAME low{low_deps})\n"),
                              ("high", "racegame_library(NAME high DEPS low)\n" + extra)):
                os.makedirs(os.path.join(root, "src", lib))
                with open(os.path.join(root, "src", lib, "CMakeLists.txt"), "w") as f:
                    f.write(text)
            for rel, text in files.items():
                with open(os.path.join(root, "src", rel), "w") as f:
                    f.write("#pragma once\n" + text)
            bad, _ = check(root)
            if (expected is None and bad) or (expected and (len(bad) != 1 or expected not in bad[0])):
                print(f"self test, {what}: expected {expected or 'no failure'}, found {bad}", file=sys.stderr)
                failed = 1
    return failed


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
