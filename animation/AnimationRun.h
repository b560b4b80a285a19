// Running an animation: its keys copied into a running folder, each frame
// built into the fractal "(running anim)", calculated by that fractal's own
// thread and, when the thread reports it finished (UM_ANIMATION_STEP),
// written into an AVI file or as a numbered PNG picture before the next
// frame is built. Also the conversion of an animation into a parameter
// folder with one fractal per frame. One animation runs at a time; all of
// it runs on the main thread except the PNG writer and the conversion.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class Animation;
class Fractal;
class FractalFolder;

// The one running animation (null while none runs).
extern Fractal* RunningAnimationFractal;
// Frames written since the animation started.
extern int AnimationFramesWritten;
// 0 running, 1 paused, 2 paused with a finished frame waiting to be written.
extern int AnimationPauseState;

// Starts the current animation (CurrentAnimationFolder). False when it
// started; true when it was refused or failed (a message said why, nothing
// is left running).
bool StartAnimation();
// The frame has been calculated: writes it and builds the next one (the
// last one ends the animation). Paused, it only marks the frame waiting.
void NextAnimationFrame();
// Pause (state 1), and Continue: a frame that finished meanwhile is
// written now and the animation goes on.
void PauseAnimation();
void ContinueAnimation();
// How many frames a run of the animation writes when none is lost: from
// Startframe (at least 1) to Endframe, or to the last frame when Endframe
// is below 1 or beyond it. Its frameCount must be counted (StartAnimation
// counts it).
int FramesOfRun(const Animation* animation);
// Ends a running animation and releases everything; harmless when none
// runs. The AVI file and the pictures written so far stay.
void AbortAnimation();

// The checks before an animation runs or is converted: at least two keys,
// no gap below one frame, every key with the layers of the first at every
// depth (as many, each of the same type, subtype and image filter); a
// message titled title says which check failed, naming the key and the
// layer's place ("1.2", the second layer of the first). True when refused;
// the frame count in *frames.
bool RefuseToRun(Animation* animation, const char* title, int* frames);

// Empty when a frame of the animation keeps within the budget of one
// opening (document/MemoryBudget.h) at the animation's size; else the
// message that says why it is not started.
std::string AnimationRefusal(Animation* animation);

// A copy of an animation key (not marked as a key) at the frames' size
// width x height, its layers at every depth and their offsets scaled with
// it, as every frame built from the keys is to have them: the layers'
// frames take the size and place that a render job of the frame gives
// them.
Fractal* CopyKeyAtSize(const Fractal* key, int width, int height);

// The name of an AVI result code.
const char* AviErrorText(HRESULT result);

// Converts the animation into a new parameter folder "<name>.par" with one
// fractal per frame (built on a worker beside the progress dialog). The
// new folder, or null when refused.
FractalFolder* ConvertAnimation(Animation* animation);

// The file of a picture of the series: folder\name followed by the frame
// number in 2, 3, 4 or 6 digits as the frame count needs, ".png".
void AnimationPictureName(char* out, int size, const char* folder, const char* name, int frame, int frameCount);
// The longest path a run's output is saved under, which its start checks:
// the AVI file (folder\name, ".AVI" added when name lacks it), or the
// series' picture of the last frame (no frame's number has more digits).
// The animation's frameCount must be counted.
std::string LongestOutputPath(const Animation* animation, const char* folder, const char* name);

// The keys of the layers at every depth, one key list for each place of
// the keys' layer tree in the order ForEachLayerFractalInOrder walks it:
// the frame's layer at a place is built from the keys' layers at that
// place alone (RefuseToRun makes every key's tree the first's).
class LayerKeyLists {
public:
    LayerKeyLists() = default;
    LayerKeyLists(const LayerKeyLists&) = delete;
    LayerKeyLists& operator=(const LayerKeyLists&) = delete;
    ~LayerKeyLists() { Clear(); }
    // Copies the key's layers into the lists of their places, each list
    // an animation with the settings of settings.
    void Add(const Fractal* key, const Animation* settings);
    // The key list of the place (from 0), null past the last.
    Animation* At(size_t place) const { return place < places_.size() ? places_[place] : nullptr; }
    size_t Count() const { return places_.size(); }
    void Clear();

private:
    std::vector<Animation*> places_;
};

// Builds frame `frame` of animation into target (null: a new fractal named
// name) as a run does, with its palette and alpha channel; the change mask
// in *mask (palette change adds 2, alpha change 1). Null when there is no
// such frame.
Fractal* BuildAnimationFrame(Animation* animation, Fractal* target, int frame, const char* name, int* mask);
