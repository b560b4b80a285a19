// spxui edit: one edit of a tool window as a user makes it, on a fractal
// whose task only records the commands it is sent. The window is opened
// for a new fractal of a type or for an entry of a parameter file, the
// control is found by its id or the label text of its row (its tab page
// shown first) and given the value; then the fractal's changed dump lines,
// the undo label and steps and the last command of the task are printed.
// A button is clicked (VALUE click), a check box or radio button set to 1
// or 0 (clicked only when its state differs); WINDOW "-" sends one of the
// fixed command ids as the menu does, without a window. Message boxes take
// the --answer (else their default button), file requesters the --file
// (else they are cancelled); a rich edit takes its text and loses the focus
// (\n is a line break). With --refresh the window is then filled from
// the fractal again and what the control shows is printed (shown=...).
// --formulas loads an IFS or L-system file for the formula editors (what
// its reader would say in the message window printed as "message TEXT");
// the fractal's folder is then listed, as the formulas reach their fractals
// through the folder list.
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "Commands.h"
#include "TableWindow.h"
#include "app/HandlerBindings.h"
#include "app/ServiceBindings.h"
#include "animation/CurrentAnimation.h"
#include "calc/task/RecordingTask.h"
#include "compiler/CompileHost.h"
#include "compiler/FormulaCompiler.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "foundation/Buffers.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "files/ImageFilterFile.h"
#include "files/entry/EntryHead.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryTypeNames.h"
#include "tools/common/FractalDump.h"
#include "tools/common/RenderSupport.h"
#include "files/entry/ParameterFile.h"
#include "files/formulafiles/IfsFile.h"
#include "files/formulafiles/LSystemFile.h"
#include "foundation/FileUtil.h"
#include "foundation/List.h"
#include "files/formulafiles/FormulaFiles.h"
#include "foundation/MessageBox.h"
#include "formulas/FormulaLoader.h"
#include "toolwindows/ColourCycling.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/SizeButtons.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/MessageBox.h"
#include "ui/FrameWindow.h"
#include "ui/PanelBuilder.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"
#include "ui/controls/TrackBar.h"
#include "ui/PopupHolders.h"
#include "ui/WindowPlacement.h"
#include "ui/widgets/ColorChooser.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/TabControl.h"

namespace {

const char* const kUsage =
    "spxui edit WINDOW CONTROL VALUE [--type TYPE] [--entry FILE NAME] [--path DIRS] [--keys|--paste] [--drag V,V...] "
    "[--browse FILE\\ENTRY] [--shift] [--answer yes|no|ok|cancel] [--file PATH] [--refresh] [--formulas FILE]\n"
    "       spxui edit --cases FILE";

int Bad(const char* format, const char* detail)
{
    fprintf(stderr, "spxui: ");
    fprintf(stderr, format, detail);
    fprintf(stderr, "\nusage: %s\n", kUsage);
    return 2;
}

struct Options {
    const char* window = nullptr;
    const char* control = nullptr;
    const char* value = nullptr;
    int type = -1;
    const char* file = nullptr;
    const char* entry = nullptr;
    const char* path = nullptr;
    bool keys = false;
    bool paste = false;
    std::vector<double> drag;
    const char* browse = nullptr;
    bool shift = false;
    int answer = 0;                  // 0: each box's default button
    const char* chosenFile = nullptr;  // null: file requesters are cancelled
    bool refresh = false;
    const char* formulas = nullptr;  // an .ifs or .l file to load
};

// What the boxes and requesters of the run answer.
int g_Answer = 0;
const char* g_ChosenFile = nullptr;

// The answer of --answer; 0 for an unknown word.
int AnswerOf(const char* word)
{
    const struct {
        const char* word;
        int answer;
    } kAnswers[] = {{"yes", IDYES}, {"no", IDNO}, {"ok", IDOK}, {"cancel", IDCANCEL}};
    for (const auto& a : kAnswers)
        if (_stricmp(word, a.word) == 0)
            return a.answer;
    return 0;
}

// The ids WINDOW "-" sends: the fractal tree's commands and 740-744.
bool IsFixedCommand(int id)
{
    return (id >= 206 && id <= 220) || (id >= 740 && id <= 744);
}

bool ParseDrag(const char* text, std::vector<double>* values)
{
    std::string rest = text;
    for (;;) {
        size_t comma = rest.find(',');
        std::string piece = rest.substr(0, comma);
        char* end = nullptr;
        double v = strtod(piece.c_str(), &end);
        if (piece.empty() || *end != '\0')
            return false;
        values->push_back(v);
        if (comma == std::string::npos)
            return true;
        rest = rest.substr(comma + 1);
    }
}

// 0, or the exit code after the reason was printed.
int ParseOptions(int argc, char** argv, Options* o)
{
    std::vector<const char*> words;
    for (int i = 0; i < argc; i++) {
        const char* a = argv[i];
        if (strcmp(a, "--type") == 0 && i + 1 < argc) {
            o->type = FindEntryType(argv[++i]);
            if (o->type < 0)
                return Bad("unknown type \"%s\"", argv[i]);
        } else if (strcmp(a, "--entry") == 0 && i + 2 < argc) {
            o->file = argv[++i];
            o->entry = argv[++i];
        } else if (strcmp(a, "--path") == 0 && i + 1 < argc) {
            o->path = argv[++i];
        } else if (strcmp(a, "--keys") == 0) {
            o->keys = true;
        } else if (strcmp(a, "--paste") == 0) {
            o->paste = true;
        } else if (strcmp(a, "--drag") == 0 && i + 1 < argc) {
            if (!ParseDrag(argv[++i], &o->drag))
                return Bad("bad drag values \"%s\"", argv[i]);
        } else if (strcmp(a, "--browse") == 0 && i + 1 < argc) {
            o->browse = argv[++i];
            if (strchr(o->browse, '\\') == nullptr)
                return Bad("--browse takes FILE\\ENTRY, not \"%s\"", o->browse);
        } else if (strcmp(a, "--shift") == 0) {
            o->shift = true;
        } else if (strcmp(a, "--answer") == 0 && i + 1 < argc) {
            o->answer = AnswerOf(argv[++i]);
            if (o->answer == 0)
                return Bad("--answer takes yes, no, ok or cancel, not \"%s\"", argv[i]);
        } else if (strcmp(a, "--file") == 0 && i + 1 < argc) {
            o->chosenFile = argv[++i];
        } else if (strcmp(a, "--formulas") == 0 && i + 1 < argc) {
            o->formulas = argv[++i];
        } else if (strcmp(a, "--refresh") == 0) {
            o->refresh = true;
        } else if (a[0] == '-' && a[1] == '-') {
            return Bad("unknown argument \"%s\"", a);
        } else {
            words.push_back(a);
        }
    }
    if (words.size() != 3)
        return Bad("%s", "WINDOW, CONTROL and VALUE are needed");
    o->window = words[0];
    o->control = words[1];
    o->value = words[2];
    if ((o->type < 0) == (o->file == nullptr))
        return Bad("%s", "give either --type or --entry");
    return 0;
}

// Message boxes are answered by --answer, else by their default button.
int AnswerByDefault(UINT style, const char* title, const char* text)
{
    printf("box=\"%s\"\n", title != nullptr ? title : "");
    if (g_Answer != 0)
        return g_Answer;
    const bool second = (style & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO:
    case MB_YESNOCANCEL: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
    }
}

// A file requester takes --file (cut to its buffer), else it is cancelled.
BOOL ChooseFile(OPENFILENAMEA* request, bool)
{
    printf("requester=\"%s\"\n", request->lpstrTitle != nullptr ? request->lpstrTitle : "");
    if (g_ChosenFile == nullptr || request->lpstrFile == nullptr || request->nMaxFile == 0)
        return FALSE;
    lstrcpynA(request->lpstrFile, g_ChosenFile, (int)request->nMaxFile);
    return TRUE;
}

// The tool window of WINDOW: its id, or the title or name of its row; the
// parameter windows' title "Parameters" means the one of the fractal's type.
int WindowIdOf(const char* text, int fractalType)
{
    char* end = nullptr;
    long id = strtol(text, &end, 10);
    if (*end == '\0' && FindToolWindowEntry((int)id) != nullptr)
        return (int)id;
    if (_stricmp(text, "Parameters") == 0)
        return ParameterWindowOfType(fractalType);
    for (ToolWindowEntry* e = ToolWindowTable(); e->windowId != 0; e++)
        if ((e->definition->title != nullptr && _stricmp(e->definition->title, text) == 0) ||
            (e->name != nullptr && e->name[0] != '\0' && _stricmp(e->name, text) == 0))
            return e->windowId;
    return 0;
}

// A row of the window's tables with the tab pages that lead to it, the
// outermost first.
struct FoundRow {
    const ControlDescriptor* row = nullptr;
    std::vector<const ControlDescriptor*> tabs;
    std::vector<int> pages;
};

bool SameLabel(const char* caption, const char* text)
{
    if (caption == nullptr)
        return false;
    if (strcmp(caption, text) == 0)
        return true;
    std::string plain;
    for (const char* c = caption; *c; c++)
        if (*c != '&')
            plain += *c;
    return plain == text;
}

bool FindRow(const ControlDescriptor* table, int id, const char* label, FoundRow* found)
{
    for (const ControlDescriptor* row = table; row != nullptr && row->type != 0; row++) {
        if ((id != 0 && row->id == id) || (id == 0 && SameLabel(row->caption, label))) {
            found->row = row;
            return true;
        }
        if (row->type == CT_PANEL && FindRow(static_cast<const ControlDescriptor*>(row->extra), id, label, found))
            return true;
        if (row->type == CT_TABCONTROL && row->extra != nullptr) {
            const TabPageEntry* pages = static_cast<const TabPageEntry*>(row->extra);
            for (int p = 0; pages[p].caption != nullptr; p++) {
                found->tabs.push_back(row);
                found->pages.push_back(pages[p].pageIndex);
                if (FindRow(pages[p].table, id, label, found))
                    return true;
                found->tabs.pop_back();
                found->pages.pop_back();
            }
        }
    }
    return false;
}

// Shows each tab page on the way to the row, as a click on its tab would.
// In a window kept from the case before, a page shown already stays as it
// is: a click on the chosen tab changes nothing.
void ShowPages(const FoundRow& found, PFrameWindow* window, bool reused)
{
    for (size_t i = 0; i < found.tabs.size(); i++) {
        const ControlDescriptor* tab = found.tabs[i];
        PControl* control = tab->variable != nullptr ? *tab->variable : nullptr;
        if (control == nullptr)
            control = FindControlIn(window, tab->id);
        if (control != nullptr && reused && SendMessageA(control->hwnd, TCM_GETCURSEL, 0, 0) == found.pages[i])
            continue;
        if (control != nullptr) {
            SendMessageA(control->hwnd, TCM_SETCURSEL, found.pages[i], 0);
            HandleTabChanged(control, tab->id, found.pages[i]);
        }
        Pump();
    }
}

// The made control of a formula row with the id, in the slots of the type.
PControl* FormulaControl(int fractalType, int id)
{
    int type, slot;
    if (!FormulaSlotOfId(id, &type, &slot) || type != fractalType || FormulaSlotList(type, slot) == nullptr)
        return nullptr;
    for (FormulaSlotControls* row = *FormulaSlotList(type, slot); row != nullptr; row = row->next)
        for (PControl* control : row->controls)
            if (control != nullptr && control->row != nullptr && control->row->id == id)
                return control;
    return nullptr;
}

// A formula row's control is made when its slot's page is first shown:
// the pages of the window's main tab control are shown in turn, as clicks
// on their tabs, until one has made it.
PControl* ShowFormulaControl(const ControlDescriptor* table, int fractalType, int id)
{
    int type, slot;
    if (!FormulaSlotOfId(id, &type, &slot) || type != fractalType)
        return nullptr;
    const ControlDescriptor* tab = table;
    while (tab->type != 0 && !(tab->type == CT_TABCONTROL && tab->variable != nullptr && *tab->variable != nullptr))
        tab++;
    if (tab->type == 0)
        return nullptr;
    PControl* control = FormulaControl(type, id);
    for (const TabPageEntry* page = static_cast<const TabPageEntry*>(tab->extra);
         control == nullptr && page->caption != nullptr; page++) {
        SendMessageA((*tab->variable)->hwnd, TCM_SETCURSEL, page->pageIndex, 0);
        HandleTabChanged(*tab->variable, tab->id, page->pageIndex);
        Pump();
        control = FormulaControl(type, id);
    }
    return control;
}

struct IdSearch {
    int id;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindById(HWND hwnd, LPARAM lParam)
{
    IdSearch* search = reinterpret_cast<IdSearch*>(lParam);
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    if (GetDlgCtrlID(hwnd) == search->id && (search->className == nullptr || _stricmp(name, search->className) == 0)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindWindowById(HWND parent, int id, const char* className)
{
    IdSearch search = {id, className, NULL};
    EnumChildWindows(parent, &FindById, (LPARAM)&search);
    return search.found;
}

bool IsClass(HWND hwnd, const char* className)
{
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return _stricmp(name, className) == 0;
}

// One key as the keyboard gives it: down and up, the character made of
// the key down by TranslateMessage in between.
void PressKey(HWND hwnd, UINT vk)
{
    PostMessageA(hwnd, WM_KEYDOWN, vk, 1);
    Pump();
    PostMessageA(hwnd, WM_KEYUP, vk, 0xC0000001);
    Pump();
}

// Puts text on the clipboard as a copy from another program does.
bool PutOnClipboard(HWND owner, const char* text)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    const size_t size = strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    bool put = false;
    if (memory != NULL) {
        memcpy(GlobalLock(memory), text, size);
        GlobalUnlock(memory);
        put = SetClipboardData(CF_TEXT, memory) != NULL;
        if (!put)
            GlobalFree(memory);
    }
    CloseClipboard();
    return put;
}

// The text typed (a character at a time, through the field's typing
// filter; --keys: as key presses) or pasted from the clipboard over the
// whole text (--paste, past the filter, as Ctrl+V puts it), then Enter.
bool TypeText(HWND edit, const char* text, const Options& o)
{
    const bool keys = o.keys;
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    Pump();
    if (o.paste) {
        if (!PutOnClipboard(edit, text)) {
            fprintf(stderr, "spxui: the clipboard does not take \"%s\"\n", text);
            return false;
        }
        SendMessageA(edit, WM_PASTE, 0, 0);
        text = "";
    }
    for (const char* c = text; *c; c++) {
        if (keys)
            PressKey(edit, LOBYTE(VkKeyScanA(*c)));
        else
            SendMessageA(edit, WM_CHAR, (unsigned char)*c, 1);
        Pump();
    }
    if (keys)
        PressKey(edit, VK_RETURN);
    else
        SendMessageA(edit, WM_CHAR, '\r', 1);
    Pump();
    return true;
}

void Notify(HWND control, int code)
{
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), (LPARAM)control);
    Pump();
}

// The thumb position of a number slider showing x.
int SliderPosition(PNumberSlider* slider, double x)
{
    PNumberEdit* edit = slider->edit;
    if (slider->mode == NS_ABSOLUTE)
        return AbsoluteSliderPosition(x, edit->minimum, edit->maximum, slider->logScale, slider->logCurvature);
    double base = slider->dragBase != NO_DRAG_BASE ? slider->dragBase : edit->value;
    int p = slider->span != 0 ? 500 + (int)((x - base) * 500 / slider->span) : 500;
    return p < 0 ? 0 : p > 1000 ? 1000 : p;
}

void MoveThumb(HWND track, int position, int code)
{
    SendMessageA(track, TBM_SETPOS, TRUE, position);
    const UINT message = (GetWindowLongA(track, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageA(GetParent(track), message, MAKEWPARAM(code, position), (LPARAM)track);
    Pump();
}

// Gives the control the value as a user would; false after the reason was
// printed.
bool Act(HWND control, PControl* object, const Options& o)
{
    PNumberSlider* slider =
        object != nullptr && object->typeId == CT_NUMBERSLIDER ? static_cast<PNumberSlider*>(object) : nullptr;
    if (slider != nullptr && slider->edit != nullptr)
        control = slider->edit->hwnd;
    if (!o.drag.empty()) {
        HWND track = slider != nullptr && slider->TrackBar() != nullptr ? slider->TrackBar()->hwnd : NULL;
        if (track == NULL) {
            fprintf(stderr, "spxui: --drag needs a slider, \"%s\" is none\n", o.control);
            return false;
        }
        for (double v : o.drag)
            MoveThumb(track, SliderPosition(slider, v), TB_THUMBTRACK);
        const int last = SliderPosition(slider, atof(o.value));
        MoveThumb(track, last, TB_THUMBPOSITION);
        MoveThumb(track, last, TB_ENDTRACK);
        return true;
    }
    if (IsClass(control, "vuzaz_colorselector")) {
        // Clicked, it opens the chooser; the chooser is given the colour
        // and reports it as a release of its mouse does.
        double rgb[3];
        char end;
        if (sscanf(o.value, "%lf,%lf,%lf%c", &rgb[0], &rgb[1], &rgb[2], &end) != 3) {
            fprintf(stderr, "spxui: a swatch takes R,G,B, not \"%s\"\n", o.value);
            return false;
        }
        // The popup opens within the click; it is taken before any message
        // that could move the activation and close it again.
        SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        PColorChooser* chooser = g_ColorChoosePopup.Chooser();
        if (chooser == nullptr) {
            fprintf(stderr, "spxui: \"%s\" opened no colour chooser\n", o.control);
            return false;
        }
        for (int i = 0; i < 3; i++)
            chooser->rgba[i] = rgb[i];
        chooser->Update(0);
        chooser->Notify(1);
        g_ColorChoosePopup.Close();
        Pump();
        return true;
    }
    if (IsClass(control, "RichEdit20A")) {
        // The text is typed (the two characters \n stand for a line
        // break, which the control holds as CR LF); the focus leaving the
        // control reports it.
        std::string text;
        for (const char* c = o.value; *c; c++) {
            if (c[0] == '\\' && c[1] == 'n') {
                text += "\r\n";
                c++;
            } else {
                text += *c;
            }
        }
        SetFocus(control);
        SetWindowTextA(control, text.c_str());
        SendMessageA(control, EM_SETMODIFY, TRUE, 0);
        SendMessageA(control, WM_KILLFOCUS, 0, 0);
        Pump();
        return true;
    }
    if (IsClass(control, "ComboBox")) {
        int item = (int)SendMessageA(control, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)o.value);
        if (item >= 0) {
            SendMessageA(control, CB_SETCURSEL, item, 0);
            Notify(control, CBN_SELCHANGE);
            return true;
        }
        HWND edit = FindWindowExA(control, NULL, "Edit", NULL);
        if (edit == NULL) {
            fprintf(stderr, "spxui: no item \"%s\" in the combo box\n", o.value);
            return false;
        }
        return TypeText(edit, o.value, o);
    }
    if (IsClass(control, "ListBox")) {
        int item = (int)SendMessageA(control, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)o.value);
        if (item < 0) {
            fprintf(stderr, "spxui: no item \"%s\" in the list\n", o.value);
            return false;
        }
        SendMessageA(control, LB_SETCURSEL, item, 0);
        Notify(control, LBN_SELCHANGE);
        return true;
    }
    if (IsClass(control, "Button")) {
        const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
        const bool checkable = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                               type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE;
        // A push button is clicked whatever VALUE says ("click" by
        // convention; --browse passes its own word).
        const bool click = !checkable || strcmp(o.value, "click") == 0;
        if (!click && strcmp(o.value, "1") != 0 && strcmp(o.value, "0") != 0) {
            fprintf(stderr, "spxui: \"%s\" takes click, 1 or 0, not \"%s\"\n", o.control, o.value);
            return false;
        }
        const bool checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (click || checked != (o.value[0] == '1')) {
            SendMessageA(control, BM_CLICK, 0, 0);
            Pump();
        }
        return true;
    }
    HWND edit = IsClass(control, "Edit") ? control : FindWindowExA(control, NULL, "Edit", NULL);
    if (edit == NULL) {
        fprintf(stderr, "spxui: \"%s\" takes no value\n", o.control);
        return false;
    }
    return TypeText(edit, o.value, o);
}

// Activates FILE\ENTRY in the formula browser the control opened.
bool Browse(const Options& o)
{
    if (!g_FormulaBrowser.IsOpen()) {
        fprintf(stderr, "spxui: \"%s\" opened no formula browser\n", o.control);
        return false;
    }
    std::string text = o.browse;
    size_t slash = text.rfind('\\');
    FormulaNode* node = g_FormulaBrowser.FindEntry(text.substr(0, slash).c_str(), text.substr(slash + 1).c_str());
    if (node == nullptr) {
        fprintf(stderr, "spxui: no entry \"%s\" in the formula browser\n", o.browse);
        return false;
    }
    AssignFormulaToSlot(&g_FormulaBrowser, o.shift ? 0 : 1, node);
    g_FormulaBrowser.Close();
    Pump();
    return true;
}

void HoldShift(bool down)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(state);
}

// "key=value" lines by key, in their order.
std::vector<std::pair<std::string, std::string>> SplitDump(const std::vector<std::string>& lines)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& l : lines) {
        size_t equals = l.find('=');
        pairs.emplace_back(l.substr(0, equals), equals == std::string::npos ? "" : l.substr(equals + 1));
    }
    return pairs;
}

void PrintChanges(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    auto old = SplitDump(before);
    auto now = SplitDump(after);
    std::map<std::string, std::string> oldByKey(old.begin(), old.end());
    std::map<std::string, std::string> newByKey(now.begin(), now.end());
    for (const auto& kv : now) {
        auto o = oldByKey.find(kv.first);
        if (o == oldByKey.end() || o->second != kv.second)
            printf("%s: %s -> %s\n", kv.first.c_str(), o == oldByKey.end() ? "" : o->second.c_str(),
                   kv.second.c_str());
    }
    for (const auto& kv : old)
        if (newByKey.find(kv.first) == newByKey.end())
            printf("%s: %s -> \n", kv.first.c_str(), kv.second.c_str());
}

const char* RefreshName(int command)
{
    switch (command) {
    case FTC_RECALCULATE: return "recalculate";
    case FTC_START:
    case FTC_CONTINUE: return "calculate";
    case FTC_RECOLOUR: return "recolour";
    case FTC_REDRAW3D: return "redraw3d";
    default: return "none";
    }
}

void PrintResult(Fractal* fractal, const std::vector<std::string>& before, int stepsBefore);

// What the control shows: a check box 1 or 0, any other control its text (a
// number slider its field's, a selection box its chosen item's).
void PrintShown(const FoundRow& found, PFrameWindow* window, int controlId, int fractalType)
{
    PControl* object = found.row != nullptr && found.row->variable != nullptr ? *found.row->variable
                                                                              : FormulaControl(fractalType, controlId);
    if (object == nullptr && found.row == nullptr)
        object = FindControlIn(window, controlId);
    if (object != nullptr && object->typeId == CT_NUMBERSLIDER)
        object = static_cast<PNumberSlider*>(object)->edit;
    HWND hwnd = object != nullptr ? object->hwnd : NULL;
    if (hwnd == NULL) {
        printf("shown=none\n");
        return;
    }
    if (IsClass(hwnd, "vuzaz_colorselector")) {
        const PColorSelector* swatch = static_cast<const PColorSelector*>(object);
        printf("shown=%d,%d,%d\n", swatch->red, swatch->green, swatch->blue);
        return;
    }
    if (IsClass(hwnd, "Button")) {
        printf("shown=%d\n", SendMessageA(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
        return;
    }
    char text[1001] = "";
    // A list box has no text of its own: it shows its chosen item.
    const LRESULT chosen = IsClass(hwnd, "ListBox") ? SendMessageA(hwnd, LB_GETCURSEL, 0, 0) : LB_ERR;
    if (chosen != LB_ERR && SendMessageA(hwnd, LB_GETTEXTLEN, chosen, 0) < (LRESULT)sizeof text)
        SendMessageA(hwnd, LB_GETTEXT, chosen, (LPARAM)text);
    else
        GetWindowTextA(hwnd, text, sizeof text);
    printf("shown=\"%s\"\n", text);
}

// A fixed command sent as the menu sends it. New fractals get a recording
// task, closed ones lose theirs; a fractal the command deleted prints
// "deleted=yes", and the current fractal is named at the end.
int RunFixedCommand(Fractal* fractal, FractalFolder* folder, int id)
{
    g_OpenTask = [](Fractal* f, int, int, int, int, int, int) { return f->task != nullptr || AttachRecordingTask(f) ? 0 : 2; };
    g_CloseTask = [](Fractal* f, int, int, int) {
        FreeRecordingTask(f);
        return 0;
    };
    const std::vector<std::string> before = DumpFractal(fractal).lines;
    const int stepsBefore = fractal->undoSteps.Count();
    TakeRecordedCommands(fractal);
    UR_ButtonClicked(id);
    Pump();
    bool kept = false;
    for (ListNode* f = FolderList.GetHead(); f != nullptr && !kept; f = f->next)
        for (ListNode* n = static_cast<FractalFolder*>(f)->fractals.GetHead(); n != nullptr && !kept; n = n->next)
            kept = n == fractal;
    for (ListNode* n = folder->fractals.GetHead(); n != nullptr && !kept; n = n->next)
        kept = n == fractal;
    if (kept)
        PrintResult(fractal, before, stepsBefore);
    else
        printf("deleted=yes\n");
    Fractal* current = CurrentFractal();
    printf("current=\"%s\"\n", current != nullptr ? current->name : "");
    return 0;
}

// The IFS and L-system formulas and the image filters of one folder of
// --path, as the program loads them from its formula path: the rows that
// choose them offer nothing without them.
void LoadFormulaFilesOf(const char* folder)
{
    ScanFolder(folder, "*.ifs", [](const char* d, const char* f) { LoadIfsFile(d, f); }, nullptr);
    ScanFolder(folder, "*.l", [](const char* d, const char* f) { LoadLSystemFile(d, f); }, nullptr);
    ScanFolder(folder, "*.flt", [](const char* d, const char* f) { LoadImageFilterFile(d, f); }, nullptr);
}

void LoadFormulaPath(const char* path)
{
    LoadFormulaSearchPath(path);
    std::string rest = path;
    for (;;) {
        const size_t semicolon = rest.find(';');
        const std::string folder = rest.substr(0, semicolon);
        if (!folder.empty())
            LoadFormulaFilesOf(folder.c_str());
        if (semicolon == std::string::npos)
            break;
        rest = rest.substr(semicolon + 1);
    }
}

// True when the window of the entry is open, for the controls of its own
// table, and no other tool window is.
bool IsOnlyWindowOpen(const ToolWindowEntry* entry)
{
    PFrameWindow** slot = entry->definition->slot;
    const WindowDescriptor* descriptor = entry->definition->descriptor;
    if (slot == nullptr || *slot == nullptr || descriptor == nullptr || descriptor->definition != entry->definition)
        return false;
    for (ToolWindowEntry* e = ToolWindowTable(); e->windowId != 0; e++)
        if (e->definition->slot != nullptr && *e->definition->slot != nullptr && e->definition->slot != slot)
            return false;
    return true;
}

int Run(const Options& o)
{
    if (o.path != nullptr)
        LoadFormulaPath(o.path);
    Fractal* fractal = o.file != nullptr ? ReadEntryFractal(o.file, o.entry) : new Fractal(o.type, 0);
    if (fractal == nullptr)
        return 2;
    // A layered fractal opens with its first layer chosen, as selecting it
    // in the program does, so the layer properties have a layer to edit.
    if (LayeredParameters* layers = LayersOf(fractal))
        if (layers->currentLayer < 0 && !layers->layers.IsEmpty())
            layers->currentLayer = 0;
    const bool fixed = strcmp(o.window, "-") == 0;
    const int windowId = fixed ? 0 : WindowIdOf(o.window, fractal->header->Type);
    if (fixed) {
        if (!IsFixedCommand(atoi(o.control)) || strcmp(o.value, "click") != 0) {
            fprintf(stderr, "spxui: WINDOW - sends 206-220 or 740-744 with click, not %s %s\nusage: %s\n",
                    o.control, o.value, kUsage);
            return 2;
        }
    } else if (windowId == 0) {
        fprintf(stderr, "spxui: no tool window \"%s\" for this fractal\nusage: %s\n", o.window, kUsage);
        return 2;
    }
    // The animation window edits the current animation: there the fractal
    // is the selected key frame of a new one, as adding it to a new
    // animation makes it.
    const bool animation = windowId == WID_ANIM;
    FractalFolder* folder = new FractalFolder("C:\\spxui", animation ? "Edit" : "Edit.par",
                                              animation ? FOLDER_ANIMATION : FOLDER_PARAMETERS, false, false);
    folder->AddFractal(fractal, false);
    folder->currentFractal = fractal;
    CurrentFolder = folder;
    CurrentAnimationFolder = animation ? folder : nullptr;
    if (animation)
        folder->currentKey = fractal;
    if (o.formulas != nullptr) {
        if (!PrintReaderMessages([&] { return LoadFormulaFileByExtension(o.formulas); })) {
            fprintf(stderr, "spxui: no IFS or L-system formula in \"%s\"\n", o.formulas);
            return 2;
        }
        FolderList.Append(folder);
    }
    if (!AttachRecordingTask(fractal)) {
        fprintf(stderr, "spxui: no task for the fractal\n");
        return 2;
    }
    AddUndoStep(fractal, "###Starting point");
    ToolWindowEntry* entry = fixed ? nullptr : FindToolWindowEntry(windowId);
    if (fixed) {
        CloseToolWindows();
        return RunFixedCommand(fractal, folder, atoi(o.control));
    }
    // A window a case of a batch left open for this window shows the new
    // fractal as when the user selects another one; any other is closed.
    const bool reused = o.formulas == nullptr && IsOnlyWindowOpen(entry);
    if (!reused)
        CloseToolWindows();
    OpenToolWindow(windowId);
    if (reused)
        UpdateToolWindow(windowId);
    Pump();
    PFrameWindow* window = *entry->definition->slot;
    if (window == nullptr) {
        fprintf(stderr, "spxui: the window \"%s\" did not open\n", o.window);
        return 2;
    }

    char* end = nullptr;
    const long numericId = strtol(o.control, &end, 10);
    const int id = *end == '\0' ? (int)numericId : 0;
    FoundRow found;
    if (FindRow(entry->controlTable, id, o.control, &found))
        ShowPages(found, window, reused);
    const int controlId = found.row != nullptr ? found.row->id : id;
    PControl* object = controlId != 0 ? FindControlIn(window, controlId) : nullptr;
    if (found.row == nullptr && id != 0)
        if (PControl* formula = ShowFormulaControl(entry->controlTable, fractal->header->Type, id))
            object = formula;
    if (found.row != nullptr && found.row->variable != nullptr && *found.row->variable != nullptr)
        object = *found.row->variable;
    // A number slider's object has no window of its own: its field carries the id.
    HWND control = object != nullptr && object->hwnd != nullptr ? object->hwnd
                   : controlId != 0                           ? FindWindowById(window->hwnd, controlId, nullptr)
                                                              : NULL;
    if (control == NULL) {
        fprintf(stderr, "spxui: no control \"%s\" in the window \"%s\"\nusage: %s\n", o.control, o.window, kUsage);
        return 2;
    }

    const std::vector<std::string> before = DumpFractal(fractal).lines;
    const int stepsBefore = fractal->undoSteps.Count();
    TakeRecordedCommands(fractal);
    if (o.shift)
        HoldShift(true);
    bool acted = Act(control, object, o) && (o.browse == nullptr || Browse(o));
    if (o.shift)
        HoldShift(false);
    if (!acted)
        return 2;
    Pump();

    PrintResult(fractal, before, stepsBefore);
    if (o.refresh) {
        entry->refresh(fractal);
        Pump();
        PrintShown(found, window, controlId, fractal->header->Type);
    }
    if (!FreeRecordingTask(fractal)) {
        fprintf(stderr, "spxui: the fractal's recording thread did not end by itself when told to stop\n");
        return 3;
    }
    return 0;
}

// The changed dump lines, the undo label and steps and the last command of
// the fractal's task.
void PrintResult(Fractal* fractal, const std::vector<std::string>& before, int stepsBefore)
{
    PrintChanges(before, DumpFractal(fractal).lines);
    const int steps = fractal->undoSteps.Count() - stepsBefore;
    ListNode* last = fractal->undoSteps.GetTail();
    if (steps > 0 && last != nullptr)
        printf("undo=\"%s\"\n", last->name);
    else
        printf("undo=none\n");
    printf("steps=%d\n", steps > 0 ? steps : 0);
    int lastCommand = 0;
    bool recalculate = false;
    for (int c : TakeRecordedCommands(fractal)) {
        if (c == FTC_STOP || c == FTC_STOPPED)
            continue;
        lastCommand = c;
        recalculate = recalculate || c == FTC_RECALCULATE;
    }
    printf("recalculate=%s\n", recalculate ? "yes" : "no");
    printf("refresh=%s\n", RefreshName(lastCommand));
}


// The words of a line of a cases file as the command line gives them to a
// program: split at blanks, "..." keeps blanks in a word, \" is a quote.
std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
            word += '"';
            inWord = true;
            i++;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// The bytes of a setting's or a window's own field (one that is there
// without a fractal) as the row's conversion stores them; 0 for a field of
// the fractal or one not copied as bytes.
size_t SettingSize(const ControlBinding& b)
{
    switch (b.value) {
    case BV_INT:
    case BV_CHECK:
    case BV_CHOICE:
    case BV_CHOICE_FROM_1:
    case BV_RADIO:
    case BV_LISTED_INT: return sizeof(int32_t);
    case BV_BYTE_CHECK: return 1;
    case BV_DOUBLE:
    case BV_TYPED_NUMBER: return sizeof(double);
    case BV_NAME: return 64;
    case BV_SWATCH: return 3;
    default: return 0;
    }
}

// What an edit leaves behind in the process beyond its fractal: every
// setting and window field a bound row stores, the folder list, the
// author's name and the default comment, the lights chosen on the light
// pages, the typed size and the switches of the size window, the tasks a fixed command set up. Each
// case of a batch starts from the state the process started with, as a run
// of its own does.
struct ProcessState {
    std::vector<std::pair<void*, std::string>> settings;
    std::string authorName = g_AuthorName;
    std::string defaultComment = g_DefaultComment != nullptr && g_DefaultComment->GetData() != nullptr
                                     ? static_cast<const char*>(g_DefaultComment->GetData())
                                     : "";
    bool hadDefaultComment = g_DefaultComment != nullptr;
    int dimsLight = g_DimsSelectedLight;
    int quaternionLight = g_QuaternionSelectedLight;
    int attractorLight = g_AttractorSelectedLight;
    TypedSizes typedSize = g_TypedSize;
    int sizeApplyToAll = g_SizeApplyToAll;
    ColourCycling colourCycling = g_ColourCycling;
    decltype(g_OpenTask) openTask = g_OpenTask;
    decltype(g_CloseTask) closeTask = g_CloseTask;

    ProcessState()
    {
        int count = 0;
        const BindingList* const* lists = AllBindingLists(&count);
        for (int l = 0; l < count; l++)
            for (int i = 0; i < lists[l]->count; i++) {
                const ControlBinding& b = lists[l]->rows[i].binding;
                void* field = b.field != nullptr ? b.field(nullptr) : nullptr;
                const size_t size = SettingSize(b);
                if (field != nullptr && size != 0)
                    settings.emplace_back(field, std::string(static_cast<const char*>(field), size));
            }
    }

    void Restore() const
    {
        // A case with --formulas listed its folder; the next case's formulas
        // must not reach the fractals of an earlier one.
        while (ListNode* listed = FolderList.GetHead())
            FolderList.Remove(listed);
        for (const auto& s : settings)
            memcpy(s.first, s.second.data(), s.second.size());
        snprintf(g_AuthorName, sizeof g_AuthorName, "%s", authorName.c_str());
        if (hadDefaultComment)
            SetDefaultComment(defaultComment.c_str());
        g_DimsSelectedLight = dimsLight;
        g_QuaternionSelectedLight = quaternionLight;
        g_AttractorSelectedLight = attractorLight;
        g_TypedSize = typedSize;
        g_SizeApplyToAll = sizeApplyToAll;
        g_ColourCycling = colourCycling;
        g_OpenTask = openTask;
        g_CloseTask = closeTask;
    }
};

// spxui edit --cases FILE: each line one edit's arguments, each run as a
// process of its own runs it, its output followed by the line
// "=== end of case exit=N" (on standard error too, so both streams split
// alike). Blank lines and lines starting with # are skipped.
int RunCases(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        fprintf(stderr, "spxui: cannot read the cases file \"%s\"\n", path);
        return 2;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    fclose(file);
    const ProcessState start;
    bool formulasLoaded = false;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> words = SplitWords(line);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        start.Restore();
        // The definitions a case loaded with --formulas (and perhaps renamed
        // or edited) are not the next one's: a process starts without any.
        if (formulasLoaded)
            for (NodeList* list : {&g_IfsFormulas, &g_LSystemFormulas})
                while (ListNode* n = list->GetHead()) {
                    list->Remove(n);
                    delete n;
                }
        Options o;
        int rc = ParseOptions((int)argv.size(), argv.data(), &o);
        formulasLoaded = o.formulas != nullptr;
        if (rc == 0) {
            g_Answer = o.answer;
            g_ChosenFile = o.chosenFile;
            rc = Run(o);
        }
        // The next case may edit in the same window (the costly part of a
        // case is building it): it stays open after a good edit of one
        // fractal's fields, its control losing the focus as when it is
        // closed. Formula files, the browser and the fixed commands reach
        // beyond the window.
        if (rc == 0 && o.formulas == nullptr && o.browse == nullptr && strcmp(o.window, "-") != 0) {
            SetFocus(NULL);
            Pump();
        } else {
            CloseToolWindows();
        }
        fflush(stdout);
        printf("=== end of case exit=%d\n", rc);
        fflush(stdout);
        fprintf(stderr, "=== end of case exit=%d\n", rc);
        fflush(stderr);
    }
    return 0;
}

}  // namespace

int RunEditCommand(int argc, char** argv)
{
    const bool batch = argc >= 1 && strcmp(argv[0], "--cases") == 0;
    if (batch && argc != 2)
        return Bad("%s", "--cases takes one FILE and nothing else");
    Options o;
    if (!batch)
        if (int rc = ParseOptions(argc, argv, &o))
            return rc;
    BindApplicationServices();
    g_MessageBoxAnswerer = &AnswerByDefault;
    g_FileRequesterRunner = &ChooseFile;
    PrepareDocumentEngine();
    int noFont = 0;
    char** none = nullptr;
    if (!StartToolkitWithFont(&noFont, &none) || !BuildWindowLayouts())
        return 2;
    BindApplicationHandlers();
    g_UndoSteps = 50;
    if (batch)
        return RunCases(argv[1]);
    g_Answer = o.answer;
    g_ChosenFile = o.chosenFile;
    return Run(o);
}
