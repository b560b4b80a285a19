// The file-or-folder dialog: the hook relabels OK, follows the selection
// and lets an empty file name stand for the folder.
#include "ui/FileOrFolderDialog.h"

#include <commdlg.h>

#include "ui/FileDialog.h"

// Lets one open dialog return either files or a folder by hooking the common dialog and replacing
// its window procedure. Prepare must come before Show: it creates the FileDialog and sets this
// pointer, through which both callbacks find their object. While the dialog runs, the hook keeps
// selectedPath current, and the replaced procedure turns OK with an empty name into a cancel
// marked by folderChosen. Show then tells that apart from a plain cancel.
FileOrFolderDialog* g_FileOrFolderDialog = nullptr;

namespace {

const int kFileNameField = 1152;

}  // namespace

FileOrFolderDialog::~FileOrFolderDialog()
{
    // Cleared only if it still points here, so that another object prepared later stays current.
    if (g_FileOrFolderDialog == this)
        g_FileOrFolderDialog = nullptr;
    delete dialog;
}

void FileOrFolderDialog::Prepare(bool load)
{
    if (dialog == nullptr)
        dialog = new FileDialog();
    mode = load ? 1 : 0;
    dialog->SetMode(FD_OPEN_MULTIPLE);
    dialog->SetFilter("All Files (*.*)\0*.*\0");
    // FileDialog::Show builds its flags from these kept bits; without this one the common dialog
    // would ignore lpfnHook.
    dialog->SetHookFlags(OFN_ENABLEHOOK);
    dialog->request.lpfnHook = &FileOrFolderHook;
    dialog->request.nFilterIndex = 1;
    dialog->request.lCustData = (LPARAM)this;
    g_FileOrFolderDialog = this;
}

int FileOrFolderDialog::Show()
{
    // Reset on each run, or a plain cancel could report the folder of an earlier one.
    folderChosen = false;
    if (dialog->Show(true))
        return 1;
    return folderChosen && !selectedPath.empty() ? 2 : 0;
}

UINT_PTR CALLBACK FileOrFolderHook(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    FileOrFolderDialog* self = g_FileOrFolderDialog;
    if (self == nullptr)
        return 0;
    // For an Explorer-style dialog the hook receives a child window; the buttons, the name field
    // and the CDM_ messages belong to its parent.
    HWND dialog = GetParent(hook);
    if (message == WM_INITDIALOG) {
        self->okButton = GetDlgItem(dialog, IDOK);
        self->nameField = GetDlgItem(dialog, kFileNameField);
        // The old procedure is kept because FolderPickDialogProc must forward to it.
        self->oldDialogProc = (WNDPROC)SetWindowLongPtrA(dialog, GWLP_WNDPROC, (LONG_PTR)&FolderPickDialogProc);
        SetWindowTextA(self->okButton, self->mode ? "Load" : "Import");
        return TRUE;
    }
    if (message == WM_NOTIFY && reinterpret_cast<const OFNOTIFYA*>(lParam)->hdr.code == CDN_SELCHANGE) {
        char path[2001] = "";
        SendMessageA(dialog, CDM_GETFILEPATH, 2000, (LPARAM)path);
        self->selectedPath = path;
        return 0;
    }
    if (message == WM_NOTIFY && reinterpret_cast<const OFNOTIFYA*>(lParam)->hdr.code == CDN_FOLDERCHANGE) {
        char folder[2001] = "";
        SendMessageA(dialog, CDM_GETFOLDERPATH, 2000, (LPARAM)folder);
        // Replaces any earlier selection, so after a folder change the folder itself counts until
        // something in it is selected.
        self->selectedPath = folder;
    }
    return 0;
}

LRESULT CALLBACK FolderPickDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    FileOrFolderDialog* self = g_FileOrFolderDialog;
    WNDPROC old = self != nullptr ? self->oldDialogProc : nullptr;
    // With text in the name field, OK takes the normal route and the dialog returns files.
    if (self != nullptr && message == WM_COMMAND && LOWORD(wParam) == IDOK && self->nameField != NULL &&
        GetWindowTextLengthA(self->nameField) == 0) {
        self->folderChosen = true;
        // The common dialog ends as cancelled; Show reads the folder.
        return CallWindowProcA(old, dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return old != nullptr ? CallWindowProcA(old, dialog, message, wParam, lParam)
                          : DefWindowProcA(dialog, message, wParam, lParam);
}
