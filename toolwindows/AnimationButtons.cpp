// The Animation window's buttons: keys added from the current fractal,
// deleted and moved, the run started, paused, continued and aborted, the
// animation loaded, saved and converted, and the window's animation
// chosen. Every button works on the current animation folder; without one
// only Load and Set Anim do anything.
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

// A key is a copy kept in the animation: the animation's own keys are
// never added to it again.
void AddKey(FractalFolder* animation, bool first)
{
    Fractal* source = KeySource();
    if (source == nullptr || source->folder == animation)
        return;
    animation->AddKey(first ? nullptr : animation->currentKey, source, animation);
    RefreshAnimationWindow(nullptr);
}

void Pause()
{
    if (RunningAnimationFractal == nullptr || AnimationPauseState != 0)
        return;
    PauseAnimation();
    PostToMainFrame(UM_PROGRESS, (WPARAM)RunningAnimationFractal, 0);
}

}  // namespace

bool HandleAnimationButton(int id)
{
    if ((id < 507 || id > 516) && id != 528 && id != 529 && id != 531)
        return false;
    FractalFolder* animation = CurrentAnimationFolder;
    switch (id) {
    case 514:
        g_AnimationWindowHooks.load();
        return true;
    case 531:
        SelectAnimationFolder(CurrentFolder);
        return true;
    case 513:
        AbortAnimation();
        return true;
    case 528:
        Pause();
        return true;
    case 529:
        ContinueAnimation();
        return true;
    default:
        break;
    }
    if (animation == nullptr)
        return true;
    switch (id) {
    case 507:
    case 508:
        AddKey(animation, id == 508);
        break;
    case 509:
        animation->DeleteKey(animation->currentKey, true);
        RefreshAnimationWindow(nullptr);
        break;
    case 510:
    case 511:
        animation->MoveKey(animation->currentKey, id == 510 ? -1 : 1);
        RefreshAnimationWindow(nullptr);
        break;
    case 512:
        StartAnimation();
        break;
    case 515:
        g_AnimationWindowHooks.save(animation);
        break;
    case 516:
        ConvertAnimation(animation);
        break;
    default:
        break;
    }
    return true;
}
