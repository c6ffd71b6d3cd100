#!/usr/bin/env python3
# A newcomer's steering: keeps the car in the middle of the tarmac it sees and
# leans into the course's bends. Reads a band of the game window below the
# horizon, beside the own car, and writes the wheel to the board simulator's
# command pipe about ten times a second, until the pipe goes or a signal comes.
#   DISPLAY=:5 steer.py JVS_COMMANDS [BIAS]
# BIAS (-1..1, default 0) is the wheel held into the bends: the sample London
# turns one way nearly all the lap, Chicago runs straight between corners
# both ways (0 there).
import ctypes
import ctypes.util
import signal
import sys
import time

X = ctypes.CDLL(ctypes.util.find_library('X11'))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XFree.argtypes = [ctypes.c_void_p]


class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.c_void_p), ('byte_order', ctypes.c_int),
                ('bitmap_unit', ctypes.c_int), ('bitmap_bit_order', ctypes.c_int),
                ('bitmap_pad', ctypes.c_int), ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int),
                ('bits_per_pixel', ctypes.c_int)]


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


def main():
    pipe = sys.argv[1]
    bias = float(sys.argv[2]) if len(sys.argv) > 2 else 0.0
    d = X.XOpenDisplay(None)
    if not d:
        sys.exit('steer.py: no display')
    root = X.XDefaultRootWindow(d)
    running = [True]
    signal.signal(signal.SIGTERM, lambda *_: running.__setitem__(0, False))
    out = open(pipe, 'w')
    side = side_before = 0.0
    while running[0]:
        p = X.XGetImage(d, root, 0, TOP, WIDTH, ROWS, 0xFFFFFFFF, 2)
        if not p:
            time.sleep(0.1)
            continue
        im = ctypes.cast(p, ctypes.POINTER(XImage)).contents
        buf = ctypes.string_at(im.data, im.bytes_per_line * ROWS)
        bpl = im.bytes_per_line
        X.XFree(im.data)
        X.XFree(p)
        left = right = 0
        for y in range(0, ROWS, 8):
            row = y * bpl
            for x in range(0, WIDTH, 4):
                if CAR_LEFT <= x < CAR_RIGHT:
                    continue
                o = row + 4 * x
                if tarmac(buf[o], buf[o + 1], buf[o + 2]):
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
