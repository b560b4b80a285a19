// What an open tool window's control shows, found by its id: the tests read
// back what a window was given. The program itself never reads a value back
// from a control, nor looks one up by id across the windows; it takes the
// value the control reported with its edit.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/Toolkit.h"
#include "ui/controls/NumberEdit.h"

// The control with that id in the open tool windows, in table order, then
// in the main frame (the toolbar's boxes); null when none. A number slider
// answers its number field.
inline PControl* FindToolControl(int id)
{
    for (ToolWindowEntry* row = ToolWindowTable(); row->windowId != 0; ++row) {
        if (row->definition == nullptr || row->definition->slot == nullptr)
            continue;
        if (PControl* c = FindControlIn(*row->definition->slot, id))
            return c;
    }
    return FindControlIn(g_Toolkit.mainFrame, id);
}

// The value of a number field (or a number slider's field); the text of an
// editable combo box or text field read as a number.
inline bool ReadControlNumber(int id, double* value)
{
    PControl* c = FindToolControl(id);
    if (c == nullptr)
        return false;
    if (c->typeId == CT_NUMBEREDIT || c->typeId == CT_NUMBERSLIDER_EDIT) {
        *value = static_cast<PNumberEdit*>(c)->GetValue();
        return true;
    }
    char text[TEXT_BUFFER_SIZE];
    c->GetText(text);
    return sscanf(text, "%lf", value) == 1;
}

// The text of a field, combo box or text (at most size - 1 characters).
inline bool ReadControlText(int id, char* text, int size)
{
    PControl* c = FindToolControl(id);
    if (c == nullptr || size <= 0)
        return false;
    char* whole = c->GetTextCopy();
    lstrcpynA(text, whole != nullptr ? whole : "", size);
    free(whole);
    return true;
}
