// The timeline's life, geometry, scale and scrolling, and its window
// procedure.
#include "ui/widgets/Timeline.h"

#include <stdlib.h>

#include "document/Fractal.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/controls/ComboBox.h"

namespace {

// Places keyframes down a scrolling window: a key's frame times pixelsPerFrame, less the scroll
// position, gives its row. KeyRows walks the shown keys and pushes crowded labels down, and the
// scroll range takes the last key's place and drop from it. The scale combo box is a separate
// window beside the timeline, made, moved and deleted with it; its strings are the pixels per
// frame. A change of keys, scale or height has to reach UpdateScrollRange before the position is
// set, because Windows clamps the position to the range.
const char* const kScales[] = {"1", "2", "4", "6", "8"};

float GuiFontHeight()
{
    return GuiFont() != NULL ? GuiFont()->charHeight : 13.0f;
}

}  // namespace

// Splits the height between the timeline and the combo box below it. With h 200 and a font height
// of 13 the window gets 181 pixels and the combo box starts at 183.
PTimeline::PTimeline(PFrameWindow* ownerWindow, HWND parent, const char* caption, int id, int descriptorId,
                     int secondId, int left, int top, int w, int h)
    : keys(NULL), selected(NULL), hover(NULL), dragging(0), dragDrop(0), pixelsPerFrame(6), combo(NULL),
      comboId(secondId), comboHeight(0), clientWidth(0), clientHeight(0), innerLeft(5), innerTop(5), innerRight(0), innerBottom(0), innerWidth(0),
      innerHeight(0), lastScrollPos(0), dotColour(0), fillColours{0, 0, 0}, dotPen(CreatePen(PS_DOT, 1, 0)),
      dc(NULL), backing(NULL)
{
    (void)descriptorId;
    (void)caption;  // the builder makes it the tooltip
    // Real brushes from the start, so that Recolour and the destructor have something to delete.
    for (HBRUSH& brush : fillBrushes)
        brush = CreateSolidBrush(0);
    const int fontHeight = (int)GuiFontHeight();
    combo = new PComboBox(ownerWindow, parent, "Scale", secondId, left + 80, top + h - fontHeight - 4, w - 80, 200,
                          CBS_DROPDOWNLIST);
    for (const char* scale : kScales)
        combo->AddString(scale);
    // Index 3 is "6", which must agree with the initial pixelsPerFrame.
    combo->SetCurSel(3);
    RECT comboRect = {};
    GetWindowRect(combo->hwnd, &comboRect);
    comboHeight = comboRect.bottom - comboRect.top;

    if (ownerWindow != NULL)
        ownerWindow->timelines.Append(static_cast<ListNode*>(this));
    const int timelineHeight = h - fontHeight - 6;
    HWND window = CreateWindowExA(0, "vuzaz_timeline", NULL, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_GROUP | WS_TABSTOP,
                                  left, top, w, timelineHeight, parent, (HMENU)(INT_PTR)id, g_Toolkit.instance, NULL);
    Attach(window, CT_TIMELINE, ownerWindow, id, left, top, w, timelineHeight, parent, false, true);
    if (hwnd != NULL)
        dc = GetDC(hwnd);
    RECT client = {0, 0, w, timelineHeight};
    if (hwnd != NULL)
        GetClientRect(hwnd, &client);
    // A WM_SIZE sent during creation came before dc was set and could make no backing bitmap, so
    // the geometry is worked out here.
    OnClientSize(client.right, client.bottom);
    // The range goes first: without its minimum of -20 the position below would be clamped to 0.
    UpdateScrollRange(-1);
    // From the top of the range: the first key's label lies above frame 0's
    // row, and would start cut off.
    SetScrollPos(-20);
    lastScrollPos = GetScrollPos();
}

PTimeline::~PTimeline()
{
    ReleaseWindowObject();
    DropChildRecord();
    if (owner != NULL) {
        if (owner->timelines.IndexOf(static_cast<ListNode*>(this)) >= 0)
            owner->timelines.Remove(static_cast<ListNode*>(this));
    }
    delete combo;
    if (dc != NULL)
        ReleaseDC(hwnd, dc);
    // backing may be null here; DeleteObject then just fails.
    DeleteObject(backing);
    DeleteObject(dotPen);
    for (HBRUSH brush : fillBrushes)
        DeleteObject(brush);
}

// The inner edges are inclusive: for a client of 200 by 150 they run from 5 to 193 and from 5 to
// 145, giving an inner size of 189 by 141.
void PTimeline::OnClientSize(int w, int h)
{
    clientWidth = w;
    clientHeight = h;
    innerLeft = innerTop = 5;
    innerRight = w - 7;
    innerBottom = h - 5;
    innerWidth = w - 11;
    innerHeight = h - 9;
    if (backing != NULL)
        DeleteObject(backing);
    // A window without area gets no bitmap, so backing can be null.
    backing = dc != NULL && w > 0 && h > 0 ? CreateCompatibleBitmap(dc, w, h) : NULL;
}

float PTimeline::RowFontHeight() const
{
    const PFont* font = g_Toolkit.fonts[FONT_SMALL];
    return font != NULL ? font->charHeight : 11.0f;
}

void PTimeline::Layout(int left, int top, int w, int h)
{
    const float fontHeight = GuiFontHeight();
    combo->SetBounds(left + 80, (int)(top + h - fontHeight - 10), w - 80, 200, KEEP_CURRENT, KEEP_CURRENT, NULL);
    x = left;
    y = top;
    width = w;
    height = (int)(h - fontHeight - 10);
    // Comes after height is set, which is the scroll bar's page size.
    UpdateScrollRange(-1);
}

// Layout runs first, as both ways of moving the window use the fields it sets. If DeferWindowPos
// fails, the window is placed at once and the null answer tells the caller that the batch is gone.
HDWP PTimeline::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    Layout(left, top, w, h);
    if (hdwp != NULL) {
        HDWP result = DeferWindowPos(hdwp, hwnd, NULL, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (result != NULL)
            return result;
    }
    SetWindowPos(hwnd, NULL, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    InvalidateRect(hwnd, NULL, TRUE);
    return NULL;
}

void PTimeline::Show(int visible)
{
    ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
    combo->Show(visible);
}

// The list is borrowed, not copied or deleted, so it must outlive its use here. Scroll range and
// picture do not follow by themselves.
void PTimeline::SetAnimation(NodeList* keyList)
{
    keys = keyList;
}

// Each key holds its distance in frames from the one before. The first shown key is at 0 whatever
// its own value, and hidden keys add nothing: shown keys of 10, 30 and 20 lie at 0, 30 and 50. An
// unknown key also answers 0.
int PTimeline::GetKeyframeOffset(const Fractal* key) const
{
    if (keys == NULL)
        return 0;
    int position = 0;
    bool first = true;
    for (const ListNode* n = keys->GetHead(); n != NULL; n = n->next) {
        if (!IsShown(n))
            continue;
        if (!first)
            position += (int)n->key;
        first = false;
        if (n == key)
            return position;
    }
    return 0;
}

// The last shown key sets the end: at frame 50 with 6 pixels per frame and no drop, nMax is 350. A
// minimumMax of 0 or more can only raise it; -1 asks for nothing.
void PTimeline::UpdateScrollRange(int minimumMax)
{
    int total = 0, drop = 0;
    if (keys != NULL)
        for (const ListNode* n = keys->GetTail(); n != NULL; n = n->prev)
            if (IsShown(n)) {
                total = GetKeyframeOffset(static_cast<const Fractal*>(n));
                // The drop is a difference of two rows, so the current scroll position cancels
                // out.
                drop = GetKeyRow(static_cast<const Fractal*>(n)).drop;
                break;
            }
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    // At position 0, with 6 pixels per frame and a font height of 11, frame 0's band would start
    // at -9; at -20 it starts at 11.
    info.nMin = -20;
    // The last label may lie below its frame's row.
    info.nMax = total * pixelsPerFrame + drop + 50;
    if (minimumMax >= 0 && minimumMax > info.nMax)
        info.nMax = minimumMax;
    info.nPage = height;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void PTimeline::SetScrollPos(int position)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

int PTimeline::GetScrollPos() const
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    GetScrollInfo(hwnd, SB_VERT, &info);
    return info.nPos;
}

namespace {

void Recolour(COLORREF* colour, HBRUSH* brush, int r, int g, int b)
{
    *colour = RGB(r, g, b);
    DeleteObject(*brush);
    *brush = CreateSolidBrush(*colour);
}

}  // namespace

void PTimeline::SetDotPenColor(int r, int g, int b)
{
    dotColour = RGB(r, g, b);
    DeleteObject(dotPen);
    dotPen = CreatePen(PS_DOT, 1, dotColour);
}

void PTimeline::SetFillColor1(int r, int g, int b) { Recolour(&fillColours[0], &fillBrushes[0], r, g, b); }
void PTimeline::SetFillColor2(int r, int g, int b) { Recolour(&fillColours[1], &fillBrushes[1], r, g, b); }
void PTimeline::SetFillColor3(int r, int g, int b) { Recolour(&fillColours[2], &fillBrushes[2], r, g, b); }

void PTimeline::Invalidate()
{
    InvalidateRect(hwnd, NULL, FALSE);
}

void PTimeline::InvalidateRow(const RECT& r)
{
    // One pixel more on the right and at the bottom, since InvalidateRect leaves out those edges.
    RECT area = {r.left, r.top, r.right + 1, r.bottom + 1};
    InvalidateRect(hwnd, &area, FALSE);
}

// The marker stays at its frame while drop moves only the label parts. Frame 30 at 6 pixels per
// frame, position -20 and font height 11 gives yc 201 and a marker at 207; a drop of 10 moves the
// band from 191 to 201.
TimelineRow PTimeline::GetRowGeometry(int n, int drop) const
{
    const int L = innerLeft + 33, p = GetScrollPos();
    const int yc = n * pixelsPerFrame - pixelsPerFrame / 2 + innerTop - p - 1;
    const int marker = yc + (int)(RowFontHeight() / 2 + 1), row = marker + drop;
    TimelineRow g;
    SetRect(&g.icon, L + 10, row - 15, L + 49, row + 6);
    SetRect(&g.toggle, L + 41, row - 13, L + 60, row + 6);
    SetRect(&g.marker, L, marker, L + 5, marker + 5);
    SetRect(&g.band, L, row - 16, clientWidth - 3, row + 8);
    SetRect(&g.text, L + 63, row - 15, clientWidth - 4, row + 7);
    g.origin.x = L + 63;
    g.origin.y = yc + drop;
    g.frame = n;
    g.drop = drop;
    return g;
}

std::vector<std::pair<Fractal*, TimelineRow>> PTimeline::KeyRows() const
{
    std::vector<std::pair<Fractal*, TimelineRow>> rows;
    if (keys == NULL)
        return rows;
    int position = 0;
    for (ListNode* n = keys->GetHead(); n != NULL; n = n->next) {
        if (!IsShown(n))
            continue;
        // The same sum as in GetKeyframeOffset; the two must stay alike.
        if (!rows.empty())
            position += (int)n->key;
        TimelineRow row = GetRowGeometry(position);
        // Keys a few frames apart (or at one frame) would draw their labels
        // over each other: each goes at least a band below the one before.
        if (!rows.empty()) {
            // Measured from the band already pushed down, so a run of close keys cascades. A key
            // at the same frame as an undropped one gets a drop of exactly LABEL_PITCH.
            const int below = rows.back().second.band.top + LABEL_PITCH - row.band.top;
            if (below > 0)
                row = GetRowGeometry(position, below);
        }
        rows.emplace_back(static_cast<Fractal*>(n), row);
    }
    return rows;
}

// Builds every row, because a key's drop depends on the keys before it. A key that is not shown
// gets frame 0's row.
TimelineRow PTimeline::GetKeyRow(const Fractal* key) const
{
    for (const auto& row : KeyRows())
        if (row.first == key)
            return row.second;
    return GetRowGeometry(0);
}

void PTimeline::OnScaleChanged()
{
    const int index = combo->GetCurSel();
    // No selection gives -1; the 5 is the number of kScales.
    if (index < 0 || index >= 5)
        return;
    pixelsPerFrame = atoi(kScales[index]);
    UpdateScrollRange(-1);
    // The new range may have clamped the position, so it is read back. It stays in pixels: 96 is
    // frame 24 at 4 pixels per frame but frame 12 at 8.
    ScrollTo(GetScrollPos());
}

void PTimeline::ScrollTo(int position)
{
    SetScrollPos(position);
    // Reads back what Windows accepted, so lastScrollPos never lies outside the range.
    lastScrollPos = GetScrollPos();
    Invalidate();
}

void PTimeline::Scroll(int code)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(hwnd, SB_VERT, &info);
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= clientHeight; break;
    case SB_PAGEDOWN: position += clientHeight; break;
    // The 32-bit track position: the 16 bits of the message would wrap on
    // long animations.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    // The end of scrolling moves nothing: it sets the last accepted position again.
    case SB_ENDSCROLL: position = lastScrollPos; break;
    default: return;
    }
    ScrollTo(position);
}

// The combo box notifies its parent, not the timeline, so the timeline is found by the combo box's
// id.
PTimeline* TimelineOfScaleCombo(PFrameWindow* window, int id)
{
    if (window == NULL)
        return NULL;
    for (ListNode* n = window->timelines.GetHead(); n != NULL; n = n->next)
        if (static_cast<PTimeline*>(n)->comboId == id)
            return static_cast<PTimeline*>(n);
    return NULL;
}

LRESULT CALLBACK TimelineProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    PTimeline* timeline = static_cast<PTimeline*>(static_cast<PControl*>(WindowObject(hwnd)));
    if (timeline == NULL)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    LRESULT result;
    // Input goes first and may use up the message before the cases below see it.
    if (HandleWidgetInput(timeline, timeline, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(hwnd, &paint);
        timeline->Paint(target);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids flicker while scrolling.
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        timeline->Invalidate();
        return 0;
    case WM_SETCURSOR:
        SetCursor(g_Toolkit.currentCursor != NULL ? g_Toolkit.currentCursor : LoadCursorA(NULL, IDC_ARROW));
        return 0;
    case WM_VSCROLL:
    // Both messages move the vertical bar, the only one Scroll reads.
    case WM_HSCROLL:
        timeline->Scroll(LOWORD(wParam));
        return 0;
    case WM_SIZE:
        timeline->OnClientSize(LOWORD(lParam), HIWORD(lParam));
        // Unlike the other cases, the size also goes on to the default procedure.
        break;
    }
    return DefaultWidgetProc(hwnd, message, wParam, lParam);
}
