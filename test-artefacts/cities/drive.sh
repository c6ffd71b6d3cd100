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
walk_course_colour "$city" > /dev/null || { echo "unknown city $city" >&2; exit 2; }
# London's sample road bends the same way all the lap: the wheel leans into it.
bias=0
[ "$city" = london ] && bias=0.05
walk_start "${2:-/tmp/cities-$city}"

walk_to_race "$city" || { walk_stop; exit 1; }
python3 "$here/steer.py" "$WALK_CMDS" "$bias" &
steer=$!
# A loaded machine draws a few frames a second and the race clock counts
# frames: the race can take twenty minutes. NITRO once per bottle, at the
# wall seconds NITRO_AT after the race's start (default 80, 240 and 400 s); a
# press while a shot still burns is not read, so each is held for 10 s. A
# grab (640 x 360, race-NNNN.png) every 2 s or so. FULL_KEEP=N adds a grab of
# the whole screen every FULL_EVERY s (default 0.3) and keeps the last N of
# them, as full-NNNNN.png at full size once the race is over: the finish's
# short effects need grabs every 0.5 s or faster, which a PNG each could not
# keep up with under load, and a whole race of them would fill the disk.
nitro_at=${NITRO_AT:-80 240 400}
keep=${FULL_KEEP:-0}
t0=$SECONDS
n=0 f=0 last=-2 held=0
while [ "$(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1 | grep -c clSeqRaceSingle)" -eq 1 ]; do
    t=$((SECONDS - t0))
    want=0
    for a in $nitro_at; do [ "$t" -ge "$a" ] && [ "$t" -lt $((a + 10)) ] && want=1; done
    [ "$want" != "$held" ] && walk_board "button nitro $want" && held=$want
    if [ "$t" -ge $((last + 2)) ]; then
        # Beside the dumps, which it would hold up (its scaling takes a
        # second under load).
        if [ "$keep" -gt 0 ]; then walk_grab "race-$(printf %04d $n)" & grab=$!; else walk_grab "race-$(printf %04d $n)"; fi
        n=$((n + 1)); last=$t
    fi
    if [ "$keep" -gt 0 ]; then
        xwd -root -silent > "$WALK_OUT/shots/full-$(printf %05d $f).xwd"
        rm -f "$WALK_OUT/shots/full-$(printf %05d $((f - keep))).xwd"
        f=$((f + 1)); sleep "${FULL_EVERY:-0.3}"
    else
        sleep 1
    fi
    kill -0 "$WALK_RUN" 2>/dev/null || break
done
kill $steer 2>/dev/null
wait $steer ${grab:-} 2>/dev/null
walk_board "analog 1 0"
for x in "$WALK_OUT"/shots/full-*.xwd; do
    [ -e "$x" ] && convert "xwd:$x" -crop 1360x768+0+0 +repage "${x%.xwd}.png" && rm "$x"
done
echo "after the race at $(date +%T): $(grep -a '\] start' "$WALK_OUT/err.txt" | tail -1)"
walk_stop
echo done
