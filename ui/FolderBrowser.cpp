// The system's folder browser behind the runner seam.
#include "ui/FolderBrowser.h"

#include <shlobj.h>
#include <stdio.h>

#include "ui/Toolkit.h"
#include "ui/FrameWindow.h"

namespace {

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
    CoTaskMemFree(item);
    if (ok)
        snprintf(folder, size, "%s", chosen);
    return ok;
}

FolderBrowserRunner g_Runner = NULL;

}  // namespace

FolderBrowserRunner SetFolderBrowserRunner(FolderBrowserRunner runner)
{
    FolderBrowserRunner previous = g_Runner;
    g_Runner = runner;
    return previous;
}

bool BrowseForFolder(const char* title, char* folder, int size)
{
    if (size <= 0)
        return false;
    return g_Runner != NULL ? g_Runner(title, folder, size) : SystemFolderBrowser(title, folder, size);
}
