// The help buttons of the parameter pages ask for the help of the formula
// in their own slot (its compiled formula, its library kind, its entry and
// file names); a slot without a formula says so in an "Info" box, and a
// button of another type's page does nothing.
#include <string>
#include <vector>

#include "document/FormulaInstance.h"
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "formulas/FormulaKind.h"
#include "foundation/MessageBox.h"
#include "document/AttractorFormula.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/FormulaCommands.h"
#include "toolwindows/FormulaSlots.h"

namespace {

// Checks which formula the help buttons ask about by pressing them by id and recording the
// requests. The fixture swaps the help hook for a recorder that appends a HelpCall to a shared
// list, and the tests compare those entries with the slots of the current fractal. The names are
// copied into strings, so they are compared by content and do not depend on the caller's pointers.
// A test that presses again must empty the list first if it means to read entry 0.
struct HelpCall {
    FormulaHolder* holder;
    int kind;
    std::string entry, file;
};

class FormulaHelpButtons : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // Saved whole before one hook is replaced, so that TearDown can put the table back for
        // later tests.
        saved = g_FormulaSlotHooks;
        calls.clear();
        g_FormulaSlotHooks.showFormulaHelp = [](FormulaHolder* holder, int kind, const char* entry, const char* file) {
            calls.push_back({holder, kind, entry, file});
        };
    }
    void TearDown() override
    {
        g_FormulaSlotHooks = saved;
        EditingFixture::TearDown();
    }
    // SetNames takes the file first and then the entry twice, while this helper takes the entry
    // first.
    static void Name(FormulaSlot& slot, const char* entry, const char* file) { slot.SetNames(file, entry, entry); }

    // Static because the recording lambda captures nothing and so cannot reach a fixture member.
    static std::vector<HelpCall> calls;
    FormulaSlotHooks saved;
};

std::vector<HelpCall> FormulaHelpButtons::calls;

TEST_F(FormulaHelpButtons, EachButtonAsksForTheFormulaOfItsSlot)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    Name(e->iteration, "Mandel", "std.sfm");
    Name(e->inside, "In", "in.scl");
    Name(e->outside, "Out", "out.scl");
    FormulaInstance* t = new FormulaInstance(f, "Twist", "std.str");
    e->transformations.InsertAfter(t, e->transformations.GetTail());
    // Button 1085 has no fixed slot: it follows the selected transformation, so being in the list
    // is not enough.
    e->selectedTransformation = t;

    // The two colouring rows share a kind, so only the holder and names tell 1087 (inside) from
    // 1086 (outside).
    struct Case {
        int id;
        FormulaHolder* holder;
        int kind;
        const char* entry;
        const char* file;
    } const cases[] = {
        {1084, e->iteration.holder, FK_ITERATION, "Mandel", "std.sfm"},
        {1085, t->holder, FK_TRANSFORMATION, "Twist", "std.str"},
        {1087, e->inside.holder, FK_COLORING, "In", "in.scl"},
        {1086, e->outside.holder, FK_COLORING, "Out", "out.scl"},
    };
    ScriptedBoxes boxes;
    for (const Case& c : cases) {
        // Without this, a null holder on both sides would pass the comparison below.
        ASSERT_NE(nullptr, c.holder) << c.id;
        calls.clear();
        ASSERT_TRUE(HandleButtonRequest(c.id)) << c.id;
        ASSERT_EQ(1u, calls.size()) << c.id;
        EXPECT_EQ(c.holder, calls[0].holder) << c.id;
        EXPECT_EQ(c.kind, calls[0].kind) << c.id;
        EXPECT_EQ(c.entry, calls[0].entry) << c.id;
        EXPECT_EQ(c.file, calls[0].file) << c.id;
    }
    EXPECT_EQ(0u, boxes.Count());
    // The label is still the starting one: asking for help records no undo step.
    EXPECT_EQ("start", LastUndo(f));

    // Another type's buttons are taken but ask for nothing.
    calls.clear();
    for (int id : {1296, 1298, 2435})
        EXPECT_TRUE(HandleButtonRequest(id)) << id;
    EXPECT_TRUE(calls.empty());
    // An id that is no help button is reported as not handled, unlike the three above.
    EXPECT_FALSE(HandleButtonRequest(1088));
}

TEST_F(FormulaHelpButtons, QuaternionAndAttractorSlots)
{
    Fractal* q = Make(FT_QUATERNION);
    QuaternionParameters* qp = TypeParameters<QuaternionParameters>(q);
    Name(qp->iteration, "Quat", "q.sfm");
    Name(qp->colouring, "Shade", "q.scl");
    ScriptedBoxes boxes;
    ASSERT_TRUE(HandleButtonRequest(1296));
    ASSERT_TRUE(HandleButtonRequest(1298));
    // Nothing is cleared between the two presses, so entry 0 belongs to 1296 and entry 1 to 1298.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(qp->iteration.holder, calls[0].holder);
    EXPECT_EQ("Quat", calls[0].entry);
    EXPECT_EQ(FK_COLORING, calls[1].kind);
    EXPECT_EQ("q.scl", calls[1].file);

    Fractal* a = Make(FT_ATTRACTOR);
    AttractorParameters* ap = TypeParameters<AttractorParameters>(a);
    Name(ap->colouring, "Glow", "a.scl");
    calls.clear();
    ASSERT_TRUE(HandleButtonRequest(2435));
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(ap->colouring.holder, calls[0].holder);
    EXPECT_EQ("Glow", calls[0].entry);
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(FormulaHelpButtons, WithoutATransformationTheBoxSaysThereIsNoHelp)
{
    Fractal* f = Make(FT_ESCAPETIME);
    TypeParameters<EscapetimeParameters>(f)->selectedTransformation = nullptr;
    // The quaternion fractal becomes the current one, so 1297 is answered from its page, whose
    // transformation slot was given no formula here.
    Make(FT_QUATERNION);
    ScriptedBoxes boxes;
    ASSERT_TRUE(HandleButtonRequest(1297));
    // Button 1085 belongs to the escape-time page and would do nothing while the quaternion
    // fractal is current.
    folder->currentFractal = f;
    ASSERT_TRUE(HandleButtonRequest(1085));
    EXPECT_TRUE(calls.empty());
    // One box for each press; both page types must give the same text.
    ASSERT_EQ(2u, boxes.Count());
    for (const ShownBox& box : boxes.Shown()) {
        EXPECT_EQ("Info", box.title);
        EXPECT_EQ("Sorry, no help for this transformation available.", box.text);
        EXPECT_EQ((UINT)MB_STYLE_INFO, box.style);
    }
}

}  // namespace
