# shellcheck shell=bash
# Shared steps of the drive scripts beside it, sourced by them: ./run.sh
# started in the background with its own work folder, the board simulator's
# command pipe, the screen lines of standard error, and window grabs.
# Needs DISPLAY (an X server, for example Xvfb :5 -screen 0 1920x1080x24),
# ImageMagick's convert and xwd (x11-apps); the development keys need xdotool.
: "${DISPLAY:?set DISPLAY to an X server}"
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

# walk_start OUT [run.sh arguments]: a fresh work folder under OUT, the game
# started there; its output goes to OUT/out.txt and OUT/err.txt.
walk_start() {
    WALK_OUT=$1; shift
    export RACEGAME_WORK_DIR=$WALK_OUT/work
    rm -rf "$RACEGAME_WORK_DIR" "$WALK_OUT/shots"
    mkdir -p "$WALK_OUT/shots"
    ./run.sh "$@" > "$WALK_OUT/out.txt" 2> "$WALK_OUT/err.txt" &
    WALK_RUN=$!
    WALK_CMDS=$RACEGAME_WORK_DIR/jvs-commands
}

# walk_restart [run.sh arguments]: the game started again on the same work
# folder (what the menus saved is kept by ./run.sh).
walk_restart() {
    ./run.sh "$@" > "$WALK_OUT/out2.txt" 2> "$WALK_OUT/err2.txt" &
    WALK_RUN=$!
}

# walk_board LINE: one line to the board simulator (once its pipe exists).
walk_board() {
    for _ in $(seq 600); do [ -p "$WALK_CMDS" ] && break; sleep 0.5; done
    echo "$1" > "$WALK_CMDS"
}

# walk_count TEXT [FILE]: how many lines of standard error hold TEXT.
walk_count() {
    local n
    n=$(grep -a -c -- "$1" "${2:-$WALK_OUT/err.txt}" 2>/dev/null)
    echo "${n:-0}"
}

# walk_wait TEXT SECONDS [N] [FILE]: waits until TEXT is on N lines (default 1);
# false on time-out.
walk_wait() {
    local _
    for _ in $(seq "$2"); do
        [ "$(walk_count "$1" "${4:-}")" -ge "${3:-1}" ] && return 0
        kill -0 "$WALK_RUN" 2>/dev/null || return 1
        sleep 1
    done
    return 1
}

# walk_grab NAME: the game window (1360 x 768 at the screen's corner) as
# OUT/shots/NAME.png at 640 x 360.
walk_grab() {
    xwd -root -silent | convert xwd:- -crop 1360x768+0+0 +repage -resize 640x360 \
        "$WALK_OUT/shots/$1.png"
}

# walk_crop NAME X Y W H: a box of the game window at full size, for
# patterns that a scaled picture would blur.
walk_crop() {
    xwd -root -silent | convert xwd:- -crop "$4x$5+$2+$3" +repage "$WALK_OUT/shots/$1.png"
}

# walk_mean X Y W H: the mean colour "R G B" of a box of the game window.
walk_mean() {
    xwd -root -silent | convert xwd:- -crop "$3x$4+$1+$2" +repage -scale '1x1!' \
        -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:
}

# walk_pedal: the accelerator floored for 0.4 s and released, as a player
# decides on the select screens.
walk_pedal() { walk_board "analog 1 ffff"; sleep 0.4; walk_board "analog 1 0"; }

# walk_credit: a coin every 10 s until the select menu has started (at most
# ten minutes, for a slow first boot).
walk_credit() {
    for _ in $(seq 60); do
        [ "$(walk_count 'start SELECT MENU')" -ge 1 ] && break
        walk_board "coin 0 1"
        sleep 10
    done
}

# walk_near "R G B" "R G B" [LIMIT]: the two colours within LIMIT (default
# 60), summed over the channels.
walk_near() {
    local a=($1) b=($2) d=0 i
    for i in 0 1 2; do d=$((d + (a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]))); done
    [ $d -lt "${3:-60}" ]
}

# walk_differs "R G B" "R G B": the two colours more than 40 apart.
walk_differs() {
    local a=($1) b=($2) d=0 i
    for i in 0 1 2; do d=$((d + (a[i] > b[i] ? a[i] - b[i] : b[i] - a[i]))); done
    [ $d -gt 40 ]
}

# walk_course_colour CITY: the mean colour "R G B" of the map's top right
# corner (748, 181, 34 x 34) on the course screen with CITY chosen; false for
# an unknown city.
walk_course_colour() {
    case $1 in
        london) echo "90 92 90" ;; chicago) echo "56 58 49" ;; newyork) echo "66 40 24" ;;
        sanfrancisco) echo "49 36 78" ;;
        *) return 1 ;;
    esac
}

# walk_course CITY: waits until the course screen has opened on London (its
# card above the map, a mean of about (152, 106, 147), and the map's dark
# shade of (215, 221, 212) in its top left corner, (86, 88, 84)), then, for
# another city, holds the wheel until the map shows CITY (cities/course.py):
# right for Chicago and New York, left for San Francisco (the round wraps,
# so one step back). London is left as it opens. False for an unknown city,
# or when the screen or the city did not show.
walk_course() {
    local colour
    colour=$(walk_course_colour "$1") || return 1
    for _ in $(seq 240); do
        walk_near "$(walk_mean 436 170 20 16)" "86 88 84" && walk_near "$(walk_mean 540 70 130 110)" "152 106 147" && break
        sleep 0.5
    done
    case $1 in
        london) return 0 ;;
        sanfrancisco) python3 test-artefacts/cities/course.py "$WALK_CMDS" "$colour" 0 ;;
        *) python3 test-artefacts/cities/course.py "$WALK_CMDS" "$colour" ;;
    esac
}

# walk_to_race CITY: a credit into CITY's race as a newcomer plays it: a coin,
# the car decided by the accelerator, the colour left to its countdown (a
# press while its swatches fly in is not read), the course screen turned to
# CITY, then the accelerator held from the countdown on (the burn-out).
# Grabs select-car, select-colour and course-CITY. False when no race started
# within 5 minutes.
walk_to_race() {
    walk_credit
    echo "select menu at $(date +%T)"
    sleep 8; walk_grab select-car
    walk_pedal; sleep 4; walk_grab select-colour
    walk_course "$1" || echo "$1 not found on the course screen"
    walk_grab "course-$1"
    sleep 0.5; walk_pedal
    walk_wait 'start clSeqRaceSingleThread' 300 || { echo "no race"; return 1; }
    echo "race at $(date +%T)"
    walk_board "analog 1 ffff"
}

# walk_key KEY...: development keyboard keys pressed on the game window,
# each held long enough for a slow frame to see it (WALK_HOLD seconds).
walk_key() {
    xdotool mousemove 680 384
    local k
    for k in "$@"; do xdotool keydown "$k"; sleep "${WALK_HOLD:-0.6}"; xdotool keyup "$k"; sleep 0.5; done
}

# walk_stop: the game and its simulators stopped (run.sh's children first).
walk_stop() {
    local c
    for c in $(pgrep -P "$WALK_RUN"); do kill "$c" 2>/dev/null; done
    sleep 3
    kill "$WALK_RUN" 2>/dev/null
    wait "$WALK_RUN" 2>/dev/null
}
