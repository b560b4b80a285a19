// The keys of an animation: adding a private copy after the checks against
// the others and the limit of fractals an animation makes, deleting and
// moving a key with its layer keys, counting the frames, and choosing the
// animation the Animation window edits. A layered key is a block: the key
// and, behind it, the fractals of its layers.
#include "document/Animation.h"

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "animation/AnimationShell.h"
#include "animation/CurrentAnimation.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/Selection.h"
#include "foundation/FileUtil.h"
#include "foundation/MessageBox.h"
#include "document/Parameters3D.h"

// Edits one linked list in which layer keys are told from keys only by their kind, so adding,
// deleting and moving all have to treat a key and the layers behind it as one run. A key that has
// a folder goes through the folder's own functions, while one without is linked directly into the
// list. Each successful edit ends by setting currentKey and passing it to ShowCurrentKey, which
// keeps the window in step with the list. CountFrames only reads the list.
FractalFolder* CurrentAnimationFolder = nullptr;
SEAM_GLOBAL(AnimationShell, g_AnimationShell);

namespace {

// Missing 3D parameters and a missing point list both give 0, so such keys match each other and an
// empty list.
int HeightKnotCount(const Fractal* f)
{
    return f->params3D && f->params3D->ControlPointList ? f->params3D->ControlPointList->Count() : 0;
}

// The key and the layer keys right behind it.
ListNode* LastOfBlock(ListNode* key)
{
    while (key->next && key->next->kind == NODE_KIND_LAYER)
        key = key->next;
    return key;
}

// A null key, as after deleting the only one, shows an empty name.
void ShowCurrentKey(Fractal* key)
{
    g_AnimationShell.showKeyName(key ? key->name : "");
    g_AnimationShell.selectTimelineKey(key);
}

}  // namespace

Fractal* Animation::AddKey(Fractal* afterKey, Fractal* fractal, FractalFolder* folder)
{
    if (!fractal)
        return nullptr;
    // Refused before anything changes: a file of the animation would not
    // be read back.
    if (FractalsOfAnimation(keys) + FractalsOfKey(fractal) > MAX_ANIMATION_FRACTALS) {
        std::string subject = std::string("With the key ") + fractal->name + " the animation " + AnimName;
        g_InfoBox.Show("Verifying keyframe", AnimationLimitMessage(subject, "the key is not added").c_str());
        return nullptr;
    }
    Fractal* reference = FirstKey(keys);
    if (!reference) {
        // The name of the frames' files: a fractal named from an entry may
        // not lead them out of the folder the user chooses.
        std::string name = FileNameInFolder(fractal->name);
        lstrcpynA(AnimName, name.empty() ? "Animation" : name.c_str(), sizeof AnimName);
    }
    // Rounds up to a multiple of 4: 641 becomes 644, 640 stays. The size is taken again from each
    // fractal added.
    Width = (fractal->header->Width + 3) & ~3;
    Height = fractal->header->Height;
    g_AnimationShell.showSettings(this);

    Fractal* key = new Fractal(*fractal);
    // The scratch copy serves the trial interpolation alone and is deleted on every way out.
    Fractal* scratch = new Fractal(*fractal);
    // Without this, a copy made from a layer could be taken for a layer of the key before it.
    key->kind = 0;
    scratch->kind = 0;
    // Comparing with the first key alone is enough as long as every later key has passed this same
    // test.
    if (reference && HeightKnotCount(key) != HeightKnotCount(reference)) {
        char text[600];
        int own = HeightKnotCount(key), others = HeightKnotCount(reference);
        snprintf(text, sizeof text,
                 "The number of control points in the 3D height transformation function does\nnot match!\n\n"
                 "The new keyframe %s has %d control points.\nThe fractals in the list have %d control points.\n\n"
                 "Please adjust the number of control points to %d and try to insert the fractal again.\n",
                 key->name, own, others, others);
        g_InfoBox.Show("Verifying keyframe", text);
        delete key;
        delete scratch;
        return nullptr;
    }
    // The folder is set only for the trial interpolation and is null again before the key is
    // inserted or deleted.
    key->folder = folder;
    Fractal* previous = afterKey ? afterKey : reference;
    if (InterpolateKeys(previous, key, 0.0, scratch, 1, 1) == 0) {
        key->folder = nullptr;
        delete key;
        delete scratch;
        return nullptr;
    }
    key->folder = nullptr;
    if (folder) {
        folder->InsertFractalAfter(key, afterKey);
        PlaceLayerFractals(key);
    } else {
        // Inserting behind the whole block keeps the layers with their key: adding N after K1 in
        // K1, a, b gives K1, a, b, N.
        keys.InsertAfter(key, afterKey ? LastOfBlock(afterKey) : nullptr);
    }
    currentKey = key;
    ShowCurrentKey(key);
    delete scratch;
    return key;
}

// Returns 0 when the key is deleted or null, otherwise the answer that declined the deletion.
int Animation::DeleteKey(Fractal* key, bool ask)
{
    if (!key)
        return 0;
    if (ask && FractalTypeFlags[CNF_DelAnm]) {
        PMessageBox question(MB_STYLE_YESNOCANCEL);
        int answer = question.Show("Delete operation",
                                   "You are about to delete an animation key.\nAre you sure you want to delete it?");
        if (answer != IDYES)
            return answer;
    }
    // Chosen while the key is still linked: the next key, else the previous one, else null.
    Fractal* successor = static_cast<Fractal*>(ListNode::NextNonLayer(key));
    if (!successor)
        successor = static_cast<Fractal*>(ListNode::PrevNonLayer(key));
    while (LayeredParameters* block = LayersOf(key)) {
        ListNode* first = block->layers.GetHead();
        if (!first)
            break;
        Layer* layer = static_cast<Layer*>(first);
        if (layer->fractal)
            DeleteFractal(layer->fractal, false, true);
        // Deleting the layer's fractal may already have taken the layer out of the list, so it is
        // removed here only if it is still the head. The test compares pointers without touching
        // the layer.
        if (block->layers.GetHead() == first)
            RemoveLayer(block, layer, 1);
    }
    if (key->folder)
        DeleteFractal(key, false, true);
    else {
        keys.Remove(key);
        delete key;
    }
    currentKey = successor;
    ShowCurrentKey(successor);
    return 0;
}

// Moves a key by one place, towards the front for a negative direction, otherwise towards the end.
// In K1, a, K2, b, K3, moving K3 forward anchors it behind a, giving K1, a, K3, K2, b; moving K1
// back anchors it behind b, giving K2, b, K1, a, K3.
void Animation::MoveKey(Fractal* key, int direction)
{
    if (!key || key->kind == NODE_KIND_LAYER || keys.IndexOf(key) < 0)
        return;
    ListNode* anchor;
    if (direction < 0) {
        ListNode* previous = ListNode::PrevNonLayer(key);
        if (!previous)
            return;
        anchor = previous->prev;
    } else {
        ListNode* next = ListNode::NextNonLayer(key);
        if (!next)
            return;
        anchor = LastOfBlock(next);
    }
    if (anchor == key)
        return;
    // Collected before the move, because afterwards key->next no longer leads to them.
    std::vector<ListNode*> layers;
    for (ListNode* n = key->next; n && n->kind == NODE_KIND_LAYER; n = n->next)
        layers.push_back(n);
    FractalFolder* folder = key->folder;
    if (folder) {
        Fractal* current = folder->currentFractal;
        folder->InsertFractalAfter(key, anchor);
        ListNode* behind = key;
        for (ListNode* layer : layers) {
            folder->InsertLayerFractal(static_cast<Fractal*>(layer), behind, key);
            behind = layer;
        }
        // Puts back the folder's current fractal saved before the insertions.
        folder->currentFractal = current;
        FillFractalCombo();
    } else {
        // The whole block is unlinked first; the anchor lies outside it and so stays a valid place
        // to insert behind.
        keys.Remove(key);
        for (ListNode* layer : layers)
            keys.Remove(layer);
        keys.InsertAfter(key, anchor);
        ListNode* behind = key;
        for (ListNode* layer : layers) {
            keys.InsertAfter(layer, behind);
            behind = layer;
        }
    }
    currentKey = key;
    ShowCurrentKey(key);
}

// Returns true when a gap is below 1, and false with both counts 0 for an empty list. The first
// key counts as one frame and each later key adds its gap cut to a whole number: later gaps of 10
// and 5.7 give 1 + 10 + 5 = 16.
bool Animation::CountFrames(int* frameCount, int* keyCount) const
{
    *frameCount = 0;
    *keyCount = 0;
    Fractal* first = FirstKey(keys);
    if (!first)
        return true;
    // The first key's gap is tested but not added to the frames.
    bool short_ = FrameGap(first) < 1.0;
    int frames = 1, count = 1;
    for (ListNode* n = ListNode::NextNonLayer(first); n; n = ListNode::NextNonLayer(n)) {
        count++;
        frames += (int)FrameGap(n);
        if (FrameGap(n) < 1.0)
            short_ = true;
    }
    *frameCount = frames;
    *keyCount = count;
    return short_;
}

void SelectAnimationFolder(FractalFolder* folder)
{
    // Null or a folder of another kind leaves the current choice unchanged.
    if (!folder || folder->Kind() != FOLDER_ANIMATION)
        return;
    CurrentAnimationFolder = folder;
    g_AnimationShell.refreshWindow();
}
