// spxui layout WINDOW [--type TYPE] [--page N] [--tab ID=N] [--font
// FACE,POINTS] [--size WxH] [--docked] [--entry FILE NAME [--path DIRS]]:
// one tool window of the program
// opened through the tool-window manager (its control table built by the
// panel builder, placed by the grid engine), docked in a dock container with
// --docked, its client resized as WM_SIZE does with --size, a page of its
// main tab control or of any tab control shown (built, the others'
// controls deleted) as a click on the tab does; prints every shown control
// in creation order (a panel's table after the panel, a tab page's table
// after the table that holds the tab control) and the minimum size that
// sizing the window from a 10 x 10 rectangle gives. The placements live in
// memory, so nothing of the registry changes. With --entry the window is
// filled from that entry of a parameter file (the current fractal, with a
// task that only records) by the program's own refresh functions, and each
// line ends with the value the control shows. A served spxui runs layout
// after layout: each closes what it opened before the next.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "TableWindow.h"
#include "app/HandlerBindings.h"
#include "app/ServiceBindings.h"
#include "calc/task/RecordingTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "formulas/FormulaLoader.h"
#include "foundation/MessageBox.h"
#include "files/entry/EntryTypeNames.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/RequestRouting.h"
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
#include "ui/controls/ComboBox.h"
#include "ui/controls/GroupFrame.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/PaintedPanels.h"
#include "ui/widgets/TabControl.h"

namespace {

std::map<std::string, DWORD> g_Registry;
// With --entry: each line ends with the control's value.
bool g_WithValues = false;

int Bad(const char *why) {
  fprintf(stderr, "spxui layout: %s\n", why);
  return 2;
}

// The row of WINDOW: its id, its internal name, its title or the name of
// its placement.
ToolWindowEntry *FindRow(const char *window) {
  const int id = atoi(window);
  for (ToolWindowEntry *row = ToolWindowTable(); row->windowId != 0; row++) {
    const WindowDefinition *d = row->definition;
    if ((id != 0 && row->windowId == id) || _stricmp(row->name, window) == 0 ||
        _stricmp(d->title, window) == 0 ||
        _stricmp(row->placement, window) == 0)
      return row;
  }
  return NULL;
}

PControl *ControlOfRow(const ControlDescriptor *row) {
  return row->variable != NULL ? *row->variable : NULL;
}

// Shown within the tool window: the control and every window between it
// and the tool window have WS_VISIBLE (the tool window itself is not shown
// by this command). A group frame is shown with its edges; another control
// without a window of its own counts as shown.
bool ShownIn(const PControl *control, HWND window) {
  HWND own = control->hwnd;
  if (own == NULL && control->typeId == CT_GROUPFRAME) {
    const PGroupFrame *frame = static_cast<const PGroupFrame *>(control);
    for (const PNop *edge : {frame->topEdge, frame->leftEdge, frame->rightEdge,
                             frame->bottomEdge})
      if (edge != NULL && own == NULL)
        own = edge->hwnd;
  }
  for (HWND w = own; w != NULL && w != window; w = GetParent(w))
    if ((GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) == 0)
      return false;
  return true;
}

// The caption as the layouts write it: a line break as \n, a quote as \".
std::string Escaped(const char *caption) {
  std::string text;
  for (const char *c = caption != NULL ? caption : ""; *c != '\0'; c++) {
    if (*c == '\n')
      text += "\\n";
    else if (*c == '"')
      text += "\\\"";
    else
      text += *c;
  }
  return text;
}

std::string WindowText(HWND hwnd) {
  char text[1024] = "";
  if (hwnd != NULL)
    GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// What a control shows: a field's text, a combo box's or list's selected
// text, 1 or 0 for a check box or radio button, the shown page of a tab
// control, a list view's rows; empty for the others.
std::string ValueOf(const PControl *control) {
  HWND hwnd = control->hwnd;
  char text[1024] = "";
  switch (control->typeId) {
  case CT_CHECKBOX:
  case CT_RADIOBUTTON:
    return SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? "1" : "0";
  case CT_TABCONTROL:
    return std::to_string(
        static_cast<const PTabControl *>(control)->GetCurSel());
  case CT_COMBOBOX: {
    const int item = (int)SendMessageA(hwnd, CB_GETCURSEL, 0, 0);
    if (item < 0)
      return WindowText(hwnd);
    if (SendMessageA(hwnd, CB_GETLBTEXTLEN, item, 0) < (LRESULT)sizeof text)
      SendMessageA(hwnd, CB_GETLBTEXT, item, (LPARAM)text);
    return text;
  }
  case CT_LISTBOX: {
    const int item = (int)SendMessageA(hwnd, LB_GETCURSEL, 0, 0);
    if (item >= 0 &&
        SendMessageA(hwnd, LB_GETTEXTLEN, item, 0) < (LRESULT)sizeof text)
      SendMessageA(hwnd, LB_GETTEXT, item, (LPARAM)text);
    return text;
  }
  case CT_LISTVIEW: {
    // Every row, its columns joined by "|", the rows by line breaks.
    std::string rows;
    const int count = (int)SendMessageA(hwnd, LVM_GETITEMCOUNT, 0, 0);
    HWND header = (HWND)SendMessageA(hwnd, LVM_GETHEADER, 0, 0);
    const int columns =
        header != NULL ? (int)SendMessageA(header, HDM_GETITEMCOUNT, 0, 0) : 1;
    for (int r = 0; r < count; r++) {
      for (int c = 0; c < columns; c++) {
        LVITEMA item = {};
        item.iSubItem = c;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        text[0] = '\0';
        SendMessageA(hwnd, LVM_GETITEMTEXTA, r, (LPARAM)&item);
        rows += std::string(c > 0 ? "|" : r > 0 ? "\n" : "") + text;
      }
    }
    return rows;
  }
  case CT_NUMBERSLIDER: {
    const PNumberSlider *slider = static_cast<const PNumberSlider *>(control);
    return slider->edit != NULL ? WindowText(slider->edit->hwnd) : "";
  }
  case CT_NUMBEREDIT:
  case CT_EDIT:
  case CT_TEXTFIELD:
  case CT_DISPLAYFIELD:
  case CT_RICHEDIT:
    return WindowText(hwnd);
  default:
    return "";
  }
}

void PrintControl(const ControlDescriptor *row, const PControl *control) {
  long x = control->x, y = control->y, w = control->width, h = control->height;
  if (control->hwnd != NULL) {
    RECT r;
    GetWindowRect(control->hwnd, &r);
    MapWindowPoints(NULL, GetParent(control->hwnd), (POINT *)&r, 2);
    x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
  }
  printf("id=%d class=%s x=%ld y=%ld w=%ld h=%ld text=\"%s\"", row->id,
         ControlTypeName(row->type), x, y, w, h, Escaped(row->caption).c_str());
  if (g_WithValues)
    printf(" value=\"%s\"", Escaped(ValueOf(control).c_str()).c_str());
  printf("\n");
}

// The table of the page a tab control shows, null when none is shown or
// the page is filled by code.
const ControlDescriptor *ShownPageTable(const ControlDescriptor *row) {
  PTabControl *tab = static_cast<PTabControl *>(ControlOfRow(row));
  const int shown = tab->GetCurSel();
  for (const TabPageEntry *page = static_cast<const TabPageEntry *>(row->extra);
       page != NULL && page->caption; page++)
    if (page->pageIndex == shown)
      return page->table;
  return NULL;
}

void PrintTable(const ControlDescriptor *table, HWND window) {
  for (const ControlDescriptor *row = table; row->type != 0; row++) {
    PControl *control = ControlOfRow(row);
    if (control == NULL || !ShownIn(control, window))
      continue;
    PrintControl(row, control);
    if (row->type == CT_PANEL)
      PrintTable(static_cast<const ControlDescriptor *>(row->extra), window);
  }
  for (const ControlDescriptor *row = table; row->type != 0; row++) {
    PControl *control = ControlOfRow(row);
    if (row->type != CT_TABCONTROL || control == NULL ||
        !ShownIn(control, window))
      continue;
    if (const ControlDescriptor *page = ShownPageTable(row))
      PrintTable(page, window);
  }
}

// The row of the tab control with id among the built controls of a table,
// its panels and its shown pages.
const ControlDescriptor *FindTabRow(const ControlDescriptor *table, int id) {
  for (const ControlDescriptor *row = table; row != NULL && row->type != 0;
       row++) {
    if (ControlOfRow(row) == NULL)
      continue;
    if (row->type == CT_TABCONTROL && row->id == id)
      return row;
    const ControlDescriptor *inner =
        row->type == CT_PANEL
            ? static_cast<const ControlDescriptor *>(row->extra)
        : row->type == CT_TABCONTROL ? ShownPageTable(row)
                                     : NULL;
    if (const ControlDescriptor *found = FindTabRow(inner, id))
      return found;
  }
  return NULL;
}

// The main tab control of a window: the first shown one of its main table
// (the 3D window has two in one cell, one per 3D mode).
const ControlDescriptor *MainTabRow(const ControlDescriptor *table,
                                    HWND window) {
  for (const ControlDescriptor *row = table; row->type != 0; row++)
    if (row->type == CT_TABCONTROL && ControlOfRow(row) != NULL &&
        ShownIn(ControlOfRow(row), window))
      return row;
  return NULL;
}

// Shows page n of a tab control row as a click on its tab does; false when
// the control has no such page.
bool ShowPage(const ControlDescriptor *row, int n) {
  for (const TabPageEntry *page = static_cast<const TabPageEntry *>(row->extra);
       page != NULL && page->caption; page++) {
    if (page->pageIndex == n) {
      // With a fractal the window fills the page as after a click on its
      // tab.
      if (g_WithValues)
        HandleTabChanged(ControlOfRow(row), row->id, n);
      else
        static_cast<PTabControl *>(ControlOfRow(row))->SelectPage(n);
      return true;
    }
  }
  return false;
}

int ShowLayout(int argc, char **argv) {
  if (argc < 1)
    return Bad("no window named");
  const char *face = "Tahoma";
  int points = 8, width = 0, height = 0, page = -1, type = -1;
  bool docked = false;
  const char *entryFile = NULL, *entryName = NULL, *path = NULL;
  std::vector<std::pair<int, int>> tabs;
  static char faceBuffer[64];
  for (int i = 1; i < argc; i++) {
    const char *value = i + 1 < argc ? argv[i + 1] : NULL;
    if (strcmp(argv[i], "--docked") == 0) {
      docked = true;
      continue;
    }
    if (value == NULL)
      return Bad("an option without its value");
    if (strcmp(argv[i], "--entry") == 0) {
      if (i + 2 >= argc)
        return Bad("--entry takes FILE NAME");
      entryFile = argv[i + 1];
      entryName = argv[i + 2];
      i += 2;
      continue;
    }
    if (strcmp(argv[i], "--size") == 0) {
      if (sscanf(value, "%dx%d", &width, &height) != 2 || width <= 0 ||
          height <= 0)
        return Bad("--size takes WxH");
    } else if (strcmp(argv[i], "--font") == 0) {
      if (sscanf(value, "%63[^,],%d", faceBuffer, &points) != 2)
        return Bad("--font takes FACE,POINTS");
      face = faceBuffer;
    } else if (strcmp(argv[i], "--page") == 0) {
      char *end = NULL;
      page = (int)strtol(value, &end, 10);
      if (*end != '\0' || page < 0)
        return Bad("--page takes a page number");
    } else if (strcmp(argv[i], "--tab") == 0) {
      int id = 0, n = 0;
      char rest = 0;
      if (sscanf(value, "%d=%d%c", &id, &n, &rest) != 2 || n < 0)
        return Bad("--tab takes ID=N");
      tabs.push_back(std::make_pair(id, n));
    } else if (strcmp(argv[i], "--path") == 0) {
      path = value;
    } else if (strcmp(argv[i], "--type") == 0) {
      type = FindEntryType(value);
      if (type < 0)
        return Bad("unknown fractal type");
    } else {
      return Bad("unknown option");
    }
    i++;
  }
  ToolWindowEntry *row = FindRow(argv[0]);
  if (row == NULL)
    return Bad("no tool window of that name");
  if (type >= 0 && row->definition->slot == &g_ParameterWindow) {
    row = FindToolWindowEntry(ParameterWindowOfType(type));
    if (row == NULL)
      return Bad("the type has no parameter window");
  }
  if (row->controlTable == NULL)
    return Bad("the window has no control table");
  if (path != NULL && entryFile == NULL)
    return Bad("--path goes with --entry");
  // The fractal the window shows: the program's services and handlers
  // fill it; message boxes answer by themselves.
  Fractal *fractal = NULL;
  if (entryFile != NULL) {
    BindApplicationServices();
    g_MessageBoxAnswerer = [](UINT, const char *, const char *) { return IDOK; };
    PrepareDocumentEngine();
    if (path != NULL)
      LoadFormulaSearchPath(path);
    fractal = ReadEntryFractal(entryFile, entryName);
    if (fractal == NULL)
      return 2;
    if (row->definition->slot == &g_ParameterWindow) {
      row = FindToolWindowEntry(ParameterWindowOfType(fractal->header->Type));
      if (row == NULL || row->controlTable == NULL)
        return Bad("the type has no parameter window");
    }
    g_WithValues = true;
  }

  if (!StartToolkit(face, points))
    return 2;
  if (fractal != NULL)
    BindApplicationHandlers();
  g_UiHandlers.GetRegistryDword = [](const char *key, const char *name,
                                     DWORD *value) {
    auto found = g_Registry.find(std::string(key) + "/" + name);
    *value = found != g_Registry.end() ? found->second : 0;
    return found != g_Registry.end() ? 0 : 1;
  };
  g_UiHandlers.SetRegistryDword = [](const char *key, const char *name,
                                     DWORD value) {
    g_Registry[std::string(key) + "/" + name] = value;
    return 0;
  };
  BindToolWindowHandlers();
  if (!BuildWindowLayouts())
    return Bad("the layouts could not be built");
  PFrameWindow *frame = new PFrameWindow("spxui", WID_MAIN, WT_MAIN, true,
                                         false, 0, 0, 1000, 800, false, false);
  g_Toolkit.mainFrame = frame;
  g_DragWindow = new PFrameWindow(NULL, WID_DRAG, WT_POPUP, false, false, 0, 0,
                                  10, 10, false, false);
  const std::string placement =
      std::string("Windows\\") + row->placement + "/isAttached";
  g_Registry[placement] = docked ? 1 : 0;
  if (docked)
    CreateDockContainer();
  // With no fractal open, the manager's parameter path would close the
  // shared parameter window again: that window is made from its table
  // directly, as the manager makes it for a fractal of the type.
  if (fractal != NULL) {
    FractalFolder *folder = new FractalFolder(
        "C:\\spxui", "Layout.par", FOLDER_PARAMETERS, false, false);
    folder->AddFractal(fractal, false);
    folder->currentFractal = fractal;
    CurrentFolder = folder;
    if (!AttachRecordingTask(fractal))
      return Bad("no task for the fractal");
    OpenToolWindow(row->windowId);
  } else if (row->definition->slot == &g_ParameterWindow) {
    CreateToolWindow(row->definition, row->controlTable, NULL, NULL);
  } else {
    OpenToolWindow(row->windowId);
  }
  PFrameWindow *window = *row->definition->slot;
  if (window == NULL)
    return Bad("the window could not be opened");
  const ControlDescriptor *table = row->controlTable;
  if (page >= 0) {
    const ControlDescriptor *tab = MainTabRow(table, window->hwnd);
    if (tab == NULL)
      return Bad("the window has no tab pages");
    if (!ShowPage(tab, page))
      return Bad("the window has no such page");
  }
  for (const std::pair<int, int> &t : tabs) {
    const ControlDescriptor *tab = FindTabRow(table, t.first);
    if (tab == NULL)
      return Bad("no tab control of that id is shown");
    if (!ShowPage(tab, t.second))
      return Bad("the tab control has no such page");
  }
  if (width > 0)
    ResizeWindowContents(window, width, height);
  PrintTable(table, window->hwnd);
  RECT size = {0, 0, 10, 10};
  ApplyMinimumWindowSize(window, WMSZ_BOTTOMRIGHT, &size);
  printf("min w=%ld h=%ld\n", size.right - size.left, size.bottom - size.top);
  return 0;
}

// What a layout leaves behind for the next command of a served spxui: its
// windows, the dock container, the fractal and its folder, the placements
// it wrote.
void ForgetLayout() {
  CloseToolWindows();
  delete g_DockContainer;
  delete g_DragWindow;
  g_DragWindow = NULL;
  delete g_Toolkit.mainFrame;
  g_Toolkit.mainFrame = NULL;
  if (FractalFolder *folder = CurrentFolder) {
    for (ListNode *n = folder->fractals.GetHead(); n != NULL; n = n->next)
      FreeRecordingTask(static_cast<Fractal *>(n));
    DeleteFolder(folder, false, false);
    CurrentFolder = NULL;
  }
  Pump();
  g_Registry.clear();
  g_WithValues = false;
}

} // namespace

int RunLayoutCommand(int argc, char **argv) {
  const MessageBoxAnswerer answerer = g_MessageBoxAnswerer.Get();
  const int code = ShowLayout(argc, argv);
  fflush(stdout);
  // On its own, the process leaves its windows to its end: destroying them
  // one by one only waits for the display to withdraw them.
  if (!ServingCommands())
    ExitProcess(code);
  ForgetLayout();
  g_MessageBoxAnswerer = answerer;
  return code;
}
