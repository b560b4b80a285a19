#!/usr/bin/env python3
# Installs the colormap of the X window WINDOW (a decimal id, as xdotool
# prints them) on its screen, as a window manager does for the window with
# the focus: a GUI test's X display has no window manager, and on an
# indexed screen the server shows every window through the installed
# colormap alone. Prints "installed" when the window has a colormap of its
# own (a program's private one) and it is now installed, "default" when
# the window uses the screen's default colormap. Exit code 1 when the
# display or the window cannot be read.
#   xcolormap.py WINDOW
import ctypes
import ctypes.util
import sys


class XWindowAttributes(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
        ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
        ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
        ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
        ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p),
    ]


def main(window):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XDefaultColormapOfScreen.restype = ctypes.c_ulong
    x11.XDefaultColormapOfScreen.argtypes = [ctypes.c_void_p]
    x11.XInstallColormap.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return 1
    attributes = XWindowAttributes()
    if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
        return 1
    if attributes.colormap == x11.XDefaultColormapOfScreen(attributes.screen):
        print("default")
    else:
        x11.XInstallColormap(display, attributes.colormap)
        print("installed")
    x11.XSync(display, 0)
    x11.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1])))
