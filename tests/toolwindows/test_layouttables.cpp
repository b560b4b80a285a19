// The control tables of the tool windows as data: the number of rows of
// every table, the links made at start-up (every row with a variable and a
// grid whose lines hold its cell, every page and panel table reached from
// its window), the rows of a few windows checked against the published
// layouts, the shortcut lists against their pages, and the fields whose
// limits were wrong: names and expressions that a 0-to-0 clamp would turn
// into 0, bytes that 256 would wrap to 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/FractalKinds.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ParameterLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/NumberEdit.h"
#include "ui/widgets/TabControl.h"

namespace {

class LayoutTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartToolkitOnce();
        ASSERT_TRUE(BuildWindowLayouts());
    }
};

std::string Text(const char* text)
{
    return text != NULL ? text : "";
}

// The tables reached from a table: its tab pages' and its panels' tables.
void Reach(const ControlDescriptor* table, std::set<const ControlDescriptor*>* reached)
{
    if (table == NULL || !reached->insert(table).second)
        return;
    for (const ControlDescriptor* row = table; row->type != 0; row++) {
        if (row->type == CT_PANEL)
            Reach(static_cast<const ControlDescriptor*>(row->extra), reached);
        if (row->type == CT_TABCONTROL)
            for (const TabPageEntry* page = static_cast<const TabPageEntry*>(row->extra); page->caption; page++)
                Reach(page->table, reached);
    }
}

// Every table with its number of rows, in the order of the data: a row lost
// or doubled in a table shows here by name.
TEST_F(LayoutTablesTest, RowsPerTableAndInTotal)
{
    const std::map<std::string, int> expected = {
        {"EscapeTimeMain", 1}, {"EscapeTimeArea", 7}, {"EscapeTimeMapping", 8}, {"EscapeTimeFormula", 7},
        {"EscapeTimeInside", 12}, {"EscapeTimeOutside", 12}, {"PlasmaMain", 1}, {"PlasmaArea", 10},
        {"PlasmaFormula", 10}, {"PlasmaColors", 6}, {"DynamicSystemMain", 1}, {"DynamicSystemArea", 4},
        {"DynamicSystemFormula", 20}, {"IfsMain", 1}, {"IfsArea", 4}, {"IfsFormula", 11}, {"LSystemMain", 1},
        {"LSystemArea", 4}, {"LSystemFormula", 2}, {"QuaternionMain", 1}, {"QuaternionParameter", 18},
        {"QuaternionView", 3}, {"QuaternionObserverPanel", 5}, {"QuaternionPositionPanel", 12},
        {"QuaternionProjectionPanel", 16}, {"QuaternionLight", 6}, {"QuaternionLightModelPanel", 2},
        {"QuaternionLightPanel", 16}, {"QuaternionSettingsColorPanel", 14}, {"QuaternionShadowPanel", 5},
        {"QuaternionAmbientOcclusionPanel", 7}, {"QuaternionFogPanel", 10}, {"QuaternionTransformation", 6},
        {"QuaternionFormula", 6}, {"QuaternionColoring", 12}, {"AttractorMain", 1}, {"AttractorParameter", 12},
        {"AttractorView", 20}, {"AttractorLight", 27}, {"AttractorFormula", 10}, {"AttractorColoring", 12},
        {"View3DMain", 4}, {"View3DAngles", 9}, {"View3DTransformations", 15}, {"View3DColors", 15},
        {"View3DGLView", 22}, {"View3DGLLight", 27}, {"View3DGLObject", 25}, {"View3DGLMaterial", 18},
        {"View3DGLWaterSky", 33}, {"CompilerMain", 57}, {"FormulaBrowserMain", 1}, {"IfsEditorMain", 27},
        {"LSystemEditorMain", 16}, {"PaletteEditorMain", 23}, {"AlphaChannelMain", 9}, {"ColorCyclingMain", 4},
        {"ColorChooserMain", 9}, {"PresetPalettesMain", 1}, {"PresetDefinitionsMain", 8},
        {"FractalTreeMain", 1}, {"OptionsMain", 108}, {"SizeMain", 1}, {"SizeFractal", 24},
        {"SizeWorkArea", 22}, {"LayersMain", 13}, {"AnimationMain", 1}, {"AnimationKeyFramePath", 16},
        {"AnimationSettings", 11}, {"RenderJobsMain", 12}, {"RenderJobMain", 27}, {"ZoomMain", 8},
        {"CommentMain", 1}, {"CommentText", 1}, {"CommentTemplate", 2}, {"CommentCredits", 2},
        {"DownloadMain", 12}, {"TipMain", 4}, {"MessageMain", 1},
    };
    ASSERT_EQ(79, LayoutTableCount());
    int total = 0;
    for (int i = 0; i < LayoutTableCount(); i++) {
        const LayoutTable* t = LayoutTableAt(i);
        ASSERT_TRUE(expected.count(t->name)) << t->name;
        EXPECT_EQ(expected.at(t->name), CountTableRows(t->table)) << t->name;
        total += CountTableRows(t->table);
    }
    EXPECT_EQ(933, total);
}

// After start-up every row has its variable (empty until built) and a grid
// with lines enough for its cell; every window of the tool-window table has
// its main table, and every table is reached from its own window's.
TEST_F(LayoutTablesTest, EveryRowIsLinkedAndEveryTableReachedFromItsWindow)
{
    std::set<const ControlDescriptor*> reached;
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++) {
        ASSERT_TRUE(entry->controlTable != NULL) << entry->windowId;
        EXPECT_EQ(MainTableOfWindow(entry->windowId), entry->controlTable);
        std::set<const ControlDescriptor*> own;
        Reach(entry->controlTable, &own);
        for (const ControlDescriptor* t : own) {
            for (int i = 0; i < LayoutTableCount(); i++) {
                if (LayoutTableAt(i)->table == t) {
                    EXPECT_EQ(entry->windowId, LayoutTableAt(i)->windowId) << LayoutTableAt(i)->name;
                }
            }
        }
        reached.insert(own.begin(), own.end());
    }
    for (int i = 0; i < LayoutTableCount(); i++) {
        const LayoutTable* t = LayoutTableAt(i);
        EXPECT_TRUE(reached.count(t->table)) << t->name << " is reached from no window";
        for (const ControlDescriptor* row = t->table; row->type != 0; row++) {
            const std::string where = std::string(t->name) + " row " + std::to_string(row - t->table);
            ASSERT_TRUE(row->variable != NULL) << where;
            EXPECT_EQ(NULL, *row->variable) << where;
            ASSERT_TRUE(row->grid != NULL) << where;
            if (row->cell < 0x10000)
                continue;
            int c, r, cs, rs;
            UnpackCell(row->cell, &c, &r, &cs, &rs);
            EXPECT_LE(c + cs, row->grid->columnCount) << where;
            EXPECT_LE(r + rs, row->grid->rowCount) << where;
            if (HasSecondCell(row)) {
                UnpackCell(row->size, &c, &r, &cs, &rs);
                EXPECT_LE(c + cs, row->grid->columnCount) << where << " (its field)";
                EXPECT_LE(r + rs, row->grid->rowCount) << where << " (its field)";
            }
        }
    }
    // Rows of one table never share a variable.
    for (int i = 0; i < LayoutTableCount(); i++) {
        std::set<PControl**> variables;
        for (const ControlDescriptor* row = LayoutTableAt(i)->table; row->type != 0; row++)
            EXPECT_TRUE(variables.insert(row->variable).second) << LayoutTableAt(i)->name;
    }
}

struct Row {
    int id, type;
    const char* caption;
};

void ExpectRows(const char* tableName, const std::vector<Row>& rows)
{
    const LayoutTable* t = FindLayoutTable(tableName);
    ASSERT_TRUE(t != NULL) << tableName;
    ASSERT_EQ((int)rows.size(), CountTableRows(t->table)) << tableName;
    for (size_t i = 0; i < rows.size(); i++) {
        const ControlDescriptor& row = t->table[i];
        EXPECT_EQ(rows[i].id, row.id) << tableName << " row " << i;
        EXPECT_EQ(rows[i].type, row.type) << tableName << " row " << i;
        EXPECT_EQ(Text(rows[i].caption), Text(row.caption)) << tableName << " row " << i;
    }
}

// Every parameter window's row is whole and found by its type: its page
// is the type's, its window a shared parameter row of the tool-window
// table whose main table holds the tab control the row names, its tables
// are linked and its bindings among the lists the binder links.
TEST_F(LayoutTablesTest, EveryParameterWindowRowIsWholeAndFoundByItsType)
{
    int count = 0, lists = 0;
    const ParameterWindowRow* const* rows = ParameterWindowRows(&count);
    const BindingList* const* all = AllBindingLists(&lists);
    EXPECT_EQ(7, count);
    std::set<int> types;
    for (int i = 0; i < count; i++) {
        const ParameterWindowRow* row = rows[i];
        const ParameterPage* page = row->page;
        ASSERT_TRUE(page != NULL) << i;
        EXPECT_TRUE(types.insert(page->fractalType).second) << "one row per type " << page->fractalType;
        EXPECT_EQ(page->fractalType, KindOf(page->fractalType).code) << i;
        EXPECT_EQ(page, PageOfType(page->fractalType)) << i;
        EXPECT_EQ(page, PageOfWindow(page->windowId)) << i;
        EXPECT_EQ(row, ParameterWindowOfTab(row->tabId)) << i;
        ToolWindowEntry* entry = FindToolWindowEntry(page->windowId);
        ASSERT_TRUE(entry != NULL) << page->windowId;
        EXPECT_EQ(&g_ParameterWindow, entry->definition->slot) << page->windowId;
        const ControlDescriptor* main = MainTableOfWindow(page->windowId);
        ASSERT_TRUE(main != NULL) << page->windowId;
        EXPECT_EQ(CT_TABCONTROL, main[0].type) << page->windowId;
        EXPECT_EQ(row->tabId, main[0].id) << page->windowId;
        EXPECT_EQ(page->tab, main[0].variable) << page->windowId;
        EXPECT_TRUE(std::find(all, all + lists, row->bindings) != all + lists) << page->windowId;
        for (int b = 0; b < row->bindings->count; b++)
            EXPECT_EQ(&row->bindings->rows[b].binding, [&] {
                for (const ControlDescriptor* r = row->bindings->rows[b].table; r->type != 0; r++)
                    if (r->variable == row->bindings->rows[b].variable)
                        return r->binding;
                return static_cast<const ControlBinding*>(NULL);
            }()) << page->windowId << " binding " << b;
    }
}

// The rows of some windows in their order, as the layouts publish them,
// captions with their typing errors.
TEST_F(LayoutTablesTest, RowsOfSomeWindowsAsPublished)
{
    ExpectRows("EscapeTimeArea", {{1050, CT_NUMBEREDIT, "Top &Left"},
                                  {1052, CT_NUMBEREDIT, ""},
                                  {1051, CT_NUMBEREDIT, "Bottom &Right"},
                                  {1053, CT_NUMBEREDIT, ""},
                                  {1054, CT_NUMBEREDIT, "&X"},
                                  {1055, CT_NUMBEREDIT, "&Y"},
                                  {1056, CT_NUMBERSLIDER, "An&gle"}});
    ExpectRows("LSystemFormula", {{909, CT_COMBOBOX, "&Formula"}, {907, CT_NUMBERSLIDER, "&Iteration"}});
    ExpectRows("PlasmaFormula", {{555, CT_RADIOBUTTON, "&Midpoint Displacement"},
                                 {556, CT_RADIOBUTTON, "Fracional &Brownian Motion"},
                                 {551, CT_NUMBEREDIT, "&H"},
                                 {553, CT_NUMBEREDIT, "&Seed"},
                                 {554, CT_NUMBEREDIT, "Si&gma"},
                                 {558, CT_NUMBERSLIDER, "&Iteration"},
                                 {557, CT_NUMBEREDIT, "&Angle Step"},
                                 {560, CT_NUMBEREDIT, "Po&wer"},
                                 {561, CT_NUMBEREDIT, "&Step"},
                                 {562, CT_COMBOBOX, "&Passes"}});
    ExpectRows("View3DMain", {{1460, CT_RADIOBUTTON, "&Standard"},
                              {1461, CT_RADIOBUTTON, "&OpenGL"},
                              {414, CT_TABCONTROL, ""},
                              {1462, CT_TABCONTROL, "OpenGL-Tab-Control"}});
    ExpectRows("QuaternionLight", {{1370, CT_PANEL, "Light &Model"},
                                   {1369, CT_PANEL, "Light"},
                                   {1372, CT_PANEL, "Settings/Color"},
                                   {1371, CT_PANEL, "Shadow"},
                                   {1361, CT_PANEL, "Ambient Occlusion"},
                                   {1383, CT_PANEL, "Fog"}});
    ExpectRows("RenderJobsMain", {{32766, CT_TABCONTROL, ""},
                                  {2701, CT_LISTBOX, "Shortcut: ALT+J"},
                                  {2704, CT_IMAGEBUTTON, "Pause the calculation/start the calculation"},
                                  {2702, CT_IMAGEBUTTON, "Add a Render Job"},
                                  {2703, CT_IMAGEBUTTON, "Delete a Render Job"},
                                  {2705, CT_PROGRESS, "Progress"},
                                  {32766, CT_TEXTFIELD, "Elapsed:"},
                                  {32766, CT_TEXTFIELD, "Remaining:"},
                                  {32766, CT_TEXTFIELD, "Size:"},
                                  {32766, CT_TEXTFIELD, "Source:"},
                                  {32766, CT_TEXTFIELD, "Dest:"},
                                  {2706, CT_CHECKBOX, "&Shutdown Windows when finished"}});
    ExpectRows("CommentCredits", {{32766, CT_LISTVIEW, ""}, {737, CT_IMAGEBUTTON, "Reset Creditlist\nShotcut: ALT+R"}});

    // Single rows further afield.
    struct Single {
        const char* table;
        int index, id, type;
        const char* caption;
    } singles[] = {
        {"OptionsMain", 35, 2221, CT_LISTBOX, "Shotcut: ALT+L"},
        {"OptionsMain", 107, 2266, CT_RADIOBUTTON, ""},
        {"View3DGLWaterSky", 24, 1510, CT_COLORSELECTOR, "&Zenit"},
        {"QuaternionTransformation", 0, 1244, CT_IMAGEBUTTON, "Add a transformation\nShortcut: ALT + \"+\""},
        {"CompilerMain", 56, 32766, CT_LISTVIEW, ""},
        {"PaletteEditorMain", 13, 2005, CT_NUMBERSLIDER, ""},
        {"DownloadMain", 5, 2310, CT_DATEPICKER, "Date"},
        {"TipMain", 2, 32766, CT_TIP, ""},
    };
    for (const Single& s : singles) {
        const LayoutTable* t = FindLayoutTable(s.table);
        ASSERT_TRUE(t != NULL) << s.table;
        const ControlDescriptor& row = t->table[s.index];
        EXPECT_EQ(s.id, row.id) << s.table;
        EXPECT_EQ(s.type, row.type) << s.table;
        EXPECT_EQ(Text(s.caption), Text(row.caption)) << s.table;
    }
    const char* const* items = static_cast<const char* const*>(FindLayoutTable("QuaternionFormula")->table[3].extra);
    ASSERT_TRUE(items != NULL);
    EXPECT_STREQ("Extremly Soft", items[3]);
    EXPECT_EQ(NULL, items[4]);
}

// Tab pages: the page lists, the pages' tables and where the rows of a main
// table lie; both tabs of the 3D window in one cell; the palette editor's
// slider field in a cell of its own.
TEST_F(LayoutTablesTest, PagesAndTheRowsOnThem)
{
    const ControlDescriptor* tab = FindLayoutTable("EscapeTimeMain")->table;
    const TabPageEntry* pages = static_cast<const TabPageEntry*>(tab->extra);
    const char* captions[] = {"&Area", "&Mapping", "&Formula", "&Inside", "&Outside"};
    const char* tables[] = {"EscapeTimeArea", "EscapeTimeMapping", "EscapeTimeFormula", "EscapeTimeInside",
                            "EscapeTimeOutside"};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(i, pages[i].pageIndex);
        EXPECT_STREQ(captions[i], pages[i].caption);
        EXPECT_EQ(FindLayoutTable(tables[i])->table, pages[i].table);
        for (const ControlDescriptor* row = pages[i].table; row->type != 0; row++) {
            EXPECT_EQ(&g_EscapeTimeMain.tab, row->tabVariable) << tables[i];
            EXPECT_EQ(i, row->pageIndex) << tables[i];
        }
    }
    EXPECT_EQ(NULL, pages[5].caption);
    EXPECT_STREQ("_A_M_F_I_O", tab->mnemonic);

    // The formula pages' grids carry their slot's row list and page.
    EXPECT_EQ(&EscapeTimeSlotRows[2], FindLayoutTable("EscapeTimeInside")->table[0].grid->formulaRows);
    EXPECT_EQ(3, FindLayoutTable("EscapeTimeInside")->table[0].grid->formulaPage);
    EXPECT_EQ(&g_EscapeTimeMain.tab, FindLayoutTable("EscapeTimeInside")->table[0].grid->formulaTab);
    EXPECT_EQ(&AttractorSlotRows[1], FindLayoutTable("AttractorFormula")->table[0].grid->formulaRows);
    EXPECT_FALSE(FindLayoutTable("EscapeTimeArea")->table[0].grid->HasFormulaRows());

    // The compiler's rows on pages of its tabs; the options' pages hold no
    // tables, their 106 rows name the pages.
    const ControlDescriptor* compiler = FindLayoutTable("CompilerMain")->table;
    EXPECT_EQ(&g_CompilerMain.functionTab, compiler[5].tabVariable);
    EXPECT_EQ(0, compiler[5].pageIndex);
    EXPECT_EQ(&g_CompilerMain.formulaTab1, compiler[10].tabVariable);
    EXPECT_EQ(1806, compiler[6].id);
    EXPECT_EQ(&g_CompilerMain.formulaTab0, compiler[6].tabVariable);
    const ControlDescriptor* options = FindLayoutTable("OptionsMain")->table;
    int perPage[5] = {};
    for (const TabPageEntry* p = static_cast<const TabPageEntry*>(options->extra); p->caption; p++)
        EXPECT_EQ(NULL, p->table) << p->caption;
    for (const ControlDescriptor* row = options + 1; row->type != 0; row++) {
        ASSERT_EQ(&g_OptionsMain.tab, row->tabVariable);
        perPage[row->pageIndex]++;
    }
    EXPECT_EQ(18, perPage[0]);
    EXPECT_EQ(10, perPage[1]);
    EXPECT_EQ(15, perPage[2]);
    EXPECT_EQ(11, perPage[3]);
    EXPECT_EQ(53, perPage[4]);

    const ControlDescriptor* dims = FindLayoutTable("View3DMain")->table;
    EXPECT_EQ(dims[2].cell, dims[3].cell);
    EXPECT_EQ(GridCell(1, 3, 3, 1), dims[2].cell);
    const ControlDescriptor& position = FindLayoutTable("PaletteEditorMain")->table[13];
    ASSERT_TRUE(HasSecondCell(&position));
    EXPECT_EQ(GridCell(4, 15, 1, 1), position.size);
    // The light buttons alternate their two pictures.
    const ControlDescriptor* lights = FindLayoutTable("View3DGLLight")->table;
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(1520 + i, lights[i].id);
        EXPECT_EQ(i % 2 == 0 ? 28016 : 28017, lights[i].secondId);
        EXPECT_EQ(std::string("&") + (char)('1' + i), Text(lights[i].mnemonic));
    }
}

// Every tab control's shortcut list has one letter per page, in page order
// (the attractor's list had six letters for five pages, so Alt+F went to
// "&Coloring"; the options' list lacked "&Keys"); the buttons the layouts
// leave to us answer to the letters their tooltips name.
TEST_F(LayoutTablesTest, ShortcutListsFitTheirPages)
{
    int checked = 0;
    for (int i = 0; i < LayoutTableCount(); i++) {
        for (const ControlDescriptor* row = LayoutTableAt(i)->table; row->type != 0; row++) {
            if (row->type != CT_TABCONTROL || row->mnemonic == NULL)
                continue;
            std::string letters;
            for (const TabPageEntry* p = static_cast<const TabPageEntry*>(row->extra); p->caption; p++) {
                const char* amp = strchr(p->caption, '&');
                ASSERT_TRUE(amp != NULL) << p->caption;
                letters += std::string("_") + (char)toupper((unsigned char)amp[1]);
            }
            EXPECT_EQ(letters, row->mnemonic) << LayoutTableAt(i)->name;
            checked++;
        }
    }
    EXPECT_EQ(18, checked);
    EXPECT_STREQ("_P_V_L_F_C", FindLayoutTable("AttractorMain")->table[0].mnemonic);
    EXPECT_STREQ("_F_O_G_D_K", FindLayoutTable("OptionsMain")->table[0].mnemonic);
    EXPECT_STREQ("&+", FindLayoutTable("CompilerMain")->table[21].mnemonic);
    EXPECT_EQ(1813, FindLayoutTable("CompilerMain")->table[21].id);
    EXPECT_STREQ("&S", FindLayoutTable("AttractorFormula")->table[9].mnemonic);
    EXPECT_EQ(2442, FindLayoutTable("AttractorFormula")->table[9].id);
}

// The rows whose limits would destroy what is typed: names, expressions and
// paths are text (no clamp), byte values end at 255.
TEST_F(LayoutTablesTest, TextFieldsAreNotClampedAndBytesEndAt255)
{
    struct Field {
        const char* table;
        int id;
    };
    const Field texts[] = {{"AnimationKeyFramePath", 506}, {"AnimationSettings", 524}, {"IfsEditorMain", 928},
                           {"LSystemEditorMain", 1708}, {"OptionsMain", 2230}, {"OptionsMain", 2269}, {"LSystemEditorMain", 1710},
                           {"IfsEditorMain", 942}, {"View3DColors", 453}, {"RenderJobMain", 2503},
                           {"RenderJobMain", 2507}};
    const Field bytes[] = {{"PaletteEditorMain", 2006}, {"PaletteEditorMain", 2007}, {"PaletteEditorMain", 2008},
                           {"PaletteEditorMain", 2010}, {"PaletteEditorMain", 2011}, {"AlphaChannelMain", 2034}};
    auto find = [](const Field& f) -> const ControlDescriptor* {
        for (const ControlDescriptor* row = FindLayoutTable(f.table)->table; row->type != 0; row++)
            if (row->id == f.id)
                return row;
        return NULL;
    };
    for (const Field& f : texts) {
        const ControlDescriptor* row = find(f);
        ASSERT_TRUE(row != NULL) << f.id;
        EXPECT_EQ(CT_NUMBEREDIT, row->type) << f.id;
        EXPECT_EQ(NK_TEXT, row->parameter) << f.id;
    }
    for (int id = 930; id <= 941; id++) {
        const ControlDescriptor* row = find({"IfsEditorMain", id});
        ASSERT_TRUE(row != NULL) << id;
        EXPECT_EQ(NK_TEXT, row->parameter) << id;
    }
    for (const Field& f : bytes) {
        const ControlDescriptor* row = find(f);
        ASSERT_TRUE(row != NULL) << f.id;
        EXPECT_EQ(255, row->maximum) << f.id;
        EXPECT_EQ(NK_INTEGER, row->parameter) << f.id;
    }
    // Every other number field is a number.
    int numbers = 0;
    for (int i = 0; i < LayoutTableCount(); i++)
        for (const ControlDescriptor* row = LayoutTableAt(i)->table; row->type != 0; row++)
            if (row->type == CT_NUMBEREDIT && row->parameter != NK_TEXT) {
                EXPECT_LT(row->minimum, row->maximum) << LayoutTableAt(i)->name << " " << row->id;
                numbers++;
            }
    EXPECT_GT(numbers, 200);
}

// Built on a window, the tables clamp what is typed to their limits and
// keep names as typed.
class BuiltTableTest : public LayoutTablesTest {
protected:
    void SetUp() override
    {
        window.reset(new PFrameWindow("tables", 2200, WT_TOOL, true, false, 0, 0, 600, 800, true, false));
        window->layoutWidth = 600;
        window->layoutHeight = 800;
    }
    void TearDown() override
    {
        // Pages before the tab controls that hold them.
        for (auto t = built.rbegin(); t != built.rend(); ++t)
            DestroyControlTable(*t);
        window.reset();
    }
    void Build(const char* name)
    {
        const ControlDescriptor* table = FindLayoutTable(name)->table;
        BuildControls(table, window.get(), NULL);
        built.push_back(table);
    }
    // Builds a window's main table and shows one page of its tab control,
    // as a click on the tab does: the page's rows are made only then.
    void Open(const char* name, PControl* const& tab, int page, const char* pageName)
    {
        Build(name);
        ASSERT_TRUE(tab != NULL) << name;
        static_cast<PTabControl*>(tab)->SelectPage(page);
        built.push_back(FindLayoutTable(pageName)->table);
    }
    // Types text into a field and presses Enter; answers what it shows.
    std::string Enter(PControl* field, const char* text)
    {
        SetFocus(field->hwnd);
        PumpPending();
        SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)text);
        SendMessageA(field->hwnd, WM_CHAR, '\r', 1);
        char shown[TEXT_BUFFER_SIZE];
        field->GetText(shown);
        SetFocus(window->hwnd);
        return shown;
    }
    HandlerRecorder recorder;
    std::unique_ptr<PFrameWindow> window;
    std::vector<const ControlDescriptor*> built;
};

TEST_F(BuiltTableTest, TypedNumbersAreClampedAndNamesKept)
{
    Open("EscapeTimeMain", g_EscapeTimeMain.tab, 0, "EscapeTimeArea");
    Open("IfsMain", g_IfsMain.tab, 1, "IfsFormula");
    Build("IfsEditorMain");
    Build("PaletteEditorMain");
    Open("AnimationMain", g_AnimationMain.tab, 1, "AnimationSettings");
    // The rows are built in table order, each into its record.
    ASSERT_TRUE(g_EscapeTimeArea.topLeftReal != NULL);
    EXPECT_EQ(1050, g_EscapeTimeArea.topLeftReal->controlId);
    EXPECT_EQ(1056, g_EscapeTimeArea.angle->controlId);

    struct Case {
        PControl* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {g_EscapeTimeArea.x, "500", "200"},
        {g_EscapeTimeArea.y, "-500", "-200"},
        {g_IfsFormula.factor, "-7", "0"},
        {g_PaletteEditorMain.red, "256", "255"},
        {g_PaletteEditorMain.luminance, "300", "255"},
        {g_AnimationSettings.width, "10", "20"},
        {g_IfsEditorMain.name, "Sierpinski 3", "Sierpinski 3"},
        {g_IfsEditorMain.probability, "1/3", "1/3"},
        {g_IfsEditorMain.cell11, "0.5*a", "0.5*a"},
        {g_AnimationSettings.animationName, "C:\\anim\\flight", "C:\\anim\\flight"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.field != NULL) << c.typed;
        EXPECT_EQ(c.shown, Enter(c.field, c.typed)) << c.typed;
    }

    DestroyControlTable(FindLayoutTable("EscapeTimeArea")->table);
    EXPECT_EQ(NULL, g_EscapeTimeArea.x) << "the variables are cleared";
}

// Every window made by the manager from its table (built, never shown: a
// shown window takes the display seconds to withdraw) and every page of
// its main tab controls shown in turn, as a click on the tab shows it: the
// rows of the shown page all have their controls, the rows of the other
// pages none (a page's controls exist only while it is shown).
class OpenedWindowTest : public LayoutTablesTest {
protected:
    static void SetUpTestSuite()
    {
        LayoutTablesTest::SetUpTestSuite();
        g_Toolkit.mainFrame = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, false, false);
    }
    static void TearDownTestSuite()
    {
        delete g_Toolkit.mainFrame;
        g_Toolkit.mainFrame = nullptr;
    }
    static PFrameWindow* Make(ToolWindowEntry* entry)
    {
        CreateToolWindow(entry->definition, entry->controlTable, NULL, NULL);
        return *entry->definition->slot;
    }
    static void Destroy(ToolWindowEntry* entry)
    {
        DestroyToolWindow(entry->definition, entry->controlTable, true);
    }
    static int BuiltRows(const ControlDescriptor* table)
    {
        int built = 0;
        for (const ControlDescriptor* row = table; row != NULL && row->type != 0; row++)
            built += row->variable != NULL && *row->variable != NULL;
        return built;
    }
};

TEST_F(OpenedWindowTest, EveryWindowAndPageBuilds)
{
    int pages = 0;
    for (ToolWindowEntry* entry = ToolWindowTable(); entry->windowId != 0; entry++) {
        SCOPED_TRACE(entry->windowId);
        ASSERT_TRUE(entry->controlTable != NULL);
        ASSERT_TRUE(Make(entry) != NULL);
        EXPECT_GT(BuiltRows(entry->controlTable), 0);
        for (const ControlDescriptor* row = entry->controlTable; row->type != 0; row++) {
            if (row->type != CT_TABCONTROL || (row->parameter & TAB_WITH_PAGES) == 0)
                continue;
            PTabControl* tab = static_cast<PTabControl*>(*row->variable);
            ASSERT_TRUE(tab != NULL) << row->id;
            const TabPageEntry* list = static_cast<const TabPageEntry*>(row->extra);
            for (const TabPageEntry* shown = list; shown->caption != NULL; shown++) {
                tab->SelectPage(shown->pageIndex);
                pages++;
                for (const TabPageEntry* page = list; page->caption != NULL; page++) {
                    if (page->table == NULL)
                        continue;
                    if (page == shown)
                        EXPECT_EQ(CountTableRows(page->table), BuiltRows(page->table)) << page->caption;
                    else
                        EXPECT_EQ(0, BuiltRows(page->table)) << page->caption;
                }
            }
        }
        Destroy(entry);
        EXPECT_EQ(0, BuiltRows(entry->controlTable)) << "closing deletes the controls";
    }
    EXPECT_GT(pages, 60);
}

// The escape-time window opens with its "&Area" page only; a click on
// "&Formula" builds that page and deletes the "&Area" controls.
TEST_F(OpenedWindowTest, PagesAreBuiltWhenShown)
{
    ToolWindowEntry* entry = FindToolWindowEntry(WID_PARM_ESCAPETIME);
    ASSERT_TRUE(Make(entry) != NULL);
    ASSERT_TRUE(g_EscapeTimeMain.tab != NULL);
    EXPECT_TRUE(g_EscapeTimeArea.x != NULL);
    EXPECT_EQ(0, BuiltRows(EscapeTimeFormulaTable));
    EXPECT_EQ(0, BuiltRows(EscapeTimeMappingTable));
    static_cast<PTabControl*>(g_EscapeTimeMain.tab)->SelectPage(2);
    EXPECT_EQ(NULL, g_EscapeTimeArea.x);
    EXPECT_EQ(CountTableRows(EscapeTimeFormulaTable), BuiltRows(EscapeTimeFormulaTable));
    Destroy(entry);
}

}  // namespace
