// The Options window's binding list (the BIND lines of its table file) and
// the hooks its rows name. Every row edits a setting of the program, none a
// fractal: nothing is recorded. The radios of a group share their setting,
// each row carrying the value it stands for; the formula deletion's
// confirmation is also the formula editor's own switch; the buttons name
// their actions, and the list of folder kinds shows the kind picked; the
// formula server is the address Update Formulas downloads from.
#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "document/ParameterTables.h"
#include "document/Selection.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaEdit.h"
#include "formulas/convert/FormulaDownload.h"
#include "foundation/Buffers.h"
#include "foundation/Messages.h"
#include "toolwindows/BindingWords.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "ui/Control.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

#define CONFIRMATION(flag) SETTING(FractalTypeFlags[flag])

int32_t* Setting(const ControlBinding& b)
{
    return static_cast<int32_t*>(b.field(nullptr));
}

// New fractals take the palette of 256 colours (depth 8) or interpolate:
// a depth from the settings other than 8 shows as interpolated.
void ShowInterpolated(Fractal*, const ControlBinding& b, PControl* control)
{
    ShowCheckIn(control, *Setting(b) != 8);
}
const BindingHook kInterpolatedHook = {"Interpolated", nullptr, &ShowInterpolated};

void EditConfirmFormulaDeletion(Fractal*, const ControlBinding& b, const EntryValue& value, int, int)
{
    double on = 0;
    if (ReportedNumber(value, &on))
        *Setting(b) = g_ConfirmDeleteFormula = on != 0;
}
const BindingHook kConfirmFormulaDeletionHook = {"ConfirmFormulaDeletion", &EditConfirmFormulaDeletion, nullptr};

// The running calculations take the new priority at once.
void EditTaskPriority(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    double level = 0;
    if (ReportedNumber(value, &level) && level >= 0)
        SetTaskPriority((int)level);
}
const BindingHook kTaskPriorityHook = {"TaskPriority", &EditTaskPriority, nullptr};

void EditDefaultComment(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    if (value.text != nullptr)
        SetDefaultComment(value.text);
}
void ShowDefaultComment(Fractal*, const ControlBinding&, PControl* control)
{
    if (g_DefaultComment != nullptr && g_DefaultComment->GetData() != nullptr)
        ShowTextIn(control, static_cast<const char*>(g_DefaultComment->GetData()));
}
const BindingHook kDefaultCommentHook = {"DefaultComment", &EditDefaultComment, &ShowDefaultComment};

// The author's name is longer than a fractal's name.
void EditAuthorName(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    if (value.text != nullptr)
        snprintf(g_AuthorName, sizeof g_AuthorName, "%s", value.text);
}
void ShowAuthorName(Fractal*, const ControlBinding&, PControl* control)
{
    ShowTextIn(control, g_AuthorName);
}
const BindingHook kAuthorNameHook = {"AuthorName", &EditAuthorName, &ShowAuthorName};

// Update Formulas asks the server the user gives here; the setting is kept
// as typed, the download takes blanks and a closing '/' away.
void EditFormulaServer(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    if (value.text != nullptr)
        FormulaServerAddress = value.text;
}
void ShowFormulaServer(Fractal*, const ControlBinding&, PControl* control)
{
    ShowTextIn(control, FormulaServerAddress.c_str());
}
const BindingHook kFormulaServerHook = {"FormulaServer", &EditFormulaServer, &ShowFormulaServer};

// The buttons: the fonts chosen, the confirmations set at once
// (OptionsButtons.cpp).
PRESS_HOOK(ChooseGuiFont, ChooseOptionsFont(true));
PRESS_HOOK(ChooseSmallFont, ChooseOptionsFont(false));
PRESS_HOOK(AllConfirmations, SetAllConfirmations(true));
PRESS_HOOK(NoConfirmations, SetAllConfirmations(false));
// The list of folder kinds shows the folder of the kind picked.
PICK_HOOK(FolderKind, ShowOptionsSetting(row));

const BoundRow kRows[] = {
#define LAYOUT_DATA "toolwindows/tables/OptionsTables.h"
#define LAYOUT_VIEW LAYOUT_VIEW_BINDINGS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA
};

}  // namespace

const BindingList g_OptionsBindings = {kRows, (int)(sizeof kRows / sizeof kRows[0])};
