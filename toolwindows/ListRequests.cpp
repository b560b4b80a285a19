// The choices of the toolbar's fractal and folder boxes, which the main
// frame makes outside the control tables (the tool windows' lists report
// theirs to the binder), the folder box's rename, and the colourings'
// value lists.
#include "toolwindows/ListRequests.h"

#include <string.h>
#include <windows.h>

#include "calc/task/TaskLifecycle.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalTask.h"
#include "document/Selection.h"
#include "toolwindows/EntryChanged.h"
#include "ui/FrameWindow.h"
#include "ui/Toolbar.h"

namespace {

const char* const kSpeedValues[] = {"0.01", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50", nullptr};
const char* const kSmoothValues[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", nullptr};
const char* const kOffsetValues[] = {"0", "50", "100", "150", "200", "250", nullptr};

// The toolbar's fractal box: the chosen fractal of the current folder.
void FractalBox(int index)
{
    if (CurrentFolder == nullptr)
        return;
    Fractal* f = static_cast<Fractal*>(CurrentFolder->fractals.GetAt(index));
    if (f == nullptr)
        return;
    PFrameWindow* window = f->task != nullptr ? f->task->window : nullptr;
    if (window == nullptr || window->hwnd == nullptr) {
        if (SelectFractal(f, false))
            PictureToTask(f, 0, 1, 1, 0, 1, 1);
        return;
    }
    HWND client = GetParent(window->hwnd);
    HWND active = client != nullptr ? (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) : nullptr;
    if (active == window->hwnd)
        SelectFractal(f, false);
    else if (client != nullptr)
        SendMessageA(client, WM_MDIACTIVATE, (WPARAM)window->hwnd, 0);
}

void FolderBox(int index)
{
    FractalFolder* folder = GetFolderByIndex(index);
    if (folder == nullptr)
        return;
    // Selecting the fractal makes its folder current, and the windows turn
    // to it once; a folder without fractals is current with none, and so
    // are the windows.
    Fractal* f = folder->currentFractal != nullptr ? folder->currentFractal
                                                    : static_cast<Fractal*>(folder->fractals.GetHead());
    if (f != nullptr)
        SelectFractal(f, false);
    else
        SelectFolderAlone(folder);
    folder->MakeCurrent(false);
}

}  // namespace

const char* const* ColouringValueList(int kind)
{
    return kind == 0 ? kSpeedValues : kind == 1 ? kSmoothValues : kOffsetValues;
}

void RenameCurrentFolder(const char* typed)
{
    FractalFolder* folder = CurrentFolder;
    char name[ListNode::NODE_NAME_SIZE];
    if (folder == nullptr || typed == nullptr)
        return;
    StoreName(name, typed);
    if (strcmp(name, folder->name) == 0)
        return;
    // Taken out first, so that its own old name does not count as taken.
    const bool listed = FolderList.IndexOf(folder) >= 0;
    if (listed)
        FolderList.Remove(folder);
    char unique[ListNode::NODE_NAME_SIZE * 2];
    FolderList.MakeUniqueName(name, unique, false);
    unique[ListNode::NODE_NAME_MAX] = 0;
    folder->SetName(unique);
    if (listed)
        FolderList.InsertSorted(folder, false);
    FillFolderCombo();
    g_Listings.treeUpdate(folder);
}

void ListBoxSelected(int id, int index)
{
    switch (id) {
    case FRACTAL_COMBO_ID: FractalBox(index); return;
    case FOLDER_COMBO_ID: FolderBox(index); return;
    default: return;
    }
}
