// Controls are found through their windows rather than through the table
// rows that made them: a page's table exists only while the page is shown,
// and every control object is bound to its window (GWL_USERDATA), so a walk
// over the open tool windows' child windows finds exactly the controls that
// exist now.
#include "toolwindows/ControlValues.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/RadioButton.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/TabControl.h"

namespace {

// Passed by address through the LPARAM of EnumChildWindows. The enumeration runs to its end before
// that call returns, so a Search on the caller's stack is enough; found stays NULL when nothing
// matches.
struct Search {
    int id;
    PControl* found;
};

// Guards the cast to PControl in MatchChild, so the control types must stay one unbroken range
// between CT_FIRST_CONTROL and CT_LAST_CONTROL.
bool IsControlType(int type)
{
    return type >= CT_FIRST_CONTROL && type <= CT_LAST_CONTROL;
}

// TRUE moves on to the next child window, FALSE ends the walk, so the first match wins.
// EnumChildWindows also visits children of children, which reaches controls nested in panels and
// pages.
BOOL CALLBACK MatchChild(HWND child, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    PTypedObject* object = WindowObject(child);
    if (object == NULL || !IsControlType(object->typeId))
        return TRUE;
    PControl* control = static_cast<PControl*>(object);
    // The object must name this very window as its own; a child that merely leads to some
    // control's object is passed over.
    if (control->controlId != search->id || control->hwnd != child)
        return TRUE;
    // A number slider's field carries the id the handlers ask for.
    if (control->typeId == CT_NUMBERSLIDER && static_cast<PNumberSlider*>(control)->edit != NULL)
        control = static_cast<PNumberSlider*>(control)->edit;
    search->found = control;
    return FALSE;
}

struct TypeSearch {
    int typeId;
    PControl* found;
};

// Unlike MatchChild, this hands back a number slider itself and not its edit field, because the
// caller asked for the type.
BOOL CALLBACK MatchType(HWND child, LPARAM parameter)
{
    TypeSearch* search = reinterpret_cast<TypeSearch*>(parameter);
    PTypedObject* object = WindowObject(child);
    if (object == NULL || object->typeId != search->typeId)
        return TRUE;
    PControl* control = static_cast<PControl*>(object);
    if (control->hwnd != child)
        return TRUE;
    search->found = control;
    return FALSE;
}

// A CT_NUMBERSLIDER gives NULL here although it holds an edit field; ShowNumberIn therefore
// handles the slider before asking.
PNumberEdit* AsNumberEdit(PControl* c)
{
    if (c == NULL)
        return NULL;
    if (c->typeId == CT_NUMBEREDIT || c->typeId == CT_NUMBERSLIDER_EDIT)
        return static_cast<PNumberEdit*>(c);
    return NULL;
}

}  // namespace

// For a number slider the result is its edit field, typed CT_NUMBERSLIDER_EDIT, which is why the
// functions below go back to the slider through companion.
PControl* FindControlIn(PFrameWindow* window, int id)
{
    if (window == NULL || window->hwnd == NULL)
        return NULL;
    Search search = {id, NULL};
    EnumChildWindows(window->hwnd, &MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The definition's slot points to the variable holding the window, so it is read afresh at each
// call and a NULL there ends the search.
PControl* FindControlOfType(int windowId, int typeId)
{
    ToolWindowEntry* row = FindToolWindowEntry(windowId);
    if (row == NULL || row->definition == NULL || row->definition->slot == NULL)
        return NULL;
    PFrameWindow* window = *row->definition->slot;
    if (window == NULL || window->hwnd == NULL)
        return NULL;
    TypeSearch search = {typeId, NULL};
    EnumChildWindows(window->hwnd, &MatchType, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int ReadSelectionIn(PControl* c)
{
    if (c == NULL)
        return -1;
    if (c->typeId == CT_COMBOBOX)
        return static_cast<PComboBox*>(c)->GetCurSel();
    if (c->typeId == CT_LISTBOX)
        return static_cast<PListBox*>(c)->GetCurSel();
    return -1;
}

// Answers -1 without a control, which CheckAfterClick relies on to tell "no box" from "unchecked".
// A box in the third, indeterminate state counts as 0.
int ReadCheckIn(PControl* c)
{
    if (c == NULL)
        return -1;
    return SendMessageA(c->hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

// The box's own state wins when there is one; otherwise the stored value is flipped, so 0 gives 1
// and 5 gives 0.
int CheckAfterClick(PControl* box, int current)
{
    const int shown = ReadCheckIn(box);
    return shown >= 0 ? shown : !current;
}

bool ShowNumberIn(PControl* c, double value)
{
    if (c != NULL && c->typeId == CT_NUMBERSLIDER) {
        static_cast<PNumberSlider*>(c)->SetValue(value, true, true);
        return true;
    }
    PNumberEdit* field = AsNumberEdit(c);
    if (field == NULL)
        return false;
    // A field belonging to a slider is set through the slider, so that bar and number are set
    // together; a field without a companion takes the value directly.
    if (field->typeId == CT_NUMBERSLIDER_EDIT && field->companion != NULL)
        static_cast<PNumberSlider*>(field->companion)->SetValue(value, true, true);
    else
        field->SetValue(value);
    return true;
}

bool ShowTextIn(PControl* c, const char* text)
{
    if (c == NULL)
        return false;
    c->SetText(text);
    // What a number field shows is the value in use: a text refused later
    // falls back to it.
    if (PNumberEdit* field = AsNumberEdit(c))
        field->TakeTextAsValue();
    return true;
}

bool ShowSelectionIn(PControl* c, int index)
{
    if (c == NULL)
        return false;
    if (c->typeId == CT_COMBOBOX)
        static_cast<PComboBox*>(c)->SetCurSel(index);
    else if (c->typeId == CT_LISTBOX)
        static_cast<PListBox*>(c)->SetCurSel(index);
    else
        return false;
    return true;
}

// Selects the first item whose leading number equals the value exactly: 2 finds "2x". If none
// does, the number itself becomes the box's text.
bool ShowListedNumberIn(PControl* c, double value)
{
    if (c == NULL || c->typeId != CT_COMBOBOX)
        return false;
    const int count = (int)SendMessageA(c->hwnd, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        char item[64] = "";
        double number = 0;
        // CB_GETLBTEXT takes no buffer size, so the length is checked first and an item of 64
        // characters or more is skipped. Empty items and failed reads fall out at the > 0 test.
        if (SendMessageA(c->hwnd, CB_GETLBTEXTLEN, i, 0) < (LRESULT)sizeof item &&
            SendMessageA(c->hwnd, CB_GETLBTEXT, i, (LPARAM)item) > 0 && sscanf(item, "%lf", &number) == 1 &&
            number == value) {
            static_cast<PComboBox*>(c)->SetCurSel(i);
            return true;
        }
    }
    // The selection is cleared before the text is set, since deselecting in a combo box also
    // empties its edit field.
    static_cast<PComboBox*>(c)->SetCurSel(-1);
    char text[32];
    // Fifteen significant digits keep 0.1 as "0.1" rather than showing its binary rounding tail.
    snprintf(text, sizeof text, "%.15g", value);
    c->SetText(text);
    return true;
}

bool ShowCheckIn(PControl* c, bool checked)
{
    if (c == NULL)
        return false;
    SendMessageA(c->hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    return true;
}

bool ShowSwatchIn(PControl* c, const uint8_t rgb[3])
{
    if (c == NULL || c->typeId != CT_COLORSELECTOR)
        return false;
    static_cast<PColorSelector*>(c)->SetColorBytes(rgb[0], rgb[1], rgb[2]);
    return true;
}

bool ShowTabIn(PControl* c, int page)
{
    if (c == NULL || c->typeId != CT_TABCONTROL)
        return false;
    PTabControl* tab = static_cast<PTabControl*>(c);
    // A page that is already current is left alone, so SelectPage runs just on a real change.
    if (tab->GetCurSel() != page) {
        tab->SetCurSel(page);
        tab->SelectPage(page);
    }
    return true;
}

// Accepts the slider or its edit field; a field without a companion leaves slider NULL and nothing
// is labelled. ShowAngleSlider with range 180 arrives here as "-180", "0", "+180".
void ShowSliderLabelsIn(PControl* c, const char* left, const char* middle, const char* right)
{
    PNumberSlider* slider = NULL;
    if (c != NULL && c->typeId == CT_NUMBERSLIDER)
        slider = static_cast<PNumberSlider*>(c);
    else if (c != NULL && c->typeId == CT_NUMBERSLIDER_EDIT)
        slider = static_cast<PNumberSlider*>(static_cast<PNumberEdit*>(c)->companion);
    if (slider == NULL || slider->slider == NULL)
        return;
    slider->slider->SetLabelText(0, left);
    slider->slider->SetLabelText(1, middle);
    slider->slider->SetLabelText(2, right);
}
