// The date field.
#include "ui/widgets/DatePicker.h"

#include <commctrl.h>
#include <string.h>

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/ControlProcs.h"

namespace {

// Puts a date field over the system's date control. The constructor creates and attaches the
// window, then places DatePickerProc in front of the class procedure, which is kept here once for
// all pickers and receives the messages passed on. SetDate and GetDate hold no copy of the date
// but exchange it with the control by message.
WNDPROC g_DatePickerClassProc = NULL;

}  // namespace

PDatePicker::PDatePicker(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left, int top,
                         int w, int h)
{
    HWND window = CreateWindowExA(0, DATETIMEPICK_CLASSA, caption, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, left,
                                  top, w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_DATEPICKER, ownerWindow, id, left, top, w, h, parent, true, true);
    if (hwnd != NULL)
        SubclassWindow(hwnd, DatePickerProc, &g_DatePickerClassProc);
}

PDatePicker::~PDatePicker()
{
    ReleaseWindowObject();
    DropChildRecord();
}

void PDatePicker::SetDate(int day, int month, int year)
{
    SYSTEMTIME date;
    // Zeroing gives the time fields, which are not set below, the valid value of midnight.
    memset(&date, 0, sizeof date);
    date.wDay = (WORD)day;
    date.wMonth = (WORD)month;
    date.wYear = (WORD)year;
    SendMessageA(hwnd, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&date);
}

// A picker without a valid date leaves the three as they were.
void PDatePicker::GetDate(int* day, int* month, int* year) const
{
    SYSTEMTIME date;
    memset(&date, 0, sizeof date);
    if (SendMessageA(hwnd, DTM_GETSYSTEMTIME, 0, (LPARAM)&date) != GDT_VALID)
        return;
    *day = date.wDay;
    *month = date.wMonth;
    *year = date.wYear;
}

LRESULT CALLBACK DatePickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window without a control object skips the hint and Tab handling, but its messages still
    // reach the class procedure.
    PControl* control = ControlOfWindow(hwnd);
    if (control != NULL) {
        ShowHintOnMove(hwnd, message);
        // A Tab that moved the focus stops here, so the date control does not see the character.
        if (message == WM_CHAR && wParam == VK_TAB && HandleFocusKeys(control->owner, hwnd, message, wParam, true))
            return 0;
    }
    return PassOn(g_DatePickerClassProc, hwnd, message, wParam, lParam);
}
