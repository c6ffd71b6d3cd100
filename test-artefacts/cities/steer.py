#!/usr/bin/env python3
# A newcomer's steering: keeps the car in the middle of the tarmac it sees and
# leans into the course's bends. Reads a band of the game window below the
# horizon, beside the own car, and writes the wheel to the board simulator's
# command pipe about ten times a second, until the pipe goes or a signal comes.
# At night (New York: a dark sky over the road) the tarmac is told apart by
# the night road's own greys.
#   DISPLAY=:5 steer.py JVS_COMMANDS [BIAS]
# BIAS (-1..1, default 0) is the wheel held into the bends: the sample London
# turns one way nearly all the lap, Chicago runs straight between corners
# both ways (0 there).
import signal
import sys
import time

from xscreen import grab, open_display


# The game window is 1360 x 768 at the screen's corner. The band lies on the
# road a few car lengths ahead, under the horizon and above the gauges; the
# own car covers its middle.
WIDTH, TOP, ROWS = 1360, 425, 40
CAR_LEFT, CAR_RIGHT = 470, 890


def tarmac(b, g, r):
    # Asphalt and the cars on it: dark and nearly grey. Pavements, kerbs,
    # walls and lane lines are lighter or coloured.
    v = max(r, g, b)
    return v < 95 and v - min(r, g, b) < 28


def night_tarmac(b, g, r):
    # At night the asphalt is a dark neutral grey, and blue-grey where the
    # cars' lamps light it; the pavement beside it is a lighter neutral grey,
    # the walls a darker blue and what lies beyond black.
    v = max(r, g, b)
    return (28 <= v < 56 and v - min(r, g, b) < 10) or (45 <= v < 110 and 8 <= b - r < 30)


# The city is taken for night once this many pictures have shown the
# buildings and sky above the road mostly dark (but not all black, as a fade
# or a blank screen is); by day next to nothing there is that dark.
SKY_TOP, SKY_ROWS = 160, 160
NIGHT_PICTURES = 10


def dark_sky(buf, bpl):
    s = [y * bpl + 4 * x for y in range(0, SKY_ROWS, 16) for x in range(0, WIDTH, 8)]
    dark = sum(1 for o in s if max(buf[o], buf[o + 1], buf[o + 2]) < 45)
    return 0.4 * len(s) < dark < 0.97 * len(s)


def main():
    pipe = sys.argv[1]
    bias = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
    d, root = open_display()
    if not d:
        sys.exit('steer.py: no display')
    running = [True]
    signal.signal(signal.SIGTERM, lambda *_: running.__setitem__(0, False))
    out = open(pipe, 'w')
    side = side_before = 0.0
    road = tarmac
    nights = 0
    while running[0]:
        if nights < NIGHT_PICTURES:
            sky, sky_bpl = grab(d, root, 0, SKY_TOP, WIDTH, SKY_ROWS)
            if sky and dark_sky(sky, sky_bpl):
                nights += 1
                if nights == NIGHT_PICTURES:
                    road = night_tarmac
                    print('steer.py: night', file=sys.stderr, flush=True)
        buf, bpl = grab(d, root, 0, TOP, WIDTH, ROWS)
        if not buf:
            time.sleep(0.1)
            continue
        samples = [(x, y * bpl + 4 * x) for y in range(0, ROWS, 8) for x in range(0, WIDTH, 4)
                   if not CAR_LEFT <= x < CAR_RIGHT]
        left = right = 0
        for x, o in samples:
            if road(buf[o], buf[o + 1], buf[o + 2]):
                if x < CAR_LEFT:
                    left += 1
                else:
                    right += 1
        total = left + right
        # More tarmac on one side: the car has drifted to the other; steer
        # back. The picture follows the wheel late (the camera trails the
        # car), so a pull by the drift alone weaves from kerb to kerb: the
        # drift's change damps it.
        side_before = side
        if total > 20:
            side = 0.6 * side + 0.4 * (right - left) / total
        # The car answers small turns at speed: the sample London's bends
        # take a tenth of the wheel or less.
        steer = bias + 0.2 * side + 0.4 * (side - side_before)
        steer = max(-0.25, min(0.25, steer))
        value = int(0x8000 + steer * 0x7FFF)
        try:
            out.write('analog 0 %x\n' % max(0, min(0xFFFF, value)))
            out.flush()
        except OSError:
            break
        time.sleep(0.08)
    try:
        out.write('analog 0 8000\n')
        out.close()
    except OSError:
        pass


if __name__ == '__main__':
    main()
