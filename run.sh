#!/usr/bin/env bash
# Builds racegame, writes the sample data into ./work and starts the game there,
# with a simulated I/O board on a pseudo-terminal standing in for the cabinet's.
# Arguments are passed on to racegame (for example -full or -nosync).
set -euo pipefail
cd "$(dirname "$0")"
source tools/scripts/common.sh

rg_install_packages
rg_configure_and_build

BUILD=$(cd "$RG_BUILD_DIR" && pwd)
WORK_DIR=${RACEGAME_WORK_DIR:-$PWD/work}
mkdir -p "$WORK_DIR/screenshot"
"$BUILD/tools/mkdata/mkdata" "$WORK_DIR"
if [ -f "$BUILD/src/pcmdrv/libpcmdrv.so" ]; then
    cp "$BUILD/src/pcmdrv/libpcmdrv.so" "$WORK_DIR/pcmdrv.dll"
fi

# The board simulator serves until its standard input closes: keep it open
# through a coprocess pipe and stop the simulator when the game ends.
coproc JVSSIM { exec "$BUILD/tools/jvssim/jvssim" --link "$WORK_DIR/jvs-tty"; }
source tools/scripts/sound.sh
trap 'kill "$JVSSIM_PID" 2>/dev/null || true; rg_sound_teardown' EXIT
read -r -t 10 _ <&"${JVSSIM[0]}" || echo "run.sh: the board simulator did not start" >&2
sed -i "s|^JVS_DEVICE_PATH,[^,]*,|JVS_DEVICE_PATH,$WORK_DIR/jvs-tty,|" "$WORK_DIR/data/csv/config.csv"

# The game's sound device (one line says which), undone when the game ends.
rg_sound_setup "$WORK_DIR" || true

cd "$WORK_DIR"
"$BUILD/src/system/racegame" "$@"
