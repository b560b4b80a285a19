// The entry changes that need no fractal: the folder name in the toolbar
// and the IFS and L-system formula editors (the Options, Animation and
// Render Job windows' fields are bound rows). Names go into 64-byte
// records: they are cut at 63 characters before anything is renamed.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "animation/CurrentAnimation.h"
#include "calc/task/FractalThread.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/settings/Settings.h"
#include "foundation/Messages.h"
#include "document/ifs/IfsFormula.h"
#include "foundation/Thread.h"
#include "document/lsystem/LSystemFormula.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/ColourCycling.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/RenderJobWindows.h"
#include "ui/Control.h"
#include "ui/Toolbar.h"

namespace {

enum { NAME_SIZE = 64 };

// The control's text cut to a name.
bool ReadName(int id, char name[NAME_SIZE])
{
    return ReadControlText(id, name, NAME_SIZE);
}

void RenameFolder()
{
    char name[NAME_SIZE];
    FractalFolder* folder = CurrentFolder;
    if (folder == nullptr || !ReadName(FOLDER_COMBO_ID, name) || strcmp(name, folder->name) == 0)
        return;
    // Taken out first, so that its own old name does not count as taken.
    bool listed = FolderList.IndexOf(folder) >= 0;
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

// A coefficient cell of the transformation after the last one adds it.
void IfsCell(int id)
{
    IfsFormula* formula = g_CurrentIfsFormula;
    if (formula == nullptr)
        return;
    int index = g_CurrentIfsTransformation;
    IfsTransformation* t = static_cast<IfsTransformation*>(formula->transformations.GetAt(index));
    if (t == nullptr) {
        if (index != formula->transformations.Count())
            return;
        t = new IfsTransformation();
        LockIfsFormulas();
        formula->transformations.Append(t);
        UnlockIfsFormulas();
    }
    UpdateIfsExpressionFromControl(t, id);
    ShowIfsFormula(formula, index);
}

bool FormulaEditorEntry(int id)
{
    char name[NAME_SIZE];
    double value;
    if (id == IfsEditorMainControls::nameId) {
        if (g_CurrentIfsFormula != nullptr && ReadName(id, name))
            RenameListedIfsFormula(g_CurrentIfsFormula, name);
    } else if (id >= IFS_CONTROL_FIRST && id <= IFS_CONTROL_LAST) {
        IfsCell(id);
    } else if (id == IfsEditorMainControls::indexId) {
        if (g_CurrentIfsFormula != nullptr && ReadControlNumber(id, &value))
            ShowIfsFormula(g_CurrentIfsFormula, TruncateToInt(value) - 1);
    } else if (id == LSystemEditorMainControls::nameId) {
        if (g_CurrentLSystemFormula != nullptr && ReadName(id, name))
            RenameListedLSystemFormula(g_CurrentLSystemFormula, name);
    } else if (id == LSystemEditorMainControls::angleId || id == LSystemEditorMainControls::axiomId) {
        LSystemFormula* formula = g_CurrentLSystemFormula;
        if (formula == nullptr)
            return true;
        if (id == LSystemEditorMainControls::angleId) {
            if (!ReadControlNumber(id, &value))
                return true;
            g_LSystemFormulasLock.Lock();
            formula->angleDivisor = value;
            g_LSystemFormulasLock.Unlock();
        } else {
            PControl* control = FindToolControl(id);
            char* text = control != nullptr ? control->GetTextCopy() : nullptr;
            if (text == nullptr)
                return true;
            // SetAxiom takes the formulas' lock itself; the lock is not
            // recursive, so holding it here would hang the main thread.
            formula->SetAxiom(text);
            free(text);
        }
        RecalculateLSystemFractals(formula);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void NoFractPic_EntryChanged(int id, int record, int recordOnly)
{
    if (id == FOLDER_COMBO_ID) {
        RenameFolder();
        return;
    }
    if (id == 661) {
        double speed;
        if (ReadControlNumber(id, &speed))
            g_ColourCycling.speed = speed;
        return;
    }
    FormulaEditorEntry(id);
}
