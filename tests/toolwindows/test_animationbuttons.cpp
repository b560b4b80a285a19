// The Animation window's buttons, pressed through their rows, work on the
// animation the window shows, not on the current folder: keys added as
// copies of the current fractal behind the selected key or at the head,
// refused past the limit of fractals an animation makes, moved, deleted
// after the question; Set Anim, buttons without an animation; and a
// deleted animation is no longer the window's.
#include <string>

#include "animation/AnimationRun.h"
#include "animation/CurrentAnimation.h"
#include "app/EngineBindings.h"
#include "document/DocumentSettings.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/EditingFixture.h"

namespace {

class AnimationButtons : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        BindAnimationHooks();
        animation = new FractalFolder("C:\\Test", "Anim", FOLDER_ANIMATION, false, false);
        CurrentAnimationFolder = animation;
        source = Make(FT_ESCAPETIME);
    }
    void TearDown() override
    {
        delete animation;
        CurrentAnimationFolder = nullptr;
        EditingFixture::TearDown();
    }
    // The names of the keys in time order.
    std::string Keys() const
    {
        std::string out;
        for (ListNode* n = FirstKey(animation->keys); n != nullptr; n = ListNode::NextNonLayer(n))
            out += n->name;
        return out;
    }
    // The button's press, as its row reports it.
    static void Press(int id) { EditBound(id, Typed("1")); }
    // The current fractal named name added through the button id.
    void AddAs(const char* name, int id)
    {
        source->SetName(name);
        Press(id);
    }

    FractalFolder* animation = nullptr;
    Fractal* source = nullptr;
};

}  // namespace

TEST_F(AnimationButtons, AddPutsCopiesBehindTheSelectedKeyOrFirst)
{
    AddAs("A", 507);
    AddAs("B", 507);
    EXPECT_EQ("AB", Keys()) << "Add goes behind the selected key, the last one added";
    AddAs("C", 508);
    EXPECT_EQ("CAB", Keys());
    EXPECT_STREQ("C", animation->currentKey->name);
    EXPECT_NE(source, animation->currentKey) << "a key is a private copy";
    EXPECT_EQ(source->folder, folder) << "the current fractal stays where it was";
    AddAs("D", 507);
    EXPECT_EQ("CDAB", Keys());
}

// Add keeps to the limit the animation file's reader keeps: a key that
// would make the animation more than 2,000 fractals (its layers counted)
// is refused with a box, however few keys there are.
TEST_F(AnimationButtons, AddRefusesAKeyPastTheLimitOfFractals)
{
    AddAs("A", 507);
    Fractal* layered = Make(FT_LAYERED);
    layered->SetName("Stack");
    for (int i = 0; i < 2000; i++)
        LayersOf(layered)->layers.Append(new Layer());
    ScriptedBoxes boxes;
    Press(507);
    EXPECT_EQ("A", Keys());
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("With the key Stack the animation A holds more than 2000 fractals (keys and their layers): the key is "
              "not added.",
              boxes.Shown()[0].text);
}

TEST_F(AnimationButtons, MoveAndDeleteTheSelectedKey)
{
    AddAs("A", 507);
    AddAs("B", 507);
    AddAs("C", 507);
    Press(510);
    EXPECT_EQ("ACB", Keys()) << "Key up";
    Press(511);
    Press(511);
    EXPECT_EQ("ABC", Keys()) << "Key down stops at the end";

    ScriptedBoxes boxes(IDNO);
    FractalTypeFlags[CNF_DelAnm] = 1;
    Press(509);
    EXPECT_EQ("ABC", Keys()) << "No keeps the key";
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Delete operation", boxes.Shown()[0].title);
    boxes.Answer(IDYES);
    Press(509);
    EXPECT_EQ("AB", Keys());
    EXPECT_STREQ("B", animation->currentKey->name) << "the neighbour becomes the selected key";
}

TEST_F(AnimationButtons, SetAnimAndNoAnimation)
{
    // Set Anim takes only an animation folder.
    Press(531);
    EXPECT_EQ(animation, CurrentAnimationFolder);
    FractalFolder* other = new FractalFolder("C:\\Test", "Other", FOLDER_ANIMATION, false, false);
    FractalFolder* saved = CurrentFolder;
    CurrentFolder = other;
    Press(531);
    EXPECT_EQ(other, CurrentAnimationFolder);
    CurrentFolder = saved;

    // A deleted animation leaves the window without one; its buttons then
    // do nothing.
    delete other;
    EXPECT_EQ(nullptr, CurrentAnimationFolder);
    for (int id : {507, 508, 509, 510, 511, 512, 515, 516})
        Press(id);
    EXPECT_EQ("", Keys());
}
