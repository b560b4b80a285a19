// The group frame's four edges and their placement round the frame's
// rectangle; the edges paint themselves (PNop mode 3).
#include "ui/controls/GroupFrame.h"

#include "ui/Font.h"
#include "ui/PaintedPanels.h"
#include "ui/Toolkit.h"

namespace {

// Builds a frame from up to four thin child windows and keeps them placed round one rectangle.
// EdgeOf turns the frame's rectangle into each edge's own, for the constructor and SetBounds
// alike, and LineHeight gives the top edge's height that both need. The frame attaches no window
// of its own, so moving, showing and the active state go through the edges, and SetBounds reads
// the current rectangle back from them.
struct EdgeRect {
    int x, y, w, h;
};

// The rectangle of one edge of a frame at (x, y, w, h) with top line height
// line; edge is one GROUP_EDGE_* flag.
EdgeRect EdgeOf(int edge, int x, int y, int w, int h, int line)
{
    switch (edge) {
    case GROUP_EDGE_TOP: return {x + 2, y, w - 4, line};
    case GROUP_EDGE_LEFT: return {x, y + line / 2 - 1, 2, h - line / 2 - 1};
    case GROUP_EDGE_RIGHT: return {x + w - 2, y + line / 2 - 1, 2, h - line / 2 + 1};
    default: return {x, y + h - 2, w - 2, 2};
    }
}

int EdgeId(int edge)
{
    switch (edge) {
    case GROUP_EDGE_TOP: return NOP_EDGE_TOP;
    case GROUP_EDGE_LEFT: return NOP_EDGE_LEFT;
    case GROUP_EDGE_RIGHT: return NOP_EDGE_RIGHT;
    default: return NOP_EDGE_BOTTOM;
    }
}

}  // namespace

PGroupFrame::PGroupFrame(PFrameWindow* ownerWindow, HWND parent, const char* title, int left,
                         int top, int w, int h, int edgeFlags)
    : hasTitle(title != NULL && title[0] != '\0'),
      edges(edgeFlags == 0 ? GROUP_EDGE_TOP | GROUP_EDGE_LEFT | GROUP_EDGE_RIGHT | GROUP_EDGE_BOTTOM
                           : edgeFlags),
      topEdge(NULL),
      leftEdge(NULL),
      rightEdge(NULL),
      bottomEdge(NULL)
{
    Attach(NULL, CT_GROUPFRAME, ownerWindow, 0, left, top, w, h, parent, false, false);
    const int line = LineHeight();
    // The slots here and the parts in SetBounds must follow the flag bits: index i stands for the
    // edge 1 << i.
    PNop** slots[4] = {&topEdge, &leftEdge, &rightEdge, &bottomEdge};
    for (int i = 0; i < 4; i++) {
        const int edge = 1 << i;
        if (!(edges & edge))
            continue;
        EdgeRect r = EdgeOf(edge, left, top, w, h, line);
        PNop* nop = new PNop(ownerWindow, parent, title, EdgeId(edge), 0, NOP_GROUP_EDGE, r.x, r.y, r.w, r.h);
        nop->groupEdges = edges;
        *slots[i] = nop;
    }
}

PGroupFrame::~PGroupFrame()
{
    delete topEdge;
    delete leftEdge;
    delete rightEdge;
    delete bottomEdge;
}

int PGroupFrame::LineHeight() const
{
    if (!hasTitle)
        return 2;
    const int line = (GuiFont() != NULL ? (int)GuiFont()->charHeight : 0) + 1;
    return line & ~1;
}

HDWP PGroupFrame::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    // The edges may have been moved without the frame, as MoveChildWindows does, so their places
    // win over the stored fields. This undoes EdgeOf: a top edge from 12 to 108 gives x 10 and
    // width 108 - 10 + 2 = 100.
    if (topEdge != NULL && bottomEdge != NULL) {
        RECT t, b;
        GetWindowPlacementRect(topEdge->hwnd, &t);
        GetWindowPlacementRect(bottomEdge->hwnd, &b);
        x = t.left - 2;
        y = t.top;
        width = t.right - x + 2;
        height = b.bottom - y;
    }
    if (left != KEEP_CURRENT)
        x = left;
    if (top != KEEP_CURRENT)
        y = top;
    if (w != KEEP_CURRENT)
        width = w;
    if (h != KEEP_CURRENT)
        height = h;
    const int line = LineHeight();
    PNop* parts[4] = {topEdge, leftEdge, rightEdge, bottomEdge};
    for (int i = 0; i < 4; i++) {
        if (parts[i] == NULL)
            continue;
        EdgeRect r = EdgeOf(1 << i, x, y, width, height, line);
        HDWP next = parts[i]->SetBounds(r.x, r.y, r.w, r.h, show, enable, hdwp);
        // A null from a live batch means this edge was not moved, so it is moved at once; hdwp is
        // then null and the remaining edges move directly too.
        if (hdwp != NULL && next == NULL)
            parts[i]->SetBounds(r.x, r.y, r.w, r.h, show, enable, NULL);
        hdwp = next;
    }
    return hdwp;
}

void PGroupFrame::Show(int visible)
{
    PNop* parts[4] = {topEdge, leftEdge, rightEdge, bottomEdge};
    for (PNop* part : parts)
        if (part != NULL)
            part->Show(visible);
}

bool PGroupFrame::IsActive()
{
    return topEdge != NULL && topEdge->IsActive();
}
