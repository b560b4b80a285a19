// What the relative camera fields and sliders do besides the toolkit's
// own number-field and slider behaviour: a typed value moves the camera
// (or light, or the widget's radius) once and the field shows its rest
// value again; a slider movement saves the camera when it begins, moves it
// from there live and records one undo step at its end, its field at rest
// afterwards. The toolkit calls these through its handler table.
#pragma once

#include <windows.h>

class PControl;

// A number field's commit, after the request handlers (NumberFieldCommitted
// of the handler table): source 1 typed, 0 from its slider.
void CameraFieldCommitted(HWND field, int id, double value, int source, int commit, int unchanged);
// The trackbar notifications: the movement's start saves the camera state,
// then the toolkit's own slider behaviour, which commits through the field.
void CameraSliderTrack(PControl* trackBar, int controlId, int position, bool final);
void CameraSliderStep(PControl* trackBar, int controlId, int position);
