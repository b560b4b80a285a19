// The editor's answers to the messages of its class: text transfer,
// selection, lines, undo, end-of-line conversion, zoom, margins, markers,
// keyword lists, styles and the lexer's properties, and the text changes
// that keep selection and folds in step.
#include "Editor.h"

#include <string.h>

namespace {

// Copies at most size - 1 bytes and a terminating zero; answers the bytes
// copied.
int CopyOut(const std::string& from, char* to, int size)
{
    if (to == NULL || size <= 0)
        return 0;
    // One byte is kept back for the zero: "abcdef" with size 4 gives "abc" and the answer 3.
    int n = (int)from.size() < size - 1 ? (int)from.size() : size - 1;
    memcpy(to, from.data(), (size_t)n);
    to[n] = 0;
    return n;
}

int CountLineBreaks(const std::string& bytes)
{
    int count = 0;
    // A '\r' followed by '\n' is left for the '\n' to count, so "a\r\nb\rc" has 2 breaks.
    for (size_t i = 0; i < bytes.size(); i++)
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            count++;
    return count;
}

// A position exactly at the insertion point stays in front of the new bytes, so callers that want
// the caret behind them must move it themselves.
int MovedByInsert(int position, int at, int length)
{
    return position > at ? position + length : position;
}

// Positions inside the deleted range fall back to its start. Deleting 3 bytes at 5 moves 10 to 7
// and 6 to 5, and leaves 4 alone.
int MovedByDelete(int position, int at, int length)
{
    if (position >= at + length)
        return position - length;
    return position > at ? at : position;
}

}  // namespace

// styledVersion starts at ~0u so that it differs from the text's version and the first
// EnsureStyled does a full pass.
Editor::Editor(HWND window)
    : hwnd(window), anchor(0), caret(0), caretX(-1), lexer(SCLEX_CONTAINER), styledVersion(~0u),
      displayDirty(true), zoom(0), tabWidth(8), indent(0), foldFlags(0), eolMode(SC_EOL_CRLF), useTabs(true),
      tabIndents(false), indentGuides(false), topDisplay(0), xOffset(0), lineHeight(0), ascent(0),
      selecting(false)
{
    for (Style& s : styles) {
        s.fore = RGB(0, 0, 0);
        s.back = RGB(255, 255, 255);
        s.size = 8;
        lstrcpynA(s.font, "Verdana", sizeof(s.font));
        s.bold = s.italic = false;
    }
    // Only margin 1 starts with a width, and its mask leaves out the folder markers.
    const Margin kMargins[SCI_MARGIN_COUNT] = {
        {SC_MARGIN_NUMBER, 0, 0, false},
        {SC_MARGIN_SYMBOL, 16, ~SC_MASK_FOLDERS, false},
        {SC_MARGIN_SYMBOL, 0, 0, false},
        {SC_MARGIN_SYMBOL, 0, 0, false},
        {SC_MARGIN_SYMBOL, 0, 0, false},
    };
    memcpy(margins, kMargins, sizeof(margins));
    for (int& m : markers)
        m = SC_MARK_CIRCLE;
    // Must be set before InvalidateFonts can run, or it would meet uninitialised handles.
    for (HFONT& f : fonts)
        f = NULL;
    // An empty text still has one line, and expanded holds one entry per line.
    expanded.assign(1, 1);
}

Editor::~Editor()
{
    InvalidateFonts();
}

// Enter and Paste both take their line end from here; a mode other than SC_EOL_CRLF and SC_EOL_CR
// gives "\n".
const char* Editor::LineEndText() const
{
    return eolMode == SC_EOL_CRLF ? "\r\n" : eolMode == SC_EOL_CR ? "\r" : "\n";
}

void Editor::InsertText(int position, const std::string& bytes, bool typed)
{
    if (bytes.empty())
        return;
    // The line is looked up before the insertion, while it still matches the indexes of expanded.
    const int line = text.LineFromPosition(position);
    text.Insert(position, bytes, typed);
    const int added = CountLineBreaks(bytes);
    if (added > 0)
        expanded.insert(expanded.begin() + line + 1, (size_t)added, (char)1);
    anchor = MovedByInsert(anchor, position, (int)bytes.size());
    caret = MovedByInsert(caret, position, (int)bytes.size());
    displayDirty = true;
    InvalidateRect(hwnd, NULL, FALSE);
}

// Works on the range as given, without clamping, so callers must pass one that lies within the
// text. Scrolling to the caret is left to them as well.
void Editor::DeleteText(int position, int length)
{
    if (length <= 0)
        return;
    // Both lines must be found before the text goes, since afterwards the end of the range no
    // longer exists.
    const int first = text.LineFromPosition(position);
    const int last = text.LineFromPosition(position + length);
    text.Delete(position, length);
    if (last > first)
        expanded.erase(expanded.begin() + first + 1, expanded.begin() + last + 1);
    anchor = MovedByDelete(anchor, position, length);
    caret = MovedByDelete(caret, position, length);
    displayDirty = true;
    InvalidateRect(hwnd, NULL, FALSE);
}

void Editor::ReplaceSelection(const std::string& bytes, bool typed)
{
    // Read before DeleteText, which moves anchor and caret; the insertion and the final caret both
    // count from it.
    const int start = SelectionStart();
    if (SelectionEnd() > start)
        DeleteText(start, SelectionEnd() - start);
    InsertText(start, bytes, typed);
    // InsertText leaves the caret in front of the new bytes, so it is set behind them here.
    // Replacing 2 to 4 with four bytes ends at 6. With empty bytes only the deletion happens.
    SetSelection(start + (int)bytes.size(), start + (int)bytes.size());
}

// Both ends go through ClampPosition, so callers may pass positions outside the text. ToggleFold
// passes scroll as false to leave the view where it is.
void Editor::SetSelection(int newAnchor, int newCaret, bool scroll)
{
    anchor = text.ClampPosition(newAnchor);
    caret = text.ClampPosition(newCaret);
    // A new caret position drops the remembered x; KeyDown puts it back after a vertical move.
    caretX = -1;
    if (scroll)
        ScrollCaretIntoView();
    PlaceCaret();
    InvalidateRect(hwnd, NULL, FALSE);
}

// After the text was replaced as a whole (set, undo, conversion) the folds
// start open again and the view at the top.
static void ResetAfterWholeChange(Editor* e)
{
    // The old flags no longer belong to the same lines, so they are all rebuilt for the new line
    // count.
    e->expanded.assign((size_t)e->text.LineCount(), (char)1);
    e->displayDirty = true;
    // An undo or a conversion can shorten the text, which would leave the old positions beyond its
    // end.
    e->anchor = e->text.ClampPosition(e->anchor);
    e->caret = e->text.ClampPosition(e->caret);
    InvalidateRect(e->hwnd, NULL, FALSE);
    e->UpdateScrollBars();
}

// Answers one message by its code, and 0 for codes it does not know. The meaning of wParam and
// lParam depends on the message: lParam may be a number, a text to read or a buffer to fill, so
// each case uses the form it needs.
LRESULT Editor::Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    const char* textArg = reinterpret_cast<const char*>(lParam);
    char* bufferArg = reinterpret_cast<char*>(lParam);
    // Narrowed to a signed int so that a caller's -1 arrives as a negative number, which several
    // cases treat specially.
    const int w = (int)wParam;
    switch (message) {
    case SCI_ADDTEXT:
        // The length is given, so the bytes may contain zeros. InsertText does not carry the caret
        // along, hence the move by w after it.
        if (textArg != NULL && w > 0) {
            InsertText(caret, std::string(textArg, (size_t)w));
            SetSelection(caret + w, caret + w);
        }
        return 0;
    case SCI_INSERTTEXT:
        // The text ends at its zero here, and a negative position means the caret. The selection
        // is not moved behind the new text, unlike with SCI_ADDTEXT.
        if (textArg != NULL)
            InsertText(w < 0 ? caret : text.ClampPosition(w), textArg);
        return 0;
    case SCI_CLEARALL:
        text.ReplaceAll("");
        anchor = caret = 0;
        ResetAfterWholeChange(this);
        return 0;
    case SCI_GETLENGTH:
    case SCI_GETTEXTLENGTH:
        return text.Length();
    case SCI_GETCHARAT:
        // Bytes from 0x80 up come back negative: 0xE9 is answered as -23.
        return (LRESULT)(signed char)text.CharAt(w);
    case SCI_GETCURRENTPOS:
        return caret;
    case SCI_GETANCHOR:
        return anchor;
    case SCI_GETSTYLEAT:
        // Styles may lag behind the text until someone asks, so they are brought up to date before
        // being read.
        EnsureStyled();
        return w >= 0 && w < text.Length() ? text.styles[w] : 0;
    case SCI_UNDO:
    case SCI_REDO: {
        int at = message == SCI_UNDO ? text.Undo() : text.Redo();
        // A negative answer changes nothing here. Otherwise the selection is set last, because the
        // reset only clamps the old one.
        if (at >= 0) {
            ResetAfterWholeChange(this);
            SetSelection(at, at);
        }
        return 0;
    }
    case SCI_CANUNDO:
        return text.CanUndo();
    case SCI_CANREDO:
        return text.CanRedo();
    case SCI_EMPTYUNDOBUFFER:
        text.EmptyUndo();
        return 0;
    case SCI_SELECTALL:
        SetSelection(0, text.Length());
        return 0;
    case SCI_GOTOPOS:
        SetSelection(w, w);
        return 0;
    case SCI_SETANCHOR:
        // Moves only the anchor, so the selection then reaches from there to the unchanged caret.
        anchor = text.ClampPosition(w);
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_SETSEL: {
        // A negative caret is the end of the text; a negative anchor
        // selects nothing.
        const int newCaret = lParam < 0 ? text.Length() : (int)lParam;
        SetSelection(w < 0 ? newCaret : w, newCaret);
        return 0;
    }
    case SCI_GETSELECTIONSTART:
        return SelectionStart();
    case SCI_GETSELECTIONEND:
        return SelectionEnd();
    case SCI_GETSELTEXT: {
        std::string selected = text.Text().substr((size_t)SelectionStart(), (size_t)(SelectionEnd() - SelectionStart()));
        if (bufferArg != NULL)
            CopyOut(selected, bufferArg, (int)selected.size() + 1);
        // The size counts the terminating zero: 3 selected characters answer 4. A NULL buffer lets
        // a caller ask for the size first.
        return (LRESULT)selected.size() + 1;
    }
    case SCI_REPLACESEL:
        ReplaceSelection(textArg != NULL ? textArg : "");
        return 0;
    case SCI_CUT:
        Copy();
        ReplaceSelection("");
        return 0;
    case SCI_COPY:
        Copy();
        return 0;
    case SCI_PASTE:
        Paste();
        return 0;
    case SCI_SETTEXT:
        text.ReplaceAll(textArg != NULL ? textArg : "");
        anchor = caret = 0;
        // Set before the reset, which ends by updating the scroll bars.
        topDisplay = 0;
        ResetAfterWholeChange(this);
        return 1;
    case SCI_GETTEXT:
        // The length is answered without the zero, but w must include it: a text of 5 bytes needs
        // w = 6 to arrive whole.
        if (bufferArg == NULL)
            return text.Length();
        return CopyOut(text.Text(), bufferArg, w);
    case SCI_GETLINECOUNT:
        return text.LineCount();
    case SCI_LINEFROMPOSITION:
        return text.LineFromPosition(text.ClampPosition(w));
    case SCI_POSITIONFROMLINE:
        // A negative line means the caret's line, and a line past the last answers -1.
        if (w < 0)
            return text.LineStart(text.LineFromPosition(caret));
        return w >= text.LineCount() ? -1 : text.LineStart(w);
    case SCI_GETLINEENDPOSITION:
        return text.LineEnd(w);
    case SCI_LINELENGTH:
        if (w < 0 || w >= text.LineCount())
            return 0;
        // Measured from start to start, so the line break is included. For the last line this
        // counts on LineStart(w + 1) being the end of the text.
        return text.LineStart(w + 1) - text.LineStart(w);
    case SCI_GETLINE: {
        if (w < 0 || w >= text.LineCount())
            return 0;
        std::string line = text.Text().substr((size_t)text.LineStart(w), (size_t)(text.LineStart(w + 1) - text.LineStart(w)));
        // No zero is appended and no size is passed in, so the buffer must hold as many bytes as
        // SCI_LINELENGTH answers.
        if (bufferArg != NULL)
            memcpy(bufferArg, line.data(), line.size());
        return (LRESULT)line.size();
    }
    case SCI_GETCURLINE: {
        const int line = text.LineFromPosition(caret);
        const int start = text.LineStart(line);
        std::string whole = text.Text().substr((size_t)start, (size_t)(text.LineStart(line + 1) - start));
        if (bufferArg == NULL)
            return (LRESULT)whole.size() + 1;
        // With a buffer the answer is the caret's offset in the line, not the bytes copied: caret
        // 12 in a line starting at 10 gives 2.
        CopyOut(whole, bufferArg, w);
        return caret - start;
    }
    case SCI_GETFIRSTVISIBLELINE:
        return topDisplay;
    case SCI_CONVERTEOLS:
        // Changes the breaks already in the text and leaves eolMode alone, which governs the
        // breaks typed or pasted later.
        text.ConvertLineEnds(w);
        ResetAfterWholeChange(this);
        return 0;
    case SCI_GETEOLMODE:
        return eolMode;
    case SCI_SETEOLMODE:
        // Other values are ignored, so eolMode stays one of the three modes.
        if (w >= SC_EOL_CRLF && w <= SC_EOL_LF)
            eolMode = w;
        return 0;
    case SCI_SETTABWIDTH:
        // Zero must not get in, because Char divides by tabWidth to find the next tab stop.
        if (w > 0)
            tabWidth = w;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_GETTABWIDTH:
        return tabWidth;
    case SCI_SETINDENT:
        indent = w;
        return 0;
    case SCI_GETINDENT:
        return indent;
    case SCI_SETUSETABS:
        useTabs = w != 0;
        return 0;
    case SCI_GETUSETABS:
        return useTabs;
    case SCI_SETTABINDENTS:
        tabIndents = w != 0;
        return 0;
    case SCI_GETTABINDENTS:
        return tabIndents;
    case SCI_SETINDENTATIONGUIDES:
        indentGuides = w != 0;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_GETINDENTATIONGUIDES:
        return indentGuides;
    case SCI_SETZOOM:
        zoom = w;
        // The fonts depend on the zoom, so they are dropped before the scroll bars are worked out
        // again.
        InvalidateFonts();
        UpdateScrollBars();
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_GETZOOM:
        return zoom;
    case SCI_SETMARGINTYPEN:
    case SCI_SETMARGINWIDTHN:
    case SCI_SETMARGINMASKN:
    case SCI_SETMARGINSENSITIVEN:
        if (w < 0 || w >= SCI_MARGIN_COUNT)
            return 0;
        // A negative width is stored as 0, since MouseDown adds the widths up from the left.
        if (message == SCI_SETMARGINTYPEN)
            margins[w].type = (int)lParam;
        else if (message == SCI_SETMARGINWIDTHN)
            margins[w].width = lParam < 0 ? 0 : (int)lParam;
        else if (message == SCI_SETMARGINMASKN)
            margins[w].mask = (DWORD)lParam;
        else
            margins[w].sensitive = lParam != 0;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_GETMARGINTYPEN:
        return w >= 0 && w < SCI_MARGIN_COUNT ? margins[w].type : 0;
    case SCI_GETMARGINWIDTHN:
        return w >= 0 && w < SCI_MARGIN_COUNT ? margins[w].width : 0;
    case SCI_GETMARGINMASKN:
        return w >= 0 && w < SCI_MARGIN_COUNT ? (LRESULT)margins[w].mask : 0;
    case SCI_GETMARGINSENSITIVEN:
        return w >= 0 && w < SCI_MARGIN_COUNT ? margins[w].sensitive : 0;
    case SCI_MARKERDEFINE:
        if (w >= 0 && w < SCI_MARKER_COUNT)
            markers[w] = (int)lParam;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_MARKERSYMBOLDEFINED:
        return w >= 0 && w < SCI_MARKER_COUNT ? markers[w] : 0;
    case SCI_STYLECLEARALL:
        // Overwrites the other styles with the default one, so a caller sets STYLE_DEFAULT first,
        // sends this, and only then sets single styles.
        for (int i = 0; i < SCI_STYLE_COUNT; i++)
            if (i != STYLE_DEFAULT)
                styles[i] = styles[STYLE_DEFAULT];
        InvalidateFonts();
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_STYLESETFORE:
    case SCI_STYLESETBACK:
    case SCI_STYLESETBOLD:
    case SCI_STYLESETITALIC:
    case SCI_STYLESETSIZE:
    case SCI_STYLESETFONT: {
        if (w < 0 || w >= SCI_STYLE_COUNT)
            return 0;
        Style& s = styles[w];
        // The last branch is SCI_STYLESETFONT. A longer name is cut to 63 characters and a zero,
        // the size of the font field, and NULL keeps the old name.
        if (message == SCI_STYLESETFORE)
            s.fore = (COLORREF)lParam;
        else if (message == SCI_STYLESETBACK)
            s.back = (COLORREF)lParam;
        else if (message == SCI_STYLESETBOLD)
            s.bold = lParam != 0;
        else if (message == SCI_STYLESETITALIC)
            s.italic = lParam != 0;
        else if (message == SCI_STYLESETSIZE)
            s.size = (int)lParam;
        else if (textArg != NULL)
            lstrcpynA(s.font, textArg, sizeof(s.font));
        InvalidateFonts();
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    }
    case SCI_STYLEGETFORE:
        return w >= 0 && w < SCI_STYLE_COUNT ? (LRESULT)styles[w].fore : 0;
    case SCI_STYLEGETBACK:
        return w >= 0 && w < SCI_STYLE_COUNT ? (LRESULT)styles[w].back : 0;
    case SCI_STYLEGETSIZE:
        return w >= 0 && w < SCI_STYLE_COUNT ? styles[w].size : 0;
    case SCI_STYLEGETFONT:
        if (w < 0 || w >= SCI_STYLE_COUNT)
            return 0;
        // The buffer needs room for up to 64 bytes, the zero included, while the answer leaves the
        // zero out.
        if (bufferArg != NULL)
            strcpy(bufferArg, styles[w].font);
        return (LRESULT)strlen(styles[w].font);
    case SCI_SETFOLDFLAGS:
        foldFlags = w;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_GETFOLDLEVEL:
        EnsureStyled();
        // The answer carries the header and white flags along with the level number; a line
        // outside the text gets the base level.
        return w >= 0 && w < (int)foldLevels.size() ? foldLevels[w] : SC_FOLDLEVELBASE;
    case SCI_GETFOLDEXPANDED:
        // Needs no styling pass, because the flags are kept up by the text changes themselves.
        // Lines outside the text count as expanded.
        return w >= 0 && w < (int)expanded.size() ? expanded[w] : 1;
    case SCI_TOGGLEFOLD:
        ToggleFold(w);
        return 0;
    case SCI_GETLINEVISIBLE:
        return IsLineVisible(w);
    case SCI_SETLEXER:
        lexer = w;
        // The text itself has not changed, so its version is made to mismatch; the next
        // EnsureStyled then runs the new lexer.
        styledVersion = ~0u;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_GETLEXER:
        return lexer;
    case SCI_COLOURISE:
        // The range in the parameters is not used: the whole text is restyled at once rather than
        // at the next request.
        styledVersion = ~0u;
        EnsureStyled();
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    case SCI_SETPROPERTY:
        // Here wParam is the name, not a number. A NULL value is stored as empty, which the
        // folding code takes as off.
        if (wParam != 0)
            properties[reinterpret_cast<const char*>(wParam)] = textArg != NULL ? textArg : "";
        // EnsureStyled reads the fold properties only during a pass, so a changed one needs a new
        // pass to show.
        styledVersion = ~0u;
        return 0;
    case SCI_GETPROPERTY: {
        // An unknown or NULL name gives an empty value and the answer 0. The buffer needs one byte
        // more than the answer, for the zero.
        auto found = wParam != 0 ? properties.find(reinterpret_cast<const char*>(wParam)) : properties.end();
        std::string value = found != properties.end() ? found->second : "";
        if (bufferArg != NULL)
            strcpy(bufferArg, value.c_str());
        return (LRESULT)value.size();
    }
    case SCI_SETKEYWORDS:
        // Set ignores an index outside 0 to 8, and a NULL text empties the list.
        words.Set(w, textArg);
        styledVersion = ~0u;
        InvalidateRect(hwnd, NULL, FALSE);
        return 0;
    }
    return 0;
}
