// The help: the viewer shows the pages of the Help folder by topic, keyword
// or page and explains its failures; a failed help call is reported, never
// taken for success; F1 picks the topic of the window or "Mainwindow", and
// "Menu" for menu items; formula help goes to the browser (quoted address),
// WinHelp (context numbers) or the viewer, with its notices and failures;
// a control's help text pops up in a window of the program's own.
#include <gtest/gtest.h>

#include <windows.h>
#include <htmlhelp.h>
#include <oleauto.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/Help.h"
#include "app/HelpPopup.h"
#include "app/HelpViewer.h"
#include "app/MainInit.h"
#include "compiler/FormulaCompiler.h"
#include "document/FractalKinds.h"
#include "document/FractalType.h"
#include "files/settings/Settings.h"
#include "foundation/HelpContext.h"
#include "tests/support/ScriptedBoxes.h"
#include "toolwindows/TipWindow.h"
#include "ui/ContextHelp.h"

namespace {

std::string TempFolder(const char* name)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof(temp), temp);
    std::string folder = std::string(temp) + name;
    CreateDirectoryA(folder.c_str(), NULL);
    return folder;
}

void WriteFile(const std::string& path, const char* text)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file) << path;
    fputs(text, file);
    fclose(file);
}

std::string Title(HWND window)
{
    char text[300] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

std::string Shown(HWND window)
{
    char text[2000] = "";
    GetDlgItemTextA(window, 100, text, sizeof(text));
    return text;
}

std::string LastError()
{
    HelpLastError error = {sizeof(error), S_OK, nullptr};
    HelpViewerCommand(NULL, nullptr, HH_GET_LAST_ERROR, (DWORD_PTR)&error);
    std::string text;
    if (FAILED(error.hr) && error.description != nullptr)
        for (const wchar_t* p = error.description; *p; p++)
            text += (char)*p;
    SysFreeString(error.description);
    return text;
}

TEST(HelpViewer, ShowsPagesByTopicKeywordAndTheIndex)
{
    const std::string root = TempFolder("spx-help-viewer");
    CreateDirectoryA((root + "\\Help").c_str(), NULL);
    WriteFile(root + "\\Help\\Getting Started.txt", "First steps\n");
    WriteFile(root + "\\Help\\Menu.txt", "The menus\r\nline two\n");
    WriteFile(root + "\\Help\\Parameters Plasma.txt", "Parameters: Plasma\n");
    const std::string chm = root + "\\Spiralix.chm";

    HWND window = HelpViewerCommand(NULL, chm.c_str(), HH_DISPLAY_TOPIC, 0);
    ASSERT_NE((HWND)NULL, window);
    EXPECT_EQ("Spiralix Help - Getting Started", Title(window));
    EXPECT_EQ("First steps\r\n", Shown(window));
    char className[64] = "";
    GetClassNameA(window, className, sizeof(className));
    EXPECT_STREQ("SpiralixHelp", className);
    // Columns made of blanks line up: every letter is as wide.
    HWND text = GetDlgItem(window, 100);
    HDC dc = GetDC(text);
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)SendMessageA(text, WM_GETFONT, 0, 0));
    SIZE narrow = {}, wide = {};
    GetTextExtentPoint32A(dc, "iiii", 4, &narrow);
    GetTextExtentPoint32A(dc, "WWWW", 4, &wide);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    EXPECT_EQ(narrow.cx, wide.cx) << "the help text's font is not fixed-pitch";

    struct Case {
        const char* keywords;
        const char* title;
        const char* textStart;
    } const cases[] = {
        {"Menu", "Spiralix Help - Menu", "The menus\r\nline two\r\n"},
        {"none;Menu", "Spiralix Help - Menu", "The menus"},  // the first keyword with a page
        {"Parameters: Plasma", "Spiralix Help - Parameters: Plasma", "Parameters: Plasma"},  // no colon in its file
        {"functionSin", "Spiralix Help - functionSin", "There is no page for \"functionSin\"."},
    };
    for (const Case& c : cases) {
        HH_AKLINK link = {sizeof(link), FALSE, c.keywords, nullptr, nullptr, nullptr, nullptr, TRUE};
        EXPECT_EQ(window, HelpViewerCommand(NULL, chm.c_str(), HH_KEYWORD_LOOKUP, (DWORD_PTR)&link));
        EXPECT_EQ(c.title, Title(window)) << c.keywords;
        EXPECT_EQ(0u, Shown(window).find(c.textStart)) << Shown(window);
    }
    EXPECT_NE(std::string::npos, Shown(window).find("    Getting Started\r\n    Menu\r\n    Parameters Plasma\r\n"));

    // Without the system's HTML engine (as under Wine here) HTML Help cannot
    // show a page: the help's calls reach this viewer.
    HMODULE engine = LoadLibraryA("mshtml.dll");
    if (engine == NULL) {
        HH_AKLINK menu = {sizeof(menu), FALSE, "Menu", nullptr, nullptr, nullptr, nullptr, TRUE};
        EXPECT_EQ(window, HelpCommand(NULL, chm.c_str(), HH_KEYWORD_LOOKUP, (DWORD_PTR)&menu));
        EXPECT_EQ("Spiralix Help - Menu", Title(window));
    } else {
        FreeLibrary(engine);
    }

    const std::string page = chm + "::/Menu.htm";
    EXPECT_EQ(window, HelpViewerCommand(NULL, page.c_str(), HH_DISPLAY_TOPIC, 0));
    EXPECT_EQ("Spiralix Help - Menu", Title(window));

    HH_AKLINK strict = {sizeof(strict), FALSE, "nothing", nullptr, nullptr, nullptr, nullptr, FALSE};
    EXPECT_EQ((HWND)NULL, HelpViewerCommand(NULL, chm.c_str(), HH_ALINK_LOOKUP, (DWORD_PTR)&strict));
    EXPECT_EQ("There is no help page for \"nothing\".", LastError());

    HelpViewerCommand(NULL, nullptr, HH_CLOSE_ALL, 0);
    EXPECT_EQ((HWND)NULL, HelpViewerWindow());
}

// A control's help text pops up at the point asked, titled with its text,
// kept on the screen, one at a time, and gone at the next key.
TEST(HelpViewer, TextPopupShowsAtThePointUntilAKey)
{
    HH_POPUP popup = {};
    popup.cbStruct = sizeof popup;
    popup.pszText = "Runs the colours of the picture through the palette.";
    popup.pt = {100, 120};
    HWND first = HelpViewerCommand(NULL, nullptr, HH_DISPLAY_TEXT_POPUP, (DWORD_PTR)&popup);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(popup.pszText, Title(first));
    EXPECT_TRUE(IsWindowVisible(first));
    RECT box;
    GetWindowRect(first, &box);
    EXPECT_EQ(100, box.left);
    EXPECT_EQ(120, box.top);
    EXPECT_GT(box.bottom - box.top, 10) << "room for a line of text";

    popup.pszText = "Near the corner.";
    popup.pt = {GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2};
    HWND second = HelpViewerCommand(NULL, nullptr, HH_DISPLAY_TEXT_POPUP, (DWORD_PTR)&popup);
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(IsWindow(first)) << "one popup at a time";
    GetWindowRect(second, &box);
    EXPECT_LE(box.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(box.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(second, HelpTextPopupWindow());

    SendMessageA(second, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(nullptr, HelpTextPopupWindow());

    popup.pszText = "";
    EXPECT_EQ(nullptr, HelpViewerCommand(NULL, nullptr, HH_DISPLAY_TEXT_POPUP, (DWORD_PTR)&popup));
}

TEST(HelpViewer, AMissingHelpFolderIsTheLastError)
{
    const std::string root = TempFolder("spx-help-nofolder");
    const std::string chm = root + "\\Spiralix.chm";
    EXPECT_EQ((HWND)NULL, HelpViewerCommand(NULL, chm.c_str(), HH_DISPLAY_TOPIC, 0));
    EXPECT_EQ("The help folder \"" + root + "\\Help\" is missing.", LastError());
}

// The help seam recorded: each call as "command keyword-or-file", answered
// by the scripted result.
struct HelpRecorder {
    static std::vector<std::string> calls;
    static bool succeed;
    static const wchar_t* error;
    static bool connected;

    HelpRecorder()
    {
        saved = g_HelpCalls;
        calls.clear();
        succeed = true;
        error = nullptr;
        connected = false;
        g_HelpCalls.htmlHelp = [](HWND, const char* file, UINT command, DWORD_PTR data) -> HWND {
            if (command == HH_GET_LAST_ERROR) {
                HelpLastError* e = (HelpLastError*)data;
                e->hr = error != nullptr ? E_FAIL : S_OK;
                e->description = error != nullptr ? SysAllocString(error) : nullptr;
                return (HWND)1;
            }
            std::string call = std::to_string(command) + " ";
            if (command == HH_KEYWORD_LOOKUP || command == HH_ALINK_LOOKUP)
                call += ((HH_AKLINK*)data)->pszKeywords;
            else
                call += file;
            calls.push_back(call);
            return succeed ? (HWND)1 : NULL;
        };
        g_HelpCalls.winHelp = [](HWND, const char* file, UINT command, ULONG_PTR data) -> BOOL {
            calls.push_back("winhelp " + std::string(file) + " " + std::to_string(command) + " " +
                            std::to_string(data));
            return TRUE;
        };
        g_HelpCalls.openProgram = [](const char* program, const char* parameters) {
            calls.push_back("open " + std::string(program) + " | " + parameters);
            return (HINSTANCE)33;
        };
        g_HelpCalls.isConnected = [] { return connected; };
        snprintf(HelpFilePath, sizeof(HelpFilePath), "C:\\Prog\\Spiralix.chm");
    }
    ~HelpRecorder() { g_HelpCalls = saved; }

    HelpCalls saved;
};
std::vector<std::string> HelpRecorder::calls;
bool HelpRecorder::succeed;
const wchar_t* HelpRecorder::error;
bool HelpRecorder::connected;

const std::string kOpen = std::to_string(HH_DISPLAY_TOPIC) + " C:\\Prog\\Spiralix.chm";
const std::string kKeyword = std::to_string(HH_KEYWORD_LOOKUP) + " ";

TEST(Help, AFailedCallIsReportedWithTheViewersReasonOrTheFile)
{
    HelpRecorder recorder;
    ScriptedBoxes boxes;
    EXPECT_TRUE(ReportHelpError((HWND)1));
    EXPECT_EQ(0u, boxes.Count());

    HelpRecorder::error = L"A reason that goes on and on and on, far beyond the hundred characters that the "
                          L"error box shows of it";
    EXPECT_FALSE(ReportHelpError(NULL));
    HelpRecorder::error = nullptr;
    EXPECT_FALSE(ReportHelpError(NULL));
    ASSERT_EQ(2u, boxes.Count());
    EXPECT_EQ(0x2010u, boxes.Shown()[0].style);
    EXPECT_EQ("Error", boxes.Shown()[0].title);
    EXPECT_EQ(100u, boxes.Shown()[0].text.size());
    EXPECT_EQ("The help \"C:\\Prog\\Spiralix.chm\" could not be opened.", boxes.Shown()[1].text);

    // A failed opening stops the keyword lookup.
    HelpRecorder::calls.clear();
    HelpRecorder::succeed = false;
    EXPECT_FALSE(ShowHelpTopic("Menu"));
    EXPECT_EQ(std::vector<std::string>{kOpen}, HelpRecorder::calls);
}

TEST(Help, F1OpensTheTopicOfTheWindowOrMainwindowAndMenuForMenuItems)
{
    HelpRecorder recorder;
    const int registered = g_HelpContexts.GetId("Palette Editor");
    struct Case {
        HWND window;
        int contextId;
        const char* topic;
    } const cases[] = {
        {GetDesktopWindow(), registered, "Palette Editor"},
        {GetDesktopWindow(), 0, "Mainwindow"},
        {GetDesktopWindow(), 99999, "Mainwindow"},
        {NULL, registered, "Menu"},
    };
    for (const Case& c : cases) {
        HelpRecorder::calls.clear();
        ShowWindowHelp(c.window, c.contextId);
        EXPECT_EQ((std::vector<std::string>{kOpen, kKeyword + c.topic}), HelpRecorder::calls) << c.topic;
    }
}

// A tip's link names its page by topic: the help file is asked for the
// page the topic is stored as (a path with the topic's colons would find
// nothing in a compiled help file).
TEST(Help, ATipsLinkOpensThePageOfItsTopic)
{
    HelpRecorder recorder;
    const std::string display = std::to_string(HH_DISPLAY_TOPIC) + " ";
    const struct {
        const char* named;
        const char* page;
    } cases[] = {
        {"Parameters: Escapetime", "Parameters Escapetime.htm"},
        {"Undo", "Undo.htm"},
        {"Zoom Window.htm", "Zoom Window.htm"},
    };
    for (const auto& c : cases) {
        HelpRecorder::calls.clear();
        EXPECT_TRUE(ShowHelpPage(c.named));
        ASSERT_FALSE(HelpRecorder::calls.empty()) << c.named;
        EXPECT_EQ(display + "C:\\Prog\\Spiralix.chm::/" + c.page, HelpRecorder::calls.back()) << c.named;
    }
}

// The compiled help file the build puts beside the program.
std::string ProgramHelpFile()
{
    char module[MAX_PATH];
    GetModuleFileNameA(NULL, module, sizeof(module));
    std::string chm = module;
    return chm.substr(0, chm.find_last_of('\\') + 1) + "Spiralix.chm";
}

std::string FileBytes(const std::string& path)
{
    std::string bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.append(buffer, n);
    fclose(file);
    return bytes;
}

// The build compiles Spiralix.chm beside the program, and the viewer that
// stands in for HTML Help reads the pages copied beside it: every topic the
// help asks for (the context-help table's topics, each of the keywords of a
// text, the topic each fractal window names for F1, and the fixed topics of
// the Help menu and F1) has its page in both.
TEST(Help, TheHelpFileHoldsEveryTopic)
{
    const std::string chm = ProgramHelpFile();
    const std::string bytes = FileBytes(chm);
    ASSERT_EQ(0u, bytes.find("ITSF")) << "no compiled help file";
    const std::string pages = chm.substr(0, chm.find_last_of('\\')) + "\\Help\\";

    HelpContextTable table;
    RegisterHelpTopics(table);
    std::vector<std::string> topics = {"Getting Started", "Keys help", "Menu", "Mainwindow"};
#define FRACTAL_WINDOW_TOPIC(type, ...) topics.push_back(KindOf(type).helpTopic);
    FRACTAL_KINDS(FRACTAL_WINDOW_TOPIC)
#undef FRACTAL_WINDOW_TOPIC
    int tipCount = 0;
    const TipEntry* tips = TipTable(&tipCount);
    for (int i = 0; i < tipCount; i++)
        if (tips[i].helpPage != nullptr && tips[i].helpPage[0] != '\0')
            topics.push_back(tips[i].helpPage);
    for (int id = 1; id <= table.Count(); id++) {
        std::string text = table.GetText(id);
        for (size_t start = 0; start <= text.size();) {
            size_t end = std::min(text.find(';', start), text.size());
            if (end > start)   // a window without help names an empty text
                topics.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }
    EXPECT_GT(topics.size(), 40u);
    for (const std::string& topic : topics) {
        // The page of a topic is named by it, its colons left out.
        std::string page = "/";
        for (char c : topic)
            if (c != ':')
                page += c;
        EXPECT_NE(std::string::npos, bytes.find(page + ".htm")) << topic;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((pages + page.substr(1) + ".txt").c_str()))
            << "the viewer has no page for " << topic;
    }
}

// Whether word stands in text as a word of its own.
bool HasWord(const std::string& text, const std::string& word)
{
    auto isNamePart = [](char c) { return isalnum((unsigned char)c) || c == '_' || c == '.'; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || !isNamePart(text[at - 1])) &&
            (at + word.size() == text.size() || !isNamePart(text[at + word.size()])))
            return true;
    return false;
}

// The words of the formula language the compiler knows: its builtin names,
// the predefined variables of every kind of formula (those the compiler
// keeps to itself begin with "__"), and the words of its statement grammar.
std::set<std::string> CompilerWords()
{
    std::set<std::string> words;
    auto take = [&](std::string word) {
        while (!word.empty() && (word.back() == ' ' || word.back() == '('))
            word.pop_back();
        if (!word.empty() && isalpha((unsigned char)word[0]) &&
            word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.") ==
                std::string::npos)
            words.insert(word);
    };
    for (int i = 0; i < BUILTIN_NAME_ROWS; i++)
        take(g_BuiltinNames[i].name);
    for (int kind : {FK_TRANSFORMATION, FK_ITERATION, FK_COLORING})
        for (int subKind : {SK_PLANE, SK_QUATERNION, SK_ATTRACTOR})
            for (const PredefinedVariable* v = PredefinedTable(kind, subKind); v != nullptr && v->name != nullptr; v++)
                if (strncmp(v->name, "__", 2) != 0)
                    take(v->name);
    for (int i = 0; i < PARSE_TABLE_ROWS; i++) {
        const ParseRule& rule = g_ParseTable[i];
        if (rule.text == nullptr ||
            (rule.match != MATCH_LITERAL && rule.match != MATCH_KEYWORD && rule.match != MATCH_ALTERNATIVES))
            continue;
        const std::string alternatives = rule.text;
        for (size_t start = 0; start <= alternatives.size();) {
            const size_t end = std::min(alternatives.find('|', start), alternatives.size());
            take(alternatives.substr(start, end - start));
            start = end + 1;
        }
    }
    return words;
}

// F1 on a word of a formula opens the topics of its rows in the formula
// help table, or the general page "writeFormulas": the page of every topic
// is in the compiled help file and among the pages of the program's own
// viewer, and every word the compiler knows either has a row or is
// explained on the general page.
TEST(Help, EveryWordOfTheFormulaLanguageOpensItsPage)
{
    const std::string chm = ProgramHelpFile();
    const std::string bytes = FileBytes(chm);
    ASSERT_EQ(0u, bytes.find("ITSF")) << "no compiled help file";
    const std::string pages = chm.substr(0, chm.find_last_of('\\')) + "\\Help\\";
    std::set<std::string> topics;
    for (int i = 0; i <= FORMULA_HELP_TOPIC_COUNT; i++)
        topics.insert(FormulaHelpTopics[i].topic);
    for (const std::string& topic : topics) {
        EXPECT_NE(std::string::npos, bytes.find("/" + topic + ".htm")) << topic << " is not in the help file";
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((pages + topic + ".txt").c_str()))
            << "the viewer has no page " << topic;
    }

    HH_AKLINK link = {sizeof(link), FALSE, "writeFormulas", nullptr, nullptr, nullptr, nullptr, FALSE};
    HWND general = HelpViewerCommand(NULL, chm.c_str(), HH_ALINK_LOOKUP, (DWORD_PTR)&link);
    ASSERT_NE((HWND)NULL, general);
    EXPECT_EQ("Spiralix Help - writeFormulas", Title(general));
    std::string text(GetWindowTextLengthA(GetDlgItem(general, 100)) + 1, '\0');
    text.resize(GetDlgItemTextA(general, 100, &text[0], (int)text.size()));
    HelpViewerCommand(NULL, nullptr, HH_CLOSE_ALL, 0);
    const std::set<std::string> words = CompilerWords();
    EXPECT_GT(words.size(), 150u);
    for (const std::string& word : words) {
        if (FormulaHelpLink(word.c_str()) == "writeFormulas") {
            EXPECT_TRUE(HasWord(text, word)) << word << " has no topic, and the general page does not explain it";
        }
    }
}

// The passages of a page: wrapped prose is joined into one line; a line
// with a gap of blanks in it (a row of a table of keys) stands alone.
std::vector<std::string> Passages(const std::string& page)
{
    std::vector<std::string> passages(1);
    std::string line;
    for (size_t start = 0; start < page.size();) {
        size_t end = std::min(page.find('\n', start), page.size());
        line = page.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        const bool row = line.find("  ", line.find_first_not_of(' ')) != std::string::npos;
        if (line.find_first_not_of(' ') == std::string::npos || row) {
            passages.push_back(row ? line : "");
            passages.emplace_back();
        } else {
            passages.back() += " " + line;
        }
    }
    return passages;
}

// The mouse actions of a fractal window the texts describe, by the words of
// what a drag does.
enum MouseAction { MA_NONE, MA_ZOOM_RECT, MA_MOVE_AREA };

// Each drag a text describes: its action and the modifier key named with it
// ("Shift+drag", "Shift and drag", "drag with Shift"; "" for a plain drag).
struct DescribedDrag {
    MouseAction action;
    std::string modifier;
    std::string clause;
};

std::vector<DescribedDrag> DescribedDrags(const std::string& page)
{
    static const std::regex drag("(^|[^A-Za-z])([Dd]rag[a-z]*)");
    static const std::regex heldBefore("(Shift|Ctrl|Control|Alt) *(\\+|and) *$");
    static const std::regex heldWith("\\bwith (Shift|Ctrl|Control|Alt)\\b");
    static const std::regex box("\\b(box|rectangle)\\b", std::regex::icase);
    static const std::regex move("\\bmoves?\\b.*\\b(picture|view)\\b", std::regex::icase);
    std::vector<DescribedDrag> drags;
    for (const std::string& passage : Passages(page)) {
        for (std::sregex_iterator m(passage.begin(), passage.end(), drag), end; m != end; ++m) {
            const size_t at = m->position(2), after = at + m->length(2);
            const std::string before = passage.substr(0, at);
            const std::string clause = passage.substr(after, passage.find_first_of(".;", after) - after);
            std::smatch held;
            DescribedDrag d = {MA_NONE, "", clause};
            if (std::regex_search(before, held, heldBefore) || std::regex_search(clause, held, heldWith))
                d.modifier = held[1] == "Control" ? "Ctrl" : held[1].str();
            const bool boxes = std::regex_search(clause, box), moves = std::regex_search(clause, move);
            EXPECT_FALSE(boxes && moves) << "a drag that both draws a box and moves: \"" << passage << "\"";
            d.action = boxes ? MA_ZOOM_RECT : moves ? MA_MOVE_AREA : MA_NONE;
            drags.push_back(d);
        }
    }
    return drags;
}

// The help pages and the tips say what a drag in a fractal window does
// with the keys the program starts with (the Keys tab of the Options
// window): a change of a default that leaves a text behind fails here. Each
// text a user starts from must describe both drags.
TEST(Help, PagesAndTipsDescribeTheDefaultMouseKeys)
{
    ResetSettings();
    auto keyName = [](int setting) -> std::string {
        return setting == 1 ? "Shift" : setting == 2 ? "Ctrl" : setting == 4 ? "Alt" : "";
    };
    const std::map<MouseAction, std::string> expected = {{MA_ZOOM_RECT, keyName(keyboardZoomRect)},
                                                         {MA_MOVE_AREA, keyName(keyboardMouseMove)}};
    std::vector<std::pair<std::string, std::string>> texts;   // name, text
    const std::string chm = ProgramHelpFile();
    const std::string pages = chm.substr(0, chm.find_last_of('\\')) + "\\Help\\";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((pages + "*.txt").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search) << "no help pages beside the program";
    do {
        texts.emplace_back(found.cFileName, FileBytes(pages + found.cFileName));
    } while (FindNextFileA(search, &found));
    FindClose(search);
    int count = 0;
    const TipEntry* tips = TipTable(&count);
    for (int i = 0; i < count; i++)
        texts.emplace_back("tip " + std::to_string(i + 1), tips[i].text);

    std::set<std::pair<std::string, MouseAction>> described;
    for (const auto& text : texts) {
        for (const DescribedDrag& d : DescribedDrags(text.second)) {
            if (d.action == MA_NONE)
                continue;
            described.insert({text.first, d.action});
            described.insert({text.first.compare(0, 4, "tip ") == 0 ? "a tip" : "", d.action});
            EXPECT_EQ(expected.at(d.action), d.modifier) << text.first << ": the drag \"" << d.clause << "\"";
        }
    }
    const std::pair<std::string, MouseAction> wanted[] = {
        {"Getting Started.txt", MA_ZOOM_RECT}, {"Getting Started.txt", MA_MOVE_AREA},
        {"Fractalwindow.txt", MA_ZOOM_RECT},   {"Fractalwindow.txt", MA_MOVE_AREA},
        {"Keys help.txt", MA_ZOOM_RECT},       {"Keys help.txt", MA_MOVE_AREA},
        {"a tip", MA_ZOOM_RECT},
    };
    for (const auto& w : wanted)
        EXPECT_EQ(1u, described.count(w)) << w.first << " does not describe the "
                                          << (w.second == MA_ZOOM_RECT ? "zoom box" : "move") << " drag";
}

TEST(Help, TheBrowserGetsTheQuotedAddress)
{
    struct Case {
        const char* command;
        const char* topic;
        const char* program;
        const char* parameters;
    } const cases[] = {
        {"\"C:\\Program Files\\Web\\web.exe\" -nohome", "t1",
         "C:\\Program Files\\Web\\web.exe", "-nohome \"file://C:\\My Data\\a.htm#t1\""},
        {"  web.exe  ", "", "web.exe", "\"file://C:\\My Data\\a.htm\""},
    };
    for (const Case& c : cases) {
        char program[300], parameters[300];
        BrowserCall(c.command, "C:\\My Data\\a.htm", c.topic, program, sizeof(program), parameters,
                    sizeof(parameters));
        EXPECT_STREQ(c.program, program) << c.command;
        EXPECT_STREQ(c.parameters, parameters) << c.command;
    }
}

// A formula's help files, looked up in the data folder.
class FormulaHelp : public testing::Test {
protected:
    void SetUp() override
    {
        root = TempFolder("spx-help-formula");
        for (const char* sub : {"\\Formulas", "\\Formulas\\Compiler"})
            CreateDirectoryA((root + sub).c_str(), NULL);
        WriteFile(root + "\\Formulas\\page.htm", "<p>");
        WriteFile(root + "\\Formulas\\Compiler\\old.hlp", "?");
        WriteFile(root + "\\book.chm", "?");
        savedApp = g_App;
        g_App = &app;
        snprintf(app.dataFolder, sizeof(app.dataFolder), "%s", root.c_str());
        snprintf(HtmlBrowserCommand, sizeof(HtmlBrowserCommand), "web.exe -x");
    }
    void TearDown() override { g_App = savedApp; }

    void Name(const char* file, const char* topic)
    {
        const int i = formula.helpFileCount++;
        formula.helpFiles[i] = _strdup(file);
        formula.helpTopics[i] = topic != nullptr ? _strdup(topic) : nullptr;
    }

    std::string root;
    PApplication app{GetModuleHandleA(NULL)};
    PApplication* savedApp = nullptr;
    FormulaCompiler formula;
    HelpRecorder recorder;
};

TEST_F(FormulaHelp, EachKindOfHelpFileOpensItsWay)
{
    struct Case {
        const char* file;
        const char* topic;
        std::string call;
    } const cases[] = {
        {"\\page.htm", "sec", "open web.exe | -x \"file://" + root + "\\Formulas\\page.htm#sec\""},
        {"old.hlp", "123", "winhelp " + root + "\\Formulas\\Compiler\\old.hlp 1 123"},
        {"old.hlp", "intro", "winhelp " + root + "\\Formulas\\Compiler\\old.hlp 3 0"},
        {"book.chm", "", std::to_string(HH_DISPLAY_TOPIC) + " " + root + "\\book.chm"},
    };
    ScriptedBoxes boxes;
    for (const Case& c : cases) {
        FormulaCompiler one;
        one.helpFileCount = 1;
        one.helpFiles[0] = _strdup(c.file);
        one.helpTopics[0] = _strdup(c.topic);
        HelpRecorder::calls.clear();
        ShowFormulaHelp(&one, 1, "Mandel", "");
        EXPECT_EQ(std::vector<std::string>{c.call}, HelpRecorder::calls) << c.file;
    }
    EXPECT_EQ(0u, boxes.Count());
}

TEST_F(FormulaHelp, NoticesAndFailures)
{
    ScriptedBoxes boxes;
    ShowFormulaHelp(&formula, 1, "Mandel", "std.sfm");
    Name("http://example.org/mandel", "t");
    ShowFormulaHelp(&formula, 1, "Mandel", "std.sfm");  // offline: the notice only
    Name("missing.htm", nullptr);
    ShowFormulaHelp(&formula, 1, "Mandel", "std.sfm");
    EXPECT_TRUE(HelpRecorder::calls.empty());
    ASSERT_EQ(4u, boxes.Count());
    EXPECT_EQ("Info", boxes.Shown()[0].title);
    EXPECT_EQ("Sorry, no help for this formula available.", boxes.Shown()[0].text);
    EXPECT_EQ("Formula Help", boxes.Shown()[1].title);
    EXPECT_NE(std::string::npos, boxes.Shown()[1].text.find("The URL is:\nhttp://example.org/mandel"));
    EXPECT_EQ("Formula Help", boxes.Shown()[2].title);
    EXPECT_EQ("Failure", boxes.Shown()[3].title);
    EXPECT_EQ("Unable to find help for formula Mandel (in std.sfm):\nFile \"http://example.org/mandel\" was not "
              "found on this computer.",
              boxes.Shown()[3].text);

    HelpRecorder::connected = true;
    ShowFormulaHelp(&formula, 1, "Mandel", "std.sfm");
    EXPECT_EQ(std::vector<std::string>{std::to_string(HH_DISPLAY_TOPIC) + " http://example.org/mandel#t"},
              HelpRecorder::calls);
}

}  // namespace
