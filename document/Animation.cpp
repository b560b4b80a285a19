// The animation record: its defaults, its release, the work set of an
// interpolation step and the count of fractals its keys make.
#include "document/Animation.h"

#include <stdlib.h>
#include <string.h>

#include "foundation/Spline.h"
#include "document/Fractal.h"
#include "document/Layers.h"
#include "foundation/bignum/BigNumber.h"

// Allocates the scratch arrays of an interpolation step, puts an animation into its default state
// and counts the fractals its key list stands for. NewWorkSet replaces the animation's single work
// set, whose arrays start zero-filled; MakeHandles can then fill in the number handles, and the
// destructor releases those before the arrays. FractalsOfAnimation starts at FirstKey, walks the
// non-layer nodes and leaves the layers to FractalsOfKey.
InterpolationWorkSet::InterpolationWorkSet(int keyCount) : count(keyCount)
{
    int length = Length();
    for (double*& a : doubles)
        a = (double*)calloc(length, sizeof(double));
    for (M_APM*& a : handles)
        a = (M_APM*)calloc(length, sizeof(M_APM));
    for (void**& a : pointers)
        a = (void**)calloc(length, sizeof(void*));
}

// Skips elements that already hold a value, so a second call neither leaks nor resets them.
void InterpolationWorkSet::MakeHandles()
{
    for (M_APM* a : handles)
        for (int i = 0; i < Length(); i++)
            if (!a[i])
                a[i] = m_apm_init_mt();
}

InterpolationWorkSet::~InterpolationWorkSet()
{
    for (M_APM* a : handles) {
        // The handles go first, since free releases only the array that holds them.
        FreeBigNumberArray(a, Length());
        free(a);
    }
    for (double* a : doubles)
        free(a);
    for (void** a : pointers)
        free(a);
}

// Both pointers must be null before Reset runs, because it deletes whatever they point to.
Animation::Animation() : spline(nullptr), workSet(nullptr), workSetElements(0)
{
    Reset();
}

Animation::~Animation()
{
    delete spline;
    delete workSet;
}

void Animation::FreeWorkSet()
{
    delete workSet;
    workSet = nullptr;
}

void Animation::NewWorkSet(int keyCount)
{
    FreeWorkSet();
    workSet = new InterpolationWorkSet(keyCount);
    // For 5 keys Length() is 15, so the total grows by 15; freeing a set does not lower it.
    workSetElements += workSet->Length();
}

void Animation::Reset()
{
    keys.Clear(false);
    memset(AnimName, 0, sizeof AnimName);
    strcpy(AnimName, "Animation");
    memset(outputPath, 0, sizeof outputPath);
    Width = 320;
    Height = 240;
    Planes = 0;
    Interpolation = 1;
    frameCounter = 0;
    Dimension = 0;
    Startframe = 1;
    Endframe = -1;
    currentKey = nullptr;
    Savemode = 1;
    FPS = 15;
    memset(Author, 0, sizeof Author);
    memset(Address, 0, sizeof Address);
    memset(Date, 0, sizeof Date);
    memset(Comment, 0, sizeof Comment);
    memset(Copyright, 0, sizeof Copyright);
    memset(Suggestion, 0, sizeof Suggestion);
    frameCount = 0;
    memset(outputName, 0, sizeof outputName);
    delete spline;
    spline = nullptr;
    FreeWorkSet();
}

Fractal* FirstKey(const NodeList& keys)
{
    ListNode* node = keys.GetHead();
    if (node && node->kind == NODE_KIND_LAYER)
        node = ListNode::NextNonLayer(node);
    return static_cast<Fractal*>(node);
}

int FractalsOfKey(const Fractal* key)
{
    return 1 + LayersAtAnyDepth(key);
}

int FractalsOfAnimation(const NodeList& keys)
{
    int count = 0;
    // Layer nodes are stepped over because their key already counts them: a key with three layers
    // adds 4 and a plain key after it adds 1, giving 5.
    for (ListNode* n = FirstKey(keys); n; n = ListNode::NextNonLayer(n))
        count += FractalsOfKey(static_cast<Fractal*>(n));
    return count;
}

std::string AnimationLimitMessage(const std::string& subject, const char* outcome)
{
    return subject + " holds more than " + std::to_string((int)MAX_ANIMATION_FRACTALS) +
           " fractals (keys and their layers): " + outcome + ".";
}
