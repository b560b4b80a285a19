// The shared set-up of spxui's table commands.
#include "TableWindow.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Commands.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/ToolWindows.h"
#include "ui/ControlTableLayout.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowClasses.h"
#include "ui/WindowPlacement.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/ScrollPane.h"
#include "ui/widgets/TabControl.h"

namespace {

// Starts the toolkit, builds a window from a control table and turns the requests of its controls
// into printed lines. A command starts the toolkit first, then makes the window, then binds the
// handlers, and messages reach those through a message loop. The handlers capture nothing, so they
// find their table and window through the pointers kept here. The pointers own nothing: the table
// and the window must live as long as a handler can still run.
const ControlDescriptor* g_PrintedTable = NULL;
PFrameWindow* g_PrintedWindow = NULL;
const ControlDescriptor* g_LaidOutTable = NULL;

// The tab controls of a table show their first pages, as a window shows
// them when it opens.
void ShowFirstPages(const ControlDescriptor* table)
{
    // A row of type 0 ends the table. Both pointers are tested because a row may have no variable,
    // or one whose control is not built. Rows inside panels are not visited.
    for (const ControlDescriptor* row = table; row->type != 0; row++)
        if (row->type == CT_TABCONTROL && row->variable != NULL && *row->variable != NULL)
            static_cast<PTabControl*>(*row->variable)->SelectPage(0);
}

// The first row with the id and a built control gives the text. Without one the window is asked
// for a child with that id, and failing that the text is empty.
std::string EntryText(int id)
{
    if (g_PrintedTable != NULL)
        for (const ControlDescriptor* row = g_PrintedTable; row->type != 0; row++)
            if (row->id == id && row->variable != NULL && *row->variable != NULL) {
                PControl* control = *row->variable;
                // A number slider's text is that of its edit field, so the field is read in its
                // place.
                if (control->typeId == CT_NUMBERSLIDER)
                    control = static_cast<PNumberSlider*>(control)->edit;
                return ControlText(control);
            }
    if (g_PrintedWindow != NULL) {
        // Starts empty, so a missing field gives an empty text; a longer text is cut to fit the
        // buffer.
        char text[TEXT_BUFFER_SIZE] = "";
        HWND field = GetDlgItem(g_PrintedWindow->hwnd, id);
        if (field != NULL)
            GetWindowTextA(field, text, sizeof(text));
        return text;
    }
    return "";
}

void PrintId(const char* what, int id)
{
    printf("%s id=%d\n", what, id);
    // Output to a pipe is buffered, so without the flush a reader would not see the line while the
    // window still runs.
    fflush(stdout);
}

}  // namespace

bool StartToolkit(const char* face, int points)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    g_Toolkit.instance = instance;
    InitToolkit(instance);
    // A served spxui starts the toolkit for each command: the classes stay
    // registered from the first.
    static bool s_registered = false;
    // A failed registration leaves the flag false, so the next start tries again.
    if (!s_registered && RegisterWindowClasses(instance) != 0) {
        fprintf(stderr, "spxui: the window classes could not be registered\n");
        return false;
    }
    s_registered = true;
    CreateToolkitFonts(face, points);
    return true;
}

bool StartToolkitWithFont(int* argc, char*** argv)
{
    char face[64] = "Tahoma";
    int points = 8;
    if (*argc >= 1 && strcmp((*argv)[0], "--font") == 0) {
        const char* value = *argc >= 2 ? (*argv)[1] : "";
        // The last comma divides the value, so a face name may itself hold commas: "Tahoma,10"
        // splits at offset 6 into "Tahoma" and 10.
        const char* comma = strrchr(value, ',');
        // A missing value arrives here as "" and fails for want of a comma. The length test keeps
        // one byte for the terminator, so a face has at most 63 characters. atoi gives 0 for text
        // that is no number, which is refused too.
        if (comma == NULL || comma == value || (size_t)(comma - value) >= sizeof(face) || atoi(comma + 1) <= 0) {
            fprintf(stderr, "spxui: --font FACE,POINTS expected\n");
            return false;
        }
        memcpy(face, value, comma - value);
        face[comma - value] = '\0';
        points = atoi(comma + 1);
        *argc -= 2;
        *argv += 2;
    }
    return StartToolkit(face, points);
}

void Pump()
{
    MSG msg;
    // Returns as soon as the queue is empty; it does not wait for further messages.
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Not by CloseToolWindow: that records the placement, which would reach the
// registry and the windows of later runs.
void CloseToolWindows()
{
    // One zeroed row, whose type 0 ends it at once: the empty table for windows that have none.
    static const ControlDescriptor kNoControls[1] = {};
    for (ToolWindowEntry* e = ToolWindowTable(); e->windowId != 0; e++) {
        // The slot points to the variable holding the open window; null there means there is
        // nothing to destroy.
        if (e->definition->slot == nullptr || *e->definition->slot == nullptr)
            continue;
        const WindowDefinition* definition = e->definition;
        const ControlDescriptor* table = e->controlTable != nullptr ? e->controlTable : kNoControls;
        // The shared parameter window holds the controls of the type its
        // placement links.
        WindowDescriptor* descriptor = definition->descriptor;
        if (definition->slot == &g_ParameterWindow && descriptor != nullptr && descriptor->definition != nullptr) {
            definition = descriptor->definition;
            table = descriptor->controlTable;
        }
        // The formula trees' nodes let go of the window's tree items first.
        if (e->windowId == WID_COMPILER)
            ReleaseCompilerWindowTrees();
        DestroyToolWindow(definition, table, true);
    }
    // Delivers what the destruction left in the queue before the caller goes on.
    Pump();
}

// The caller deletes the window. The file must outlive it, as the layout handler keeps a pointer
// to the file's table.
PFrameWindow* MakeTableWindow(const ControlTableFile& file, bool visible)
{
    PFrameWindow* window = new PFrameWindow("spxui table", 2200, WT_TOOL, true, false, 40, 40, 200, 200, visible,
                                            false);
    window->SetClientSize(file.width, file.height);
    // A docked window lays its controls out under its own caption bar.
    if (file.docked)
        window->windowType = WT_DOCKED;
    // A docked file of 300 by 200 with a caption height of 16 leaves 298 by 182 for the layout.
    window->layoutWidth = file.docked ? file.width - 2 : file.width;
    window->layoutHeight = file.docked ? file.height - g_Toolkit.iCaptionHeight - 2 : file.height;
    // A page built when it is shown lays the window out again.
    g_LaidOutTable = file.Table();
    // Set before the build, so that a layout asked for while the first pages are shown already
    // finds it. There is one table for all owners: making another window replaces it.
    g_UiHandlers.LayoutToolWindow = [](PFrameWindow* owner, int width, int height) {
        LayoutControls(owner, g_LaidOutTable, width, height);
    };
    BuildControls(file.Table(), window, NULL);
    ShowFirstPages(file.Table());
    LayoutControls(window, file.Table(), file.width, file.height);
    if (visible)
        ShowWindow(window->hwnd, SW_SHOW);
    return window;
}

void BindPrintingHandlers(const ControlDescriptor* table, PFrameWindow* window)
{
    g_PrintedTable = table;
    g_PrintedWindow = window;
    // The value passed in is ignored; the text is read back from the control, so the line shows
    // what the field displays.
    g_UiHandlers.HandleEntryChanged = [](PControl*, int source, int id, const EntryValue&, int commit, int unchanged) {
        printf("entry id=%d source=%d commit=%d unchanged=%d text=\"%s\"\n", id, source, commit, unchanged,
               EntryText(id).c_str());
        fflush(stdout);
    };
    g_UiHandlers.ButtonClicked = [](int id) { PrintId("button", id); };
    // A tab click shows its page, built anew, and prints its controls.
    g_UiHandlers.TabChanged = [](PControl* tab, int id, int index) {
        PTabControl* tabControl = static_cast<PTabControl*>(tab);
        // The page is selected before it is asked for, because selecting is what builds it.
        tabControl->SelectPage(index);
        printf("tab id=%d page=%d\n", id, index);
        PScrollPane* page = tabControl->Page(index);
        PrintPageControls(page != NULL ? static_cast<const ControlDescriptor*>(page->pageTable) : NULL);
    };
    g_UiHandlers.HandlePopup = [](int id, HWND) { PrintId("popup", id); };
    g_UiHandlers.ListBoxSelected = [](int id, int) { PrintId("select", id); };
    g_UiHandlers.OnSliderStep = &OnSliderStep;
    g_UiHandlers.OnSliderTrack = &OnSliderTrack;
}

int ReadTableArgument(int argc, char** argv, const char* usage, ControlTableFile* file)
{
    if (argc != 1) {
        fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    std::string error;
    if (!ReadControlTableFile(argv[0], file, &error)) {
        // The error text brings the line number and the reason, so only the file name goes before
        // it.
        fprintf(stderr, "spxui: %s:%s\n", argv[0], error.c_str());
        return 2;
    }
    return 0;
}
