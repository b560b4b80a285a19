// The IFS (920) and L-system (1700) formula windows' side of the formula
// operations: their list boxes, fields and rule text, the formula combo of
// the IFS and L-system parameter pages, and the requesters that choose
// formula files.
#include "toolwindows/FormulaEditorWindows.h"

#include <windows.h>

#include <string>
#include <vector>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/formulafiles/FormulaFiles.h"
#include "fractals/ifs/IfsFormula.h"
#include "fractals/lsystem/LSystemFormula.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FileDialog.h"
#include "ui/controls/NumberSlider.h"

namespace {

enum {
    IFS_LIST = 927, IFS_NAME = 928, IFS_INDEX = 944, IFS_COMBO = 892,
};

void Send(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (PControl* control = FindToolControl(id))
        SendMessageA(control->hwnd, message, wParam, lParam);
}

bool ChooseOpen(int kind, std::vector<std::string>* paths)
{
    FileDialog& requester = g_FileRequesters[FR_FORMULA_FILES];
    requester.SetMode(FD_OPEN_MULTIPLE);
    requester.SetTitle(kind == FORMULA_KIND_IFS ? "Please select IFS formula files to load..."
                                                : "Please select L-System formula files to load...");
    requester.SetFilter(kind == FORMULA_KIND_IFS ? "IFS formulas (*.ifs)\0*.ifs\0\0"
                                                 : "L-System formulas (*.l)\0*.l\0\0");
    if (!requester.Show(true))
        return false;
    char path[MAX_PATH];
    for (int i = 0; requester.GetPath(path, i, sizeof path) != NULL; i++)
        paths->push_back(path);
    requester.RememberChosenFolder();
    return !paths->empty();
}

bool ChooseSave(int kind, const char* title, bool confirmOverwrite, std::string* path)
{
    FileDialog& requester = g_FileRequesters[FR_SAVE_FORMULAS];
    requester.SetMode(FD_SAVE);
    requester.SetTitle(title);
    requester.SetFilter(kind == FORMULA_KIND_IFS ? "IFS formulas (*.ifs)\0*.ifs\0\0"
                                                 : "L-System formulas (*.l)\0*.l\0\0");
    if (!requester.Show(confirmOverwrite))
        return false;
    char chosen[MAX_PATH];
    if (requester.GetPath(chosen, 0, sizeof chosen) == NULL)
        return false;
    requester.RememberChosenFolder();
    *path = chosen;
    return true;
}

void BindIfsWindow()
{
    g_IfsWindow.formulaWindowOpen = [] { return IsToolWindowOpen(WID_FORMULA_IFS); };
    g_IfsWindow.listReset = [] { Send(IFS_LIST, LB_RESETCONTENT, 0, 0); };
    g_IfsWindow.listAdd = [](const char* name) { Send(IFS_LIST, LB_ADDSTRING, 0, (LPARAM)name); };
    g_IfsWindow.listSelect = [](int index) { Send(IFS_LIST, LB_SETCURSEL, index, 0); };
    g_IfsWindow.setNameField = [](const char* name) { WriteControlText(IFS_NAME, name); };
    g_IfsWindow.setCoefficientField = [](int i, const char* text) { WriteControlText(IFS_CONTROL_FIRST + i, text); };
    g_IfsWindow.readControl = [](int id, char* text, int size) { return ReadControlText(id, text, size); };
    // The "Index" slider reaches every map of the shown formula.
    g_IfsWindow.setCounter = [](int maximum, int value) {
        if (PControl* slider = FindControlOfType(WID_FORMULA_IFS, CT_NUMBERSLIDER))
            static_cast<PNumberSlider*>(slider)->SetRange(1, maximum > 1 ? maximum : 1);
        WriteControlNumber(IFS_INDEX, value);
    };
    g_IfsWindow.parameterPageShown = [] { return FindToolControl(IFS_COMBO) != NULL; };
    g_IfsWindow.comboReset = [] { Send(IFS_COMBO, CB_RESETCONTENT, 0, 0); };
    g_IfsWindow.comboAdd = [](const char* name) { Send(IFS_COMBO, CB_ADDSTRING, 0, (LPARAM)name); };
    g_IfsWindow.comboSelect = [](int index) { WriteControlSelection(IFS_COMBO, index); };
}

}  // namespace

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
    RefreshLSystemFormulaLists();
    ShowLSystemFormula(g_CurrentLSystemFormula);
}

void BindFormulaEditorWindows()
{
    BindIfsWindow();
    g_FormulaFileRequesters.chooseOpen = &ChooseOpen;
    g_FormulaFileRequesters.chooseSave = &ChooseSave;
    g_FormulaFileRequesters.refreshIfsLists = [] { RefreshIfsFormulaWindow(NULL); };
    g_FormulaFileRequesters.refreshLSystemLists = [] { RefreshLSystemFormulaWindow(NULL); };
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_FORMULA_IFS))
        row->refresh = &RefreshIfsFormulaWindow;
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_FORMULA_LSYSTEM))
        row->refresh = &RefreshLSystemFormulaWindow;
}
