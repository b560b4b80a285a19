// The pick keeps pointers to the stored values of the parameter; the rows
// that show them are deleted with their slot, which ends the pick first
// (ClearFormulaSlotControls), so the pointers never outlive the values.
#include "toolwindows/ComplexPick.h"

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/NumberEdit.h"

// Lets the user pick a complex parameter with the mouse. Start saves the stored pair and arms the
// mouse, Apply ends the pick by keeping or restoring the values, and End drops it without touching
// them. The active flag and the two ParameterPick globals are set and cleared together.
ComplexParameterPicker g_ComplexParameterPicker;
static const SeamRegistration complexPickerSeams([](std::vector<std::string>& unbound) {
    ListUnboundSeams("g_ComplexParameterPicker.armMouse", g_ComplexParameterPicker.armMouse, unbound);
});

namespace {

enum { NOT_SET = -10000 };

// Leaves the button, field and value pointers alone, as Apply still needs the button afterwards.
void Disarm(ComplexParameterPicker* picker)
{
    picker->active = 0;
    ParameterPickActive = 0;
    ParameterPickFractal = nullptr;
    picker->armMouse(picker, false);
}

}  // namespace

void ComplexParameterPicker::Start(Fractal* target, PControl* pickButton, double* re, double* im,
                                   PNumberEdit* reField, PNumberEdit* imField)
{
    fractal = target;
    button = pickButton;
    real = re;
    imaginary = im;
    // Kept for a cancel: with 0.5 stored at the start, Apply(1) writes 0.5 back whatever the pick
    // made of it.
    savedReal = *re;
    savedImaginary = *im;
    realField = reField;
    imaginaryField = imField;
    if (cursor == nullptr)
        cursor = LoadCursor(nullptr, IDC_CROSS);
    active = 1;
    ParameterPickActive = 1;
    ParameterPickFractal = target;
    armMouse(this, true);
}

// Changes only the fields on display; the stored numbers are written elsewhere.
void ComplexParameterPicker::ShowValues(double re, double im)
{
    if (realField != nullptr)
        realField->SetValue(re);
    if (imaginaryField != nullptr)
        imaginaryField->SetValue(im);
}

void ComplexParameterPicker::Apply(int cancel, PFrameWindow* window)
{
    // A second call after the pick has ended does nothing, so no extra undo step is added.
    if (!active || fractal == nullptr)
        return;
    if (cancel) {
        *real = savedReal;
        *imaginary = savedImaginary;
        ShowValues(savedReal, savedImaginary);
    } else {
        // Nothing is written when the pick is accepted: the step is added with the parameter's
        // values as they stand.
        AddUndoStep(fractal, "Complex formula Parameter");
    }
    Fractal* picked = fractal;
    // Needed after a cancel too, as the restored values must be calculated again.
    picked->Recalculate();
    Disarm(this);
    if (button != nullptr && button->hwnd != nullptr)
        SendMessageA(button->hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (picked->task != nullptr) {
        picked->task->dragX = picked->task->dragY = NOT_SET;
    }
    if (window != nullptr && window->hwnd != nullptr)
        SetFocus(window->hwnd);
}

// May be called with no pick running; the pointers are dropped either way.
void ComplexParameterPicker::End()
{
    if (active)
        Disarm(this);
    button = nullptr;
    realField = imaginaryField = nullptr;
    real = imaginary = nullptr;
}
