// Status-bar hints of menu items (from the rows of the menu commands) and
// of toolbar buttons, looked up in their table in order (an id listed
// twice keeps its first text).
#include "app/ControlHints.h"

#include "app/MenuCommands.h"
#include "ui/StatusBar.h"

namespace {

struct Hint {
    int id;
    const char* text;
};

const Hint kToolbarHints[] = {
#define TOOLBAR_HINT(id, text) {id, text},
#include "app/ToolbarHintList.h"
#undef TOOLBAR_HINT
    {0, nullptr},
};

}  // namespace

const char* ControlHintText(int id, int kind)
{
    if (kind == 1)
        return MenuCommandHint(id);
    if (kind != 2)
        return "";
    for (const Hint* row = kToolbarHints; row->id != 0; row++)
        if (row->id == id)
            return row->text;
    return "";
}

void ShowControlHint(int id, int kind)
{
    // The texts are static, so the bar's posted message can keep them.
    if (MainStatusBar != nullptr)
        MainStatusBar->SetHint(ControlHintText(id, kind));
}
