#!/bin/bash
# One credit on New York driven into the street objects, as a newcomer could:
# a coin, the car taken with the accelerator, the wheel turned to New York,
# then the race with the accelerator held, straight past the start's steam,
# then the wheel held a little to one side and then the other, so the car
# rides the road's edge where the bins, boxes, shrubs and hydrants stand at
# the kerb and hits each one on that side; the window grabbed every second.
#   DISPLAY=:5 test-artefacts/cities/newyork-bins.sh [OUT]
# OUT (default /tmp/newyork-bins) receives the work folder, the game's output
# and shots/*.png. Run it in a network namespace of its own when other
# cabinets may run on the host (their link would find this one).
source "$(dirname "$0")/../walk.sh"
walk_start "${1:-/tmp/newyork-bins}"
walk_to_race newyork || { walk_stop; exit 1; }
# A loaded machine draws a few frames a second, so the plan counts grabs:
# straight through the countdown and the start's steam (90), swings of the
# wheel behind the cars ahead for their tail streaks (90-110), then a cycle
# of 140: the wheel a little left for 60 (the car drifts to the left edge and
# rides it), centred for 10, a little right for 60, centred for 10.
n=0
for _ in $(seq 3000); do
    [ "$(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1 | grep -c clSeqRaceSingle)" -eq 0 ] && break
    if [ $n -ge 90 ] && [ $n -lt 110 ]; then
        case $((n % 4)) in 0) walk_board "analog 0 5800" ;; 2) walk_board "analog 0 a200" ;; esac
    elif [ $n -ge 110 ]; then
        case $(((n - 110) % 140)) in
            0) walk_board "analog 0 ${NY_LEFT:-6800}" ;; 60 | 130) walk_board "analog 0 8000" ;;
            70) walk_board "analog 0 ${NY_RIGHT:-9200}" ;;
        esac
    fi
    walk_grab "race-$(printf %04d $n)"; n=$((n + 1))
    sleep 1
done
walk_board "analog 1 0"; walk_board "analog 0 8000"
echo "after the race at $(date +%T): $(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1)"
walk_stop
echo done
