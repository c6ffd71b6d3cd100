# The screen read through Xlib, for the drive scripts' helpers: fast enough to
# poll several times a second on a loaded machine, which a grab through xwd
# and ImageMagick is not.
import ctypes
import ctypes.util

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


def open_display():
    """The display of $DISPLAY and its root window, or (None, 0)."""
    d = X.XOpenDisplay(None)
    return (d, X.XDefaultRootWindow(d)) if d else (None, 0)


def grab(d, root, x, y, w, h):
    """The rectangle's pixels (4 bytes each, blue first) and the bytes per
    row, or (None, 0)."""
    p = X.XGetImage(d, root, x, y, w, h, 0xFFFFFFFF, 2)
    if not p:
        return None, 0
    im = ctypes.cast(p, ctypes.POINTER(XImage)).contents
    buf = ctypes.string_at(im.data, im.bytes_per_line * h)
    bpl = im.bytes_per_line
    X.XFree(im.data)
    X.XFree(p)
    return buf, bpl
