#!/bin/bash
# A race on Chicago from the grid through courseview (the race scene at
# 320 x 240, the auto-pilot driving, no credit): a fresh sample data tree,
# then every frame drawn and one kept every 5 frames; the frames while the
# player is on the elevated train's stretch (course points 224 to 233) are
# kept as PNGs at twice the size. Run it from a built tree with DISPLAY set
# to an X server (Xvfb :5 -screen 0 1920x1080x24); OUT names its folder
# (default /tmp/train). Needs ImageMagick for the PNGs.
cd "$(dirname "$0")/../.."
: "${DISPLAY:?set DISPLAY to an X server}"
out=${OUT:-/tmp/train}
rm -rf "$out"; mkdir -p "$out/data" "$out/shots"
build/tools/mkdata/mkdata "$out/data" > "$out/mkdata.txt" 2>&1 || { echo "mkdata failed" >&2; exit 1; }
(cd "$out/data" && exec "$OLDPWD/build/tools/courseview/courseview" 1 --frames "${FRAMES:-8000}" --shot-every 5 \
    --out "$out/shots/chi") > "$out/out.txt" 2>&1 || { echo "courseview failed" >&2; exit 1; }
# The 60-frame steps on which the player was on points 222 to 233.
read -r first last < <(awk '$1 == "frame" && $6 >= 222 && $6 <= 233 { if (!f) f = $2; l = $2 }
    END { print f - 60, l + 60 }' "$out/out.txt")
for f in "$out"/shots/chi_*.bmp; do
    n=$(basename "$f" .bmp); n=$((10#${n#chi_}))
    if [ "$n" -ge "$first" ] && [ "$n" -le "$last" ]; then convert "$f" -scale 200% "${f%.bmp}.png"; fi
    rm "$f"
done
echo "done: frames $first to $last; $(grep -c '^frame' "$out/out.txt") steps"
