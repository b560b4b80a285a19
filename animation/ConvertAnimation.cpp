// Converting an animation into a parameter folder: a worker builds every
// frame from Startframe to Endframe (or the last) into a fractal of its own,
// named by the animation, the frame and the frame count, while the main
// thread runs the progress dialog; the main thread lists the new folder
// when the worker is done.
#include "animation/AnimationRun.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "document/Animation.h"
#include "animation/AnimationShell.h"
#include "animation/FrameWriter.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "foundation/FileUtil.h"
#include "foundation/Guard.h"
#include "foundation/MessageBox.h"
#include "foundation/Progress.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"
#include "document/FractalKinds.h"

namespace {

struct ConversionJob {
    Animation* animation;
    FractalFolder* folder;
};
ConversionJob g_Conversion;

// The name of a frame: "%s-%2d[%2d]" up to 99 frames, 3 digits up to 999,
// else 4, cut to the 63 characters of a name.
void FrameName(char* out, const char* name, int frame, int total, int last)
{
    int digits = last <= 99 ? 2 : last <= 999 ? 3 : 4;
    snprintf(out, ListNode::NODE_NAME_SIZE, "%s-%*d[%*d]", name, digits, frame, digits, total);
}

void Progress(const char* text, double fraction)
{
    g_Progress.text(text);
    g_Progress.step(fraction);
}

void AppendToFolder(FractalFolder* folder, Fractal* f, int kind)
{
    f->kind = kind;
    f->folder = folder;
    folder->fractals.Append(f);
}

// The frames, built into the folder; false when cancelled.
bool ConvertFrames(Animation* source, FractalFolder* folder)
{
    // A private copy of the keys at the animation's size, one key list per
    // layer beside them, at every depth.
    Animation keys;
    LayerKeyLists layers;
    keys.Interpolation = source->Interpolation;
    keys.Dimension = source->Dimension;
    for (ListNode* n = FirstKey(source->keys); n; n = ListNode::NextNonLayer(n)) {
        Fractal* copy = CopyKeyAtSize(static_cast<Fractal*>(n), source->Width, source->Height);
        keys.keys.Append(copy);
        layers.Add(copy, source);
    }
    int frames = 0, keyCount = 0;
    source->CountFrames(&frames, &keyCount);
    int first = source->Startframe > 1 ? source->Startframe : 1;
    int last = source->Endframe >= 1 ? source->Endframe : frames;
    bool cancelled = false;
    int converted = 0;
    for (int frame = first; frame <= last; frame++) {
        char text[100];
        snprintf(text, sizeof text, "Converting frame %d of %d", frame, converted);
        Progress(text, (double)frame / (last > 0 ? last : 1));
        if (WorkerCancelState == 1) {
            cancelled = true;
            break;
        }
        char name[ListNode::NODE_NAME_SIZE];
        FrameName(name, source->AnimName, frame, frames, last);
        Fractal* f = BuildAnimationFrame(&keys, nullptr, frame, name, nullptr);
        if (!f)
            break;
        f->header->Dims = HasOwnRenderer(f) ? 1 : source->Dimension;
        if (!folder->currentFractal)
            folder->currentFractal = f;
        AppendToFolder(folder, f, 0);
        // Each layer followed by its own, as the folder places them.
        size_t place = 0;
        ForEachLayerFractalInOrder(f, [&](Fractal* layer, const std::string&) {
            if (Animation* layerKeys = layers.At(place++)) {
                char layerName[ListNode::NODE_NAME_SIZE];
                FrameName(layerName, layer->name, frame, frames, last);
                BuildAnimationFrame(layerKeys, layer, frame, layerName, nullptr);
                layer->SetName(layerName);
            }
            AppendToFolder(folder, layer, NODE_KIND_LAYER);
        });
        converted++;
    }
    while (ListNode* n = keys.keys.GetHead()) {
        keys.keys.Remove(n);
        delete n;
    }
    return !cancelled;
}

DWORD ConvertAnimationThread(Thread* thread)
{
    if (thread->state == THREAD_STATE_STOP)   // made but not needed
        return 0;
    while (!g_Progress.isOpen()) {
        if (WorkerCancelState || thread->state == THREAD_STATE_STOP) {
            WorkerCancelState = 0;
            return 0;
        }
        Sleep(100);
    }
    if (ConvertFrames(g_Conversion.animation, g_Conversion.folder))
        g_Progress.end();
    else
        WorkerCancelState = 0;
    return 0;
}

// A worker made but not needed: started, it finds the stop request at
// once and returns.
void EndUnusedWorker(Thread* thread)
{
    if (!thread)
        return;
    thread->state = THREAD_STATE_STOP;
    thread->Resume();
    WaitForSingleObject(thread->handle, 5000);
    delete thread;
}

}  // namespace

FractalFolder* ConvertAnimation(Animation* animation)
{
    int frames = 0;
    if (!animation || RefuseToRun(animation, "Converting Animation", &frames))
        return nullptr;
    // The worker beside the progress dialog is made first: once the
    // layers of a big animation took the address space there is no room
    // for its stack, and the dialog would wait for a worker that never
    // runs (Abort with it). Nothing is made for a conversion refused so.
    Thread* thread = nullptr;
    if (g_Progress.shown()) {
        thread = new Thread(&ConvertAnimationThread, &g_Conversion, false, 0);
        if (!thread->handle) {
            delete thread;
            g_ErrorBox.Show("Converting Animation",
                            "Unable to convert the animation.\nThere is not enough memory left to start the "
                            "conversion.\nPlease close some fractals and try again.");
            return nullptr;
        }
    }
    char name[ListNode::NODE_NAME_SIZE + 8];
    snprintf(name, sizeof name, "%s.par", animation->AnimName);
    const char* data = Services().dataFolder();
    // A folder that cannot be made stops the conversion before any frame
    // is built for it.
    FractalFolder* folder = nullptr;
    if (Guarded([&] { folder = new FractalFolder(data, name, FOLDER_PARAMETERS, true, true); }) != 0 || !folder) {
        EndUnusedWorker(thread);
        g_ErrorBox.Show("Converting Animation", "Unable to create fractal project.\nPerhaps not enough memory?");
        return nullptr;
    }
    bool treeWasOpen = g_AnimationShell.closeFractalTree();
    g_Conversion = {animation, folder};
    WorkerCancelState = 0;
    if (!thread) {
        ConvertFrames(animation, folder);
    } else {
        thread->Resume();
        if (g_Progress.begin("Creating Animation Frames ...") == 2)
            WaitForCancelledWorker(thread->handle);
        WaitForSingleObject(thread->handle, 5000);
        delete thread;
    }
    WorkerCancelState = 0;
    if (treeWasOpen)
        g_AnimationShell.openFractalTree();
    FillFolderCombo();
    folder->UpdateListings();
    if (folder->currentFractal)
        SelectFractal(folder->currentFractal, true);
    return folder;
}
