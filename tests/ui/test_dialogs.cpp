// Dialogs: the file requester's modes and result parsing, the progress
// dialog's texts and its worker protocol, the text input, and the help
// topics of formula words and the help texts of tool-window controls.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/Waits.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ContextHelp.h"
#include "ui/FileDialog.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/TabControl.h"
#include "ui/MessageBox.h"
#include "ui/ProgressDialog.h"
#include "ui/TextInputDialog.h"

namespace {

// A single choice is one full path; a multiple choice is the folder followed by the names, each
// ended by a zero. Index 1 of the latter joins "C:\a" and "y.par". An index past the last file
// gives null from all three getters. A root folder keeps its own backslash when joined, hence the
// doubled one in the last case, while GetDirectory drops it.
TEST(FileDialogResult, SingleAndSeveralFilesAreReadBack)
{
    struct Case {
        // Built with an explicit length, since the zeros inside would otherwise end the string: 4
        // + 1 for the folder and twice 5 + 1 for the names make 17.
        std::string result;  // as the common dialog leaves it
        int mode;
        int index;
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {std::string("C:\\a\\x.par\0", 11), FD_OPEN, 0, "C:\\a\\x.par", "x.par", "C:\\a"},
        {std::string("C:\\a\\x.par\0", 11), FD_OPEN, 1, nullptr, nullptr, nullptr},
        {std::string("C:\\x.par\0", 9), FD_SAVE, 0, "C:\\x.par", "x.par", "C:"},
        {std::string("C:\\a\0x.par\0y.par\0", 17), FD_OPEN_MULTIPLE, 0, "C:\\a\\x.par", "x.par", "C:\\a"},
        {std::string("C:\\a\0x.par\0y.par\0", 17), FD_OPEN_MULTIPLE, 1, "C:\\a\\y.par", "y.par", "C:\\a"},
        {std::string("C:\\a\0x.par\0y.par\0", 17), FD_OPEN_MULTIPLE, 2, nullptr, nullptr, nullptr},
        {std::string("C:\\\0x.par\0", 10), FD_OPEN_MULTIPLE, 0, "C:\\\\x.par", "x.par", "C:"},
    };
    for (const Case& c : cases) {
        FileDialog dialog;
        dialog.SetMode(c.mode);
        dialog.SetResult(c.result.data(), c.result.size());
        char buffer[MAX_PATH];
        // The three getters share one buffer, so each answer is compared before the next call can
        // overwrite it.
        const char* path = dialog.GetPath(buffer, c.index);
        EXPECT_STREQ(c.path, path) << c.index;
        EXPECT_STREQ(c.name, dialog.GetFileName(buffer, c.index)) << c.index;
        EXPECT_STREQ(c.folder, dialog.GetDirectory(buffer, c.index)) << c.index;
    }
}

// The path has 3 + 300 + 9 = 312 characters. A buffer of 16 receives the first 15 and a
// terminator; a path that is too long is cut, not refused.
TEST(FileDialogResult, LongPathsAreCutToTheCallersBuffer)
{
    FileDialog dialog;
    std::string path = "C:\\" + std::string(300, 'd') + "\\file.par";
    dialog.SetResult(path.c_str(), path.size() + 1);
    char small[16];
    ASSERT_NE(nullptr, dialog.GetPath(small, 0, sizeof(small)));
    EXPECT_EQ(15u, strlen(small));
    EXPECT_EQ(0, strncmp(small, path.c_str(), 15));
}

OPENFILENAMEA g_lastRequest;
bool g_lastSave;
// Plays a user who cancels: it keeps the request and returns FALSE, which makes Show return 0. The
// copy holds pointers, not texts, so lpstrFile may be read only while the dialog that made the
// request is alive.
BOOL ChooseNothing(OPENFILENAMEA* request, bool save)
{
    g_lastRequest = *request;
    g_lastSave = save;
    return FALSE;
}
// Plays a user who picks a file, by writing the path where the common dialog would leave it.
BOOL ChooseFile(OPENFILENAMEA* request, bool save)
{
    lstrcpyA(request->lpstrFile, "C:\\chosen.par");
    return TRUE;
}

// The confirm argument means a different flag in each mode: the overwrite prompt when saving, a
// file that must exist when opening. The flags are compared as a whole, so an extra one fails too.
TEST(FileDialogShow, ModesChooseTheRequesterAndItsFlags)
{
    FileRequesterRunner previous = g_FileRequesterRunner.Get();
    g_FileRequesterRunner = ChooseNothing;
    struct Case {
        int mode;
        bool confirm;
        bool save;
        DWORD flags;
    } cases[] = {
        {FD_SAVE, true, true, OFN_OVERWRITEPROMPT},
        {FD_SAVE, false, true, 0},
        {FD_OPEN, true, false, OFN_FILEMUSTEXIST},
        {FD_OPEN_MULTIPLE, false, false, OFN_ALLOWMULTISELECT},
    };
    for (const Case& c : cases) {
        FileDialog dialog;
        dialog.SetMode(c.mode);
        dialog.SetFileName("start.par");
        EXPECT_EQ(0, dialog.Show(c.confirm));
        EXPECT_EQ(c.save, g_lastSave);
        const DWORD base = OFN_EXPLORER | OFN_ENABLESIZING | OFN_HIDEREADONLY;
        EXPECT_EQ(base | c.flags, g_lastRequest.Flags) << c.mode;
        EXPECT_EQ((DWORD)FILE_DIALOG_RESULT_SIZE, g_lastRequest.nMaxFile);
        EXPECT_STREQ("start.par", g_lastRequest.lpstrFile);
    }
    FileDialog bad;
    // A mode outside the known ones must not reach the requester. ChooseNothing would have stored
    // at least the base flags, so Flags staying 0 shows that it was not called.
    bad.SetMode(3);
    g_lastRequest.Flags = 0;
    EXPECT_EQ(0, bad.Show(true));
    EXPECT_EQ(0u, g_lastRequest.Flags);

    g_FileRequesterRunner = ChooseFile;
    FileDialog dialog;
    ASSERT_NE(0, dialog.Show(true));
    char buffer[MAX_PATH];
    EXPECT_STREQ("chosen.par", dialog.GetFileName(buffer, 0));
    g_FileRequesterRunner = previous;
}

TEST(ProgressTexts, PercentAndElapsedTime)
{
    struct Case {
        double fraction;
        const char* text;
    } cases[] = {{1.7, "100% done"}, {-1, "Unknown"}, {0.456, "46% done"}, {0, "0% done"}};
    char text[64];
    for (const Case& c : cases) {
        PProgressDialog::FormatPercent(text, sizeof(text), c.fraction);
        EXPECT_STREQ(c.text, text);
    }
    PProgressDialog::FormatElapsed(text, sizeof(text), 125999);
    EXPECT_STREQ("02 mins  05 secs", text);
}

// A worker as the file commands run them: waits for the dialog, works,
// closes it (or stops at the cancel request).
struct Worker {
    // The worker and what it points to are locals of the test, so a test must wait for the thread
    // before it returns.
    PProgressDialog* dialog;
    volatile int* cancel;
    bool closeAtEnd;
    int steps;
};
DWORD WINAPI RunWorker(void* data)
{
    Worker* w = static_cast<Worker*>(data);
    // The thread is started before Run, so the dialog's window may not exist yet.
    while (w->dialog->window == NULL)
        Sleep(10);
    for (int i = 0; i < w->steps; ++i) {
        // Setting the request back to 0 is the worker's answer to it. It is looked at only at the
        // start of a step, so a request made after the last step stays unanswered.
        if (*w->cancel) {
            *w->cancel = 0;
            return 0;
        }
        w->dialog->SetAction("Loading parameter files");
        w->dialog->fraction = (i + 1) / (double)w->steps;
        Sleep(5);
    }
    // Without this call the dialog stays open after the work is done, and Run goes on until Abort
    // is pressed.
    if (w->closeAtEnd)
        w->dialog->Close();
    return 0;
}

TEST(ProgressDialogRun, TheWorkerClosesTheDialog)
{
    StartToolkitOnce();
    PProgressDialog dialog;
    volatile int cancel = 0;
    Worker worker = {&dialog, &cancel, true, 20};
    dialog.SetAction("Saving");
    // Run blocks until the dialog is closed, so the thread that closes it has to be started first.
    HANDLE thread = CreateThread(NULL, 0, RunWorker, &worker, 0, NULL);
    EXPECT_EQ(PROGRESS_CLOSED, dialog.Run());
    EXPECT_EQ(nullptr, dialog.window);
    EXPECT_STREQ("Loading parameter files", dialog.actionText);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
}

// Abort after the worker's last test: the worker never answers the cancel
// request, so the wait ends when its thread has ended; the box shows once.
DWORD WINAPI PressAbort(void* data)
{
    PProgressDialog* dialog = static_cast<PProgressDialog*>(data);
    // Pressed once the worker has made its last step.
    HWND window;
    // The fraction leaves 0 only when the worker sets it. With a single step that is after its one
    // look at the cancel request, so the abort is sure to come too late for it.
    while ((window = dialog->window) == NULL || dialog->fraction <= 0)
        Sleep(10);
    PostMessageA(window, WM_COMMAND, IDC_PROGRESS_ABORT, 0);
    return 0;
}

TEST(ProgressDialogRun, AbortAfterTheLastPollEndsWhenTheWorkerHasEnded)
{
    StartToolkitOnce();
    PProgressDialog dialog;
    volatile int cancel = 0;
    Worker worker = {&dialog, &cancel, false, 1};
    HANDLE thread = CreateThread(NULL, 0, RunWorker, &worker, 0, NULL);
    HANDLE presser = CreateThread(NULL, 0, PressAbort, &dialog, 0, NULL);
    ASSERT_EQ(PROGRESS_ABORTED, dialog.Run());
    // The worker is known to have ended before the wait under test begins, so its thread handle is
    // already signalled.
    WaitForSingleObject(thread, 5000);
    ScriptedBoxes boxes;
    // The worker has ended and never answers: a wait for its answer would
    // never return. The timeout only catches that hang.
    EXPECT_TRUE(ReturnsWithin([&] { WaitForAbortedWorker(&cancel, thread, "Load was aborted..."); }, 60000));
    EXPECT_EQ(0, cancel) << "the request nobody took is withdrawn";
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Aborting", boxes.Shown()[0].title);
    CloseHandle(thread);
    WaitForSingleObject(presser, 5000);
    CloseHandle(presser);
}

// Plays the user from a second thread, as Run blocks the test's own. The data is no pointer but
// the id of the button to press. The dialog is found by its title, which must match the one given
// to Run.
DWORD WINAPI TypeAndConfirm(void* data)
{
    HWND dialog = NULL;
    while ((dialog = FindWindowA(NULL, "Rename")) == NULL)
        Sleep(10);
    char line[64] = "";
    // Reads the explanation line back: were it empty, "no explanation" would be typed instead and
    // the test's comparison would fail.
    GetDlgItemTextA(dialog, IDC_INPUT_LINE1, line, sizeof(line));
    SetDlgItemTextA(dialog, IDC_INPUT_EDIT, line[0] ? "typed" : "no explanation");
    // Posted, not sent, so the helper does not wait for the dialog to handle the button.
    PostMessageA(dialog, WM_COMMAND, static_cast<int>(reinterpret_cast<intptr_t>(data)), 0);
    return 0;
}

TEST(TextInputDialog, OkKeepsTheTextCancelAnswersTwo)
{
    StartToolkitOnce();
    PTextInputDialog input;
    HANDLE helper = CreateThread(NULL, 0, TypeAndConfirm, (void*)(intptr_t)IDC_INPUT_OK, 0, NULL);
    EXPECT_EQ(0, input.Run("Rename", "New name:", "", "old"));
    EXPECT_STREQ("typed", input.result);
    // The first helper has to be finished before the second starts, and its handle is reused for
    // it.
    WaitForSingleObject(helper, 5000);
    CloseHandle(helper);
    helper = CreateThread(NULL, 0, TypeAndConfirm, (void*)(intptr_t)IDC_INPUT_CANCEL, 0, NULL);
    EXPECT_EQ(2, input.Run("Rename", "New name:", "", "old"));
    EXPECT_STREQ("typed", input.result);
    WaitForSingleObject(helper, 5000);
    CloseHandle(helper);
}

// A word with several topics gives them joined by semicolons, and an unknown word falls back to
// "writeFormulas".
TEST(FormulaHelp, WordsOpenAllTheirTopics)
{
    EXPECT_EQ("controlStructureElse;keywordIfdef", FormulaHelpLink("else"));
    EXPECT_EQ("writeFormulas", FormulaHelpLink("nosuchword"));
    EXPECT_EQ("writeFormulas", FormulaHelpLink("Else"));  // case-sensitive
    EXPECT_EQ("functionMerge", FormulaHelpLink("mergehue"));
    EXPECT_EQ("datatypeReal", FormulaHelpLink("float"));
    EXPECT_EQ("operatorMinus;operatorNegation", FormulaHelpLink("-"));
    // The table has one entry more than the count: a closing one with a null keyword, which
    // carries the fallback topic.
    EXPECT_STREQ("writeFormulas", FormulaHelpTopics[FORMULA_HELP_TOPIC_COUNT].topic);
    EXPECT_EQ(nullptr, FormulaHelpTopics[FORMULA_HELP_TOPIC_COUNT].keyword);

    HandlerRecorder recorder;
    EXPECT_EQ(1, ShowFormulaTopics(""));
    EXPECT_EQ(0, ShowFormulaTopics("functionSin"));
    // Comparing the whole list also shows that the empty topic, answered with 1, called no
    // handler.
    EXPECT_EQ((std::vector<std::string>{"alink functionSin"}), recorder.calls);

    HELPINFO info = {};
    info.cbSize = sizeof(info);
    // For a menu item iCtrlId is the item's id, and it is passed on as the number of the help
    // topic.
    info.iContextType = HELPINFO_MENUITEM;
    info.iCtrlId = 29181;
    AnswerHelpRequest(&info);
    EXPECT_EQ(1, recorder.Count("windowhelp 29181"));
}

// Builds a table row with its other fields zero; a row of type 0 ends a table. The row holds the
// address of the variable that points to the control, so a control that was never built is a null
// in that variable.
ControlDescriptor Row(int type, PControl** variable, const char* help, const void* extra = nullptr)
{
    ControlDescriptor row = {};
    row.type = type;
    row.variable = variable;
    row.helpText = help;
    row.extra = extra;
    return row;
}

// The help text is found through tab pages and panels, only for the row
// whose control holds the one asked about, and only in the tables of the
// window that owns it; a row without text lets the search go on.
TEST(ControlHelp, TextOfTheRowHoldingTheControl)
{
    // These controls have no windows: the search compares pointers only. No table mentions absent.
    PControl plain, onPage, inPanel, silent, absent, elsewhere;
    PControl *plainVar = &plain, *pageVar = &onPage, *panelVar = &inPanel, *silentVar = &silent;
    // tabVar stays null, yet the pages below its row must be searched all the same.
    PControl *goneVar = nullptr, *tabVar = nullptr, *elsewhereVar = &elsewhere;
    ControlDescriptor page[] = {Row(CT_CHECKBOX, &pageVar, "On the page."), Row(0, nullptr, nullptr)};
    // This list starts with a page that has no table, tablePages with the page that has one, so
    // the same control is found through the second only.
    const TabPageEntry pages[] = {{0, 0, "code", nullptr}, {0, 1, "p", page}, {0, 0, nullptr, nullptr}};
    const TabPageEntry tablePages[] = {{0, 0, "p", page}, {0, 0, nullptr, nullptr}};
    ControlDescriptor panel[] = {Row(CT_EDIT, &panelVar, "In the panel."), Row(0, nullptr, nullptr)};
    ControlDescriptor main[] = {
        Row(CT_TABCONTROL, &tabVar, nullptr, tablePages), Row(CT_CHECKBOX, &silentVar, nullptr),
        Row(CT_CHECKBOX, &goneVar, "Never built."),       Row(CT_PANEL, nullptr, nullptr, panel),
        Row(CT_CHECKBOX, &plainVar, "Plain."),            Row(0, nullptr, nullptr)};
    ControlDescriptor other[] = {Row(CT_CHECKBOX, &elsewhereVar, "Elsewhere."), Row(0, nullptr, nullptr)};

    struct Case {
        PControl* control;
        const char* text;
    } cases[] = {
        {&plain, "Plain."}, {&onPage, "On the page."}, {&inPanel, "In the panel."},
        {&silent, nullptr}, {&absent, nullptr},        {&elsewhere, nullptr},
    };
    for (const Case& c : cases) {
        const char* text = FindControlHelp(main, c.control);
        EXPECT_STREQ(c.text, text);
    }

    // A page list ends at its first page without a table.
    ControlDescriptor codeFirst[] = {Row(CT_TABCONTROL, &tabVar, nullptr, pages), Row(0, nullptr, nullptr)};
    EXPECT_EQ(nullptr, FindControlHelp(codeFirst, &onPage));

    // Static because the handler below is a lambda without captures, which may use statics but not
    // the test's locals.
    static PFrameWindow* s_windows[2];
    static const ControlDescriptor* s_tables[2];
    PFrameWindow owner, another;
    s_windows[0] = &another;
    s_tables[0] = other;
    // The owner comes second, so the search has to go past a window that is not the one asked for.
    s_windows[1] = &owner;
    s_tables[1] = main;
    const UiHandlers saved = g_UiHandlers;
    g_UiHandlers.ToolWindowRow = [](int i, PFrameWindow** window, const ControlDescriptor** table) {
        // Returning false for an index past the end is what ends the walk over the windows.
        if (i < 0 || i > 1)
            return false;
        *window = s_windows[i];
        *table = s_tables[i];
        return true;
    };
    EXPECT_STREQ("In the panel.", ControlHelpText(&owner, &inPanel));
    EXPECT_EQ(nullptr, ControlHelpText(&owner, &elsewhere));
    EXPECT_STREQ("Elsewhere.", ControlHelpText(&another, &elsewhere));
    // Plain has a text in the owner's table, but without an owner there is no table to look in.
    EXPECT_EQ(nullptr, ControlHelpText(nullptr, &plain));
    // Restored before the tables and windows on the stack go, since the handler still points to
    // them.
    g_UiHandlers = saved;
}

}  // namespace
