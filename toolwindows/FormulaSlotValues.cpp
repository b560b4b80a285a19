// Reading the control of a formula row that changed: the number of the
// field, the choice of a combo box or check box, a texture file chosen in
// the open-file requester, a colour from the colour popup, or the new state
// of a separator.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "compiler/FormulaSymbol.h"
#include "document/Selection.h"
#include "files/image/ImageRead.h"
#include "foundation/Buffers.h"
#include "foundation/FileUtil.h"
#include "toolwindows/FormulaSlots.h"
#include "ui/Control.h"
#include "ui/FileDialog.h"
#include "ui/ImagePreviewDialog.h"
#include "ui/PopupHolders.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/SectionHeader.h"

namespace {

const double NO_VALUE = -10;

double FieldValue(PControl* c)
{
    if (c != nullptr && (c->typeId == CT_NUMBEREDIT || c->typeId == CT_NUMBERSLIDER_EDIT))
        return static_cast<PNumberEdit*>(c)->GetValue();
    return NO_VALUE;
}

double ComboValue(PControl* c)
{
    return c != nullptr && c->typeId == CT_COMBOBOX ? static_cast<PComboBox*>(c)->GetCurSel() : NO_VALUE;
}

// The texture requester with the picture preview below it: starts at the
// current name (in the texture folder) and answers the chosen path
// relative to that folder.
bool ChooseTexture(const char* current, char* textOut)
{
    char start[MAX_PATH * 2];
    snprintf(start, sizeof start, "%s\\%s", g_TexturePath, current != nullptr ? current : "");
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    const char* slash = strrchr(start, '\\');
    if (slash != nullptr) {
        lstrcpynA(folder, start, (int)(slash - start) + 1);
        lstrcpynA(name, slash + 1, sizeof name);
    }
    FileDialog dialog;
    dialog.SetTitle("Select a texture...");
    dialog.SetFilter("PNG (*.png) or JPEG (*.jpg;*.jpeg;*.jif)\0*.png;*.jpg;*.jpeg;*.jif\0\0");
    dialog.request.lpstrDefExt = "jpg";
    dialog.SetInitialDir(folder);
    dialog.SetFileName(name);
    dialog.SetMode(FD_OPEN);
    ImagePreviewDialog preview;
    preview.AttachTo(&dialog);
    if (!dialog.Show(true))
        return false;
    char path[MAX_PATH];
    if (dialog.GetPath(path, 0, sizeof path) == nullptr)
        return false;
    char* relative = MakeRelativePath(g_TexturePath, path);
    lstrcpynA(textOut, relative != nullptr ? relative : path, MAX_PATH);
    free(relative);
    return true;
}

}  // namespace

double ReadFormulaControlValue(FormulaSlotControls* row, int controlId, FormulaSymbol* symbol, char* textOut,
                               int mode, double* colourOut)
{
    if (row == nullptr)
        return NO_VALUE;
    int index = controlId - row->firstId;
    if (index < 0 || index >= FORMULA_ROW_CONTROLS)
        return NO_VALUE;
    PControl* control = row->controls[index];
    switch (row->kind) {
    case DT_COMPLEX:
        return index == 2 ? NO_VALUE : FieldValue(control);
    case DT_QUATERNION:
    case DT_VECTOR:
    case DT_REAL:
        return FieldValue(control);
    case DT_INT:
        return row->rowId == CT_COMBOBOX ? ComboValue(control) : FieldValue(control);
    case DT_BOOL:
        return control != nullptr ? (static_cast<PCheckBox*>(control)->IsChecked() ? 1 : 0) : NO_VALUE;
    case FORMULA_ROW_FUNCTION:
    case FORMULA_ROW_MERGE_FUNCTION:
        return ComboValue(control);
    case DT_ARRAY:
    case DT_PREDEFINED_ARRAY: {
        if (textOut == nullptr)
            return NO_VALUE;
        const char* current = symbol != nullptr && symbol->enumList != nullptr
                                  ? static_cast<const char*>(symbol->enumList->GetData())
                                  : row->listText;
        if (!ChooseTexture(current, textOut))
            return NO_VALUE;
        if (row->controls[0] != nullptr)
            row->controls[0]->SetText(textOut);
        return 0;
    }
    case DT_COLOR:
        if (mode == 1) {
            double colour[4];
            for (int i = 0; i < 4; i++)
                colour[i] = (int)((symbol != nullptr ? symbol->value[i] : row->values[i]) * 255);
            g_ColorChoosePopup.Open(CurrentFractal(), "Choose a Color", row->firstId, colour, nullptr);
        } else if (colourOut != nullptr) {
            double chosen[4];
            if (!g_ColorChoosePopup.GetColour(chosen))
                return NO_VALUE;
            for (int i = 0; i < 4; i++)
                colourOut[i] = (double)(((int)(chosen[i] + 0.5)) & 0xFF);
            return 0;
        }
        return NO_VALUE;
    case DT_SEPARATOR: {
        if (control == nullptr || control->typeId != CT_SECTIONHEADER)
            return NO_VALUE;
        PSectionHeader* header = static_cast<PSectionHeader*>(control);
        header->SetExpanded(!header->IsExpanded());
        return header->IsExpanded() ? 1 : 0;
    }
    default:
        return NO_VALUE;
    }
}
