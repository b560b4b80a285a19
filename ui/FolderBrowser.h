// The folder browser the program asks for a folder with (render-job
// destinations, search paths). It goes through a runner so that a headless
// run can answer it.
#pragma once

#include <windows.h>

#include "foundation/Seam.h"

// Shows the browser titled title and writes the chosen folder into folder
// (size bytes); false when cancelled.
typedef bool (*FolderBrowserRunner)(const char* title, char* folder, int size);

// The system's SHBrowseForFolderA over the main frame; it serves while
// no runner is bound (tests and tools bind one for a while).
bool SystemFolderBrowser(const char* title, char* folder, int size);
extern Optional<bool(const char* title, char* folder, int size), &SystemFolderBrowser> g_FolderBrowserRunner;
bool BrowseForFolder(const char* title, char* folder, int size);
