// TEMPORARY until the camera helpers are in main.
#include "animation/Animation.h"
int Animation::InterpolateCamera(Fractal*, Fractal*, Fractal*, double, int) { return 0; }
int Animation::InterpolateObserver(Fractal*, int, double) { return 0; }
