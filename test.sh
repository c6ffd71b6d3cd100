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
#
# With CI=true a test service that does not start, or any skipped test, fails
# the run.
set -euo pipefail
cd "$(dirname "$0")"
source tools/scripts/common.sh

sanitize=""
case "${1:-}" in
    --sanitize | --sanitize=address) sanitize=address; shift ;;
    --sanitize=thread) sanitize=thread; shift ;;
    --sanitize=*) echo "unknown sanitizer: ${1#--sanitize=} (address or thread)" >&2; exit 2 ;;
esac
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
ci=false
[ "${CI:-}" = true ] && ci=true

rg_install_packages
rg_configure_and_build

# The screen tests keep their screenshots here (every screen of a credit).
export RG_KEEP_SHOTS=${RG_KEEP_SHOTS:-$PWD/$RG_BUILD_DIR/screenshots}
mkdir -p "$RG_KEEP_SHOTS"

RG_SERVICE_PIDS=()
cleanup() {
    for hook in tests/env/*.sh; do
        [ -f "$hook" ] || continue
        ( source "$hook"; if declare -F rg_env_stop >/dev/null; then rg_env_stop; fi ) || true
    done
    for pid in "${RG_SERVICE_PIDS[@]:-}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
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

# Tests labelled device-timing talk to a device that a busy machine can let
# down (a simulated board that must answer within a millisecond through a
# pseudo-terminal, a sound server that refuses a burst of connections), so they
# run afterwards, one at a time, and a miss is retried (a real fault fails every
# try). The whole-program runs, which take minutes of a real-time process, go
# beside that queue in a second slot (their own lock keeps them one at a time).
# The parallel run gives a failed test one more try as well: the multi-process
# link and race tests run whole races unpaced beside every other test, and a
# starved process can look like a dropped cabinet to its partner.
# A sanitizer report fails the run even when the retry passes.
log=$(mktemp)
status=0
"${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j "$(nproc)" --output-on-failure --timeout 600 -LE device-timing --repeat until-pass:2 "$@" 2>&1 | tee "$log" || status=1
"${RG_PRELOAD[@]}" ctest --test-dir "$RG_BUILD_DIR" -j 2 --output-on-failure --timeout 600 -L device-timing --repeat until-pass:3 "$@" 2>&1 | tee -a "$log" || status=1
if grep -q -e '^WARNING: ThreadSanitizer:' -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e ': runtime error: ' "$log"; then
    echo "sanitizer reports (a retry that passed does not clear them):" >&2
    grep -e '^WARNING: ThreadSanitizer:' -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e ': runtime error: ' "$log" | sort | uniq -c >&2
    status=1
fi
if $ci && grep -q -e '\*\*\*Skipped' -e '\*\*\*Not Run' "$log"; then
    echo "skipped tests (CI runs every test):" >&2
    grep -e '\*\*\*Skipped' -e '\*\*\*Not Run' "$log" >&2
    status=1
fi
rm -f "$log"

# The fuzz targets, each for a fixed number of inputs from its seed corpus
# (new inputs go to a scratch folder, crashes to $RG_BUILD_DIR/fuzz-crashes).
if [ "$sanitize" = address ] && [ $# -eq 0 ]; then
    runs=${RG_FUZZ_RUNS:-100000}
    # A slow target (the sound bank one plays every tone) stops at its time.
    seconds=${RG_FUZZ_SECONDS:-45}
    crashes="$PWD/$RG_BUILD_DIR/fuzz-crashes"
    mkdir -p "$crashes"
    shopt -s nullglob
    for target in "$RG_BUILD_DIR"/tests/fuzz/*Fuzz; do
        name=$(basename "$target" Fuzz)
        dirs=()
        [ -d "tests/fuzz/corpus/$name" ] && dirs=("$PWD/tests/fuzz/corpus/$name")
        scratch=$(mktemp -d)
        args=(-runs="$runs" -max_total_time="$seconds" -seed=1 -max_len=65536 -timeout=20 -rss_limit_mb=4096 -artifact_prefix="$crashes/$name-")
        echo "fuzz $name: $runs runs or $seconds s"
        if ! "$target" "${args[@]}" "$scratch" "${dirs[@]}" >"$scratch.log" 2>&1; then
            echo "fuzz $name failed:" >&2
            tail -40 "$scratch.log" >&2
            status=1
        else
            grep -E '^Done|#[0-9]+.*DONE' "$scratch.log" | tail -1 || true
        fi
        rm -rf "$scratch" "$scratch.log"
    done
fi
exit $status
