// The Tip of the Day window's binding list (the BIND lines of its table
// file): Next and Previous step the remembered tip round the table (the
// window wraps it when it shows it).
#include "files/settings/Settings.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"

namespace {

void StepTip(int step)
{
    Tipnum += step;
    RefreshTipWindow(nullptr);
}
PRESS_HOOK(NextTip, StepTip(1));
PRESS_HOOK(PreviousTip, StepTip(-1));

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/TipTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_TipBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
