// The formula slot rows of an escape-time fractal's iteration formula: ids
// by slot and their gaps, rows built in the formula's order with their ids
// and values, stored values kept by name, the visibility and section gates,
// the widgets' values, and the commands of the rows (a recording task, new
// Thread( in RecordingTask.cpp, takes the recalculations).
#include <string.h>

#include <algorithm>
#include <string>

#include "document/FractalTask.h"
#include "compiler/EnumValues.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaDefaults.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "tests/toolwindows/EditingFixture.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ComplexPick.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/FormulaCommands.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LayoutTables.h"
#include "toolwindows/ParameterLayouts.h"
#include "toolwindows/RequestRouting.h"
#include <commctrl.h>

#include "ui/GridLayout.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/Toolkit.h"
#include "ui/WindowProcs.h"
#include "ui/WindowPlacement.h"
#include "ui/widgets/TabControl.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/SectionHeader.h"
#include "ui/widgets/ColorChooser.h"
#include "ui/widgets/ColorSelector.h"

namespace {

const char* const kFormula =
    "Slots {\n"
    "  parameter complex seed;\n"
    "  parameter real amount;\n"
    "  parameter int count;\n"
    "  parameter bool flag;\n"
    "  parameter int mode;\n"
    "  parameter real unused;\n"
    "  function complex fn1;\n"
    "  void init(void) { z = 0; }\n"
    "  void loop(void) {\n"
    "    if (flag) { z = fn1(z*z) + seed*amount + count + mode; } else { z = z*z + seed; }\n"
    "  }\n"
    "  bool bailout(void) { return(|z| < 4); }\n"
    "  void description(void) {\n"
    "    seed.caption = \"Seed\";\n"
    "    seed.hint = \"The seed\";\n"
    "    amount.default = 2.5;\n"
    "    amount.min = 0;\n"
    "    amount.max = 10;\n"
    "    separator.more.caption = \"More\";\n"
    "    count.visible = flag;\n"
    "    flag.default = true;\n"
    "    mode.enum = \"one\\ntwo\\nthree\";\n"
    "    mode.default = 1;\n"
    "  }\n"
    "}\n";

class FormulaSlots : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // The toolkit's reports reach the binder as the program binds them.
        savedUi = g_UiHandlers;
        g_UiHandlers.EditBoundControl = &EditBoundControl;
        g_UiHandlers.HandleEntryChanged = [](PControl*, int, int, const EntryValue&, int, int) {};
        g_UiHandlers.NumberFieldCommitted = [](HWND, int, double, int, int, int) {};
        g_UiHandlers.ButtonClicked = [](int) {};
        g_UiHandlers.ListBoxSelected = [](int, int) {};
        f = Make(FT_ESCAPETIME);
        block = TypeParameters<EscapetimeParameters>(f);
        Assign(kFormula, 1);
    }
    void TearDown() override
    {
        ClearFormulaSlotControls(FT_ESCAPETIME, 1);
        g_UiHandlers = savedUi;
        EditingFixture::TearDown();
    }
    // Text typed into a field and committed as a user does (Enter): the
    // field reports what it holds.
    static void Commit(PControl* field, const char* text)
    {
        ASSERT_NE(nullptr, field);
        field->SetText(text);
        OnNumberFieldCommitted(static_cast<PNumberEdit*>(field), 1, 1, 0);
    }
    // A control's notification as its page routes it.
    void Command(PControl* control, int code)
    {
        RouteControlCommand(window, MAKEWPARAM(control->controlId & 0xFFFF, code), (LPARAM)control->hwnd,
                            SELECT_TO_WINDOW, true);
    }
    // The formula compiled into the iteration slot, its parameters applied.
    void Assign(const char* text, int reset)
    {
        FormulaHolder* holder = block->iteration.holder;
        holder->SetSource(text);
        holder->word = holder->compiler->compile(holder->text, 0, -128, nullptr, nullptr, f, "Slots", SK_PLANE,
                                                 nullptr, false, false) ? 1 : 0;
        ASSERT_EQ(1, holder->word);
        ApplyFormulaParameters(f, &block->iteration.parameters, &block->iteration.functions, holder, reset);
        holder->compiler->freeResults();
    }
    FormulaSlotControls* Build(HWND parent)
    {
        FormulaSlotControls** rows = FormulaSlotList(FT_ESCAPETIME, 1);
        ClearFormulaSlotControls(FT_ESCAPETIME, 1);
        BuildFormulaSlotControls(false, block->iteration.holder, &block->iteration.parameters,
                                 &block->iteration.functions, parent, rows, FormulaSlotFirstId(FT_ESCAPETIME, 1),
                                 nullptr);
        for (FormulaSlotControls* row = *rows; row != nullptr; row = row->next)
            row->owner = window;
        return *rows;
    }
    FormulaSlotControls* Row(const char* name)
    {
        for (FormulaSlotControls* row = *FormulaSlotList(FT_ESCAPETIME, 1); row != nullptr; row = row->next)
            if (strcmp(row->name, name) == 0)
                return row;
        return nullptr;
    }
    // The tooltip text of a row's control.
    static std::string Tip(PControl* c)
    {
        char text[200] = "";
        TOOLINFOA info = {};
        info.cbSize = TTTOOLINFOA_V1_SIZE;
        info.uFlags = TTF_IDISHWND;
        info.hwnd = c->parentHwnd;
        info.uId = (UINT_PTR)c->hwnd;
        info.lpszText = text;
        SendMessageA(g_ToolTipWindow, TTM_GETTEXTA, sizeof text, (LPARAM)&info);
        return std::string(text);
    }
    FormulaSymbol* Stored(const char* name)
    {
        return static_cast<FormulaSymbol*>(block->iteration.parameters.Find(name));
    }
    Fractal* f = nullptr;
    EscapetimeParameters* block = nullptr;
    UiHandlers savedUi = {};
};

TEST(FormulaSlotIds, SlotsOwnTheirRangesAndNothingBetween)
{
    const struct {
        int id, type, slot;  // type -1: no slot
    } cases[] = {
        {999999, -1, 0},           {1000000, FT_ESCAPETIME, 0}, {1399999, FT_ESCAPETIME, 3},
        {1400000, -1, 0},          {1999999, -1, 0},            {2000000, FT_QUATERNION, 0},
        {2299999, FT_QUATERNION, 2}, {2300000, -1, 0},          {3000000, -1, 0},
        {3099999, -1, 0},          {3100000, FT_ATTRACTOR, 1},  {3299999, FT_ATTRACTOR, 2},
        {3300000, -1, 0},          {4000000, -1, 0},
    };
    for (const auto& c : cases) {
        int type = -1, slot = 0;
        bool owned = FormulaSlotOfId(c.id, &type, &slot);
        EXPECT_EQ(c.type >= 0, owned) << c.id;
        if (owned) {
            EXPECT_NE(nullptr, FormulaSlotList(type, slot)) << c.id;
            EXPECT_EQ(c.type, type) << c.id;
            EXPECT_EQ(c.slot, slot) << c.id;
        }
    }
    EXPECT_EQ(1100000, FormulaSlotFirstId(FT_ESCAPETIME, 1));
    EXPECT_EQ(3200000, FormulaSlotFirstId(FT_ATTRACTOR, 2));
    EXPECT_EQ(-1, FormulaSlotFirstId(FT_ATTRACTOR, 0));
    EXPECT_EQ(-1, FormulaSlotFirstId(FT_PLASMA, 1));
}

// Rows follow the description's order (a function parameter before the
// parameters that follow it in the declarations), take the ids their
// controls need, and leave out parameters the formula never reads.
TEST_F(FormulaSlots, RowsFollowTheFormulaWithTheirIdsAndValues)
{
    Build(nullptr);
    struct Expected {
        const char* name;
        int kind, firstId;
        const char* caption;
    } expected[] = {
        {"fn1", FORMULA_ROW_FUNCTION, 1100000, "fn1"}, {"seed", DT_COMPLEX, 1100001, "Seed "},
        {"amount", DT_REAL, 1100004, "amount"},         {"more", DT_SEPARATOR, 1100005, "More"},
        {"count", DT_INT, 1100007, "count"},           {"flag", DT_BOOL, 1100008, "flag"},
        {"mode", DT_INT, 1100009, "mode"},
    };
    std::vector<std::string> names;
    for (FormulaSlotControls* row = *FormulaSlotList(FT_ESCAPETIME, 1); row != nullptr; row = row->next)
        names.push_back(row->name);
    std::vector<std::string> order;
    for (const Expected& e : expected)
        order.push_back(e.name);
    EXPECT_EQ(order, names) << "\"unused\" is never read: no row";
    for (const Expected& e : expected) {
        FormulaSlotControls* row = Row(e.name);
        ASSERT_NE(nullptr, row) << e.name;
        EXPECT_EQ(e.kind, row->kind) << e.name;
        EXPECT_EQ(e.firstId, row->firstId) << e.name;
        EXPECT_STREQ(e.caption, row->caption) << e.name;
        // Each control the row makes has its bound row, under its id.
        ASSERT_NE(nullptr, row->boundRows) << e.name;
        for (int i = 0; i < row->IdCount(); i++) {
            EXPECT_EQ(row->firstId + i, row->boundRows.get()[i].id) << e.name << " " << i;
            EXPECT_NE(nullptr, row->boundRows.get()[i].binding) << e.name << " " << i;
        }
    }
    EXPECT_EQ(CT_COMBOBOX, Row("mode")->rowId) << "an integer with names is a list";
    EXPECT_EQ(CT_NUMBEREDIT, Row("count")->rowId);
    EXPECT_STREQ("The seed", Row("seed")->hint);
    EXPECT_DOUBLE_EQ(2.5, Row("amount")->values[0]);
}

// Stored values stay with their parameter's name when the formula is
// compiled again; a parameter the formula no longer has loses its value,
// and a reset gives the defaults back.
TEST_F(FormulaSlots, StoredValuesAreKeptByName)
{
    Stored("amount")->value[0] = 7;
    Stored("seed")->value[1] = -0.5;
    std::string renamed = kFormula;
    for (size_t at; (at = renamed.find("amount")) != std::string::npos;)
        renamed.replace(at, 6, "weight");
    Assign(renamed.c_str(), 0);
    EXPECT_EQ(nullptr, Stored("amount"));
    ASSERT_NE(nullptr, Stored("weight"));
    EXPECT_DOUBLE_EQ(2.5, Stored("weight")->value[0]);
    EXPECT_DOUBLE_EQ(-0.5, Stored("seed")->value[1]);

    Assign(renamed.c_str(), 1);
    EXPECT_DOUBLE_EQ(0, Stored("seed")->value[1]);
}

// Every slot's rows go to the list its page's grid places below the page's
// own controls.
TEST_F(FormulaSlots, EachSlotFillsTheListItsPageLaysOut)
{
    const struct {
        int type, slot;
        const char* page;
    } cases[] = {
        {FT_ESCAPETIME, 0, "EscapeTimeMapping"},      {FT_ESCAPETIME, 1, "EscapeTimeFormula"},
        {FT_ESCAPETIME, 2, "EscapeTimeInside"},       {FT_ESCAPETIME, 3, "EscapeTimeOutside"},
        {FT_QUATERNION, 0, "QuaternionTransformation"}, {FT_QUATERNION, 1, "QuaternionFormula"},
        {FT_QUATERNION, 2, "QuaternionColoring"},     {FT_ATTRACTOR, 1, "AttractorFormula"},
        {FT_ATTRACTOR, 2, "AttractorColoring"},
    };
    for (const auto& c : cases) {
        const GridLayout* grid = FindLayoutTable(c.page)->table[0].grid;
        EXPECT_EQ(grid->formulaRows, FormulaSlotList(c.type, c.slot)) << c.page;
    }
}

// Rebuilt on the shown Formula page of the real window, the rows are laid
// out inside the page, below its own controls, one under the other.
TEST_F(FormulaSlots, RowsArePlacedOnTheirPageBelowItsControls)
{
    WindowDescriptor* parameters = FindWindowDescriptor("Parameters");
    const ControlDescriptor* savedTable = parameters->controlTable;
    const ControlDescriptor* table = MainTableOfWindow(WID_PARM_ESCAPETIME);
    parameters->controlTable = table;
    BuildControls(table, window, nullptr);
    ASSERT_NE(nullptr, g_EscapeTimeMain.tab);
    static_cast<PTabControl*>(g_EscapeTimeMain.tab)->SelectPage(2);
    LayoutToolWindow(window, 600, 400);
    PScrollPane* page = FindSlotPane(FT_ESCAPETIME, 1);
    ASSERT_NE(nullptr, page);

    RebuildFormulaSlot(f, block->iteration.holder, 1);

    // Where a control lies in the page's own coordinates.
    auto placed = [page](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        MapWindowPoints(nullptr, page->hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    int ownBottom = 0;
    for (const ControlDescriptor* own = FindLayoutTable("EscapeTimeFormula")->table; own->type != 0; own++)
        if (*own->variable != nullptr && (*own->variable)->hwnd != nullptr)
            ownBottom = std::max<int>(ownBottom, placed((*own->variable)->hwnd).bottom);
    EXPECT_GT(ownBottom, 0) << "the page's own controls are laid out";
    int previousTop = -1, rows = 0;
    for (FormulaSlotControls* row = *FormulaSlotList(FT_ESCAPETIME, 1); row != nullptr; row = row->next) {
        if (!row->active)
            continue;
        ASSERT_NE(nullptr, row->controls[0]) << row->name;
        // A section header is its parts' windows, none of its own.
        PControl* first = row->controls[0];
        RECT r = first->hwnd != nullptr ? placed(first->hwnd)
                                        : RECT{first->x, first->y, first->x + first->width, first->y + first->height};
        EXPECT_GE(r.top, ownBottom) << row->name;
        EXPECT_GT(r.top, previousTop) << row->name;
        EXPECT_LE(r.bottom, page->GetContentHeight()) << row->name;
        previousTop = r.top;
        rows++;
    }
    EXPECT_EQ(7, rows);

    ClearFormulaSlotControls(FT_ESCAPETIME, 1);
    DestroyControlTable(table);
    parameters->controlTable = savedTable;
}

// "count" shows only while "flag" is set; a collapsed separator hides the
// rows up to the next separator, itself staying.
TEST_F(FormulaSlots, VisibilityAndSectionGates)
{
    Build(nullptr);
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    EXPECT_TRUE(Row("count")->active);
    Stored("flag")->value[0] = 0;
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    EXPECT_FALSE(Row("count")->active);
    EXPECT_TRUE(Row("flag")->active);

    Stored("more")->value[0] = 0;
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    EXPECT_TRUE(Row("more")->active);
    EXPECT_TRUE(Row("amount")->active);
    for (const char* hidden : {"flag", "mode"})
        EXPECT_FALSE(Row(hidden)->active) << hidden;
    EXPECT_TRUE(Row("fn1")->active) << "before the separator";
}

// Widgets show the stored values: an integer 2.5 shows 2 when the field is
// made and 3 after a refresh.
TEST_F(FormulaSlots, WidgetsShowTheStoredValues)
{
    Stored("count")->value[0] = 2.5;
    Build(window->hwnd);
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    PControl* count = Row("count")->controls[0];
    ASSERT_NE(nullptr, count);
    char text[64];
    count->GetText(text);
    EXPECT_STREQ("+2", text);  // the limits take negative values: a sign shows
    RefreshFormulaSlotValues(f, block->iteration.holder, 1, 0);
    count->GetText(text);
    EXPECT_STREQ("+3", text);
    EXPECT_EQ(nullptr, Row("fn1")->controls[1]);
    ASSERT_NE(nullptr, Row("seed")->controls[2]) << "the pick button";

    // The formula's hint replaces the fields' own tips, not the pick
    // button's.
    FormulaSlotControls* seed = Row("seed");
    EXPECT_EQ("The seed", Tip(seed->controls[0]));
    EXPECT_EQ("The seed", Tip(seed->controls[1]));
    EXPECT_EQ("Click to select a complex value from any fractal image", Tip(seed->controls[2]));
    EXPECT_EQ("Click to specify the number", Tip(Row("amount")->controls[0]));
}

// A typed value goes to the parameter within its limits under its caption
// (else its name) and recalculates; a separator folds without either; a
// chosen name goes in as its index; a box goes in as it was clicked. Each
// control reports as a user's edit does, through its bound row.
TEST_F(FormulaSlots, RowCommandsStoreRecordAndRecalculate)
{
    Build(window->hwnd);
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    TakeRecordedCommands(f);

    Commit(Row("amount")->controls[0], "25");
    EXPECT_DOUBLE_EQ(10, Stored("amount")->value[0]) << "kept inside 0..10";
    EXPECT_EQ("amount", LastUndo(f));

    Commit(Row("seed")->controls[1], "0.75");
    EXPECT_DOUBLE_EQ(0.75, Stored("seed")->value[1]);
    EXPECT_EQ("Seed", LastUndo(f));
    std::vector<int> commands = TakeRecordedCommands(f);
    EXPECT_EQ(FTC_RECALCULATE, commands.back());

    int steps = f->undoSteps.Count();
    PSectionHeader* more = static_cast<PSectionHeader*>(Row("more")->controls[0]);
    ASSERT_NE(nullptr, more->button);
    PressControl(more->button, Row("more")->firstId);
    EXPECT_EQ(0, Stored("more")->value[0]);
    EXPECT_FALSE(Row("mode")->active);
    EXPECT_EQ(steps, f->undoSteps.Count());
    EXPECT_TRUE(TakeRecordedCommands(f).empty());
    PressControl(more->button, Row("more")->firstId);
    EXPECT_TRUE(Row("mode")->active);

    // The names of an enumerated parameter, chosen and read back.
    FormulaSlotControls* mode = Row("mode");
    SendMessageA(mode->controls[0]->hwnd, CB_SETCURSEL, 2, 0);
    Command(mode->controls[0], CBN_SELCHANGE);
    EXPECT_DOUBLE_EQ(2, Stored("mode")->value[0]);
    const void* names = mode->listText;
    EXPECT_EQ(2, FindEnumValue(names, "THREE"));
    char name[16];
    EXPECT_EQ(1, GetEnumText(names, (int)Stored("mode")->value[0], name, sizeof name));
    EXPECT_STREQ("three", name);

    PControl* flag = Row("flag")->controls[0];
    SendMessageA(flag->hwnd, BM_SETCHECK, BST_UNCHECKED, 0);
    Command(flag, BN_CLICKED);
    EXPECT_EQ(0, Stored("flag")->value[0]);
    EXPECT_EQ("flag", LastUndo(f));
}

// The number a field reported is the one stored, not what the field shows
// by the time the edit arrives; a field being dragged stores nothing until
// it is released. A function's list stores the index it reported.
TEST_F(FormulaSlots, RowsStoreTheValueTheirControlReported)
{
    Build(window->hwnd);
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    struct Case {
        const char* row;
        int part;
        int source;
        double reported;
        const char* shown;  // the control's own text by then
        int record;
        double stored;
    } cases[] = {
        {"amount", 0, REPORTED_NUMBER, 4, "9", 1, 4},
        {"seed", 1, REPORTED_NUMBER, -0.5, "0.25", 1, -0.5},
        {"amount", 0, REPORTED_NUMBER, 6, "6", 0, 4},  // dragged: kept
        {"count", 0, REPORTED_NUMBER, 3, "5", 1, 3},
        {"fn1", 0, REPORTED_CHOICE, 5, nullptr, 1, 5},
    };
    for (const Case& c : cases) {
        FormulaSlotControls* row = Row(c.row);
        ASSERT_NE(nullptr, row) << c.row;
        PControl* control = row->controls[c.part];
        ASSERT_NE(nullptr, control) << c.row;
        if (c.shown != nullptr)
            control->SetText(c.shown);
        EntryValue value;
        value.source = c.source;
        value.number = c.reported;
        EXPECT_TRUE(EditBoundControl(control, value, c.record, 0)) << c.row << " is bound";
        FormulaSymbol* symbol = Stored(c.row);
        const double stored = symbol != nullptr ? symbol->value[c.part]
                                                : static_cast<FormulaFuncParameter*>(
                                                      block->iteration.functions.Find(c.row))->selected;
        EXPECT_DOUBLE_EQ(c.stored, stored) << c.row;
    }
}

// A colour row is a swatch of its colour (components 0..1) with the colour
// row's tip.
TEST_F(FormulaSlots, ColourRowsShowASwatch)
{
    FormulaSlotControls* row = new FormulaSlotControls();
    row->kind = DT_COLOR;
    row->rowId = CT_COLORSELECTOR;
    row->owner = window;
    row->parent = window->hwnd;
    row->firstId = FormulaSlotFirstId(FT_ESCAPETIME, 3);
    snprintf(row->caption, sizeof row->caption, "Base");
    row->values[0] = 1;
    row->values[1] = 0.5;
    row->values[2] = 0;
    row->CreateControls();
    PControl* swatch = row->controls[0];
    ASSERT_NE(nullptr, swatch);
    ASSERT_EQ(CT_COLORSELECTOR, swatch->typeId);
    const PColorSelector* shown = static_cast<PColorSelector*>(swatch);
    EXPECT_EQ(255, shown->red);
    EXPECT_EQ(127, shown->green);
    EXPECT_EQ(0, shown->blue);
    EXPECT_EQ("Click to adjust the color", Tip(swatch));
    DeleteFormulaRow(row);
}

// A click on a colour row opens the chooser popup on the row's colour
// (0..255) under the row's first id; the row takes the chooser's colour
// when it reports back, and keeps its value when no chooser colour comes
// with the report (it stored black).
TEST_F(FormulaSlots, ColourRowsOpenTheChooserAndStoreOnlyAChosenColour)
{
    ManagedPopups popups;
    Build(window->hwnd);
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    FormulaSlotControls* row = Row("amount");
    row->kind = DT_COLOR;  // the stored symbol stands in for a colour's four values
    PControl* swatch = row->controls[0];
    FormulaSymbol* colour = Stored("amount");
    const double start[4] = {0.5, 0.25, 1, 0.75};
    for (int i = 0; i < 4; i++)
        colour->value[i] = start[i];
    EntryValue noColour;
    noColour.source = REPORTED_COLOUR;
    EditBoundControl(swatch, noColour, 1, 0);
    for (int i = 0; i < 4; i++)
        EXPECT_DOUBLE_EQ(start[i], colour->value[i]) << "no chooser: value " << i << " kept";

    EntryValue press;
    press.source = REPORTED_NUMBER;
    press.number = 1;
    EditBoundControl(swatch, press, 1, 0);
    PColorChooser* chooser = g_ColorChoosePopup.Chooser();
    ASSERT_NE(nullptr, chooser);
    EXPECT_EQ(row->firstId, chooser->targetId);
    EXPECT_EQ(swatch, chooser->targetSwatch) << "the chooser reports to the row's swatch";
    const double shown[4] = {127, 63, 255, 191};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(shown[i], chooser->rgba[i]) << i;
        EXPECT_DOUBLE_EQ(start[i], colour->value[i]) << "opening stores nothing: value " << i;
    }

    // What the chooser reports to the swatch: a drag shows, a release
    // stores.
    const double chosen[4] = {255, 0, 127.6, 255};
    EntryValue report;
    report.source = REPORTED_COLOUR;
    report.rgba = chosen;
    EditBoundControl(swatch, report, 0, 0);
    EXPECT_DOUBLE_EQ(start[0], colour->value[0]) << "a drag stores nothing";
    EditBoundControl(swatch, report, 1, 0);
    const double expected[4] = {1, 0, 128 / 255.0, 1};
    for (int i = 0; i < 4; i++)
        EXPECT_DOUBLE_EQ(expected[i], colour->value[i]) << i;

    // The rows made again while the chooser is open: the new swatch of the
    // same control takes the reports.
    row->kind = DT_REAL;
    Build(window->hwnd);
    EXPECT_EQ(nullptr, chooser->targetSwatch);
    Row("amount")->CreateControls();
    EXPECT_EQ(Row("amount")->controls[0], chooser->targetSwatch);
}

// A pick ended with the right button gives the values from before back;
// one ended by a release keeps the picked value with an undo step.
TEST_F(FormulaSlots, ComplexPickRestoresOnCancel)
{
    Build(window->hwnd);
    LayoutFormulaSlot(f, block->iteration.holder, 1, 0);
    FormulaSymbol* seed = Stored("seed");
    seed->value[0] = 0.25;
    seed->value[1] = -0.5;
    FormulaSlotControls* row = Row("seed");
    SendMessageA(row->controls[2]->hwnd, BM_SETCHECK, BST_CHECKED, 0);
    PressControl(row->controls[2], row->firstId + 2);
    ASSERT_TRUE(g_ComplexParameterPicker.active);
    *g_ComplexParameterPicker.real = 1;
    *g_ComplexParameterPicker.imaginary = 2;
    g_ComplexParameterPicker.Apply(1, nullptr);
    EXPECT_DOUBLE_EQ(0.25, seed->value[0]);
    EXPECT_DOUBLE_EQ(-0.5, seed->value[1]);
    EXPECT_FALSE(g_ComplexParameterPicker.active);
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(row->controls[2]->hwnd, BM_GETCHECK, 0, 0));

    SendMessageA(row->controls[2]->hwnd, BM_SETCHECK, BST_CHECKED, 0);
    PressControl(row->controls[2], row->firstId + 2);
    *g_ComplexParameterPicker.real = 1;
    g_ComplexParameterPicker.Apply(0, nullptr);
    EXPECT_DOUBLE_EQ(1, seed->value[0]);
    EXPECT_EQ("Complex formula Parameter", LastUndo(f));
}

// A default section with magnification 0 gives the plain view instead of
// dividing by zero.
TEST_F(FormulaSlots, DefaultsWithoutMagnificationGiveThePlainView)
{
    std::string zero = kFormula;
    zero.replace(zero.find("    seed.caption"), 0, "    this.magn = 0;\n    this.maxiter = 321;\n");
    Assign(zero.c_str(), 1);
    ApplyFormulaDefaults(block, f, 1, 1);
    EXPECT_EQ(321, block->MaxIter);
    EXPECT_DOUBLE_EQ(-2, block->TopLeftR.ToDouble());
    EXPECT_DOUBLE_EQ(2, block->BottomRightR.ToDouble());
    EXPECT_DOUBLE_EQ(1.5, block->TopLeftI.ToDouble());
}

}  // namespace
