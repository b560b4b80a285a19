// The section header's three parts and how they follow the header's
// rectangle: button, caption, then the rule over the rest of the width.
#include "ui/controls/SectionHeader.h"

#include "ui/Font.h"
#include "ui/Toolkit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/Label.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/UiImage.h"

// Builds a section header out of separate child controls; the header itself has no window, as
// Attach gets NULL. The constructor and SetBounds both lay the parts out from left to right, each
// part taking its width from what remains for the rule. The header owns the parts and deletes
// them, and the button stays null when none was asked for.
PSectionHeader::PSectionHeader(PFrameWindow* ownerWindow, HWND parent, const char* text, int id,
                               int left, int top, int w, int h, int withButtonFlag)
    : caption(NULL), button(NULL), rule(NULL), expanded(true), withButton(withButtonFlag)
{
    Attach(NULL, CT_SECTIONHEADER, ownerWindow, id, left, top, w, h, parent, false, false);
    if (withButton) {
        // 8.5 is half of the 17 pixel button: with top 100 and h 24 the sum is 103.5, cut to 103.
        button = new PImageButton(ownerWindow, parent, id, UI_IMAGE_EXPANDED, left,
                                  (int)(h / 2.0 + top - 8.5), 17, 17, 0,
                                  IMAGE_FULL_WIDTH | IMAGE_FULL_HEIGHT);
        left += 19;
        w -= 19;
    }
    const int captionWidth = MeasureText(text, 2);
    caption = new PLabel(ownerWindow, parent, text, left > 2 ? left : 2, top, captionWidth, h, SS_RIGHT, 0);
    PFont* bold = g_Toolkit.fonts[FONT_BOLD_GUI];
    if (bold != NULL && bold->hFont != NULL)
        SendMessageA(caption->hwnd, WM_SETFONT, (WPARAM)bold->hFont, TRUE);
    // The rule starts 2 pixels after the caption and ends at the header's right edge: with left
    // 21, w 281 and a caption of 80 it starts at 103 and is 199 wide.
    const int ruleX = captionWidth + (left < 2 ? 4 : left + 2);
    rule = new PPaintBox(ownerWindow, parent, ruleX, top, w + left - ruleX, h);
}

PSectionHeader::~PSectionHeader()
{
    delete rule;
    delete caption;
    delete button;
}

HDWP PSectionHeader::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    // There is no window to ask for the current rectangle, so the stored one stands in for each
    // KEEP_CURRENT.
    if (left != KEEP_CURRENT)
        x = left;
    if (top != KEEP_CURRENT)
        y = top;
    if (w != KEEP_CURRENT)
        width = w;
    if (h != KEEP_CURRENT)
        height = h;
    int partX = x, partWidth = width;
    if (button != NULL) {
        hdwp = button->SetBounds(partX, (int)(height / 2.0 + y - button->height / 2.0), KEEP_CURRENT,
                                 KEEP_CURRENT, show, enable, hdwp);
        partX += button->width;
        partWidth -= button->width;
    }
    hdwp = caption->SetBounds(partX, y + 4, KEEP_CURRENT, KEEP_CURRENT, show, enable, hdwp);
    partX += caption->width;
    partWidth -= caption->width;
    return rule->SetBounds(partX, y, partWidth, KEEP_CURRENT, show, enable, hdwp);
}

void PSectionHeader::Show(int visible)
{
    caption->Show(visible);
    rule->Show(visible);
}

bool PSectionHeader::IsActive()
{
    // Without a window of its own the header counts as active when its caption does.
    return caption != NULL && caption->IsActive();
}

void PSectionHeader::SetExpanded(bool on)
{
    expanded = on;
    if (withButton && button != NULL)
        button->SetImage(on ? UI_IMAGE_EXPANDED : UI_IMAGE_COLLAPSED);
}
