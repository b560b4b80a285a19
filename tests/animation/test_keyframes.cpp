// Keys of an animation and the frames built from them: keys as private
// copies that name and size the animation, the height-curve refusal,
// counting, moving and deleting keys, the limit of fractals (keys and their
// layers) a new key may not pass, a check of a new key whose cost does not
// grow with the keys before it; the interval search of a frame, rows
// with logarithmic and time-warped easing, a frame that changes only 3D
// rows, and palette offsets that wrap.
#include <gtest/gtest.h>

#include <math.h>

#include "document/Animation.h"
#include "document/TypeParameters.h"
#include "document/colour/Palette.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "document/Parameters3D.h"

namespace {

class KeyFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        folder = new FractalFolder("", "Keys", FOLDER_ANIMATION, false, false);
    }
    // The folder owns its keys and deletes them.
    void TearDown() override { delete folder; }

    // An escape-time fractal with a name and a frame gap.
    Fractal* Make(const char* name, double gap = 10)
    {
        Fractal* f = new Fractal(FT_ESCAPETIME, 0);
        f->SetName(name);
        f->key = gap;
        made.push_back(f);
        return f;
    }
    Fractal* Add(Fractal* f) { return folder->AddKey(LastKey(), f, folder); }
    Fractal* LastKey()
    {
        Fractal* last = nullptr;
        for (ListNode* n = FirstKey(folder->keys); n; n = ListNode::NextNonLayer(n))
            last = static_cast<Fractal*>(n);
        return last;
    }
    std::string Order()
    {
        std::string out;
        for (ListNode* n = FirstKey(folder->keys); n; n = ListNode::NextNonLayer(n))
            out += n->name;
        return out;
    }
    ~KeyFrames() override
    {
        for (Fractal* f : made)
            delete f;
    }

    FractalFolder* folder = nullptr;
    std::vector<Fractal*> made;
};

EscapetimeParameters* Escapetime(Fractal* f)
{
    return TypeParameters<EscapetimeParameters>(f);
}

}  // namespace

TEST_F(KeyFrames, KeysArePrivateCopiesThatNameAndSizeTheAnimation)
{
    Fractal* first = Make("Spiral");
    first->header->Width = 321;
    first->header->Height = 200;
    Fractal* key = Add(first);
    ASSERT_NE(key, nullptr);
    EXPECT_NE(key, first);
    EXPECT_STREQ(folder->AnimName, "Spiral");
    EXPECT_EQ(folder->Width, 324);
    EXPECT_EQ(folder->Height, 200);
    Fractal* second = Make("Deeper");
    second->header->Width = 640;
    second->header->Height = 480;
    ASSERT_NE(Add(second), nullptr);
    EXPECT_STREQ(folder->AnimName, "Spiral");
    EXPECT_EQ(folder->Width, 640);
    EXPECT_EQ(folder->currentKey, LastKey());
    EXPECT_EQ(first->folder, nullptr);   // the user's fractal stays where it was
}

TEST_F(KeyFrames, HeightCurvesOfDifferentLengthAreRefused)
{
    ASSERT_NE(Add(Make("A")), nullptr);
    Fractal* other = Make("B");
    other->params3D->AppendControlPoint(30, 60);
    ScriptedBoxes boxes;
    EXPECT_EQ(Add(other), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    ShownBox box = boxes.Shown()[0];
    EXPECT_EQ(box.title, "Verifying keyframe");
    int own = other->params3D->ControlPointList->Count();
    char expected[400];
    snprintf(expected, sizeof expected,
             "The number of control points in the 3D height transformation function does\nnot match!\n\n"
             "The new keyframe B has %d control points.\nThe fractals in the list have %d control points.\n\n"
             "Please adjust the number of control points to %d and try to insert the fractal again.\n",
             own, own - 1, own - 1);
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(Order(), "A");
}

TEST_F(KeyFrames, CountingFrames)
{
    int frames = -1, keys = -1;
    EXPECT_TRUE(folder->CountFrames(&frames, &keys));   // no key at all
    EXPECT_EQ(frames, 0);
    Add(Make("A"));
    Add(Make("B"));
    Add(Make("C", 5.5));
    EXPECT_FALSE(folder->CountFrames(&frames, &keys));
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(keys, 3);
    FirstKey(folder->keys)->key = 0.5;   // the first key's gap is no gap but must still be 1
    EXPECT_TRUE(folder->CountFrames(&frames, &keys));
}

TEST_F(KeyFrames, MovingAndDeletingKeys)
{
    Add(Make("A"));
    Add(Make("B"));
    Fractal* c = Add(Make("C"));
    folder->MoveKey(c, -1);
    EXPECT_EQ(Order(), "ACB");
    EXPECT_EQ(folder->currentKey, c);
    folder->MoveKey(FirstKey(folder->keys), -1);
    EXPECT_EQ(Order(), "ACB");
    folder->MoveKey(LastKey(), 1);
    EXPECT_EQ(Order(), "ACB");
    folder->MoveKey(FirstKey(folder->keys), 1);
    EXPECT_EQ(Order(), "CAB");

    folder->DeleteKey(c, false);
    EXPECT_EQ(Order(), "AB");
    EXPECT_STREQ(folder->currentKey->name, "A");
    folder->DeleteKey(LastKey(), false);
    folder->DeleteKey(LastKey(), false);
    EXPECT_EQ(Order(), "");
    EXPECT_EQ(folder->currentKey, nullptr);
}

// Adding keys had no limit, so the program saved animations its own
// reader refused. A key past the fractals an animation may make (layers
// counted) is refused in the reader's words, the list unchanged; up to the
// limit it is added.
TEST_F(KeyFrames, KeysPastTheLimitOfFractalsAreRefused)
{
    auto layered = [&](const char* name, int layers) {
        Fractal* f = new Fractal(FT_LAYERED, 0);
        f->SetName(name);
        for (int i = 0; i < layers; i++)
            LayersOf(f)->layers.Append(new Layer());
        return f;
    };
    Fractal* first = layered("Tall", 998);
    first->folder = folder;
    folder->keys.Append(first);
    strcpy(folder->AnimName, "Stack");
    made.push_back(layered("Wide", 1001));
    ScriptedBoxes boxes;
    EXPECT_EQ(Add(made.back()), nullptr);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Shown()[0].title, "Verifying keyframe");
    EXPECT_EQ(boxes.Shown()[0].text, "With the key Wide the animation Stack holds more than 2000 fractals (keys and "
                                     "their layers): the key is not added.");
    EXPECT_EQ(Order(), "Tall");
    EXPECT_EQ(FractalsOfAnimation(folder->keys), 999);
    made.push_back(layered("Fits", 1000));
    ASSERT_NE(Add(made.back()), nullptr);
    EXPECT_EQ(FractalsOfAnimation(folder->keys), 2000);
}

// A new key is checked against the key before it only. Gathering every
// key's values for the check made adding keys one by one, as verifying a
// loaded animation does, quadratic: minutes for a few thousand keys. The
// work sets the checks make measure their cost: 100 keys more may cost at
// most four times what 25 did, however many keys are there already.
TEST_F(KeyFrames, CheckingANewKeyCostsAsMuchAtAnyLength)
{
    Fractal* source = Make("K");
    Fractal* last = Add(source);
    auto addKeys = [&](int count) {
        int64_t before = folder->workSetElements;
        for (int i = 0; i < count && last; i++)
            last = folder->AddKey(last, source, folder);
        return folder->workSetElements - before;
    };
    int64_t few = addKeys(25);
    int64_t many = addKeys(100);
    ASSERT_NE(last, nullptr);
    int frames = 0, keys = 0;
    folder->CountFrames(&frames, &keys);
    EXPECT_EQ(keys, 126);
    EXPECT_GT(few, 0);
    EXPECT_LE(many, 4 * few) << "25 keys: " << few << ", 100 keys: " << many;
}

// Two keys 10 frames apart: frame 1 is the first key, frame 11 the second,
// frame 12 none. MaxIter follows its logarithm; FrontMult grows by a
// constant factor; a frame that changes only 3D rows asks for a 3D redraw.
TEST_F(KeyFrames, FramesBetweenTwoKeys)
{
    Fractal* a = Make("A");
    Fractal* b = Make("B");
    Escapetime(a)->MaxIter = 100;
    Escapetime(b)->MaxIter = 10000;
    a->params3D->FrontMult = 1;
    b->params3D->FrontMult = 1001;
    Add(a);
    Add(b);
    int mask = 0;
    Fractal* frame = folder->BuildFrame(nullptr, 1, "first", &mask);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Escapetime(frame)->MaxIter, 100);
    delete frame;
    frame = folder->BuildFrame(nullptr, 6, "middle", &mask);
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(frame->name, "middle");
    EXPECT_EQ(Escapetime(frame)->MaxIter, 1000);
    EXPECT_NEAR(frame->params3D->FrontMult, 1 + sqrt(1000.0), 1e-6);
    EXPECT_TRUE(mask & FRAME_BUILT);
    delete frame;
    frame = folder->BuildFrame(nullptr, 11, "last", &mask);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Escapetime(frame)->MaxIter, 10000);
    EXPECT_NEAR(frame->params3D->FrontMult, 1001, 1e-9);
    delete frame;
    EXPECT_EQ(folder->BuildFrame(nullptr, 12, "none", &mask), nullptr);
    EXPECT_EQ(folder->BuildFrame(nullptr, 0, "none", &mask), nullptr);
}

TEST_F(KeyFrames, AFrameChangingOnly3DRowsIsRedrawn)
{
    Fractal* a = Make("A");
    Fractal* b = Make("B");
    a->params3D->FrontMult = 1;
    b->params3D->FrontMult = 3;
    Add(a);
    Add(b);
    Fractal* target = new Fractal(*a);
    int mask = 0;
    ASSERT_EQ(folder->BuildFrame(target, 6, "t", &mask), target);
    EXPECT_EQ(mask & (FRAME_REDRAW3D | FRAME_BUILT), FRAME_REDRAW3D | FRAME_BUILT);
    EXPECT_EQ(mask & FRAME_RECALCULATE, 0);
    delete target;
}

// Offsets 250 and 2 meet through 252, not back through 126.
TEST_F(KeyFrames, PaletteOffsetsWrap)
{
    Fractal* a = Make("A");
    Fractal* b = Make("B");
    a->palette.offset = 250;
    b->palette.offset = 2;
    Add(a);
    Add(b);
    Palette palette;
    folder->InterpolatePalette(&palette, 2.5);
    EXPECT_NEAR(palette.offset, 251, 1e-9);
    folder->InterpolatePalette(&palette, 5);
    EXPECT_NEAR(palette.offset, 0, 1e-9);
    folder->InterpolatePalette(&palette, 7.5);
    EXPECT_NEAR(palette.offset, 1, 1e-9);
}
