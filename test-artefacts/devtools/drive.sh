#!/bin/bash
# The developer screens as a newcomer reaches them: ./run.sh -dev NAME for
# run, kostrum, star and xcl, worked with the development keyboard keys the
# README names only (sent with xdotool to the game window), grabbed on the way.
#   DISPLAY=:5 test-artefacts/devtools/drive.sh [OUT [SCREENS]]
# OUT defaults to /tmp/devtools, SCREENS to "run kostrum star xcl".
source "$(dirname "$0")/../walk.sh"
out=${1:-/tmp/devtools}
screens=" ${2:-run kostrum star xcl} "
mkdir -p "$out"

if [[ $screens == *" run "* ]]; then
# run: the page, course 3 and car 2, the test race, X, the graph, Return.
walk_start "$out/run" -dev run
walk_wait 'start clSeqRunSelectThread' 400 || echo "run: no run-select page"
sleep 3; walk_grab run-select
walk_key Up Right Right Down Left Left Left
sleep 1; walk_grab run-select-chosen
walk_key Return
for _ in $(seq 300); do grep -aq -- '-------------start_race-------------' "$WALK_OUT/out.txt" && break; sleep 1; done
sleep 4; walk_grab run-race
# Return toggles the timing bars and the HUD.
walk_key Return; sleep 2; walk_grab run-race-toggled; walk_key Return
for _ in $(seq 120); do grep -aq 'clear perf' "$WALK_OUT/out.txt" && break; sleep 1; done
sleep 2; walk_grab run-race-later
walk_key x
for _ in $(seq 60); do [ "$(ls "$RACEGAME_WORK_DIR/screenshot" | wc -l)" -ge 7 ] && break; sleep 1; done
sleep 2; walk_grab run-graph
ls "$RACEGAME_WORK_DIR/screenshot" > "$WALK_OUT/graph-files.txt"
walk_key Return; sleep 3; walk_grab run-select-again
walk_key Escape; sleep 5
kill -0 "$WALK_RUN" 2>/dev/null && walk_stop
wait "$WALK_RUN"; echo "run: ended with status $?"
fi

if [[ $screens == *" kostrum "* ]]; then
# kostrum: the menu, the course-select test, right twice and decide, Exit.
walk_start "$out/kostrum" -dev kostrum
walk_wait 'start clSeqDebugKOstrumThread' 400 || echo "kostrum: no menu"
sleep 3; walk_grab kostrum-menu
walk_key Return
walk_wait 'start clSeqStageSelectTestThread' 60 || echo "kostrum: no course-select test"
# Its map and chips fly in first (seconds on a loaded machine).
sleep 10; walk_grab stage-select
walk_key Right; sleep 4; walk_grab stage-select-right1
walk_key Right; sleep 4; walk_grab stage-select-right2
walk_key Return; sleep 3; walk_grab kostrum-menu-again
walk_key Up; sleep 1; walk_grab kostrum-exit-row
walk_key Return; sleep 5
kill -0 "$WALK_RUN" 2>/dev/null && walk_stop
wait "$WALK_RUN"; echo "kostrum: ended with status $?"
fi

if [[ $screens == *" star "* ]]; then
# star: up to the start row, Return plays the award; grabs through its steps.
walk_start "$out/star" -dev star
walk_wait 'start clSeqDebugDHalvikStarThread' 400 || echo "star: no viewer"
sleep 3; walk_grab star-page
walk_key Up; sleep 1; walk_grab star-start-row
walk_key Return
for i in $(seq -w 0 30); do walk_grab "star-$i"; sleep 0.2; done
walk_key Escape; sleep 5
kill -0 "$WALK_RUN" 2>/dev/null && walk_stop
wait "$WALK_RUN"; echo "star: ended with status $?"
fi

if [[ $screens == *" xcl "* ]]; then
# xcl: the empty view, Return starts the fountain, A turns it.
walk_start "$out/xcl" -dev xcl
walk_wait 'start clSeqDebugDHalvikXclTestThread' 400 || echo "xcl: no viewer"
sleep 3; walk_grab xcl-empty
walk_key Return
for i in 1 2 3 4 5 6; do sleep 1; walk_grab "xcl-fountain-$i"; done
# A held turns it.
xdotool keydown a; sleep 2; walk_grab xcl-turning; sleep 2; xdotool keyup a
sleep 1; walk_grab xcl-turned
walk_key Return; sleep 3; walk_grab xcl-fountain-again
walk_key Escape; sleep 5
kill -0 "$WALK_RUN" 2>/dev/null && walk_stop
wait "$WALK_RUN"; echo "xcl: ended with status $?"
fi
