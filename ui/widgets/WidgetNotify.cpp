// Routing of the widgets' WM_NOTIFY codes.
#include "ui/widgets/WidgetNotify.h"

#include <commctrl.h>

#include "ui/Control.h"
#include "ui/TreeView.h"
#include "ui/UiHandlers.h"
#include "ui/widgets/ListView.h"
#include "ui/widgets/TabControl.h"
#include "ui/widgets/TreeDrag.h"

// Turns a WM_NOTIFY message into a call on the program's handlers, the list view or the tree drag.
// The sender's window gives its object, and the object's typeId is checked before any use as a
// particular control, since the code alone does not prove who sent it. True means the notification
// was taken; *result is 0 on every path, which lets a tree item expand and leaves a renamed
// label's text to the handler.
bool RouteWidgetNotification(const NMHDR* header, LRESULT* result)
{
    *result = 0;
    PTypedObject* object = WindowObject(header->hwndFrom);
    if (object == NULL)
        return false;
    PControl* control = static_cast<PControl*>(object);
    switch (header->code) {
    case LVN_COLUMNCLICK:
        if (object->typeId != CT_LISTVIEW)
            return false;
        static_cast<PListView*>(control)->SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
        return true;
    case TCN_SELCHANGE:
        if (object->typeId != CT_TABCONTROL)
            return false;
        // The notification carries no tab index, so the control is asked for its current one.
        g_UiHandlers.TabChanged(control, control->controlId, (int)SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0));
        return true;
    case TVN_ENDLABELEDITA: {
        const NMTVDISPINFOA* edit = reinterpret_cast<const NMTVDISPINFOA*>(header);
        // The text is null when the edit was cancelled; that still counts as taken but renames
        // nothing.
        if (object->typeId == CT_TREEVIEW && edit->item.pszText != NULL)
            g_UiHandlers.TreeItemRenamed(reinterpret_cast<ListNode*>(edit->item.lParam), edit->item.pszText);
        return object->typeId == CT_TREEVIEW;
    }
    case TVN_BEGINDRAGA:
        if (object->typeId != CT_TREEVIEW)
            return false;
        TreeDragBegin(static_cast<PTreeView*>(control), reinterpret_cast<const NMTREEVIEWA*>(header));
        return true;
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDEDA: {
        const NMTREEVIEWA* tree = reinterpret_cast<const NMTREEVIEWA*>(header);
        if (object->typeId != CT_TREEVIEW)
            return false;
        // The last argument is true before the item expands or collapses and false afterwards.
        if (tree->itemNew.hItem != NULL)
            g_UiHandlers.TreeItemExpanded(control, reinterpret_cast<ListNode*>(tree->itemNew.lParam), (int)tree->action,
                    header->code == (UINT)TVN_ITEMEXPANDINGA);
        return true;
    }
    case TVN_SELCHANGEDA: {
        const NMTREEVIEWA* tree = reinterpret_cast<const NMTREEVIEWA*>(header);
        if (object->typeId != CT_TREEVIEW)
            return false;
        // TVC_UNKNOWN marks a selection made by neither mouse nor keyboard, such as the one that
        // restores the dragged item when a tree drag finishes.
        g_UiHandlers.TreeSelectionChanged(control->controlId,
                tree->itemNew.hItem != NULL ? reinterpret_cast<ListNode*>(tree->itemNew.lParam) : NULL,
                tree->action != TVC_UNKNOWN);
        return true;
    }
    }
    return false;
}
