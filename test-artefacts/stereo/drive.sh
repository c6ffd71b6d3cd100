#!/bin/bash
# The stereoscopic display as a newcomer reaches it, in three runs:
#   select: RACEGAME_STEREO=SIDE_BY_SIDE ./run.sh, a coin, the 2D/3D button
#           (button 3d) three times in the select menu, then the race (the
#           course choice left to run out) and the button once in it;
#   menu:   the same, the TEST switch on: MONITOR TEST, Return opens
#           "Monitor3D Setting", Type to "Line by Line", "Save 3D Config
#           File", Exit, 3D VIEW PATTERN, then "L/R Flip" and the pattern
#           again; the TEST switch off, and ./run.sh again on that work folder
#           to see the saved file kept;
#   vmj:    ./run.sh -dev vmj plain and with RACEGAME_STEREO=VMJ_RRLLL.
#   DISPLAY=:5 test-artefacts/stereo/drive.sh [select|menu|vmj]... [OUT=/tmp/stereo]
source "$(dirname "$0")/../walk.sh"
out=${OUT:-/tmp/stereo}
mkdir -p "$out"
button() { walk_board "button $1 1"; sleep 0.4; walk_board "button $1 0"; sleep "${2:-1.5}"; }

select_run() {
    RACEGAME_STEREO=SIDE_BY_SIDE walk_start "$out/select"
    for _ in $(seq 60); do
        [ "$(walk_count 'start SELECT MENU')" -ge 1 ] && break
        walk_board "coin 0 1"; sleep 10
    done
    sleep 8; walk_grab select-3d-normal
    button 3d 3; walk_grab select-3d-max
    button 3d 3; walk_grab select-2d
    button 3d 3; walk_grab select-3d-normal-again
    walk_wait 'start clSeqRaceSingleThread' 1200 || echo "select: no race"
    walk_board "analog 1 ffff"
    # Past the countdown (slow on a loaded machine).
    sleep 60; walk_grab race-3d-normal; walk_crop race-3d-normal-detail 600 300 160 90
    button 3d 3; walk_grab race-after-3d-button
    button 3d 3; walk_grab race-after-3d-button-2
    walk_board "analog 1 0"
    walk_stop
}

menu_run() {
    RACEGAME_STEREO=SIDE_BY_SIDE walk_start "$out/menu"
    walk_wait 'start clSeqAttractLogoThread' 400 || echo "menu: no attract"
    walk_board "test 1"
    sleep 15; walk_grab test-menu
    # MENU: COIN OPTIONS, GAME OPTIONS, I/O TEST, MONITOR TEST, ...
    for _ in 1 2 3; do button select-down; done
    walk_grab test-menu-monitor
    button enter 4; walk_grab monitor-test
    # Return on MONITOR TEST's list opens the live setting menu. While the
    # list shows, each Return opens it again on its first row, so the menu's
    # rows are worked over a pattern. MONITOR TEST's cursor is on EXIT; 3D
    # VIEW PATTERN is the row above.
    walk_key Return; sleep 2; walk_grab m3d-menu
    button select-up; walk_grab monitor-test-3d-row
    button enter 4; walk_grab view-pattern
    walk_key Down Down; sleep 1
    walk_key Right; sleep 2; walk_grab view-pattern-flipped
    walk_key Left; sleep 2; walk_grab view-pattern-unflipped
    walk_key Down; sleep 1
    walk_key Right; sleep 2; walk_grab m3d-line-by-line
    walk_crop m3d-line-by-line-detail 600 300 160 90
    # Up from Type: L/R Flip, Switch Type, Use 3D, then it wraps to Exit,
    # Setting Sprite, the two nitro rows and "Save 3D Config File".
    walk_key Up Up Up Up Up Up Up Up; sleep 1; walk_grab m3d-save-row
    walk_key Return; sleep 3; walk_grab m3d-saved
    cp "$RACEGAME_WORK_DIR/data/csv/monitor_3d.csv" "$out/menu/monitor_3d-saved.csv"
    walk_key Down Down Down Down; sleep 1; walk_grab m3d-exit-row
    walk_key Return; sleep 2; walk_grab view-pattern-line-by-line
    button enter 4; walk_grab monitor-test-back
    walk_board "test 0"
    sleep 10; walk_grab after-test
    walk_stop
    # The next start keeps the saved file.
    walk_restart
    WALK_CMDS=$RACEGAME_WORK_DIR/jvs-commands
    walk_wait "start clSeqBootThread" 300 1 "$WALK_OUT/err2.txt"
    sleep 20; walk_grab restart
    cp "$RACEGAME_WORK_DIR/data/csv/monitor_3d.csv" "$out/menu/monitor_3d-after-restart.csv"
    walk_stop
}

vmj_run() {
    walk_start "$out/vmj" -dev vmj
    walk_wait 'start clSeqVMJSampleTestThread' 400 || echo "vmj: no pattern"
    sleep 5; walk_grab vmj-flat-data; walk_crop vmj-flat-data-detail 0 0 160 90
    walk_key BackSpace; sleep 5
    kill -0 "$WALK_RUN" 2>/dev/null && walk_stop
    RACEGAME_STEREO=VMJ_RRLLL walk_start "$out/vmj-type" -dev vmj
    walk_wait 'start clSeqVMJSampleTestThread' 400 || echo "vmj: no pattern"
    sleep 5; walk_grab vmj-vmj-type; walk_crop vmj-vmj-type-detail 0 0 160 90
    walk_key BackSpace; sleep 5
    kill -0 "$WALK_RUN" 2>/dev/null && walk_stop
}

for phase in "${@:-select menu vmj}"; do
    for p in $phase; do "${p}_run"; echo "$p done at $(date +%T)"; done
done
