// spxui layout WINDOW [--type TYPE] [--page N] [--font FACE,POINTS]
// [--size WxH] [--docked]: one tool window of the program opened through
// the tool-window manager (its control table built by the panel builder),
// docked in a dock container with --docked, its client resized as WM_SIZE
// does with --size; prints each control of its table and the minimum size
// that sizing the window from a 10 x 10 rectangle gives. The placements
// live in memory, so nothing of the registry changes.
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "Commands.h"
#include "files/entry/EntryTypeNames.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/ChildSizing.h"
#include "ui/DockContainer.h"
#include "ui/Font.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowClasses.h"
#include "ui/WindowPlacement.h"

namespace {

std::map<std::string, DWORD> g_Registry;

int Bad(const char* why)
{
    fprintf(stderr, "spxui layout: %s\n", why);
    return 2;
}

// The row of WINDOW: its id, its internal name, its title or the name of
// its placement.
ToolWindowEntry* FindRow(const char* window)
{
    const int id = atoi(window);
    for (ToolWindowEntry* row = ToolWindowTable(); row->windowId != 0; row++) {
        const WindowDefinition* d = row->definition;
        if ((id != 0 && row->windowId == id) || _stricmp(row->name, window) == 0 ||
            _stricmp(d->title, window) == 0 || _stricmp(row->placement, window) == 0)
            return row;
    }
    return NULL;
}

const char* ClassName(int type)
{
    switch (type) {
    case CT_LISTBOX: return "PListBox";
    case CT_FORMULAEDITOR: return "PFormulaEditor";
    case CT_TABCONTROL: return "PTabControl";
    case CT_TREEVIEW: return "PTreeView";
    case CT_NOP: return "PNop";
    case CT_TIP: return "PTip";
    case CT_PANEL: return "PPanel";
    }
    return "PControl";
}

void PrintControl(const PControl* control)
{
    RECT r;
    GetWindowRect(control->hwnd, &r);
    MapWindowPoints(NULL, GetParent(control->hwnd), (POINT*)&r, 2);
    char text[200] = "";
    GetWindowTextA(control->hwnd, text, sizeof text);
    printf("id=%d class=%s x=%ld y=%ld w=%ld h=%ld text=\"%s\"\n", control->controlId, ClassName(control->typeId),
           r.left, r.top, r.right - r.left, r.bottom - r.top, text);
}

}  // namespace

int RunLayoutCommand(int argc, char** argv)
{
    if (argc < 1)
        return Bad("no window named");
    const char* face = "Tahoma";
    int points = 8, width = 0, height = 0, page = -1, type = -1;
    bool docked = false;
    static char faceBuffer[64];
    for (int i = 1; i < argc; i++) {
        const char* value = i + 1 < argc ? argv[i + 1] : NULL;
        if (strcmp(argv[i], "--docked") == 0) {
            docked = true;
            continue;
        }
        if (value == NULL)
            return Bad("an option without its value");
        if (strcmp(argv[i], "--size") == 0) {
            if (sscanf(value, "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
                return Bad("--size takes WxH");
        } else if (strcmp(argv[i], "--font") == 0) {
            if (sscanf(value, "%63[^,],%d", faceBuffer, &points) != 2)
                return Bad("--font takes FACE,POINTS");
            face = faceBuffer;
        } else if (strcmp(argv[i], "--page") == 0) {
            page = atoi(value);
        } else if (strcmp(argv[i], "--type") == 0) {
            type = FindEntryType(value);
            if (type < 0)
                return Bad("unknown fractal type");
        } else {
            return Bad("unknown option");
        }
        i++;
    }
    ToolWindowEntry* row = FindRow(argv[0]);
    if (row == NULL)
        return Bad("no tool window of that name");
    if (type >= 0 && row->definition->slot == &g_ParameterWindow) {
        row = FindToolWindowEntry(ParameterWindowOfType(type));
        if (row == NULL)
            return Bad("the type has no parameter window");
    }
    if (row->controlTable == NULL) {
        fprintf(stderr, "spxui layout: the window \"%s\" has no control table yet\n", row->definition->title);
        return 1;
    }
    if (page >= 0 && row->controlTable->type != CT_TABCONTROL)
        return Bad("the window has no tab pages");

    HINSTANCE instance = GetModuleHandleA(NULL);
    InitToolkit(instance);
    if (RegisterWindowClasses(instance) != 0)
        return Bad("the window classes could not be registered");
    CreateToolkitFonts(face, points);
    g_UiHandlers.GetRegistryDword = [](const char* key, const char* name, DWORD* value) {
        auto found = g_Registry.find(std::string(key) + "/" + name);
        *value = found != g_Registry.end() ? found->second : 0;
        return found != g_Registry.end() ? 0 : 1;
    };
    g_UiHandlers.SetRegistryDword = [](const char* key, const char* name, DWORD value) {
        g_Registry[std::string(key) + "/" + name] = value;
        return 0;
    };
    BindToolWindowHandlers();
    if (!BuildWindowLayouts())
        return Bad("the layouts could not be built");
    PFrameWindow* frame = new PFrameWindow("spxui", WID_MAIN, WT_MAIN, true, false, 0, 0, 1000, 800, false, false);
    g_Toolkit.mainFrame = frame;
    g_DragWindow = new PFrameWindow(NULL, WID_DRAG, WT_POPUP, false, false, 0, 0, 10, 10, false, false);
    const std::string placement = std::string("Windows\\") + row->placement + "/isAttached";
    g_Registry[placement] = docked ? 1 : 0;
    if (docked)
        CreateDockContainer();
    OpenToolWindow(row->windowId);
    PFrameWindow* window = *row->definition->slot;
    if (window == NULL)
        return Bad("the window could not be opened");
    if (width > 0)
        ResizeWindowContents(window, width, height);
    for (const ControlDescriptor* r = row->controlTable; r->type != 0; r++)
        if (r->variable != NULL && *r->variable != NULL)
            PrintControl(*r->variable);
    RECT size = {0, 0, 10, 10};
    ApplyMinimumWindowSize(window, WMSZ_BOTTOMRIGHT, &size);
    printf("min w=%ld h=%ld\n", size.right - size.left, size.bottom - size.top);
    fflush(stdout);
    // Shown windows are left to the process's end: destroying them one by
    // one only waits for the display to withdraw them.
    ExitProcess(0);
}
