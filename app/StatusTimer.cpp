// Timer 1000 (every 100 ms) moves a quaternion's probe cross-hair with
// Control, refreshes the status bar's progress, elapsed and remaining time
// and image size every fifth tick and the selected render job's times
// every eleventh, counts the hint down and applies a pending fractal-window
// resize; timer 1001 moves the palette offset of the current fractal while
// colour cycling runs.
#include "app/StatusTimer.h"
#include "app/FractalMouse.h"
#include "app/FractalWindowOps.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

#include "calc/escapetime/PrecisionLimit.h"
#include "document/FractalTask.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "files/settings/Settings.h"
#include "foundation/Resample.h"
#include "foundation/Messages.h"
#include "foundation/StatusHint.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/RenderJobWindows.h"
#include "ui/FrameWindow.h"
#include "ui/Keyboard.h"
#include "ui/ListBox.h"
#include "ui/StatusBar.h"
#include "ui/Toolkit.h"
#include "ui/WindowProcs.h"
#include "document/Parameters3D.h"
#include "document/FractalKinds.h"

namespace {

int g_Ticks = 0;
// What the status bar shows: a recalculation that ends between two
// refreshes has the same progress as the one before, but its own time.
double g_ShownProgress = -1.0;
int g_ShownElapsed = -1;

void FormatDuration(char* out, size_t size, const char* label, int ms)
{
    snprintf(out, size, "%s: %d:%02d:%02d.%03d", label, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
             ms % 1000);
}

// A view deeper than the calculation resolves: the hint part says so while
// no other hint is up, and the message window once per fractal.
void ShowPrecisionLimit(Fractal* f)
{
    const bool beyond = ViewBeyondPrecision(f);
    if (beyond && !f->precisionLimitReported) {
        f->precisionLimitReported = true;
        char text[512];
        snprintf(text, sizeof text, kPrecisionLimitMessage, f->name);
        AddWarningMessage(text);
    }
    const bool showing = MainStatusBar->HintShows(kPrecisionLimitStatus);
    if (beyond && !showing && StatusHintCountdown < 0 && MainStatusBar->HintShows(""))
        MainStatusBar->SetHint(kPrecisionLimitStatus);
    else if (!beyond && showing)
        MainStatusBar->SetHint("");
}

// The fractal the status bar follows: the current one when its window is
// the active fractal window (or has the focus), else the outermost fractal
// it is a layer of.
Fractal* StatusFractal()
{
    Fractal* f = CurrentFractal();
    if (f == nullptr || f->task == nullptr || f->task->window == nullptr)
        return OutermostFractal(f);
    // A layer's own window in front shows the layer's progress, also while
    // the keys go to a tool window (the title the user reads is that
    // window's); else the progress of the fractal that composes it.
    HWND window = f->task->window->hwnd;
    HWND client = g_Toolkit.mainFrame != nullptr ? g_Toolkit.mainFrame->mdiClient : NULL;
    const bool active = GetFocus() == window ||
                        (client != NULL && (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) == window);
    return active ? f : OutermostFractal(f);
}

}  // namespace

void ShowStatusProgress()
{
    Fractal* f = StatusFractal();
    if (f == nullptr || MainStatusBar == nullptr)
        return;
    // One reading for both: the title of the fractal's window and the
    // status bar never show two percentages of one calculation.
    const double progress = f->GetProgress();
    f->UpdateWindowTitle(progress);
    const int elapsed = f->GetCalculationTime();
    if (progress != g_ShownProgress || elapsed != g_ShownElapsed) {
        g_ShownProgress = progress;
        g_ShownElapsed = elapsed;
        ProgressTexts texts;
        FormatProgressTexts(progress, elapsed, &texts);
        // The percentage last: "100% done" stands beside the final time.
        MainStatusBar->SetElapsedText(texts.elapsed);
        MainStatusBar->SetRemainingText(texts.remaining);
        MainStatusBar->SetPercentText(texts.percent);
    }
    int width = 0, height = 0;
    f->GetViewSize(width, height);
    if (width != MainStatusBar->lastWidth || height != MainStatusBar->lastHeight) {
        MainStatusBar->lastWidth = width;
        MainStatusBar->lastHeight = height;
        char size[32];
        snprintf(size, sizeof size, "%dx%d", width, height);
        MainStatusBar->SetSizeText(size);
        // A resize that changes only the picture (an OpenGL view follows
        // its window) shows there too.
        ShowNewFractalSize(f);
    }
    ShowPrecisionLimit(f);
}

namespace {

// A window whose deferred show state has come is laid out at its size.
void ApplyPendingShow()
{
    if (PendingShowWindow == nullptr || PendingShowWindow->hwnd == NULL)
        return;
    PFrameWindow* window = PendingShowWindow;
    const int state = PendingShowState;
    const int reached = IsZoomed(window->hwnd) ? 3 : IsIconic(window->hwnd) ? 2 : 1;
    if (reached != state)
        return;
    PendingShowWindow = nullptr;
    if (state == 1) {
        InvalidateRect(window->hwnd, NULL, FALSE);
    } else {
        // The size message says the state the window is in: the MDI client
        // takes any other as the end of the maximised state and takes the
        // restore and close buttons out of the menu bar.
        RECT client;
        GetClientRect(window->hwnd, &client);
        SendMessageA(window->hwnd, WM_SIZE, state == 3 ? SIZE_MAXIMIZED : SIZE_MINIMIZED,
                     MAKELPARAM(client.right, client.bottom));
    }
}

// Control alone, without a mouse move, shows and takes away the current
// quaternion's probe cross-hair: at the mouse while it is held.
void FollowProbeMarker()
{
    Fractal* f = CurrentFractal();
    if (f == nullptr || !HasOwnRenderer(f) || f->task == nullptr)
        return;
    FractalTask* t = f->task;
    const bool control = PKeyboard::IsControlDown();
    POINT mouse = {0, 0};
    if (control) {
        if (t->window == nullptr || t->window->hwnd == NULL || !GetCursorPos(&mouse))
            return;
        ScreenToClient(t->window->hwnd, &mouse);
    }
    PlaceProbeMarker(t, t->window, mouse.x, mouse.y, control);
}

bool CalculationFinished(const Fractal* f)
{
    return f->task == nullptr || f->task->calculationState != CS_NONE;
}

// Every layer of a layered fractal, at every depth, cycles together once
// all have an image; each layered one then merges its layers' new colours,
// each layer before the fractal that composes it.
void StepColourCycling()
{
    Fractal* f = CurrentFractal();
    if (!g_ColourCycling.running || f == nullptr)
        return;
    const DWORD now = GetTickCount();
    const DWORD elapsed = now - g_ColourCycling.lastTick;
    g_ColourCycling.lastTick = now;
    Fractal* whole = OutermostFractal(f);
    if (whole != f) {
        bool ready = true;
        ForEachFractalOfTree(whole, [&](Fractal* g) { ready = ready && CalculationFinished(g); });
        if (!ready)
            return;
        const double step = ColourCyclingStep(elapsed, g_ColourCycling.speed, g_ColourCycling.up, 1001);
        ForEachFractalOfTree(whole, [&](Fractal* g) {
            if (IsLayered(g))
                return;
            g->palette.offset = WrapPaletteOffset(g->palette.offset, step);
            // The offset takes effect when the table is rebuilt from the knots.
            ApplyPaletteChange(g_PaletteEditor, g, g == f);
        });
        ShowPaletteOffset(f);
        ForEachFractalOfTree(whole, [](Fractal* g) {
            if (IsLayered(g))
                g->Recolour();
        });
        return;
    }
    if (!CalculationFinished(f))
        return;
    const double step = ColourCyclingStep(elapsed, g_ColourCycling.speed, g_ColourCycling.up, 1000);
    f->palette.offset = WrapPaletteOffset(f->palette.offset, step);
    ApplyPaletteChange(g_PaletteEditor, f, true);
    ShowPaletteOffset(f);
    f->Recolour();
}

}  // namespace

void FormatProgressTexts(double progress, int elapsedMs, ProgressTexts* texts)
{
    // A window without a calculation (a loaded image) has nothing left;
    // a calculator that counts past its goal is done, with nothing left.
    if (progress < 0 || progress > 1)
        progress = 1.0;
    snprintf(texts->percent, sizeof texts->percent, "%d%% done", ProgressPercent(progress));
    FormatDuration(texts->elapsed, sizeof texts->elapsed, "Elapsed", elapsedMs);
    const int remaining = (int)(elapsedMs / progress - elapsedMs);
    if (progress > 0.02)
        FormatDuration(texts->remaining, sizeof texts->remaining, "Remaining", remaining > 0 ? remaining : 0);
    else
        snprintf(texts->remaining, sizeof texts->remaining, "Remaining: unknown");
}

double ColourCyclingStep(DWORD elapsedMs, double speed, int up, DWORD limitMs)
{
    const double step = elapsedMs < limitMs ? elapsedMs * speed / 1000.0 : 0.0;
    return up ? step : -step;
}

double WrapPaletteOffset(double offset, double step)
{
    // Stored, so that the x87 unit's wider intermediate is rounded before
    // the test: a tiny negative value plus 252 rounds to 252 itself.
    volatile double wrapped = fmod(offset + step, 252.0);
    if (wrapped < 0)
        wrapped = wrapped + 252.0;
    return wrapped >= 252.0 ? 0.0 : (double)wrapped;
}

void ImageSizeForClient(int clientWidth, int clientHeight, int* width, int* height)
{
    // The picture fills the client area: a width cut to a multiple of four
    // left a strip of the window empty and showed the user two sizes.
    *width = clientWidth < 1 ? 1 : clientWidth;
    *height = clientHeight < 10 ? 10 : clientHeight;
}

void FinishFractalWindowResize()
{
    Fractal* f = PendingResizeFractal;
    if (f == nullptr || GetKeyState(VK_LBUTTON) < 0)
        return;
    const bool stoppedCalculation = PendingResizeStoppedCalculation;
    PendingResizeFractal = nullptr;
    PendingResizeStoppedCalculation = false;
    if (!IsLiveFractal(f) || f->task == nullptr || f->task->window == nullptr)
        return;
    FractalTask* t = f->task;
    int clientWidth = 0, clientHeight = 0;
    t->window->GetSize(&clientWidth, &clientHeight, true);
    int width, height;
    ImageSizeForClient(clientWidth, clientHeight, &width, &height);
    if (width == f->header->Width && height == f->header->Height) {
        // Painting waited for the resize: the window shows the image again.
        InvalidateRect(t->window->hwnd, NULL, FALSE);
        // The window came back to its size (a maximised neighbour restored
        // and maximised it again, say): the calculation the resize stopped
        // has nothing to wait for.
        if (stoppedCalculation)
            f->RecalculateWithLayers();
        return;
    }
    const bool shown3D = f->header->Dims && t->calculationState >= CS_IMAGE_DONE;
    if (shown3D && f->params3D != nullptr && f->params3D->Mode3D == 1) {
        f->Resize(width < 32 ? 32 : width, height, 1, 1);
        ShowNewFractalSize(f);
        return;
    }
    // The old picture, stretched, stays until the new one is calculated.
    const bool rgb = f->header->DisplayDepth == 24 || shown3D;
    unsigned char* image = shown3D ? t->image3D : t->imageBits;
    const int oldWidth = f->header->Width, oldHeight = f->header->Height, oldStride = f->GetImageStride();
    std::vector<unsigned char> copy;
    if (image != nullptr)
        copy.assign(image, image + (size_t)oldStride * oldHeight * (rgb ? 3 : 1));
    // The stretched copy goes in before the new calculation starts: the
    // drawing types (IFS, L-system, dynamic system) clear their picture
    // once at their start and then only plot, so a copy put in after that
    // stayed under the new drawing as big blocks of the old one.
    const int state = t->calculationState;
    f->Resize(width, height, 1, 1);
    if (f->task != t)
        return;
    const bool resized = f->header->Width != oldWidth || f->header->Height != oldHeight;
    t->calculationState = state;
    image = shown3D ? t->image3D : t->imageBits;
    if (resized && image != nullptr && !copy.empty())
        ResampleNearest(copy.data(), image, oldWidth, oldHeight, oldStride, f->header->Width,
                        f->header->Height, f->GetImageStride(), rgb);
    if (resized && RedrawOnResize)
        f->RecalculateWithLayers();
    if (t->window != nullptr)
        InvalidateRect(t->window->hwnd, NULL, FALSE);
    ShowNewFractalSize(f);
}

void UpdateStatusOnTimer(int timerId)
{
    if (timerId == TIMER_COLOUR_CYCLING) {
        StepColourCycling();
        return;
    }
    if (timerId != TIMER_STATUS)
        return;
    FollowProbeMarker();
    // The hint set by SetStatusHint disappears once its ticks have run out.
    if (StatusHintCountdown >= 0) {
        StatusHintCountdown--;
        if (StatusHintCountdown < 0 && MainStatusBar != NULL)
            MainStatusBar->SetHint("");
    }
    ApplyPendingShow();
    OpenPendingListRename();
    FinishFractalWindowResize();
    const int tick = ++g_Ticks;
    if (tick % 11 == 0)
        ShowRenderJobTimes();
    if (tick % 5 == 0)
        ShowStatusProgress();
}
