// The Animation window shows the current animation, not the current
// fractal: its timeline lists the keys, the settings page the output (its
// bound rows, AnimationBindings.cpp). Only the shown page's controls exist,
// so every writer does nothing while its page (or the window) is not there.
#include "toolwindows/AnimationWindow.h"

#include <windows.h>

#include "document/Animation.h"
#include "animation/AnimationRun.h"
#include "animation/CurrentAnimation.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/controls/ComboBox.h"
#include "ui/widgets/TabControl.h"
#include "ui/widgets/Timeline.h"

// Showing a page and refreshing it are one path: RefreshAnimationWindow calls ShowTab with the
// remembered tab, which switches the tab control if needed and refills the page from
// CurrentAnimationFolder. The tab number kept here outlives the controls, so it still holds while
// the window is closed.
AnimationPage g_AnimationPage;

namespace {

// The pixels per frame of the timeline's scale entries.
const int kFrameSteps[] = {1, 2, 4, 6, 8, 12, 16, 20};

// The type tag is checked before the cast, so a control of another type counts as no timeline;
// callers must test for null.
PTimeline* Timeline()
{
    PControl* control = g_AnimationKeyFramePath.timeline;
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
    timeline->deleteButton = g_AnimationKeyFramePath.deleteKey;
    // Entry i of the combo stands for kFrameSteps[i]: 6 pixels per frame selects entry 3. A width
    // missing from the table leaves the combo's selection as it was.
    for (int i = 0; i < (int)(sizeof kFrameSteps / sizeof kFrameSteps[0]); i++)
        if (kFrameSteps[i] == timeline->pixelsPerFrame && timeline->combo != nullptr)
            timeline->combo->SetCurSel(i);
    timeline->selected = animation != nullptr ? animation->currentKey : nullptr;
    timeline->hover = nullptr;
    timeline->UpdateScrollRange(-1);
    timeline->ScrollIntoView();
    timeline->Invalidate();
    ShowBoundRows(nullptr, AnimationKeyFramePathTable);
    // Pause and Continue answer only a running animation.
    bool running = RunningAnimationFractal != nullptr;
    // A paused run is not told apart here: during a run both Pause and Continue are enabled, and
    // PauseAnimationRun itself ignores a second pause.
    EnableAnimationButtons(running ? 0 : 1, running ? 1 : 0, running ? 1 : 0);
}

}  // namespace

PControl* AnimationPage::TabControl() const
{
    PControl* control = g_AnimationMain.tab;
    return control != nullptr && control->typeId == CT_TABCONTROL ? control : nullptr;
}

void AnimationPage::ShowTab(int n)
{
    // Any number but SETTINGS_TAB falls back to the timeline, so 2 or -1 gives 0. It is stored
    // before the null test, so a choice made without a tab control is kept for the next call.
    currentTab = n == SETTINGS_TAB ? SETTINGS_TAB : TIMELINE_TAB;
    PTabControl* tab = static_cast<PTabControl*>(TabControl());
    if (tab == nullptr)
        return;
    // The tab control builds the page's controls and deletes the other's.
    if (tab->GetCurSel() != currentTab)
        tab->SelectPage(currentTab);
    // Filling must follow SelectPage, because the controls written to exist only once their page
    // is built. It also runs when the tab did not change, which is what makes a refresh show new
    // data.
    if (currentTab == TIMELINE_TAB)
        FillTimeline(CurrentAnimationFolder);
    else
        ShowBoundRows(nullptr, AnimationSettingsTable);
}

void RefreshAnimationWindow(Fractal*)
{
    g_AnimationPage.ShowTab(g_AnimationPage.currentTab);
}

void ShowAnimationKeyName(const char* name)
{
    ShowTextIn(g_AnimationKeyFramePath.keyName, name != nullptr ? name : "");
}

// Only the timeline's own selection changes here, not the animation's currentKey. The next
// FillTimeline overwrites it from currentKey, so the two must be kept in step elsewhere.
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
    ShowTextIn(g_AnimationSettings.animationName, animation->AnimName);
    ShowNumberIn(g_AnimationSettings.width, animation->Width);
    ShowNumberIn(g_AnimationSettings.height, animation->Height);
}

// Any negative state leaves its button alone: (0, -1, 1) disables Start, skips Pause and enables
// Continue. Buttons that do not exist are passed over.
void EnableAnimationButtons(int start, int pause, int cont)
{
    PControl* const buttons[3] = {g_AnimationKeyFramePath.start, g_AnimationKeyFramePath.pause,
                                  g_AnimationKeyFramePath.continueRun};
    const int states[3] = {start, pause, cont};
    for (int i = 0; i < 3; i++)
        if (states[i] >= 0 && buttons[i] != nullptr)
            buttons[i]->Enable(states[i] != 0);
}

void BindAnimationWindow()
{
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_ANIM))
        row->refresh = &RefreshAnimationWindow;
}
