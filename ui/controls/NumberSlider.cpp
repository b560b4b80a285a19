// The number slider: its two parts, the thumb-value mappings of its three
// modes and the slider notifications that end in the field's commit.
#include "ui/controls/NumberSlider.h"

#include <math.h>
#include <string>

#include "ui/Font.h"
#include "ui/Toolkit.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/TrackBar.h"

namespace {

// Takes the smaller of h and one text line plus 8 pixels, so the field never grows taller than its
// text needs. With a charHeight of 13, h = 30 gives 21 and h = 18 stays 18. Without a GUI font the
// line counts as 0.
int EditHeight(int h)
{
    const float line = GuiFont() != NULL ? GuiFont()->charHeight + 8 : 0;
    return (int)(h < line ? h : line);
}

// The lower limit is tested first, so it wins if the limits are crossed. A NaN fails both
// comparisons and passes through unchanged.
double ClampTo(double v, double low, double high)
{
    return v < low ? low : v > high ? high : v;
}

std::string FieldText(PNumberEdit* edit)
{
    char buffer[TEXT_BUFFER_SIZE];
    edit->GetText(buffer);
    return buffer;
}

PNumberSlider* SliderOf(PControl* trackBar)
{
    // The type id is what makes the cast below valid: the constructor sets CT_NUMBERSLIDER_TRACK
    // and the bar's slider pointer together. Other bars give NULL.
    if (trackBar == NULL || trackBar->typeId != CT_NUMBERSLIDER_TRACK)
        return NULL;
    return static_cast<PTrackBar*>(trackBar)->slider;
}

}  // namespace

double AbsoluteSliderValue(int p, double minimum, double maximum, int logScale, double b)
{
    double q = p;
    // The curve keeps both ends in place: p = 0 gives 0 and p = 1000 gives 1000. In between it
    // lags, so with b = 2 the middle p = 500 gives q = 268.9, or 26.9 in a range of 0 to 100. A
    // curvature of 0 would divide by zero and is mapped linearly.
    if (logScale == 1 && b != 0)
        q = 1000 * (exp(p * b / 1000) - 1) / (exp(b) - 1);
    return minimum + (maximum - minimum) * q / 1000;
}

// The inverse of AbsoluteSliderValue. The linear position is cut to an integer before the
// logarithm is applied, so a round trip can lose a little. With limits 0 and 100 and b = 2, x = 27
// gives first 270 and then 501.
int AbsoluteSliderPosition(double x, double minimum, double maximum, int logScale, double b)
{
    // Equal limits leave no distance to divide by, so the thumb stays at the start.
    if (maximum == minimum)
        return 0;
    int p = (int)((x - minimum) * 1000 / (maximum - minimum));
    if (logScale == 1 && b != 0)
        p = (int)(log((exp(b) - 1) * p / 1000 + 1) * 1000 / b);
    return p;
}

double RelativeSliderValue(int mode, int p, double span, double base)
{
    // The factor (100^(p/1000) - 1) / 99 runs from 0 to 1, so the value runs from 1 to 1 + span
    // and base plays no part. At p = 500 the factor is 9/99, so a span of 22 gives 3.
    if (mode == NS_MAGNITUDE)
        return (exp(p * log(100.0) / 1000) - 1) / 99 * span + 1;
    return (p - 500) * span / 500 + base;
}

// Solves the magnitude mapping at p = 500 for the span: x = 3 gives 2 x 99 / 9 = 22, and x = 1
// gives 0.
double MagnitudeSpan(double x)
{
    // 99 / (100^0.5 - 1) = 11: the middle of the thumb maps back to x.
    return (x - 1) * 99 / (exp(log(100.0) * 500 / 1000) - 1);
}

PNumberSlider::PNumberSlider(PFrameWindow* ownerWindow, HWND parent, const char* labelText, int editId,
                             int sliderId, int left, int top, int w, int h, double minimum, double maximum,
                             double sliderSpan, int decimals, int editWidth, int kind, int sliderMode,
                             DWORD sliderStyle, bool withLabels, int log, double curvature)
    : slider(NULL), edit(NULL), layoutMode(true), mode(sliderMode), dragBase(NO_DRAG_BASE),
      minimumSpan(minimum), span(sliderSpan), logScale(log), logCurvature(curvature)
{
    Attach(NULL, CT_NUMBERSLIDER, ownerWindow, editId, left, top, w, h, parent, false, false);
    slider = new PLabeledSlider(ownerWindow, parent, labelText, sliderId, left, top, w - editWidth, h,
                                sliderStyle, withLabels);
    PTrackBar* bar = slider->trackBar;
    // In magnitude mode the field's lower limit is 1, where that mapping starts. The minimum
    // argument then serves only as minimumSpan, the smallest span OnSliderStep leaves behind.
    edit = new PNumberEdit(ownerWindow, parent, NULL, editId, 0, left + w - editWidth, bar->y, editWidth,
                           EditHeight(h), mode == NS_MAGNITUDE ? 1.0 : minimum, maximum, kind, decimals);
    // These ids and back pointers tie the two parts to this object. SliderOf depends on the pair
    // set on the bar.
    bar->typeId = CT_NUMBERSLIDER_TRACK;
    bar->slider = this;
    edit->typeId = CT_NUMBERSLIDER_EDIT;
    edit->companion = this;
    // The relative modes rest at 500, the position that maps back to the base value. An absolute
    // thumb gets its place from SetValue.
    if (mode != NS_ABSOLUTE)
        bar->SetPos(500);
}

PNumberSlider::~PNumberSlider()
{
    delete edit;
    delete slider;
}

PTrackBar* PNumberSlider::TrackBar()
{
    return slider->trackBar;
}

// The absolute mappings read the limits from the field on each call, so they follow at once. The
// thumb is not moved here; a SetValue with moveSlider does that. minimumSpan keeps its value from
// the constructor.
void PNumberSlider::SetRange(double minimum, double maximum)
{
    edit->minimum = minimum;
    edit->maximum = maximum;
    span = maximum - minimum;
}

HDWP PNumberSlider::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    if (!layoutMode) {
        hdwp = slider->SetBounds(left, top, w, h, show, enable, hdwp);
    } else {
        // KEEP_CURRENT is a marker, not a width: subtracting the field's width would turn it into
        // an ordinary number.
        const int barWidth = w == KEEP_CURRENT ? KEEP_CURRENT : w - edit->width;
        // The slider must be placed before the field, because the field's position and height are
        // read from the bar afterwards.
        hdwp = slider->SetBounds(left, top, barWidth, h, show, enable, hdwp);
        PTrackBar* bar = TrackBar();
        hdwp = edit->SetBounds(bar->x + bar->width, bar->y, KEEP_CURRENT, EditHeight(bar->height), show,
                               enable, hdwp);
    }
    x = slider->x;
    y = slider->y;
    width = layoutMode ? slider->width + edit->width : slider->width;
    height = slider->height;
    return hdwp;
}

void PNumberSlider::Show(int visible)
{
    edit->Show(visible);
    slider->Show(visible);
}

void PNumberSlider::Enable(int enabled)
{
    edit->Enable(enabled);
    slider->Enable(enabled);
}

bool PNumberSlider::IsActive()
{
    return slider->IsActive();
}

void PNumberSlider::SetFocus()
{
    edit->SetFocus();
}

PFrameWindow* PNumberSlider::GetOwner()
{
    return slider->GetOwner();
}

bool PNumberSlider::Contains(PControl* control)
{
    return slider->Contains(control) || edit->Contains(control);
}

void PNumberSlider::SetValue(double x, bool setText, bool moveSlider)
{
    if (moveSlider && mode == NS_ABSOLUTE)
        TrackBar()->SetPos(AbsoluteSliderPosition(x, edit->minimum, edit->maximum, logScale, logCurvature));
    if (setText)
        edit->SetValue(x);
    // Runs even when the text is left alone, so that a thumb resting at 500 stands for x.
    if (mode == NS_MAGNITUDE)
        span = MagnitudeSpan(x);
}

void OnSliderTrack(PControl* trackBar, int controlId, int position, bool final)
{
    if (trackBar == NULL)
        return;
    // Kept for each track bar, before the test for a number slider. OnSliderStep overwrites it
    // with -9999, which lies outside the thumb's positions.
    static_cast<PTrackBar*>(trackBar)->lastReported = position;
    PNumberSlider* s = SliderOf(trackBar);
    if (s == NULL)
        return;
    PNumberEdit* field = s->edit;
    if (s->mode == NS_ABSOLUTE) {
        // The thumb is already where the user holds it. Moving it from the value could shift it,
        // since the inverse mapping truncates.
        s->SetValue(AbsoluteSliderValue(position, field->minimum, field->maximum, s->logScale, s->logCurvature),
                    true, false);
        OnNumberFieldCommitted(field, 0, final, 0);
        return;
    }
    // The base is read once, at the first notification of a drag, and kept until OnSliderStep
    // clears it. With base 10 and span 5, positions 600 and 700 give 11 and 12; reading the field
    // anew each time would add up to 13. If the text is no number, the field's stored value is
    // used.
    if (s->dragBase == NO_DRAG_BASE && !ScanNumber(FieldText(field).c_str(), &s->dragBase))
        s->dragBase = field->value;
    const double v = ClampTo(RelativeSliderValue(s->mode, position, s->span, s->dragBase), field->minimum,
                             field->maximum);
    const double shown = field->GetValue();
    // Integer fields compare what they can show, so movement within one integer is no change.
    // Other fields ignore differences up to 0.001.
    const bool changed =
        field->kind == NK_INTEGER ? SaturatedInteger(shown) != SaturatedInteger(v) : fabs(shown - v) > 0.001;
    if (changed) {
        field->SetValue(v);
        OnNumberFieldCommitted(field, 0, final, 0);
    } else {
        // The call is made for an unchanged value too, so that final still gets through when a
        // drag ends where it stood. The last argument tells the two cases apart.
        OnNumberFieldCommitted(field, 0, final, 1);
    }
}

void OnSliderStep(PControl* trackBar, int controlId, int position)
{
    if (trackBar == NULL)
        return;
    static_cast<PTrackBar*>(trackBar)->lastReported = -9999.0;
    PNumberSlider* s = SliderOf(trackBar);
    if (s == NULL)
        return;
    PNumberEdit* field = s->edit;
    const std::string before = FieldText(field);
    if (s->mode == NS_ABSOLUTE) {
        s->SetValue(AbsoluteSliderValue(position, field->minimum, field->maximum, s->logScale, s->logCurvature),
                    true, false);
        // One commit for each step that changed the value.
        if (FieldText(field) != before)
            OnNumberFieldCommitted(field, 0, 1, 0);
        return;
    }
    // A base that is still set means that this step ends a drag. The last position must then be
    // mapped from the drag's own base, as the field already shows the dragged value.
    const bool dragging = s->dragBase != NO_DRAG_BASE;
    double base = s->dragBase;
    if (!dragging && !ScanNumber(before.c_str(), &base))
        base = field->value;
    const double v = ClampTo(RelativeSliderValue(s->mode, position, s->span, base), field->minimum,
                             field->maximum);
    field->SetValue(v);
    // The base is cleared and the thumb centred only after v is computed. The next step or drag
    // then starts from the new value.
    s->dragBase = NO_DRAG_BASE;
    s->TrackBar()->SetPos(500);
    if (s->mode == NS_MAGNITUDE) {
        // The closed form of MagnitudeSpan: v = 3 gives 22. At v = 1 the span would be 0 and the
        // thumb could not leave 1, hence the lower bound.
        s->span = 11 * (v - 1);
        if (s->span < s->minimumSpan)
            s->span = s->minimumSpan;
    }
    // The end of a drag has committed already.
    if (!dragging && FieldText(field) != before)
        OnNumberFieldCommitted(field, 0, 1, 0);
}
