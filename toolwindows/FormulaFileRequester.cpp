// The formula windows' file-or-folder requester. It starts in the first
// folder of the formula search path, where the user's formulas live.
#include "toolwindows/FormulaFileRequester.h"

#include <windows.h>

#include <string>

#include "formulas/FormulaLoader.h"
#include "formulas/convert/ForeignImport.h"
#include "ui/FileDialog.h"
#include "ui/FileOrFolderDialog.h"

void SelectFormulaFiles(bool load)
{
    FileOrFolderDialog requester;
    requester.Prepare(load);
    requester.dialog->SetTitle(load ? "Select a file or directory to load..."
                                    : "Select a file or directory to import...");
    // A std::string cannot be built from a null pointer, so an unset path becomes empty text.
    std::string first = CompilerFormulaPath != nullptr ? CompilerFormulaPath : "";
    // Keeps the text before the first semicolon: "a;b" gives "a". Without one, find returns npos
    // and substr keeps the whole string.
    first = first.substr(0, first.find(';'));
    requester.dialog->SetInitialDir(first.c_str());
    void (*take)(const char*, int) = load ? &LoadFormulaFolder : &ImportFormulaFolder;
    const int result = requester.Show();
    // Result 1 hands over chosen files one by one with flag 1, result 2 the selected folder with
    // flag 0; other results do nothing.
    if (result == 1) {
        char path[MAX_PATH];
        for (int i = 0; requester.dialog->GetPath(path, i, sizeof path) != nullptr; i++)
            if (path[0] != '\0')
                take(path, 1);
    } else if (result == 2) {
        take(requester.selectedPath.c_str(), 0);
    }
}
