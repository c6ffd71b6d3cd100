#!/usr/bin/env bash
# Builds racegame and runs every test. GL tests run under a private Xvfb; other
# services the tests need are started by the hooks in tests/env/.
#
#   ./test.sh [ctest arguments]                 the normal build (build/)
#   ./test.sh --sanitize [ctest arguments]      ASan+LSan+UBSan (build-address/),
#                                               then each fuzz target for
#                                               RG_FUZZ_RUNS inputs (default 100000) or
#                                               RG_FUZZ_SECONDS (default 45; 90 beside
#                                               the other parts, CI), whichever first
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
    # Under ThreadSanitizer Mesa's software driver draws in the drawing thread,
    # with no render threads of its own (unless LP_NUM_THREADS is set): those
    # lock a mutex in one thread and free it in another, which left the
    # sanitizer's deadlock detector holding a mutex that was gone. The boot
    # through a credit then stopped at its race's start on the detector's own
    # check ("CHECK failed: sanitizer_deadlock_detector1.cpp:166", in a render
    # thread's lock), once hanging in that report (the test would have waited
    # for its time-out).
    if [ "$sanitize" = thread ]; then export LP_NUM_THREADS=${LP_NUM_THREADS:-0}; fi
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
# The tests that rewrite files by the thousand work on tmpfs; theirs too goes
# with the run.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    shm=$(mktemp -d /dev/shm/racegame-run.XXXXXX) && export RG_MEMORY_TMPDIR="$shm"
fi
cleanup() {
    for hook in tests/env/*.sh; do
        [ -f "$hook" ] || continue
        ( source "$hook"; if declare -F rg_env_stop >/dev/null; then rg_env_stop; fi ) || true
    done
    for pid in "${RG_SERVICE_PIDS[@]:-}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
    [ -n "${RG_MEMORY_TMPDIR:-}" ] && rm -rf "$RG_MEMORY_TMPDIR"
    return 0
}
trap cleanup EXIT

# Tests labelled device-timing talk to a device that a busy machine can let
# down (a simulated board that must answer within a millisecond through a
# pseudo-terminal, a sound server that falls behind real time, linked races):
# they run in a queue of their own, one test of each lock at a time (the
# board's "device", "sound", the sound demo's "sound-demo", "battle"), and a
# miss is retried (a real fault fails every try). The whole-program runs
# (label whole-program: minutes of a real-time process) run in a second queue
# beside it, in the slots of the resource "racegame" (program_slots below; a
# test that must not run beside any of them runs alone, ctest's RUN_SERIAL),
# retried the same way. Every other test runs beside those queues in the
# parallel run, at a lower priority, so that a waking queue test preempts it
# at once. The parallel run gives a failed test one more try as well: the
# multi-process link and race tests run whole races unpaced beside every
# other test, and a starved process can look like a dropped cabinet to its
# partner. A sanitizer report fails the run even when the retry passes.
# The priorities (CI, or RG_SIDE_BY_SIDE=1), where the run may raise its own
# (root): the device-timing tests at nice -18, the linked races among them
# and the whole-program runs at -10, the parallel run, the fuzzing and the
# data tree at 0, in the normal class. The run raises its own priority before
# it starts its services, so that the X and sound servers and every program
# the queues start inherit it. A waking device test thus preempts everything
# else of the run (and the real-time programs of the races and whole-program
# runs, which draw on every core, cannot crowd it out), and beside other work
# on the machine (another CI run, a build, a busy process per core) the
# parallel run still gets its fair share, where the idle class left it almost
# nothing, while the queues keep theirs. Without that right the parallel run
# takes the idle class (a machine of its own). Where neither is possible, and
# by default outside CI (RG_SIDE_BY_SIDE=0), the parallel run comes first and
# the two queues follow it.
# With RG_DEVICE_LOCK, RG_PROGRAM_LOCK, RG_MAIN_LOCK and RG_FUZZ_LOCK naming
# files, each queue, the parallel run and the fuzzing hold that file's lock
# while they run: .ci/run runs its stages side by side, one of each at a time.
below=()
races=()
if [ "${RG_SIDE_BY_SIDE:-$ci}" = true ] || [ "${RG_SIDE_BY_SIDE:-}" = 1 ]; then
    if renice -n -18 -p $$ >/dev/null 2>&1; then
        below=(nice -n 18)
        races=(nice -n 8)
        # The idle class also put the parallel run's disk requests behind the
        # queues' (the saves a whole-program run waits for, beside the data
        # trees the parallel run copies by the gigabyte); they keep that class.
        ionice -c 3 true 2>/dev/null && below+=(ionice -c 3)
    elif command -v chrt >/dev/null && chrt --idle 0 true 2>/dev/null; then
        below=(chrt --idle 0)
    fi
fi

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
if "${below[@]}" "$RG_BUILD_DIR/tools/mkdata/mkdata" "$scratch/data-tree" >"$scratch/mkdata.log" 2>&1; then
    export RG_DATA_TREE="$scratch/data-tree"
else
    echo "mkdata failed (each test generates its own tree):" >&2
    tail -20 "$scratch/mkdata.log" >&2
    rm -rf "$scratch/data-tree"
fi
# The other trees the tests ask for (the whole tree without its slow writers,
# one writer's files): each generated by the first test that needs it, under
# a lock, then copied by the rest (tests/support/DataTree.h).
mkdir "$scratch/data-cache" && export RG_DATA_CACHE="$scratch/data-cache"

jobs=$(nproc)
# Under ThreadSanitizer most of the parallel run's tests hold 50-700 MB,
# about twenty of them 1.5-2 GB (the preload screens, the photo page, the
# test-mode walk, the multi-cabinet namespace tests: a whole screen or several
# cabinets). The parallel run takes no more jobs than the memory holds beside
# the two queues (6 GB kept; they peaked at 5.7 GB), or the kernel kills tests
# for memory. A job count fits if either of two bounds does: every job at the
# heaviest test's 1.9 GB, or 9 GB for the heavy tests that can meet plus 300
# MB a job. Measured at 15 jobs in the kept order (longest first), the sum of
# each test's processes' resident memory, sampled every half second: 12.6 GB
# at its worst, within the second bound's 13.5 GB; the run took 311 s there,
# against 559 s at the 8 jobs that 700 MB a job (the sum of each test's peak,
# which never meet) had left it. That gives 15 jobs on 23 GB, 4 on 16 GB.
# Counted when the parallel run starts (after its lock and its wait), when
# the stages before it have freed theirs.
per_job_mb=0
heavy_mb=0
light_job_mb=0
if [ "$sanitize" = thread ]; then
    per_job_mb=1900
    heavy_mb=9000
    light_job_mb=300
fi
# The memory (proportional set size, MB) that the processes below the given
# ones hold.
tree_mb() {
    ps -e -o pid=,ppid= | awk -v roots="$*" '
        BEGIN { n = split(roots, r, " "); for (i = 1; i <= n; i++) below[r[i]] = 1 }
        { parent[$1] = $2 }
        END {
            for (grew = 1; grew;) {
                grew = 0
                for (p in parent) if (!(p in below) && (parent[p] in below)) { below[p] = 1; grew = 1 }
            }
            for (p in below) print p
        }' | while read -r p; do
        awk '/^Pss:/ { print $2 }' "/proc/$p/smaps_rollup" 2>/dev/null || true
    done | awk '{ kb += $1 } END { print int(kb / 1024) }'
}
fit_jobs() {
    jobs=$(nproc)
    if [ "$per_job_mb" -gt 0 ]; then
        local room fit light keep=6000 held
        # What this run's queues hold already is out of the free memory: only
        # the rest of what is kept for them still has to be.
        held=$(tree_mb ${program_pid:-} ${device_pid:-})
        keep=$((keep - held))
        [ "$keep" -lt 0 ] && keep=0
        room=$(( $(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo) - keep ))
        fit=$((room / per_job_mb))
        light=$(( (room - heavy_mb) / light_job_mb ))
        [ "$light" -gt "$fit" ] && fit=$light
        [ "$fit" -lt 2 ] && fit=2
        [ "$fit" -lt "$jobs" ] && jobs=$fit
    fi
    return 0
}
fit_jobs
# ", at N s of CI" when .ci/run gave its start (RG_CI_START, seconds since the
# epoch): the stages' lines then line up.
since_ci() {
    [ -n "${RG_CI_START:-}" ] && echo ", at $(($(date +%s) - RG_CI_START)) s of CI"
    return 0
}
# .ci/run orders its stages with files: with RG_MAIN_AFTER naming files
# (separated by ':'), the parallel run starts once they all exist; with
# RG_QUEUES_AFTER, the two queues do, and with RG_PROGRAM_AFTER the
# whole-program queue waits for those as well. With RG_MARK_PREFIX set, each part
# makes a file when it has ended: PREFIXdevice-timing.done,
# PREFIXwhole-program.done, PREFIXparallel-run.done (before the fuzzing),
# PREFIXfuzzing.done (after it, or in its place) and PREFIXtests.done once
# every part and the fuzzing have (before the summary and the clean-up,
# which took a minute after a sanitizer stage).
mark_done() {
    [ -n "${RG_MARK_PREFIX:-}" ] && touch "${RG_MARK_PREFIX}$1.done"
    return 0
}
wait_for() {
    [ -z "${1:-}" ] && return 0
    local t=$SECONDS file files
    IFS=: read -r -a files <<<"$1"
    for file in "${files[@]}"; do
        while [ ! -e "$file" ]; do sleep 2; done
    done
    echo "$2: waited $((SECONDS - t)) s for $1$(since_ci)"
}
# Whether a part run in the background ended with status 0, by the file it
# wrote as it ended: this shell forgets an ended child's status once a later
# child of its own takes the same pid (pids wrap within a run), and its wait
# then fails although the part passed.
ended_well() {
    wait "$1" 2>/dev/null || true
    [ "$(cat "$2" 2>/dev/null)" = 0 ]
}
main_log="$scratch/main.log"
device_log="$scratch/device.log"
battle_log="$scratch/battle.log"
program_log="$scratch/program.log"
: >"$main_log"
: >"$device_log"
: >"$battle_log"
: >"$program_log"
# The device-timing queue: the linked races (label device-timing-battle, one
# at a time) beside the board, sound and sound-demo tests (one of each at a
# time).
device_run() {
    (
        set +e
        "${races[@]}" "${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j 1 --output-on-failure --timeout 600 \
            -L device-timing-battle --repeat until-pass:3 "${skip[@]}" "$@" 2>&1 | tee "$battle_log" |
            sed -u 's/^/[device-timing] /'
        echo $? >"$scratch/races.status"
    ) &
    local races_pid=$! rc=0
    "${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j 3 --output-on-failure --timeout 600 -L device-timing \
        -LE battle --repeat until-pass:3 "${skip[@]}" "$@" 2>&1 | tee "$device_log" | sed -u 's/^/[device-timing] /' ||
        rc=1
    ended_well "$races_pid" "$scratch/races.status" || rc=1
    return $rc
}
# Three whole-program runs at a time: in two, the rest of the normal stage's
# queue (some 550 s of runs) held the other slot about as long as the boot
# through a whole credit (its race drawn by the frame) held its own. Two under
# ThreadSanitizer, whose parallel run's job count keeps room for two of its
# programs' memory beside it (RG_PROGRAM_SLOTS sets another count).
program_slots=${RG_PROGRAM_SLOTS:-3}
[ "$sanitize" = thread ] && program_slots=${RG_PROGRAM_SLOTS:-2}
# The parallel run's linked-cabinet tests (resource "cabinets"): six at a
# time, RG_CABINET_SLOTS sets another count.
printf '{ "version": { "major": 1, "minor": 0 },\n  "local": [ { "racegame": [ { "id": "slots", "slots": %d } ],\n    "cabinets": [ { "id": "slots", "slots": %d } ] } ] }\n' \
    "$program_slots" "${RG_CABINET_SLOTS:-6}" >"$scratch/resources.json"
program_run() {
    "${races[@]}" env "LP_NUM_THREADS=${LP_NUM_THREADS:-4}" "${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" \
        -j "$program_slots" --output-on-failure --timeout 900 -L whole-program \
        --resource-spec-file "$scratch/resources.json" --repeat until-pass:3 "${skip[@]}" "$@" 2>&1 |
        tee "$program_log" | sed -u 's/^/[whole-program] /'
}
# Mesa's software driver draws on as many threads as there are cores; in the
# parallel run, where every core has a test, they only add switches (a sixth
# of a picture test's processor time): two threads each there. The
# whole-program runs take four: alone they draw as fast as on every thread
# (the boot through a whole credit 472 s against 471 s), and beside a loaded
# machine faster, each frame waiting on fewer threads to be woken and
# scheduled (804 s against 908 s beside 13 busy processes).
# Test times order a run (the longest tests first): ctest starts the tests it
# has times for longest first, and those it has none for last, in the order
# they were declared, which left a fresh clone's parallel runs minutes of long
# tests at their ends. A build folder without times of its own starts from
# the times kept in tests/costs/ (its stage's, else the normal stage's;
# tools/scripts/save_test_costs.sh keeps a CI run's). The sanitizer stages
# take the normal stage's times (RG_COST_FROM) when their parallel runs
# start, not when the stages do: on a fresh clone they start while the normal
# stage's first ctest run is still going, before that has written its times,
# and longest first is what keeps the thread stage's heavy tests apart (its
# job count assumes it). A time of this build's own wins; this build's queues
# may have written theirs already.
costs=Testing/Temporary/CTestCostData.txt
take_costs() {
    local from=${RG_COST_FROM:-}/$costs to=$RG_BUILD_DIR/$costs
    [ -n "${RG_COST_FROM:-}" ] && [ -f "$from" ] || return 0
    mkdir -p "$(dirname "$to")"
    if [ ! -f "$to" ]; then
        cp "$from" "$to"
        return 0
    fi
    # Each file: "NAME RUNS SECONDS" lines, then "---" and the tests that
    # failed last (this build's own list is kept).
    awk 'FILENAME == ARGV[1] { f = 1 } FILENAME != ARGV[1] { f = 2 }
        $0 == "---" { tail[f] = 1; next }
        tail[f] { if (f == 1) failed[++nf] = $0; next }
        !($1 in line) { line[$1] = $0; order[++n] = $1 }
        END { for (i = 1; i <= n; i++) print line[order[i]]; print "---"; for (i = 1; i <= nf; i++) print failed[i] }' \
        "$to" "$from" >"$to.merged" && mv "$to.merged" "$to"
}
seed_costs() {
    local to=$RG_BUILD_DIR/$costs from=tests/costs/${sanitize:-normal}.txt
    [ -f "$to" ] && return 0
    [ -f "$from" ] || from=tests/costs/normal.txt
    [ -f "$from" ] || return 0
    mkdir -p "$(dirname "$to")" && cp "$from" "$to"
}
main_run() {
    if [ -n "$sanitize" ]; then
        take_costs || echo "the test times of $RG_COST_FROM could not be taken" >&2
    fi
    fit_jobs
    echo "parallel run: $jobs jobs"
    "${below[@]}" env "LP_NUM_THREADS=${LP_NUM_THREADS:-2}" "${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j "$jobs" --output-on-failure --timeout 600 \
        -LE 'device-timing|whole-program' --resource-spec-file "$scratch/resources.json" --repeat until-pass:2 \
        "${skip[@]}" "$@" 2>&1 | tee "$main_log"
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
            echo "$what: waited $((SECONDS - t)) s for $file$(since_ci)"
            "$@"
        ) 9>>"$file"
    fi
    local rc=$?
    echo "$what: $((SECONDS - t)) s, status $rc$(since_ci)"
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
    # 1 GB of free memory a target: they peaked at 250-490 MB in their 45 s
    # (1.5 GB left the fuzzing beside the thread stage's queues 11 of the 15
    # cores, and the targets that run their whole time two rounds).
    local free_mb most=${RG_FUZZ_SLOTS:-$jobs}
    free_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
    local slots=$((free_mb / 1024))
    [ "$slots" -gt "$most" ] && slots=$most
    [ "$slots" -lt 1 ] && slots=1
    local targets=() target times="$RG_BUILD_DIR/fuzz-times.txt"
    shopt -s nullglob
    targets=("$RG_BUILD_DIR"/tests/fuzz/*Fuzz)
    shopt -u nullglob
    # Longest first, by the last run's times ("NAME SECONDS"; a fresh clone's
    # from tests/costs/fuzz.txt), new targets last: in name order the targets
    # that run their whole time came last and the end of the fuzzing had a
    # few of them alone.
    local kept=$times
    [ -f "$kept" ] || kept=tests/costs/fuzz.txt
    if [ -f "$kept" ] && [ ${#targets[@]} -gt 0 ]; then
        mapfile -t targets < <(printf '%s\n' "${targets[@]}" | awk -v kept="$kept" '
            BEGIN { while ((getline line < kept) > 0) { split(line, f, " "); t[f[1]] = f[2] } }
            { n = $0; sub(/.*\//, "", n); sub(/Fuzz$/, "", n); print ((n in t) ? t[n] : -1) "\t" NR "\t" $0 }' |
            sort -t "$(printf '\t')" -k1,1gr -k2,2n | cut -f3-)
    fi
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
            if "${below[@]}" "$target" "${args[@]}" "$out/$name" "${dirs[@]}" >"$out/$name.log" 2>&1; then
                done_line=$(grep -E '^Done|#[0-9]+.*DONE' "$out/$name.log" | tail -1 || true)
                echo "fuzz $name: $((SECONDS - start)) s: $done_line"
                echo "$name $((SECONDS - start))" >"$out/$name.passed"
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
    # This run's times order the next (a target that did not pass keeps none).
    cat "$out"/*.passed 2>/dev/null | LC_ALL=C sort >"$times.new" && mv "$times.new" "$times"
    return $failed
}

fuzz=false
[ "$sanitize" = address ] && [ $# -eq 0 ] && fuzz=true
seed_costs || echo "the kept test times could not be taken: the first run keeps the declared order" >&2


status=0
if [ ${#below[@]} -gt 0 ]; then
    (
        set +e
        wait_for "${RG_QUEUES_AFTER:-}" "whole-program queue"
        wait_for "${RG_PROGRAM_AFTER:-}" "whole-program queue"
        locked "${RG_PROGRAM_LOCK:-}" "whole-program queue" program_run "$@"
        rc=$?
        echo $rc >"$scratch/whole-program.status"
        mark_done whole-program
        exit $rc
    ) &
    program_pid=$!
    (
        set +e
        wait_for "${RG_QUEUES_AFTER:-}" "device-timing queue"
        locked "${RG_DEVICE_LOCK:-}" "device-timing queue" device_run "$@"
        rc=$?
        echo $rc >"$scratch/device-timing.status"
        mark_done device-timing
        exit $rc
    ) &
    device_pid=$!
    # The fuzzing starts with the stage, on a third of the cores: in CI the
    # stage waits minutes for the parallel-run lock while the normal stage's
    # parallel run leaves cores free, and after its own parallel run the
    # fuzzing held back the thread stage's (which waits for it, for its
    # memory count) by 83 s of every run. Beside the other parts a target
    # gets part of a core: in 45 s the targets that stop at their time
    # reached 70-110 % of the inputs they had reached after the parallel run
    # on a quiet machine, 23-65 % beside 15 busy processes, so here they
    # stop at 90 s (the thread stage's parallel run starts long after).
    if $fuzz; then
        (
            set +e
            third=$(($(nproc) / 3))
            [ "$third" -lt 1 ] && third=1
            RG_FUZZ_SLOTS=${RG_FUZZ_SLOTS:-$third} RG_FUZZ_SECONDS=${RG_FUZZ_SECONDS:-90} \
                locked "${RG_FUZZ_LOCK:-}" "fuzzing" fuzz_run
            rc=$?
            echo $rc >"$scratch/fuzzing.status"
            mark_done fuzzing
            exit $rc
        ) &
        fuzz_pid=$!
    fi
    wait_for "${RG_MAIN_AFTER:-}" "parallel run"
    locked "${RG_MAIN_LOCK:-}" "parallel run" main_run "$@" || status=1
    mark_done parallel-run
    if $fuzz; then ended_well "$fuzz_pid" "$scratch/fuzzing.status" || status=1; fi
    mark_done fuzzing
    ended_well "$device_pid" "$scratch/device-timing.status" || status=1
    ended_well "$program_pid" "$scratch/whole-program.status" || status=1
    mark_done tests
else
    main_run "$@" || status=1
    mark_done parallel-run
    (
        set +e
        program_run "$@"
        echo $? >"$scratch/whole-program.status"
    ) &
    program_pid=$!
    device_run "$@" || status=1
    mark_done device-timing
    ended_well "$program_pid" "$scratch/whole-program.status" || status=1
    mark_done whole-program
    if $fuzz; then fuzz_run || status=1; fi
    mark_done fuzzing
    mark_done tests
fi

logs=("$main_log" "$program_log" "$device_log" "$battle_log")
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
