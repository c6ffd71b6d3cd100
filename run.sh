#!/usr/bin/env bash
# Builds racegame, writes the sample data into ./work and starts the game there.
# Arguments are passed on to racegame (for example -full or -nosync).
set -euo pipefail
cd "$(dirname "$0")"
source tools/scripts/common.sh

rg_install_packages
rg_configure_and_build

WORK_DIR=${RACEGAME_WORK_DIR:-$PWD/work}
mkdir -p "$WORK_DIR"
"$RG_BUILD_DIR/tools/mkdata/mkdata" "$WORK_DIR"
if [ -f "$RG_BUILD_DIR/src/pcmdrv/libpcmdrv.so" ]; then
    cp "$RG_BUILD_DIR/src/pcmdrv/libpcmdrv.so" "$WORK_DIR/pcmdrv.dll"
fi
cd "$WORK_DIR"
exec "$OLDPWD/$RG_BUILD_DIR/src/system/racegame" "$@"
