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
import ctypes
import ctypes.util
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


# The map's top right corner on the course screen (walk.sh's walk_course_colour).
BOX = (748, 181, 34, 34)


def mean(d, root):
    x, y, w, h = BOX
    p = X.XGetImage(d, root, x, y, w, h, 0xFFFFFFFF, 2)
    if not p:
        return None
    im = ctypes.cast(p, ctypes.POINTER(XImage)).contents
    buf = ctypes.string_at(im.data, im.bytes_per_line * h)
    bpl = im.bytes_per_line
    X.XFree(im.data)
    X.XFree(p)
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
    d = X.XOpenDisplay(None)
    if not d:
        sys.exit('course.py: no display')
    root = X.XDefaultRootWindow(d)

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
