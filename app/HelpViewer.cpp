// The help viewer: pages are "Help\<topic>.txt" next to the help file (a
// topic's page path "<topic>.htm" names the same page, a topic's colons
// are left out of its file name); a keyword without
// a page shows the list of pages. The window is made once and reused; its
// title names what it shows ("Spiralix Help - <topic>").
#include "app/HelpViewer.h"

#include <windows.h>
#include <htmlhelp.h>
#include <oleauto.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Help.h"
#include "app/HelpPopup.h"
#include "foundation/FileUtil.h"
#include "foundation/Services.h"
#include "ui/MessageBox.h"

namespace {

const char kClassName[] = "SpiralixHelp";
const char kTitlePrefix[] = "Spiralix Help - ";
const int kTextId = 100;

HWND s_window = NULL;
HRESULT s_lastError = S_OK;
std::string s_lastErrorText;

HWND Fail(const std::string& text)
{
    s_lastError = E_FAIL;
    s_lastErrorText = text;
    return NULL;
}

LRESULT CALLBACK ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        MoveWindow(GetDlgItem(hwnd, kTextId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(hwnd, kTextId));
        return 0;
    case WM_DESTROY:
        s_window = NULL;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND Viewer()
{
    if (s_window != NULL)
        return s_window;
    HINSTANCE instance = GetModuleHandleA(NULL);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &ViewerProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);  // fails harmlessly when registered before
    // Owned by the main frame, as the tool windows are: a click on the
    // frame (its menu) raises the frame, and a window manager keeps the
    // frame's own windows in front of it.
    s_window = CreateWindowExA(0, kClassName, kTitlePrefix, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               560, 440, Services().mainWindow(), NULL, instance, NULL);
    if (s_window == NULL)
        return NULL;
    // It opens over the program's window, not at the screen's corner.
    if (Services().mainWindow() != NULL)
        CentreWindowOver(s_window, Services().mainWindow());
    HWND text = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
                                0, 0, 0, 0, s_window, (HMENU)(INT_PTR)kTextId, instance, NULL);
    // The pages line their columns up with blanks (the keys and what they
    // do): the text is shown in a font whose letters are all as wide.
    static HFONT fixed = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, "Courier New");
    SendMessageA(text, WM_SETFONT, (WPARAM)(fixed != NULL ? fixed : GetStockObject(ANSI_FIXED_FONT)), FALSE);
    RECT client;
    GetClientRect(s_window, &client);
    MoveWindow(text, 0, 0, client.right, client.bottom, FALSE);
    return s_window;
}

// The help file's name and the page after "::" (without "/"), if any.
void SplitFile(const char* file, std::string* helpFile, std::string* page)
{
    const char* colons = strstr(file, "::");
    *helpFile = colons != nullptr ? std::string(file, colons) : std::string(file);
    page->clear();
    if (colons != nullptr) {
        const char* p = colons + 2;
        while (*p == '/' || *p == '\\')
            p++;
        *page = p;
    }
}

std::string HelpFolder(const std::string& helpFile)
{
    const size_t slash = helpFile.find_last_of('\\');
    return (slash == std::string::npos ? std::string(".") : helpFile.substr(0, slash)) + "\\Help";
}

bool FolderExists(const std::string& folder)
{
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The page's text with CR LF line ends (the edit control needs them).
bool ReadPage(const std::string& folder, std::string topic, std::string* text)
{
    const size_t dot = topic.find_last_of('.');
    if (dot != std::string::npos && (topic.compare(dot, std::string::npos, ".htm") == 0 ||
                                     topic.compare(dot, std::string::npos, ".html") == 0))
        topic.erase(dot);
    // A topic's colons are not part of its page's file name.
    topic.erase(std::remove(topic.begin(), topic.end(), ':'), topic.end());
    if (topic.empty() || topic.find_first_of("\\/") != std::string::npos)
        return false;
    FILE* file = fopen((folder + "\\" + topic + ".txt").c_str(), "rb");
    if (file == nullptr)
        return false;
    text->clear();
    int c, previous = 0;
    while ((c = fgetc(file)) != EOF) {
        if (c == '\n' && previous != '\r')
            *text += '\r';
        *text += (char)c;
        previous = c;
    }
    fclose(file);
    return true;
}

std::vector<std::string> PageNames(const std::string& folder)
{
    std::vector<std::string> names = FilesInFolder(folder.c_str(), "*.txt");
    for (std::string& name : names)
        name.resize(name.size() - 4);
    std::sort(names.begin(), names.end());
    return names;
}

std::string IndexText(const std::string& folder, const std::string& asked)
{
    std::string text;
    if (!asked.empty())
        text = "There is no page for \"" + asked + "\".\r\n\r\n";
    text += "Pages of the help:\r\n\r\n";
    for (const std::string& name : PageNames(folder))
        text += "    " + name + "\r\n";
    return text;
}

HWND Show(const std::string& title, const std::string& text)
{
    HWND window = Viewer();
    if (window == NULL)
        return Fail("The help window could not be made.");
    SetWindowTextA(window, (kTitlePrefix + title).c_str());
    SetDlgItemTextA(window, kTextId, text.c_str());
    const bool open = IsWindowVisible(window) != FALSE;
    ShowWindow(window, SW_SHOWNORMAL);
    // Asked for again, the open help comes to the front: a window manager
    // may have raised another of the program's windows over it while Wine's
    // own order still holds the help on top, where a move to the top it
    // already holds would not reach the screen. It goes to the bottom
    // first, and to the top from there.
    if (open) {
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    SetForegroundWindow(window);
    s_lastError = S_OK;
    s_lastErrorText.clear();
    return window;
}

HWND LookUp(const std::string& folder, const HH_AKLINK* link)
{
    if (link == nullptr || link->pszKeywords == nullptr)
        return Fail("No keyword was given.");
    const std::string keywords = link->pszKeywords;
    size_t start = 0;
    while (start <= keywords.size()) {
        size_t end = keywords.find(';', start);
        if (end == std::string::npos)
            end = keywords.size();
        const std::string keyword = keywords.substr(start, end - start);
        std::string text;
        if (ReadPage(folder, keyword, &text))
            return Show(keyword, text);
        start = end + 1;
    }
    if (!link->fIndexOnFail)
        return Fail("There is no help page for \"" + keywords + "\".");
    return Show(keywords, IndexText(folder, keywords));
}

}  // namespace

HWND HelpViewerWindow()
{
    return s_window;
}

HWND HelpViewerCommand(HWND caller, const char* file, UINT command, DWORD_PTR data)
{
    // A text popup names no file: its text comes along.
    if (command == HH_DISPLAY_TEXT_POPUP)
        return ShowHelpTextPopup(caller, (const HH_POPUP*)data);
    if (command == HH_GET_LAST_ERROR) {
        HelpLastError* error = (HelpLastError*)data;
        if (error == nullptr)
            return NULL;
        error->hr = s_lastError;
        error->description = NULL;
        if (!s_lastErrorText.empty()) {
            std::wstring wide(s_lastErrorText.begin(), s_lastErrorText.end());
            error->description = SysAllocString(wide.c_str());
        }
        return (HWND)1;
    }
    if (command == HH_CLOSE_ALL) {
        if (s_window != NULL)
            DestroyWindow(s_window);
        return NULL;
    }
    if (file == nullptr)
        return Fail("No help file was given.");
    if (_strnicmp(file, "http", 4) == 0)
        return Show(file, std::string("This help is on the web:\r\n\r\n    ") + file);
    std::string helpFile, page;
    SplitFile(file, &helpFile, &page);
    const std::string folder = HelpFolder(helpFile);
    if (!FolderExists(folder))
        return Fail("The help folder \"" + folder + "\" is missing.");
    std::string text;
    switch (command) {
    case HH_DISPLAY_TOPIC:
        if (page.empty())
            page = "Getting Started";
        if (!ReadPage(folder, page, &text))
            return Fail("The help page \"" + page + "\" is missing.");
        return Show(page.substr(0, page.find_last_of('.') == std::string::npos ? page.size()
                                                                                : page.find_last_of('.')),
                    text);
    case HH_DISPLAY_TOC:
    case HH_DISPLAY_INDEX:
        return Show("Index", IndexText(folder, ""));
    case HH_KEYWORD_LOOKUP:
    case HH_ALINK_LOOKUP:
        return LookUp(folder, (const HH_AKLINK*)data);
    }
    return Fail("The help viewer does not know that command.");
}

namespace {

typedef HWND(WINAPI* HtmlHelpFunction)(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);

// HtmlHelpA of hhctrl.ocx, loaded on first use; null where HTML Help cannot
// show a page: its pages need the system's HTML engine (mshtml.dll), which
// Wine may run without.
HtmlHelpFunction SystemHtmlHelp()
{
    static bool loaded = false;
    static HtmlHelpFunction function = NULL;
    if (!loaded) {
        loaded = true;
        HMODULE engine = LoadLibraryA("mshtml.dll");
        HMODULE help = engine != NULL ? LoadLibraryA("hhctrl.ocx") : NULL;
        if (help != NULL)
            function = (HtmlHelpFunction)GetProcAddress(help, "HtmlHelpA");
    }
    return function;
}

}  // namespace

HWND HelpCommand(HWND caller, const char* file, UINT command, DWORD_PTR data)
{
    // Text popups are the program's own; a failed call was the viewer's
    // last, so it explains it.
    const bool ownCommand = command == HH_DISPLAY_TEXT_POPUP || command == HH_GET_LAST_ERROR;
    HtmlHelpFunction system = ownCommand ? NULL : SystemHtmlHelp();
    if (system != NULL) {
        HWND result = system(caller, file, command, data);
        if (result != NULL || command == HH_CLOSE_ALL) {
            if (command == HH_CLOSE_ALL)
                HelpViewerCommand(caller, file, command, data);
            return result;
        }
    }
    return HelpViewerCommand(caller, file, command, data);
}
