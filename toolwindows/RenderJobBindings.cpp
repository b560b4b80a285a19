// The binding list of the render job windows (the BIND lines of their
// table files) and the hooks their rows name. The Render Jobs window's
// list selects the job it shows. The Render Job window edits the setup of
// the next jobs, not the current fractal: nothing is recorded. The source
// radios and the project list choose which entries are listed, and so
// does a typed parameter file; a typed destination is the jobs'; a side is
// taken only within 1 to 65535 pixels, and with the aspect kept the other
// follows; the anti-aliasing presets fix depth and threshold, which only
// "Custom" leaves to their boxes.
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/RenderJobWindows.h"
#include "ui/Control.h"
#include "ui/controls/ComboBox.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

#define SETUP(member) SETTING(g_RenderJobSetup.member)

const double kThresholds[] = {0.0, 0.1, 0.3, 0.5, 1.0};
const int kMaxSide = 65535;

// The radio of a source lists that source's entries when it is clicked on.
template <int kSource>
void EditSource(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    double on = 0;
    if (!ReportedNumber(value, &on) || on == 0)
        return;
    g_RenderJobSetup.source = kSource;
    ListRenderJobEntries(g_RenderJobSetup, nullptr);
    RefreshRenderJobWindow(nullptr);
}
template <int kSource>
void ShowSource(Fractal*, const ControlBinding&, PControl* control)
{
    ShowCheckIn(control, g_RenderJobSetup.source == kSource);
}
const BindingHook kFileSourceHook = {"FileSource", &EditSource<1>, &ShowSource<1>};
const BindingHook kProjectSourceHook = {"ProjectSource", &EditSource<0>, &ShowSource<0>};

// The listed projects, the setup's selected; shown for that source only.
void EditProject(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    if (value.source != REPORTED_CHOICE || value.text == nullptr)
        return;
    g_RenderJobSetup.project = value.text;
    ListRenderJobEntries(g_RenderJobSetup, nullptr);
}
void ShowProjects(Fractal*, const ControlBinding&, PControl* control)
{
    if (control->typeId != CT_COMBOBOX)
        return;
    PComboBox* projects = static_cast<PComboBox*>(control);
    const RenderJobSetup& s = g_RenderJobSetup;
    projects->ResetContent();
    int row = 0, selected = -1;
    for (ListNode* n = FolderList.GetHead(); n != nullptr; n = n->next)
        if (IsRenderJobProject(n)) {
            projects->AddString(n->name);
            if (s.project == n->name)
                selected = row;
            row++;
        }
    projects->SetCurSel(selected);
    projects->Show(s.source == 0);
}
const BindingHook kProjectHook = {"Project", &EditProject, &ShowProjects};

// The paths are chosen with the browse buttons or typed: a typed one is
// taken as a chosen one when its field commits (the jobs write where the
// field says). A file shows for its source.
void EditFileName(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    if (value.text != nullptr && strcmp(value.text, g_RenderJobSetup.fileName) != 0)
        TakeRenderJobFile(g_RenderJobSetup, value.text);
}
void ShowFileName(Fractal*, const ControlBinding&, PControl* control)
{
    ShowTextIn(control, g_RenderJobSetup.fileName);
    control->Show(g_RenderJobSetup.source == 1);
}
const BindingHook kFileNameHook = {"FileName", &EditFileName, &ShowFileName};
void EditDestination(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    if (value.text != nullptr && strcmp(value.text, g_RenderJobSetup.destination) != 0)
        TakeRenderJobDestination(g_RenderJobSetup, value.text);
}
void ShowDestination(Fractal*, const ControlBinding&, PControl* control)
{
    ShowTextIn(control, g_RenderJobSetup.destination);
}
const BindingHook kDestinationHook = {"Destination", &EditDestination, &ShowDestination};

// With the aspect ratio kept, the other side follows the ratio of the
// fractal the job is for (the first ticked one), whichever fractal is
// current, and shows in its field at once: the size the user sees is the
// size the job renders.
void EditSide(Fractal*, const ControlBinding& b, const EntryValue& value, int, int)
{
    double side = 0;
    if (value.text == nullptr || sscanf(value.text, "%lf", &side) != 1 || side < 1 || side > kMaxSide)
        return;
    int32_t* edited = static_cast<int32_t*>(b.field(nullptr));
    *edited = (int32_t)side;
    RenderJobSetup& s = g_RenderJobSetup;
    int fractalWidth = 0, fractalHeight = 0;
    if (!s.keepAspect || !TickedFractalSize(s, &fractalWidth, &fractalHeight))
        return;
    const bool width = edited == &s.width;
    const double ratio = (double)fractalHeight / fractalWidth;
    const double other = floor((width ? *edited * ratio : *edited / ratio) + 0.5);
    if (other < 1 || other > kMaxSide)
        return;
    (width ? s.height : s.width) = (int32_t)other;
    ShowListedNumberIn(width ? g_RenderJobMain.height : g_RenderJobMain.width, other);
}
const BindingHook kSideHook = {"Side", &EditSide, nullptr};

void EditAntiAliasing(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    double mode = 0;
    if (!ReportedNumber(value, &mode) || mode < 0)
        return;
    ApplyRenderJobAntiAliasing(g_RenderJobSetup, (int)mode);
    RefreshRenderJobWindow(nullptr);
}
const BindingHook kAntiAliasingHook = {"AntiAliasing", &EditAntiAliasing, nullptr};

// The threshold shows as the largest listed one it reaches.
void ShowThreshold(Fractal*, const ControlBinding&, PControl* control)
{
    int row = 0;
    for (int i = 0; i < 5; i++)
        if (g_RenderJobSetup.threshold >= kThresholds[i] - 1e-9)
            row = i;
    ShowSelectionIn(control, row);
}
const BindingHook kThresholdHook = {"Threshold", nullptr, &ShowThreshold};

PICK_HOOK(RenderJob, SelectRenderJobRow(row));

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/RenderJobTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
#define LAYOUT_DATA "toolwindows/tables/RenderJobsTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_RenderJobBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
