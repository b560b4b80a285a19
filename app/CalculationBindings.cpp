/*
 * Fills global function slots with the handlers that answer them, so a slot's caller needs no
 * direct call to the view, texture or animation code. Each binder only assigns, so it must run
 * before its slots are first called.
 */
#include "app/CalculationBindings.h"

#include "animation/AnimationRun.h"
#include "animation/AnimationShell.h"
#include "animation/CurrentAnimation.h"
#include "calc/Textures.h"
#include "calc/task/TaskHooks.h"
#include "document/DocumentHooks.h"
#include "document/FormulaSlot.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "view3d/Draw3D.h"
#include "view3d/OpenGLRenderer.h"

void BindDraw3D()
{
    g_TaskHooks.draw3D = &Draw3D;
}

void BindTextureRelease()
{
    g_ReleaseTextureUser = [](Fractal* owner, int slot, const void* holder) {
        ReleaseTextureUser(owner, slot, holder);
        // Runs after the release, so a texture that just lost its last user can go too.
        PurgeUnusedTextures();
    };
}

void BindAttractorDisplayDeletion()
{
    g_DeleteAttractorDisplay = &DeleteAttractorDisplay;
}

void BindAnimationHooks()
{
    g_TaskHooks.runningAnimationFractal = [] { return RunningAnimationFractal; };
    g_RunningAnimationFractal = [] { return RunningAnimationFractal; };
    // A pause state left set counts as paused only while an animation runs.
    g_AnimationPaused = [] { return RunningAnimationFractal != nullptr && AnimationPauseState != 0; };
    g_DeleteAnimationKey = [](FractalFolder* folder, Fractal* key, bool ask) { return folder->DeleteKey(key, ask); };
    // A deleted animation is no longer the one the Animation window edits.
    g_FolderDestroyed = [](FractalFolder* folder) {
        if (CurrentAnimationFolder == folder) {
            // Cleared before the refresh, so the window is not refreshed with the deleted folder
            // still current.
            CurrentAnimationFolder = nullptr;
            g_AnimationShell.refreshWindow();
        }
    };
}
