// One window of the "Scintilla" class: the program's own source editor
// behind the formula editor widget. The object holds the text, the
// selection, the styles and keyword lists, the margins and fold markers and
// the view; it is split by topic: EditorMessages.cpp answers the class's
// messages, EditorView.cpp measures and paints, EditorInput.cpp takes keys,
// mouse and clipboard, EditorFolding.cpp hides and shows fold blocks.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "CLexer.h"
#include "EditorText.h"
#include "SciMessages.h"

class Editor {
public:
    explicit Editor(HWND window);
    ~Editor();

    // The window procedure's work; SCI_ messages go to Message.
    LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- text changes (they keep the selection, the folds and the view)
    void InsertText(int position, const std::string& bytes, bool typed = false);
    void DeleteText(int position, int length);
    void ReplaceSelection(const std::string& bytes, bool typed = false);
    void SetSelection(int newAnchor, int newCaret, bool scroll = true);
    int SelectionStart() const { return anchor < caret ? anchor : caret; }
    int SelectionEnd() const { return anchor < caret ? caret : anchor; }
    // The end of line of the end-of-line mode.
    const char* LineEndText() const;

    // ---- styling and folding (EditorFolding.cpp)
    void EnsureStyled();
    bool IsFoldHeader(int line);
    int LastChildOf(int line);
    void ToggleFold(int line);
    bool IsLineVisible(int line);
    // Lines shown, in order.
    const std::vector<int>& DisplayLines();
    // The row of DisplayLines() that shows line (its header's when hidden).
    int DisplayIndexOf(int line);

    // ---- view (EditorView.cpp)
    void Paint(HDC dc);
    void InvalidateFonts();
    int LineHeight();
    int MarginsWidth() const;
    // x of each character boundary of a line, from the text area's left.
    void LinePositions(int line, std::vector<int>& xs);
    int PositionFromPoint(int x, int y);
    void ScrollCaretIntoView();
    void UpdateScrollBars();
    void PlaceCaret();
    void ScrollTo(int displayLine);

    // ---- input (EditorInput.cpp)
    void KeyDown(WPARAM key);
    void Char(WPARAM ch);
    void MouseDown(int x, int y, bool doubleClick);
    void MouseMove(int x, int y);
    void MouseUp();
    void Copy();
    void Paste();

    HWND hwnd;
    EditorText text;
    int anchor, caret;
    int caretX;  // remembered x for up and down, -1 none

    int lexer;
    LexerWords words;
    std::map<std::string, std::string> properties;
    struct Style {
        COLORREF fore, back;
        int size;
        char font[64];
        bool bold, italic;
    } styles[SCI_STYLE_COUNT];
    unsigned styledVersion;
    std::vector<int> foldLevels;
    std::vector<char> expanded;  // per line: a header's block is shown
    std::vector<int> displayLines;
    bool displayDirty;

    struct Margin {
        int type, width;
        DWORD mask;
        bool sensitive;
    } margins[SCI_MARGIN_COUNT];
    int markers[SCI_MARKER_COUNT];
    int zoom, tabWidth, indent, foldFlags, eolMode;
    bool useTabs, tabIndents, indentGuides;

    int topDisplay;  // first shown line, as an index of DisplayLines()
    int xOffset;
    HFONT fonts[SCI_STYLE_COUNT];
    int lineHeight, ascent;
    bool selecting;
};
