#!/usr/bin/env bash
# Builds racegame and runs every test. GL tests run under a private Xvfb; other
# services the tests need are started by the hooks in tests/env/.
#
#   ./test.sh [ctest arguments]                 the normal build (build/)
#   ./test.sh --sanitize [ctest arguments]      ASan+LSan+UBSan (build-address/),
#                                               then each fuzz target for
#                                               RG_FUZZ_RUNS inputs (default 100000) or
#                                               RG_FUZZ_SECONDS (default 45), whichever first
#   ./test.sh --sanitize=thread [ctest args]    ThreadSanitizer (build-thread/)
#   ./test.sh [--sanitize[=...]] --build-only   only the build (RG_BUILD_JOBS jobs, default nproc)
#
# With CI=true a test service that does not start, or any skipped test, fails
# the run. At the end: the slowest tests and every test that needed a retry
# ("retried: NAME (passed on try 2)"); with RG_RETRIED_FILE set, the names of
# the retried tests go to that file as well (.ci/run compares its stages).
set -euo pipefail
cd "$(dirname "$0")"
source tools/scripts/common.sh

sanitize=""
case "${1:-}" in
    --sanitize | --sanitize=address) sanitize=address; shift ;;
    --sanitize=thread) sanitize=thread; shift ;;
    --sanitize=*) echo "unknown sanitizer: ${1#--sanitize=} (address or thread)" >&2; exit 2 ;;
esac
build_only=false
if [ "${1:-}" = --build-only ]; then
    build_only=true
    shift
fi
if [ -n "$sanitize" ]; then
    rg_select_sanitizer "$sanitize"
    supp="$PWD/tests/sanitize"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export TSAN_OPTIONS="suppressions=$supp/tsan.supp:second_deadlock_stack=1:halt_on_error=0:die_after_fork=0"
    # Mesa unloads its driver before the leak check, which then cannot name
    # the driver's own blocks: keep the driver loaded for the whole run, so
    # they stay reachable from it (ASan must then allow a preloaded library).
    driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -1 || true)
    if [ "$sanitize" = address ] && [ -n "$driver" ]; then
        RG_PRELOAD=(env "LD_PRELOAD=$driver")
        ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
    fi
fi
RG_PRELOAD=("${RG_PRELOAD[@]:-env}")
# What a sanitizer stage leaves out (tests/sanitize/<sanitizer>.skip): one
# exclusion for every ctest run of the stage.
skip=()
if [ -n "$sanitize" ] && [ -f "tests/sanitize/$sanitize.skip" ]; then
    pattern=$(grep -v -e '^#' -e '^[[:space:]]*$' "tests/sanitize/$sanitize.skip" | paste -sd '|' -)
    [ -n "$pattern" ] && skip=(-E "$pattern")
fi
ci=false
[ "${CI:-}" = true ] && ci=true

rg_install_packages
rg_configure_and_build
$build_only && exit 0

# The screen tests keep their screenshots here (every screen of a credit).
export RG_KEEP_SHOTS=${RG_KEEP_SHOTS:-$PWD/$RG_BUILD_DIR/screenshots}
mkdir -p "$RG_KEEP_SHOTS"

RG_SERVICE_PIDS=()
# What a run writes for the moment (this script's logs, the shared data tree,
# every test's temporary folders and the sound server's) stays below the build
# folder and goes with the run: /tmp may be small, and a test killed at its
# time limit leaves its work folder behind.
scratch=$(mktemp -d "$PWD/$RG_BUILD_DIR/run.XXXXXX")
mkdir "$scratch/tmp"
export TMPDIR="$scratch/tmp"
cleanup() {
    for hook in tests/env/*.sh; do
        [ -f "$hook" ] || continue
        ( source "$hook"; if declare -F rg_env_stop >/dev/null; then rg_env_stop; fi ) || true
    done
    for pid in "${RG_SERVICE_PIDS[@]:-}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Each hook may export variables and append process ids to RG_SERVICE_PIDS;
# it returns non-zero when its service did not start (only where that fails
# the run: in CI).
for hook in tests/env/*.sh; do
    [ -f "$hook" ] || continue
    source "$hook"
    if ! rg_env_start; then
        echo "test service of $hook did not start: failing the run (CI)" >&2
        exit 1
    fi
    unset -f rg_env_start rg_env_stop 2>/dev/null || true
done

# One sample data tree for the run: the tests that start the game in a work
# folder copy it instead of generating their own (tests/support/DataTree.h).
if "$RG_BUILD_DIR/tools/mkdata/mkdata" "$scratch/data-tree" >"$scratch/mkdata.log" 2>&1; then
    export RG_DATA_TREE="$scratch/data-tree"
else
    echo "mkdata failed (each test generates its own tree):" >&2
    tail -20 "$scratch/mkdata.log" >&2
    rm -rf "$scratch/data-tree"
fi

# Tests labelled device-timing talk to a device that a busy machine can let
# down (a simulated board that must answer within a millisecond through a
# pseudo-terminal, a sound server that refuses a burst of connections): they
# run in a queue of their own, those behind the lock "device" one at a time,
# and a miss is retried (a real fault fails every try). The whole-program runs
# (label whole-program: minutes of a real-time process) run in a second queue
# beside it, in two slots (the resource "racegame" of tests/resources.json; a
# test that must not run beside any of them takes both), retried the same way.
# Every other test runs beside those queues in the parallel run, under the
# idle scheduling class, so that it only takes the time the queues leave (a
# waking device test preempts it at once). The parallel run gives a failed
# test one more try as well: the multi-process link and race tests run whole
# races unpaced beside every other test, and a starved process can look like a
# dropped cabinet to its partner. A sanitizer report fails the run even when
# the retry passes.
# The idle class serves a machine of its own (CI, or RG_SIDE_BY_SIDE=1); on a
# machine shared with other work it would starve the parallel run, so there
# (RG_SIDE_BY_SIDE=0, the default outside CI), and where the idle class is
# not available, the parallel run comes first and the two queues follow it.
# With RG_DEVICE_LOCK, RG_PROGRAM_LOCK, RG_MAIN_LOCK and RG_FUZZ_LOCK naming
# files, each queue, the parallel run and the fuzzing hold that file's lock
# while they run: .ci/run runs its stages side by side, one of each at a time.
idle=()
if [ "${RG_SIDE_BY_SIDE:-$ci}" = true ] || [ "${RG_SIDE_BY_SIDE:-}" = 1 ]; then
    if command -v chrt >/dev/null && chrt --idle 0 true 2>/dev/null; then
        idle=(chrt --idle 0)
    fi
fi
jobs=$(nproc)
# Under ThreadSanitizer a screen or whole-program run takes one and a half to
# two and a half gigabytes: the parallel run takes no more jobs than the
# memory holds beside the two queues, or the kernel kills tests for memory.
per_job_mb=0
[ "$sanitize" = thread ] && per_job_mb=1700
if [ "$per_job_mb" -gt 0 ]; then
    fit=$(( ($(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo) - 6000) / per_job_mb ))
    [ "$fit" -lt 2 ] && fit=2
    [ "$fit" -lt "$jobs" ] && jobs=$fit
fi
main_log="$scratch/main.log"
device_log="$scratch/device.log"
program_log="$scratch/program.log"
: >"$main_log"
: >"$device_log"
: >"$program_log"
device_run() {
    "${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j 2 --output-on-failure --timeout 600 -L device-timing \
        --repeat until-pass:3 "${skip[@]}" "$@" 2>&1 | tee "$device_log" | sed -u 's/^/[device-timing] /'
}
program_run() {
    "${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j 2 --output-on-failure --timeout 900 -L whole-program \
        --resource-spec-file "$PWD/tests/resources.json" --repeat until-pass:3 "${skip[@]}" "$@" 2>&1 |
        tee "$program_log" | sed -u 's/^/[whole-program] /'
}
main_run() {
    "${idle[@]}" "${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j "$jobs" --output-on-failure --timeout 600 \
        -LE 'device-timing|whole-program' --repeat until-pass:2 "${skip[@]}" "$@" 2>&1 | tee "$main_log"
}

# Runs the command while holding the lock of file $1 (none when empty); says
# how long it waited and ran.
locked() {
    local file=$1 what=$2 t=$SECONDS
    shift 2
    if [ -z "$file" ]; then
        "$@"
    else
        (
            flock 9
            echo "$what: waited $((SECONDS - t)) s for $file"
            "$@"
        ) 9>>"$file"
    fi
    local rc=$?
    echo "$what: $((SECONDS - t)) s, status $rc"
    return $rc
}

# The fuzz targets, each for a fixed number of inputs from its seed corpus
# (new inputs go to a scratch folder, crashes to $RG_BUILD_DIR/fuzz-crashes),
# as many side by side as there are cores (each is one process of one thread;
# a target's memory is bounded by -rss_limit_mb, the count by the memory free).
fuzz_run() {
    local runs=${RG_FUZZ_RUNS:-100000}
    # A slow target (the sound bank one plays every tone) stops at its time.
    local seconds=${RG_FUZZ_SECONDS:-45}
    local crashes="$PWD/$RG_BUILD_DIR/fuzz-crashes"
    mkdir -p "$crashes"
    local free_mb
    free_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
    local slots=$((free_mb / 1536))
    [ "$slots" -gt "$jobs" ] && slots=$jobs
    [ "$slots" -lt 1 ] && slots=1
    local targets=() target
    shopt -s nullglob
    targets=("$RG_BUILD_DIR"/tests/fuzz/*Fuzz)
    shopt -u nullglob
    echo "fuzz: ${#targets[@]} targets, $runs runs or $seconds s each, $slots side by side"
    local out="$scratch/fuzz"
    mkdir -p "$out" || return 1
    local pids=() alive=() pid
    for target in "${targets[@]}"; do
        while [ ${#pids[@]} -ge "$slots" ]; do
            wait -n "${pids[@]}" || true
            alive=()
            for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
            pids=("${alive[@]}")
        done
        (
            name=$(basename "$target" Fuzz)
            dirs=()
            [ -d "tests/fuzz/corpus/$name" ] && dirs=("$PWD/tests/fuzz/corpus/$name")
            mkdir -p "$out/$name" || { echo "fuzz $name: no folder for its inputs" >&2; exit 1; }
            args=(-runs="$runs" -max_total_time="$seconds" -seed=1 -max_len=65536 -timeout=20 -rss_limit_mb=4096
                -artifact_prefix="$crashes/$name-")
            start=$SECONDS
            if "${idle[@]}" "$target" "${args[@]}" "$out/$name" "${dirs[@]}" >"$out/$name.log" 2>&1; then
                done_line=$(grep -E '^Done|#[0-9]+.*DONE' "$out/$name.log" | tail -1 || true)
                echo "fuzz $name: $((SECONDS - start)) s: $done_line"
                touch "$out/$name.passed"
            else
                {
                    echo "fuzz $name failed after $((SECONDS - start)) s:"
                    tail -40 "$out/$name.log"
                } >&2
                touch "$out/$name.failed"
            fi
            rm -rf "${out:?}/$name"
        ) &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || true; done
    # A target that could not even write its log (a full disk) has no mark
    # either way: only a passed mark counts.
    local failed=0 name
    for target in "${targets[@]}"; do
        name=$(basename "$target" Fuzz)
        [ -f "$out/$name.passed" ] && continue
        echo "fuzz $name did not pass" >&2
        failed=1
    done
    return $failed
}

fuzz=false
[ "$sanitize" = address ] && [ $# -eq 0 ] && fuzz=true

# The normal stage's test times order a first run (the longest tests first).
costs=Testing/Temporary/CTestCostData.txt
if [ -n "${RG_COST_FROM:-}" ] && [ -f "$RG_COST_FROM/$costs" ] && [ ! -f "$RG_BUILD_DIR/$costs" ]; then
    mkdir -p "$(dirname "$RG_BUILD_DIR/$costs")" && cp "$RG_COST_FROM/$costs" "$RG_BUILD_DIR/$costs"
fi

status=0
if [ ${#idle[@]} -gt 0 ]; then
    (
        set +e
        locked "${RG_PROGRAM_LOCK:-}" "whole-program queue" program_run "$@"
    ) &
    program_pid=$!
    (
        set +e
        locked "${RG_DEVICE_LOCK:-}" "device-timing queue" device_run "$@"
    ) &
    device_pid=$!
    locked "${RG_MAIN_LOCK:-}" "parallel run" main_run "$@" || status=1
    if $fuzz; then locked "${RG_FUZZ_LOCK:-}" "fuzzing" fuzz_run || status=1; fi
    wait "$device_pid" || status=1
    wait "$program_pid" || status=1
else
    main_run "$@" || status=1
    program_run "$@" &
    program_pid=$!
    device_run "$@" || status=1
    wait "$program_pid" || status=1
    if $fuzz; then fuzz_run || status=1; fi
fi

logs=("$main_log" "$program_log" "$device_log")
stage=${sanitize:-normal}
cat "${logs[@]}" >"$scratch/all.log"
python3 tools/scripts/ctest_summary.py "$scratch/all.log" --stage "$stage" --slowest 20 \
    ${RG_RETRIED_FILE:+--retried-file "$RG_RETRIED_FILE"} || status=1
if grep -q -e '^WARNING: ThreadSanitizer:' -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e ': runtime error: ' "${logs[@]}"; then
    echo "sanitizer reports (a retry that passed does not clear them):" >&2
    cat "${logs[@]}" | grep -e '^WARNING: ThreadSanitizer:' -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e ': runtime error: ' | sort | uniq -c >&2
    status=1
fi
if $ci && grep -q -e '\*\*\*Skipped' -e '\*\*\*Not Run' "${logs[@]}"; then
    echo "skipped tests (CI runs every test):" >&2
    cat "${logs[@]}" | grep -e '\*\*\*Skipped' -e '\*\*\*Not Run' >&2
    status=1
fi
exit $status
