// Context help and the help topics of the formula language.
#include "ui/ContextHelp.h"

#include <string.h>

#include "foundation/Guard.h"
#include "foundation/Messages.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/TabControl.h"

// Help requests enter through AnswerHelpRequest, which hands menu items straight to the window
// help and runs the rest under the guard of GetAHelp. FindHelp then tries the most specific source
// first: the formula word at the caret, the control's own help, and last the window help of the
// context id. Formula words are looked up in the table below, which the loops read up to its null
// keyword. Control texts come from a recursive walk over the control tables.
const FormulaHelpTopic FormulaHelpTopics[] = {
#define HELP_TOPIC(keyword, topic) {keyword, topic},
#include "ui/FormulaHelpTopics.h"
#undef HELP_TOPIC
    {NULL, "writeFormulas"},
};

static_assert(sizeof(FormulaHelpTopics) / sizeof(FormulaHelpTopics[0]) ==
                  FORMULA_HELP_TOPIC_COUNT + 1,
              "255 topics and the end row");

std::string FormulaHelpLink(const char* word)
{
    std::string link;
    const FormulaHelpTopic* row = FormulaHelpTopics;
    for (; row->keyword != NULL; ++row) {
        // The scan goes on after a match because a keyword may have several rows: topics a and b
        // for one word give "a;b". A null word matches nothing.
        if (word != NULL && strcmp(row->keyword, word) == 0) {
            if (!link.empty())
                link += ';';
            link += row->topic;
        }
    }
    // After the loop row stands on the end row, whose topic is the fallback, so that row must stay
    // last.
    return link.empty() ? std::string(row->topic) : link;
}

int ShowFormulaTopics(const char* text)
{
    if (text == NULL || text[0] == '\0')
        return 1;
    g_UiHandlers.ShowHelpALink(text);
    return 0;
}

const char* FindControlHelp(const ControlDescriptor* table, PControl* control)
{
    for (const ControlDescriptor* row = table; row != NULL && row->type != 0; ++row) {
        PControl* shown = row->variable != NULL ? *row->variable : NULL;
        // A container's own text is tried before its nested tables, so it wins over the texts of
        // the controls inside it.
        if (row->helpText != NULL && shown != NULL && shown->Contains(control))
            return row->helpText;
        const char* found = NULL;
        // The type decides how extra is read: an array of pages ended by a null table for a tab
        // control, one control table for a panel.
        if (row->type == CT_TABCONTROL) {
            for (const TabPageEntry* page = static_cast<const TabPageEntry*>(row->extra);
                 found == NULL && page != NULL && page->table != NULL; ++page)
                found = FindControlHelp(page->table, control);
        } else if (row->type == CT_PANEL) {
            found = FindControlHelp(static_cast<const ControlDescriptor*>(row->extra), control);
        }
        if (found != NULL)
            return found;
    }
    return NULL;
}

const char* ControlHelpText(PFrameWindow* owner, PControl* control)
{
    PFrameWindow* window = NULL;
    const ControlDescriptor* table = NULL;
    // A window can come up under several indexes, so a table without a text for the control does
    // not end the search.
    for (int i = 0; owner != NULL && g_UiHandlers.ToolWindowRow(i, &window, &table); i++)
        if (window == owner)
            if (const char* text = FindControlHelp(table, control))
                return text;
    return NULL;
}

namespace {

void FindHelp(HELPINFO* info)
{
    PTypedObject* object = WindowObject((HWND)info->hItemHandle);
    // The range check must come before the cast: a frame window (1000) is no PControl and goes on
    // to the window help.
    if (object != NULL && object->typeId >= CT_FIRST_CONTROL && object->typeId <= CT_LAST_CONTROL) {
        PControl* control = static_cast<PControl*>(object);
        PFrameWindow* owner = control->GetOwner();
        if (owner != NULL && owner->windowId == WID_COMPILER) {
            char word[256];
            if (g_UiHandlers.FormulaWordAtCaret(control, word, sizeof(word))) {
                ShowFormulaTopics(FormulaHelpLink(word).c_str());
                return;
            }
        }
        if (owner != NULL && g_UiHandlers.ShowControlHelp(owner, control, info))
            return;
    }
    // The window asked about goes along: a null window means a menu item.
    HWND window = (HWND)info->hItemHandle;
    g_UiHandlers.ShowWindowHelp(window != NULL ? window : GetDesktopWindow(), (int)info->dwContextId);
}

}  // namespace

void GetAHelp(HELPINFO* info)
{
    GuardedReport("GetAHelp", false, [&] { FindHelp(info); });
}

void AnswerHelpRequest(HELPINFO* info)
{
    if (info->iContextType == HELPINFO_MENUITEM)
        g_UiHandlers.ShowWindowHelp(NULL, info->iCtrlId);
    else
        GetAHelp(info);
}
