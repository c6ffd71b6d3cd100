#!/usr/bin/env python3
"""Fails when the project's static libraries depend on each other in a circle.

Reads the symbols of every src/<folder>/lib<folder>.a (and one or three folders deeper) of a build folder: a
library depends on another when it uses a symbol only the other defines.
Prints the dependencies and any circle found.
Usage: check_lib_layers.py <build folder>
"""
import collections
import glob
import os
import subprocess
import sys


def symbols(path):
    defined, used = set(), set()
    out = subprocess.run(["nm", "-P", path], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            used.add(name)
        elif kind in "TDBRVWu":
            defined.add(name)
    return defined, used - defined


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    libs = {}
    paths = glob.glob(os.path.join(build, "src", "*", "lib*.a")) + glob.glob(os.path.join(build, "src", "*", "*", "lib*.a")) + glob.glob(os.path.join(build, "src", "*", "*", "*", "lib*.a"))
    for path in sorted(paths):
        libs[os.path.basename(path)[3:-2]] = symbols(path)
    owner = collections.defaultdict(set)
    for name, (defined, _) in libs.items():
        for s in defined:
            owner[s].add(name)
    deps = {name: sorted({o for s in used for o in owner.get(s, ()) if o != name})
            for name, (_, used) in libs.items()}
    for name in sorted(deps):
        print(f"{name} -> {', '.join(deps[name]) or '(none)'}")
    # A depth-first walk: a dependency back to a library on the current path is a circle.
    state, path, circles = {}, [], []

    def visit(n):
        state[n] = 1
        path.append(n)
        for m in deps[n]:
            if state.get(m) == 1:
                circles.append(path[path.index(m):] + [m])
            elif m not in state:
                visit(m)
        path.pop()
        state[n] = 2

    for n in sorted(deps):
        if n not in state:
            visit(n)
    for c in circles:
        print("circle: " + " -> ".join(c), file=sys.stderr)
    if not libs:
        print(f"no libraries under {build}/src", file=sys.stderr)
        return 1
    return 1 if circles else 0


if __name__ == "__main__":
    sys.exit(main())
