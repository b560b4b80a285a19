// The parameter pages of the types without formulas as the binder shows
// them: a plasma offers the values of the calculation method in use and
// its top-right corner only while the area is stretched, and a method
// button changes the method once; an IFS or L-system keeps the formula
// chosen from its box by name. Catches a value of the other method left
// open for typing, a stretched corner offered on a plain area, a click on
// the button of the method in use recording a step, and a formula stored
// as another entry's name or shown at the wrong place of the list.
#include <windows.h>

#include <string.h>

#include "document/PlainBlocks.h"
#include "document/PlasmaParameters.h"
#include "foundation/List.h"
#include "document/TypeParameters.h"
#include "tests/toolwindows/EditingFixture.h"

namespace {

class PlainTypePages : public EditingFixture {};

TEST_F(PlainTypePages, APlasmaOffersTheValuesOfItsMethodAndOfAStretchedArea)
{
    Fractal* f = Make(FT_PLASMA);
    PlasmaParameters* p = TypeParameters<PlasmaParameters>(f);
    struct Case {
        int id, method, stretch;
        bool enabled;
    } const cases[] = {
        {551, 0, 0, true},  {553, 0, 0, true},  {554, 0, 0, true},  {557, 0, 0, false},
        {558, 0, 0, false}, {560, 0, 0, false}, {561, 0, 0, false}, {551, 1, 0, false},
        {553, 1, 0, false}, {557, 1, 0, true},  {558, 1, 0, true},  {561, 1, 0, true},
        {572, 0, 0, false}, {573, 0, 0, false}, {572, 0, 1, true},  {573, 1, 1, true},
    };
    for (const Case& c : cases) {
        p->Method = c.method;
        p->Stretch = c.stretch;
        const ControlBinding* binding = BindingOfId(c.id);
        ASSERT_NE(nullptr, binding) << c.id;
        PNumberEdit* field = Field(c.id, "");
        ShowBinding(f, *binding, field);
        EXPECT_EQ(c.enabled, IsWindowEnabled(field->hwnd) != 0) << c.id << " method " << c.method;
        controls.clear();
    }
}

TEST_F(PlainTypePages, APlasmaMethodButtonChangesTheMethodOnce)
{
    Fractal* f = Make(FT_PLASMA);
    PlasmaParameters* p = TypeParameters<PlasmaParameters>(f);
    p->Method = 0;
    const int steps = f->undoSteps.Count();
    EditBound(555, Checked(true));
    EXPECT_EQ(steps, f->undoSteps.Count()) << "the method in use";
    EditBound(556, Checked(true));
    EXPECT_EQ(1, p->Method);
    EXPECT_EQ("Calculation Method", LastUndo(f));
    EXPECT_TRUE(Sent(f, FTC_RECALCULATE));
    EditBound(555, Checked(false));
    EXPECT_EQ(1, p->Method) << "a button losing its check changes nothing";
}

TEST_F(PlainTypePages, AFormulaChosenFromTheBoxIsKeptByName)
{
    struct Case {
        int type, id;
        NodeList* list;
        char* (*name)(Fractal* f);
    } const cases[] = {
        {FT_IFS, 892, &g_IfsFormulas, [](Fractal* f) { return TypeParameters<IFSParameters>(f)->Formula; }},
        {FT_LSYSTEM, 909, &g_LSystemFormulas, [](Fractal* f) { return TypeParameters<LSystemParameters>(f)->Formula; }},
    };
    for (const Case& c : cases) {
        for (const char* name : {"Fern", "Dragon", "Tree"}) {
            ListNode* node = new ListNode();
            strcpy(node->name, name);
            c.list->Append(node);
        }
        Fractal* f = Make(c.type);
        EditBound(c.id, Chosen(1, "Dragon"));
        EXPECT_STREQ("Dragon", c.name(f)) << c.id;
        EXPECT_EQ("Formula", LastUndo(f));
        EXPECT_TRUE(Sent(f, FTC_RECALCULATE));
        strcpy(c.name(f), "tree");
        PComboBox* box = new PComboBox(window, window->hwnd, nullptr, c.id, 0, 0, 80, 200, CBS_DROPDOWNLIST);
        controls.emplace_back(box);
        for (const char* name : {"Fern", "Dragon", "Tree"})
            box->AddString(name);
        ShowBinding(f, *BindingOfId(c.id), box);
        EXPECT_EQ(2, box->GetCurSel()) << "the name is found whatever its case";
        c.list->DeleteAllNodes();
        controls.clear();
    }
}

}  // namespace
