#!/usr/bin/env python3
# Turns the course screen to one city with the wheel held, as a player does
# on a slow cabinet: the wheel held to one side steps the course every 20-odd
# frames; it is let go as soon as the map's top right corner shows the
# city's ground colour (a late picture that lets it step past only costs a
# round of the four cities, held again). Reads the window with Xlib
# (fast enough to poll ten times a second on a loaded machine, which a
# grab through xwd and ImageMagick is not).
#   DISPLAY=:5 course.py JVS_COMMANDS "R G B" [WHEEL]
# WHEEL: the wheel's value while held (`analog 0 WHEEL`), default ffff (right);
# 0 turns it left, the short way to San Francisco.
# Exits 0 once the colour has held for a second, 1 after 60 s without it.
import sys
import time

from xscreen import grab, open_display


# The map's top right corner on the course screen (walk.sh's walk_course_colour).
BOX = (748, 181, 34, 34)


def mean(d, root):
    x, y, w, h = BOX
    buf, bpl = grab(d, root, x, y, w, h)
    if buf is None:
        return None
    s = [0, 0, 0]
    for j in range(h):
        for i in range(w):
            o = j * bpl + 4 * i
            s[0] += buf[o + 2]
            s[1] += buf[o + 1]
            s[2] += buf[o]
    return [v / (w * h) for v in s]


def near(a, b, limit=40):
    return a is not None and sum(abs(x - y) for x, y in zip(a, b)) < limit


def main():
    out = open(sys.argv[1], 'w')
    want = [float(v) for v in sys.argv[2].split()]
    hold = sys.argv[3] if len(sys.argv) > 3 else 'ffff'
    d, root = open_display()
    if not d:
        sys.exit('course.py: no display')

    def wheel(v):
        out.write('analog 0 %s\n' % v)
        out.flush()

    start = time.time()
    held = False
    since = None
    while time.time() - start < 60:
        m = mean(d, root)
        if near(m, want):
            if held:
                wheel('8000')
                held = False
            since = since or time.time()
            if time.time() - since > 1.0:
                return 0
        else:
            since = None
            if not held:
                wheel(hold)
                held = True
        time.sleep(0.1)
    wheel('8000')
    return 1


if __name__ == '__main__':
    sys.exit(main())
