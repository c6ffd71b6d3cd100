#!/bin/bash
# One credit on New York as a newcomer plays it, through the board
# simulator's command pipe only: a coin, the car taken with the accelerator,
# the wheel turned to New York on the course screen, then the race with the
# accelerator held and the wheel swung now and then towards the pavements
# and their bins; the game window grabbed every 2 s until the race ends.
# Run it with DISPLAY set to an X server (Xvfb :5 -screen 0 1920x1080x24);
# OUT names its folder (default /tmp/particles). Needs xwd and ImageMagick.
cd "$(dirname "$0")/../.."
: "${DISPLAY:?set DISPLAY to an X server}"
out=${OUT:-/tmp/particles}
export RACEGAME_WORK_DIR=$out/work
rm -rf "$RACEGAME_WORK_DIR" "$out/shots"; mkdir -p "$out/shots"
./run.sh > "$out/out.txt" 2> "$out/err.txt" &
RUN=$!
cmds=$RACEGAME_WORK_DIR/jvs-commands
board() {
    for _ in $(seq 600); do [ -p "$cmds" ] && break; sleep 0.5; done
    echo "$1" > "$cmds"
}
count() { local n; n=$(grep -a -c -- "$1" "$out/err.txt" 2>/dev/null); echo "${n:-0}"; }
# The game window (1360 x 768 at the screen's corner), at 640 x 360.
grab() { xwd -root -silent | convert xwd:- -crop 1360x768+0+0 +repage -resize 640x360 "$out/shots/$1.png"; }
mean() {
    xwd -root -silent | convert xwd:- -crop "$3x$4+$1+$2" +repage -scale '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}
near() { [ $(($1 - $2)) -gt -20 ] && [ $(($1 - $2)) -lt 20 ]; }
pedal() { board "analog 1 ffff"; sleep 0.4; board "analog 1 0"; }
stop() {
    for c in $(pgrep -P $RUN); do kill "$c" 2>/dev/null; done
    sleep 3
    kill $RUN 2>/dev/null
    wait $RUN 2>/dev/null
}

for _ in $(seq 60); do
    [ "$(count 'start SELECT MENU')" -ge 1 ] && break
    board "coin 0 1"
    sleep 10
done
echo "select menu at $(date +%T)"
# The accelerator takes the car; the colour is left to its countdown.
sleep 8; pedal
# The course screen opens on London's picture (its map's dark top left corner).
for _ in $(seq 120); do
    read -r r g b <<< "$(mean 436 170 20 16)"
    near "${r:-0}" 86 && near "${g:-0}" 88 && near "${b:-0}" 84 && break
    sleep 0.5
done
sleep 1
# The wheel is read once the screen's countdown runs: the units digit changes.
read -r r0 g0 b0 <<< "$(mean 1285 40 45 40)"
for _ in $(seq 60); do
    read -r r g b <<< "$(mean 1285 40 45 40)"
    near "${r:-0}" "$r0" && near "${g:-0}" "$g0" && near "${b:-0}" "$b0" || break
    sleep 0.3
done
# New York is two to the right of London: short turns (a held wheel repeats).
for _ in 1 2; do board "analog 0 ffff"; sleep 0.3; board "analog 0 8000"; sleep 1.5; done
grab course
sleep 0.5; pedal
for _ in $(seq 300); do [ "$(count 'start clSeqRaceSingleThread')" -ge 1 ] && break; sleep 1; done
echo "race at $(date +%T)"
board "analog 1 ffff"
n=0
for _ in $(seq 400); do
    [ "$(grep -a '\] start' "$out/err.txt" | tail -1 | grep -c clSeqRaceSingle)" -eq 0 ] && break
    # Every 16 s a swing to the left pavement, every 16 s (8 s later) to the right.
    case $((n % 8)) in
        2) board "analog 0 3000" ;; 3) board "analog 0 8000" ;;
        6) board "analog 0 d000" ;; 7) board "analog 0 8000" ;;
    esac
    grab "race-$(printf %03d $n)"; n=$((n + 1))
    sleep 2
done
board "analog 1 0"
echo "after the race at $(date +%T): $(grep -a '\] start' "$out/err.txt" | tail -1)"
stop
echo done
