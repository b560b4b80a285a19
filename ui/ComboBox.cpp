// The drop-down list widget in its owner-less form.
#include "ui/ComboBox.h"

#include "ui/Toolkit.h"

// Creates a Win32 combo box, attaches it to the control object, and fills and reads it through
// window messages.
PComboBox::PComboBox(HWND parent, int id, int left, int top, int w, int h, DWORD style)
{
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, "COMBOBOX", "", style | 0x50230602, left, top, w, h, parent,
                                  (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_COMBOBOX, NULL, id, left, top, w, h, parent, true, false);
}

int PComboBox::AddString(const char* text)
{
    return (int)SendMessageA(hwnd, CB_ADDSTRING, 0, (LPARAM)(text != NULL ? text : ""));
}

void PComboBox::AddStrings(const char* const* items)
{
    int count = 0, bytes = 0;
    for (const char* const* item = items; item != NULL && *item != NULL; item++) {
        count++;
        bytes += lstrlenA(*item) + 5;
    }
    // Reserves room once for the whole list, which must end with a null pointer; the strings are
    // still added one by one below.
    SendMessageA(hwnd, CB_INITSTORAGE, count, bytes);
    for (const char* const* item = items; item != NULL && *item != NULL; item++)
        AddString(*item);
}

void PComboBox::ResetContent()
{
    SendMessageA(hwnd, CB_RESETCONTENT, 0, 0);
}

void PComboBox::SetCurSel(int index)
{
    // An index of -1 clears the selection.
    SendMessageA(hwnd, CB_SETCURSEL, index, 0);
}

int PComboBox::GetCurSel() const
{
    // Gives CB_ERR, which is -1, when nothing is selected.
    return (int)SendMessageA(hwnd, CB_GETCURSEL, 0, 0);
}
