// An open dialog that loads or imports files or a whole folder: its OK
// button reads "Load" or "Import", and OK with an empty file name ends the
// dialog with the folder shown (the last selected path) instead of files.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/List.h"

class FileDialog;

class FileOrFolderDialog : public ListNode {
public:
    FileOrFolderDialog() = default;
    ~FileOrFolderDialog() override;
    FileOrFolderDialog(const FileOrFolderDialog&) = delete;
    FileOrFolderDialog& operator=(const FileOrFolderDialog&) = delete;

    // Sets the dialog up (several files, "All Files (*.*)", the hook) and
    // makes this the current one.
    void Prepare(bool load);
    // The dialog's result: 1 files chosen (read them from the FileDialog),
    // 2 a folder chosen (selectedPath), 0 cancelled.
    int Show();

    FileDialog* dialog = nullptr;   // owned
    std::string selectedPath;       // the last selection, the folder when one was chosen
    int mode = 1;                   // non-zero "Load", zero "Import"
    bool folderChosen = false;
    HWND okButton = NULL;
    HWND nameField = NULL;
    WNDPROC oldDialogProc = nullptr;
};

extern FileOrFolderDialog* g_FileOrFolderDialog;

UINT_PTR CALLBACK FileOrFolderHook(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog's own procedure while the hook runs: OK with an empty file
// name ends it with a folder.
LRESULT CALLBACK FolderPickDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
