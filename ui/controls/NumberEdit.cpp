// The number field: formatting, the commit with its clamp, the typing
// filter, the digit drag and the in-place rename of list rows.
#include "ui/controls/NumberEdit.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "foundation/MessageBox.h"
#include "foundation/NumberSpelling.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/Label.h"
#include "ui/controls/NumberSlider.h"

namespace {

WNDPROC g_EditClassProc = NULL;

// The field's text, at most 1000 characters.
std::string TextOf(PControl* control)
{
    char buffer[TEXT_BUFFER_SIZE];
    control->GetText(buffer);
    return buffer;
}

std::string LimitText(double limit)
{
    char text[64];
    snprintf(text, sizeof(text), "%.17g", limit);
    return text;
}

void ShowLimit(PNumberEdit* field, double limit)
{
    field->SetText(FormatNumberFieldText(field->kind, field->decimals, field->minimum, limit).c_str());
    field->value = limit;
}

bool IsNumeric(const PNumberEdit* field)
{
    return field->kind == NK_REAL || field->kind == NK_INTEGER;
}

bool IsRenameEditor(const PNumberEdit* field)
{
    return field->RenamesRow();
}

// Whether leaving the field has something to commit: a changed text (the
// text itself for exact fields), one with blanks around its number, or one
// that is no number.
bool WasEdited(PNumberEdit* field)
{
    const std::string text = TextOf(field);
    if (field->IsExact())
        return text != field->valueText;
    std::string number;
    double read;
    return !ReadFieldNumber(text.c_str(), &number, &read) || number != text || read != field->value;
}

// The number a committed text spells, as the field takes it: a whole-number
// field takes no fraction, so that a pasted "3.5" is refused rather than
// cut to 3 while the field goes on showing "3.5".
bool FieldNumberOf(const PNumberEdit* field, const std::string& typed, std::string* number, double* value)
{
    return ReadFieldNumber(typed.c_str(), number, value) && (field->kind != NK_INTEGER || *value == trunc(*value));
}

// A text that is no number is refused aloud. The field shows the value in
// use again before the box takes the focus, so that the focus loss the box
// brings finds nothing to commit.
void RefuseText(PNumberEdit* field, const std::string& text)
{
    field->SetText(field->valueText.c_str());
    RefuseNumberText(text.c_str(), field->kind == NK_INTEGER);
}

// The rename editor whose Escape is ending it: its focus loss renames
// nothing.
const PNumberEdit* s_cancelledRename = NULL;

// The rename editor lost the focus: the list's row takes its text (unless
// Escape ended the editing), then the editor goes (after its own message
// was handled).
LRESULT FinishRename(PNumberEdit* field, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = PassOn(g_EditClassProc, hwnd, message, wParam, lParam);
    const bool cancelled = field == s_cancelledRename;
    char* copy = field->GetTextCopy();
    if (strlen(copy) > 63)
        copy[63] = '\0';
    PListBox* list = static_cast<PListBox*>(field->companion);
    const int index = (int)SendMessageA(list->hwnd, LB_GETCURSEL, 0, 0);
    const int listId = field->controlId;
    list->inPlaceEditor = NULL;
    delete field;
    if (!cancelled)
        g_UiHandlers.RenameListItem(listId, index, copy);
    free(copy);
    return result;
}

// Escape in the rename editor ends the editing with the row's name kept,
// as in any list: the list takes the keys back, and the editor goes with
// the focus loss that brings.
void CancelRename(PNumberEdit* field)
{
    PListBox* list = static_cast<PListBox*>(field->companion);
    s_cancelledRename = field;
    SetFocus(list->hwnd);
    // A list that cannot take the focus (its window disabled or hidden
    // meanwhile) still loses the editor.
    if (list->inPlaceEditor == field) {
        list->inPlaceEditor = NULL;
        delete field;
    }
    s_cancelledRename = NULL;
}

LRESULT OnEnter(PNumberEdit* field)
{
    if (IsRenameEditor(field)) {
        // The focus loss ends the editing.
        SetFocus(field->companion->hwnd);
        return 0;
    }
    if (field->typeId == CT_NUMBERSLIDER_EDIT && field->companion != NULL) {
        std::string number;
        double v;
        if (FieldNumberOf(field, TextOf(field), &number, &v))
            static_cast<PNumberSlider*>(field->companion)->SetValue(v, false, true);
    }
    OnNumberFieldCommitted(field, 1, 1, 0);
    return 0;
}

}  // namespace

void RefuseNumberText(const char* text, bool whole)
{
    const std::string message =
        "\"" + std::string(text).substr(0, 60) +
        (whole ? "\" is no whole number. Type a whole number such as 12 or -400"
               : "\" is no number. Type a number such as -0.75 or 1.5e-3") +
        " (blanks around it are passed by); the field shows the value in use again.";
    g_ErrorBox.Show("Not a number", message.c_str());
}

PNumberEdit::PNumberEdit(PFrameWindow* ownerWindow, HWND parent, const char* labelText, int id,
                         int withoutBorder, int left, int top, int w, int h, double low, double high,
                         int numberKind, int places)
    : label(NULL), minimum(low), maximum(high), value(0), kind(numberKind), decimals(places),
      noBorder(withoutBorder), armed(false), dragging(false), pressValue(0), step(0), pressX(0),
      pressY(0), digitIndex(0), companion(NULL)
{
    HWND parentWindow = parent != NULL ? parent : ownerWindow != NULL ? ownerWindow->hwnd : NULL;
    if (labelText != NULL && labelText[0] != '\0')
        label = CreateOwnerLabel(ownerWindow, parentWindow, labelText, left, top, h, 1);
    HWND window = CreateWindowExA(noBorder ? 0 : WS_EX_CLIENTEDGE, "EDIT", "", 0x50830080, left, top, w, h,
                                  parentWindow, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_NUMBEREDIT, ownerWindow, id, left, top, w, h, parentWindow, true, true);
    if (window != NULL)
        SubclassWindow(window, NumberEditProc, &g_EditClassProc);
}

bool PNumberEdit::RenamesRow() const
{
    return (controlId == LAYER_LIST_ID || controlId == PRESET_LIST_ID) && companion != NULL &&
           companion->typeId == CT_LISTBOX;
}

PNumberEdit::~PNumberEdit()
{
    // Destroying a focused field sends it a focus loss, whose commit would
    // write into the texts destroyed with this object.
    ReleaseWindowObject();
    DropChildRecord();
    delete label;
}

HDWP PNumberEdit::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    HDWP result = SetBoundsEx(left, top, w, h, show, enable, hdwp, 0);
    if (label != NULL)
        result = MoveOwnerLabel(label, x - label->width - 2, y + 4, show, result);
    return result;
}

void PNumberEdit::Show(int visible)
{
    PControl::Show(visible);
    if (label != NULL)
        label->Show(visible);
}

void PNumberEdit::SetToolTip(const char* text)
{
    PControl::SetToolTip(text);
    if (label != NULL)
        label->SetToolTip(text);
}

bool PNumberEdit::IsExact() const
{
    return kind == NK_REAL && minimum <= -1e10 && maximum >= 1e10;
}

double PNumberEdit::GetValue()
{
    double v;
    return ScanNumber(TextOf(this).c_str(), &v) ? v : NOT_A_NUMBER_VALUE;
}

int PNumberEdit::GetInteger()
{
    int n;
    return ReadIntText(TextOf(this).c_str(), &n) == NUMBER_READ ? n : NOT_A_NUMBER_INTEGER;
}

void PNumberEdit::SetValue(double x)
{
    const double current = GetValue();
    if (x < -1e200)
        x = -1e200;
    if (x > 1e200)
        x = 1e200;
    if (kind == NK_TEXT)
        return;
    if (kind == NK_INTEGER)
        x = SaturatedInteger(x);
    const bool shown = x == current;
    if (shown) {
        valueText = TextOf(this);
        return;
    }
    valueText = FormatNumberFieldText(kind, decimals, minimum, x);
    SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)valueText.c_str());
    value = x;
}

int PNumberEdit::SetInteger(int n)
{
    const int current = GetInteger();
    if (kind != NK_INTEGER || current == n)
        return current;
    char text[16];
    snprintf(text, sizeof(text), "%d", n);
    value = n;
    valueText = text;
    return (int)SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)text);
}

void PNumberEdit::TakeTextAsValue()
{
    valueText = TextOf(this);
    double v;
    if (ScanNumber(valueText.c_str(), &v))
        value = v;
}

void OnNumberFieldCommitted(PNumberEdit* field, int source, int commit, int unchanged)
{
    if (IsNumeric(field)) {
        const std::string typed = TextOf(field);
        std::string text;
        double v;
        if (!FieldNumberOf(field, typed, &text, &v)) {
            // A field that never showed a number and was left as it was
            // has nothing to refuse.
            if (typed != field->valueText)
                RefuseText(field, typed);
            return;
        }
        // A number pasted with blanks around it shows without them.
        if (text != typed)
            field->SetText(text.c_str());
        if (field->IsExact()) {
            // A double may read the text as the limit itself: the limit is
            // written whatever the double says.
            if (CompareDecimalTexts(text.c_str(), LimitText(field->minimum).c_str()) < 0)
                ShowLimit(field, field->minimum);
            else if (CompareDecimalTexts(text.c_str(), LimitText(field->maximum).c_str()) > 0)
                ShowLimit(field, field->maximum);
        } else {
            // An integer field's limits are also those of its int record.
            double low = field->minimum, high = field->maximum;
            if (field->kind == NK_INTEGER) {
                low = SaturatedInteger(low);
                high = SaturatedInteger(high);
            }
            if (v < low)
                field->SetValue(low);
            else if (v > high)
                field->SetValue(high);
        }
        field->TakeTextAsValue();
    } else {
        // A text field reports the text typed, not the one it was given.
        field->valueText = TextOf(field);
    }
    // The handlers may delete the field: nothing touches it afterwards.
    const HWND hwnd = field->hwnd;
    const int id = field->controlId;
    const bool numeric = IsNumeric(field);
    const double value = field->value;
    const std::string text = field->valueText;
    EntryValue entry;
    entry.source = numeric ? REPORTED_NUMBER : REPORTED_TEXT;
    entry.number = value;
    entry.text = text.c_str();
    ReportEntryChanged(field, source, id, entry, commit, unchanged);
    if (numeric)
        g_UiHandlers.NumberFieldCommitted(hwnd, id, value, source, commit, unchanged);
}

bool ArmNumberDrag(PNumberEdit* field, int x, int y)
{
    RECT client;
    GetClientRect(field->hwnd, &client);
    if ((unsigned)x >= (unsigned)client.right || y < 0 || y >= client.bottom)
        return false;
    field->pressX = x;
    field->pressY = y;
    const std::string text = TextOf(field);
    if (!ScanNumber(text.c_str(), &field->pressValue))
        return false;
    PFont* font = GuiFont();
    if (font == NULL)
        return false;
    // The text starts behind the edit control's left margin.
    const int margin = LOWORD(SendMessageA(field->hwnd, EM_GETMARGINS, 0, 0));
    const int index = DigitUnderPointer(text.c_str(), font->charWidths, x - margin);
    if (index < 0 || !DigitPlaceValue(text.c_str(), index, &field->step))
        return false;
    field->pressText = text;
    field->stepText = field->IsExact() ? DigitPlaceText(text.c_str(), index) : "";
    field->digitIndex = index;
    field->armed = true;
    field->dragging = false;
    return true;
}

bool ContinueNumberDrag(PNumberEdit* field, int x, int y)
{
    if (!field->dragging) {
        RECT client;
        GetClientRect(field->hwnd, &client);
        const bool outside = y < 0 || y > client.bottom;
        if (!outside || abs(y - field->pressY) <= 2)
            return false;
        SendMessageA(field->hwnd, EM_SETSEL, field->digitIndex, field->digitIndex + 1);
        field->dragging = true;
    }
    const int dy = y - field->pressY;
    if (field->IsExact() && strpbrk(field->pressText.c_str(), "eE") == NULL) {
        const std::string text = DragDecimalText(field->pressText.c_str(), field->stepText.c_str(), dy);
        field->SetText(text.c_str());
        field->TakeTextAsValue();
    } else {
        field->SetValue(dy * field->step / 20 + field->pressValue);
    }
    HWND hwnd = field->hwnd;
    const int digit = field->digitIndex;
    OnNumberFieldCommitted(field, 1, 1, 0);
    PostMessageA(hwnd, EM_SETSEL, digit, digit + 1);
    return true;
}

namespace {

// The last double click in a number field: a press soon after it, where it
// was, is the third click of a triple click.
HWND s_doubleClickWindow = NULL;
LONG s_doubleClickTime = 0;
POINT s_doubleClickPoint = {0, 0};

bool IsThirdClick(HWND hwnd, LPARAM lParam)
{
    const int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    return hwnd == s_doubleClickWindow &&
           (DWORD)(GetMessageTime() - s_doubleClickTime) <= GetDoubleClickTime() &&
           abs(x - s_doubleClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           abs(y - s_doubleClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

}  // namespace

LRESULT CALLBACK NumberEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PNumberEdit* field = static_cast<PNumberEdit*>(ControlOfWindow(hwnd));
    if (field == NULL)
        return PassOn(g_EditClassProc, hwnd, message, wParam, lParam);
    ShowHintOnMove(hwnd, message);
    if (HandleFocusKeys(field->owner, hwnd, message, wParam, false))
        return 0;
    switch (message) {
    case WM_SETFOCUS:
        if (IsNumeric(field))
            field->TakeTextAsValue();
        PostMessageA(hwnd, EM_SETSEL, 0, -1);
        break;
    case WM_KILLFOCUS: {
        field->armed = field->dragging = false;
        if (IsRenameEditor(field))
            return FinishRename(field, hwnd, message, wParam, lParam);
        const bool edited = !IsNumeric(field) || WasEdited(field);
        LRESULT result = PassOn(g_EditClassProc, hwnd, message, wParam, lParam);
        if (edited)
            OnNumberFieldCommitted(field, 1, 1, 0);
        return result;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && IsRenameEditor(field)) {
            CancelRename(field);
            return 0;
        }
        if (UseControlKey(field, message, wParam))
            return 0;
        break;
    case WM_SYSKEYDOWN:
        if (UseControlKey(field, message, wParam))
            return 0;
        break;
    case WM_CHAR:
        if (wParam == 27) {
            if (!IsRenameEditor(field))
                EscapeToOwnerWindow(field, message, wParam);
            return 0;
        }
        if (wParam == '\r')
            return OnEnter(field);
        if (!IsAllowedInNumberField(field->kind, (unsigned char)wParam))
            return 0;
        break;
    case WM_LBUTTONDBLCLK:
        s_doubleClickWindow = hwnd;
        s_doubleClickTime = GetMessageTime();
        s_doubleClickPoint = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        break;
    case WM_LBUTTONDOWN:
        // A triple click takes the whole text, as it does in other programs'
        // fields (the double click before it took one word).
        if (IsThirdClick(hwnd, lParam)) {
            s_doubleClickWindow = NULL;
            LRESULT result = PassOn(g_EditClassProc, hwnd, message, wParam, lParam);
            SendMessageA(hwnd, EM_SETSEL, 0, -1);
            return result;
        }
        ArmNumberDrag(field, (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam));
        break;
    case WM_MOUSEMOVE:
        if (field->armed && ContinueNumberDrag(field, (short)LOWORD(lParam), (short)HIWORD(lParam)))
            return 0;
        break;
    case WM_LBUTTONUP:
        field->armed = field->dragging = false;
        break;
    }
    return PassOn(g_EditClassProc, hwnd, message, wParam, lParam);
}
