#!/usr/bin/env bash
# Keeps the test times of a finished run's build folders as the first order of
# a fresh clone's runs (tests/costs/STAGE.txt; ./test.sh seeds a build folder
# that has no times of its own with them): ctest starts the tests it has
# times for longest first, the others last in their declared order, which
# left a fresh clone's parallel runs minutes of long tests at their ends. The
# fuzz targets' times (tests/costs/fuzz.txt) order the fuzzing the same way.
#
#   tools/scripts/save_test_costs.sh [CHECKOUT]   (default: this checkout)
#
# Run it on the checkout of a full CI run (.ci/run), whose build folders hold
# every stage's times.
set -euo pipefail
cd "$(dirname "$0")/../.."
from=${1:-.}
declare -A dirs=([normal]=build [address]=build-address [thread]=build-thread)
for stage in normal address thread; do
    file="$from/${dirs[$stage]}/Testing/Temporary/CTestCostData.txt"
    if [ ! -f "$file" ]; then
        echo "no test times in $file: tests/costs/$stage.txt kept" >&2
        continue
    fi
    # "NAME RUNS SECONDS" lines up to "---" (the tests that failed last follow
    # it) of the tests the build folder still has (ctest carries the times of
    # renamed and removed tests along), sorted by name so that a refresh
    # changes only what changed.
    names=$(mktemp)
    ctest --test-dir "$from/${dirs[$stage]}" -N | sed -n 's/^ *Test *#[0-9]*: //p' >"$names"
    awk 'FILENAME == ARGV[1] { keep[$0] = 1; next } $0 == "---" { exit } NF == 3 && ($1 in keep)' \
        "$names" "$file" | LC_ALL=C sort >"tests/costs/$stage.txt"
    rm -f "$names"
    echo "tests/costs/$stage.txt: $(wc -l <"tests/costs/$stage.txt") tests"
done
fuzz="$from/build-address/fuzz-times.txt"
if [ -f "$fuzz" ]; then
    cp "$fuzz" tests/costs/fuzz.txt
    echo "tests/costs/fuzz.txt: $(wc -l <tests/costs/fuzz.txt) targets"
else
    echo "no fuzz times in $fuzz: tests/costs/fuzz.txt kept" >&2
fi
