// spxui rows: every bound row of the tool windows, from the binder's own
// lists once start-up has linked them, one line each:
//   WINDOW WINDOWID CONTROL CONVERSION TYPES "TITLE"
// WINDOW is what spxui edit takes for it ("Parameters" for a parameter
// window, which the fractal's type chooses; else the window's name, or its
// id where it has none), TYPES the fractal types whose parameter window
// holds the row, comma-separated ("-" for the other windows). A row held
// by several windows has a line for each; a row no tool window holds has
// WINDOW "?" and WINDOWID 0. The lines follow the binder's lists in order.
// The rows a formula slot makes at run time follow, for the fractals given
// with --entry or --type: each parameter window is opened on its fractal
// and every page of its main tab control shown, as clicks on the tabs do;
// then each kind of control the slots' rows bound (the parameter's type or
// header row, the control's part in the row, its class) has one line, the
// same six fields and "formula=KIND part=N class=CLASS".
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "TableWindow.h"
#include "app/HandlerBindings.h"
#include "app/ServiceBindings.h"
#include "calc/task/RecordingTask.h"
#include "compiler/FormulaSymbol.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "formulas/FormulaLoader.h"
#include "foundation/MessageBox.h"
#include "tools/common/FractalDump.h"
#include "files/entry/EntryTypeNames.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/widgets/TabControl.h"

namespace {

const char* ConversionName(int value)
{
    static const char* const kNames[] = {
        "BV_INT",    "BV_DOUBLE", "BV_DECIMAL", "BV_CHECK", "BV_BYTE_CHECK", "BV_CHOICE",     "BV_CHOICE_FROM_1",
        "BV_TYPED_NUMBER", "BV_NAME", "BV_SWATCH", "BV_PRESS", "BV_RADIO",  "BV_LISTED_INT", "BV_FORMULA", "BV_PICK",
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

// The fractal a formula-row listing is made for: an entry of a parameter
// file or a new fractal of a type.
struct FormulaSource {
    const char* file = nullptr;
    const char* entry = nullptr;
    int type = -1;
};

// What a formula row is: its parameter's type, or the function or
// transformation header row it is.
std::string FormulaRowKind(const FormulaSlotControls* row)
{
    if (row->kind == FORMULA_ROW_LIST)
        return row->rowId == FORMULA_ROW_NAME      ? "header-name"
               : row->rowId == FORMULA_ROW_BUTTONS ? "header-formula"
                                                   : "header-pair";
    if (row->kind == FORMULA_ROW_FUNCTION)
        return "function";
    if (row->kind == FORMULA_ROW_MERGE_FUNCTION)
        return "merge-function";
    return DataTypeName(row->kind);
}

// Opens the parameter window of the source's fractal, shows each page of
// its main tab control and prints a line for each kind of bound control
// the formula slots made that no line has named yet; false after the
// reason was printed.
bool PrintFormulaRows(const FormulaSource& source, std::set<std::string>* listed)
{
    Fractal* fractal = source.file != nullptr ? ReadEntryFractal(source.file, source.entry)
                                              : new Fractal(source.type, 0);
    if (fractal == nullptr)
        return false;
    FractalFolder* folder = new FractalFolder("C:\\spxui", "Rows.par", FOLDER_PARAMETERS, false, false);
    folder->AddFractal(fractal, false);
    folder->currentFractal = fractal;
    CurrentFolder = folder;
    if (!AttachRecordingTask(fractal)) {
        fprintf(stderr, "spxui: no task for the fractal\n");
        return false;
    }
    const int type = fractal->header->Type;
    const int windowId = ParameterWindowOfType(type);
    ToolWindowEntry* entry = FindToolWindowEntry(windowId);
    if (entry == nullptr || entry->controlTable == nullptr) {
        fprintf(stderr, "spxui: the type %s has no parameter window\n", TypeName(type).c_str());
        return false;
    }
    CloseToolWindows();
    OpenToolWindow(windowId);
    Pump();
    const ControlDescriptor* tab = entry->controlTable;
    while (tab->type != 0 && !(tab->type == CT_TABCONTROL && tab->variable != nullptr && *tab->variable != nullptr))
        tab++;
    const std::string types = TypesOf(windowId);
    const char* title = entry->definition->title != nullptr ? entry->definition->title : "";
    for (const TabPageEntry* page = tab->type != 0 ? static_cast<const TabPageEntry*>(tab->extra) : nullptr;
         page != nullptr && page->caption != nullptr; page++) {
        HandleTabChanged(*tab->variable, tab->id, page->pageIndex);
        Pump();
        // Slot ids run to FORMULA_SLOT_ID_SPAN apart; a type has few of them.
        for (int slot = 0; slot < 10; slot++)
            for (const FormulaSlotControls* row = FormulaSlotList(type, slot) != nullptr ? *FormulaSlotList(type, slot)
                                                                                        : nullptr;
                 row != nullptr; row = row->next)
                for (int part = 0; part < FORMULA_ROW_CONTROLS; part++) {
                    const PControl* control = row->controls[part];
                    if (control == nullptr || control->row == nullptr || control->row->binding == nullptr)
                        continue;
                    const std::string kind = "formula=" + FormulaRowKind(row) + " part=" + std::to_string(part) +
                                             " class=" + ControlTypeName(control->typeId);
                    if (!listed->insert(std::to_string(windowId) + " " + kind).second)
                        continue;
                    printf("Parameters %d %d %s %s \"%s\" %s\n", windowId, control->row->id,
                           ConversionName(control->row->binding->value), types.c_str(), title, kind.c_str());
                }
    }
    CloseToolWindows();
    Pump();
    return true;
}

const char kRowsUsage[] = "usage: spxui rows [--entry FILE NAME | --type TYPE]... [--path DIRS]\n";

}  // namespace

int RunRowsCommand(int argc, char** argv)
{
    std::vector<FormulaSource> sources;
    const char* path = nullptr;
    for (int i = 0; i < argc; i++) {
        FormulaSource source;
        if (strcmp(argv[i], "--entry") == 0 && i + 2 < argc) {
            source.file = argv[++i];
            source.entry = argv[++i];
        } else if (strcmp(argv[i], "--type") == 0 && i + 1 < argc && (source.type = FindEntryType(argv[i + 1])) >= 0) {
            i++;
        } else if (strcmp(argv[i], "--path") == 0 && i + 1 < argc) {
            path = argv[++i];
            continue;
        } else {
            fprintf(stderr, "spxui: rows does not take \"%s\"\n%s", argv[i], kRowsUsage);
            return 2;
        }
        sources.push_back(source);
    }
    BindApplicationServices();
    if (!sources.empty()) {
        g_MessageBoxAnswerer = [](UINT, const char*, const char*) { return IDOK; };
        PrepareDocumentEngine();
        if (path != nullptr)
            LoadFormulaSearchPath(path);
    }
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
    std::set<std::string> listed;
    for (const FormulaSource& source : sources)
        if (!PrintFormulaRows(source, &listed))
            return 2;
    return 0;
}
