// Status-bar hints of menu items and toolbar buttons, looked up in their
// tables in order (an id listed twice keeps its first text).
#include "app/ControlHints.h"

#include "ui/StatusBar.h"

namespace {

struct Hint {
    int id;
    const char* text;
};

const Hint kMenuHints[] = {
#define MENU_HINT(id, text) {id, text},
#include "app/MenuHintList.h"
#undef MENU_HINT
    {0, nullptr},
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
    const Hint* table = kind == 1 ? kMenuHints : kind == 2 ? kToolbarHints : nullptr;
    if (table == nullptr)
        return "";
    for (const Hint* row = table; row->id != 0; row++)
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
