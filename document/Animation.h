// An animation: key frames (each a private copy of a fractal) with a number
// of in-between frames from one key to the next, and the settings of its
// output. Every animation folder embeds one; the folder's fractal list is
// the key list. The record and its work set are in Animation.cpp; the
// methods that build frames are in animation/: keys in AnimationKeys.cpp;
// frame building in FrameBuilding.cpp; parameter rows in
// ParameterInterpolation.cpp; formula slots in FormulaInterpolation.cpp;
// the checks of a new key in KeyVerification.cpp; view, cameras and
// colours in ViewInterpolation.cpp, CameraFrames.cpp and
// ColourInterpolation.cpp; the camera helpers in CameraInterpolation.cpp.
#pragma once

#include <stdint.h>

#include <string>

#include "foundation/List.h"
#include "foundation/bignum/Apm.h"

class Fractal;
class FractalFolder;
class Spline;
class Palette;
class AlphaChannel;
struct ParameterDescriptor;
struct CameraState;

// The arrays one interpolation step works in, for n keys: each array has
// n + 10 zero-filled elements. It exists only while a step runs.
struct InterpolationWorkSet {
    explicit InterpolationWorkSet(int keyCount);
    // Frees every number handle still held, then the arrays.
    ~InterpolationWorkSet();

    InterpolationWorkSet(const InterpolationWorkSet&) = delete;
    InterpolationWorkSet& operator=(const InterpolationWorkSet&) = delete;

    enum { DOUBLE_ARRAYS = 9, HANDLE_ARRAYS = 4, POINTER_ARRAYS = 2 };
    enum { TIMES, VALUES, SECOND_DERIVATIVES, SOLVER_WORK, GAPS, RED, GREEN, BLUE, OFFSETS };
    enum { BIG_VALUES, BIG_A, BIG_B, BIG_C };
    enum { PARAMETER_LISTS, FUNCTION_LISTS };

    // Gives every element of the four handle arrays a fresh value.
    void MakeHandles();
    // The elements of each array.
    int Length() const { return count + 10; }

    int32_t count;
    // times, values, second derivatives, solver work, frame gaps, and the
    // palette and alpha-channel interpolation arrays
    double* doubles[DOUBLE_ARRAYS];
    M_APM* handles[HANDLE_ARRAYS];      // values and spline coefficients
    void** pointers[POINTER_ARRAYS];    // formula parameter and function lists of the keys
};

// Bits of the result mask of a frame step; 0 refuses.
enum FrameChange {
    FRAME_RECALCULATE = 1,  // a general parameter changed
    FRAME_RECOLOUR = 2,     // a colouring parameter changed
    FRAME_REDRAW3D = 4,     // a 3D parameter changed
    FRAME_BUILT = 8,        // set on every successful step
};

// Which block InterpolateParameterTable and GatherKeyValues walk.
enum { BLOCK_TYPE = 0, BLOCK_3D = 2, BLOCK_FRACTAL = 3 };

class Animation {
public:
    // Empty key list, then Reset.
    Animation();
    // Deletes the spline and the work set; the key fractals belong to the
    // folder and are left alone.
    virtual ~Animation();

    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    // Every field back to its default; forgets the keys without deleting
    // them and releases the spline and the work set.
    void Reset();
    // Destroys the work set, leaving the pointer null.
    void FreeWorkSet();
    // A fresh work set for keyCount keys in place of the old one.
    void NewWorkSet(int keyCount);

    // ----- Keys (AnimationKeys.cpp)
    // A private copy of fractal as a key behind afterKey (null: at the
    // head) of folder, after the checks against the keys there and against
    // MAX_ANIMATION_FRACTALS (a box says each refusal); the new key, or
    // null when it was refused (the list is then unchanged).
    Fractal* AddKey(Fractal* afterKey, Fractal* fractal, FractalFolder* folder);
    // Deletes a key with its layer keys (with ask: after the question when
    // the option asks for it). Answers like a question box: IDYES or 0
    // when deleted, the declining answer otherwise.
    int DeleteKey(Fractal* key, bool ask);
    // One place towards the head (direction < 0) or the tail, with its
    // layer keys; the key becomes current.
    void MoveKey(Fractal* key, int direction);
    // frameCount = 1 + the truncated gaps of the keys after the first;
    // true when some key has a gap below 1 (or there is no key).
    bool CountFrames(int* frameCount, int* keyCount) const;

    // ----- Frames (FrameBuilding.cpp)
    // The fractal of frame N (>= 1): target (or a new copy of the key before
    // the frame) with every parameter at time N - 1, renamed to name.
    // result receives the change mask. Null when there is no such frame.
    Fractal* BuildFrame(Fractal* target, int frame, const char* name, int* result);
    // Sets target to the frame between previous and next (fraction of the
    // interval) at time N - 1; with verify, checks next against previous
    // instead (asking the user to repair), writing only the scratch target.
    // The change mask, 0 when refused.
    int InterpolateKeys(Fractal* previous, Fractal* next, double fraction, Fractal* target, int frame, int verify);
    // Palette (252 entries) and alpha channel (400 entries) of a frame at
    // time; true when a colour, resp. the alpha table, changed.
    bool InterpolatePalette(Palette* palette, double time);
    bool InterpolateAlphaChannel(AlphaChannel* alpha, double time);
    // The height curve's control points at time N - 1; true when one moved.
    bool InterpolateHeightCurve(Fractal* target, int frame);

    // ----- Parameter rows (ParameterInterpolation.cpp)
    // Every animatable row of table over the three blocks: must-match rows
    // checked (verify) or copied, the others interpolated at time. 0 when
    // refused, else FRAME_BUILT with the groups of changed rows.
    int InterpolateParameterTable(const ParameterDescriptor* table, void* previous, void* next, void* target,
                                  double time, int keyCount, int verify, int blockKind);

    // ----- Formula slots (FormulaInterpolation.cpp)
    // lists: previous key's, new key's and target's list, then every key's
    // in key order, null-ended. 0 refused, 1 a target value changed, 2 not.
    int CheckParameters(NodeList** lists, const double* gaps, double time, int keyCount, int verify,
                        const char* slotText);
    // 0 refused, 2 accepted (the target takes the new key's choices).
    int CheckFunctions(NodeList** lists, int verify, const char* slotText);
    // The lists of formula slot `index` of every key (slotLists finds them
    // in a key), then the two checks. 0, 1 or 2 as above.
    typedef bool (*SlotLists)(Fractal* key, int index, NodeList** parameters, NodeList** functions);
    int CheckFormula(Fractal* previous, Fractal* next, Fractal* target, int verify, SlotLists slotLists, int index,
                     const char* slotText, int keyCount, double time);
    // A key whose right edge lies left of its left edge (or bottom above
    // top): asks to swap them. 0 accepted (maybe repaired), 1 refused.
    int CheckOrientation(Fractal* fractal);

    enum { NAME_SIZE = 64, PATH_SIZE = 500 };
    // The frame rate the Animation window sets at most.
    enum { MOST_FRAMES_PER_SECOND = 90 };

    NodeList keys;              // the key fractals in time order, layer keys behind their key
    char AnimName[NAME_SIZE];
    char outputPath[PATH_SIZE]; // directory chosen for the output
    int32_t Width;
    int32_t Height;
    int32_t Planes;
    int32_t Interpolation;      // 0 linear, 1 spline, 2 and more: Hermite-like view interpolation
    int32_t frameCounter;       // frame being produced while the animation runs
    int32_t Dimension;          // 1: every frame is a 3D frame
    int32_t Startframe;
    int32_t Endframe;           // -1: the last frame of the animation
    Fractal* currentKey;        // the key selected in the Animation window
    int32_t Savemode;           // 1 AVI file, 0 numbered PNG pictures
    int32_t FPS;
    char Author[40];
    char Address[80];
    char Date[40];
    char Comment[200];
    char Copyright[40];
    char Suggestion[200];
    Spline* spline;             // owned; made by the first interpolation step
    InterpolationWorkSet* workSet;  // owned; only while a step runs
    int32_t frameCount;         // frames in all, stored when the animation starts
    char outputName[NAME_SIZE]; // file name chosen for the output (without folder)
    // The elements of every work set made so far (Reset keeps them): what a
    // step costs grows with its work set, so this tells a check that reads
    // two keys from one that gathers them all.
    int64_t workSetElements;

private:
    // Frame-building steps (FrameBuilding.cpp and the topic files).
    int CheckTypes(Fractal* previous, Fractal* next, int verify);
    int InterpolateLayers(Fractal* target, double time);
    int InterpolateFormulas(Fractal* previous, Fractal* next, Fractal* target, int verify, double time, int keyCount);
    int InterpolateView(Fractal* previous, Fractal* target, double fraction, int keyCount);
    // The cameras; before holds the target's camera as it was before the
    // step (null: as it is).
    int InterpolateCamera(Fractal* previous, Fractal* next, Fractal* target, double fraction,
                          const CameraState* before);
    int InterpolateObserver(Fractal* target, double time, const CameraState* before);
    // The camera and lights of target (the 3D view's observer with
    // observer): observer and roll at cameraTime, lights at lightTime,
    // the top vector carried from key previousIndex's reference.
    int MoveCamera(Fractal* target, int previousIndex, double cameraTime, double lightTime, bool observer,
                   const CameraState* before);
    // The interval of previous: T0, T1 and the key count.
    void KeyInterval(Fractal* previous, double* t0, double* t1) const;
    // Splines over the work set's times and values for time t.
    double SplineValue(int keyCount, double t);
};

// The first non-layer key of a key list, or null.
Fractal* FirstKey(const NodeList& keys);

// The most fractals one animation may make: every key and every layer of a
// layered key, at any depth. Each is a whole fractal in memory, about 265 kB
// however short its entry, so this keeps an animation near half a gigabyte
// of a 32-bit program's two, and one key of the most layers an entry may
// hold still fits. The file reader, the Add Key command and the saver keep
// to it alike, so that nothing is saved that cannot be read back.
enum { MAX_ANIMATION_FRACTALS = 2000 };
// The fractals a key makes: itself and one per layer record (a layer's own
// layers counted too), as many as its entry's "layer:" sections make.
int FractalsOfKey(const Fractal* key);
// The fractals of every key of a key list (layer keys count with their key).
int FractalsOfAnimation(const NodeList& keys);
// The words of every refusal by the limit: "SUBJECT holds more than 2000
// fractals (keys and their layers): OUTCOME."
std::string AnimationLimitMessage(const std::string& subject, const char* outcome);
// The frame gap of a key (frames from the key before it).
inline double FrameGap(const ListNode* key) { return key->key; }
// The most frames a key may ask for after the key before it: over an hour
// at 25 frames a second. A file that asks for more gets this many and is
// told so (a run or conversion of a billion frames would not end).
const double MOST_FRAMES_PER_KEY = 100000.0;
