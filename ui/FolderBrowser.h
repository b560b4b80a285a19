// The folder browser the program asks for a folder with (render-job
// destinations, search paths). It goes through a runner so that a headless
// run can answer it.
#pragma once

#include <windows.h>

// Shows the browser titled title and writes the chosen folder into folder
// (size bytes); false when cancelled.
typedef bool (*FolderBrowserRunner)(const char* title, char* folder, int size);

// Installs a runner (null restores the system's SHBrowseForFolderA);
// answers the previous one.
FolderBrowserRunner SetFolderBrowserRunner(FolderBrowserRunner runner);
bool BrowseForFolder(const char* title, char* folder, int size);
