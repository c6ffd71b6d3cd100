#!/bin/bash
# The scene, authored and car effects on the sample data, through
# tools/courseview: a generated data tree, one run per picture from the
# course point where the effect stands, the frames kept as 640 x 360 PNGs.
#   DISPLAY=:5 test-artefacts/effects/drive.sh [OUT]
# COURSEVIEW names the courseview binary (default build/tools/courseview/
# courseview); MKDATA the mkdata binary. The pictures in this folder came
# from a courseview built with WIDTH, HEIGHT = 1120, 630 (the game's render
# size) in tools/courseview/CourseView.h: the lens flare's sprites are laid
# out in render pixels, so at the tool's own 320 x 240 they cover most of
# the picture. Needs ImageMagick's convert.
: "${DISPLAY:?set DISPLAY to an X server}"
cd "$(dirname "$0")/../.." || exit 1
top=$PWD
out=${1:-/tmp/effects}
cv=${COURSEVIEW:-$top/build/tools/courseview/courseview}
mk=${MKDATA:-$top/build/tools/mkdata/mkdata}
rm -rf "$out"; mkdir -p "$out/data" "$out/shots"
"$mk" "$out/data" > "$out/mkdata.txt" 2>&1 || exit 1
cd "$out/data" || exit 1
# run NAME CITY FRAMES EVERY [courseview options]: the frames as NAME_<frame>.png.
run() {
    local name=$1 city=$2 frames=$3 every=$4; shift 4
    "$cv" "$city" --frames "$frames" --shot-every "$every" --out "$out/shots/$name" "$@" > "$out/$name.txt" 2>&1
    for b in "$out/shots/$name"_*.bmp; do
        [ -e "$b" ] && convert "$b" -resize 640x360 "${b%.bmp}.png" && rm "$b"
    done
}
# Drop shadows and the way into Chicago's dark stretch (points 218-238,
# under the elevated track).
run chicago-shadows Chicago 1800 50 --start-point 212
# Out of the dark stretch.
run chicago-tone-out Chicago 1300 50 --start-point 235
# San Francisco's low sun over the north-west streets before the planes
# (points about 210-265): the glow, the flare and the blocks that hide it.
run sanfrancisco-sun SanFrancisco 1060 2 --start-point 205
# From the grid: the fountain near point 23, then NITRO from frame 1150 (the
# speed lines, then the depth of field).
run chicago-grid Chicago 1500 50 --nitro 1150:1500
# The flag (point 146).
run chicago-flag Chicago 1100 50 --start-point 141
# The leaves (293).
run chicago-leaves Chicago 1100 50 --start-point 289
# The fireworks (from 350) and the confetti (from 354).
run chicago-finish Chicago 1500 50 --start-point 348
# The flash (started at 378), short: every four frames.
run chicago-flash Chicago 800 4 --start-point 376
# New York at night: the street steam (points 20-50), every ten frames.
run newyork-steam NewYork 1100 10 --start-point 20
# From the grid: the oncoming traffic from point 10 on.
run newyork-grid NewYork 1500 50
# The raced cars' head lamps from the fixed roadside views.
run newyork-roadside NewYork 1500 25 --roadside
# The car effects at full rate on the scene's test cars (--effects): tyre
# marks, sparks, the nitro muffler flames, fire trails and vapour.
run london-car-effects London 900 100 --effects
# The shift fire at the auto-pilot's up-shift of frame 629, nine frames on.
run london-shift-fire London 638 638
echo "pictures in $out/shots"
