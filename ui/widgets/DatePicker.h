// The date field over "SysDateTimePick32": the short date format with a
// drop-down calendar. Its value is read back when it is needed (the
// formula download thread reads it too: the control's own thread answers).
#pragma once

#include <windows.h>

#include "ui/Control.h"

class PDatePicker : public PControl {
public:
    PDatePicker(PFrameWindow* owner, HWND parent, const char* caption, int controlId, int x, int y, int w, int h);
    virtual ~PDatePicker();

    void SetDate(int day, int month, int year);
    void GetDate(int* day, int* month, int* year) const;
};

LRESULT CALLBACK DatePickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
