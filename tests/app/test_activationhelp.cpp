// What the program does on window activation, around a selection and on
// F1: activating a fractal window makes its fractal current, deactivation
// closes the popups, a selection takes the keyboard focus away and gives it
// back, the formula editor's word opens its help topics and a compile
// error's range is selected there, and a control's help text pops up.
#include <gtest/gtest.h>

#include <windows.h>
#include <htmlhelp.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <scintilla/Scintilla.h>

#include "app/Application.h"
#include "app/ControlEvents.h"
#include "app/OwnedMessageBox.h"
#include "app/Help.h"
#include "app/HandlerBindings.h"
#include "document/FractalTask.h"
#include "compiler/FormulaCompiler.h"
#include "document/Selection.h"
#include "formulas/FormulaKind.h"
#include "foundation/MessageBox.h"
#include "foundation/Messages.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/ContextHelp.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

namespace {

std::vector<std::string> g_calls;

// True when window a lies above b in the z-order.
bool IsAbove(HWND a, HWND b)
{
    for (HWND w = GetWindow(b, GW_HWNDPREV); w != nullptr; w = GetWindow(w, GW_HWNDPREV))
        if (w == a)
            return true;
    return false;
}
std::vector<HWND> g_focusAtRefresh;

class ActivationAndHelp : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        StartToolkitOnce();
        savedUi = g_UiHandlers;
        savedHelp = g_HelpCalls;
        savedMain = g_Toolkit.mainFrame;
        g_calls.clear();
        g_focusAtRefresh.clear();
        BindActivationAndHelp();
        // The close a popup is asked for reaches the window as WM_CLOSE.
        g_UiHandlers.ConfirmWindowClose = [](PFrameWindow* w) {
            g_calls.push_back("close " + std::to_string(w->windowId));
            return 0;
        };
        g_Listings.updateToolWindow = [](int) { g_focusAtRefresh.push_back(GetFocus()); };
        g_UiHandlers.ShowHelpALink = [](const char* link) { g_calls.push_back(std::string("alink ") + link); };
        g_UiHandlers.ShowWindowHelp = [](HWND, int) { g_calls.push_back("window help"); };
        one = NewFolder("One");
        two = NewFolder("Two");
        a = WithWindow(one, "a", &windowA);
        b = WithWindow(two, "b", &windowB);
    }
    void TearDown() override
    {
        a->task->window = nullptr;
        b->task->window = nullptr;
        delete a->task;
        delete b->task;
        a->task = b->task = nullptr;
        g_UiHandlers = savedUi;
        g_HelpCalls = savedHelp;
        g_Toolkit.mainFrame = savedMain;
        g_FormulaEditorSelectRange = nullptr;
        FolderFixture::TearDown();
    }
    Fractal* WithWindow(FractalFolder* folder, const char* name, PFrameWindow* window)
    {
        Fractal* f = Named(name, FT_PLASMA);
        folder->AddFractal(f, false);
        window->windowId = WID_FRACTAL;
        f->task = new FractalTask();
        f->task->fractal = f;
        f->task->window = window;
        return f;
    }

    UiHandlers savedUi;
    HelpCalls savedHelp;
    PFrameWindow* savedMain;
    PFrameWindow windowA, windowB;
    FractalFolder *one, *two;
    Fractal *a, *b;
};

// The window procedures report (de)activation with the window object; the
// fractal window's fractal becomes current, which the tool windows follow.
TEST_F(ActivationAndHelp, ActivatedFractalWindowMakesItsFractalCurrent)
{
    std::vector<std::unique_ptr<PFrameWindow>> popups;
    for (int id : {WID_FORMULA_BROWSER_POPUP, WID_COLOUR_CHOOSER_POPUP, WID_PRESET_DEFINITIONS_POPUP,
                   WID_PRESET_PALETTES_POPUP})
        popups.emplace_back(new PFrameWindow("popup", id, WT_TOOL, true, false, 0, 0, 100, 80, false, false));
    SelectFractal(a, true);
    g_UiHandlers.CloseWindowById(&windowB, true);
    EXPECT_EQ(two, CurrentFolder);
    EXPECT_EQ(b, CurrentFractal());
    EXPECT_TRUE(g_calls.empty());

    g_UiHandlers.CloseWindowById(&windowB, false);
    g_UiHandlers.CloseWindowById(&windowA, false);
    PumpUntil([] { return !g_calls.empty(); });
    EXPECT_EQ((std::vector<std::string>{"close 1910", "close 2610", "close 1600", "close 1900"}), g_calls)
        << "once for the deactivations of one change";
    EXPECT_EQ(b, CurrentFractal()) << "deactivation selects nothing";

    // Any other window's activation raises the main frame (not made
    // before, so that its activation plays no part above).
    g_calls.clear();
    PFrameWindow main("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, false, false);
    ShowWindow(main.hwnd, SW_SHOWNA);
    g_Toolkit.mainFrame = &main;
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_TRUE(IsAbove(other, main.hwnd));
    PFrameWindow tool;
    tool.windowId = 198;
    g_UiHandlers.CloseWindowById(&tool, true);
    EXPECT_TRUE(IsAbove(main.hwnd, other)) << "the main frame raised";
    DestroyWindow(other);
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(b, CurrentFractal());
    g_UiHandlers.CloseWindowById(nullptr, true);  // a window still being made
}

// A popup opened from a tool window takes the activation from it (real
// activation messages here); that deactivation leaves the popup open, the
// popup's own one closes it.
TEST_F(ActivationAndHelp, OpeningAPopupDoesNotCloseIt)
{
    PFrameWindow tool("Parameters", 198, WT_TOOL, true, false, 0, 0, 300, 200, true, false);
    PFrameWindow popup("Colour", WID_COLOUR_CHOOSER_POPUP, WT_TOOL, true, false, 20, 20, 200, 100, false, false);
    PFrameWindow palettes("Palettes", WID_PRESET_PALETTES_POPUP, WT_TOOL, true, false, 0, 0, 100, 80, false, false);
    SetActiveWindow(tool.hwnd);
    ASSERT_EQ(tool.hwnd, GetActiveWindow());
    g_calls.clear();
    ShowWindow(popup.hwnd, SW_SHOW);
    SetWindowPos(popup.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetActiveWindow(popup.hwnd);
    ASSERT_EQ(popup.hwnd, GetActiveWindow());
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(g_calls.empty()) << "only the popup's activation, which closes nothing";

    g_calls.clear();
    SetActiveWindow(tool.hwnd);
    PumpUntil([] { return g_calls.size() >= 2; });
    PumpUntil([] { return false; }, 100);
    // The fake close leaves the popups open, and the X server's focus
    // events can hand the activation back and forth once more, asking again:
    // what counts is that both were asked to close, and nothing else was.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{"close 1910", "close 1600"}),
              std::vector<std::string>(g_calls.begin(), g_calls.begin() + 2));
    EXPECT_EQ((std::set<std::string>{"close 1910", "close 1600"}), std::set<std::string>(g_calls.begin(), g_calls.end()));
}

// A question asked while a popup is the active window (the program asked
// to close from the taskbar while the colour chooser was in front) belongs
// to the main frame: the popup closes as the box takes the activation, and
// the box stays until it is answered. Owned by the popup it went with it,
// unanswered, and the close was lost.
namespace {

UINT_PTR s_answerTimer = 0;
HWND s_closedPopup = nullptr;
DWORD s_answerBy = 0;

void CALLBACK AnswerOnceThePopupIsGone(HWND, UINT, UINT_PTR, DWORD)
{
    if (IsWindow(s_closedPopup) && GetTickCount() < s_answerBy)
        return;
    HWND box = FindWindowA("#32770", "Unsaved changes");
    if (box == nullptr)
        return;
    KillTimer(nullptr, s_answerTimer);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), (LPARAM)GetDlgItem(box, IDYES));
}

}  // namespace

TEST_F(ActivationAndHelp, QuestionAskedOverAPopupWaitsForItsAnswer)
{
    PApplication app(GetModuleHandleA(nullptr));
    PApplication* savedApp = g_App;
    g_App = &app;
    PFrameWindow main("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, false, false);
    ShowWindow(main.hwnd, SW_SHOW);
    app.mainFrame = g_Toolkit.mainFrame = &main;
    // The real close of a popup: its window goes.
    g_UiHandlers.ConfirmWindowClose = [](PFrameWindow* w) {
        g_calls.push_back("close " + std::to_string(w->windowId));
        DestroyWindow(w->hwnd);
        return 0;
    };
    PFrameWindow popup("Colour", WID_COLOUR_CHOOSER_POPUP, WT_TOOL, true, false, 20, 20, 200, 100, false, false);
    ShowWindow(popup.hwnd, SW_SHOW);
    SetActiveWindow(popup.hwnd);
    ASSERT_EQ(popup.hwnd, GetActiveWindow());
    PumpUntil([] { return false; }, 200);

    s_closedPopup = popup.hwnd;
    s_answerBy = GetTickCount() + 5000;
    s_answerTimer = SetTimer(nullptr, 0, 50, &AnswerOnceThePopupIsGone);
    const int answer = ShowOwnedMessageBox(MB_STYLE_YESNO, "Unsaved changes", "Exit?");
    KillTimer(nullptr, s_answerTimer);
    EXPECT_EQ(IDYES, answer);
    EXPECT_FALSE(IsWindow(popup.hwnd)) << "the popup closed as the box took the activation";
    EXPECT_EQ((std::vector<std::string>{"close 1600"}), g_calls);
    g_App = savedApp;
}

// After a selection in the Fractal Tree activated a fractal window, the
// keyboard focus goes back to the tree, so the arrow keys go on there.
TEST_F(ActivationAndHelp, FractalTreeGetsTheFocusBack)
{
    ToolWindowEntry* entry = FindToolWindowEntry(870);
    ASSERT_NE(nullptr, entry);
    const ToolWindowEntry saved = *entry;
    PFrameWindow* treeWindow = new PFrameWindow("Fractal Tree", 870, WT_TOOL, true, false, 0, 0, 200, 300, true, false);
    WindowDefinition definition = {&treeWindow, 870, "Fractal Tree", "", nullptr};
    entry->definition = &definition;
    PControl* tree = new PControl();
    tree->Attach(CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, treeWindow->hwnd, NULL, NULL, NULL),
                 CT_TREEVIEW, treeWindow, FRACTAL_TREE_CONTROL, 0, 0, 100, 20, treeWindow->hwnd, false, false);
    PFrameWindow other("Fractal", 198, WT_TOOL, true, false, 300, 0, 200, 300, true, false);
    SetForegroundWindow(other.hwnd);
    SetFocus(other.hwnd);
    ASSERT_EQ(other.hwnd, GetFocus());

    HandleItemActivated(FRACTAL_TREE_CONTROL);  // no current fractal: no open
    EXPECT_EQ(tree->hwnd, GetFocus());
    delete tree;
    delete treeWindow;
    *entry = saved;
}

class FormulaWindow : public ActivationAndHelp {
protected:
    void SetUp() override
    {
        ActivationAndHelp::SetUp();
        entry = FindToolWindowEntry(WID_COMPILER);
        ASSERT_NE(nullptr, entry);
        savedEntry = *entry;
        savedTabs = g_RememberedTabs;
        window = new PFrameWindow("Fractal Formulas", WID_COMPILER, WT_TOOL, true, false, 0, 0, 500, 400, true, false);
        definition = {&window, WID_COMPILER, "Fractal Formulas", "", nullptr};
        entry->definition = &definition;
        editor = new PFormulaEditor(window, window->hwnd, "", CompilerEditorOfIteration(), 0, 0, 460, 340, 0, false);
        editor->SetText("z = sqr(z) + pixel");
        g_RememberedTabs.formulaMain = FK_ITERATION;
    }
    void TearDown() override
    {
        delete editor;
        delete window;
        *entry = savedEntry;
        g_RememberedTabs = savedTabs;
        ActivationAndHelp::TearDown();
    }
    static int CompilerEditorOfIteration() { return 1804; }
    void HelpOn(HWND hwnd)
    {
        HELPINFO info = {};
        info.cbSize = sizeof info;
        info.iContextType = HELPINFO_WINDOW;
        info.hItemHandle = hwnd;
        GetAHelp(&info);
    }
    LRESULT Sci(UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(editor->hwnd, message, w, l); }

    ToolWindowEntry* entry = nullptr;
    ToolWindowEntry savedEntry = {};
    RememberedTabs savedTabs = {};
    WindowDefinition definition = {};
    PFrameWindow* window = nullptr;
    PFormulaEditor* editor = nullptr;
};

// F1 in the editor of the formula shown opens the topics of the word at the
// caret; an editor of another kind than the one shown gets the window help.
TEST_F(FormulaWindow, F1InTheEditorOpensTheWordsTopics)
{
    Sci(SCI_GOTOPOS, 5);
    HelpOn(editor->hwnd);
    EXPECT_EQ(std::vector<std::string>{"alink functionSqr"}, g_calls);

    g_calls.clear();
    Sci(SCI_GOTOPOS, 10);  // between ")" and " ": no word
    HelpOn(editor->hwnd);
    EXPECT_EQ(std::vector<std::string>{"alink writeFormulas"}, g_calls);

    g_calls.clear();
    g_RememberedTabs.formulaMain = FK_COLORING;
    HelpOn(editor->hwnd);
    EXPECT_EQ(std::vector<std::string>{"window help"}, g_calls);
}

// A compile error selects its range in the editor of the formula's kind;
// a kind whose editor is not built, or a closed window, is left alone.
TEST_F(FormulaWindow, CompileErrorSelectsItsRange)
{
    g_FormulaEditorSelectRange(FK_ITERATION, 4, 7, false);
    EXPECT_EQ(4, Sci(SCI_GETSELECTIONSTART));
    EXPECT_EQ(7, Sci(SCI_GETSELECTIONEND));
    g_FormulaEditorSelectRange(FK_COLORING, 0, 2, false);
    EXPECT_EQ(4, Sci(SCI_GETSELECTIONSTART));
    PFrameWindow* open = window;
    window = nullptr;
    g_FormulaEditorSelectRange(FK_ITERATION, 0, 2, false);
    window = open;
    EXPECT_EQ(4, Sci(SCI_GETSELECTIONSTART));
}

HH_POPUP g_popup;
std::string g_popupText;
HWND g_popupCaller;

// F1 over a tool-window control with a help text shows that text at the
// mouse position through the help viewer's text popup.
TEST_F(ActivationAndHelp, ControlHelpTextPopsUpAtTheMouse)
{
    static PFrameWindow* s_owner;
    static ControlDescriptor s_table[2];
    PFrameWindow owner("Colour cycling", 660, WT_TOOL, true, false, 0, 0, 300, 200, true, false);
    PControl box, other;
    box.owner = other.owner = &owner;
    PControl* variable = &box;
    s_owner = &owner;
    s_table[0] = {};
    s_table[0].type = CT_CHECKBOX;
    s_table[0].variable = &variable;
    s_table[0].helpText = "Runs the colours of the picture through the palette.";
    s_table[1] = {};
    g_UiHandlers.ToolWindowRow = [](int i, PFrameWindow** w, const ControlDescriptor** t) {
        if (i != 0)
            return false;
        *w = s_owner;
        *t = s_table;
        return true;
    };
    g_HelpCalls.htmlHelp = [](HWND caller, const char* file, UINT command, DWORD_PTR data) -> HWND {
        g_calls.push_back("htmlhelp " + std::to_string(command) + (file == nullptr ? "" : file));
        g_popup = *(const HH_POPUP*)data;
        g_popupText = g_popup.pszText;
        g_popupCaller = caller;
        return NULL;
    };
    HELPINFO info = {};
    info.MousePos = {40, 50};
    EXPECT_TRUE(g_UiHandlers.ShowControlHelp(&owner, &box, &info));
    EXPECT_EQ(std::vector<std::string>{"htmlhelp " + std::to_string(HH_DISPLAY_TEXT_POPUP)}, g_calls);
    EXPECT_EQ("Runs the colours of the picture through the palette.", g_popupText);
    EXPECT_EQ(40, g_popup.pt.x);
    EXPECT_EQ(50, g_popup.pt.y);
    EXPECT_EQ(52, g_popup.cbStruct);
    EXPECT_EQ(owner.hwnd, g_popupCaller);

    g_calls.clear();
    EXPECT_FALSE(g_UiHandlers.ShowControlHelp(&owner, &other, &info));
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
