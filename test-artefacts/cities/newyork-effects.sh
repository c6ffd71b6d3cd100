#!/bin/bash
# One credit on New York for the first lap's short-lived effects, as a
# newcomer could play it: a coin, the car taken with the accelerator, the
# wheel turned to New York, then the race with the accelerator held. The
# window is grabbed at full size (1360 x 768) every NY_PERIOD seconds
# (default 0.3) from the count-down on, into shots/full-NNNNN.png, with the
# time of each grab (seconds since 1970) in shots/times.txt:
# - with NY_NITRO=1, NITRO pressed at GO, to run up among the cars ahead;
# - from GO, or NY_SWING_DELAY seconds later, for NY_SWING seconds (default
#   4) the wheel swung hard left and right every 0.4 s among the cars ahead,
#   for tail-lamp streaks;
# - then the wheel centred through the start's steam for NY_STRAIGHT
#   seconds (default 40);
# - then the wheel held a little left and a little right in turn, NY_SIDE
#   seconds each (default 45), so the car rides each road edge into the
#   bins, boxes, shrubs and vending boxes at the kerb, for their debris,
#   until NY_END seconds after GO (default 420) or the race ends.
#   DISPLAY=:5 test-artefacts/cities/newyork-effects.sh [OUT]
# OUT (default /tmp/newyork-effects) receives the work folder, the game's
# output and the shots. Run it in a network namespace of its own when other
# cabinets may run on the host (their link would find this one).
source "$(dirname "$0")/../walk.sh"
walk_start "${1:-/tmp/newyork-effects}"
walk_to_race newyork || { walk_stop; exit 1; }

racing() { [ "$(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1 | grep -c clSeqRaceSingle)" -eq 1 ]; }

# The grabber: full-size grabs, fast to write, while the race runs.
(
    i=0
    while racing; do
        f=$(printf '%s/shots/full-%05d.png' "$WALK_OUT" $i)
        xwd -root -silent | convert xwd:- -crop 1360x768+0+0 +repage -define png:compression-level=1 "$f" &
        echo "$i $(date +%s.%N)" >> "$WALK_OUT/shots/times.txt"
        i=$((i + 1))
        sleep "${NY_PERIOD:-0.3}"
    done
) &
grabber=$!

# GO: the race clock's units digit (top centre) leaves the value it shows
# once the race picture is up.
sleep 3
digit=$(walk_mean 800 30 45 60)
for _ in $(seq 600); do walk_differs "$(walk_mean 800 30 45 60)" "$digit" && break; sleep 0.2; done
go=$(date +%s)
echo "go at $(date +%T)" | tee -a "$WALK_OUT/shots/times.txt"
# NY_NITRO=1: NITRO pressed at GO, to run up among the cars ahead.
if [ -n "${NY_NITRO:-}" ]; then walk_board "button nitro 1"; sleep 3; walk_board "button nitro 0"; fi
sleep "${NY_SWING_DELAY:-0}"
end=$(($(date +%s) + ${NY_SWING:-4}))
while [ "$(date +%s)" -lt $end ]; do
    walk_board "analog 0 3000"; sleep 0.4
    walk_board "analog 0 d000"; sleep 0.4
done
walk_board "analog 0 8000"
echo "straight at $(date +%T)" | tee -a "$WALK_OUT/shots/times.txt"
sleep "${NY_STRAIGHT:-40}"
echo "edges at $(date +%T)" | tee -a "$WALK_OUT/shots/times.txt"
while racing && [ "$(date +%s)" -lt $((go + ${NY_END:-420})) ]; do
    walk_board "analog 0 ${NY_LEFT:-6800}"; echo "left $(date +%s.%N)" >> "$WALK_OUT/shots/times.txt"
    sleep "${NY_SIDE:-45}"
    walk_board "analog 0 8000"; sleep 5
    walk_board "analog 0 ${NY_RIGHT:-9200}"; echo "right $(date +%s.%N)" >> "$WALK_OUT/shots/times.txt"
    sleep "${NY_SIDE:-45}"
    walk_board "analog 0 8000"; sleep 5
done
walk_board "analog 1 0"; walk_board "analog 0 8000"
kill $grabber 2>/dev/null
echo "after the race at $(date +%T): $(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1)"
walk_stop
echo done
