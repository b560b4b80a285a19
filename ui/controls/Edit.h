// PEdit: a multi-line text field (comments, author texts, formula
// parameter texts). Its lines are set with CR LF and read back with LF;
// leaving the field reports it to the request handlers.
#pragma once

#include <string>

#include "ui/Control.h"

class PEdit : public PControl {
public:
    // caption: the initial text; noWrap adds a horizontal scroll bar.
    PEdit(PFrameWindow* owner, HWND parent, const char* caption, int id, int x, int y, int w, int h,
          bool readOnly, bool noWrap);

    // Shows text with every line break (CR LF, LF CR, CR, LF) as CR LF.
    void SetMultilineText(const char* text);
    // The whole text with the CRs removed; the caller frees it with free().
    char* GetMultilineText();
};

// The conversions of SetMultilineText and GetMultilineText.
std::string ToCrLf(const char* text);
std::string WithoutCr(const char* text);

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
