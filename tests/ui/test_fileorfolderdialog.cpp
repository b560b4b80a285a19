// The file-or-folder requester as its hook meets the common dialog: OK
// reads "Load" or "Import" by the mode, OK with an empty file name ends
// the dialog with the folder shown, and files chosen the usual way come
// back as files. The dialog is a stand-in window with the common dialog's
// OK button, file-name field and folder query.
#include <gtest/gtest.h>
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "ui/FileDialog.h"
#include "ui/FileOrFolderDialog.h"
#include "ui/MessageBox.h"

namespace {

const char* const kFolder = "C:\\Formulas\\Foreign";

LRESULT CALLBACK StandInProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CDM_GETFOLDERPATH || message == CDM_GETFILEPATH) {
        lstrcpynA(reinterpret_cast<char*>(lParam), kFolder, (int)wParam);
        return lstrlenA(kFolder) + 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Run {
    std::string okText;
    bool pressOkWithoutName;  // else the user picks a file
};
Run g_Run;

// Opens the stand-in, lets the hook set it up, notes what OK reads, walks
// into the folder and ends as the user would.
BOOL StandInRequester(OPENFILENAMEA* request, bool)
{
    EXPECT_NE(0u, request->Flags & OFN_ENABLEHOOK);
    EXPECT_NE(0u, request->Flags & OFN_ALLOWMULTISELECT);
    static ATOM cls = 0;
    if (cls == 0) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &StandInProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "SpxStandInFileDialog";
        cls = RegisterClassA(&wc);
    }
    HWND dialog = CreateWindowA("SpxStandInFileDialog", "", WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
    CreateWindowA("BUTTON", "OK", WS_CHILD, 0, 0, 60, 20, dialog, (HMENU)IDOK, NULL, NULL);
    CreateWindowA("EDIT", "", WS_CHILD, 0, 30, 100, 20, dialog, (HMENU)1152, NULL, NULL);
    HWND hook = CreateWindowA("STATIC", "", WS_CHILD, 0, 60, 10, 10, dialog, NULL, NULL, NULL);
    request->lpfnHook(hook, WM_INITDIALOG, 0, (LPARAM)request);
    char text[32] = "";
    GetWindowTextA(GetDlgItem(dialog, IDOK), text, sizeof text);
    g_Run.okText = text;
    OFNOTIFYA notify = {};
    notify.hdr.hwndFrom = dialog;
    notify.hdr.code = CDN_FOLDERCHANGE;
    request->lpfnHook(hook, WM_NOTIFY, 0, (LPARAM)&notify);
    BOOL chosen = FALSE;
    if (g_Run.pressOkWithoutName) {
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    } else {
        static const char files[] = "C:\\Formulas\\Foreign\0a.ufm\0b.ucl\0";
        memcpy(request->lpstrFile, files, sizeof files);
        chosen = TRUE;
    }
    DestroyWindow(dialog);
    return chosen;
}

TEST(FileOrFolderDialog, OkReadsItsModeAndAnEmptyNameChoosesTheFolder)
{
    FileRequesterRunner saved = g_FileRequesterRunner.Get();
    g_FileRequesterRunner = &StandInRequester;
    struct Case {
        bool load, pressOk;
        const char* okText;
        int result;
    } const cases[] = {
        {false, true, "Import", 2},
        {true, true, "Load", 2},
        {false, false, "Import", 1},
    };
    for (const Case& c : cases) {
        g_Run = {"", c.pressOk};
        FileOrFolderDialog requester;
        requester.Prepare(c.load);
        EXPECT_EQ(&requester, g_FileOrFolderDialog);
        EXPECT_EQ(c.result, requester.Show()) << c.okText;
        EXPECT_EQ(c.okText, g_Run.okText);
        if (c.result == 2) {
            EXPECT_EQ(kFolder, requester.selectedPath);
        } else {
            char path[MAX_PATH];
            ASSERT_NE(nullptr, requester.dialog->GetPath(path, 1));
            EXPECT_STREQ("C:\\Formulas\\Foreign\\b.ucl", path);
        }
    }
    EXPECT_EQ(nullptr, g_FileOrFolderDialog);
    g_FileRequesterRunner = saved;
}

}  // namespace
