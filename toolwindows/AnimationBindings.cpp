// The Animation window's binding list (the BIND lines of its table file)
// and the hooks its rows name. The window edits the current animation, not
// the current fractal: nothing is recorded. Frames are as wide as a
// multiple of 4, as video frames take them; the selected key's name is the
// key's own. The buttons name their actions.
#include "animation/AnimationRun.h"
#include "animation/CurrentAnimation.h"
#include "document/Animation.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "ui/Control.h"

namespace {

// A field of the current animation (null without one).
#define ANIMATION(member)                                                                                     \
    [](Fractal*) -> void* {                                                                                   \
        return CurrentAnimationFolder != nullptr ? static_cast<void*>(&CurrentAnimationFolder->member) : nullptr; \
    }

void EditFrameWidth(Fractal*, const ControlBinding& b, const EntryValue& value, int, int)
{
    int32_t* width = static_cast<int32_t*>(b.field(nullptr));
    double typed = 0;
    if (width == nullptr || !ReportedNumber(value, &typed))
        return;
    int whole = TruncateToInt(typed);
    if (whole > 0x7FFFFFF0)
        whole = 0x7FFFFFF0;
    *width = (whole + 3) & ~3;
    ShowNumberIn(g_AnimationSettings.width, *width);
}
const BindingHook kFrameWidthHook = {"FrameWidth", &EditFrameWidth, nullptr};

// The key renamed keeps its name unique only where the user asks.
void EditKeyName(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    FractalFolder* animation = CurrentAnimationFolder;
    if (animation == nullptr || animation->currentKey == nullptr || value.text == nullptr)
        return;
    char name[Animation::NAME_SIZE];
    StoreName(name, value.text);
    animation->currentKey->Rename(name, false);
    RefreshAnimationWindow(nullptr);
}
void ShowKeyName(Fractal*, const ControlBinding&, PControl* control)
{
    FractalFolder* animation = CurrentAnimationFolder;
    ShowTextIn(control, animation != nullptr && animation->currentKey != nullptr ? animation->currentKey->name : "");
}
const BindingHook kKeyNameHook = {"KeyName", &EditKeyName, &ShowKeyName};

// Modes past "Spline" interpolate as splines do.
void ShowInterpolation(Fractal*, const ControlBinding& b, PControl* control)
{
    if (const int32_t* mode = static_cast<const int32_t*>(b.field(nullptr)))
        ShowSelectionIn(control, *mode > 0 ? 1 : 0);
}
const BindingHook kInterpolationHook = {"Interpolation", nullptr, &ShowInterpolation};

// An unknown save mode saves pictures.
void ShowSaveMode(Fractal*, const ControlBinding& b, PControl* control)
{
    if (const int32_t* mode = static_cast<const int32_t*>(b.field(nullptr)))
        ShowSelectionIn(control, *mode == 1 ? 1 : 0);
}
const BindingHook kSaveModeHook = {"SaveMode", nullptr, &ShowSaveMode};

void ShowFrameRate(Fractal* f, const ControlBinding& b, PControl* control)
{
    ShowSliderWithScale(f, b, control, "1", "45", "90");
}
const BindingHook kFrameRateHook = {"FrameRate", nullptr, &ShowFrameRate};

// The buttons: each press runs its action (AnimationButtons.cpp).
PRESS_HOOK(SetAnim, SelectAnimationFolder(CurrentFolder));
PRESS_HOOK(AddKey, AddAnimationKey(false));
PRESS_HOOK(AddFirstKey, AddAnimationKey(true));
PRESS_HOOK(DeleteKey, DeleteAnimationKey());
PRESS_HOOK(KeyUp, MoveAnimationKey(-1));
PRESS_HOOK(KeyDown, MoveAnimationKey(1));
PRESS_HOOK(Start, StartAnimationRun());
PRESS_HOOK(Abort, AbortAnimation());
PRESS_HOOK(Load, g_AnimationWindowHooks.load());
PRESS_HOOK(Save, SaveAnimationData());
PRESS_HOOK(Convert, ConvertAnimationToFolder());
PRESS_HOOK(Pause, PauseAnimationRun());
PRESS_HOOK(Continue, ContinueAnimation());

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/AnimationTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_AnimationBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
