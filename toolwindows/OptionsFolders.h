// The Directories tab of the Options window: the kinds of folders, the
// folders of the chosen kind, and adding, deleting and moving them.
#pragma once

#include "foundation/Seam.h"

enum { FOLDER_KIND_COUNT = 9, FOLDER_KIND_JOB_TEMP = 8 };

// Copies entry n of a ';'-separated list into out (size bytes, cut to
// fit); false when there is no such entry.
bool GetPathEntry(const char* text, int n, char* out, int size);
// The setting's text of a kind ("" for a kind out of range).
const char* FolderKindText(int kind);
// Adds folder to the kind: appended as "%s;%s" to a list, else it replaces
// the setting. False, with a warning, when the result would not fit.
bool AddFolderToKind(int kind, const char* folder);
// Removes entry n of the kind, or moves it one place up or down; false
// when there is no such entry or place.
bool RemoveFolderOfKind(int kind, int n);
bool MoveFolderOfKind(int kind, int n, bool up);

// The list of kinds and the folders of the chosen kind.
void ShowFolderKinds();
void ShowDirectoryList(int kind);
void ShowOptionsSetting(int index);

// The render-job temporary folder chosen here is stored by the application
// (registry "Properties", "jobTempDir"); unbound in tests and tools
// nothing is stored.
extern Required<void(const char* folder)> g_StoreJobTempFolder;
