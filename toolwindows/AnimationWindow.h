// The Animation window's contents: the key frame path (the current
// animation's keys on the timeline, the selected key's name, the buttons
// that follow the run) and the settings of the output. The animation
// reaches the window through g_AnimationShell, which the program binds to
// these functions.
#pragma once

#include "foundation/Seam.h"

class Animation;
class Fractal;
class FractalFolder;
class PControl;

class AnimationPage {
public:
    enum { TIMELINE_TAB = 0, SETTINGS_TAB = 1 };
    // Makes tab n the current one and fills it from the current animation.
    void ShowTab(int n);
    // The window's tab control, null while the window is closed.
    PControl* TabControl() const;

    int currentTab = TIMELINE_TAB;
};
extern AnimationPage g_AnimationPage;

// The window's refresh (the fractal is not used: the window shows the
// current animation).
void RefreshAnimationWindow(Fractal* fractal);
// The key-name field.
void ShowAnimationKeyName(const char* name);
// The timeline selects the key, renews its scroll range and repaints.
void SelectAnimationTimelineKey(Fractal* key);
// The timeline paints its keys again (a key renamed or changed); nothing
// while the window is closed.
void RedrawAnimationTimeline();
// The settings page's name, width and height.
void ShowAnimationSettings(const Animation* animation);
// Start, Pause and Continue enabled (1) or disabled (0); -1 leaves one.
void EnableAnimationButtons(int start, int pause, int cont);

// The buttons (AnimationButtons.cpp), on the window's animation; nothing
// where they need one and there is none.
void AddAnimationKey(bool first);
void DeleteAnimationKey();
// step -1 moves the selected key one place earlier, +1 later.
void MoveAnimationKey(int step);
void StartAnimationRun();
// Only a running animation that is not paused yet.
void PauseAnimationRun();
void SaveAnimationData();
void ConvertAnimationToFolder();

// Binds the window's refresh and its tab change. Called once at start-up.
void BindAnimationWindow();

// The buttons that open the program's file requesters (the animation-data
// file); the application binds them (unbound in tests and tools they do
// nothing).
#define ANIMATION_WINDOW_HOOKS_SLOTS(REQUIRED, OPTIONAL)    \
    REQUIRED(load, int())                                   \
    REQUIRED(save, int(FractalFolder* animation))
SEAM_TABLE(AnimationWindowHooks, ANIMATION_WINDOW_HOOKS_SLOTS);
extern AnimationWindowHooks g_AnimationWindowHooks;
