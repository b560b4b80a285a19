// spxui rows: every bound row of the tool windows, from the binder's own
// lists once start-up has linked them, one line each:
//   WINDOW WINDOWID CONTROL CONVERSION TYPES "TITLE"
// WINDOW is what spxui edit takes for it ("Parameters" for a parameter
// window, which the fractal's type chooses; else the window's name, or its
// id where it has none), TYPES the fractal types whose parameter window
// holds the row, comma-separated ("-" for the other windows). A row held
// by several windows has a line for each; a row no tool window holds has
// WINDOW "?" and WINDOWID 0. The lines follow the binder's lists in order.
#include <windows.h>
#include <stdio.h>

#include <string>

#include "Commands.h"
#include "TableWindow.h"
#include "app/HandlerBindings.h"
#include "app/ServiceBindings.h"
#include "tools/common/FractalDump.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/PanelBuilder.h"
#include "ui/widgets/TabControl.h"

namespace {

const char* ConversionName(int value)
{
    static const char* const kNames[] = {
        "BV_INT",    "BV_DOUBLE", "BV_DECIMAL", "BV_CHECK", "BV_BYTE_CHECK", "BV_CHOICE",     "BV_CHOICE_FROM_1",
        "BV_TYPED_NUMBER", "BV_NAME", "BV_SWATCH", "BV_PRESS", "BV_RADIO",  "BV_LISTED_INT", "BV_FORMULA",
    };
    return value >= 0 && value < (int)(sizeof kNames / sizeof kNames[0]) ? kNames[value] : "BV_UNKNOWN";
}

// Whether the table, its panels or its tab pages hold the row.
bool Holds(const ControlDescriptor* table, const ControlDescriptor* row)
{
    for (const ControlDescriptor* r = table; r != nullptr && r->type != 0; r++) {
        if (r == row)
            return true;
        if (r->type == CT_PANEL && Holds(static_cast<const ControlDescriptor*>(r->extra), row))
            return true;
        if (r->type == CT_TABCONTROL && r->extra != nullptr)
            for (const TabPageEntry* page = static_cast<const TabPageEntry*>(r->extra); page->caption != nullptr;
                 page++)
                if (Holds(page->table, row))
                    return true;
    }
    return false;
}

// The types whose parameter window is windowId, comma-separated; "-" for
// a window that is no parameter window.
std::string TypesOf(int windowId)
{
    std::string types;
    for (int type = 0; type < 19; type++)
        if (ParameterWindowOfType(type) == windowId)
            types += (types.empty() ? "" : ",") + TypeName(type);
    return types.empty() ? "-" : types;
}

void PrintRow(const ControlDescriptor* row, const ControlBinding& binding)
{
    bool held = false;
    for (ToolWindowEntry* e = ToolWindowTable(); e->windowId != 0; e++) {
        if (!Holds(e->controlTable, row))
            continue;
        held = true;
        const std::string types = TypesOf(e->windowId);
        std::string window = types != "-"                               ? "Parameters"
                             : e->name != nullptr && e->name[0] != '\0' ? e->name
                                                                        : std::to_string(e->windowId);
        const char* title = e->definition->title != nullptr ? e->definition->title : "";
        printf("%s %d %d %s %s \"%s\"\n", window.c_str(), e->windowId, row->id, ConversionName(binding.value),
               types.c_str(), title);
    }
    if (!held)
        printf("? 0 %d %s - \"\"\n", row->id, ConversionName(binding.value));
}

}  // namespace

int RunRowsCommand(int argc, char**)
{
    if (argc != 0) {
        fprintf(stderr, "spxui: rows takes no arguments\nusage: spxui rows\n");
        return 2;
    }
    BindApplicationServices();
    int noFont = 0;
    char** none = nullptr;
    if (!StartToolkitWithFont(&noFont, &none) || !BuildWindowLayouts())
        return 2;
    BindApplicationHandlers();
    int count = 0;
    const BindingList* const* lists = AllBindingLists(&count);
    for (int l = 0; l < count; l++)
        for (int i = 0; i < lists[l]->count; i++) {
            const BoundRow& bound = lists[l]->rows[i];
            // The row the binding was linked into; linking failed start-up
            // already where there is none.
            for (const ControlDescriptor* row = bound.table; row->type != 0; row++)
                if (row->binding == &bound.binding)
                    PrintRow(row, bound.binding);
        }
    return 0;
}
