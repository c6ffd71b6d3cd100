#!/bin/bash
# One credit through ./run.sh, as cities/drive.sh plays it, with the window
# grabbed at full size (1360 x 768) and the double-throttle manoeuvre tried
# during the race: the accelerator released, pressed, released and pressed
# again, each step held PACE seconds. The game takes it when each step lasts
# more than 3 frames and the press-release-press within 21 and 15 frames (the
# race clock counts frames, so the right PACE depends on the frame rate: each
# try runs three paces). Every try is followed by grabs every 0.25 s.
#   DISPLAY=:5 test-artefacts/effects/wastegate.sh CITY [OUT]
# With another cabinet on the host, run it in a network namespace of its own
# (ip netns exec NAME ..., lo up with a 224.0.0.0/4 route) so the two do not
# link.
# CITY: london, chicago, newyork or sanfrancisco; OUT (default
# /tmp/wastegate-CITY) receives the work folder, the game's output, shots/
# (race-NNNN.png every 2 s or so, gate-NN-PACE-K.png after each try) and
# tries.txt (when each try ran).
city=${1:?city}
source "$(dirname "$0")/../walk.sh"
walk_course_colour "$city" > /dev/null || { echo "unknown city $city" >&2; exit 2; }
walk_start "${2:-/tmp/wastegate-$city}"
full() { walk_crop "$1" 0 0 1360 768; }

walk_to_race "$city" || { walk_stop; exit 1; }
# try N: the manoeuvre at three paces, each followed by 12 quick grabs.
try() {
    local p k
    for p in 0.3 0.5 0.7; do
        echo "try $1 pace $p at $(date +%T.%N)" >> "$WALK_OUT/tries.txt"
        walk_board "analog 1 0"; sleep $p
        walk_board "analog 1 ffff"; sleep $p
        walk_board "analog 1 0"; sleep $p
        walk_board "analog 1 ffff"
        for k in $(seq -w 12); do full "gate-$1-$p-$k"; sleep 0.25; done
    done
}
n=0
for _ in $(seq 1500); do
    [ "$(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1 | grep -c clSeqRaceSingle)" -eq 0 ] && break
    case $n in 30 | 90 | 150 | 210) try $n ;; esac
    full "race-$(printf %04d $n)"; n=$((n + 1))
    sleep 2
done
walk_board "analog 1 0"
echo "after the race at $(date +%T)"
walk_stop
echo done
