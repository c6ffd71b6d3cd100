#!/usr/bin/env python3
"""Compares two benchmark programs on a loaded machine: runs A and B in turn
(A B, B A, A B, ...) for a number of rounds, each run short and pinned to the
same cores, and reports per benchmark the median of the per-round ratios B/A
with its inter-quartile range and a bootstrap 95 % interval of that median.

    bench_compare.py --a "PROGRAM ARGS..." --b "PROGRAM ARGS..." \
        [--rounds 20] [--cpus 3] [--stat min|median] [--time real|cpu] \
        [--goal 2] [--env NAME=VALUE ...] [--log FILE]

Two runs taken minutes apart on a shared machine differ by more than a few
per cent; two runs taken seconds apart see nearly the same load, so their
ratio is steady even when the times are not. Within a round each program's
repetitions give one figure (their minimum by default: load only ever adds
time). The k-th benchmark of A is paired with the k-th of B, so the two may
carry different names (one program's game race against the other's test
race); give both the same --benchmark_filter shape so the pairs line up.
Command words are split as a shell would but never run through one.
"""
import argparse
import json
import os
import random
import shlex
import statistics
import subprocess
import sys
import tempfile


def run_once(argv, cpus, env):
    """One run of a benchmark program: {run_name: [time per repetition]} in run order."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as f:
        out = f.name
    try:
        cmd = ["taskset", "-c", cpus] + argv + ["--benchmark_out=" + out, "--benchmark_out_format=json"]
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            sys.exit("%s failed (status %d):\n%s" % (" ".join(argv), done.returncode, done.stderr[-2000:]))
        with open(out) as f:
            report = json.load(f)
    finally:
        os.unlink(out)
    runs = {}
    for b in report["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        runs.setdefault(b["run_name"], []).append(b)
    return runs


def figure(reps, stat, which):
    times = [r[which + "_time"] for r in reps]
    return min(times) if stat == "min" else statistics.median(times)


def quantile(sorted_values, q):
    """Linear interpolation between the closest ranks."""
    pos = q * (len(sorted_values) - 1)
    lo = int(pos)
    hi = min(lo + 1, len(sorted_values) - 1)
    return sorted_values[lo] + (sorted_values[hi] - sorted_values[lo]) * (pos - lo)


def bootstrap_median(values, resamples=4000, seed=1):
    rng = random.Random(seed)
    medians = sorted(statistics.median(rng.choices(values, k=len(values))) for _ in range(resamples))
    return quantile(medians, 0.025), quantile(medians, 0.975)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--a", required=True, help="the reference program and its arguments")
    p.add_argument("--b", required=True, help="the program compared with it")
    p.add_argument("--rounds", type=int, default=20)
    p.add_argument("--cpus", default="3", help="taskset's core list, the same for A and B")
    p.add_argument("--stat", choices=["min", "median"], default="min")
    p.add_argument("--time", choices=["real", "cpu"], default="real")
    p.add_argument("--goal", type=float, default=2.0, help="the allowed difference in per cent")
    p.add_argument("--env", action="append", default=[], help="NAME=VALUE for both programs")
    p.add_argument("--log", help="append every round's figures to this file")
    args = p.parse_args()

    env = dict(os.environ)
    for item in args.env:
        name, sep, value = item.partition("=")
        if not sep:
            sys.exit("--env wants NAME=VALUE: " + item)
        env[name] = value
    argv = {"A": shlex.split(args.a), "B": shlex.split(args.b)}

    names = None
    ratios = []  # per pair: the per-round ratios
    times = []  # per pair: (A figures, B figures)
    unit = ""
    log = open(args.log, "a") if args.log else None
    for r in range(args.rounds):
        order = ("A", "B") if r % 2 == 0 else ("B", "A")
        got = {side: run_once(argv[side], args.cpus, env) for side in order}
        if names is None:
            names = (list(got["A"]), list(got["B"]))
            if not names[0] or len(names[0]) != len(names[1]):
                sys.exit("A ran %d benchmarks and B %d: give both the same filter shape" %
                         (len(names[0]), len(names[1])))
            ratios = [[] for _ in names[0]]
            times = [([], []) for _ in names[0]]
            unit = next(iter(got["A"].values()))[0].get("time_unit", "")
        for k, (na, nb) in enumerate(zip(*names)):
            if na not in got["A"] or nb not in got["B"]:
                sys.exit("round %d lacks %s or %s" % (r + 1, na, nb))
            fa = figure(got["A"][na], args.stat, args.time)
            fb = figure(got["B"][nb], args.stat, args.time)
            times[k][0].append(fa)
            times[k][1].append(fb)
            ratios[k].append(fb / fa)
            line = "round %2d %s: A %.3f B %.3f %s  B/A %.4f" % (r + 1, nb, fa, fb, unit, fb / fa)
            print(line, flush=True)
            if log:
                log.write(line + "\n")
    if log:
        log.close()

    print("\n%d rounds, %s of each run's repetitions, %s time, cores %s" %
          (args.rounds, args.stat, args.time, args.cpus))
    goal = args.goal / 100.0
    for k, (na, nb) in enumerate(zip(*names)):
        rs = sorted(ratios[k])
        med = statistics.median(rs)
        lo, hi = bootstrap_median(rs)
        if hi <= 1.0 + goal and lo >= 1.0 - goal:
            verdict = "within %g %%" % args.goal
        elif hi <= 1.0 + goal:
            verdict = "B at most %g %% slower (it may be faster by more)" % args.goal
        elif lo > 1.0 + goal:
            verdict = "B slower by more than %g %%" % args.goal
        else:
            verdict = "not shown (interval wider than the goal)"
        print("%s against %s: A %.3f B %.3f %s (medians); B/A %.4f, IQR %.4f-%.4f, 95 %% %.4f-%.4f: %s" %
              (nb, na, statistics.median(times[k][0]), statistics.median(times[k][1]), unit, med,
               quantile(rs, 0.25), quantile(rs, 0.75), lo, hi, verdict))


if __name__ == "__main__":
    main()
