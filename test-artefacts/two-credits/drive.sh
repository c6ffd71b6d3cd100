#!/bin/bash
# Two credits on one cabinet as a newcomer plays them: a coin, the screens
# left to their countdowns, the race to its time-up; the after-race screens grabbed.
# Run it with DISPLAY set to an X server; OUT names its folder (default
# /tmp/two-credits) and GRAB a command that writes the screen to the PPM file
# it is given (no grabs without it).
cd "$(dirname "$0")/../.."
: "${DISPLAY:?set DISPLAY to an X server}"
out=${OUT:-/tmp/two-credits}
export RACEGAME_WORK_DIR=$out/work
rm -rf "$RACEGAME_WORK_DIR" $out/shots; mkdir -p $out/shots
./run.sh > $out/out.txt 2> $out/err.txt &
RUN=$!
echo $RUN > $out/run.pid
cmds="$RACEGAME_WORK_DIR/jvs-commands"
count() { local n; n=$(grep -c "$1" $out/err.txt 2>/dev/null); echo "${n:-0}"; }
for credit in 1 2; do
    # Coins until the select menu of this credit starts.
    for i in $(seq 120); do
        [ "$(count 'start SELECT MENU')" -ge $credit ] && break
        [ -p "$cmds" ] && echo "coin 0 1" > "$cmds"
        sleep 10
    done
    echo "credit $credit: select menu at $(date +%T)"
    for i in $(seq 300); do [ "$(count 'start clSeqRaceSingleThread')" -ge $credit ] && break; sleep 2; done
    echo "credit $credit: race at $(date +%T)"
    n=0
    for i in $(seq 400); do
        [ "$(count 'start clSeqContinueThread')" -ge $credit ] && break
        [ -n "${GRAB:-}" ] && $GRAB $out/shots/c${credit}_$(printf %03d $n).ppm; n=$((n+1))
        sleep 3
    done
    echo "credit $credit: continue at $(date +%T)"
    # Leave the continue screen to its countdown: the credit ends, and the
    # next coin starts a new one in the attract that follows.
    seen=$(grep -a -c "\] start" $out/err.txt)
    for i in $(seq 300); do
        last=$(grep -a "\] start" $out/err.txt | tail -1)
        now=$(grep -a -c "\] start" $out/err.txt)
        [ "$now" -gt "$seen" ] && ! echo "$last" | grep -q "SELECT MENU\|clSeqContinue" && break
        sleep 2
    done
    echo "credit $credit: after the continue, $(grep -a '\] start' $out/err.txt | tail -1) at $(date +%T)"
    sleep 5
done
for c in $(pgrep -P $RUN); do kill $c; done
sleep 3
kill $RUN 2>/dev/null
echo done
