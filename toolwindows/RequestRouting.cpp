// The guarded request entry points, the entry-change dispatcher and the
// tab-change table. A guard keeps nothing of the handler's work back: what
// it changed before the failure stays changed; the report names the entry
// point, the control and the fractal so that the user can tell what failed.
#include "toolwindows/RequestRouting.h"

#include <stdio.h>

#include <type_traits>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "foundation/FailureReport.h"
#include "foundation/Guard.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaCommands.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/TransformationWindow.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/Toolbar.h"
#include "ui/widgets/TabControl.h"

RememberedTabs g_RememberedTabs;

void RunGuardedRequest(const char* entry, int id, void (*handler)(void* context), void* context)
{
    DWORD code = RunGuarded(handler, context);
    if (code == 0)
        return;
    Fractal* current = CurrentFractal();
    char text[200];
    snprintf(text, sizeof text, "%s ID:%d Fractal:%s", entry, id,
             current != NULL ? current->name : "No fractal selected");
    ReportSoftwareFailure(code, text);
}

namespace {

template <class F>
void GuardWithCurrentFractal(const char* entry, int id, F&& handler)
{
    using Fn = typename std::remove_reference<F>::type;
    RunGuardedRequest(entry, id, [](void* p) { (*static_cast<Fn*>(p))(); }, &handler);
}

// The ids of the formula slots' controls are theirs, whatever the event:
// their edits reach the binder through their rows, and a header button's
// popup the formula-slot code with the button (with a current fractal).
// True for every id of the range (handled or not).
bool ToFormulaSlot(int event, int id, HWND button = NULL)
{
    if (!IsFormulaControlId(id))
        return false;
    if (event == FCE_POPUP && CurrentFractal() != NULL)
        HandleFormulaPopup(button);
    return true;
}

// What each page does to show tab index (fractal null where the page
// needs none), in the order of TabPage.
using ShowTabFunction = void (*)(Fractal* fractal, int index);
const ShowTabFunction kShowTab[TAB_PAGE_COUNT] = {
    [](Fractal* f, int n) { g_TransformationPage.ShowTab(f, n); },
    [](Fractal*, int n) { g_AnimationPage.ShowTab(n); },
    &ShowSizeTab,
    &ShowCommentTab,
    [](Fractal*, int n) { SelectCompilerTab(n); },
    [](Fractal*, int n) { SelectCompilerSubTab(n); },
    [](Fractal*, int n) { ShowOptionsTab(n); },
};

void ShowTab(int page, Fractal* fractal, int index)
{
    kShowTab[page](fractal, index);
}

// Which tab controls show which page (a row names the table and the row of
// the control), and whether the page needs a current fractal (the others
// run without one, with a null fractal).
struct TabControl {
    int id;
    int page;
    bool needsFractal;
};
#define TAB_CONTROLS(X)                                              \
    X(View3DMain, softwareTab, TAB_PAGE_TRANSFORMATION, false)       \
    X(View3DMain, openGLTab, TAB_PAGE_TRANSFORMATION, false)         \
    X(AnimationMain, tab, TAB_PAGE_ANIMATION, false)                 \
    X(SizeMain, tab, TAB_PAGE_SIZE, true)                            \
    X(CommentMain, tab, TAB_PAGE_COMMENTS, true)                     \
    X(CompilerMain, functionTab, TAB_PAGE_FORMULA_MAIN, false)       \
    X(CompilerMain, formulaTab0, TAB_PAGE_FORMULA_SUB, false)        \
    X(CompilerMain, formulaTab1, TAB_PAGE_FORMULA_SUB, false)        \
    X(CompilerMain, formulaTab2, TAB_PAGE_FORMULA_SUB, false)        \
    X(CompilerMain, formulaTab3, TAB_PAGE_FORMULA_SUB, false)        \
    X(OptionsMain, tab, TAB_PAGE_OPTIONS, false)
#define TAB_ROW(table, member, page, needsFractal) {table##Controls::member##Id, page, needsFractal},
const TabControl kTabControls[] = {TAB_CONTROLS(TAB_ROW)};
#undef TAB_ROW

}  // namespace

void UR_ButtonClicked(int id)
{
    GuardWithCurrentFractal("UR_ButtonClicked", id, [id] {
        if (!ToFormulaSlot(FCE_BUTTON, id))
            HandleButtonRequest(id);
    });
}

void UR_HandlePopup(int id, HWND button)
{
    GuardWithCurrentFractal("UR_HandlePopup", id, [id, button] {
        if (!ToFormulaSlot(FCE_POPUP, id, button))
            HandlePopup(id, button);
    });
}

void UR_ListBoxSelected(int id, int index)
{
    GuardWithCurrentFractal("UR_ListBoxSelected", id, [id, index] { ListBoxSelected(id, index); });
}

void HandleEntryChanged(int id, int, int, const EntryValue* value)
{
    if (id == FOLDER_COMBO_ID && value != NULL)
        GuardedReport("Rename folder", false, [=] { RenameCurrentFolder(value->text); });
}

void HandleTabChanged(void* tabControl, int id, int index)
{
    // The page follows its tab before the window fills it.
    PTypedObject* object = static_cast<PTypedObject*>(tabControl);
    if (object != NULL && object->typeId == CT_TABCONTROL)
        static_cast<PTabControl*>(object)->SelectPage(index);
    if (const ParameterWindowRow* window = ParameterWindowOfTab(id)) {
        Fractal* fractal = CurrentFractal();
        if (fractal != NULL || !window->tabsNeedFractal)
            window->page->ShowTab(fractal, index);
        return;
    }
    const TabControl* row = NULL;
    for (const TabControl& c : kTabControls)
        if (c.id == id)
            row = &c;
    if (row == NULL)
        return;
    Fractal* fractal = CurrentFractal();
    if (row->needsFractal && fractal == NULL)
        return;
    switch (row->page) {
    case TAB_PAGE_COMMENTS:
        // An edited comment is committed, with its undo step, before the
        // page shows another text.
        CommitEditedCommentTemplate();
        ShowTab(TAB_PAGE_COMMENTS, fractal, index);
        break;
    case TAB_PAGE_FORMULA_MAIN:
        if (index >= 0 && index < 4) {
            g_RememberedTabs.formulaMain = index;
            ShowTab(TAB_PAGE_FORMULA_MAIN, fractal, index);
            ShowTab(TAB_PAGE_FORMULA_SUB, fractal, g_RememberedTabs.formulaSub[index]);
        }
        break;
    case TAB_PAGE_FORMULA_SUB:
        // The sub-tab of function tab n has the n-th id after the first
        // one's.
        static_assert(CompilerMainControls::formulaTab3Id - CompilerMainControls::formulaTab0Id == 3,
                      "the formula sub-tabs' ids follow each other");
        g_RememberedTabs.formulaSub[id - CompilerMainControls::formulaTab0Id] = index;
        ShowTab(TAB_PAGE_FORMULA_SUB, fractal, index);
        break;
    case TAB_PAGE_OPTIONS:
        g_RememberedTabs.options = index;
        ShowTab(TAB_PAGE_OPTIONS, fractal, index);
        break;
    default:
        ShowTab(row->page, fractal, index);
        break;
    }
}
