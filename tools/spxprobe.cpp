// spxprobe: looks at the windows of a running program from the outside,
// for the GUI smoke test. Every command waits (up to its timeout in ms)
// for what it looks for and exits 1 when it does not come.
//   spxprobe serve                               runs the commands given as
//                                                lines of standard input
//                                                (arguments separated by
//                                                0x1F, a CR in one as 0x1C,
//                                                an LF as 0x1D), each output
//                                                ended by a line of 0x1E and
//                                                the exit code
//   spxprobe window CLASS|- TITLE|- TIMEOUT      prints the handle of the
//                                                window once it is visible
//                                                (TITLE ending in * : the
//                                                topmost whose title starts
//                                                with the text before it)
//   spxprobe inner PARENT CLASS TITLE TIMEOUT    prints the handle of a visible
//                                                window inside PARENT (any
//                                                depth) of that class and title
//                                                (a * at its end as for window)
//   spxprobe title HANDLE                        prints the title
//   spxprobe said HANDLE                         prints what the window
//                                                answers WM_GETTEXT with (a
//                                                shown tooltip's text, a
//                                                field's whole text)
//   spxprobe page HANDLE ID                      prints the handle of the one
//                                                shown page of the tab
//                                                control ID
//   spxprobe pagebuild HANDLE ID PAGE TIMEOUT    prints the numbers of shown
//                                                controls the page after PAGE
//                                                of the tab control ID was
//                                                seen with (every ms), until
//                                                it alone stays shown and the
//                                                same for a second
//   spxprobe retitled HANDLE TITLE TIMEOUT       waits until the title is no
//                                                longer TITLE, prints the new
//                                                one (looked at every ms)
//   spxprobe status HANDLE                       prints the status-bar parts
//   spxprobe list TITLE TIMEOUT                  waits for a list box line in
//                                                the window TITLE (also a docked
//                                                one), prints all
//   spxprobe answer TITLE BUTTON TIMEOUT         presses BUTTON (IDYES 6 ...)
//                                                in the shown message box
//                                                TITLE, prints its handle
//   spxprobe gone HANDLE TIMEOUT                 waits until the window is
//                                                destroyed
//   spxprobe hidden HANDLE TIMEOUT               waits until the window is
//                                                hidden or destroyed
//   spxprobe process HANDLE                      prints the id of the
//                                                window's process (and keeps
//                                                hold of it while serving)
//   spxprobe ended PROCESSID TIMEOUT             waits until that process
//                                                has ended, prints its exit
//                                                code where it is known
//   spxprobe close HANDLE                        posts WM_CLOSE
//   spxprobe child TITLE TIMEOUT                 prints the handle of the
//                                                main frame's MDI child whose
//                                                title contains TITLE
//   spxprobe colours HANDLE                      prints the number of distinct
//                                                colours of the client area
//   spxprobe placement HANDLE                    prints the show state (3 =
//                                                maximised) and the outer size
//   spxprobe pixels HANDLE FILE                  writes the client area as a
//                                                binary PPM (P6) image
//   spxprobe origin HANDLE                       prints the screen position of
//                                                the client area and its size
//   spxprobe text HANDLE ID                      prints the text of the
//                                                window's control with id ID
//   spxprobe focus HANDLE                        prints the id of the control
//                                                that has the focus in the
//                                                window's thread, "window"
//                                                for the window itself
//   spxprobe moving HANDLE                       exits 0 while the window's
//                                                thread runs the system's
//                                                loop of a window move or
//                                                size
//   spxprobe screen FILE                         writes the whole screen as PPM
//   spxprobe display                             prints what the screen's
//                                                driver offers: "bits B
//                                                palette P size S reserved
//                                                R" (P 1 for a palette
//                                                device, S its entries, R
//                                                those the system keeps)
//   spxprobe style HANDLE                        prints the window's style,
//                                                extended style and owner (hex)
//   spxprobe mdiclient HANDLE                    prints the handle of the
//                                                frame's MDI client
//   spxprobe menuselect HANDLE ID                sends WM_MENUSELECT of the
//                                                menu item ID (its hint)
//   spxprobe clipboard                           prints the clipboard's text
//   spxprobe setclipboard TEXT                   puts TEXT on the clipboard
//                                                (as a user's copy in another
//                                                program; kept while the
//                                                probe serves)
//   spxprobe foreground                          prints the handle of the
//                                                foreground window (0x0: none)
//   spxprobe doubleclick                         prints the double-click time
//                                                (ms) and the width and height
//                                                of its rectangle (pixels)
//   spxprobe zorder                              prints the shown top-level
//                                                windows (handle, title), the
//                                                topmost first
//   spxprobe command HANDLE ID                   posts WM_COMMAND with ID (a
//                                                button click or menu command)
//   spxprobe rect HANDLE                         prints the window's outer
//                                                rectangle on the screen
//   spxprobe settext HANDLE ID TEXT              sets the text of the
//                                                window's control ID
//   spxprobe pick HANDLE ID INDEX                selects item INDEX of the
//                                                window's combo box ID as a
//                                                user does (CBN_SELENDOK,
//                                                CBN_SELCHANGE to its parent)
//   spxprobe click HANDLE ID                     presses the window's button
//                                                ID (BM_CLICK)
//   (settext, pick and click find a control on a
//   tab page too: the first shown one with that ID)
//   spxprobe controls HANDLE                     prints every shown control
//                                                inside the window, nested
//                                                ones too, in creation order:
//                                                ID CLASS HANDLE "TEXT"
//                                                (a line break in TEXT
//                                                reads \n)
//   spxprobe outside HANDLE                      prints every shown control
//                                                inside the window that
//                                                reaches past its client
//                                                area (inside a pane that
//                                                scrolls, past the pane's
//                                                scroll extent): ID CLASS X
//                                                Y W H
//   spxprobe cut HANDLE [FACE,POINTS]            prints every shown text,
//                                                check box, radio button,
//                                                push button, group frame and
//                                                drop-down box inside the
//                                                window whose text (a box's
//                                                chosen text or longest item)
//                                                does not fit its control, and
//                                                every tab control whose row
//                                                of tabs is wider than it:
//                                                ID CLASS W H NEEDW NEEDH "TEXT"
//                                                (the text measured in the
//                                                control's font, or in FACE at
//                                                POINTS where that cannot be
//                                                read)
//   spxprobe tab HANDLE ID N                     prints the screen rectangle
//                                                (X Y W H) of tab N of the
//                                                tab control ID inside the
//                                                window
//   spxprobe button HANDLE ID COMMAND            the same of the button
//                                                COMMAND of the toolbar ID
//   spxprobe row HANDLE ID N                     the same of row N of the
//                                                list box ID (exit 1 when
//                                                the row is not in sight)
//   spxprobe tree HANDLE ID                      prints the shown items of the
//                                                tree view ID inside the window,
//                                                top first: the screen rectangle
//                                                of the label (X Y W H), its text
//                                                and its parent's, separated by
//                                                tabs; the selected item's line
//                                                ends with a tab and "selected"
//   spxprobe scroll HANDLE h|v POS               drops the thumb of the window's
//                                                own scroll bar at POS
//   spxprobe size HANDLE W H                     gives the window that outer size
//   spxprobe move HANDLE X Y                     puts its top left corner at X Y
//   spxprobe raise HANDLE                        puts the window on top and makes
//                                                it the foreground window
//   spxprobe maximise HANDLE                     posts the window the system
//                                                command a double click on its
//                                                caption or its system menu's
//                                                Maximize sends (SC_MAXIMIZE)
//   spxprobe restore HANDLE                      the same with its Restore
//                                                (SC_RESTORE)
//   spxprobe redraw HANDLE                       has the window and every
//                                                window inside it paint
//                                                themselves anew, their
//                                                backgrounds first, and
//                                                returns once they have
//   spxprobe editor HANDLE                       prints a Scintilla editor's
//                                                selection ("selection START
//                                                END") and the lines folds
//                                                hide ("hidden L1 L2 ...")
//   spxprobe answers HANDLE TIMEOUT              exits 0 when the window's thread
//                                                answers a sent message (WM_NULL)
//                                                within TIMEOUT ms, 1 when it hangs
//   spxprobe at X Y [HANDLE]                     prints the top-level window
//                                                a click at screen point (X, Y)
//                                                reaches (handle and title):
//                                                the one in front there; with
//                                                HANDLE, exits 1 unless the
//                                                click reaches that window or
//                                                one inside it
//   spxprobe xwindow HANDLE                      prints the X window that
//                                                shows the top-level window
//                                                (Wine's; exits 1 without one)
//   spxprobe setvalue KEY NAME dword|sz VALUE    writes a registry value (KEY
//                                                begins HKCU\ or HKLM\; the
//                                                key is made when missing)
//   spxprobe value KEY NAME                      prints a registry value (a
//                                                number in decimal, a text as
//                                                it is); exits 1 when missing
#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <map>
#include <vector>

#include <scintilla/Scintilla.h>

#include "tools/ToolGuard.h"

namespace {

const char* OrNull(const char* text)
{
    return strcmp(text, "-") == 0 ? NULL : text;
}

HWND ParseHandle(const char* text)
{
    return (HWND)(UINT_PTR)strtoul(text, NULL, 0);
}

// Polls every 100 ms until find answers a window or the time is up.
template <class Find>
HWND WaitFor(Find find, DWORD timeout)
{
    DWORD start = GetTickCount();
    for (;;) {
        HWND found = find();
        if (found != NULL || GetTickCount() - start >= timeout)
            return found;
        Sleep(100);
    }
}

struct ChildSearch {
    const char* className;
    HWND found;
};

BOOL CALLBACK FindChildOfClass(HWND hwnd, LPARAM lParam)
{
    ChildSearch* search = reinterpret_cast<ChildSearch*>(lParam);
    char name[64];
    GetClassNameA(hwnd, name, sizeof(name));
    if (_stricmp(name, search->className) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND ChildOfClass(HWND parent, const char* className)
{
    ChildSearch search = {className, NULL};
    EnumChildWindows(parent, &FindChildOfClass, (LPARAM)&search);
    return search.found;
}

// A title ending in '*' matches every title that starts with the text
// before it: a tool window's title may go on with the fractal's name.
bool TitleMatches(const char* text, const char* title)
{
    const size_t length = strlen(title);
    if (length > 0 && title[length - 1] == '*')
        return strncmp(text, title, length - 1) == 0;
    return strcmp(text, title) == 0;
}

struct InnerSearch {
    const char* className;
    const char* title;
    HWND found;
};

// A shown window of that class (NULL: any) and title: inside a parent
// (EnumChildWindows) or at the top level (EnumWindows).
BOOL CALLBACK FindInner(HWND hwnd, LPARAM lParam)
{
    InnerSearch* search = reinterpret_cast<InnerSearch*>(lParam);
    char name[64], text[256];
    GetClassNameA(hwnd, name, sizeof(name));
    GetWindowTextA(hwnd, text, sizeof(text));
    if ((search->className == NULL || _stricmp(name, search->className) == 0) && TitleMatches(text, search->title) &&
        IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

int Window(const char* className, const char* title, DWORD timeout)
{
    const bool prefix = title != NULL && title[0] != '\0' && title[strlen(title) - 1] == '*';
    HWND w = WaitFor(
        [&]() -> HWND {
            if (prefix) {
                // EnumWindows takes the list at once, from the top down.
                InnerSearch search = {className, title, NULL};
                EnumWindows(&FindInner, (LPARAM)&search);
                return search.found;
            }
            HWND found = FindWindowA(className, title);
            return found != NULL && IsWindowVisible(found) ? found : NULL;
        },
        timeout);
    if (w == NULL)
        return 1;
    printf("0x%lx\n", (unsigned long)(UINT_PTR)w);
    return 0;
}

int Inner(HWND parent, const char* className, const char* title, DWORD timeout)
{
    HWND w = WaitFor(
        [&]() -> HWND {
            InnerSearch search = {className, title, NULL};
            EnumChildWindows(parent, &FindInner, (LPARAM)&search);
            return search.found;
        },
        timeout);
    if (w == NULL)
        return 1;
    printf("0x%lx\n", (unsigned long)(UINT_PTR)w);
    return 0;
}

int Title(HWND w)
{
    char text[512] = "";
    if (!IsWindow(w))
        return 1;
    GetWindowTextA(w, text, sizeof(text));
    printf("%s\n", text);
    return 0;
}

// The text a window answers WM_GETTEXT with (a shown tooltip: its tip,
// which its title, kept apart, does not hold), whole however long: the
// scripts compare a formula editor's text before and after typing.
int Said(HWND w)
{
    DWORD_PTR length = 0;
    if (!IsWindow(w) || !SendMessageTimeoutA(w, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return 1;
    std::vector<char> text(std::max<size_t>(length + 1, 512), 0);
    if (!SendMessageTimeoutA(w, WM_GETTEXT, text.size(), (LPARAM)text.data(), SMTO_ABORTIFHUNG, 5000, &length))
        return 1;
    printf("%s\n", text.data());
    return 0;
}

// A title that changes and changes back within a poll of the shell's
// (a short calculation's percentage) is seen by a probe that looks at it
// every millisecond.
int Retitled(HWND w, const char* title, DWORD timeout)
{
    const DWORD start = GetTickCount();
    char text[512] = "";
    for (;;) {
        if (!IsWindow(w))
            return 1;
        GetWindowTextA(w, text, sizeof(text));
        if (strcmp(text, title) != 0) {
            printf("%s\n", text);
            return 0;
        }
        if (GetTickCount() - start >= timeout)
            return 1;
        Sleep(1);
    }
}

// The bar belongs to another process and its SB_GETTEXT is not carried
// across processes: the text is fetched into a buffer in the program's own
// memory and read from there.
int Status(HWND frame)
{
    HWND bar = ChildOfClass(frame, STATUSCLASSNAMEA);
    if (bar == NULL)
        return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(bar, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == NULL)
        return 1;
    const SIZE_T size = 512 * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, NULL, size, MEM_COMMIT, PAGE_READWRITE);
    if (remote == NULL) {
        CloseHandle(process);
        return 1;
    }
    int parts = (int)SendMessageA(bar, SB_GETPARTS, 0, 0);
    for (int i = 0; i < parts; ++i) {
        wchar_t wide[512] = L"";
        SIZE_T read = 0;
        if (LOWORD(SendMessageW(bar, SB_GETTEXTLENGTHW, i, 0)) < 512) {
            WriteProcessMemory(process, remote, wide, sizeof(wchar_t), NULL);
            SendMessageW(bar, SB_GETTEXTW, i, (LPARAM)remote);
            ReadProcessMemory(process, remote, wide, size, &read);
            wide[511] = 0;
        }
        char text[1024] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), NULL, NULL);
        printf("%d: %s\n", i, text);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
}

int List(const char* title, DWORD timeout)
{
    HWND box = WaitFor(
        [&]() -> HWND {
            // A docked tool window lives inside the main frame.
            HWND w = FindWindowA(NULL, title);
            if (w == NULL) {
                InnerSearch search = {"vuzaz_window", title, NULL};
                if (HWND frame = FindWindowA("vuzaz_defwindow", NULL))
                    EnumChildWindows(frame, &FindInner, (LPARAM)&search);
                w = search.found;
            }
            HWND list = w != NULL ? ChildOfClass(w, "ListBox") : NULL;
            return list != NULL && SendMessageA(list, LB_GETCOUNT, 0, 0) > 0 ? list : NULL;
        },
        timeout);
    if (box == NULL)
        return 1;
    int count = (int)SendMessageA(box, LB_GETCOUNT, 0, 0);
    // Across processes the text travels as UTF-16 whatever the list box is.
    for (int i = 0; i < count; ++i) {
        wchar_t line[1024] = L"";
        if (SendMessageW(box, LB_GETTEXTLEN, i, 0) < 1024)
            SendMessageW(box, LB_GETTEXT, i, (LPARAM)line);
        char text[2048] = "";
        WideCharToMultiByte(CP_ACP, 0, line, -1, text, sizeof(text), NULL, NULL);
        printf("%s\n", text);
    }
    return 0;
}

struct BoxSearch {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindVisibleBox(HWND hwnd, LPARAM lParam)
{
    BoxSearch* search = reinterpret_cast<BoxSearch*>(lParam);
    char name[16] = "", text[256] = "";
    GetClassNameA(hwnd, name, sizeof(name));
    GetWindowTextA(hwnd, text, sizeof(text));
    if (strcmp(name, "#32770") == 0 && strcmp(text, search->title) == 0 && IsWindowVisible(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A box that was answered stays, hidden, until its owner's code goes on:
// only a shown box is one to answer.
int Answer(const char* title, int button, DWORD timeout)
{
    HWND box = WaitFor(
        [&]() -> HWND {
            BoxSearch search = {title, NULL};
            EnumWindows(&FindVisibleBox, (LPARAM)&search);
            return search.found;
        },
        timeout);
    if (box == NULL)
        return 1;
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)GetDlgItem(box, button));
    printf("0x%lx\n", (unsigned long)(UINT_PTR)box);
    return 0;
}

// Waits until the window no longer exists.
int Gone(HWND w, DWORD timeout)
{
    return WaitFor([&]() -> HWND { return IsWindow(w) ? NULL : (HWND)1; }, timeout) != NULL ? 0 : 1;
}

int Hidden(HWND w, DWORD timeout)
{
    return WaitFor([&]() -> HWND { return IsWindow(w) && IsWindowVisible(w) ? NULL : (HWND)1; }, timeout) != NULL ? 0
                                                                                                            : 1;
}

// The processes named by "process", held open so that their exit codes
// can still be read once they have ended (a served probe lives on).
std::vector<std::pair<DWORD, HANDLE>> heldProcesses;

const DWORD kProcessAccess = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION;

int Process(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == 0)
        return 1;
    printf("%lu\n", (unsigned long)processId);
    if (HANDLE process = OpenProcess(kProcessAccess, FALSE, processId))
        heldProcesses.push_back({processId, process});
    return 0;
}

// Waits until the process PROCESSID has ended and prints its exit code when
// it is known (the process was held by "process", or still ran). A process
// that no longer exists has ended too. A window closes before its process
// has let go of its files: whoever deletes them (an uninstaller) waits for
// this; and what the program returned is its own exit code, whatever the
// Unix process that carried it was ended with.
int Ended(DWORD processId, DWORD timeout)
{
    HANDLE process = NULL;
    for (const auto& held : heldProcesses)
        if (held.first == processId)
            process = held.second;
    const bool held = process != NULL;
    if (!held)
        process = OpenProcess(kProcessAccess, FALSE, processId);
    if (process == NULL)
        return 0;
    DWORD waited = WaitForSingleObject(process, timeout);
    DWORD code = 0;
    if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code))
        printf("%lu\n", (unsigned long)code);
    if (!held)
        CloseHandle(process);
    return waited == WAIT_OBJECT_0 ? 0 : 1;
}

struct TitledChild {
    HWND client;
    const char* part;
    HWND found;
};

BOOL CALLBACK MatchTitledChild(HWND child, LPARAM parameter)
{
    TitledChild* search = reinterpret_cast<TitledChild*>(parameter);
    if (GetParent(child) != search->client || !IsWindowVisible(child))
        return TRUE;
    char text[512] = "";
    GetWindowTextA(child, text, sizeof(text));
    if (strstr(text, search->part) == NULL)
        return TRUE;
    search->found = child;
    return FALSE;
}

// The children of the main frame's MDI client (the first visible window
// of the main-window class is the frame). The list is taken at once: a
// walk with GW_HWNDNEXT skips a child activated above its place meanwhile.
HWND MdiChildTitled(const char* part)
{
    HWND frame = FindWindowA("vuzaz_defwindow", NULL);
    HWND client = frame != NULL ? FindWindowExA(frame, NULL, "MDIClient", NULL) : NULL;
    if (client == NULL)
        return NULL;
    TitledChild search = {client, part, NULL};
    EnumChildWindows(client, &MatchTitledChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Child(const char* title, DWORD timeout)
{
    HWND w = WaitFor([&] { return MdiChildTitled(title); }, timeout);
    if (w == NULL)
        return 1;
    printf("0x%lx\n", (unsigned long)(UINT_PTR)w);
    return 0;
}

// Copies width x height pixels at x, y of the source into a 32-bit DIB;
// the pixels (0x00RRGGBB, top row first), empty when the copy failed.
std::vector<DWORD> Capture(HDC source, int x, int y, int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    std::vector<DWORD> pixels;
    if (dib != NULL && bits != NULL) {
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        pixels.assign(p, p + (size_t)width * height);
        for (DWORD& pixel : pixels)
            pixel &= 0xFFFFFF;
        SelectObject(memory, old);
        DeleteObject(dib);
    }
    DeleteDC(memory);
    return pixels;
}

int CountDistinct(std::vector<DWORD> pixels)
{
    qsort(pixels.data(), pixels.size(), sizeof(DWORD), [](const void* a, const void* b) {
        DWORD x = *static_cast<const DWORD*>(a), y = *static_cast<const DWORD*>(b);
        return x < y ? -1 : x > y ? 1 : 0;
    });
    int distinct = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (i == 0 || pixels[i] != pixels[i - 1])
            ++distinct;
    return distinct;
}

// Another process's window is read through its own device context, else
// (where that gives a single colour) through the screen where it is shown.
std::vector<DWORD> ClientPixels(HWND w, int* width, int* height)
{
    RECT client;
    if (!IsWindow(w) || !GetClientRect(w, &client) || client.right <= 0 || client.bottom <= 0)
        return std::vector<DWORD>();
    *width = client.right;
    *height = client.bottom;
    HDC window = GetDC(w);
    std::vector<DWORD> pixels = Capture(window, 0, 0, client.right, client.bottom);
    ReleaseDC(w, window);
    if (CountDistinct(pixels) <= 1) {
        POINT origin = {0, 0};
        ClientToScreen(w, &origin);
        HDC screen = GetDC(NULL);
        std::vector<DWORD> onScreen = Capture(screen, origin.x, origin.y, client.right, client.bottom);
        ReleaseDC(NULL, screen);
        if (CountDistinct(onScreen) > CountDistinct(pixels))
            pixels.swap(onScreen);
    }
    return pixels;
}

int Colours(HWND w)
{
    int width = 0, height = 0;
    std::vector<DWORD> pixels = ClientPixels(w, &width, &height);
    if (pixels.empty())
        return 1;
    printf("%d\n", CountDistinct(pixels));
    return 0;
}

int WritePpm(const std::vector<DWORD>& pixels, int width, int height, const char* path)
{
    FILE* out = pixels.empty() ? NULL : fopen(path, "wb");
    if (out == NULL)
        return 1;
    fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (DWORD pixel : pixels) {
        unsigned char rgb[3] = {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8), (unsigned char)pixel};
        fwrite(rgb, 1, 3, out);
    }
    return fclose(out) == 0 ? 0 : 1;
}

int Pixels(HWND w, const char* path)
{
    int width = 0, height = 0;
    std::vector<DWORD> pixels = ClientPixels(w, &width, &height);
    return WritePpm(pixels, width, height, path);
}

// The whole screen as the user sees it: which window lies over which.
int Screen(const char* path)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(NULL);
    std::vector<DWORD> pixels = Capture(screen, 0, 0, width, height);
    ReleaseDC(NULL, screen);
    return WritePpm(pixels, width, height, path);
}

int Display()
{
    HDC screen = GetDC(NULL);
    if (screen == NULL)
        return 1;
    printf("bits %d palette %d size %d reserved %d\n", GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES),
           (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0 ? 1 : 0, GetDeviceCaps(screen, SIZEPALETTE),
           GetDeviceCaps(screen, NUMRESERVED));
    ReleaseDC(NULL, screen);
    return 0;
}

int Rect(HWND w)
{
    RECT outer;
    if (!IsWindow(w) || !GetWindowRect(w, &outer))
        return 1;
    printf("%ld %ld %ld %ld\n", outer.left, outer.top, outer.right, outer.bottom);
    return 0;
}

int Origin(HWND w)
{
    RECT client;
    POINT origin = {0, 0};
    if (!IsWindow(w) || !GetClientRect(w, &client) || !ClientToScreen(w, &origin))
        return 1;
    printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    return 0;
}

int Style(HWND w)
{
    if (!IsWindow(w))
        return 1;
    printf("0x%08lx 0x%08lx 0x%lx\n", (unsigned long)GetWindowLongA(w, GWL_STYLE),
           (unsigned long)GetWindowLongA(w, GWL_EXSTYLE), (unsigned long)(UINT_PTR)GetWindow(w, GW_OWNER));
    return 0;
}

// The shown top-level windows from the top of the z-order down.
BOOL CALLBACK PrintShownTopWindow(HWND w, LPARAM)
{
    if (IsWindowVisible(w)) {
        char title[256] = "";
        GetWindowTextA(w, title, sizeof(title));
        printf("0x%lx %s\n", (unsigned long)(UINT_PTR)w, title);
    }
    return TRUE;
}

// EnumWindows takes the list of top-level windows at once. Walking it with
// GW_HWNDNEXT instead skips a window the program raises above the walk's
// place while the walk runs (tool windows are put back in front whenever
// the activation moves).
int ZOrder()
{
    EnumWindows(&PrintShownTopWindow, 0);
    return 0;
}

int MdiClient(HWND frame)
{
    HWND client = IsWindow(frame) ? FindWindowExA(frame, NULL, "MDIClient", NULL) : NULL;
    if (client == NULL)
        return 1;
    printf("0x%lx\n", (unsigned long)(UINT_PTR)client);
    return 0;
}

int Placement(HWND w)
{
    WINDOWPLACEMENT placement = {sizeof(placement)};
    RECT outer;
    if (!IsWindow(w) || !GetWindowPlacement(w, &placement) || !GetWindowRect(w, &outer))
        return 1;
    printf("%u %ld %ld\n", placement.showCmd, outer.right - outer.left, outer.bottom - outer.top);
    return 0;
}

int ControlText(HWND w, int id)
{
    HWND control = IsWindow(w) ? GetDlgItem(w, id) : NULL;
    if (control == NULL)
        return 1;
    char text[1001] = "";
    // Another process's window: WM_GETTEXT travels between processes.
    SendMessageA(control, WM_GETTEXT, sizeof(text), (LPARAM)text);
    printf("%s\n", text);
    return 0;
}

// A control's text on one line: each line break (CR LF, CR or LF) reads
// \n, so that a multi-line field (a rich edit) stays one line of the list.
std::string OneLine(const char* text)
{
    std::string line;
    for (const char* c = text; *c != '\0'; c++) {
        if (*c == '\r' || *c == '\n') {
            line += "\\n";
            if (*c == '\r' && c[1] == '\n')
                c++;
        } else {
            line += *c;
        }
    }
    return line;
}

// Controls on tab pages and panels are children of children: every
// descendant counts, in the order the system keeps them (creation order
// within a parent, a parent before its children).
BOOL CALLBACK PrintShownControl(HWND control, LPARAM)
{
    if (!IsWindowVisible(control))
        return TRUE;
    char className[64] = "";
    char text[1001] = "";
    GetClassNameA(control, className, sizeof(className));
    SendMessageA(control, WM_GETTEXT, sizeof(text), (LPARAM)text);
    printf("%d %s 0x%lx \"%s\"\n", GetDlgCtrlID(control), className, (unsigned long)(UINT_PTR)control,
           OneLine(text).c_str());
    return TRUE;
}

int Controls(HWND w)
{
    if (!IsWindow(w))
        return 1;
    EnumChildWindows(w, &PrintShownControl, 0);
    return 0;
}

// A page that scrolls its controls now: the program's scroll panes (tab
// pages, the dock container) show their vertical bar only while their
// contents are taller than they are. Another process's scroll range cannot
// be read, so the pane is scrolled to see what it brings into view.
bool ScrollingPane(HWND w)
{
    char className[64] = "";
    GetClassNameA(w, className, sizeof className);
    return strstr(className, "scrollpane") != NULL && (GetWindowLongA(w, GWL_STYLE) & WS_VSCROLL) != 0 &&
           IsWindowVisible(w);
}

struct Placed {
    HWND control;
    HWND pane;  // the nearest pane around it that scrolls, or null
    RECT now, top, bottom;
};

struct OutsideSearch {
    HWND window;
    std::vector<Placed> placed;
};

BOOL CALLBACK CollectShownControl(HWND control, LPARAM parameter)
{
    OutsideSearch* search = reinterpret_cast<OutsideSearch*>(parameter);
    Placed p = {control, NULL, {}, {}, {}};
    if (!IsWindowVisible(control) || !GetWindowRect(control, &p.now))
        return TRUE;
    for (HWND parent = GetParent(control); parent != NULL && parent != search->window; parent = GetParent(parent))
        if (ScrollingPane(parent)) {
            p.pane = parent;
            break;
        }
    p.top = p.bottom = p.now;
    search->placed.push_back(p);
    return TRUE;
}

// Where the pane's controls lie (into) with the pane scrolled to position
// (the pane clamps it to its range); how far down they moved.
LONG ScrollPaneTo(HWND pane, int position, std::vector<Placed>& placed, RECT Placed::*into)
{
    LONG moved = 0;
    bool first = true;
    RECT before = {0, 0, 0, 0};
    for (Placed& p : placed)
        if (p.pane == pane && first) {
            GetWindowRect(p.control, &before);
            first = false;
        }
    SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
    first = true;
    for (Placed& p : placed)
        if (p.pane == pane) {
            GetWindowRect(p.control, &(p.*into));
            if (first)
                moved = (p.*into).top - before.top, first = false;
        }
    return moved;
}

// Every shown control inside the window (any depth) whose rectangle
// reaches past the window's client area, or, inside a pane that scrolls,
// past the pane's sides or beyond what scrolling the pane to its top and
// to its bottom brings into view (below a scrolled page lies more page;
// beyond its extent nothing is ever seen): ID CLASS X Y W H, screen pixels
// where the control is now. Each pane is put back where it was.
int ControlsOutside(HWND w)
{
    RECT client;
    if (!IsWindow(w) || !GetClientRect(w, &client))
        return 1;
    MapWindowPoints(w, NULL, (POINT*)&client, 2);
    OutsideSearch search = {w, {}};
    EnumChildWindows(w, &CollectShownControl, reinterpret_cast<LPARAM>(&search));
    std::vector<HWND> panes;
    for (const Placed& p : search.placed)
        if (p.pane != NULL && std::find(panes.begin(), panes.end(), p.pane) == panes.end())
            panes.push_back(p.pane);
    for (HWND pane : panes) {
        // At the top the controls moved down by the position the pane had.
        const LONG position = ScrollPaneTo(pane, 0, search.placed, &Placed::top);
        ScrollPaneTo(pane, 32767, search.placed, &Placed::bottom);
        SendMessageA(pane, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), 0);
    }
    for (const Placed& p : search.placed) {
        RECT bounds = client;
        if (p.pane != NULL) {
            GetClientRect(p.pane, &bounds);
            MapWindowPoints(p.pane, NULL, (POINT*)&bounds, 2);
        }
        const RECT& r = p.now;
        const bool outside = p.pane == NULL ? r.left < bounds.left || r.top < bounds.top || r.right > bounds.right ||
                                                  r.bottom > bounds.bottom
                                            : r.left < bounds.left || r.right > bounds.right ||
                                                  p.top.top < bounds.top || p.bottom.bottom > bounds.bottom;
        if (!outside)
            continue;
        char className[64] = "";
        GetClassNameA(p.control, className, sizeof(className));
        printf("%d %s %ld %ld %ld %ld\n", GetDlgCtrlID(p.control), className, r.left, r.top, r.right - r.left,
               r.bottom - r.top);
    }
    return 0;
}

// What a control needs to show its text uncut, measured in a screen DC
// with the font the control draws in.
struct CutSearch {
    HDC dc;
    HFONT fallback;
    char face[LF_FACESIZE];
    int points;
};

// The control's font: a font handle belongs to the process that made it,
// so the one WM_GETFONT answers is read only when it is ours to read (it
// is when the probe runs in the same session of a system that shares GDI
// handles); else the face and size the caller gave.
HFONT FontOf(HWND control, CutSearch* search)
{
    HFONT own = (HFONT)SendMessageA(control, WM_GETFONT, 0, 0);
    LOGFONTA font;
    if (own != NULL && GetObjectType(own) == OBJ_FONT && GetObjectA(own, sizeof font, &font) == sizeof font &&
        font.lfHeight != 0 && (search->face[0] == '\0' || _stricmp(font.lfFaceName, search->face) == 0))
        return CreateFontIndirectA(&font);
    return NULL;
}

// The extent of text drawn with flags (lines split at line breaks, or
// words wrapped at width with DT_WORDBREAK).
SIZE Extent(HDC dc, const char* text, UINT flags, int width)
{
    RECT r = {0, 0, width, 0};
    DrawTextA(dc, text, -1, &r, flags | DT_CALCRECT);
    SIZE s = {r.right - r.left, r.bottom - r.top};
    return s;
}

BOOL CALLBACK PrintCutControl(HWND control, LPARAM parameter)
{
    CutSearch* search = reinterpret_cast<CutSearch*>(parameter);
    if (!IsWindowVisible(control))
        return TRUE;
    char className[64] = "";
    char text[1001] = "";
    GetClassNameA(control, className, sizeof(className));
    SendMessageA(control, WM_GETTEXT, sizeof(text), (LPARAM)text);
    RECT client;
    GetClientRect(control, &client);
    const int w = client.right, h = client.bottom;
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    HFONT own = FontOf(control, search);
    HGDIOBJ old = SelectObject(search->dc, own != NULL ? own : search->fallback);
    TEXTMETRICA metrics;
    GetTextMetricsA(search->dc, &metrics);
    SIZE zero = {0, 0};
    GetTextExtentPoint32A(search->dc, "0", 1, &zero);
    int needW = 0, needH = 0;
    if (_stricmp(className, "Static") == 0 && text[0] != '\0') {
        const LONG kind = style & SS_TYPEMASK;
        const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        // Ellipsis and no-wrap texts stay on their lines; the others wrap
        // their words at the control's width.
        if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP || (style & SS_ELLIPSISMASK) != 0) {
            SIZE s = Extent(search->dc, text, prefix, 0);
            needW = s.cx, needH = s.cy;
        } else if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) {
            SIZE s = Extent(search->dc, text, prefix | DT_WORDBREAK, w);
            needW = s.cx, needH = s.cy;
        }
    } else if (_stricmp(className, "Button") == 0 && text[0] != '\0' && (style & (BS_BITMAP | BS_ICON)) == 0) {
        const LONG kind = style & BS_TYPEMASK;
        const bool checkLike = kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
                               kind == BS_AUTORADIOBUTTON || kind == BS_3STATE || kind == BS_AUTO3STATE;
        if (checkLike && (style & BS_PUSHLIKE) == 0) {
            // The box (13 pixels at 96 dpi) and half a digit's gap before
            // the text, as the system's button draws them.
            const int box = 13 + zero.cx / 2;
            SIZE s = (style & BS_MULTILINE) ? Extent(search->dc, text, DT_WORDBREAK, w - box)
                                            : Extent(search->dc, text, 0, 0);
            needW = box + s.cx, needH = s.cy;
        } else if (kind == BS_GROUPBOX) {
            SIZE s = Extent(search->dc, text, DT_SINGLELINE, 0);
            needW = s.cx + 16, needH = s.cy;
        } else if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || checkLike) {
            // Inside the button's edges (two pixels each side).
            SIZE s = (style & BS_MULTILINE) ? Extent(search->dc, text, DT_WORDBREAK, w - 4)
                                            : Extent(search->dc, text, 0, 0);
            needW = s.cx + 4, needH = s.cy + 4;
        }
    } else if (_stricmp(className, "vuzaz_nop") == 0 && text[0] != '\0' && w > 2 && h > 2 &&
               h < 2 * metrics.tmHeight) {
        // A group frame's top edge (its other edges, two pixels thin, bear
        // the title too): the title six pixels in, a gap after.
        SIZE s = Extent(search->dc, text, DT_SINGLELINE, 0);
        needW = s.cx + 12, needH = s.cy;
    } else if (_stricmp(className, WC_COMBOBOXA) == 0 && (style & 3) != CBS_SIMPLE) {
        // The box shows the chosen item left of its arrow button (a scroll
        // bar's width) inside a pixel's margin and the focus frame: the
        // chosen text and every item of the list must fit there.
        const int frame = GetSystemMetrics(SM_CXVSCROLL) + 6;
        std::string longest = text;
        int widest = Extent(search->dc, text, DT_SINGLELINE | DT_NOPREFIX, 0).cx;
        const bool strings = (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0 || (style & CBS_HASSTRINGS);
        const int count = strings ? (int)SendMessageA(control, CB_GETCOUNT, 0, 0) : 0;
        for (int i = 0; i < count; i++) {
            // Across processes the item travels as UTF-16.
            wchar_t wide[256] = L"";
            if (SendMessageW(control, CB_GETLBTEXTLEN, i, 0) >= 256 ||
                SendMessageW(control, CB_GETLBTEXT, i, (LPARAM)wide) == CB_ERR)
                continue;
            char item[512] = "";
            WideCharToMultiByte(CP_ACP, 0, wide, -1, item, sizeof item, NULL, NULL);
            const int width = Extent(search->dc, item, DT_SINGLELINE | DT_NOPREFIX, 0).cx;
            if (width > widest)
                widest = width, longest = item;
        }
        lstrcpynA(text, longest.c_str(), sizeof text);
        needW = widest + frame;
        needH = metrics.tmHeight;
    } else if (_stricmp(className, WC_TABCONTROLA) == 0) {
        const int count = (int)SendMessageA(control, TCM_GETITEMCOUNT, 0, 0);
        RECT last = {0, 0, 0, 0};
        DWORD process = 0;
        GetWindowThreadProcessId(control, &process);
        HANDLE opened = count > 0 ? OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process) : NULL;
        void* remote = opened != NULL ? VirtualAllocEx(opened, NULL, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE) : NULL;
        SIZE_T read = 0;
        if (remote != NULL && SendMessageA(control, TCM_GETITEMRECT, count - 1, (LPARAM)remote) &&
            ReadProcessMemory(opened, remote, &last, sizeof last, &read) && read == sizeof last &&
            (style & TCS_MULTILINE) == 0) {
            needW = last.right + 2;
            needH = last.bottom;
        }
        if (remote != NULL)
            VirtualFreeEx(opened, remote, 0, MEM_RELEASE);
        if (opened != NULL)
            CloseHandle(opened);
    }
    SelectObject(search->dc, old);
    if (own != NULL)
        DeleteObject(own);
    if (needW > w || needH > h)
        printf("%d %s %d %d %d %d \"%s\"\n", GetDlgCtrlID(control), className, w, h, needW, needH,
               OneLine(text).c_str());
    return TRUE;
}

int ControlsCut(HWND w, const char* font)
{
    if (!IsWindow(w))
        return 1;
    CutSearch search = {};
    search.points = 8;
    lstrcpynA(search.face, "Tahoma", sizeof search.face);
    if (font != NULL && sscanf(font, "%31[^,],%d", search.face, &search.points) != 2)
        return 2;
    search.dc = CreateCompatibleDC(NULL);
    LOGFONTA wanted = {};
    wanted.lfHeight = -MulDiv(search.points, GetDeviceCaps(search.dc, LOGPIXELSY), 72);
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, search.face, sizeof wanted.lfFaceName);
    search.fallback = CreateFontIndirectA(&wanted);
    EnumChildWindows(w, &PrintCutControl, reinterpret_cast<LPARAM>(&search));
    DeleteObject(search.fallback);
    DeleteDC(search.dc);
    return 0;
}

struct DescendantSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchDescendant(HWND control, LPARAM search)
{
    DescendantSearch* s = (DescendantSearch*)search;
    if (GetDlgCtrlID(control) != s->id)
        return TRUE;
    s->found = control;
    return FALSE;
}

// The control ID inside the window (any depth), null when there is none.
HWND Descendant(HWND w, int id)
{
    DescendantSearch search = {id, NULL};
    if (IsWindow(w))
        EnumChildWindows(w, &MatchDescendant, (LPARAM)&search);
    return search.found;
}

// TCM_GETITEMRECT writes into the caller's memory, which across processes
// must be the program's own: the rectangle goes through a buffer there.
// The control ID inside the window (any depth) in found and its program,
// opened for reading and writing its memory; null when either is missing.
HANDLE OpenControlProcess(HWND w, int id, HWND* found)
{
    *found = Descendant(w, id);
    if (*found == NULL)
        return NULL;
    DWORD processId = 0;
    GetWindowThreadProcessId(*found, &processId);
    return OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
}

// The screen rectangle an item rectangle message (TCM_GETITEMRECT of a
// tab, TB_GETRECT of a toolbar button) gives for item of control id.
int ItemRect(HWND w, int id, UINT message, WPARAM item)
{
    DescendantSearch search = {id, NULL};
    HANDLE process = OpenControlProcess(w, id, &search.found);
    if (process == NULL)
        return 1;
    void* remote = VirtualAllocEx(process, NULL, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    RECT r = {0, 0, 0, 0};
    SIZE_T read = 0;
    const bool found = remote != NULL && SendMessageA(search.found, message, item, (LPARAM)remote) &&
                       ReadProcessMemory(process, remote, &r, sizeof(r), &read) && read == sizeof(r);
    if (remote != NULL)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!found)
        return 1;
    MapWindowPoints(search.found, NULL, (POINT*)&r, 2);
    printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

// The screen rectangle of row of the list box id, when it is in sight
// (LB_GETITEMRECT answers 0 for a row out of sight, LB_ERR for none). The
// system carries the rectangle across processes itself.
int ListRowRect(HWND w, int id, int row)
{
    HWND list = Descendant(w, id);
    RECT r = {0, 0, 0, 0};
    if (list == NULL || SendMessageA(list, LB_GETITEMRECT, row, (LPARAM)&r) <= 0)
        return 1;
    MapWindowPoints(list, NULL, (POINT*)&r, 2);
    printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

BOOL CALLBACK CountShown(HWND child, LPARAM count)
{
    if (IsWindowVisible(child))
        ++*(int*)count;
    return TRUE;
}

// The one shown page of a tab control, null when none or more are shown.
// (Read from the windows' states: a message to the tab control would wait
// until the program's thread has built the page.)
HWND ShownPage(HWND tab, int* shownPages)
{
    HWND shown = NULL;
    *shownPages = 0;
    for (HWND page = GetWindow(tab, GW_CHILD); page != NULL; page = GetWindow(page, GW_HWNDNEXT))
        if (IsWindowVisible(page))
            shown = page, ++*shownPages;
    return *shownPages == 1 ? shown : NULL;
}

int ShownPageOf(HWND w, int id)
{
    HWND tab = Descendant(w, id);
    int shownPages = 0;
    HWND shown = tab != NULL ? ShownPage(tab, &shownPages) : NULL;
    if (shown == NULL)
        return 1;
    printf("0x%lx\n", (unsigned long)(UINT_PTR)shown);
    return 0;
}

// How the page after `before` of the tab control ID comes onto the screen:
// the numbers of shown controls on it, in the order they were seen (looked
// at every ms, also while the page before is still shown) until it alone
// is shown and stays the same for a second. One number: the page came
// whole. The page before is read by the caller ahead of its click: read
// here, a click handled before the first look would give the new page.
int PageBuild(HWND w, int id, HWND before, DWORD timeout)
{
    HWND tab = Descendant(w, id);
    if (tab == NULL || !IsWindow(before) || GetParent(before) != tab)
        return 1;
    int shownPages = 0;
    const DWORD start = GetTickCount();
    std::map<HWND, std::vector<int>> seen;
    DWORD steadySince = GetTickCount();
    HWND next = NULL;
    while (GetTickCount() - start < timeout) {
        if (!IsWindow(tab))
            return 1;
        bool changed = false;
        for (HWND page = GetWindow(tab, GW_CHILD); page != NULL; page = GetWindow(page, GW_HWNDNEXT)) {
            if (page == before || !IsWindowVisible(page))
                continue;
            int count = 0;
            EnumChildWindows(page, &CountShown, (LPARAM)&count);
            std::vector<int>& counts = seen[page];
            if (counts.empty() || counts.back() != count) {
                counts.push_back(count);
                changed = true;
            }
        }
        HWND shown = ShownPage(tab, &shownPages);
        if (changed || shown == NULL || shown == before || shown != next)
            steadySince = GetTickCount();
        else if (GetTickCount() - steadySince >= 1000)
            break;
        next = shown;
        Sleep(1);
    }
    if (next == NULL || next == before)
        return 1;
    const std::vector<int>& counts = seen[next];
    for (size_t i = 0; i < counts.size(); i++)
        printf(i == 0 ? "%d" : " %d", counts[i]);
    printf("\n");
    return 0;
}

// The item's label rectangle and texts through a buffer in the program's
// memory (TVM_GETITEMRECT and TVM_GETITEMA write into the caller's).
struct RemoteTree {
    HWND tree;
    HANDLE process;
    char* remote;
    bool Rect(HTREEITEM item, RECT* r)
    {
        SIZE_T done = 0;
        return WriteProcessMemory(process, remote, &item, sizeof item, &done) &&
               SendMessageA(tree, TVM_GETITEMRECT, TRUE, (LPARAM)remote) &&
               ReadProcessMemory(process, remote, r, sizeof *r, &done) && done == sizeof *r;
    }
    std::string Text(HTREEITEM item)
    {
        if (item == NULL)
            return "";
        TVITEMA data = {};
        data.mask = TVIF_HANDLE | TVIF_TEXT;
        data.hItem = item;
        data.pszText = remote + 64;
        data.cchTextMax = 256;
        char text[257] = "";
        SIZE_T done = 0;
        if (!WriteProcessMemory(process, remote, &data, sizeof data, &done) ||
            !SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)remote) ||
            !ReadProcessMemory(process, remote + 64, text, 256, &done))
            return "";
        return text;
    }
};

int TreeItems(HWND w, int id)
{
    HWND found = NULL;
    HANDLE process = OpenControlProcess(w, id, &found);
    if (process == NULL)
        return 1;
    RemoteTree tree = {found, process,
                       static_cast<char*>(VirtualAllocEx(process, NULL, 512, MEM_COMMIT, PAGE_READWRITE))};
    if (tree.remote != NULL) {
        HTREEITEM selected = (HTREEITEM)SendMessageA(tree.tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        HTREEITEM item = (HTREEITEM)SendMessageA(tree.tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0);
        for (; item != NULL; item = (HTREEITEM)SendMessageA(tree.tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, (LPARAM)item)) {
            RECT r;
            if (!tree.Rect(item, &r))
                continue;
            MapWindowPoints(tree.tree, NULL, (POINT*)&r, 2);
            HTREEITEM parent = (HTREEITEM)SendMessageA(tree.tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)item);
            printf("%ld %ld %ld %ld\t%s\t%s%s\n", r.left, r.top, r.right - r.left, r.bottom - r.top,
                   tree.Text(item).c_str(), tree.Text(parent).c_str(), item == selected ? "\tselected" : "");
        }
        VirtualFreeEx(process, tree.remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return tree.remote != NULL ? 0 : 1;
}

int Focus(HWND w)
{
    GUITHREADINFO info = {sizeof(info)};
    if (!IsWindow(w) || !GetGUIThreadInfo(GetWindowThreadProcessId(w, NULL), &info))
        return 1;
    if (info.hwndFocus == w)
        printf("window\n");
    else if (info.hwndFocus == NULL)
        printf("none\n");
    else
        printf("%d\n", GetDlgCtrlID(info.hwndFocus));
    return 0;
}

// A press on a title starts the system's window-move loop only once the
// window's thread has read it: a test that means to act inside that loop
// waits for it.
int Moving(HWND w)
{
    GUITHREADINFO info = {sizeof(info)};
    if (!IsWindow(w) || !GetGUIThreadInfo(GetWindowThreadProcessId(w, NULL), &info))
        return 1;
    return (info.flags & GUI_INMOVESIZE) != 0 ? 0 : 1;
}

int Clipboard()
{
    if (!OpenClipboard(NULL))
        return 1;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data != NULL ? (const char*)GlobalLock(data) : NULL;
    if (text != NULL) {
        fputs(text, stdout);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text != NULL ? 0 : 1;
}

// The clipboard keeps a text only for an owner window, and the text goes
// with it: one message-only window for the probe's run. A program reading
// the clipboard holds it open for a moment: the probe waits up to a second.
int SetClipboard(const char* text)
{
    static HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    const size_t size = strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (owner == NULL || memory == NULL)
        return 1;
    memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    bool open = false;
    for (int i = 0; i < 20 && !(open = OpenClipboard(owner) != FALSE); i++)
        Sleep(50);
    bool put = open && EmptyClipboard() && SetClipboardData(CF_TEXT, memory) != NULL;
    if (open)
        CloseClipboard();
    if (!put)
        GlobalFree(memory);
    return put ? 0 : 1;
}

// The window's control id, or exit 1 when it has none.
struct NestedSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchShownId(HWND child, LPARAM parameter)
{
    NestedSearch* search = reinterpret_cast<NestedSearch*>(parameter);
    if (GetDlgCtrlID(child) != search->id || !IsWindowVisible(child))
        return TRUE;
    search->found = child;
    return FALSE;
}

// The window's control with that id: a child of its own, else the first
// shown one at any depth (tool windows keep their controls on tab pages).
HWND Control(HWND window, int id)
{
    HWND control = GetDlgItem(window, id);
    if (control == NULL) {
        NestedSearch search = {id, NULL};
        EnumChildWindows(window, &MatchShownId, reinterpret_cast<LPARAM>(&search));
        control = search.found;
    }
    if (control == NULL)
        fprintf(stderr, "spxprobe: no control %d\n", id);
    return control;
}

int Pick(HWND window, int id, int index)
{
    HWND combo = Control(window, id);
    if (combo == NULL || SendMessageA(combo, CB_SETCURSEL, index, 0) == CB_ERR)
        return 1;
    HWND parent = GetParent(combo);
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), (LPARAM)combo);
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
    return 0;
}

// Plain numbers in and out, so the messages work across processes.
int EditorState(HWND editor)
{
    if (!IsWindow(editor))
        return 1;
    printf("selection %d %d\n", (int)SendMessageA(editor, SCI_GETSELECTIONSTART, 0, 0),
           (int)SendMessageA(editor, SCI_GETSELECTIONEND, 0, 0));
    printf("hidden");
    const int lines = (int)SendMessageA(editor, SCI_GETLINECOUNT, 0, 0);
    for (int line = 0; line < lines; line++)
        if (!SendMessageA(editor, SCI_GETLINEVISIBLE, line, 0))
            printf(" %d", line);
    printf("\n");
    return 0;
}

// The top-level window a click at the point would reach: what the user
// sees there, whichever window lies in front. With a window to expect,
// exits 1 unless the click would reach that window or one inside it.
int TopWindowAt(int x, int y, HWND expected)
{
    POINT point = {x, y};
    HWND w = WindowFromPoint(point);
    HWND top = w != NULL ? GetAncestor(w, GA_ROOT) : NULL;
    if (top == NULL)
        return 1;
    if (expected != NULL && w != expected && !IsChild(expected, w))
        return 1;
    char title[256] = "";
    GetWindowTextA(top, title, sizeof(title));
    printf("0x%lx %s\n", (unsigned long)(UINT_PTR)top, title);
    return 0;
}

// A key of the registry named as reg.exe names it: HKCU\... or HKLM\...
// (or their long names); the part after the root goes to *path.
HKEY RegistryRoot(const char* key, const char** path)
{
    static const struct {
        const char* name;
        HKEY root;
    } roots[] = {{"HKCU\\", HKEY_CURRENT_USER}, {"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
                 {"HKLM\\", HKEY_LOCAL_MACHINE}, {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE}};
    for (const auto& r : roots) {
        size_t n = strlen(r.name);
        if (_strnicmp(key, r.name, n) == 0) {
            *path = key + n;
            return r.root;
        }
    }
    return NULL;
}

// The tests set the program's settings and read what it stored through
// the probe they already run: a "wine reg" costs a program start each.
int SetValue(const char* key, const char* name, const char* type, const char* value)
{
    const char* path = NULL;
    HKEY root = RegistryRoot(key, &path);
    HKEY handle;
    if (root == NULL || RegCreateKeyExA(root, path, 0, NULL, 0, KEY_SET_VALUE, NULL, &handle, NULL) != ERROR_SUCCESS)
        return 1;
    LONG result = ERROR_INVALID_PARAMETER;
    if (_stricmp(type, "dword") == 0) {
        DWORD number = strtoul(value, NULL, 0);
        result = RegSetValueExA(handle, name, 0, REG_DWORD, (const BYTE*)&number, sizeof(number));
    } else if (_stricmp(type, "sz") == 0) {
        result = RegSetValueExA(handle, name, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
    }
    RegCloseKey(handle);
    return result == ERROR_SUCCESS ? 0 : 1;
}

int Value(const char* key, const char* name)
{
    const char* path = NULL;
    HKEY root = RegistryRoot(key, &path);
    HKEY handle;
    if (root == NULL || RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
        return 1;
    DWORD type = 0, size = 0;
    std::vector<BYTE> data;
    LONG result = RegQueryValueExA(handle, name, NULL, &type, NULL, &size);
    if (result == ERROR_SUCCESS) {
        data.resize(size + 1);
        result = RegQueryValueExA(handle, name, NULL, &type, data.data(), &size);
    }
    RegCloseKey(handle);
    if (result != ERROR_SUCCESS)
        return 1;
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD number;
        memcpy(&number, data.data(), sizeof(number));
        printf("%lu\n", (unsigned long)number);
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        data[size] = 0;
        printf("%s\n", (const char*)data.data());
    } else {
        return 1;
    }
    return 0;
}

}  // namespace

// Wine shows a top-level window in an X window of its own and keeps its
// id in a property of the window, which every process can read. The
// program knows where the X server put it only once its thread has read
// the server's events: the tests compare the two (tests/gui/common.sh).
int XWindow(HWND w)
{
    HANDLE window = IsWindow(w) ? GetPropA(w, "__wine_x11_whole_window") : NULL;
    if (window == NULL)
        return 1;
    printf("0x%lx\n", (unsigned long)(UINT_PTR)window);
    return 0;
}

int Usage()
{
    fprintf(stderr, "usage: spxprobe serve|window|inner|menuselect|clipboard|setclipboard|title|said|retitled|status|list|answer|gone|hidden|process|ended|close|child|colours|placement|pixels|origin|text|focus|screen|display|style|mdiclient|zorder|command|rect|settext|pick|click|controls|outside|cut|tab|button|page|pagebuild|tree|scroll|size|move|raise|maximise|restore|redraw|answers|editor|at|foreground|doubleclick|xwindow|setvalue|value ...\n");
    return 2;
}

// One command, its name in argv[1].
int Run(int argc, char** argv)
{
    if (argc >= 5 && strcmp(argv[1], "window") == 0)
        return Window(OrNull(argv[2]), OrNull(argv[3]), strtoul(argv[4], NULL, 10));
    if (argc >= 6 && strcmp(argv[1], "inner") == 0)
        return Inner(ParseHandle(argv[2]), argv[3], argv[4], strtoul(argv[5], NULL, 10));
    if (argc >= 5 && strcmp(argv[1], "retitled") == 0)
        return Retitled(ParseHandle(argv[2]), argv[3], strtoul(argv[4], NULL, 10));
    if (argc >= 3 && strcmp(argv[1], "title") == 0)
        return Title(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "said") == 0)
        return Said(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "status") == 0)
        return Status(ParseHandle(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "list") == 0)
        return List(argv[2], strtoul(argv[3], NULL, 10));
    if (argc >= 5 && strcmp(argv[1], "answer") == 0)
        return Answer(argv[2], atoi(argv[3]), strtoul(argv[4], NULL, 10));
    if (argc >= 4 && strcmp(argv[1], "gone") == 0)
        return Gone(ParseHandle(argv[2]), strtoul(argv[3], NULL, 10));
    if (argc >= 4 && strcmp(argv[1], "hidden") == 0)
        return Hidden(ParseHandle(argv[2]), strtoul(argv[3], NULL, 10));
    if (argc >= 4 && strcmp(argv[1], "ended") == 0)
        return Ended(strtoul(argv[2], NULL, 10), strtoul(argv[3], NULL, 10));
    if (argc >= 3 && strcmp(argv[1], "process") == 0)
        return Process(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "close") == 0)
        return PostMessageA(ParseHandle(argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    if (argc >= 4 && strcmp(argv[1], "child") == 0)
        return Child(argv[2], strtoul(argv[3], NULL, 10));
    if (argc >= 3 && strcmp(argv[1], "colours") == 0)
        return Colours(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "placement") == 0)
        return Placement(ParseHandle(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "pixels") == 0)
        return Pixels(ParseHandle(argv[2]), argv[3]);
    if (argc >= 3 && strcmp(argv[1], "style") == 0)
        return Style(ParseHandle(argv[2]));
    if (argc >= 2 && strcmp(argv[1], "zorder") == 0)
        return ZOrder();
    if (argc >= 3 && strcmp(argv[1], "mdiclient") == 0)
        return MdiClient(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "screen") == 0)
        return Screen(argv[2]);
    if (argc >= 2 && strcmp(argv[1], "display") == 0)
        return Display();
    if (argc >= 3 && strcmp(argv[1], "origin") == 0)
        return Origin(ParseHandle(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "text") == 0)
        return ControlText(ParseHandle(argv[2]), atoi(argv[3]));
    if (argc >= 3 && strcmp(argv[1], "focus") == 0)
        return Focus(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "moving") == 0)
        return Moving(ParseHandle(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "command") == 0)
        return PostMessageA(ParseHandle(argv[2]), WM_COMMAND, MAKEWPARAM(strtoul(argv[3], NULL, 10), BN_CLICKED), 0) ? 0
                                                                                                                     : 1;
    if (argc >= 4 && strcmp(argv[1], "menuselect") == 0) {
        HWND w = ParseHandle(argv[2]);
        return IsWindow(w) && (SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(atoi(argv[3]), 0), (LPARAM)GetMenu(w)),
                               true) ? 0 : 1;
    }
    if (argc >= 2 && strcmp(argv[1], "clipboard") == 0)
        return Clipboard();
    if (argc >= 3 && strcmp(argv[1], "setclipboard") == 0)
        return SetClipboard(argv[2]);
    if (argc >= 3 && strcmp(argv[1], "rect") == 0)
        return Rect(ParseHandle(argv[2]));
    if (argc >= 5 && strcmp(argv[1], "settext") == 0) {
        HWND control = Control(ParseHandle(argv[2]), atoi(argv[3]));
        return control != NULL && SendMessageA(control, WM_SETTEXT, 0, (LPARAM)argv[4]) ? 0 : 1;
    }
    if (argc >= 5 && strcmp(argv[1], "pick") == 0)
        return Pick(ParseHandle(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc >= 4 && strcmp(argv[1], "click") == 0) {
        HWND button = Control(ParseHandle(argv[2]), atoi(argv[3]));
        return button != NULL && PostMessageA(button, BM_CLICK, 0, 0) ? 0 : 1;
    }
    if (argc >= 3 && strcmp(argv[1], "controls") == 0)
        return Controls(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "outside") == 0)
        return ControlsOutside(ParseHandle(argv[2]));
    if (argc >= 3 && strcmp(argv[1], "cut") == 0)
        return ControlsCut(ParseHandle(argv[2]), argc >= 4 ? argv[3] : NULL);
    if (argc >= 5 && strcmp(argv[1], "tab") == 0)
        return ItemRect(ParseHandle(argv[2]), atoi(argv[3]), TCM_GETITEMRECT, atoi(argv[4]));
    if (argc >= 5 && strcmp(argv[1], "button") == 0)
        return ItemRect(ParseHandle(argv[2]), atoi(argv[3]), TB_GETRECT, atoi(argv[4]));
    if (argc >= 5 && strcmp(argv[1], "row") == 0)
        return ListRowRect(ParseHandle(argv[2]), atoi(argv[3]), atoi(argv[4]));
    if (argc >= 4 && strcmp(argv[1], "page") == 0)
        return ShownPageOf(ParseHandle(argv[2]), atoi(argv[3]));
    if (argc >= 6 && strcmp(argv[1], "pagebuild") == 0)
        return PageBuild(ParseHandle(argv[2]), atoi(argv[3]), ParseHandle(argv[4]), (DWORD)atoi(argv[5]));
    if (argc >= 4 && strcmp(argv[1], "tree") == 0)
        return TreeItems(ParseHandle(argv[2]), atoi(argv[3]));
    if (argc >= 5 && strcmp(argv[1], "scroll") == 0) {
        HWND w = ParseHandle(argv[2]);
        UINT message = strcmp(argv[3], "v") == 0 ? WM_VSCROLL : WM_HSCROLL;
        return IsWindow(w) && (SendMessageA(w, message, MAKEWPARAM(SB_THUMBPOSITION, atoi(argv[4])), 0), true) ? 0 : 1;
    }
    if (argc >= 5 && strcmp(argv[1], "size") == 0)
        return SetWindowPos(ParseHandle(argv[2]), NULL, 0, 0, atoi(argv[3]), atoi(argv[4]),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 1;
    if (argc >= 5 && strcmp(argv[1], "move") == 0)
        return SetWindowPos(ParseHandle(argv[2]), NULL, atoi(argv[3]), atoi(argv[4]), 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 1;
    if (argc >= 3 && strcmp(argv[1], "raise") == 0) {
        HWND w = ParseHandle(argv[2]);
        return SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) && SetForegroundWindow(w) ? 0 : 1;
    }
    if (argc >= 3 && strcmp(argv[1], "maximise") == 0)
        return PostMessageA(ParseHandle(argv[2]), WM_SYSCOMMAND, SC_MAXIMIZE, 0) ? 0 : 1;
    if (argc >= 3 && strcmp(argv[1], "restore") == 0)
        return PostMessageA(ParseHandle(argv[2]), WM_SYSCOMMAND, SC_RESTORE, 0) ? 0 : 1;
    if (argc >= 3 && strcmp(argv[1], "redraw") == 0)
        return RedrawWindow(ParseHandle(argv[2]), NULL, NULL,
                            RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW)
                   ? 0
                   : 1;
    if (argc >= 3 && strcmp(argv[1], "editor") == 0)
        return EditorState(ParseHandle(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "at") == 0)
        return TopWindowAt(atoi(argv[2]), atoi(argv[3]), argc >= 5 ? ParseHandle(argv[4]) : NULL);
    if (argc >= 2 && strcmp(argv[1], "foreground") == 0) {
        printf("0x%lx\n", (unsigned long)(UINT_PTR)GetForegroundWindow());
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "xwindow") == 0)
        return XWindow(ParseHandle(argv[2]));
    if (argc >= 2 && strcmp(argv[1], "doubleclick") == 0) {
        printf("%u %d %d\n", GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK),
               GetSystemMetrics(SM_CYDOUBLECLK));
        return 0;
    }
    if (argc >= 6 && strcmp(argv[1], "setvalue") == 0)
        return SetValue(argv[2], argv[3], argv[4], argv[5]);
    if (argc >= 4 && strcmp(argv[1], "value") == 0)
        return Value(argv[2], argv[3]);
    if (argc >= 4 && strcmp(argv[1], "answers") == 0) {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(ParseHandle(argv[2]), WM_NULL, 0, 0, SMTO_NORMAL, strtoul(argv[3], NULL, 10),
                                   &result) != 0 ? 0 : 1;
    }

    return Usage();
}

// Runs command after command, each a line of standard input whose
// arguments are separated by the unit separator (0x1F), and ends each
// command's output with a line of the record separator (0x1E) followed by
// its exit code. A line break inside an argument comes as 0x1C (CR) or
// 0x1D (LF): a raw one would end the request there. A GUI test keeps one
// such probe for its whole run: starting a Windows program costs about a
// second under an emulator.
int Serve()
{
    std::string line;
    int c;
    while ((c = getchar()) != EOF) {
        if (c != '\n') {
            if (c != '\r')
                line += (char)c;
            continue;
        }
        std::vector<std::string> words(1, "spxprobe");
        size_t start = 0;
        for (;;) {
            size_t end = line.find('\x1f', start);
            words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            for (char& c : words.back())
                c = c == '\x1c' ? '\r' : c == '\x1d' ? '\n' : c;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        std::vector<char*> args;
        for (std::string& word : words)
            args.push_back(&word[0]);
        args.push_back(NULL);
        int code = Run((int)words.size(), args.data());
        printf("\x1e%d\n", code);
        line.clear();
    }
    return 0;
}

int main(int argc, char** argv)
{
    setvbuf(stdout, NULL, _IONBF, 0);
    if (HelpRequested(argc, argv))
        return ShowToolHelp("spxprobe", Usage);
    if (argc == 2 && strcmp(argv[1], "serve") == 0)
        return Serve();
    return Run(argc, argv);
}
