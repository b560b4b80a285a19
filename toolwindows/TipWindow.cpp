// The Tip of the Day window shows the tip of the remembered index
// (Settings' Tipnum), or nothing while the table is empty.
#include "toolwindows/TipWindow.h"

#include "files/settings/Settings.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/PaintedPanels.h"

namespace {

// Each TIP line of TipList.h becomes one element, its arguments filling TipEntry's fields in
// order, so a new tip needs no count changed elsewhere.
const TipEntry g_Tips[] = {
#define TIP(helpPage, text) {helpPage, text},
#include "toolwindows/TipList.h"
#undef TIP
};

}  // namespace

const TipEntry* TipTable(int* count)
{
    *count = static_cast<int>(sizeof g_Tips / sizeof g_Tips[0]);
    return g_Tips;
}

const TipEntry* TipToShow(const TipEntry* table, int count, int* index)
{
    if (table == nullptr || count <= 0)
        return nullptr;
    // With 8 tips, Next from 7 gives 8 and shows 0; Previous from 0 gives -1 and shows 7.
    if (*index >= count)
        *index = 0;
    else if (*index < 0)
        *index = count - 1;
    return &table[*index];
}

void RefreshTipWindow(Fractal*)
{
    PControl* control = FindControlOfType(WID_TIP, CT_TIP);
    // With the window closed, a stepped Tipnum stays unwrapped until a later refresh finds the
    // control.
    if (control == nullptr)
        return;
    int count = 0;
    const TipEntry* table = TipTable(&count);
    // Passing Tipnum's address stores the wrapped index, so the next step starts within the table.
    const TipEntry* tip = TipToShow(table, count, &Tipnum);
    static_cast<PTip*>(control)->SetText(tip != nullptr ? tip->text : "", tip != nullptr ? tip->helpPage : nullptr,
                                         Tipnum);
}
