// The labelled slider: the trackbar part and the three labels that follow
// the thumb positions of the channel's ends and middle.
#include "ui/controls/LabeledSlider.h"

#include <commctrl.h>

#include "ui/Font.h"
#include "ui/Toolkit.h"
#include "ui/controls/Label.h"
#include "ui/controls/TrackBar.h"

PLabeledSlider::PLabeledSlider(PFrameWindow* ownerWindow, HWND parent, const char* labelText, int id,
                               int left, int top, int w, int h, DWORD style, bool withLabels)
    : trackBar(NULL), labels(), labelHeight(0)
{
    PFont* small = g_Toolkit.fonts[FONT_SMALL];
    if (withLabels && small != NULL)
        labelHeight = (int)small->charHeight;
    Attach(NULL, CT_LABELEDSLIDER, ownerWindow, id, left, top, w, h, parent, false, false);
    trackBar = new PTrackBar(ownerWindow, parent, labelText, id, left, top, w, h - labelHeight, style | 0x50030000);
    if (withLabels) {
        for (int i = 0; i < 3; i++) {
            labels[i] = new PLabel(ownerWindow, parent, "", left + i * (w / 3), top + h - labelHeight, w / 3,
                                   labelHeight, SS_CENTER, 0);
            if (small != NULL && small->hFont != NULL)
                SendMessageA(labels[i]->hwnd, WM_SETFONT, (WPARAM)small->hFont, TRUE);
        }
    }
    trackBar->SetRange(0, 1000);
}

PLabeledSlider::~PLabeledSlider()
{
    for (PLabel* label : labels)
        delete label;
    delete trackBar;
}

HDWP PLabeledSlider::SetBounds(int left, int top, int w, int h, int show, int enable, HDWP hdwp)
{
    hdwp = trackBar->SetBounds(left, top, w, h == KEEP_CURRENT ? h : h - labelHeight, show, enable, hdwp);
    // The slider's rectangle covers the bar and the labels under it.
    x = trackBar->x;
    y = trackBar->y;
    width = trackBar->width;
    height = trackBar->height + labelHeight;
    return LayoutLabels(show, enable, hdwp);
}

HDWP PLabeledSlider::LayoutLabels(int show, int enable, HDWP hdwp)
{
    if (labels[0] == NULL || labels[1] == NULL || labels[2] == NULL)
        return hdwp;
    // Outside a layout batch the bar may have moved without its record (a
    // page scrolled moves its windows only): the labels follow where the
    // bar is, not where it was last placed. Within a batch the record holds
    // the bar's new place while the bar still has its old size: its channel
    // is then stretched by the width it is about to gain.
    RECT bar, channel, thumb;
    GetWindowPlacementRect(trackBar->hwnd, &bar);
    if (hdwp == NULL) {
        trackBar->x = bar.left;
        trackBar->y = bar.top;
        trackBar->width = bar.right - bar.left;
        trackBar->height = bar.bottom - bar.top;
    }
    SendMessageA(trackBar->hwnd, TBM_GETCHANNELRECT, 0, (LPARAM)&channel);
    SendMessageA(trackBar->hwnd, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
    channel.right += trackBar->width - (bar.right - bar.left);
    const int thumbWidth = thumb.right - thumb.left;
    const double low = trackBar->minimum, high = trackBar->maximum;
    // The pixel of a thumb value within the trackbar.
    auto pos = [&](double v) {
        const int usable = channel.right - channel.left - thumbWidth;
        return channel.left + thumbWidth / 2 + (high > low ? (int)((v - low) * usable / (high - low)) : 0);
    };
    const int top = trackBar->y + trackBar->height;
    const double values[3] = {low, (low + high) / 2, high - 2};
    for (int i = 0; i < 3; i++) {
        int w = MeasureText(labels[i]->text, 0);
        if (i == 0)
            w += 10;
        int left = pos(values[i]) - w / 2;
        if (i == 0 && left < 0)
            left = 0;
        if (i == 2 && left + w > trackBar->width)
            left = trackBar->width - w;
        hdwp = labels[i]->SetBounds(trackBar->x + left, top, w, labelHeight, show, enable, hdwp);
    }
    return hdwp;
}

void PLabeledSlider::SetLabelText(int which, const char* text)
{
    if (which < 0 || which > 2 || labels[which] == NULL)
        return;
    lstrcpynA(labels[which]->text, text != NULL ? text : "", LABEL_TEXT_SIZE);
    ::SetWindowTextA(labels[which]->hwnd, labels[which]->text);
    LayoutLabels(KEEP_CURRENT, KEEP_CURRENT, NULL);
}

void PLabeledSlider::Show(int visible)
{
    trackBar->Show(visible);
    for (PLabel* label : labels)
        if (label != NULL)
            label->Show(visible);
}

void PLabeledSlider::Enable(int enabled)
{
    trackBar->Enable(enabled);
}

bool PLabeledSlider::IsActive()
{
    return trackBar->IsActive();
}

void PLabeledSlider::SetFocus()
{
    trackBar->SetFocus();
}

PFrameWindow* PLabeledSlider::GetOwner()
{
    return trackBar->GetOwner();
}

bool PLabeledSlider::Contains(PControl* control)
{
    if (labels[0] != NULL && labels[1] != NULL && labels[2] != NULL)
        for (PLabel* label : labels)
            if (label->Contains(control))
                return true;
    return trackBar->Contains(control);
}
