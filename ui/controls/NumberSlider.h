// PNumberSlider: a number field at the right of a labelled slider, both
// showing one value. The thumb maps to the value absolutely (linearly or
// logarithmically between the field's limits) or, in the two relative
// modes, around the value the field held when the thumb was taken: the
// thumb rests in the middle and returns there after each step.
#pragma once

#include "ui/Control.h"

class PLabeledSlider;
class PNumberEdit;
class PTrackBar;

enum NumberSliderMode { NS_ABSOLUTE = 0, NS_RELATIVE = 1, NS_MAGNITUDE = 2 };

// dragBase while no relative drag runs.
const double NO_DRAG_BASE = -765847.1236821;

class PNumberSlider : public PControl {
public:
    PNumberSlider(PFrameWindow* owner, HWND parent, const char* labelText, int editId, int sliderId,
                  int x, int y, int w, int h, double minimum, double maximum, double span,
                  int decimals, int editWidth, int kind, int mode, DWORD sliderStyle,
                  bool withLabels, int logScale, double logCurvature);
    ~PNumberSlider() override;

    // In layout mode the field follows the bar at its right; otherwise only
    // the bar is placed (the field has a grid cell of its own).
    HDWP SetBounds(int x, int y, int w, int h, int show, int enable, HDWP hdwp) override;
    void Show(int visible) override;
    void Enable(int enabled) override;
    bool IsActive() override;
    void SetFocus() override;
    PFrameWindow* GetOwner() override;
    bool Contains(PControl* control) override;

    // The field's limits; span becomes their difference.
    void SetRange(double minimum, double maximum);
    void SetLayoutMode(bool on) { layoutMode = on; }
    // Moves the thumb to x (absolute mode, with moveSlider) and shows x in
    // the field (with setText); a magnitude slider re-centres its span.
    void SetValue(double x, bool setText, bool moveSlider);
    PTrackBar* TrackBar();

    PLabeledSlider* slider;
    PNumberEdit* edit;
    bool layoutMode;
    int mode;
    double dragBase;
    double minimumSpan;
    double span;
    int logScale;
    double logCurvature;
};

// The value mappings of the thumb (positions 0 .. 1000).
// Absolute: between minimum and maximum, with logScale over the curvature
// b so that equal thumb steps give growing value steps.
double AbsoluteSliderValue(int p, double minimum, double maximum, int logScale, double b);
int AbsoluteSliderPosition(double x, double minimum, double maximum, int logScale, double b);
// Relative: (p - 500) x span / 500 added to base. Magnitude: 1 .. 1 + span,
// growing exponentially from the middle.
double RelativeSliderValue(int mode, int p, double span, double base);
// The magnitude span that puts value x at the middle of the thumb.
double MagnitudeSpan(double x);

// The holder's trackbar notifications: a thumb drag (final at its end) and
// the steps (line, page, top, bottom, end of tracking). For a number
// slider's bar they map the position to the value and commit it through the
// field: a drag commits live, a step once when it changed the value.
void OnSliderTrack(PControl* trackBar, int controlId, int position, bool final);
void OnSliderStep(PControl* trackBar, int controlId, int position);
