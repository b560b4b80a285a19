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

#include <string>
#include <vector>

#include "document/Animation.h"
#include "animation/AnimationShell.h"
#include "animation/AviOutput.h"
#include "animation/CurrentAnimation.h"
#include "animation/FrameWriter.h"
#include "document/FractalTask.h"
#include "calc/task/CalculationJudge.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/LayerPairs.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "document/Selection.h"
#include "foundation/FileUtil.h"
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
// of the layers of a layered animation at every depth.
FractalFolder* g_FrameFolder = nullptr;
LayerKeyLists g_LayerKeys;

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

// The width of a running animation's frames: a multiple of 4.
int FrameWidth(const Animation* a)
{
    return (a->Width + 3) & ~3;
}

void CopySettings(Animation* to, const Animation* from)
{
    lstrcpynA(to->AnimName, from->AnimName, sizeof to->AnimName);
    to->Width = FrameWidth(from);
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

// Builds the layers' frames, at every depth, into the running fractal's
// layer fractals ("Layer 1", "Layer 1.2", ...), which the keys' copies
// gave the frame's scale; starting, they are opened with the running
// fractal. Afterwards they are restarted: every
// layer's frame is built, and every layer that will be restarted counts
// as unfinished, before the first one is restarted: otherwise the layers
// still showing the last frame would let the layered fractal report the
// new frame finished as soon as its first layer is. A layered layer
// composes its layers' new frame, so it always restarts. 0 when built,
// else 1.
int BuildLayerFrames(Fractal* running, int frame, bool start)
{
    std::vector<Fractal*> layers;
    std::vector<int> masks;
    bool built = true;
    ForEachLayerFractalInOrder(running, [&](Fractal* layer, const std::string& place) {
        int mask = 0;
        Animation* keys = g_LayerKeys.At(layers.size());
        built = built && keys && BuildAnimationFrame(keys, layer, frame, kFrameName, &mask);
        layer->SetName(("Layer " + place).c_str());
        if (IsLayered(layer))
            mask |= FRAME_RECALCULATE;
        layers.push_back(layer);
        masks.push_back(mask);
    });
    if (!built || layers.size() != g_LayerKeys.Count())
        return 1;
    if (start)
        return 0;
    const int restarts = FRAME_RECALCULATE | FRAME_RECOLOUR | FRAME_REDRAW3D;
    for (size_t i = 0; i < layers.size(); i++)
        if ((masks[i] & restarts) && layers[i]->task)
            layers[i]->task->calculationState = CS_NONE;
    for (size_t i = 0; i < layers.size(); i++) {
        Fractal* layer = layers[i];
        HandPaletteToTask(layer);
        if (masks[i] & FRAME_RECALCULATE)
            layer->Recalculate();
        else if (masks[i] & FRAME_RECOLOUR)
            layer->Recolour();
        else if (masks[i] & FRAME_REDRAW3D)
            layer->Redraw3D();
    }
    return 0;
}

// Step 5 of the start: copies of the keys in the running folder at the
// frames' size, and the layer key lists made from those copies, so that
// the layers' offsets are interpolated at the frames' scale too.
void CopyKeys(Animation* animation, FractalFolder* running)
{
    for (ListNode* n = FirstKey(animation->keys); n; n = ListNode::NextNonLayer(n)) {
        Fractal* copy = CopyKeyAtSize(static_cast<Fractal*>(n), FrameWidth(animation), animation->Height);
        copy->folder = running;
        running->fractals.Append(copy);
        g_LayerKeys.Add(copy, animation);
    }
}

// What a running frame holds open: the key at the frames' size with its
// layers at every depth scaled along, as CopyKeyAtSize scales them.
uint64_t FrameBytes(const Fractal* key, int width, int height)
{
    OpeningCost cost;
    cost.AddTask(key, width, height);
    int keyWidth, keyHeight;
    SizeOrDefault(key, &keyWidth, &keyHeight);
    ForEachScaledLayer(key, ScaleRatio(width, keyWidth), ScaleRatio(height, keyHeight),
                       [&](Layer* layer, int layerWidth, int layerHeight) {
                           cost.AddTask(layer->fractal, layerWidth, layerHeight);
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

size_t LayerFractalCount(const Fractal* fractal)
{
    size_t count = 0;
    ForEachLayerFractal(fractal, [&](Fractal*) { count++; });
    return count;
}

// How a key's layer differs from the first key's at its place so that no
// frame layer can be built from both; null when it does not.
const char* LayerDifference(const FractalHeader* first, const FractalHeader* layer)
{
    if (first->Type != layer->Type || first->Subtype != layer->Subtype)
        return "is of another type or subtype";
    if (first->ImageFilter != layer->ImageFilter || first->FilterStep != layer->FilterStep)
        return "has another image filter";
    return nullptr;
}

// The layers of a key against those of the first key, at every depth.
// Empty when they pair up; else why not, naming the key ("2 (K2)") and the
// layer by their places.
std::string LayerTreeMismatch(const Fractal* first, const Fractal* key, const std::string& named,
                              const std::string& firstNamed)
{
    std::string mismatch;
    PairLayerTrees(first, key, [&](const Fractal* a, const Fractal* b, const std::string& place) {
        const char* differs = place.empty() ? nullptr : LayerDifference(a->header, b->header);
        if (differs != nullptr) {
            mismatch = "Layer " + place + " of key " + named + " " + differs + " than layer " + place + " of " +
                       firstNamed;
            return false;
        }
        const size_t firstLayers = LayerFractalCount(a), layers = LayerFractalCount(b);
        if (layers != firstLayers) {
            const std::string whose = place.empty() ? "Key " + named : "Layer " + place + " of key " + named;
            const std::string firsts = place.empty() ? firstNamed : "layer " + place + " of " + firstNamed;
            mismatch = whose + " has " + LayerCount(layers, "no layers") + " where " + firsts + " has " +
                       LayerCount(firstLayers, "none");
            return false;
        }
        return true;
    });
    return mismatch;
}

// The layer at a place of every frame is built from the layers at that
// place of the keys alone: a key with other layers than the first, at any
// depth, leaves frame layers without the keys they are built from, or has
// one kind of fractal interpolated into another. Empty when the keys'
// layers pair up; else why not, naming the key by its place (from 1, as
// the Animation window lists them) and the layer by its place.
std::string LayerMismatch(const Animation* animation)
{
    const Fractal* first = FirstKey(animation->keys);
    if (first == nullptr)
        return std::string();
    const std::string firstNamed = std::string("key 1 (") + first->name + ")";
    const std::string why =
        std::string(": every key of the animation ") + animation->AnimName + " needs the layers of the first.";
    int number = 1;
    for (ListNode* n = ListNode::NextNonLayer(first); n; n = ListNode::NextNonLayer(n)) {
        const Fractal* key = static_cast<Fractal*>(n);
        const std::string named = std::to_string(++number) + " (" + key->name + ")";
        const std::string mismatch = LayerTreeMismatch(first, key, named, firstNamed);
        if (!mismatch.empty())
            return mismatch + why;
    }
    return std::string();
}

// Why a frame is no frame of the animation: its fractal, a layer of it at
// any depth, or a layered one's own composition of its layers could not be
// calculated (a calculation that found too little memory, a formula that
// is not there). Empty when every one of them finished with a picture,
// also one that only says why it shows nothing (an attractor whose every
// orbit escapes), or was stopped. The first layer that failed is named by
// its place, as the frame's layers are ("layer 2.1: ..."); what the
// calculators' results mean is their own table's word.
std::string FrameFailure(const Fractal* f)
{
    const CalculationVerdict verdict = JudgeCalculation(f);
    return verdict.outcome == CO_FAILED ? verdict.reason : std::string();
}

}  // namespace

void LayerKeyLists::Add(const Fractal* key, const Animation* settings)
{
    size_t place = 0;
    ForEachLayerFractalInOrder(key, [&](Fractal* layer, const std::string&) {
        if (place >= places_.size()) {
            Animation* keys = new Animation();
            CopySettings(keys, settings);
            places_.push_back(keys);
        }
        Fractal* copy = new Fractal(*layer);
        copy->kind = 0;
        copy->key = key->key;
        places_[place++]->keys.Append(copy);
    });
}

void LayerKeyLists::Clear()
{
    for (Animation* keys : places_) {
        while (ListNode* n = keys->keys.GetHead()) {
            keys->keys.Remove(n);
            delete n;
        }
        delete keys;
    }
    places_.clear();
}

Fractal* CopyKeyAtSize(const Fractal* key, int width, int height)
{
    Fractal* copy = new Fractal(*key);
    copy->kind = 0;
    ScaleToSize(copy, width, height);
    return copy;
}

std::string AnimationRefusal(Animation* animation)
{
    const int width = FrameWidth(animation), height = animation->Height;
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

std::string LongestOutputPath(const Animation* animation, const char* folder, const char* name)
{
    const size_t length = strlen(name);
    char path[Animation::PATH_SIZE + Animation::NAME_SIZE + 32];
    if (animation->Savemode == 1)
        snprintf(path, sizeof path, length >= 4 && _stricmp(name + length - 4, ".AVI") == 0 ? "%s\\%s" : "%s\\%s.AVI",
                 folder, name);
    else
        AnimationPictureName(path, sizeof path, folder, name, animation->frameCount, animation->frameCount);
    return path;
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
    // Every frame is calculated before its picture is saved: a name that
    // cannot be saved is refused before the first, not after the last.
    const std::string output = LongestOutputPath(animation, folder, name);
    const std::string tooLong = SavedPathTooLong(output);
    if (!tooLong.empty()) {
        const std::string text = std::string("The animation is not started: the path of its ") +
                                 (animation->Savemode == 1 ? "AVI file " : "last frame's picture ") + output +
                                 " is too long to be saved: " + tooLong;
        g_ErrorBox.Show(kStartTitle, text.c_str());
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
    if (!HasOwnRenderer(f))
        f->header->Dims = running->Dimension;
    const char* data = Services().dataFolder();
    g_FrameFolder = new FractalFolder(data, "Animation", FOLDER_PARAMETERS, true, true);
    RunningAnimationFractal = f;
    g_FrameFolder->AddFractal(f, true);
    PlaceLayerFractals(f);

    if (running->Savemode == 1) {
        if (g_AviOutput.Open(output.c_str(), f, running->FPS, running->Dimension) != 0) {
            AbortAnimation();
            return true;
        }
    }
    running->frameCounter = first;
    // The running fractal is opened and started with its layers at every
    // depth, each layered layer's own opened with it, as a render job opens
    // its fractal. An opening that ran out of memory has said so in its
    // own box.
    int refused = BuildLayerFrames(f, first, true);
    if (!refused)
        refused = PictureToTask(f, 0, 1, 1, 0, 1, 1);
    if (refused) {
        if (refused != OPEN_TASK_NO_MEMORY)
            g_ErrorBox.Show(kStartTitle, "Error while creating animation");
        AbortAnimation();
        return true;
    }
    HandPaletteToTask(f);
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
    const std::string failure = FrameFailure(f);
    if (!failure.empty()) {
        // Every later frame would fail alike, each with its messages: the
        // animation stops at the first, with one box that says why.
        const std::string text = "Frame " + std::to_string(running->frameCounter) + " of the animation " +
                                 running->AnimName + " could not be calculated (" + failure +
                                 "): the animation is stopped.";
        g_ErrorBox.Show("Animation system", text.c_str());
        AbortAnimation();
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
    g_LayerKeys.Clear();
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
