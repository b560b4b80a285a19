// Picking a complex formula parameter with the mouse: while the row's pick
// button is down, the point under the mouse in a fractal window becomes the
// parameter's value (the fractal recalculates while a button is held); a
// button release keeps it with an undo step, a right press restores the
// value from before the pick.
#pragma once

#include "foundation/Seam.h"

#include <windows.h>

class Fractal;
class PControl;
class PFrameWindow;
class PNumberEdit;

class ComplexParameterPicker {
public:
    virtual ~ComplexParameterPicker() {}

    // Starts the pick for the parameter values re, im of the fractal,
    // shown in the two fields; button is the row's pick button.
    void Start(Fractal* target, PControl* pickButton, double* re, double* im, PNumberEdit* reField,
               PNumberEdit* imField);
    // Ends the pick from the fractal window: cancel restores the values,
    // else the pick is recorded; the fractal recalculates either way.
    void Apply(int cancel, PFrameWindow* window);
    // Forgets a running pick without recording or restoring (its row goes).
    void End();
    // Shows a picked point in the row's fields.
    void ShowValues(double re, double im);

    HCURSOR cursor = nullptr;
    PControl* button = nullptr;
    double* real = nullptr;
    double* imaginary = nullptr;
    double savedReal = 0, savedImaginary = 0;
    PNumberEdit* realField = nullptr;
    PNumberEdit* imaginaryField = nullptr;
    Fractal* fractal = nullptr;
    int active = 0;

    // The fractal windows' side, bound by the application: arms (on) or
    // disarms the mouse moves that write the point under the mouse.
    Required<void(ComplexParameterPicker* picker, bool on)> armMouse{"armMouse"};
};
extern ComplexParameterPicker g_ComplexParameterPicker;
