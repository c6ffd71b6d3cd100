#!/usr/bin/env python3
"""The end of a test run, from the output of its ctest calls: the slowest
tests with their seconds, and every test that needed more than one try.

    ctest_summary.py LOG [--slowest N] [--retried-file FILE] [--stage NAME]

Each try of a test is one "Test #N: NAME .... STATUS  S sec" line (ctest
--repeat until-pass prints one per try). The names of the retried tests go to
FILE, one a line, for a later comparison between stages.
"""
import argparse
import re
import sys

RESULT = re.compile(r"^\s*(?:\d+/\d+\s+)?Test\s+#(\d+): (.+?) \.{2,}\s*(\S.*?)\s+([0-9]+(?:\.[0-9]+)?) sec\s*$")


def read_tries(path):
    """Per test, in the order first seen: its name and a list of (status, seconds)."""
    tests = {}
    with open(path, errors="replace") as log:
        for line in log:
            m = RESULT.match(line)
            if not m:
                continue
            number, name, status, seconds = m.group(1), m.group(2).strip(), m.group(3), float(m.group(4))
            status = status.lstrip("*").strip()
            entry = tests.setdefault(number, {"name": name, "tries": []})
            entry["tries"].append((status, seconds))
    return list(tests.values())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("log")
    parser.add_argument("--slowest", type=int, default=20)
    parser.add_argument("--retried-file")
    parser.add_argument("--stage", default="")
    args = parser.parse_args()

    tests = read_tries(args.log)
    stage = f" ({args.stage})" if args.stage else ""

    timed = sorted(tests, key=lambda t: sum(s for _, s in t["tries"]), reverse=True)[: args.slowest]
    if timed:
        print(f"slowest tests{stage}:")
        for t in timed:
            total = sum(s for _, s in t["tries"])
            tries = f"  ({len(t['tries'])} tries)" if len(t["tries"]) > 1 else ""
            print(f"  {total:8.2f} s  {t['name']}{tries}")

    retried = [t for t in tests if len(t["tries"]) > 1]
    if retried:
        print(f"tests that needed a retry{stage}:")
    for t in retried:
        last, n = t["tries"][-1][0], len(t["tries"])
        failures = ", ".join(sorted({s for s, _ in t["tries"] if s != "Passed"}))
        if last == "Passed":
            print(f"retried: {t['name']} (passed on try {n}), earlier tries: {failures}")
        else:
            print(f"retried: {t['name']} (failed all {n} tries: {failures})")
    if args.retried_file:
        with open(args.retried_file, "w") as out:
            for t in retried:
                out.write(t["name"] + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
