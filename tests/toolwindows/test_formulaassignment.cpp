// Assigning a library entry to a formula slot through the browser: the
// trial compilation's refusals ("Wrong Formula" for another type,
// "Formula contains an error" for a fitting entry that does not compile)
// leave the slot as it was; an accepted formula replaces it with its
// defaults unless Shift keeps the values, MaxIter and the view. The
// fractal's task is a recording one (new Thread( in RecordingTask.cpp).
#include <string>

#include "document/FormulaInstance.h"
#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "formulas/FormulaNode.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/FormulaBrowser.h"

namespace {

// The plane formulas use flip, which quaternions have not got: compiled
// for a quaternion fractal they fail. Plain has a title of its own, which
// the panels show; the entry name finds it again and names the undo step.
const char* kPlain =
    "Plain {\n  parameter real bailout;\n  complex c;\n  void init(void) { c = flip(flip(pixel)); z = 0; }\n"
    "  void loop(void) { z = z*z + c; }\n"
    "  bool bailout(void) { return(|z| < bailout); }\n  void description(void) { this.title = \"Plain orbit\"; bailout.default = 4; }\n}\n";
// The product has no right operand, so this text fails to compile on any fractal type. SetUp still
// files it with the plane flag, which is what earns it the title "Formula contains an error"
// instead of "Wrong Formula".
const char* kBroken = "Broken {\n  void loop(void) { z = z * ; }\n}\n";
// Written for quaternions, as its header and its quaternion parameter say. It serves as the entry
// that does not fit an Escapetime slot.
const char* kQuat =
    "Quat(QUATERNION) {\n  parameter quaternion c;\n  void init(void) { z = 0; }\n  void loop(void) { z = z*z + c; }\n"
    "  bool bailout(void) { return(|z| < 4); }\n}\n";
const char* kShift =
    "Shift {\n  parameter complex offset;\n  complex p;\n  void transform(void) { p = flip(flip(pixel)); pixel = p + offset; }\n}\n";

// Builds a small library in memory, one file of iteration formulas and one of transformations, and
// hangs both into the formula roots that the program itself uses. Assign then drives the global
// browser state against a fractal made by the test.
class FormulaAssignment : public EditingFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last. The flag given with each entry has
        // to agree with the entry's text, because nothing here derives it from the text.
        EditingFixture::SetUp();
        iteration = AddFile(FK_ITERATION, "Lib.sfm");
        AddEntry(iteration, "Plain", kPlain, ENTRY_PLANE, FNK_FORMULA);
        AddEntry(iteration, "Broken", kBroken, ENTRY_PLANE, FNK_FORMULA);
        AddEntry(iteration, "Quat", kQuat, ENTRY_QUATERNION, FNK_FORMULA);
        transformations = AddFile(FK_TRANSFORMATION, "Lib.str");
        AddEntry(transformations, "Shift", kShift, ENTRY_PLANE, FNK_TRANSFORMATION);
    }
    void TearDown() override
    {
        // The roots outlive the test, so a file is unlinked from its root before it is deleted;
        // otherwise the next test would walk into a freed node. The entries are deleted through
        // the file's child list before the file goes.
        for (FormulaNode* file : {iteration, transformations}) {
            FormulaRoot(file->formulaKind)->Remove(file);
            file->children.DeleteAllNodes();
            delete file;
        }
        // The browser is global too and would keep pointing at this test's fractal.
        g_FormulaBrowser.fractal = nullptr;
        EditingFixture::TearDown();
    }
    FormulaNode* AddFile(int kind, const char* name)
    {
        FormulaNode* file = new FormulaNode(kind, FNK_FILE);
        file->nameText = _strdup(name);
        file->SetName(name);
        // Set by hand, since the entries are appended directly and no file is read.
        file->loaded = 1;
        FormulaRoot(kind)->Append(file);
        return file;
    }
    void AddEntry(FormulaNode* file, const char* name, const char* text, int flag, int nodeKind)
    {
        FormulaNode* entry = new FormulaNode(file->formulaKind, nodeKind);
        entry->nameText = _strdup(name);
        entry->entryText = _strdup(text);
        entry->SetName(name);
        // The flag for the fractal type the entry is written for; JudgeAssignment gets such a flag
        // to tell a misfit from a faulty formula.
        entry->int1 = flag;
        entry->parent = file;
        file->children.Append(entry);
    }
    FormulaNode* Entry(FormulaNode* file, const char* name)
    {
        return static_cast<FormulaNode*>(file->children.Find(name));
    }
    // The browser as a slot's button opens it.
    bool Assign(Fractal* f, int kind, FormulaNode* entry, int reset)
    {
        g_FormulaBrowser.fractal = f;
        g_FormulaBrowser.formulaKind = kind;
        // The browser state is shared by successive calls, so the action is put back each time. A
        // reset of 1 takes the formula's defaults, 0 stands for Shift held down.
        g_FormulaBrowser.action = BROWSE_NO_ACTION;
        return AssignFormulaToSlot(&g_FormulaBrowser, reset, entry);
    }
    FormulaNode* iteration = nullptr;
    FormulaNode* transformations = nullptr;
};

TEST(AssignmentRule, OnlyACompiledFormulaOfTheSlotsKindIsTaken)
{
    // The slot wants SK_PLANE and ENTRY_PLANE throughout. Once a formula compiles to the right
    // kind its flag no longer matters (second row), while a compiled one of the wrong kind is
    // refused despite a plane flag (fourth row). After a failed compilation the flag picks the
    // title: plane means an error in the formula, quaternion means the wrong formula.
    const struct {
        bool compiled;
        int subKind, flag;
        bool accepted;
        const char* title;
    } cases[] = {
        {true, SK_PLANE, ENTRY_PLANE, true, nullptr},
        {true, SK_PLANE, ENTRY_QUATERNION, true, nullptr},
        {false, SK_PLANE, ENTRY_PLANE, false, "Formula contains an error"},
        {true, SK_QUATERNION, ENTRY_PLANE, false, "Wrong Formula"},
        {false, SK_QUATERNION, ENTRY_QUATERNION, false, "Wrong Formula"},
    };
    for (const auto& c : cases) {
        AssignmentVerdict v = JudgeAssignment(c.compiled, c.subKind, SK_PLANE, c.flag, ENTRY_PLANE, "wrong");
        EXPECT_EQ(c.accepted, v.accepted);
        // EXPECT_STREQ takes two null pointers as equal, so an accepted row demands that there is
        // no title at all.
        EXPECT_STREQ(c.title, v.title);
    }
}

TEST_F(FormulaAssignment, AcceptedFormulaTakesTheSlotWithItsDefaults)
{
    Fractal* f = Make(FT_ESCAPETIME);
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(f);
    // Both values differ from the defaults expected further down (150 and -2), so keeping them and
    // resetting them can be told apart.
    block->MaxIter = 999;
    block->TopLeftR = BigNumber(7);
    ASSERT_TRUE(Assign(f, BROWSE_ITERATION, Entry(iteration, "Plain"), 0));
    EXPECT_STREQ("Plain", block->iteration.entryName);
    EXPECT_STREQ("Plain orbit", block->iteration.foundName);
    EXPECT_STREQ("Lib.sfm", block->iteration.fileName);
    EXPECT_EQ(999, block->MaxIter) << "Shift keeps MaxIter";
    EXPECT_DOUBLE_EQ(7, block->TopLeftR.ToDouble()) << "and the view";
    EXPECT_EQ("New formula: Plain", LastUndo(f)) << "the undo label names the entry, not its title";
    // Looks at the last command, as a stop may be sent ahead of the recalculation.
    EXPECT_EQ(FTC_RECALCULATE, TakeRecordedCommands(f).back());

    ASSERT_TRUE(Assign(f, BROWSE_ITERATION, Entry(iteration, "Plain"), 1));
    // Plain's text sets neither an iteration limit nor a view, so 150 and the corners -2, 1.5 and
    // 2, -1.5 are the defaults for a formula that names none.
    EXPECT_EQ(150, block->MaxIter);
    EXPECT_DOUBLE_EQ(-2, block->TopLeftR.ToDouble());
    EXPECT_DOUBLE_EQ(2, block->BottomRightR.ToDouble());
    EXPECT_DOUBLE_EQ(1.5, block->TopLeftI.ToDouble());
    EXPECT_DOUBLE_EQ(-1.5, block->BottomRightI.ToDouble());
    // The 4 comes from bailout.default in Plain's description. The parameter shares its name with
    // the formula's bailout function, and is looked up among the parameters.
    ListNode* bailout = block->iteration.parameters.Find("bailout");
    ASSERT_NE(nullptr, bailout);
    EXPECT_DOUBLE_EQ(4, static_cast<FormulaSymbol*>(bailout)->value[0]);

    // A transformation joins the list behind the selected one and becomes
    // the selected one.
    ASSERT_TRUE(Assign(f, BROWSE_TRANSFORMATION, Entry(transformations, "Shift"), 1));
    ASSERT_EQ(1, block->transformations.Count());
    EXPECT_EQ(block->transformations.GetHead(), block->selectedTransformation);
    EXPECT_EQ("New transformation", LastUndo(f));
}

TEST_F(FormulaAssignment, RefusalsChangeNothing)
{
    // Plain and Shift carry the plane flag and are refused by a quaternion, each with its own
    // wording. On an Escapetime fractal Broken fits by its flag and so counts as faulty, whereas
    // Quat does not fit and counts as wrong.
    const struct {
        int type, kind;
        const char* entry;
        const char* title;
        const char* text;
    } cases[] = {
        {FT_QUATERNION, BROWSE_ITERATION, "Plain", "Wrong Formula",
         "This formula has not been written for this fractal type.\nIt cannot be compiled for this type and thus "
         "cannot\nbe assigned to your fractal."},
        {FT_QUATERNION, BROWSE_TRANSFORMATION, "Shift", "Wrong Formula",
         "This formula has been written for fractal type \"Escapetime\".\nIt cannot be compiled for Quaternions and "
         "thus cannot\nbe assigned to a Quaternion."},
        {FT_ESCAPETIME, BROWSE_ITERATION, "Broken", "Formula contains an error",
         "The formula contains an error and cannot be compiled."},
        {FT_ESCAPETIME, BROWSE_ITERATION, "Quat", "Wrong Formula",
         "This formula has not been written for this fractal type.\nIt cannot be compiled for this type and thus "
         "cannot\nbe assigned to your fractal."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Fractal* f = Make(c.type);
        FormulaSlot* slot = c.type == FT_ESCAPETIME ? &TypeParameters<EscapetimeParameters>(f)->iteration
                                                    : &TypeParameters<QuaternionParameters>(f)->iteration;
        // Copied into strings before the call, because comparing kept pointers afterwards could
        // miss a text changed in place. A missing source becomes "", since a std::string cannot be
        // built from null.
        std::string entry = slot->entryName, source = slot->holder->GetSource() ? slot->holder->GetSource() : "";
        int word = slot->holder->word, steps = f->undoSteps.Count();
        FormulaNode* file = c.kind == BROWSE_TRANSFORMATION ? transformations : iteration;
        // Must exist before Assign, whose refusal shows a message box. A fresh one per row keeps
        // the count below to this row's box.
        ScriptedBoxes boxes;
        EXPECT_FALSE(Assign(f, c.kind, Entry(file, c.entry), 1));
        std::vector<ShownBox> shown = boxes.Shown();
        // Stops here when no box was shown, as the next lines index the first one.
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ(c.title, shown[0].title);
        EXPECT_EQ(c.text, shown[0].text);
        EXPECT_EQ(0x2010u, shown[0].style);
        EXPECT_EQ(entry, slot->entryName);
        EXPECT_EQ(source, slot->holder->GetSource() ? slot->holder->GetSource() : "");
        EXPECT_EQ(word, slot->holder->word);
        EXPECT_EQ(steps, f->undoSteps.Count());
        EXPECT_TRUE(TakeRecordedCommands(f).empty()) << "the calculation is not even stopped";
    }
}

}  // namespace
