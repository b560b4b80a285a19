// The text fields by kind and the messages each kind takes for its undo,
// redo, copy and paste: one row per kind, asked by the Edit menu's items,
// their keys and the formula editor's menu alike.
#include "ui/TextFields.h"

#include <commctrl.h>
#include <richedit.h>
#include <string.h>

#include <scintilla/Scintilla.h>

#include "ui/controls/ControlProcs.h"
#include "ui/controls/NumberEdit.h"

namespace {

// The undo and redo of a kind and the questions whether it can make them
// (0: it has no such step).
struct StepMessages {
    UINT undo, canUndo, redo, canRedo;
};

const StepMessages kSteps[] = {
    {0, 0, 0, 0},                                  // TEXT_FIELD_NONE
    {EM_UNDO, EM_CANUNDO, 0, 0},                   // TEXT_FIELD_EDIT
    {EM_UNDO, EM_CANUNDO, EM_REDO, EM_CANREDO},    // TEXT_FIELD_RICH_EDIT
    {SCI_UNDO, SCI_CANUNDO, SCI_REDO, SCI_CANREDO},  // TEXT_FIELD_FORMULA_EDITOR
};

}  // namespace

TextFieldKind TextFieldOf(HWND window)
{
    char name[32] = "";
    if (window == NULL || GetClassNameA(window, name, sizeof name) == 0)
        return TEXT_FIELD_NONE;
    if (_stricmp(name, "Edit") == 0)
        return TEXT_FIELD_EDIT;
    if (_strnicmp(name, "RichEdit", 8) == 0)
        return TEXT_FIELD_RICH_EDIT;
    return _stricmp(name, "Scintilla") == 0 ? TEXT_FIELD_FORMULA_EDITOR : TEXT_FIELD_NONE;
}

bool TextFieldCan(HWND field, TextEdit edit)
{
    const TextFieldKind kind = TextFieldOf(field);
    if (kind == TEXT_FIELD_NONE)
        return false;
    if (edit == TEXT_COPY || edit == TEXT_PASTE)
        return true;
    const UINT can = edit == TEXT_UNDO ? kSteps[kind].canUndo : kSteps[kind].canRedo;
    return can != 0 && SendMessageA(field, can, 0, 0) != 0;
}

void EditTextField(HWND field, TextEdit edit)
{
    if (!TextFieldCan(field, edit))
        return;
    const TextFieldKind kind = TextFieldOf(field);
    const UINT message[] = {kSteps[kind].undo, kSteps[kind].redo, WM_COPY, WM_PASTE};
    SendMessageA(field, message[edit], 0, 0);
}

bool IsInPlaceEditor(HWND window)
{
    if (TextFieldOf(window) != TEXT_FIELD_EDIT)
        return false;
    // A tree's label editor is the tree's child, which the tree names.
    HWND parent = GetParent(window);
    char name[32] = "";
    if (parent != NULL && GetClassNameA(parent, name, sizeof name) != 0 && _stricmp(name, WC_TREEVIEWA) == 0)
        return (HWND)SendMessageA(parent, TVM_GETEDITCONTROL, 0, 0) == window;
    PControl* control = ControlOfWindow(window);
    return control != NULL && control->typeId == CT_NUMBEREDIT && static_cast<PNumberEdit*>(control)->RenamesRow();
}
