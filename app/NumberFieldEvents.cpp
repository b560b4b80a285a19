// The relative camera controls on the toolkit's number fields and sliders.
// A relative slider is idle between movements (its drag base unset): the
// first track or step saves the camera state; each live commit of the
// movement moves the camera from that state without an undo step, the
// final one records the step; afterwards the field shows its rest value.
#include "app/NumberFieldEvents.h"

#include "document/Fractal.h"
#include "document/Selection.h"
#include "ui/Control.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/TrackBar.h"
#include "view3d/CameraControls.h"

namespace {

// The number slider of a trackbar when its field is a camera control.
PNumberSlider* CameraSlider(PControl* trackBar, const CameraControl** control)
{
    if (trackBar == nullptr || trackBar->typeId != CT_NUMBERSLIDER_TRACK)
        return nullptr;
    PNumberSlider* s = static_cast<PTrackBar*>(trackBar)->slider;
    *control = s != nullptr && s->edit != nullptr ? FindCameraControl(s->edit->controlId) : nullptr;
    return *control != nullptr ? s : nullptr;
}

// Saves the camera when the slider's movement begins.
void BeginMovement(PNumberSlider* s, const CameraControl& control)
{
    Fractal* f = CurrentFractal();
    if (s->dragBase == NO_DRAG_BASE && f != nullptr)
        SaveCameraControlState(f, control);
}

void ShowRest(HWND field, double rest)
{
    if (!IsWindow(field))
        return;
    PTypedObject* object = WindowObject(field);
    if (object != nullptr && (object->typeId == CT_NUMBEREDIT || object->typeId == CT_NUMBERSLIDER_EDIT))
        static_cast<PNumberEdit*>(object)->SetValue(rest);
}

}  // namespace

void CameraFieldCommitted(HWND field, int id, double value, int source, int commit, int unchanged)
{
    const CameraControl* control = FindCameraControl(id);
    Fractal* f = CurrentFractal();
    if (control == nullptr || f == nullptr)
        return;
    if (source == 0) {
        ApplySliderCameraValue(f, *control, value, commit, unchanged);
        return;
    }
    if (commit != 1)
        return;
    ApplyTypedCameraValue(f, *control, value, commit, unchanged);
    ShowRest(field, control->rest);
}

void CameraSliderTrack(PControl* trackBar, int controlId, int position, bool final)
{
    const CameraControl* control = nullptr;
    if (PNumberSlider* s = CameraSlider(trackBar, &control))
        BeginMovement(s, *control);
    OnSliderTrack(trackBar, controlId, position, final);
}

void CameraSliderStep(PControl* trackBar, int controlId, int position)
{
    const CameraControl* control = nullptr;
    PNumberSlider* s = CameraSlider(trackBar, &control);
    if (s != nullptr)
        BeginMovement(s, *control);
    OnSliderStep(trackBar, controlId, position);
    if (s != nullptr)
        s->edit->SetValue(control->rest);
}
