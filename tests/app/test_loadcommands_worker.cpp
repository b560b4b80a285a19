// The parameter-file loads on their worker (the commands start it as
// new Thread(LoadParameterFilesThread)) behind the real progress dialog:
// every chosen file becomes a folder, listed on the main thread; the
// general command's files reach the same worker; an abort is waited for
// once, with one box, and leaves what was read. The first fractal of the
// folder loaded last is selected and opened in a window (a recorder takes
// the opening).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/LoadCommands.h"
#include "app/PaletteCommands.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "foundation/Messages.h"
#include "files/ParameterLoad.h"
#include "foundation/FileUtil.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Progress.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "ui/ProgressDialog.h"
#include "ui/WindowProcs.h"

using formulatest::TempFolder;

namespace {

std::string g_choice;
std::vector<std::string> g_opened;

int RecordOpening(Fractal* f, int, int, int show, int, int, int)
{
    g_opened.push_back(std::string(f->name) + (show ? " shown" : " hidden"));
    return 0;
}

BOOL Choose(OPENFILENAMEA* request, bool)
{
    memcpy(request->lpstrFile, g_choice.data(), g_choice.size());
    return TRUE;
}

class LoadWorker : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        StartToolkitOnce();
        previous = g_FileRequesterRunner.Get();
        g_FileRequesterRunner = &Choose;
        savedOpen = g_OpenTask.Get();
        g_OpenTask = &RecordOpening;
        g_opened.clear();
    }
    void TearDown() override
    {
        g_OpenTask = savedOpen;
        g_FileRequesterRunner = previous;
        FolderFixture::TearDown();
    }
    // Writes the files (each with entries named after it) and scripts the
    // requester to choose them all.
    void ChooseFiles(const std::vector<std::string>& names, int entries = 2)
    {
        g_choice = temp.Path() + '\0';
        for (const std::string& name : names) {
            FILE* f = fopen((temp / name).c_str(), "w");
            for (int i = 0; i < entries; i++)
                fprintf(f, "E%d {\n type=plasma\n}\n", i);
            fclose(f);
            g_choice += name + '\0';
        }
        g_choice += '\0';
    }
    std::vector<std::string> FolderNames()
    {
        std::vector<std::string> names;
        for (ListNode* n = FolderList.GetHead(); n; n = n->next)
            names.push_back(n->name);
        return names;
    }

    FileRequesterRunner previous;
    int (*savedOpen)(Fractal*, int, int, int, int, int, int) = nullptr;
    TempFolder temp;
};

TEST_F(LoadWorker, ChosenFilesBecomeFoldersAndTheFirstFractalIsSelected)
{
    ChooseFiles({"alpha.par", "beta.par"});
    ScriptedBoxes boxes;
    LoadParameterFiles();
    EXPECT_EQ((std::vector<std::string>{"Alpha.Par", "Beta.Par"}), FolderNames());
    ASSERT_TRUE(CurrentFolder != nullptr);
    ASSERT_TRUE(CurrentFractal() != nullptr) << "the first fractal of the current folder";
    EXPECT_STREQ("E0", CurrentFractal()->name);
    EXPECT_EQ(std::vector<std::string>{"E0 shown"}, g_opened);
    EXPECT_EQ(0, WorkerCancelState);
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(temp.Path(), g_FileRequesters[FR_PARAMETERS].initialDir);
    EXPECT_EQ(nullptr, g_LoadWorker);
}

// The general command's choice reaches the worker through the stop state 2,
// which the worker clears; any case of the extension counts.
TEST_F(LoadWorker, TheGeneralCommandHandsItsFilesToTheSameWorker)
{
    ChooseFiles({"gamma.PAR", "delta.upr"});
    ScriptedBoxes boxes;
    EXPECT_EQ(1, LoadFileByExtension());
    EXPECT_EQ((std::vector<std::string>{"Delta.Upr", "Gamma.Par"}), FolderNames());
    EXPECT_EQ(0, WorkerCancelState);
    EXPECT_EQ(0u, boxes.Count());
}

DWORD WINAPI PressAbortWhenShown(void*)
{
    HWND window;
    while ((window = g_ProgressDialog.window) == NULL)
        Sleep(5);
    PostMessageA(window, WM_COMMAND, IDC_PROGRESS_ABORT, 0);
    return 0;
}

// Abort: the wait ends when the worker has answered or ended (here it has
// not even seen the dialog yet), and the box shows once.
TEST_F(LoadWorker, AbortShowsOneBoxAndEnds)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; i++)
        names.push_back("file" + std::to_string(i) + ".par");
    ChooseFiles(names, 40);
    ScriptedBoxes boxes;
    HANDLE presser = CreateThread(NULL, 0, PressAbortWhenShown, NULL, 0, NULL);
    DWORD start = GetTickCount();
    LoadParameterFiles();
    EXPECT_LT(GetTickCount() - start, 60000u);
    WaitForSingleObject(presser, 5000);
    CloseHandle(presser);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Aborting", boxes.Shown()[0].title);
    EXPECT_EQ("Load was aborted...", boxes.Shown()[0].text);
    EXPECT_EQ(0, WorkerCancelState);
    EXPECT_EQ(nullptr, g_LoadWorker);
}

DWORD ReturnAtOnce(Thread*)
{
    return 0;
}

// A stop request during a file ends the worker after the entry being read:
// the entries read so far reach the library, later files are not read, and
// the worker answers the request instead of closing the dialog.
TEST_F(LoadWorker, StopRequestDuringAFileKeepsWhatWasRead)
{
    ChooseFiles({"first.par", "second.par"}, 5);
    FileDialog& requester = g_FileRequesters[FR_PARAMETERS];
    requester.SetMode(FD_OPEN_MULTIPLE);
    requester.SetResult(g_choice.data(), g_choice.size());
    // The worker waits for the dialog's window; any window will do.
    HWND stand = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    g_ProgressDialog.window = stand;
    static int entries;
    entries = 0;
    ProgressHooks savedProgress = g_Progress;
    g_Progress.text = nullptr;
    g_Progress.step = [](double) {
        if (++entries == 2)
            WorkerCancelState = 1;
    };
    Thread* thread = new Thread(&ReturnAtOnce, nullptr, true, 0);
    WorkerCancelState = 0;
    EXPECT_EQ(0u, LoadParameterFilesThread(thread));
    delete thread;
    g_ProgressDialog.window = NULL;
    g_Progress = savedProgress;
    EXPECT_EQ(0, WorkerCancelState) << "the request was answered";
    EXPECT_EQ(1, MakeQueuedParameterFolders());
    ASSERT_EQ(std::vector<std::string>{"First.Par"}, FolderNames());
    EXPECT_EQ("E0|E1", FolderOrder(static_cast<FractalFolder*>(FolderList.GetHead())));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, stand, WM_PROGRESS_CLOSE, WM_PROGRESS_CLOSE, PM_REMOVE))
        << "the dialog is left alone";
    DestroyWindow(stand);
    requester.FreeResult();
}

// A file read on the worker is posted to the main frame, whose message
// handler makes and lists its folder.
TEST_F(LoadWorker, TheMainFrameListsWhatTheWorkerPosted)
{
    static std::vector<UINT> posted;
    posted.clear();
    bool (*saved)(UINT, WPARAM, LPARAM) = Services().postToMainFrame.Get();
    Services().postToMainFrame = [](UINT message, WPARAM, LPARAM) {
        posted.push_back(message);
        return true;
    };
    ChooseFiles({"posted.par"});
    ParameterFileEntries* file = new ParameterFileEntries;
    ASSERT_TRUE(ReadParameterFile((temp / "posted.par").c_str(), nullptr, file));
    QueueReadParameterFile(file);
    Services().postToMainFrame = saved;
    ASSERT_EQ(std::vector<UINT>{UM_PARAMETER_FILES_READ}, posted);
    EXPECT_TRUE(FolderNames().empty());
    EXPECT_TRUE(HandleWorkerMessage(UM_PARAMETER_FILES_READ, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"Posted.Par"}, FolderNames());
}

// The palette worker: "Load Palettes" and the general command's ".map"
// and ".ugr" files reach the loaded palettes; an abort waits once and ends
// even when the worker has made its last test already.
class PaletteWorker : public LoadWorker {
protected:
    void SetUp() override
    {
        LoadWorker::SetUp();
    }
    void TearDown() override
    {
        g_Palettes.DeleteAllNodes();
        g_Messages.DeleteAllNodes();
        LoadWorker::TearDown();
    }
    void ChooseMaps(const std::vector<std::string>& names)
    {
        g_choice = temp.Path() + '\0';
        static int shade = 0;
        for (const std::string& name : names) {
            FILE* f = fopen((temp / name).c_str(), "w");
            for (int i = 0; i < 6; i++)
                fprintf(f, "%d %d %d\n", shade, 20 * i, 100);
            fclose(f);
            shade += 40;
            g_choice += name + '\0';
        }
        g_choice += '\0';
    }
    std::vector<std::string> PaletteNames()
    {
        std::vector<std::string> names;
        for (ListNode* n = g_Palettes.GetHead(); n; n = n->next)
            names.push_back(n->name);
        return names;
    }
};

TEST_F(PaletteWorker, LoadPalettesAndTheGeneralCommand)
{
    ChooseMaps({"warm.map", "cold.map"});
    ScriptedBoxes boxes;
    LoadPalettes();
    EXPECT_EQ((std::vector<std::string>{"Cold", "Warm"}), PaletteNames());
    EXPECT_EQ(temp.Path(), g_FileRequesters[FR_PALETTES].initialDir);

    ChooseMaps({"third.MAP", "fourth.map"});
    EXPECT_EQ(1, LoadFileByExtension());
    EXPECT_EQ((std::vector<std::string>{"Cold", "Fourth", "Third", "Warm"}), PaletteNames());
    EXPECT_EQ(0, WorkerCancelState);
    EXPECT_EQ(0u, boxes.Count());
    EXPECT_EQ(nullptr, g_LoadWorker);
}

TEST_F(PaletteWorker, AbortShowsOneBoxAndEnds)
{
    std::vector<std::string> names;
    for (int i = 0; i < 40; i++)
        names.push_back("p" + std::to_string(i) + ".map");
    ChooseMaps(names);
    ScriptedBoxes boxes;
    HANDLE presser = CreateThread(NULL, 0, PressAbortWhenShown, NULL, 0, NULL);
    LoadPalettes();
    WaitForSingleObject(presser, 5000);
    CloseHandle(presser);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Load was aborted...", boxes.Shown()[0].text);
    EXPECT_EQ(0, WorkerCancelState);
    EXPECT_EQ(nullptr, g_LoadWorker);
}

}  // namespace
