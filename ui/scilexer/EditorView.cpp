// The editor's view: a font per style (its size plus the zoom), lines one
// line height apart, tabs at multiples of the tab width in spaces of the
// default style, the margins left of the text (line numbers, fold markers)
// and a system caret. Painting goes through a memory bitmap so the text
// does not flicker while typing.
#include "Editor.h"

#include <stdio.h>
#include <string.h>

namespace {

const COLORREF kSelection = RGB(192, 208, 232);
const COLORREF kNumberMargin = RGB(228, 228, 228);
const COLORREF kFoldMargin = RGB(244, 244, 244);
const COLORREF kMarkerLine = RGB(128, 128, 128);
const int kTextGap = 2;  // pixels between the margins and the text

int StyleOf(const Editor* e, int position)
{
    int s = position < (int)e->text.styles.size() ? e->text.styles[position] : 0;
    return s < SCI_STYLE_COUNT ? s : 0;
}

HFONT StyleFont(Editor* e, int style)
{
    if (e->fonts[style] == NULL) {
        const Editor::Style& s = e->styles[style];
        HDC screen = GetDC(NULL);
        int points = s.size + e->zoom;
        if (points < 2)
            points = 2;
        const int height = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(NULL, screen);
        e->fonts[style] = CreateFontA(height, 0, 0, 0, s.bold ? FW_BOLD : FW_NORMAL, s.italic, 0, 0,
                                      ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH, s.font);
    }
    return e->fonts[style];
}

// Sets lineHeight and ascent from the fonts of the text styles.
void Measure(Editor* e)
{
    if (e->lineHeight > 0)
        return;
    HDC dc = GetDC(e->hwnd);
    int above = 1, below = 1;
    for (int style = 0; style <= STYLE_DEFAULT; style++) {
        HGDIOBJ old = SelectObject(dc, StyleFont(e, style));
        TEXTMETRICA metrics;
        GetTextMetricsA(dc, &metrics);
        SelectObject(dc, old);
        if (metrics.tmAscent > above)
            above = metrics.tmAscent;
        if (metrics.tmDescent > below)
            below = metrics.tmDescent;
    }
    ReleaseDC(e->hwnd, dc);
    e->ascent = above;
    e->lineHeight = above + below;
}

void DrawMarker(HDC dc, int symbol, const RECT& box, bool hasLineAbove, bool hasLineBelow)
{
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    int r = (box.bottom - box.top) / 3;
    if (r > (box.right - box.left) / 2 - 2)
        r = (box.right - box.left) / 2 - 2;
    if (r < 3)
        r = 3;
    HPEN pen = CreatePen(PS_SOLID, 1, kMarkerLine);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    auto line = [&](int x0, int y0, int x1, int y1) {
        MoveToEx(dc, x0, y0, NULL);
        LineTo(dc, x1, y1);
    };
    auto sign = [&](bool plus) {
        line(cx - r + 2, cy, cx + r - 1, cy);
        if (plus)
            line(cx, cy - r + 2, cx, cy + r - 1);
    };
    switch (symbol) {
    case SC_MARK_ARROW: {
        POINT tip[3] = {{cx - r / 2, cy - r}, {cx + r / 2 + 1, cy}, {cx - r / 2, cy + r}};
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, tip, 3);
        break;
    }
    case SC_MARK_ARROWDOWN: {
        POINT tip[3] = {{cx - r, cy - r / 2}, {cx + r, cy - r / 2}, {cx, cy + r / 2 + 1}};
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        Polygon(dc, tip, 3);
        break;
    }
    case SC_MARK_PLUS:
    case SC_MARK_MINUS:
        sign(symbol == SC_MARK_PLUS);
        break;
    case SC_MARK_VLINE:
        line(cx, box.top, cx, box.bottom);
        break;
    case SC_MARK_LCORNER:
    case SC_MARK_LCORNERCURVE:
        line(cx, box.top, cx, cy);
        line(cx, cy, box.right - 1, cy);
        break;
    case SC_MARK_TCORNER:
    case SC_MARK_TCORNERCURVE:
        line(cx, box.top, cx, box.bottom);
        line(cx, cy, box.right - 1, cy);
        break;
    case SC_MARK_BOXPLUS:
    case SC_MARK_BOXMINUS:
    case SC_MARK_BOXPLUSCONNECTED:
    case SC_MARK_BOXMINUSCONNECTED:
    case SC_MARK_CIRCLEPLUS:
    case SC_MARK_CIRCLEMINUS:
    case SC_MARK_CIRCLEPLUSCONNECTED:
    case SC_MARK_CIRCLEMINUSCONNECTED: {
        const bool connected = symbol == SC_MARK_BOXPLUSCONNECTED || symbol == SC_MARK_BOXMINUSCONNECTED ||
                               symbol == SC_MARK_CIRCLEPLUSCONNECTED || symbol == SC_MARK_CIRCLEMINUSCONNECTED;
        const bool minus = symbol == SC_MARK_BOXMINUS || symbol == SC_MARK_BOXMINUSCONNECTED ||
                           symbol == SC_MARK_CIRCLEMINUS || symbol == SC_MARK_CIRCLEMINUSCONNECTED;
        if (connected && hasLineAbove)
            line(cx, box.top, cx, cy - r);
        if (minus || (connected && hasLineBelow))
            line(cx, cy + r, cx, box.bottom);
        if (symbol >= SC_MARK_CIRCLEPLUS)
            Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        else
            Rectangle(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        sign(!minus);
        break;
    }
    case SC_MARK_CIRCLE:
        Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        break;
    case SC_MARK_ROUNDRECT:
    case SC_MARK_SMALLRECT:
        Rectangle(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
        break;
    case SC_MARK_SHORTARROW: {
        POINT tip[3] = {{cx - r / 2, cy - r / 2}, {cx + r / 2, cy}, {cx - r / 2, cy + r / 2}};
        Polygon(dc, tip, 3);
        break;
    }
    default:  // SC_MARK_EMPTY and unknown symbols draw nothing
        break;
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

// The fold marker of a line: which of the seven marker numbers applies.
int FoldMarkerOf(Editor* e, int line, bool* lineAbove, bool* lineBelow)
{
    const std::vector<int>& levels = e->foldLevels;
    const int count = (int)levels.size();
    const int level = levels[line] & SC_FOLDLEVELNUMBERMASK;
    const int nextLevel = line + 1 < count ? levels[line + 1] & SC_FOLDLEVELNUMBERMASK : SC_FOLDLEVELBASE;
    const bool inside = level > SC_FOLDLEVELBASE;
    *lineAbove = inside;
    *lineBelow = inside;
    if (e->IsFoldHeader(line)) {
        const bool open = e->expanded[line] != 0;
        if (!inside)
            return open ? SC_MARKNUM_FOLDEROPEN : SC_MARKNUM_FOLDER;
        return open ? SC_MARKNUM_FOLDEROPENMID : SC_MARKNUM_FOLDEREND;
    }
    if (!inside)
        return -1;
    if (nextLevel < level && !(line + 1 < count && (levels[line + 1] & SC_FOLDLEVELWHITEFLAG)))
        return nextLevel > SC_FOLDLEVELBASE ? SC_MARKNUM_FOLDERMIDTAIL : SC_MARKNUM_FOLDERTAIL;
    return SC_MARKNUM_FOLDERSUB;
}

}  // namespace

void Editor::InvalidateFonts()
{
    for (HFONT& f : fonts) {
        if (f != NULL)
            DeleteObject(f);
        f = NULL;
    }
    lineHeight = 0;
}

int Editor::LineHeight()
{
    Measure(this);
    return lineHeight;
}

int Editor::MarginsWidth() const
{
    int width = 0;
    for (const Margin& m : margins)
        width += m.width;
    return width;
}

void Editor::LinePositions(int line, std::vector<int>& xs)
{
    EnsureStyled();
    const int start = text.LineStart(line), end = text.LineEnd(line);
    xs.assign((size_t)(end - start + 1), 0);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, StyleFont(this, STYLE_DEFAULT));
    SIZE space;
    GetTextExtentPoint32A(dc, " ", 1, &space);
    const int tabStop = (space.cx > 0 ? space.cx : 4) * tabWidth;
    int x = 0;
    for (int i = start; i < end;) {
        if (text.Text()[i] == '\t') {
            x = (x / tabStop + 1) * tabStop;
            xs[i - start + 1] = x;
            i++;
            continue;
        }
        // A run of one style without tabs, measured in one call.
        int runEnd = i;
        while (runEnd < end && StyleOf(this, runEnd) == StyleOf(this, i) && text.Text()[runEnd] != '\t')
            runEnd++;
        SelectObject(dc, StyleFont(this, StyleOf(this, i)));
        std::vector<INT> extents((size_t)(runEnd - i));
        SIZE size;
        GetTextExtentExPointA(dc, text.Text().data() + i, runEnd - i, 0, NULL, extents.data(), &size);
        for (int k = i; k < runEnd; k++)
            xs[k - start + 1] = x + extents[k - i];
        x += size.cx;
        i = runEnd;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

int Editor::PositionFromPoint(int x, int y)
{
    const std::vector<int>& shown = DisplayLines();
    int index = topDisplay + (y >= 0 ? y / LineHeight() : -1);
    if (index < 0)
        index = 0;
    if (index >= (int)shown.size())
        return text.Length();
    const int line = shown[index];
    std::vector<int> xs;
    LinePositions(line, xs);
    const int textX = x - MarginsWidth() - kTextGap + xOffset;
    for (size_t i = 0; i + 1 < xs.size(); i++)
        if (textX < (xs[i] + xs[i + 1]) / 2)
            return text.LineStart(line) + (int)i;
    return text.LineEnd(line);
}

void Editor::ScrollTo(int displayLine)
{
    const int count = (int)DisplayLines().size();
    if (displayLine > count - 1)
        displayLine = count - 1;
    if (displayLine < 0)
        displayLine = 0;
    if (displayLine != topDisplay) {
        topDisplay = displayLine;
        InvalidateRect(hwnd, NULL, FALSE);
    }
    UpdateScrollBars();
    PlaceCaret();
}

void Editor::ScrollCaretIntoView()
{
    const int line = text.LineFromPosition(caret);
    const int index = DisplayIndexOf(line);
    RECT client;
    GetClientRect(hwnd, &client);
    const int rows = client.bottom / (LineHeight() > 0 ? LineHeight() : 1);
    if (index < topDisplay)
        ScrollTo(index);
    else if (rows > 0 && index >= topDisplay + rows)
        ScrollTo(index - rows + 1);
    // Horizontally the caret stays inside the text area.
    std::vector<int> xs;
    LinePositions(line, xs);
    const int x = xs[caret - text.LineStart(line)];
    const int width = client.right - MarginsWidth() - kTextGap;
    if (x < xOffset || (width > 20 && x > xOffset + width - 10)) {
        xOffset = x < xOffset ? (x > 20 ? x - 20 : 0) : x - width + 40;
        InvalidateRect(hwnd, NULL, FALSE);
        UpdateScrollBars();
    }
}

void Editor::UpdateScrollBars()
{
    RECT client;
    GetClientRect(hwnd, &client);
    const int height = LineHeight() > 0 ? LineHeight() : 1;
    SCROLLINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = (int)DisplayLines().size() - 1;
    info.nPage = (UINT)(client.bottom / height);
    info.nPos = topDisplay;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
    if (GetWindowLongA(hwnd, GWL_STYLE) & WS_HSCROLL) {
        info.nMax = 2000;
        info.nPage = (UINT)(client.right > MarginsWidth() ? client.right - MarginsWidth() : 1);
        info.nPos = xOffset;
        SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
    }
}

void Editor::PlaceCaret()
{
    if (GetFocus() != hwnd)
        return;
    const int line = text.LineFromPosition(caret);
    const int index = DisplayIndexOf(line);
    std::vector<int> xs;
    LinePositions(line, xs);
    const int x = MarginsWidth() + kTextGap - xOffset + xs[caret - text.LineStart(line)];
    const int y = (index - topDisplay) * LineHeight();
    const bool onScreen = x >= MarginsWidth() && index >= topDisplay;
    SetCaretPos(onScreen ? x : -100, onScreen ? y : -100);
}

void Editor::Paint(HDC target)
{
    EnsureStyled();
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.right > 0 ? client.right : 1,
                                            client.bottom > 0 ? client.bottom : 1);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH background = CreateSolidBrush(styles[STYLE_DEFAULT].back);
    FillRect(dc, &client, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);

    const std::vector<int>& shown = DisplayLines();
    const int height = LineHeight();
    const int textLeft = MarginsWidth() + kTextGap;
    const int selStart = SelectionStart(), selEnd = SelectionEnd();
    std::vector<int> xs;
    for (int row = 0; topDisplay + row < (int)shown.size() && row * height < client.bottom; row++) {
        const int line = shown[topDisplay + row];
        const int top = row * height;
        const int start = text.LineStart(line), end = text.LineEnd(line);
        LinePositions(line, xs);
        // Selection, with the end of line when the selection runs past it.
        if (selEnd > selStart && selStart <= text.LineStart(line + 1) && selEnd >= start) {
            const int a = selStart > start ? selStart : start;
            const int b = selEnd < end ? selEnd : end;
            RECT band = {textLeft - xOffset + xs[a - start], top,
                         textLeft - xOffset + xs[b - start] + (selEnd > end ? 6 : 0), top + height};
            HBRUSH brush = CreateSolidBrush(kSelection);
            FillRect(dc, &band, brush);
            DeleteObject(brush);
        }
        for (int i = start; i < end;) {
            int runEnd = i;
            while (runEnd < end && StyleOf(this, runEnd) == StyleOf(this, i) && text.Text()[runEnd] != '\t')
                runEnd++;
            if (runEnd == i) {  // a tab
                i++;
                continue;
            }
            const Style& s = styles[StyleOf(this, i)];
            SelectObject(dc, StyleFont(this, StyleOf(this, i)));
            SetTextColor(dc, s.fore);
            TEXTMETRICA metrics;
            GetTextMetricsA(dc, &metrics);
            TextOutA(dc, textLeft - xOffset + xs[i - start], top + ascent - metrics.tmAscent, text.Text().data() + i,
                     runEnd - i);
            i = runEnd;
        }
        if ((foldFlags & SC_FOLDFLAG_LINEAFTER_CONTRACTED) && IsFoldHeader(line) && !expanded[line]) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveToEx(dc, textLeft, top + height - 1, NULL);
            LineTo(dc, client.right, top + height - 1);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    }

    // Margins over everything scrolled left under them.
    int marginLeft = 0;
    for (const Margin& m : margins) {
        if (m.width <= 0)
            continue;
        RECT area = {marginLeft, 0, marginLeft + m.width, client.bottom};
        HBRUSH brush = CreateSolidBrush(m.type == SC_MARGIN_NUMBER ? kNumberMargin : kFoldMargin);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        for (int row = 0; topDisplay + row < (int)shown.size() && row * height < client.bottom; row++) {
            const int line = shown[topDisplay + row];
            RECT box = {marginLeft, row * height, marginLeft + m.width, (row + 1) * height};
            if (m.type == SC_MARGIN_NUMBER) {
                char number[16];
                snprintf(number, sizeof number, "%d", line + 1);
                SelectObject(dc, StyleFont(this, STYLE_LINENUMBER));
                SetTextColor(dc, styles[STYLE_LINENUMBER].fore);
                box.right -= 3;
                DrawTextA(dc, number, -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            } else if (m.mask & SC_MASK_FOLDERS) {
                bool above = false, below = false;
                const int marker = FoldMarkerOf(this, line, &above, &below);
                if (marker >= 0)
                    DrawMarker(dc, markers[marker], box, above, below);
            }
        }
        marginLeft += m.width;
    }

    BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
