// The paint box: its window only; DrawOwnerDrawButton paints it.
#include "ui/controls/PaintBox.h"

#include "ui/Toolkit.h"

// Creates an SS_OWNERDRAW static, so that its parent gets WM_DRAWITEM whenever it needs painting,
// and hands window and rectangle to Attach.
PPaintBox::PPaintBox(PFrameWindow* ownerWindow, HWND parent, int left, int top, int w, int h)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, left, top, w, h,
                                  parent, (HMENU)PAINT_BOX_ID, g_Toolkit.instance, NULL);
    Attach(window, CT_PAINTBOX, ownerWindow, PAINT_BOX_ID, left, top, w, h, parent, true, false);
}
