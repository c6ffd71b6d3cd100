#!/usr/bin/env bash
# Builds racegame and runs every test. GL tests run under a private Xvfb; other
# services the tests need are started by the hooks in tests/env/.
set -euo pipefail
cd "$(dirname "$0")"
source tools/scripts/common.sh

rg_install_packages
rg_configure_and_build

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

# Each hook may export variables and append process ids to RG_SERVICE_PIDS.
for hook in tests/env/*.sh; do
    [ -f "$hook" ] || continue
    source "$hook"
    rg_env_start
    unset -f rg_env_start rg_env_stop 2>/dev/null || true
done

# Tests labelled device-timing talk to a device that a busy machine can let
# down (a simulated board that must answer within a millisecond through a
# pseudo-terminal, a sound server that refuses a burst of connections), so they
# run on their own afterwards and a miss is retried (a real fault fails every
# try).
status=0
ctest --test-dir "$RG_BUILD_DIR" -j "$(nproc)" --output-on-failure --timeout 600 -LE device-timing "$@" || status=1
ctest --test-dir "$RG_BUILD_DIR" --output-on-failure --timeout 600 -L device-timing --repeat until-pass:3 "$@" || status=1
exit $status
