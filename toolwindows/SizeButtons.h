// The Fractal Size window's buttons: the preset sizes of the picture and
// of the work area, Apply with the typed width and height, the scroll-bar
// switch and whether the layers of a layered fractal follow.
#pragma once

#include "foundation/Seam.h"

#include <stdint.h>

class Fractal;

// "Change other layers as well": layers follow a new size of their
// layered fractal (registry "Properties", "SizeApplyToAll").
extern int g_SizeApplyToAll;

// The sizes typed into the window's fields, waiting for Apply: the
// picture's and the work area's. Showing the window sets them to the
// fractal's sizes.
struct TypedSizes {
    int32_t width, height, workWidth, workHeight;
};
extern TypedSizes g_TypedSize;

// The picture (and with layersToo the layers) resized without its window:
// what a test or tool without fractal windows gets; 0, or -1 when it failed.
int ResizePictureOnly(Fractal* fractal, int width, int height, int layersToo);

// What the size commands need of the fractal windows; the application binds
// it (unbound in tests and tools the picture is resized without its
// window).
#define SIZE_WINDOW_HOOKS_SLOTS(REQUIRED, OPTIONAL)                                                          \
    /* Gives the picture (and with layersToo the layers) the size and the */                                 \
    /* window follows; 0, or -1 when it failed. */                                                           \
    REQUIRED(resizePicture, int(Fractal* fractal, int width, int height, int layersToo), &ResizePictureOnly)
SEAM_TABLE(SizeWindowHooks, SIZE_WINDOW_HOOKS_SLOTS);
extern SizeWindowHooks g_SizeWindowHooks;

// A preset size (its index in the window's presets) given to the picture
// or to the work area of the current fractal's base fractal.
void ApplyPresetSize(int index, bool workArea);
// Apply: the typed size of the page given to the picture or the work area;
// nothing while either side typed is no positive size.
void ApplyTypedSize(bool workArea);
