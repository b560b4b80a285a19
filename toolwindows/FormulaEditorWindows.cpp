// The IFS (920) and L-system (1700) formula windows' refreshes (their
// lists and fields are filled by FormulaListWindow) and the requesters that
// choose formula files.
#include "toolwindows/FormulaEditorWindows.h"

#include <windows.h>

#include <string>
#include <vector>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/formulafiles/FormulaFiles.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FileDialog.h"

// Paths are appended to what the vector already holds, and the result tests the whole vector, so
// pass it in empty.
bool ChooseFormulaFilesToOpen(int kind, std::vector<std::string>* paths)
{
    FileDialog& requester = g_FileRequesters[FR_FORMULA_FILES];
    requester.SetMode(FD_OPEN_MULTIPLE);
    // Each filter is a label and a pattern, both ended by a NUL, and an empty string closes the
    // list. A kind other than FORMULA_KIND_IFS gets the L-system filter.
    requester.SetFilter(kind == FORMULA_KIND_IFS ? "IFS formulas (*.ifs)\0*.ifs\0\0"
                                                 : "L-System formulas (*.l)\0*.l\0\0");
    if (!requester.Show(true))
        return false;
    char path[MAX_PATH];
    // Asks for index 0, 1, 2 and so on until NULL; push_back copies the text, so one buffer serves
    // every path.
    for (int i = 0; requester.GetPath(path, i, sizeof path) != NULL; i++)
        paths->push_back(path);
    requester.RememberChosenFolder();
    return !paths->empty();
}

// Writes the path only on success; on false the caller's string keeps its old value.
bool ChooseFormulaFileToSave(int kind, const char* title, bool confirmOverwrite, std::string* path)
{
    FileDialog& requester = g_FileRequesters[FR_SAVE_FORMULAS];
    requester.SetMode(FD_SAVE);
    requester.SetTitle(title);
    requester.SetFilter(kind == FORMULA_KIND_IFS ? "IFS formulas (*.ifs)\0*.ifs\0\0"
                                                 : "L-System formulas (*.l)\0*.l\0\0");
    if (!requester.Show(confirmOverwrite))
        return false;
    char chosen[MAX_PATH];
    // An accepted dialog without a path counts as cancelled, and its folder is not remembered.
    if (requester.GetPath(chosen, 0, sizeof chosen) == NULL)
        return false;
    requester.RememberChosenFolder();
    *path = chosen;
    return true;
}

// Shows the current formula and map again, so a refresh keeps the selection; a closed window is
// left alone.
void RefreshIfsFormulaWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_FORMULA_IFS))
        return;
    RefreshIfsFormulaLists();
    ShowIfsFormula(g_CurrentIfsFormula, g_CurrentIfsTransformation);
}

void RefreshLSystemFormulaWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_FORMULA_LSYSTEM))
        return;
    // The list is refilled before the current formula is shown, the order ShowLSystem uses too.
    RefreshLSystemFormulaLists();
    ShowLSystemFormula(g_CurrentLSystemFormula);
}
