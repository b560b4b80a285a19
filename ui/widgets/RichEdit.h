// The rich-edit widget for longer texts (comments, formula texts): the text
// is shown in Courier with its strings, their "\n" escapes and its comments
// coloured, through RTF built here and streamed into the control ("RichEdit20A"
// of RICHED20.DLL, else "RichEdit" of RICHED32.DLL). Tab stops every 270
// twips; Enter indents the new line like the one before.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/Buffers.h"
#include "ui/Control.h"

class PPopupMenu;

class PRichEdit : public PControl {
public:
    // caption: the tooltip (not shown in the window).
    PRichEdit(PFrameWindow* owner, HWND parent, const char* caption, int controlId, int x, int y, int w, int h,
              bool readOnly, bool noWrap);
    virtual ~PRichEdit();

    // Replaces the content by text, coloured, in fontSize half points.
    void SetText(const char* text, int fontSize);
    void SetContextMenu(PPopupMenu* menu, int submenu);

    int fontSize;
    PPopupMenu* contextMenu;
    int contextSubmenu;
    GrowBuffer rtf;  // the RTF text last built, zero-terminated
};

// The RTF of a text with CR LF line ends (ToCrLf of ui/controls/Edit.h) into out (zero-terminated);
// answers its length.
int BuildRtf(const char* text, int fontSize, GrowBuffer* out);
// The text limit SetText asks for a text of length characters (0: the
// control's own limit stays).
int RichEditTextLimit(int length);

LRESULT CALLBACK RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
