// The system's folder browser behind the runner seam.
#include "ui/FolderBrowser.h"

#include <shlobj.h>
#include <stdio.h>

#include "ui/Toolkit.h"
#include "ui/FrameWindow.h"

// Gets a folder from the user through a replaceable runner: BrowseForFolder refuses a buffer
// without room, then passes its arguments on, by default to SystemFolderBrowser.
bool SystemFolderBrowser(const char* title, char* folder, int size)
{
    char chosen[MAX_PATH] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = g_Toolkit.mainFrame != NULL ? g_Toolkit.mainFrame->hwnd : NULL;
    info.pszDisplayName = chosen;
    info.lpszTitle = title;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (item == NULL)
        return false;
    bool ok = SHGetPathFromIDListA(item, chosen) != FALSE;
    // The shell allocates the item list and leaves freeing it to the caller, also when the item
    // has no path.
    CoTaskMemFree(item);
    if (ok)
        snprintf(folder, size, "%s", chosen);
    return ok;
}

SEAM_SLOT(g_FolderBrowserRunner);

bool BrowseForFolder(const char* title, char* folder, int size)
{
    if (size <= 0)
        return false;
    return g_FolderBrowserRunner(title, folder, size);
}
