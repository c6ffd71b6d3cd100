#!/usr/bin/env bash
# Builds racegame, writes the sample data into ./work (kept as it is when this
# build's mkdata wrote it and nothing is missing) and starts the game there,
# with a simulated I/O board and steering drive on pseudo-terminals standing in
# for the cabinet's. Lines written to work/jvs-commands go to the board
# simulator: "coin 0 2" inserts two coins, "test 1" turns the test switch on
# (the test mode runs while it stays on) and "test 0" off again.
# Arguments are passed on to racegame (for example -full or -nosync).
set -euo pipefail
cd "$(dirname "$0")"
source tools/scripts/common.sh

rg_install_packages
# Only what this script starts; ./test.sh builds the tests and benchmarks.
rg_configure_and_build racegame pcmdrv mkdata jvssim drivesim

BUILD=$(cd "$RG_BUILD_DIR" && pwd)
WORK_DIR=${RACEGAME_WORK_DIR:-$PWD/work}
mkdir -p "$WORK_DIR/screenshot"
# Settings the in-game menus saved (they differ from what the last start wrote)
# survive the fresh sample data.
SAVED_SETTINGS="csv/monitor_3d.csv csv/effect/nitro.csv"
KEEP_DIR="$WORK_DIR/.kept"
rm -rf "$KEEP_DIR"
for f in $SAVED_SETTINGS; do
    if [ -f "$WORK_DIR/data/$f" ] && [ -f "$WORK_DIR/.written/$f" ] &&
        ! cmp -s "$WORK_DIR/data/$f" "$WORK_DIR/.written/$f"; then
        mkdir -p "$(dirname "$KEEP_DIR/$f")" && cp "$WORK_DIR/data/$f" "$KEEP_DIR/$f"
    fi
done
# The whole tree is written only when this build's mkdata did not write it or
# a file is missing; the two files this script edits below start fresh anyway.
"$BUILD/tools/mkdata/mkdata" "$WORK_DIR"
"$BUILD/tools/mkdata/mkdata" "$WORK_DIR" csv/config csv/monitor_3d
for f in $SAVED_SETTINGS; do
    if [ -f "$KEEP_DIR/$f" ]; then cp "$KEEP_DIR/$f" "$WORK_DIR/data/$f"; fi
done
# RACEGAME_STEREO=TYPE (SIDE_BY_SIDE, LINE_BY_LINE, VMJ_RRLLL, VMJ_RRRLL, VMJ_RRMLL,
# VMJ_R2RMLL2, NFV) starts with stereo on at 3D-NORMAL on that monitor type.
if [ -n "${RACEGAME_STEREO:-}" ]; then
    sed -i -e "s|^USE_3D,[^,]*,|USE_3D,TRUE,|" -e "s|^SWITCH_TYPE,[^,]*,|SWITCH_TYPE,3D-NORMAL,|" \
        -e "s|^TYPE,[^,]*,|TYPE,$RACEGAME_STEREO,|" "$WORK_DIR/data/csv/monitor_3d.csv"
fi
for f in $SAVED_SETTINGS; do
    mkdir -p "$(dirname "$WORK_DIR/.written/$f")" && cp "$WORK_DIR/data/$f" "$WORK_DIR/.written/$f"
done
if [ -f "$BUILD/src/pcmdrv/libpcmdrv.so" ]; then
    cp "$BUILD/src/pcmdrv/libpcmdrv.so" "$WORK_DIR/pcmdrv.dll"
fi

# The board simulator serves until its standard input closes: keep it open
# through a coprocess pipe and stop the simulator when the game ends. It
# reports its steering-drive power output, which the drive simulator follows.
coproc JVSSIM { exec "$BUILD/tools/jvssim/jvssim" --link "$WORK_DIR/jvs-tty" --report-power; }
JVS_PID=$JVSSIM_PID
# Background commands do not inherit the coprocess's descriptors: copy them.
exec {JVS_TO}>&"${JVSSIM[1]}" {JVS_FROM}<&"${JVSSIM[0]}"
# The drive simulator reads its commands from a pipe this script holds open.
DRIVE_IN="$WORK_DIR/.drivesim-in"
rm -f "$DRIVE_IN" "$WORK_DIR/drive-tty"
mkfifo "$DRIVE_IN"
exec {DRIVE_FD}<>"$DRIVE_IN"
"$BUILD/tools/drivesim/drivesim" --link "$WORK_DIR/drive-tty" --unpowered <&"$DRIVE_FD" >/dev/null &
DRIVESIM_PID=$!
# Every line written to work/jvs-commands goes to the board simulator
# (echo "coin 0 2" > work/jvs-commands). The forwarder holds the pipe open for
# writing too, so it never sees the end of its input between two writers.
JVS_COMMANDS="$WORK_DIR/jvs-commands"
rm -f "$JVS_COMMANDS"
mkfifo "$JVS_COMMANDS"
exec {JVS_COMMANDS_FD}<>"$JVS_COMMANDS"
cat <&"$JVS_COMMANDS_FD" >&"$JVS_TO" &
FORWARD_PID=$!
source tools/scripts/sound.sh
POWER_PID=
stop_simulators() {
    kill "$FORWARD_PID" "$DRIVESIM_PID" "$JVS_PID" $POWER_PID 2>/dev/null || true
    rm -f "$JVS_COMMANDS" "$DRIVE_IN"
    rg_sound_teardown
}
trap stop_simulators EXIT
trap "exit 130" INT TERM
read -r -t 10 _ <&"$JVS_FROM" || echo "run.sh: the board simulator did not start" >&2
# The board's power reports ("power 0|1") go on to the drive simulator.
cat <&"$JVS_FROM" >&"$DRIVE_FD" &
POWER_PID=$!
for _ in $(seq 100); do [ -e "$WORK_DIR/drive-tty" ] && break; sleep 0.1; done
[ -e "$WORK_DIR/drive-tty" ] || echo "run.sh: the drive simulator did not start" >&2
sed -i -e "s|^JVS_DEVICE_PATH,[^,]*,|JVS_DEVICE_PATH,$WORK_DIR/jvs-tty,|" \
    -e "s|^KICKBACK_DEVICE_PATH,[^,]*,|KICKBACK_DEVICE_PATH,$WORK_DIR/drive-tty,|" \
    -e "s|^CAMERA_SOURCE,[^,]*,|CAMERA_SOURCE,${RACEGAME_CAMERA:-generated},|" "$WORK_DIR/data/csv/config.csv"
# RACEGAME_PERFORMANCE_BAR=1 shows the test race's timing bars (off in the
# sample settings).
if [ "${RACEGAME_PERFORMANCE_BAR:-}" = 1 ]; then
    sed -i -e "s|^USE_PERFORMANCE_BAR,[^,]*,|USE_PERFORMANCE_BAR,TRUE,|" "$WORK_DIR/data/csv/config.csv"
fi

# The game's sound device (one line says which), undone when the game ends.
rg_sound_setup "$WORK_DIR" || true

cd "$WORK_DIR"
"$BUILD/src/system/racegame" "$@"
