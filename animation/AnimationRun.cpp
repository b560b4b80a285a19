// The running animation. Starting copies the keys into a running folder
// (and the layers of layered keys into one key list per layer), builds the
// first frame as "(running anim)" in a folder "Animation" and lets its
// thread calculate it; each finished frame is written (AVI sample or PNG
// picture) before the next one is built and restarted with no more work
// than its changes need. Every failure after the copy ends in
// AbortAnimation, which leaves nothing behind but what was written.
#include "animation/AnimationRun.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "document/Animation.h"
#include "animation/AnimationShell.h"
#include "animation/AviOutput.h"
#include "animation/CurrentAnimation.h"
#include "animation/FrameWriter.h"
#include "document/FractalTask.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "document/Selection.h"
#include "foundation/Guard.h"
#include "foundation/MessageBox.h"
#include "foundation/Services.h"
#include "document/FractalKinds.h"

Fractal* RunningAnimationFractal = nullptr;
int AnimationPauseState = 0;
int AnimationFramesWritten = 0;

namespace {

const char kStartTitle[] = "Starting animation";
const char kRunningText[] = "There's already an animation running...";
const char kFrameName[] = "(running anim)";

// The folder "Animation" that holds the running fractal, and the key lists
// of the layers of a layered animation (one animation record each).
FractalFolder* g_FrameFolder = nullptr;
std::vector<Animation*> g_LayerAnimations;

Animation* Running()
{
    return RunningAnimationFolder;
}

// The animation's frame after which nothing more is produced.
int LastFrame(const Animation* a)
{
    return a->Endframe >= 1 ? a->Endframe : a->frameCount;
}

void SetFrameCaption(Fractal* f)
{
    Animation* a = Running();
    if (!f || !a || !f->task || !f->task->window)
        return;
    char title[200];
    snprintf(title, sizeof title, "%s %d/%d", a->AnimName, a->frameCounter, LastFrame(a));
    g_Listings.setWindowTitle(f->task->window, title);
}

// The frame's colours go to its calculation, and to the displays when it
// is the current fractal.
void HandPaletteToTask(Fractal* f)
{
    if (f->task)
        memcpy(f->task->dib.colors, f->palette.colorTable, sizeof f->task->dib.colors);
    if (CurrentFractal() == f)
        g_AnimationShell.showFrame(f);
}

void SetFrameSize(Fractal* f, const Animation* a)
{
    f->header->Width = f->header->WinWidth = a->Width;
    f->header->Height = f->header->WinHeight = a->Height;
}

void CopySettings(Animation* to, const Animation* from)
{
    lstrcpynA(to->AnimName, from->AnimName, sizeof to->AnimName);
    to->Width = (from->Width + 3) & ~3;
    to->Height = from->Height;
    to->Planes = from->Planes;
    to->Interpolation = from->Interpolation;
    to->Dimension = from->Dimension;
    to->Startframe = from->Startframe;
    to->Endframe = from->Endframe;
    to->frameCount = from->frameCount;
    to->FPS = from->FPS;
    to->Savemode = from->Savemode;
    lstrcpynA(to->outputPath, from->outputPath, sizeof to->outputPath);
    lstrcpynA(to->outputName, from->outputName, sizeof to->outputName);
}

void FreeLayerAnimations()
{
    for (Animation* layer : g_LayerAnimations) {
        while (ListNode* n = layer->keys.GetHead()) {
            layer->keys.Remove(n);
            delete n;
        }
        delete layer;
    }
    g_LayerAnimations.clear();
}

// The layered fractal's layer fractal number index.
Fractal* LayerFractal(Fractal* layered, int index)
{
    LayeredParameters* block = LayersOf(layered);
    Layer* record = block ? static_cast<Layer*>(block->layers.GetAt(index)) : nullptr;
    return record ? record->fractal : nullptr;
}

// Restarts a frame's calculation with as little work as its changes need.
void Restart(Fractal* f, int mask, bool layered)
{
    if (layered || (mask & FRAME_RECALCULATE))
        f->Recalculate();
    else if ((mask & FRAME_REDRAW3D) && !(mask & FRAME_RECOLOUR) && f->header->Dims)
        f->Redraw3D();
    else
        f->Recolour();
}

// Builds the layers' frames into the running fractal's layer fractals and
// restarts them. Every layer's frame is built, and every layer that will
// be restarted counts as unfinished, before the first one is restarted:
// otherwise the layers still showing the last frame would let the layered
// fractal report the new frame finished as soon as its first layer is.
// 0 when built; OPEN_TASK_NO_MEMORY when a layer's opening found too little
// memory and said so; else 1.
int BuildLayerFrames(Fractal* running, int frame, bool start)
{
    std::vector<int> masks(g_LayerAnimations.size(), 0);
    for (size_t i = 0; i < g_LayerAnimations.size(); i++) {
        Fractal* layer = LayerFractal(running, (int)i);
        if (!layer || !BuildAnimationFrame(g_LayerAnimations[i], layer, frame, kFrameName, &masks[i]))
            return 1;
        char name[ListNode::NODE_NAME_SIZE];
        snprintf(name, sizeof name, "Layer %d", (int)i + 1);
        layer->SetName(name);
        const int restarts = FRAME_RECALCULATE | FRAME_RECOLOUR | FRAME_REDRAW3D;
        if (!start && (masks[i] & restarts) && layer->task)
            layer->task->calculationState = CS_NONE;
    }
    for (size_t i = 0; i < g_LayerAnimations.size(); i++) {
        Fractal* layer = LayerFractal(running, (int)i);
        const int mask = masks[i];
        if (start) {
            SetFrameSize(layer, Running());
            if (int refused = PictureToTask(layer, 1, 1, 1, 0, 1, 1))
                return refused;
            HandPaletteToTask(layer);
            layer->Recalculate();
        } else {
            HandPaletteToTask(layer);
            if (mask & FRAME_RECALCULATE)
                layer->Recalculate();
            else if (mask & FRAME_RECOLOUR)
                layer->Recolour();
            else if (mask & FRAME_REDRAW3D)
                layer->Redraw3D();
        }
    }
    return 0;
}

// Step 5 of the start: copies of the keys in the running folder, and the
// layer key lists.
void CopyKeys(Animation* animation, FractalFolder* running)
{
    for (ListNode* n = FirstKey(animation->keys); n; n = ListNode::NextNonLayer(n)) {
        Fractal* key = static_cast<Fractal*>(n);
        Fractal* copy = new Fractal(*key);
        copy->kind = 0;
        copy->folder = running;
        running->fractals.Append(copy);
        int index = 0;
        ForEachLayerFractal(key, [&](Fractal* layer) {
            if ((size_t)index >= g_LayerAnimations.size()) {
                Animation* layerAnimation = new Animation();
                CopySettings(layerAnimation, animation);
                g_LayerAnimations.push_back(layerAnimation);
            }
            Fractal* layerCopy = new Fractal(*layer);
            layerCopy->kind = 0;
            layerCopy->key = key->key;
            g_LayerAnimations[index]->keys.Append(layerCopy);
            index++;
        });
    }
}

// What a running frame holds open: the key at the animation's size with
// each of its layers at that size too (as BuildLayerFrames opens them), a
// layer's own layers at theirs.
uint64_t FrameBytes(const Fractal* key, int width, int height)
{
    OpeningCost cost;
    cost.AddTask(key, width, height);
    ForEachLayerFractal(key, [&](Fractal* layer) {
        cost.AddTask(layer, width, height);
        ForEachLayerFractal(layer, [&](Fractal* inner) { cost.AddOpening(inner); });
    });
    return cost.Bytes();
}

// "10 layers", "1 layer"; none as the caller words it.
std::string LayerCount(size_t layers, const char* none)
{
    if (layers == 0)
        return none;
    return std::to_string(layers) + (layers == 1 ? " layer" : " layers");
}

std::vector<const Fractal*> LayerFractalsOf(const Fractal* key)
{
    std::vector<const Fractal*> layers;
    ForEachLayerFractal(key, [&](Fractal* layer) { layers.push_back(layer); });
    return layers;
}

// Layer i of every frame is built from layer i of the keys alone: a key
// with other layers than the first leaves frame layers without the keys
// they are built from, or has one kind of fractal interpolated into
// another. Empty when the keys' layers pair up; else why not, naming the
// key by its place (from 1, as the Animation window lists them).
std::string LayerMismatch(const Animation* animation)
{
    const Fractal* first = FirstKey(animation->keys);
    if (first == nullptr)
        return std::string();
    const std::vector<const Fractal*> firstLayers = LayerFractalsOf(first);
    const std::string firstNamed = std::string("key 1 (") + first->name + ")";
    const std::string why =
        std::string(": every key of the animation ") + animation->AnimName + " needs the layers of the first.";
    int number = 1;
    for (ListNode* n = ListNode::NextNonLayer(first); n; n = ListNode::NextNonLayer(n)) {
        const Fractal* key = static_cast<Fractal*>(n);
        const std::string named = std::to_string(++number) + " (" + key->name + ")";
        const std::vector<const Fractal*> layers = LayerFractalsOf(key);
        if (layers.size() != firstLayers.size())
            return "Key " + named + " has " + LayerCount(layers.size(), "no layers") + " where " + firstNamed +
                   " has " + LayerCount(firstLayers.size(), "none") + why;
        for (size_t i = 0; i < layers.size(); i++) {
            const FractalHeader* a = firstLayers[i]->header;
            const FractalHeader* b = layers[i]->header;
            const char* differs = nullptr;
            if (a->Type != b->Type || a->Subtype != b->Subtype)
                differs = "is of another type or subtype";
            else if (a->ImageFilter != b->ImageFilter || a->FilterStep != b->FilterStep)
                differs = "has another image filter";
            if (differs != nullptr) {
                const std::string layer = std::to_string(i + 1);
                return "Layer " + layer + " of key " + named + " " + differs + " than layer " + layer + " of " +
                       firstNamed + why;
            }
        }
    }
    return std::string();
}

}  // namespace

std::string AnimationRefusal(Animation* animation)
{
    const int width = (animation->Width + 3) & ~3, height = animation->Height;
    uint64_t most = 0;
    const Fractal* largest = nullptr;
    for (ListNode* n = FirstKey(animation->keys); n; n = ListNode::NextNonLayer(n)) {
        const Fractal* key = static_cast<Fractal*>(n);
        const uint64_t bytes = FrameBytes(key, width, height);
        if (bytes > most) {
            most = bytes;
            largest = key;
        }
    }
    if (!largest || most <= g_OpenBudget())
        return std::string();
    return CostRefusal(std::string("A frame of the animation ") + animation->AnimName, LayersAtAnyDepth(largest),
                       most, width, height, "the animation is not started.");
}

int FramesOfRun(const Animation* animation)
{
    const int first = animation->Startframe > 1 ? animation->Startframe : 1;
    int last = LastFrame(animation);
    if (last > animation->frameCount)
        last = animation->frameCount;
    return last >= first ? last - first + 1 : 0;
}

void AnimationPictureName(char* out, int size, const char* folder, const char* name, int frame, int frameCount)
{
    int digits = frameCount <= 99 ? 2 : frameCount <= 999 ? 3 : frameCount <= 9999 ? 4 : 6;
    snprintf(out, size, "%s\\%s%0*d.png", folder, name, digits, frame);
}

Fractal* BuildAnimationFrame(Animation* animation, Fractal* target, int frame, const char* name, int* mask)
{
    int result = 0;
    Fractal* f = animation->BuildFrame(target, frame, name, &result);
    if (!f)
        return nullptr;
    if (animation->InterpolatePalette(&f->palette, frame - 1))
        result |= FRAME_RECOLOUR;
    if (animation->InterpolateAlphaChannel(&f->alphaChannel, frame - 1))
        result |= FRAME_RECALCULATE;
    if (mask)
        *mask = result;
    return f;
}

bool RefuseToRun(Animation* animation, const char* title, int* frames)
{
    int keyCount = 0;
    bool tooShort = animation->CountFrames(frames, &keyCount);
    if (keyCount < 2) {
        g_ErrorBox.Show(title, "There must be at least two AnimKeys to create an animation...");
        return true;
    }
    if (tooShort) {
        g_ErrorBox.Show(title, "Number of frames between two AnimKeys is less than 1.\nThis is not allowed. Please "
                               "correct it by increasing the time\ngap between these AnimKeys...");
        return true;
    }
    const std::string mismatch = LayerMismatch(animation);
    if (!mismatch.empty()) {
        g_ErrorBox.Show(title, mismatch.c_str());
        return true;
    }
    return false;
}

bool StartAnimation()
{
    if (RunningAnimationFractal || RunningAnimationFolder) {
        g_ErrorBox.Show(kStartTitle, kRunningText);
        return true;
    }
    Animation* animation = CurrentAnimationFolder;
    int frames = 0;
    if (!animation || RefuseToRun(animation, kStartTitle, &frames))
        return true;
    // Refused before the save dialog and before any key is copied: past
    // the budget the layers' calculations would fail one by one at the end
    // of the address space, each with a box of its own.
    const std::string refusal = AnimationRefusal(animation);
    if (!refusal.empty()) {
        g_ErrorBox.Show(kStartTitle, refusal.c_str());
        return true;
    }
    if (HIWORD(VideoForWindowsVersion()) < 0x010A) {
        g_ErrorBox.Show(kStartTitle, "Sorry, the Video for Windows subsystem on your\ncomputer is too old. In order to "
                                     "use the animation feature\nof Spiralix you need to update this part of your "
                                     "operating system.");
        return true;
    }
    animation->frameCount = frames;
    g_AnimationShell.enableButtons(0, -1, -1);
    char proposed[ListNode::NODE_NAME_SIZE + 8];
    size_t nameLength = strlen(animation->AnimName);
    if (animation->Savemode == 1 &&
        !(nameLength >= 4 && _stricmp(animation->AnimName + nameLength - 4, ".AVI") == 0))
        snprintf(proposed, sizeof proposed, "%s.avi", animation->AnimName);
    else
        snprintf(proposed, sizeof proposed, "%s", animation->AnimName);
    char folder[Animation::PATH_SIZE] = "", name[Animation::NAME_SIZE] = "";
    if (!g_AnimationShell.chooseOutput(animation, proposed, folder, sizeof folder, name, sizeof name)) {
        g_AnimationShell.enableButtons(1, -1, -1);
        return true;
    }
    lstrcpynA(animation->outputPath, folder, sizeof animation->outputPath);
    lstrcpynA(animation->outputName, name, sizeof animation->outputName);

    RunningAnimationFolder =
        new FractalFolder(animation->outputPath, animation->outputName, FOLDER_ANIMATION, true, true);
    if (Guarded([&] { CopyKeys(animation, RunningAnimationFolder); }) != 0) {
        g_ErrorBox.Show(kStartTitle,
                        "Error occurred while duplicating keyframe list.\nMost likely not enough memory...");
        AbortAnimation();
        return true;
    }
    Animation* running = Running();
    CopySettings(running, animation);
    int first = running->Startframe > 1 ? running->Startframe : 1;
    int mask = 0;
    Fractal* f = BuildAnimationFrame(running, nullptr, first, kFrameName, &mask);
    if (!f) {
        g_ErrorBox.Show(kStartTitle, "Error occurred while creating first frame...");
        AbortAnimation();
        return true;
    }
    AnimationPauseState = 0;
    AnimationFramesWritten = 0;
    SetFrameSize(f, running);
    if (!HasOwnRenderer(f))
        f->header->Dims = running->Dimension;
    const char* data = Services().dataFolder();
    g_FrameFolder = new FractalFolder(data, "Animation", FOLDER_PARAMETERS, true, true);
    RunningAnimationFractal = f;
    g_FrameFolder->AddFractal(f, true);
    PlaceLayerFractals(f);

    if (running->Savemode == 1) {
        char path[MAX_PATH];
        size_t length = strlen(name);
        snprintf(path, sizeof path, length >= 4 && _stricmp(name + length - 4, ".AVI") == 0 ? "%s\\%s" : "%s\\%s.AVI",
                 folder, name);
        if (g_AviOutput.Open(path, f, running->FPS, running->Dimension) != 0) {
            AbortAnimation();
            return true;
        }
    }
    running->frameCounter = first;
    // An opening that ran out of memory has said so in its own box.
    int refused = BuildLayerFrames(f, first, true);
    if (!refused)
        refused = PictureToTask(f, 1, 1, 1, 0, 1, 1);
    if (refused) {
        if (refused != OPEN_TASK_NO_MEMORY)
            g_ErrorBox.Show(kStartTitle, "Error while creating animation");
        AbortAnimation();
        return true;
    }
    HandPaletteToTask(f);
    f->Recalculate();
    SetFrameCaption(f);
    g_AnimationShell.enableButtons(-1, 1, 1);
    if (running->Savemode == 1 && !g_AviOutput.SetFormat()) {
        AbortAnimation();
        return true;
    }
    SelectFractal(f, false);
    return false;
}

namespace {

// One step: a step that finds its frame unfinished was posted for an
// earlier one and is not taken.
void TakeAnimationStep()
{
    Fractal* f = RunningAnimationFractal;
    Animation* running = Running();
    if (!f || !running || !AnimationFrameFinished(f))
        return;
    if (AnimationPauseState != 0) {
        AnimationPauseState = 2;
        return;
    }
    if (running->Savemode == 1) {
        int first = running->Startframe > 1 ? running->Startframe : 1;
        if (!WriteAviFrameGuarded(f, running->frameCounter - first, running->Dimension))
            return;
        AnimationFramesWritten++;
    } else {
        char path[MAX_PATH];
        AnimationPictureName(path, sizeof path, running->outputPath, running->outputName, running->frameCounter,
                             running->frameCount);
        bool want3D = HasOwnRenderer(f) || (!HasOpenGLView(f) && running->Dimension);
        if (WriteFramePicture(f, path, want3D))
            AnimationFramesWritten++;
    }
    if (RunningAnimationFractal != f)
        return;
    running->frameCounter++;
    bool layered = IsLayered(f);
    if (running->frameCounter > LastFrame(running)) {
        AbortAnimation();
        return;
    }
    if (layered && BuildLayerFrames(f, running->frameCounter, false) != 0) {
        AbortAnimation();
        return;
    }
    int mask = 0;
    if (!BuildAnimationFrame(running, f, running->frameCounter, kFrameName, &mask)) {
        AbortAnimation();
        return;
    }
    HandPaletteToTask(f);
    SetFrameCaption(f);
    Restart(f, mask, layered);
}

}  // namespace

void NextAnimationFrame()
{
    // A message box or the progress dialog of a step runs a message loop
    // that may deliver the next step: taken there, each step would nest in
    // the one before. It is taken once the step in hand is done (when its
    // frame is then the finished one), so that none is lost.
    static bool stepping = false, deferred = false;
    if (stepping) {
        deferred = true;
        return;
    }
    stepping = true;
    do {
        deferred = false;
        TakeAnimationStep();
    } while (deferred);
    stepping = false;
}

void PauseAnimation()
{
    if (!RunningAnimationFractal)
        return;
    AnimationPauseState = 1;
    RunningAnimationFractal->UpdateWindowTitle();
}

void ContinueAnimation()
{
    Fractal* f = RunningAnimationFractal;
    if (!f)
        return;
    int state = AnimationPauseState;
    AnimationPauseState = 0;
    SetFrameCaption(f);
    if (state == 2)
        NextAnimationFrame();
}

void AbortAnimation()
{
    Fractal* f = RunningAnimationFractal;
    FractalFolder* frames = f && f->folder ? f->folder : g_FrameFolder;
    RunningAnimationFractal = nullptr;
    if (f)
        DeleteFractal(f, false, true);
    FreeLayerAnimations();
    g_AviOutput.Release();
    g_AnimationShell.enableButtons(1, 0, 0);
    // The folders go, never their files: the AVI file and the pictures
    // written so far stay where the user put them.
    if (frames && FolderList.IndexOf(frames) >= 0)
        DeleteFolder(frames, false, false);
    g_FrameFolder = nullptr;
    if (RunningAnimationFolder)
        DeleteFolder(RunningAnimationFolder, false, false);
    g_AviOutput.Exit();
    RunningAnimationFolder = nullptr;
    AnimationPauseState = 0;
}
