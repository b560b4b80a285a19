// Program-wide colour cycling as its window shows and sets it: on or off,
// the direction, the speed, and the tick of the last step (the main
// frame's cycling timer moves the current palette by it).
#pragma once
#include <windows.h>

class Fractal;

// On or off, its direction and its speed in palette entries per second,
// and the tick of the last step.
struct ColourCycling {
    int running;
    int up;
    double speed;
    DWORD lastTick;
};
extern ColourCycling g_ColourCycling;

// "&Colorcycling" (665) and "Cycle &upwards" (666) take the check box's
// new state (a missing check box toggles the switch); starting counts the
// first step from now. False for other ids.
bool HandleColourCyclingButton(int id);
// The speed, the running and the upwards check boxes; nothing while the
// window is closed.
void RefreshColorCyclingWindow(Fractal* fractal);
