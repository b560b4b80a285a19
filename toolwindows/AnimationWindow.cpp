// The Animation window shows the current animation, not the current
// fractal: its timeline lists the keys, the settings page the output. Only
// the shown page's controls exist, so every writer looks its control up and
// does nothing while the page (or the window) is not there.
#include "toolwindows/AnimationWindow.h"

#include <windows.h>

#include "document/Animation.h"
#include "animation/AnimationRun.h"
#include "animation/CurrentAnimation.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/controls/ComboBox.h"
#include "ui/widgets/TabControl.h"
#include "ui/widgets/Timeline.h"

AnimationPage g_AnimationPage;

namespace {

enum {
    TAB_CONTROL = 502,
    TIMELINE = 503,
    KEY_NAME = 506,
    START = 512,
    WIDTH = 520,
    HEIGHT = 521,
    START_FRAME = 522,
    END_FRAME = 523,
    NAME = 524,
    THREE_D = 525,
    INTERPOLATION = 527,
    PAUSE = 528,
    CONTINUE = 529,
    SAVE_MODE = 530,
    FRAMES_PER_SECOND = 532,
};

// The pixels per frame of the timeline's scale entries.
const int kFrameSteps[] = {1, 2, 4, 6, 8, 12, 16, 20};

PFrameWindow* Window()
{
    ToolWindowEntry* row = FindToolWindowEntry(WID_ANIM);
    return row != nullptr && row->definition != nullptr && row->definition->slot != nullptr ? *row->definition->slot
                                                                                            : nullptr;
}

PTimeline* Timeline()
{
    PControl* control = FindControlIn(Window(), TIMELINE);
    return control != nullptr && control->typeId == CT_TIMELINE ? static_cast<PTimeline*>(control) : nullptr;
}

void FillTimeline(FractalFolder* animation)
{
    PTimeline* timeline = Timeline();
    if (timeline == nullptr)
        return;
    timeline->SetDotPenColor(140, 140, 140);
    timeline->SetFillColor1(100, 100, 100);
    timeline->SetFillColor2(0, 0, 255);
    timeline->SetFillColor3(255, 0, 0);
    timeline->SetAnimation(animation != nullptr ? &animation->keys : nullptr);
    for (int i = 0; i < (int)(sizeof kFrameSteps / sizeof kFrameSteps[0]); i++)
        if (kFrameSteps[i] == timeline->pixelsPerFrame && timeline->combo != nullptr)
            timeline->combo->SetCurSel(i);
    timeline->selected = animation != nullptr ? animation->currentKey : nullptr;
    timeline->hover = nullptr;
    timeline->UpdateScrollRange(-1);
    timeline->ScrollIntoView();
    timeline->Invalidate();
    WriteControlText(KEY_NAME, animation != nullptr && animation->currentKey != nullptr ? animation->currentKey->name
                                                                                         : "");
    // Pause and Continue answer only a running animation.
    bool running = RunningAnimationFractal != nullptr;
    EnableAnimationButtons(running ? 0 : 1, running ? 1 : 0, running ? 1 : 0);
}

void FillSettings(FractalFolder* animation)
{
    if (animation == nullptr)
        return;
    ShowAnimationSettings(animation);
    WriteControlNumber(START_FRAME, animation->Startframe);
    WriteControlNumber(END_FRAME, animation->Endframe);
    WriteControlCheck(THREE_D, animation->Dimension != 0);
    // Modes past "Spline" interpolate as splines do.
    WriteControlSelection(INTERPOLATION, animation->Interpolation > 0 ? 1 : 0);
    WriteControlSelection(SAVE_MODE, animation->Savemode == 1 ? 1 : 0);
    WriteControlNumber(FRAMES_PER_SECOND, animation->FPS);
    WriteSliderLabels(FRAMES_PER_SECOND, "1", "45", "90");
}

}  // namespace

PControl* AnimationPage::TabControl() const
{
    PControl* control = FindControlIn(Window(), TAB_CONTROL);
    return control != nullptr && control->typeId == CT_TABCONTROL ? control : nullptr;
}

void AnimationPage::ShowTab(int n)
{
    currentTab = n == SETTINGS_TAB ? SETTINGS_TAB : TIMELINE_TAB;
    PTabControl* tab = static_cast<PTabControl*>(TabControl());
    if (tab == nullptr)
        return;
    // The tab control builds the page's controls and deletes the other's.
    if (tab->GetCurSel() != currentTab)
        tab->SelectPage(currentTab);
    if (currentTab == TIMELINE_TAB)
        FillTimeline(CurrentAnimationFolder);
    else
        FillSettings(CurrentAnimationFolder);
}

void RefreshAnimationWindow(Fractal*)
{
    g_AnimationPage.ShowTab(g_AnimationPage.currentTab);
}

void ShowAnimationKeyName(const char* name)
{
    WriteControlText(KEY_NAME, name != nullptr ? name : "");
}

void SelectAnimationTimelineKey(Fractal* key)
{
    PTimeline* timeline = Timeline();
    if (timeline == nullptr)
        return;
    timeline->selected = key;
    timeline->hover = nullptr;
    timeline->UpdateScrollRange(-1);
    timeline->ScrollIntoView();
    timeline->Invalidate();
}

void RedrawAnimationTimeline()
{
    if (PTimeline* timeline = Timeline())
        timeline->Invalidate();
}

void ShowAnimationSettings(const Animation* animation)
{
    if (animation == nullptr)
        return;
    WriteControlText(NAME, animation->AnimName);
    WriteControlNumber(WIDTH, animation->Width);
    WriteControlNumber(HEIGHT, animation->Height);
}

void EnableAnimationButtons(int start, int pause, int cont)
{
    const int ids[3] = {START, PAUSE, CONTINUE};
    const int states[3] = {start, pause, cont};
    for (int i = 0; i < 3; i++)
        if (states[i] >= 0)
            EnableToolControl(ids[i], states[i] != 0);
}

void BindAnimationWindow()
{
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_ANIM))
        row->refresh = &RefreshAnimationWindow;
}
