// Keys, mouse and clipboard of the editor: typing replaces the selection
// (typed characters one after another undo together), the arrows, Home,
// End and the page keys move the caret (with Shift they select), Ctrl with
// A, C, X, V, Z and Y select all, copy, cut, paste, undo and redo. A click
// in a sensitive margin is reported to the parent (SCN_MARGINCLICK).
#include "Editor.h"

#include <ctype.h>
#include <string.h>

namespace {

// Turns keys, characters, mouse actions and clipboard text into calls of SetSelection,
// ReplaceSelection and DeleteText, which keep the selection and the folds in step with the text.
// KeyDown works out a target position and moves the caret there, while Char does the typing.
// Vertical moves go by displayed rows, so contracted blocks are stepped over. A drag lives in the
// selecting flag: MouseDown sets it, MouseMove extends the selection while it is set, and MouseUp
// clears it.
bool IsDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// A dot ends a word here, unlike in the lexer, so word moves and double clicks stop at it. The
// cast is needed because isalnum is undefined for negative values.
bool IsWordByte(char c)
{
    return isalnum((unsigned char)c) || c == '_';
}

// Pasted and typed line ends follow the editor's mode.
std::string WithLineEnds(const std::string& bytes, const char* eol)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); i++) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            // "\r\n" is one break: with eol "\r", "a\r\nb\nc" becomes "a\rb\rc".
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                i++;
            out += eol;
        } else {
            out += bytes[i];
        }
    }
    return out;
}

}  // namespace

void Editor::KeyDown(WPARAM key)
{
    const bool shift = IsDown(VK_SHIFT), control = IsDown(VK_CONTROL);
    // Letter shortcuts return at once; other keys fall through, so Ctrl can still change what the
    // arrows, Home and End do.
    if (control) {
        switch (key) {
        case 'A': SetSelection(0, text.Length()); return;
        case 'C': Copy(); return;
        case 'X': Copy(); ReplaceSelection(""); return;
        case 'V': Paste(); return;
        case 'Z': Message(SCI_UNDO, 0, 0); return;
        case 'Y': Message(SCI_REDO, 0, 0); return;
        }
    }
    const int line = text.LineFromPosition(caret);
    int target = -1;
    int keepX = -1;
    switch (key) {
    case VK_LEFT:
        // Without Shift an existing selection collapses to its left edge instead of moving one
        // further.
        if (!shift && SelectionEnd() > SelectionStart())
            target = SelectionStart();
        else if (control) {
            // Blanks and signs are passed first, then the word before them: in "foo  bar" the
            // caret goes from 8 to 5, then from 5 to 0.
            target = caret;
            while (target > 0 && !IsWordByte(text.CharAt(target - 1)))
                target--;
            while (target > 0 && IsWordByte(text.CharAt(target - 1)))
                target--;
        } else {
            target = caret > 0 ? caret - 1 : 0;
            // The caret must not stop between '\r' and '\n', so landing on the '\n' takes one more
            // step.
            if (target > 0 && text.CharAt(target) == '\n' && text.CharAt(target - 1) == '\r')
                target--;
        }
        break;
    case VK_RIGHT:
        if (!shift && SelectionEnd() > SelectionStart())
            target = SelectionEnd();
        else if (control) {
            // The reverse order of Ctrl+Left: the rest of the word, then the gap, so "foo  bar"
            // goes from 0 to 5.
            target = caret;
            while (target < text.Length() && IsWordByte(text.CharAt(target)))
                target++;
            while (target < text.Length() && !IsWordByte(text.CharAt(target)))
                target++;
        } else {
            // At the end of the text this gives a target past it; the bound is left to
            // SetSelection, which passes it through ClampPosition.
            target = caret + (text.CharAt(caret) == '\r' && text.CharAt(caret + 1) == '\n' ? 2 : 1);
        }
        break;
    case VK_HOME:
        target = control ? 0 : text.LineStart(line);
        break;
    case VK_END:
        target = control ? text.Length() : text.LineEnd(line);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        const std::vector<int>& shown = DisplayLines();
        const int index = DisplayIndexOf(line);
        RECT client;
        GetClientRect(hwnd, &client);
        // The guard keeps a line height of 0 from dividing by zero. A client height of 400 with
        // lines of 16 gives a page of 25 rows.
        const int page = client.bottom / (LineHeight() > 0 ? LineHeight() : 1);
        const int step = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
        int next = index + step;
        if (next < 0)
            next = 0;
        if (next >= (int)shown.size())
            next = (int)shown.size() - 1;
        std::vector<int> xs;
        LinePositions(line, xs);
        // A run of vertical moves keeps the x it began with, so passing through a short line does
        // not pull the caret left for good.
        keepX = caretX >= 0 ? caretX : xs[caret - text.LineStart(line)];
        const int toLine = shown[next];
        LinePositions(toLine, xs);
        // Takes the last boundary at or before keepX: with xs 0, 7, 14, 21 and keepX 15 the column
        // is 2.
        int column = 0;
        while (column + 1 < (int)xs.size() && xs[column + 1] <= keepX)
            column++;
        target = text.LineStart(toLine) + column;
        break;
    }
    // Deleting leaves the caret where it is, so this case returns before the SetSelection below. A
    // "\r\n" pair goes as a whole.
    case VK_DELETE:
        if (SelectionEnd() > SelectionStart())
            ReplaceSelection("");
        else if (caret < text.Length())
            DeleteText(caret, text.CharAt(caret) == '\r' && text.CharAt(caret + 1) == '\n' ? 2 : 1);
        ScrollCaretIntoView();
        PlaceCaret();
        return;
    default:
        return;
    }
    SetSelection(shift ? anchor : target, target);
    // Has to follow SetSelection, which resets caretX to -1.
    if (keepX >= 0)
        caretX = keepX;
}

void Editor::Char(WPARAM ch)
{
    // AltGr is reported as Ctrl with Alt, so the characters it types must still get through.
    if (IsDown(VK_CONTROL) && !IsDown(VK_MENU))
        return;  // Ctrl shortcuts are keys, not text
    switch (ch) {
    case '\b': {
        if (SelectionEnd() > SelectionStart()) {
            ReplaceSelection("");
        } else if (caret > 0) {
            // Backspace after "\r\n" removes both bytes, so no lone '\r' is left behind.
            const int width = caret > 1 && text.CharAt(caret - 1) == '\n' && text.CharAt(caret - 2) == '\r' ? 2 : 1;
            DeleteText(caret - width, width);
        }
        break;
    }
    case '\r':
    case '\n':
        text.SealUndoStep();
        ReplaceSelection(LineEndText());
        break;
    case '\t': {
        if (useTabs) {
            ReplaceSelection("\t", true);
        } else {
            // Fills up to the next tab stop: with tabWidth 8, column 10 gets 6 blanks and column
            // 16 gets 8. tabWidth must stay above 0.
            const int column = caret - text.LineStart(text.LineFromPosition(caret));
            ReplaceSelection(std::string((size_t)(tabWidth - column % tabWidth), ' '), true);
        }
        break;
    }
    default:
        if (ch < 32 || ch == 127)
            return;
        ReplaceSelection(std::string(1, (char)ch), true);
        break;
    }
    ScrollCaretIntoView();
    PlaceCaret();
}

void Editor::MouseDown(int x, int y, bool doubleClick)
{
    SetFocus(hwnd);
    if (x < MarginsWidth()) {
        int margin = 0, left = 0;
        // Finds the margin under x by adding up widths; one of width 0 can never be hit. With
        // widths 0 and 16, x = 5 gives margin 1.
        while (margin < SCI_MARGIN_COUNT && x >= left + margins[margin].width)
            left += margins[margin++].width;
        const int position = PositionFromPoint(MarginsWidth(), y);
        const int lineStart = text.LineStart(text.LineFromPosition(position));
        if (margin < SCI_MARGIN_COUNT && margins[margin].sensitive) {
            SCNotification note;
            memset(&note, 0, sizeof(note));
            note.nmhdr.hwndFrom = hwnd;
            note.nmhdr.idFrom = (UINT_PTR)GetWindowLongA(hwnd, GWL_ID);
            note.nmhdr.code = SCN_MARGINCLICK;
            note.position = lineStart;
            note.modifiers = (IsDown(VK_SHIFT) ? SCMOD_SHIFT : 0) | (IsDown(VK_CONTROL) ? SCMOD_CTRL : 0) |
                             (IsDown(VK_MENU) ? SCMOD_ALT : 0);
            note.margin = margin;
            // SendMessageA returns only after the parent has handled the notification, so note may
            // live on the stack.
            SendMessageA(GetParent(hwnd), WM_NOTIFY, note.nmhdr.idFrom, (LPARAM)&note);
        } else {
            const int line = text.LineFromPosition(lineStart);
            // Selects the line with its break; the anchor goes to the next line so that the caret
            // stays on the clicked one.
            SetSelection(text.LineStart(line + 1), lineStart);
        }
        return;
    }
    const int position = PositionFromPoint(x, y);
    // Returns before selecting is set, so moving the mouse after a double click does not change
    // the selected word.
    if (doubleClick) {
        int start = position, end = position;
        while (start > 0 && IsWordByte(text.CharAt(start - 1)))
            start--;
        while (end < text.Length() && IsWordByte(text.CharAt(end)))
            end++;
        SetSelection(start, end);
        return;
    }
    SetSelection(IsDown(VK_SHIFT) ? anchor : position, position);
    selecting = true;
    // With the capture, moves outside the window still arrive and the drag goes on.
    SetCapture(hwnd);
}

void Editor::MouseMove(int x, int y)
{
    if (!selecting)
        return;
    const int position = PositionFromPoint(x, y);
    // Skips moves within one character, which would only scroll and repaint for nothing.
    if (position != caret)
        SetSelection(anchor, position);
}

void Editor::MouseUp()
{
    if (!selecting)
        return;
    // Cleared first because ReleaseCapture sends WM_CAPTURECHANGED to the window before it
    // returns.
    selecting = false;
    ReleaseCapture();
}

void Editor::Copy()
{
    // An empty selection is turned away before EmptyClipboard, so copying nothing keeps what the
    // clipboard holds.
    if (SelectionEnd() <= SelectionStart() || !OpenClipboard(hwnd))
        return;
    const std::string selected =
        text.Text().substr((size_t)SelectionStart(), (size_t)(SelectionEnd() - SelectionStart()));
    EmptyClipboard();
    // The clipboard takes movable memory, and CF_TEXT ends at a zero, hence the extra byte.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
    if (memory != NULL) {
        char* bytes = static_cast<char*>(GlobalLock(memory));
        memcpy(bytes, selected.c_str(), selected.size() + 1);
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the system owns the memory; it is freed here only on
        // failure.
        if (SetClipboardData(CF_TEXT, memory) == NULL)
            GlobalFree(memory);
    }
    CloseClipboard();
}

void Editor::Paste()
{
    if (!OpenClipboard(hwnd))
        return;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* bytes = data != NULL ? static_cast<const char*>(GlobalLock(data)) : NULL;
    // The handle belongs to the clipboard, so the bytes are copied before it is unlocked and the
    // clipboard closed.
    std::string pasted = bytes != NULL ? bytes : "";
    if (bytes != NULL)
        GlobalUnlock(data);
    CloseClipboard();
    text.SealUndoStep();
    ReplaceSelection(WithLineEnds(pasted, LineEndText()));
    ScrollCaretIntoView();
}
