// What the Animation window's buttons do: keys added from the current
// fractal, deleted and moved, the run started, paused, continued and
// aborted, the animation loaded, saved and converted, and the window's
// animation chosen. Their rows name these actions (AnimationBindings.cpp).
// Every button works on the current animation folder; without one only
// Load, Set Anim and the run's own buttons do anything.
#include "document/Animation.h"
#include "animation/AnimationRun.h"
#include "animation/CurrentAnimation.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Selection.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/ControlValues.h"

SEAM_GLOBAL(AnimationWindowHooks, g_AnimationWindowHooks);

namespace {

// The fractal a new key copies: the base of the current fractal (a layer
// brings its layered fractal).
Fractal* KeySource()
{
    Fractal* current = CurrentFractal();
    return current != nullptr ? GetBaseFractal(current) : nullptr;
}

}  // namespace

// A key is a copy kept in the animation: the animation's own keys are
// never added to it again.
void AddAnimationKey(bool first)
{
    FractalFolder* animation = CurrentAnimationFolder;
    Fractal* source = KeySource();
    if (animation == nullptr || source == nullptr || source->folder == animation)
        return;
    animation->AddKey(first ? nullptr : animation->currentKey, source, animation);
    RefreshAnimationWindow(nullptr);
}

void DeleteAnimationKey()
{
    if (FractalFolder* animation = CurrentAnimationFolder) {
        animation->DeleteKey(animation->currentKey, true);
        RefreshAnimationWindow(nullptr);
    }
}

void MoveAnimationKey(int step)
{
    if (FractalFolder* animation = CurrentAnimationFolder) {
        animation->MoveKey(animation->currentKey, step);
        RefreshAnimationWindow(nullptr);
    }
}

void StartAnimationRun()
{
    if (CurrentAnimationFolder != nullptr)
        StartAnimation();
}

void PauseAnimationRun()
{
    if (RunningAnimationFractal == nullptr || AnimationPauseState != 0)
        return;
    PauseAnimation();
    PostToMainFrame(UM_PROGRESS, (WPARAM)RunningAnimationFractal, 0);
}

void SaveAnimationData()
{
    if (FractalFolder* animation = CurrentAnimationFolder)
        g_AnimationWindowHooks.save(animation);
}

void ConvertAnimationToFolder()
{
    if (FractalFolder* animation = CurrentAnimationFolder)
        ConvertAnimation(animation);
}
