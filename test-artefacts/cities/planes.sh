#!/bin/bash
# A race on San Francisco from the grid through courseview (the race scene
# at 320 x 240, the auto-pilot driving, no credit): a fresh sample data tree,
# then every frame drawn and one kept every 30 frames until the goal. The
# planes' pairs start at course points 333 to 353, from about frame 9600 on.
# Run it from a built tree with DISPLAY set to an X server (Xvfb :5 -screen
# 0 1920x1080x24); OUT names its folder (default /tmp/planes). Needs
# ImageMagick for the PNGs.
cd "$(dirname "$0")/../.."
: "${DISPLAY:?set DISPLAY to an X server}"
out=${OUT:-/tmp/planes}
rm -rf "$out"; mkdir -p "$out/data" "$out/shots"
build/tools/mkdata/mkdata "$out/data" > "$out/mkdata.txt" 2>&1 || { echo "mkdata failed" >&2; exit 1; }
(cd "$out/data" && exec "$OLDPWD/build/tools/courseview/courseview" 3 --frames 11000 --shot-every 30 \
    --out "$out/shots/sf") > "$out/out.txt" 2>&1 || { echo "courseview failed" >&2; exit 1; }
# The frames about the planes at twice the size.
for f in "$out"/shots/sf_9[6-9]??.bmp "$out"/shots/sf_10???.bmp; do
    [ -e "$f" ] && convert "$f" -scale 200% "${f%.bmp}.png"
done
echo "done: $(tail -1 "$out/out.txt")"
