// The rich-edit widget: construction, the coloured RTF of a text, the
// streaming into the control and the subclass procedure with its indent.
// Every line of the RTF is one group, so a colour never runs past a line
// end, except that a block comment opens each following line in the
// comment colour until its "*/".
#include "ui/widgets/RichEdit.h"

#include <richedit.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/PopupMenu.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/Edit.h"

namespace {

// Shows a text with syntax colours and handles its keys. SetText normalises the line ends,
// BuildRtf writes the coloured RTF into the widget's buffer through RtfWriter, and the control
// pulls it in through StreamOut. RichEditProc reports the text on focus loss, opens the context
// menu and indents after Enter. For the indent, g_LengthAtEnter carries what happened at key-down
// over to the character message that follows.
WNDPROC g_RichEditClassProc = NULL;

// Ends in the font size control word without its number, so the size's digits must be written
// directly after it.
const char kHead[] =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff1\\deflang1033\\deflangfe1031{\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1"
    "{\\*\\panose 02070309020205020404}Courier;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}"
    "{\\stylesheet{\\widctlpar\\adjustrightNormal;}{\\*\\cs10 \\additive Default Paragraph Font;}}\\f0\\fs";

// Colours of the table (numbered from 1): 9 the "\n" escape, 11 comments,
// 13 string contents.
const char kEscape[] = "}{\\cf09 \\\\n}{\\cf13 ";
// Closes the current group and opens a coloured one, which keeps the braces balanced wherever a
// string starts.
const char kStringStart[] = "}{\\cf13 ";
// Holds just the first slash; the comment's second character is written by the loop's next pass.
const char kCommentStart[] = "}{\\cf11 /";
const char kBlockLine[] = "\\cf11 ";

// Appends to a buffer it does not own; position is the number of bytes written so far.
class RtfWriter {
public:
    explicit RtfWriter(GrowBuffer* out) : out(out) {}
    void Put(const char* text) { Put(text, strlen(text)); }
    void Put(const char* text, size_t length)
    {
        Room((int)length + 1);
        // The data pointer is fetched again after Room, since growing may move the block.
        memcpy(static_cast<char*>(out->GetData()) + position, text, length);
        position += (int)length;
    }
    void Put(char c) { Put(&c, 1); }
    // Grown ahead of each input character, so no character's output ever
    // lacks room.
    void Room(int more)
    {
        if (position + more + 100 > out->GetCapacity())
            out->ReserveSlack(position + more + 100, 4000);
    }
    int End()
    {
        // The terminator is written but not counted in the returned length.
        Room(1);
        static_cast<char*>(out->GetData())[position] = 0;
        return position;
    }
    GrowBuffer* out;
    int position = 0;
};

// The read position within an RTF text that belongs to the caller.
struct StreamSource {
    const char* data;
    LONG remaining;
};

// The control calls this until it is given 0 bytes. If it asks for 4096 at a time, 10000 bytes go
// out as 4096, 4096, 1808 and then 0. The return value 0 means no error.
DWORD CALLBACK StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given)
{
    StreamSource* source = reinterpret_cast<StreamSource*>(cookie);
    const LONG count = wanted < source->remaining ? wanted : source->remaining;
    memcpy(buffer, source->data, count);
    source->data += count;
    source->remaining -= count;
    *given = count;
    return 0;
}

// After Enter: the new line gets the indent of the line before.
void IndentNewLine(HWND hwnd)
{
    CHARRANGE selection = {0, 0};
    SendMessageA(hwnd, EM_EXGETSEL, 0, (LPARAM)&selection);
    // The caret stands at the start of the new line. At most 100 characters before it are read,
    // which fit into the 128-byte buffer with their terminator.
    const LONG end = selection.cpMin, start = end > 100 ? end - 100 : 0;
    char text[128] = "";
    TEXTRANGEA range = {{start, end}, text};
    if (SendMessageA(hwnd, EM_GETTEXTRANGE, 0, (LPARAM)&range) <= 0)
        return;
    char indent[128];
    if (RichEditIndentation(text, indent, sizeof indent) > 0)
        SendMessageA(hwnd, EM_REPLACESEL, FALSE, (LPARAM)indent);
}

// The text's length when Enter went down: the control breaks the line on
// the key itself or on the character, by its version.
int g_LengthAtEnter = -1;

// Used to compare the length before and after a key, which shows whether the control has broken
// the line.
int TextLength(HWND hwnd)
{
    GETTEXTLENGTHEX how = {GTL_DEFAULT, CP_ACP};
    return (int)SendMessageA(hwnd, EM_GETTEXTLENGTHEX, (WPARAM)&how, 0);
}

}  // namespace

int BuildRtf(const char* text, int fontSize, GrowBuffer* out)
{
    const int n = (int)strlen(text);
    out->Reserve(n + 4000);
    RtfWriter rtf(out);
    char size[16];
    snprintf(size, sizeof size, "%d", fontSize);
    rtf.Put(kHead);
    rtf.Put(size);
    rtf.Put("\\lang1031\\cgrid{");
    bool inString = false;
    int comment = 0;  // 1 line comment, 2 block comment
    for (int i = 0; i < n; i++) {
        rtf.Room(0);
        // Reading one character ahead is valid at the last one too, because it finds the
        // terminator.
        const char c = text[i], next = text[i + 1], previous = i > 0 ? text[i - 1] : 0;
        // Braces and backslashes have a meaning in RTF and must be escaped to appear as text.
        if (c == '{' || c == '}') {
            rtf.Put('\\');
            rtf.Put(c);
        } else if (c == '\t') {
            rtf.Put("\\tab ");
        } else if (c == '\\' && next == 'n' && inString) {
            rtf.Put(kEscape);
            i++;
        } else if (c == '\\') {
            rtf.Put("\\\\");
        } else if (c == '"' && comment == 0 && inString) {
            // The coloured group is closed before the quote, so both quotes keep the default
            // colour: "x" becomes a quote, the colour 13 group with x, and a group that starts
            // with the closing quote.
            rtf.Put("}{\"");
            inString = false;
        } else if (c == '"' && comment == 0) {
            rtf.Put('"');
            rtf.Put(kStringStart);
            inString = true;
        } else if (c == '\r' || c == '\n') {
            if (comment == 1)
                comment = 0;
            // Ends the line's group and opens the next one; the brace written before the loop and
            // the one after it complete the first and last groups.
            rtf.Put("\\par}\n{");
            if (comment == 2)
                rtf.Put(kBlockLine);
            // Takes the line feed along with its carriage return, so one line end gives one
            // paragraph.
            if (c == '\r' && next != 0)
                i++;
            inString = false;
        } else if (c == '/' && next == '/' && !inString) {
            rtf.Put(kCommentStart);
            comment = 1;
        } else if (c == '/' && next == '*' && !inString) {
            rtf.Put(kCommentStart);
            comment = 2;
        } else if (c == '/' && i > 0 && previous == '*' && !inString) {
            // The slash is written before the group closes, so it still has the comment colour.
            rtf.Put("/}{");
            comment = 0;
        } else {
            rtf.Put(c);
        }
    }
    rtf.Put("\\par}\n}");
    return rtf.End();
}

int RichEditTextLimit(int length)
{
    // 0 means the control's limit is left as it is. Length 9998 gives 0, while 9999 gives 75537.
    return length + 2 > 10000 ? length + 65538 : 0;
}

PRichEdit::PRichEdit(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int left, int top, int w,
                     int h, bool readOnly, bool noWrap)
    : fontSize(20), contextMenu(NULL), contextSubmenu(0), rtf(15000)
{
    const char* className = "RichEdit20A";
    // Loading the library registers its window class, so the class name has to match the library
    // that was found.
    if (LoadLibraryA("RICHED20.DLL") == NULL) {
        LoadLibraryA("RICHED32.DLL");
        className = "RichEdit";
    }
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_GROUP | WS_TABSTOP | ES_MULTILINE |
                  ES_AUTOVSCROLL | ES_NOHIDESEL | ES_WANTRETURN | ES_SUNKEN;
    if (noWrap)
        style |= WS_HSCROLL | ES_AUTOHSCROLL;
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, className, NULL, style, left, top, w, h, parent,
                                  (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_RICHEDIT, ownerWindow, id, left, top, w, h, parent, false, false);
    if (hwnd == NULL)
        return;
    SubclassWindow(hwnd, RichEditProc, &g_RichEditClassProc);
    // The text mode can be changed only while the control is empty, so this comes before any text.
    SendMessageA(hwnd, EM_SETTEXTMODE, TM_RICHTEXT | TM_MULTILEVELUNDO, 0);
    if (readOnly)
        SendMessageA(hwnd, EM_SETREADONLY, TRUE, 0);
    PARAFORMAT2 format;
    memset(&format, 0, sizeof format);
    format.cbSize = sizeof format;
    format.dwMask = PFM_TABSTOPS;
    // A tab stop every 270 twips, which is 3/16 of an inch.
    format.cTabCount = 32;
    for (int i = 0; i < 32; i++)
        format.rgxTabs[i] = 270 * i;
    SendMessageA(hwnd, EM_SETPARAFORMAT, 0, (LPARAM)&format);
}

PRichEdit::~PRichEdit()
{
    // Its focus loss reports the edit, which must not reach a dying object.
    ReleaseWindowObject();
}

void PRichEdit::SetContextMenu(PPopupMenu* menu, int submenu)
{
    // The menu is borrowed; the destructor does not delete it.
    contextMenu = menu;
    contextSubmenu = submenu;
}

void PRichEdit::SetText(const char* text, int size)
{
    if (text == NULL)
        text = "";
    ::SetWindowTextA(hwnd, NULL);
    // The limit is raised before streaming, since the control would cut a longer text off.
    if (int limit = RichEditTextLimit((int)strlen(text)))
        SendMessageA(hwnd, EM_EXLIMITTEXT, 0, limit);
    fontSize = size;
    const std::string normalised = ToCrLf(text);
    const int length = BuildRtf(normalised.c_str(), fontSize, &rtf);
    // Points into the rtf buffer, which stays unchanged while EM_STREAMIN runs, as the message
    // returns after the last read.
    StreamSource source = {static_cast<const char*>(rtf.GetData()), length};
    EDITSTREAM stream = {(DWORD_PTR)&source, 0, StreamOut};
    SendMessageA(hwnd, EM_STREAMIN, SF_RTF, (LPARAM)&stream);
    SendMessageA(hwnd, EM_SETMODIFY, TRUE, 0);
    // A size change makes the control lay its text out again.
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(hwnd, NULL, 0, 0, w - 1, h - 1, flags);
    SetWindowPos(hwnd, NULL, 0, 0, w, h, flags);
}

LRESULT CALLBACK RichEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PRichEdit* edit = static_cast<PRichEdit*>(ControlOfWindow(hwnd));
    // Messages can arrive while no widget is attached to the window, for instance during its
    // creation; they go straight to the class procedure.
    if (edit == NULL)
        return PassOn(g_RichEditClassProc, hwnd, message, wParam, lParam);
    ShowHintOnMove(hwnd, message);
    switch (message) {
    case WM_RBUTTONDOWN:
        if (edit->contextMenu != NULL) {
            POINT at;
            GetCursorPos(&at);
            edit->contextMenu->Track(edit->contextSubmenu, at.x - 5, at.y - 5);
            return 0;
        }
        break;
    case WM_KILLFOCUS: {
        // The text goes with the report: a bound row stores it as it is.
        char* text = edit->GetTextCopy();
        EntryValue value;
        value.source = REPORTED_TEXT;
        value.text = text != NULL ? text : "";
        ReportEntryChanged(edit, 0, edit->controlId, value, 1, 0);
        // The copy is freed only after the report has returned.
        free(text);
        break;
    }
    case WM_GETDLGCODE:
        // Keeps dialog handling from taking Enter, Tab and Escape, so they arrive here as key
        // messages.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (UseControlKey(edit, message, wParam))
            return 0;
        if (message == WM_KEYDOWN && wParam == VK_RETURN) {
            g_LengthAtEnter = TextLength(hwnd);
            LRESULT result = PassOn(g_RichEditClassProc, hwnd, message, wParam, lParam);
            // If the length has grown, the break is already in the text and the stored length
            // stays as a mark for WM_CHAR. If not, -1 tells WM_CHAR to let the control break the
            // line.
            if (TextLength(hwnd) == g_LengthAtEnter)
                g_LengthAtEnter = -1;  // the break comes with the character
            return result;
        }
        break;
    case WM_CHAR:
        if (wParam == VK_ESCAPE) {
            EscapeToOwnerWindow(edit, message, wParam);
            return 0;
        }
        if (wParam == VK_RETURN) {
            if (g_LengthAtEnter < 0)
                PassOn(g_RichEditClassProc, hwnd, message, wParam, lParam);
            g_LengthAtEnter = -1;
            IndentNewLine(hwnd);
            // The character is not passed on again, as a second pass could break the line twice.
            return 1;
        }
        break;
    }
    return PassOn(g_RichEditClassProc, hwnd, message, wParam, lParam);
}
