#!/bin/bash
# One credit on one city as a newcomer plays it through the board simulator:
# a coin, the car decided by the accelerator, the colour left to its
# countdown, the wheel turned to the city on the course screen, then the race
# with the accelerator held from the countdown on, the wheel steered by what
# the screen shows (steer.py) and NITRO pressed three times, once per bottle;
# the race grabbed every 2 s or so until the after-race screens.
#   DISPLAY=:5 test-artefacts/cities/drive.sh CITY [OUT]
# CITY: london, chicago, newyork or sanfrancisco; OUT (default /tmp/cities-CITY)
# receives the work folder, the game's output and shots/*.png.
city=${1:?city}
here=$(cd "$(dirname "$0")" && pwd)
source "$(dirname "$0")/../walk.sh"
turns=$(walk_course_turns "$city") || { echo "unknown city $city" >&2; exit 2; }
# London's sample road bends the same way all the lap: the wheel leans into it.
bias=0
[ "$city" = london ] && bias=0.05
walk_start "${2:-/tmp/cities-$city}"

walk_credit
echo "select menu at $(date +%T)"
sleep 8; walk_grab select-car
# The accelerator decides the car; the colour is left to its countdown (a
# press while its swatches fly in is not read).
walk_pedal; sleep 4; walk_grab select-colour
walk_course_screen
walk_grab course-london
for t in $turns; do walk_course_step "$t"; done
walk_grab "course-$city"
sleep 0.5; walk_pedal
walk_wait 'start clSeqRaceSingleThread' 300 || { echo "no race"; walk_stop; exit 1; }
echo "race at $(date +%T)"
# The accelerator held through the countdown (the burn-out) and the race.
walk_board "analog 1 ffff"
python3 "$here/steer.py" "$WALK_CMDS" "$bias" &
steer=$!
# A loaded machine draws a few frames a second and the race clock counts
# frames: the race can take twenty minutes. NITRO once per bottle; a press
# while a shot still burns is not read, so each is held for a few grabs.
n=0
for _ in $(seq 1500); do
    [ "$(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1 | grep -c clSeqRaceSingle)" -eq 0 ] && break
    case $n in 40 | 120 | 200) walk_board "button nitro 1" ;; 45 | 125 | 205) walk_board "button nitro 0" ;; esac
    walk_grab "race-$(printf %04d $n)"; n=$((n + 1))
    sleep 2
done
kill $steer 2>/dev/null
wait $steer 2>/dev/null
walk_board "analog 1 0"
echo "after the race at $(date +%T): $(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1)"
walk_stop
echo done
