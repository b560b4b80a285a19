// The multi-line edit field: its line-break conversions and its procedure.
#include "ui/controls/Edit.h"

#include <stdlib.h>
#include <string.h>

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/controls/ControlProcs.h"

namespace {
// Converts line breaks between the LF form callers read and the CR LF form the Windows edit
// control shows, and runs the multi-line field. Text goes in through ToCrLf and comes back through
// WithoutCr. EditProc reports the field when it loses the focus and passes what it does not use to
// the class procedure kept here.
WNDPROC g_MultilineEditClassProc = NULL;
}

std::string ToCrLf(const char* text)
{
    std::string out;
    for (const char* c = text != NULL ? text : ""; *c; c++) {
        // Only two different break characters make a pair: LF CR is one break, LF LF two. c[1] may
        // be the final null, which matches neither.
        if (*c == '\r' || *c == '\n') {
            // A CR LF or LF CR pair is one break.
            if ((c[1] == '\r' || c[1] == '\n') && c[1] != c[0])
                c++;
            out += "\r\n";
        } else {
            out += *c;
        }
    }
    return out;
}

std::string WithoutCr(const char* text)
{
    std::string out;
    for (const char* c = text != NULL ? text : ""; *c; c++)
        if (*c != '\r')
            out += *c;
    return out;
}

PEdit::PEdit(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left, int top, int w,
             int h, bool readOnly, bool noWrap)
{
    HWND parentWindow = parent != NULL ? parent : ownerWindow != NULL ? ownerWindow->hwnd : NULL;
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", caption != NULL ? caption : "",
                                  noWrap ? 0x50B311C4 : 0x50A31144, left, top, w, h, parentWindow,
                                  (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_EDIT, ownerWindow, id, left, top, w, h, parentWindow, true, false);
    if (window == NULL)
        return;
    if (readOnly)
        SendMessageA(window, EM_SETREADONLY, 1, 0);
    SubclassWindow(window, EditProc, &g_MultilineEditClassProc);
}

void PEdit::SetMultilineText(const char* text)
{
    const std::string converted = ToCrLf(text);
    SendMessageA(hwnd, WM_SETTEXT, 0, (LPARAM)converted.c_str());
}

char* PEdit::GetMultilineText()
{
    char* whole = GetTextCopy();
    const std::string text = WithoutCr(whole);
    free(whole);
    // strdup allocates with malloc, as the caller's free() needs; a null whole becomes an empty
    // string.
    return strdup(text.c_str());
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PControl* control = ControlOfWindow(hwnd);
    if (control == NULL)
        return PassOn(g_MultilineEditClassProc, hwnd, message, wParam, lParam);
    if (message == WM_KILLFOCUS) {
        const int id = control->controlId;
        // The report comes before the class procedure runs. For this message neither call below
        // touches control, and PassOn tests the window, so the steps after the report do not need
        // the field to outlive it.
        ReportEntryChanged(control, 0, id, EntryValue(), 1, 0);
    }
    if (UseControlKey(control, message, wParam))
        return 0;
    EscapeToOwnerWindow(control, message, wParam);
    return PassOn(g_MultilineEditClassProc, hwnd, message, wParam, lParam);
}
