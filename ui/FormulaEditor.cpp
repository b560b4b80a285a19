// The formula editor widget over the "Scintilla" window class: its set-up
// messages in their fixed order, the text transfer, selection, zoom,
// margins and fold markers, the word at the caret for context help, and
// the subclass procedure with its indentation rules; Find and Find Next
// ask through the toolkit's text input and search with Scintilla's target.
#include "ui/FormulaEditor.h"

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include <scintilla/ILexer.h>
#include <scintilla/Lexilla.h>
#include <scintilla/SciLexer.h>
#include <scintilla/Scintilla.h>

#include "foundation/MessageBox.h"
#include "ui/FrameWindow.h"
#include "ui/TextInputDialog.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

// Turns a Scintilla control into an editor for formula text. The constructor creates, configures
// and subclasses the window; from then on FormulaEditorProc sees its messages first, acts on find
// keys, hints and the context menu, and passes what it does not consume to g_ScintillaClassProc.
// Enter and "}" go to the control first and have their indentation adjusted afterwards. SetText
// loads a text together with keywords and styles. A search runs from AskAndFind through FindNext
// to SearchText, and all editors share its text in FormulaFindText.
int FoldingStyle = 1;
// Like FoldingStyle and CompilerFontZoom, this is read when an editor is constructed; setting it
// does not by itself change an open one.
int ShowLineNumbers = 0;
int CompilerFontZoom = 0;
// Kept from one search to the next; while it is empty, FindNext asks for a text first.
char FormulaFindText[FORMULA_FIND_SIZE] = "";

namespace {

// The procedure behind the subclass. One variable serves all editors, since their windows are of
// the same class.
WNDPROC g_ScintillaClassProc = NULL;

// Blank-separated words for the lexer's keyword sets 0, 1 and 3. The lexer gives them the styles
// 5, 16 and 19, which SetText paints in one colour, so a word that is in two sets, such as
// "alpha", looks the same either way.
const char kKeywords0[] =
    "abs cabs conj flip recip sqr sqrt ceil floor hiquat loquat real imag round trunc rgb rgba hsl hsla red "
    "green blue alpha hue sat lum blend compose gradient merge sin cos tan cotan sinh cosh tanh cotanh asin "
    "acos atan acot asinh acosh atanh acoth exp ln log log10 atan2 arg cosxx ident return zero ubound random "
    "random.real srand oldz trafoWeight trafoColor scale hiddenPixel ";
const char kKeywords1[] =
    "alpha angle center corner_lefttop corner_rightbottom e height index lastsqr magn maxiter numiter pi "
    "pixel pixelcolor random randomrange rotation_center screenmax scrnmax screenpixel scrnpix solid whitesq "
    "width x y z true false init_once init loop stop shared final description formulaWeightStart "
    "formulaWeight numTrafos Viewpoint Observer Top FieldOfView ";
const char kKeywords3[] =
    "parameter constant this title helpfile helptopic maxiter periodicity method angle magn center min max "
    "caption hint default enum visible enabled bool int real double float complex quaternion color array "
    "vector void ";

const COLORREF kWhite = 0xFFFFFF;
// A COLORREF keeps red in its lowest byte: 0x2D9D12 is red 0x12, green 0x9D and blue 0x2D, a
// green.
const COLORREF kCommentColour = 0x2D9D12;
const COLORREF kLiteralColour = 0x2D129D;
const COLORREF kKeywordColour = 0x800000;

// The fold markers of styles 1 to 4, for the markers 30, 31, 25, 27, 26,
// 29, 28 in this order.
const int kFoldMarkerNumbers[7] = {SC_MARKNUM_FOLDER,     SC_MARKNUM_FOLDEROPEN,    SC_MARKNUM_FOLDEREND,
                                   SC_MARKNUM_FOLDERMIDTAIL, SC_MARKNUM_FOLDEROPENMID, SC_MARKNUM_FOLDERSUB,
                                   SC_MARKNUM_FOLDERTAIL};
// The row is the style minus 1 and the columns follow kFoldMarkerNumbers. The first two rows mark
// just the fold heads; the last two also draw the lines that connect a block.
const int kFoldMarkerSymbols[4][7] = {
    {SC_MARK_ARROW, SC_MARK_ARROWDOWN, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY},
    {SC_MARK_PLUS, SC_MARK_MINUS, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY, SC_MARK_EMPTY},
    {SC_MARK_CIRCLEPLUS, SC_MARK_CIRCLEMINUS, SC_MARK_CIRCLEPLUSCONNECTED, SC_MARK_TCORNERCURVE,
     SC_MARK_CIRCLEMINUSCONNECTED, SC_MARK_VLINE, SC_MARK_LCORNERCURVE},
    {SC_MARK_BOXPLUS, SC_MARK_BOXMINUS, SC_MARK_BOXPLUSCONNECTED, SC_MARK_TCORNER, SC_MARK_BOXMINUSCONNECTED,
     SC_MARK_VLINE, SC_MARK_LCORNER},
};

bool IsWordCharacter(char c)
{
    // isalnum is undefined for negative values other than EOF, which bytes above 127 become where
    // char is signed; hence the cast.
    return isalnum((unsigned char)c) || c == '_';
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    // A NULL window answers 0 to each message, so the methods can send without checking whether
    // the control was created.
    return hwnd != NULL ? SendMessageA(hwnd, message, wParam, lParam) : 0;
}

// The C-like lexer (SCLEX_CPP) from the Lexilla lexers linked into
// SciLexer.DLL. The control owns the lexer it is given and forgets the
// lexer's properties with it, so a window that has it keeps it.
void SelectCLexer(HWND hwnd)
{
    if (hwnd == NULL || Send(hwnd, SCI_GETLEXER) == SCLEX_CPP)
        return;
    // This call loads nothing: unless the DLL is already in the process, no lexer is set and the
    // text stays uncoloured.
    HMODULE library = GetModuleHandleA("SciLexer.DLL");
    const Lexilla::CreateLexerFn create =
        library != NULL ? reinterpret_cast<Lexilla::CreateLexerFn>(GetProcAddress(library, LEXILLA_CREATELEXER))
                        : NULL;
    if (create != NULL)
        Send(hwnd, SCI_SETILEXER, 0, (LPARAM)create("cpp"));
}

void SetStyle(HWND hwnd, int style, COLORREF fore, COLORREF back)
{
    Send(hwnd, SCI_STYLESETFORE, style, (LPARAM)fore);
    Send(hwnd, SCI_STYLESETBACK, style, (LPARAM)back);
}

// The indentation width of a line: blanks count 1, tabs the tab width,
// control characters nothing; the first printable character ends it.
int IndentWidth(const std::string& line, int tabWidth)
{
    int width = 0;
    for (char c : line) {
        if (c == ' ')
            width++;
        else if (c == '\t')
            width += tabWidth;
        else if ((unsigned char)c >= 32)
            break;
    }
    return width;
}

// The fewest characters for a width: 5 at tab width 3 becomes one tab and two blanks. Without a
// tab width, only blanks are used.
std::string IndentText(int width, int tabWidth)
{
    std::string text;
    if (tabWidth > 0)
        text.assign((size_t)(width / tabWidth), '\t');
    text.append((size_t)(tabWidth > 0 ? width % tabWidth : width), ' ');
    return text;
}

std::string LineText(HWND hwnd, int line)
{
    const int length = (int)Send(hwnd, SCI_LINELENGTH, line);
    std::string text((size_t)length, '\0');
    // SCI_GETLINE copies the line with its line end but adds no terminator, so a string of the
    // line's length is enough.
    if (length > 0)
        Send(hwnd, SCI_GETLINE, line, (LPARAM)&text[0]);
    return text;
}

// After the control took Enter: the new line gets the previous line's
// indentation.
void IndentNewLine(HWND hwnd)
{
    const int tabWidth = (int)Send(hwnd, SCI_GETTABWIDTH);
    const int caret = (int)Send(hwnd, SCI_GETCURRENTPOS);
    const int line = (int)Send(hwnd, SCI_LINEFROMPOSITION, caret);
    // The first line has no line above to take an indentation from.
    if (line < 1)
        return;
    const std::string indent = IndentText(IndentWidth(LineText(hwnd, line - 1), tabWidth), tabWidth);
    if (indent.empty())
        return;
    // Position -1 inserts at the caret, which stays in front of the new text; the next message
    // moves it behind.
    Send(hwnd, SCI_INSERTTEXT, (WPARAM)-1, (LPARAM)indent.c_str());
    Send(hwnd, SCI_GOTOPOS, caret + (int)indent.size());
}

// After the control took "}": a brace with only blanks before it moves one
// tab stop left of the previous line's indentation.
void OutdentClosingBrace(HWND hwnd)
{
    // Without a buffer the message answers the length to allocate; with one, it answers the
    // caret's column in the line.
    const int length = (int)Send(hwnd, SCI_GETCURLINE);
    std::string current((size_t)(length > 0 ? length : 1), '\0');
    const int column = (int)Send(hwnd, SCI_GETCURLINE, (WPARAM)current.size(), (LPARAM)&current[0]);
    if (column < 1)
        return;
    // The brace itself stands at column - 1. Anything but blanks before it means that it follows
    // code on its line, which is then left alone.
    for (int i = 0; i < column - 1; i++)
        if (current[i] != ' ' && current[i] != '\t')
            return;
    const int caret = (int)Send(hwnd, SCI_GETCURRENTPOS);
    const int line = (int)Send(hwnd, SCI_LINEFROMPOSITION, caret);
    const int tabWidth = (int)Send(hwnd, SCI_GETTABWIDTH);
    const int previous = line > 0 ? IndentWidth(LineText(hwnd, line - 1), tabWidth) : 0;
    // Subtracting 1 first makes an exact tab stop step back as well: at tab width 3 a previous
    // width of 6, 5 or 4 gives 3, and 3 gives 0. For 0 the division of -1 truncates to 0, so the
    // target does not turn negative.
    const int target = tabWidth > 0 ? tabWidth * ((previous - 1) / tabWidth) : 0;
    const std::string indent = IndentText(target, tabWidth);
    // The caret is just behind the brace, so caret - column is the line start and caret - 1 the
    // brace. Only the blanks between them are replaced, and the caret ends up behind the brace
    // again.
    const int lineStart = caret - column;
    Send(hwnd, SCI_SETSEL, lineStart, caret - 1);
    Send(hwnd, SCI_REPLACESEL, 0, (LPARAM)indent.c_str());
    Send(hwnd, SCI_GOTOPOS, lineStart + (int)indent.size() + 1);
}

// The first hit of what (case ignored) that lies wholly in [start, end),
// -1 when there is none.
int SearchRange(HWND hwnd, const char* what, int start, int end)
{
    // An empty range has no hit, and with its end before its start Scintilla would search
    // backwards.
    if (end <= start)
        return -1;
    Send(hwnd, SCI_SETTARGETSTART, start);
    Send(hwnd, SCI_SETTARGETEND, end);
    return (int)Send(hwnd, SCI_SEARCHINTARGET, strlen(what), (LPARAM)what);
}

// Ctrl+F as a character: Scintilla would insert it as text.
const WPARAM kControlF = 6;

}  // namespace

PFormulaEditor::PFormulaEditor(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left,
                               int top, int w, int h, int menu, bool horizontalScroll)
    : contextMenu(menu)
{
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, "Scintilla", NULL, horizontalScroll ? 0x50B351C4 : 0x50A35144,
                                  left, top, w, h, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Send(window, SCI_SETEOLMODE, SC_EOL_LF);
    SelectCLexer(window);
    // Sent after SelectCLexer because these properties belong to the lexer in place.
    for (const char* property : {"fold", "fold.compact", "fold.comment", "fold.preprocessor", "fold.at.else"})
        Send(window, SCI_SETPROPERTY, (WPARAM)property, (LPARAM) "1");
    // Margin 1 is the fold margin: its mask admits only the folding markers.
    Send(window, SCI_SETMARGINTYPEN, 1, SC_MARGIN_SYMBOL);
    Send(window, SCI_SETMARGINMASKN, 1, (LPARAM)SC_MASK_FOLDERS);
    Send(window, SCI_SETMARGINWIDTHN, 1, 20);
    // The two calls below send to the member hwnd, so it has to be set here already, ahead of
    // Attach.
    hwnd = window;
    SetFoldStyle(FoldingStyle);
    // The qualified name is the global setting, the plain one the method.
    ShowLineNumbers(::ShowLineNumbers != 0);
    Send(window, SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
    // Clicks in a sensitive margin reach the parent window as SCN_MARGINCLICK instead of selecting
    // lines.
    Send(window, SCI_SETMARGINSENSITIVEN, 1, TRUE);
    Send(window, SCI_SETZOOM, CompilerFontZoom);
    Send(window, SCI_STYLESETSIZE, STYLE_LINENUMBER, 8);
    Send(window, SCI_STYLESETFONT, STYLE_LINENUMBER, (LPARAM) "Arial");
    Send(window, SCI_SETTABWIDTH, 3);
    Send(window, SCI_SETINDENTATIONGUIDES, TRUE);
    Send(window, SCI_SETUSETABS, TRUE);
    Send(window, SCI_SETINDENT, 3);
    Send(window, SCI_SETTABINDENTS, TRUE);
    // No child record (TAB belongs to the text) and no WM_SETFONT (the
    // fonts are the editor's styles).
    Attach(window, CT_FORMULAEDITOR, ownerWindow, id, left, top, w, h, parent, false, false);
    if (window != NULL)
        SubclassWindow(window, FormulaEditorProc, &g_ScintillaClassProc);
    if (caption != NULL && caption[0] && window != NULL)
        SetToolTip(caption);
}

PFormulaEditor::~PFormulaEditor() = default;

void PFormulaEditor::SetText(const char* text)
{
    // The conversion of the line ends is an edit of its own: the undo
    // history is emptied after it.
    Send(hwnd, SCI_SETTEXT, 0, (LPARAM)(text != NULL ? text : ""));
    Send(hwnd, SCI_CONVERTEOLS, SC_EOL_LF);
    Send(hwnd, SCI_EMPTYUNDOBUFFER);
    // Does nothing if the constructor already set the lexer; otherwise it is tried again before
    // the keywords, which go to the lexer.
    SelectCLexer(hwnd);
    Send(hwnd, SCI_SETKEYWORDS, 0, (LPARAM)kKeywords0);
    Send(hwnd, SCI_SETKEYWORDS, 1, (LPARAM)kKeywords1);
    Send(hwnd, SCI_SETKEYWORDS, 3, (LPARAM)kKeywords3);
    // STYLE_DEFAULT has to be complete before SCI_STYLECLEARALL, which copies it to all styles.
    // The individual styles follow, since that copy would overwrite them.
    SetStyle(hwnd, STYLE_DEFAULT, 0, kWhite);
    Send(hwnd, SCI_STYLESETSIZE, STYLE_DEFAULT, 10);
    Send(hwnd, SCI_STYLESETFONT, STYLE_DEFAULT, (LPARAM) "Courier New");
    Send(hwnd, SCI_STYLECLEARALL);
    SetStyle(hwnd, SCE_C_DEFAULT, 0, kWhite);
    Send(hwnd, SCI_STYLESETSIZE, SCE_C_DEFAULT, 10);
    Send(hwnd, SCI_STYLESETFONT, SCE_C_DEFAULT, (LPARAM) "Verdana");
    // The lexer's comment styles: block, line and documentation comments and the keywords inside
    // the latter.
    for (int style : {1, 2, 3, 15, 17, 18})
        SetStyle(hwnd, style, kCommentColour, kWhite);
    // Numbers, strings, character literals and strings left open at the line end.
    for (int style : {4, 6, 7, 12})
        SetStyle(hwnd, style, kLiteralColour, kWhite);
    for (int style : {5, 16, 19})
        SetStyle(hwnd, style, kKeywordColour, kWhite);
    // An end of -1 stands for the end of the text, so the whole document is styled at once.
    Send(hwnd, SCI_COLOURISE, 0, -1);
}

char* PFormulaEditor::GetText()
{
    // NULL means that there is no window or no memory; an empty text comes back as an empty
    // string.
    if (hwnd == NULL || !IsWindow(hwnd))
        return NULL;
    const int length = (int)Send(hwnd, SCI_GETLENGTH);
    // The caller owns this buffer and releases it with free, as GetWordAtCaret does.
    char* text = static_cast<char*>(calloc((size_t)length + 2, 1));
    if (text != NULL)
        Send(hwnd, SCI_GETTEXT, (WPARAM)length + 1, (LPARAM)text);
    return text;
}

void PFormulaEditor::SelectRange(int start, int end, bool focus)
{
    Send(hwnd, SCI_SETSEL, start, end);
    if (focus && hwnd != NULL)
        ::SetFocus(hwnd);
}

void PFormulaEditor::SetZoom(int zoom)
{
    Send(hwnd, SCI_SETZOOM, zoom);
}

void PFormulaEditor::ShowLineNumbers(bool show)
{
    Send(hwnd, SCI_SETMARGINTYPEN, 0, show ? SC_MARGIN_NUMBER : SC_MARGIN_SYMBOL);
    // A width of 0 is what hides the margin.
    Send(hwnd, SCI_SETMARGINWIDTHN, 0, show ? 30 : 0);
}

void PFormulaEditor::SetFoldStyle(int style)
{
    // The table has no row for other styles; they leave the current markers in place.
    if (style < 1 || style > 4)
        return;
    for (int i = 0; i < 7; i++)
        Send(hwnd, SCI_MARKERDEFINE, kFoldMarkerNumbers[i], kFoldMarkerSymbols[style - 1][i]);
}

// Grows the word both ways from position, which must lie on one of its characters. In "x =
// sqrt(z)" position 5 gives "sqrt", while position 8, the parenthesis, gives an empty string. out
// needs FORMULA_WORD_SIZE bytes, and longer words are cut to fit.
void WordAroundPosition(const char* text, int length, int position, char* out)
{
    out[0] = 0;
    if (position < 0 || position >= length || !IsWordCharacter(text[position]))
        return;
    int start = position, end = position + 1;
    while (start > 0 && IsWordCharacter(text[start - 1]))
        start--;
    while (end < length && IsWordCharacter(text[end]))
        end++;
    // A single character does not count as a word: position 9 in that example, the "z", gives
    // nothing.
    if (end - start < 2)
        return;
    const int n = end - start < FORMULA_WORD_SIZE - 1 ? end - start : FORMULA_WORD_SIZE - 1;
    memcpy(out, text + start, (size_t)n);
    out[n] = 0;
}

void PFormulaEditor::GetWordAtCaret(char* out)
{
    out[0] = 0;
    const int start = (int)Send(hwnd, SCI_GETSELECTIONSTART);
    const int end = (int)Send(hwnd, SCI_GETSELECTIONEND);
    char* text = GetText();
    if (text == NULL)
        return;
    const int length = (int)strlen(text);
    // A selection is taken as it stands, even across several words; only without one does the word
    // at the caret count.
    if (end > start) {
        int n = end - start < FORMULA_WORD_SIZE - 1 ? end - start : FORMULA_WORD_SIZE - 1;
        // strlen stops at a zero byte in the text, so length can be smaller than the selection's
        // positions; the copy must not run past it.
        if (start + n > length)
            n = length - start > 0 ? length - start : 0;
        memcpy(out, text + start, (size_t)n);
        out[n] = 0;
    } else {
        WordAroundPosition(text, length, start, out);
    }
    free(text);
}

bool PFormulaEditor::SearchText(const char* what)
{
    if (hwnd == NULL || what == NULL || what[0] == 0)
        return false;
    const int length = (int)Send(hwnd, SCI_GETLENGTH);
    const int from = (int)Send(hwnd, SCI_GETSELECTIONEND);
    const int size = (int)strlen(what);
    Send(hwnd, SCI_SETSEARCHFLAGS, 0);
    // Starts behind the selection, so the hit selected last is not found again at once. The second
    // pass covers what this one could not: with from 20 and a text of 4 bytes it searches [0, 23),
    // so its last possible hit starts at 19.
    int hit = SearchRange(hwnd, what, from, length);
    // Once round from the start, up to hits that reach over the point the
    // search began at (the selected hit itself when it is the only one).
    if (hit < 0)
        hit = SearchRange(hwnd, what, 0, from + size - 1 < length ? from + size - 1 : length);
    if (hit < 0)
        return false;
    // A hit in a folded block unfolds it.
    Send(hwnd, SCI_ENSUREVISIBLE, Send(hwnd, SCI_LINEFROMPOSITION, hit));
    // Selecting the hit also sets where the next search starts, which lets repeated calls walk
    // through all hits.
    Send(hwnd, SCI_SETSEL, hit, hit + size);
    return true;
}

void PFormulaEditor::FindNext()
{
    // AskAndFind comes back here only after storing a text that is not empty, so the two do not
    // call each other endlessly.
    if (FormulaFindText[0] == 0) {
        AskAndFind();
        return;
    }
    if (SearchText(FormulaFindText))
        return;
    // The fixed words take 15 characters, so the 32 extra bytes leave room for the longest search
    // text.
    char text[FORMULA_FIND_SIZE + 32];
    snprintf(text, sizeof text, "Cannot find \"%s\".", FormulaFindText);
    g_InfoBox.Show("Find", text);
    if (hwnd != NULL && IsWindow(hwnd))
        ::SetFocus(hwnd);
}

void PFormulaEditor::AskAndFind()
{
    // The selection or the word at the caret is proposed first, the last search text only when
    // there is neither.
    char offered[FORMULA_WORD_SIZE];
    GetWordAtCaret(offered);
    const int answer =
        g_TextInputDialog.Run("Find", "Find what:", "", offered[0] != 0 ? offered : FormulaFindText);
    // The dialog took the focus; the editor shows the hit with it back.
    if (hwnd != NULL && IsWindow(hwnd))
        ::SetFocus(hwnd);
    // A cancelled or empty answer leaves the former search text in place for the next F3.
    if (answer != 0 || g_TextInputDialog.result == NULL || g_TextInputDialog.result[0] == 0)
        return;
    snprintf(FormulaFindText, sizeof FormulaFindText, "%s", g_TextInputDialog.result);
    FindNext();
}

LRESULT CALLBACK FormulaEditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PTypedObject* object = WindowObject(hwnd);
    PFormulaEditor* editor =
        object != NULL && object->typeId == CT_FORMULAEDITOR ? static_cast<PFormulaEditor*>(object) : NULL;
    // Messages for a window without its editor object still have to be processed, so they pass
    // straight through.
    if (editor == NULL || g_ScintillaClassProc == NULL)
        return g_ScintillaClassProc != NULL ? CallWindowProcA(g_ScintillaClassProc, hwnd, message, wParam, lParam)
                                            : DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE:
        g_UiHandlers.ShowControlHint((int)GetWindowLongA(hwnd, GWL_ID), 2);
        break;
    case WM_RBUTTONDOWN:
        // contextMenu is the position of a submenu in the toolkit's menu; 0 or less means none.
        // The chosen command goes to the main frame as the menu's owner window.
        if (editor->contextMenu > 0 && g_Toolkit.contextMenu != NULL && g_Toolkit.mainFrame != NULL) {
            HMENU menu = GetSubMenu(g_Toolkit.contextMenu, editor->contextMenu);
            POINT point;
            GetCursorPos(&point);
            if (menu != NULL)
                TrackPopupMenu(menu, TPM_LEFTALIGN, point.x - 5, point.y - 5, 0, g_Toolkit.mainFrame->hwnd, NULL);
        }
        break;
    case WM_KILLFOCUS:
        // Reported on each loss of focus, whether or not the text was edited.
        ReportEntryChanged(nullptr, 0, editor->controlId, EntryValue(), 1, 0);
        break;
    case WM_GETDLGCODE:
        // Keeps a dialog's keyboard handling from taking TAB, Enter and the arrow keys away from
        // the text.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        // A negative key state means the key is down. Alt has to be up, because AltGr arrives as
        // Ctrl and Alt together.
        if (wParam == 'F' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
            editor->AskAndFind();
            return 0;
        }
        if (wParam == VK_F3) {
            editor->FindNext();
            return 0;
        }
        [[fallthrough]];
    case WM_SYSKEYDOWN:
        // The owner's key handling comes before the control's; a key it takes does not reach
        // Scintilla.
        if (g_UiHandlers.HandleControlKey(editor->owner, (int)wParam))
            return 0;
        break;
    case WM_CHAR: {
        // The key message of Ctrl+F already ran the search, but its character still arrives and is
        // swallowed here.
        if (wParam == kControlF)
            return 0;
        if (wParam == 27 && editor->owner != NULL && editor->owner->hwnd != NULL)
            ::SetFocus(editor->owner->hwnd);
        // The control has to insert the character first: both helpers below work from the caret
        // position behind it.
        LRESULT result = CallWindowProcA(g_ScintillaClassProc, hwnd, message, wParam, lParam);
        if (!IsWindow(hwnd))
            return result;
        if (wParam == '\r')
            IndentNewLine(hwnd);
        else if (wParam == '}')
            OutdentClosingBrace(hwnd);
        return result;
    }
    }
    // A handler called above may have destroyed the window, and the class procedure must not run
    // for it then.
    if (!IsWindow(hwnd))
        return 0;
    return CallWindowProcA(g_ScintillaClassProc, hwnd, message, wParam, lParam);
}
