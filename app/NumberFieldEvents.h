// The three notifications of number fields and sliders: a committed field
// (typed, or changed by its slider), a dragged thumb and the other slider
// moves. Besides passing every change on to the request handlers they make
// the relative sliders and fields that move a 3D camera, a light or the
// camera widget. The routines work on the two small views below, which
// the toolkit's number field and number slider implement.
#pragma once

class Fractal;

// A number field as the routines see it.
class NumberFieldView {
public:
    virtual ~NumberFieldView() {}
    virtual int ControlId() const = 0;
    virtual bool IsInteger() const = 0;
    virtual double Minimum() const = 0;
    virtual double Maximum() const = 0;
    // The typed number; false when the text is no number.
    virtual bool Value(double* value) const = 0;
    virtual void ShowValue(double value) = 0;
};

// The idle mark of a relative slider's start value.
const double SLIDER_IDLE = -765847.1236821;

// Slider scale modes.
enum { SLIDER_ABSOLUTE = 0, SLIDER_RELATIVE_LINEAR = 1, SLIDER_RELATIVE_LOG = 2 };

// A number slider: its field, its trackbar (0..1000, middle 500) and its
// scale.
class NumberSliderView {
public:
    virtual ~NumberSliderView() {}
    virtual NumberFieldView& Field() = 0;
    // A plain trackbar has no field and reports only its position.
    virtual bool IsPlainTrackbar() const = 0;
    virtual int ScaleMode() const = 0;
    virtual bool Logarithmic() const = 0;    // absolute sliders
    virtual double Exponent() const = 0;     // of the logarithmic absolute scale
    virtual double Range() const = 0;        // relative sliders
    virtual double& StartValue() = 0;        // SLIDER_IDLE while no movement runs
    virtual double& LastPosition() = 0;      // -9999 after a step
    virtual void SetThumb(int position) = 0;
};

// The field's text was committed (final 1) or changed on the way
// (final 0): the value clamped into the field's limits (and shown when it
// was clamped), the request handlers, then for a final commit of a
// relative camera field the move and the rest value.
void OnNumberFieldCommitted(NumberFieldView& field, int final, int record, int recordOnly);
// The thumb dragged to position.
void OnSliderTrack(NumberSliderView& slider, int position, int record);
// Any other move of the thumb (keys, a click in the channel, the release).
void OnSliderStep(NumberSliderView& slider, int position, int record);

// The fractal the fields act on (null: the current one).
extern Fractal* (*g_NumberFieldFractal)();
