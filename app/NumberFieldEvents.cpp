// Number-field and slider notifications. A relative slider is idle between
// movements; the first track or step saves the camera state and the start
// value, tracking moves the camera without undo steps, and the closing
// step records one, puts the thumb back to the middle and shows the
// field's rest value. Absolute sliders map their thumb onto the field.
#include "app/NumberFieldEvents.h"

#include <math.h>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "toolwindows/RequestRouting.h"
#include "view3d/CameraControls.h"

Fractal* (*g_NumberFieldFractal)() = nullptr;

namespace {

const double kLn100 = 4.605170185988091;

Fractal* Target()
{
    if (g_NumberFieldFractal)
        return g_NumberFieldFractal();
    return CurrentFolder != nullptr ? CurrentFolder->currentFractal : nullptr;
}

double Clamp(const NumberFieldView& f, double v)
{
    return v < f.Minimum() ? f.Minimum() : v > f.Maximum() ? f.Maximum() : v;
}

// The value of an absolute slider at a thumb position.
double AbsoluteValue(NumberSliderView& s, int position)
{
    double p = position;
    if (s.Logarithmic()) {
        const double e = s.Exponent();
        p = (exp(p / (1000 / e)) - 1) * 1000 / (exp(e) - 1);
    }
    NumberFieldView& f = s.Field();
    return f.Minimum() + (f.Maximum() - f.Minimum()) * p / 1000;
}

// The value of a relative slider at a thumb position, its movement begun
// (state saved) when it was idle.
double RelativeValue(NumberSliderView& s, int position, Fractal* fractal, const CameraControl* control)
{
    NumberFieldView& f = s.Field();
    if (s.StartValue() == SLIDER_IDLE) {
        double start = 0;
        f.Value(&start);
        s.StartValue() = start;
        if (fractal && control)
            SaveCameraControlState(fractal, *control);
    }
    double v;
    if (s.ScaleMode() == SLIDER_RELATIVE_LOG)
        v = (exp(position * kLn100 / 1000) - 1) / 99 * s.Range() + 1;
    else
        v = (position - 500) * s.Range() / 500 + s.StartValue();
    return Clamp(f, v);
}

bool DiffersFromShown(NumberFieldView& f, double v)
{
    double shown;
    if (!f.Value(&shown))
        return true;
    return f.IsInteger() ? (long long)v != (long long)shown : fabs(v - shown) > 0.001;
}

}  // namespace

void OnNumberFieldCommitted(NumberFieldView& field, int final, int record, int recordOnly)
{
    double value = 0;
    const bool number = field.Value(&value);
    if (number) {
        const double clamped = Clamp(field, value);
        if (clamped != value) {
            field.ShowValue(clamped);
            value = clamped;
        }
    }
    const int id = field.ControlId();
    HandleEntryChanged(&field, id, record, recordOnly);
    if (final != 1 || !number)
        return;
    const CameraControl* control = FindCameraControl(id);
    Fractal* fractal = Target();
    if (!control || !fractal)
        return;
    ApplyTypedCameraValue(fractal, *control, value, record, recordOnly);
    field.ShowValue(control->rest);
}

void OnSliderTrack(NumberSliderView& s, int position, int record)
{
    s.LastPosition() = position;
    if (s.IsPlainTrackbar())
        return;
    NumberFieldView& f = s.Field();
    if (s.ScaleMode() == SLIDER_ABSOLUTE) {
        f.ShowValue(AbsoluteValue(s, position));
        OnNumberFieldCommitted(f, 0, record, 0);
        return;
    }
    Fractal* fractal = Target();
    const CameraControl* control = FindCameraControl(f.ControlId());
    const double v = RelativeValue(s, position, fractal, control);
    const bool changed = DiffersFromShown(f, v);
    if (changed) {
        f.ShowValue(v);
        OnNumberFieldCommitted(f, 0, record, 0);
    } else {
        OnNumberFieldCommitted(f, 0, record, 1);
    }
    if (fractal && control)
        ApplySliderCameraValue(fractal, *control, v, record, changed ? 0 : 1);
}

void OnSliderStep(NumberSliderView& s, int position, int record)
{
    s.LastPosition() = -9999.0;
    if (s.IsPlainTrackbar())
        return;
    NumberFieldView& f = s.Field();
    if (s.ScaleMode() == SLIDER_ABSOLUTE) {
        f.ShowValue(AbsoluteValue(s, position));
        OnNumberFieldCommitted(f, 1, record, 0);
        return;
    }
    Fractal* fractal = Target();
    const CameraControl* control = FindCameraControl(f.ControlId());
    const bool running = s.StartValue() != SLIDER_IDLE;
    const double v = RelativeValue(s, position, fractal, control);
    if (fractal && control)
        ApplySliderCameraValue(fractal, *control, v, running ? record : 0, 0);
    s.StartValue() = SLIDER_IDLE;
    s.SetThumb(500);
    f.ShowValue(control ? control->rest : v);
}
