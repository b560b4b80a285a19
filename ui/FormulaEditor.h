// The formula editor widget: a window of the class "Scintilla" (from
// SciLexer.DLL) set up for the formula language: C-like styling with the
// language's keywords, brace folding with a choice of marker styles, an
// optional line-number margin and a zoom. Text goes in through SetText,
// which converts every line end to LF, so positions count LF line ends.
#pragma once

#include <windows.h>

#include "ui/Control.h"

// Editor settings read at creation ("FoldingStyle" 1 to 4, anything else
// defines no fold markers; "showLineNumbers"; "CompilerFontZoom" in zoom
// steps). The main initialisation reads them from the registry.
extern int FoldingStyle;
extern int ShowLineNumbers;
extern int CompilerFontZoom;

// Room for the word GetWordAtCaret gives, with its terminating zero, and
// for the text to find.
enum { FORMULA_WORD_SIZE = 61, FORMULA_FIND_SIZE = 256 };

class PFormulaEditor : public PControl {
public:
    // caption is not shown; contextMenu is the submenu of the application's
    // context menu shown on a right click (0 or less: none).
    PFormulaEditor(PFrameWindow* owner, HWND parentHwnd, const char* caption, int controlId, int x, int y,
                   int width, int height, int contextMenu, bool horizontalScroll);
    ~PFormulaEditor() override;

    // Replaces the whole text (not undoable), line ends become LF, and the
    // text is coloured at once.
    void SetText(const char* text);
    // A new zero-filled heap copy of the whole text (free() it); null when
    // the editor has no window, so that a caller never takes the missing
    // editor for an empty formula.
    char* GetText();
    void SelectRange(int start, int end, bool focus);
    void SetZoom(int zoom);
    void ShowLineNumbers(bool show);
    void SetFoldStyle(int style);
    // The selected text, or the word (letters, digits, '_') around the
    // character right of the caret, at most 60 characters; empty when the
    // caret is not on a word of two or more characters.
    void GetWordAtCaret(char* out);

    // Find (Ctrl+F and the menu): asks for the text with the selection or
    // the word at the caret offered, then finds it as FindNext does.
    void AskAndFind();
    // Find Next (F3): the last text asked for, case ignored, from the end of
    // the selection on and once round from the start; the hit is selected
    // and scrolled into view. A miss is told in a box "Find". Without a
    // text asked for yet it asks first.
    void FindNext();
    // The search behind both, without the box: false on a miss, which
    // leaves the selection as it was.
    bool SearchText(const char* what);

    int contextMenu;
};

// The text the four editors last searched for (Find and Find Next share
// it, as one search across the Fractal Formulas window's pages).
extern char FormulaFindText[FORMULA_FIND_SIZE];

// The editor's subclass procedure: hint, context menu, commit on focus
// loss, control keys, Escape to the owner, and the indentation of a new
// line and of a closing brace, and Ctrl+F and F3 for Find and Find Next.
LRESULT CALLBACK FormulaEditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The word around position in text (the no-selection rule of
// GetWordAtCaret); out holds FORMULA_WORD_SIZE characters.
void WordAroundPosition(const char* text, int length, int position, char* out);
