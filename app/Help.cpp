// Opening the help: topics, links and pages of the help file, F1, the
// viewer's errors and the help files a formula names. The viewer is reached
// only through g_HelpCalls; its last error explains a failed call.
#include "app/Help.h"

#include <windows.h>
#include <htmlhelp.h>
#include <shellapi.h>
#include <wininet.h>
#include <oleauto.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "app/Application.h"
#include "app/MainInit.h"
#include "compiler/FormulaCompiler.h"
#include "formulas/FormulaLookup.h"
#include "formulas/FormulaNode.h"
#include "foundation/HelpContext.h"
#include "foundation/List.h"
#include "foundation/MessageBox.h"
#include "ui/FrameWindow.h"

// Opens help in the viewer that suits each file and turns failures into message boxes. HtmlHelp
// answers with a window handle, and ReportHelpError converts that into true, or into false after
// showing the reason, so callers can chain steps with && and stop at the first failure. A
// formula's own help takes a longer path: ShowFormulaHelp walks the names stored in the compiled
// formula, sends web addresses through a connection check and other names through a folder search,
// and ends at the first one that opens.
SEAM_GLOBAL(HelpCalls, g_HelpCalls);

BOOL SystemWinHelp(HWND window, const char* file, UINT command, ULONG_PTR data)
{
    return WinHelpA(window, file, command, data);
}

HINSTANCE OpenProgram(const char* program, const char* parameters)
{
    return ShellExecuteA(NULL, "open", program, parameters, NULL, SW_SHOWNORMAL);
}

bool IsConnected()
{
    DWORD flags = 0;
    return InternetGetConnectedState(&flags, 0) != FALSE;
}

namespace {

// The longest viewer error description the "Error" box shows.
const int kMaxErrorText = 100;

HWND CallHtmlHelp(const char* file, UINT command, DWORD_PTR data)
{
    return g_HelpCalls.htmlHelp(NULL, file, command, data);
}

// A keyword lookup of kind command (keyword or associative link) in an
// opened help file; the index shows when the keyword has no topic.
bool LookUpIn(const char* file, UINT command, const char* keyword)
{
    HH_AKLINK link = {};
    link.cbStruct = sizeof(link);
    link.pszKeywords = keyword;
    link.fIndexOnFail = TRUE;
    return ReportHelpError(CallHtmlHelp(file, command, (DWORD_PTR)&link));
}

// The file is displayed first because HtmlHelp runs a keyword or link lookup in a help window that
// already exists. If displaying fails, the lookup is skipped, so the user sees one error box
// instead of two.
bool LookUp(UINT command, const char* keyword)
{
    return ReportHelpError(CallHtmlHelp(HelpFilePath, HH_DISPLAY_TOPIC, 0)) &&
           LookUpIn(HelpFilePath, command, keyword);
}

// Tests by opening, so a file that exists but cannot be read counts as absent and the search moves
// on.
bool Readable(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (file == nullptr)
        return false;
    fclose(file);
    return true;
}

bool HasExtension(const char* path, const char* extension)
{
    const char* dot = strrchr(path, '.');
    // A last dot followed by a backslash belongs to a folder, as in "C:\docs.v2\readme", and
    // counts as no extension. The comparison ignores case but needs the whole extension, so ".htm"
    // does not match ".html".
    return dot != nullptr && strchr(dot, '\\') == nullptr && _stricmp(dot, extension) == 0;
}

const char* DataFolder()
{
    return g_App != nullptr ? g_App->dataFolder : "";
}

// The first of the four places where the help file name can be opened;
// false when none.
bool FindHelpFile(const char* name, int kind, const char* formulaName, const char* fileName, char* found,
                  size_t size)
{
    // A full path with a drive is tried as it stands, with no fallback to the other folders. The
    // tests run left to right, so a one-letter name stops at its terminating zero. The cast keeps
    // accented characters from reaching isalpha as negative values.
    if (isalpha((unsigned char)name[0]) && name[1] == ':' && name[2] == '\\') {
        snprintf(found, size, "%s", name);
        return Readable(found);
    }
    // The patterns below supply the separator, so "\pages\a.htm" becomes "pages\a.htm" before it
    // is joined to a folder.
    if (name[0] == '\\')
        name++;
    char folder[MAX_PATH];
    // The folder of the formula's own file comes before the shared ones, so help shipped beside a
    // formula wins over a file of the same name elsewhere. folder is filled only when this returns
    // true.
    if (FindFormulaHelpFile(folder, kind, formulaName, fileName)) {
        snprintf(found, size, "%s\\%s", folder, name);
        if (Readable(found))
            return true;
    }
    for (const char* pattern : {"%s\\Formulas\\Compiler\\%s", "%s\\Formulas\\%s", "%s\\%s"}) {
        snprintf(found, size, pattern, DataFolder(), name);
        if (Readable(found))
            return true;
    }
    return false;
}

// A web address: offline, the notice first; opened only when the computer
// is connected afterwards.
bool OpenWebHelp(const char* address, const char* topic)
{
    if (!g_HelpCalls.isConnected()) {
        char text[1400];
        snprintf(text, sizeof(text),
                 "The formula help file is not locally available.\nThe formula itself contains a URL, which "
                 "could be retrieved.\n\nIn order to connect to that URL, please go online.\nIf you do not want "
                 "to connect to that URL, simply close that box.\n\nThe URL is:\n%s",
                 address);
        g_InfoBox.Show("Formula Help", text);
        // Asked again because the notice invites the user to go online before closing it.
        if (!g_HelpCalls.isConnected())
            return false;
    }
    std::string url = address;
    if (topic != nullptr && topic[0] != '\0')
        url = url + "#" + topic;
    return ReportHelpError(CallHtmlHelp(url.c_str(), HH_DISPLAY_TOPIC, 0));
}

bool OpenLocalHelp(const char* path, const char* topic)
{
    const bool hasTopic = topic != nullptr && topic[0] != '\0';
    if (HasExtension(path, ".htm") || HasExtension(path, ".html")) {
        char program[1000], parameters[2200];
        BrowserCall(HtmlBrowserCommand, path, topic, program, sizeof(program), parameters, sizeof(parameters));
        // ShellExecute's result is a status code in the shape of a handle: values above 32 mean
        // success.
        return (INT_PTR)g_HelpCalls.openProgram(program, parameters) > 32;
    }
    if (HasExtension(path, ".hlp")) {
        HWND frame = g_App != nullptr && g_App->mainFrame != nullptr ? g_App->mainFrame->hwnd : NULL;
        char* end = nullptr;
        const long context = hasTopic ? strtol(topic, &end, 10) : 0;
        // The topic is a context number only if strtol consumed all of it: "12" opens context 12,
        // while "12a" or "intro" opens the contents page.
        const bool number = hasTopic && end != topic && *end == '\0';
        return g_HelpCalls.winHelp(frame, path, number ? HELP_CONTEXT : HELP_CONTENTS, number ? context : 0);
    }
    if (!ReportHelpError(CallHtmlHelp(path, HH_DISPLAY_TOPIC, 0)))
        return false;
    // With no topic, displaying the file is already success; otherwise the lookup runs in the
    // window just opened.
    return !hasTopic || LookUpIn(path, HH_KEYWORD_LOOKUP, topic);
}

NodeList* FormulaTreeOfKind(int kind)
{
    switch (kind) {
    case FK_TRANSFORMATION: return &g_Transformations;
    case FK_ITERATION: return &g_IterationFormulas;
    case FK_COLORING: return &g_ColoringFormulas;
    case FK_LIBRARY: return &g_FunctionLibraries;
    }
    // An unknown kind has no tree, which FindFormulaHelpFile answers with false.
    return nullptr;
}

}  // namespace

bool ReportHelpError(HWND result)
{
    if (result != NULL)
        return true;
    HelpLastError error = {};
    error.cbStruct = sizeof(error);
    // Fetched before any other viewer call, since the viewer keeps only its latest error.
    CallHtmlHelp(NULL, HH_GET_LAST_ERROR, (DWORD_PTR)&error);
    char text[kMaxErrorText + 1] = "";
    if (FAILED(error.hr) && error.description != NULL) {
        WideCharToMultiByte(CP_ACP, 0, error.description, -1, text, sizeof(text), NULL, NULL);
        // A description too long for the buffer may be converted without a terminating zero, so
        // the last byte is set here.
        text[kMaxErrorText] = '\0';
        SysFreeString(error.description);
    }
    // A viewer that fails without saying why still failed: name the file.
    if (text[0] == '\0')
        snprintf(text, sizeof(text), "The help \"%s\" could not be opened.", HelpFilePath);
    g_ErrorBox.Show("Error", text);
    return false;
}

bool ShowHelpPage(const char* path)
{
    // A tip names its page by topic ("Parameters: Escapetime"): the help
    // file holds it as the topic without its colons, with ".htm".
    std::string page = path != nullptr ? path : "";
    // "Parameters: Escapetime" becomes "Parameters Escapetime.htm". A name that already contains a
    // dot is taken as a page path and left unchanged.
    if (!page.empty() && page.find('.') == std::string::npos) {
        page.erase(std::remove(page.begin(), page.end(), ':'), page.end());
        page += ".htm";
    }
    std::string file = std::string(HelpFilePath) + "::/" + page;
    return ReportHelpError(CallHtmlHelp(file.c_str(), HH_DISPLAY_TOPIC, 0));
}

bool ShowHelpTopic(const char* keyword)
{
    return LookUp(HH_KEYWORD_LOOKUP, keyword);
}

bool ShowHelpALink(const char* keyword)
{
    return LookUp(HH_ALINK_LOOKUP, keyword);
}

void ShowWindowHelp(HWND window, int contextId)
{
    if (window == NULL) {
        ShowHelpTopic("Menu");
        return;
    }
    const char* topic = g_HelpContexts.GetText(contextId);
    ShowHelpTopic(topic != nullptr ? topic : "Mainwindow");
}

void ShowHelpContents()
{
    ReportHelpError(CallHtmlHelp(HelpFilePath, HH_DISPLAY_TOC, 0));
}

bool FindFormulaHelpFile(char* folder, int kind, const char* formulaName, const char* fileName)
{
    NodeList* tree = FormulaTreeOfKind(kind);
    if (tree == nullptr || fileName == nullptr || fileName[0] == '\0')
        return false;
    // Several files in the tree can share a name, so n steps through the matches until one holds
    // the formula or none is left. The counter starts from zero for each search.
    for (int n = 0;; n++) {
        int counter = 0;
        FormulaNode* file = FindFormulaInFile(tree, fileName, n, &counter);
        if (file == nullptr)
            return false;
        char* text = file->FindEntryText(formulaName, nullptr);
        if (text == nullptr)
            continue;
        // Only the entry's existence matters here; the returned text belongs to this function and
        // must be freed.
        free(text);
        file->GetPath(folder, MAX_PATH);
        // Cuts the file name off: "C:\F\a.frm" leaves "C:\F".
        char* slash = strrchr(folder, '\\');
        if (slash != nullptr)
            *slash = '\0';
        return true;
    }
}

void ShowFormulaHelp(const FormulaCompiler* formula, int kind, const char* formulaName, const char* fileName)
{
    const int count = formula != nullptr ? formula->helpFileCount : 0;
    // tried means a local name was searched for, web that a web address did not open; together
    // they choose the closing message.
    bool tried = false, web = false;
    // Reads at most ten entries, even if helpFileCount is larger.
    for (int i = 0; i < count && i < 10; i++) {
        const char* name = formula->helpFiles[i];
        const char* topic = formula->helpTopics[i];
        if (name == nullptr || name[0] == '\0')
            continue;
        if (_strnicmp(name, "http", 4) == 0) {
            if (OpenWebHelp(name, topic))
                return;
            web = true;  // the offline notice has said why
            continue;
        }
        tried = true;
        char path[MAX_PATH * 2];
        if (FindHelpFile(name, kind, formulaName, fileName, path, sizeof(path)) && OpenLocalHelp(path, topic))
            return;
    }
    // Only web addresses were present and the user has already seen a box for them, so no second
    // message follows.
    if (!tried && web)
        return;
    // Reached when there is no compiled formula or all the names read were empty.
    if (!tried) {
        g_InfoBox.Show("Info", "Sorry, no help for this formula available.");
        return;
    }
    char text[1400];
    snprintf(text, sizeof(text), "Unable to find help for formula %s (in %s):\nFile \"%s\" was not found on this computer.",
             formulaName, fileName, formula->helpFiles[0]);
    g_ErrorBox.Show("Failure", text);
}

void BrowserCall(const char* command, const char* path, const char* topic, char* program, int programSize,
                 char* parameters, int parametersSize)
{
    const char* p = command;
    while (*p == ' ')
        p++;
    const char* start = p;
    bool quoted = false;
    // A blank ends the program only outside quotes; with an unclosed quote the whole command
    // becomes the program.
    for (; *p != '\0' && (quoted || *p != ' '); p++)
        if (*p == '"')
            quoted = !quoted;
    std::string name;
    for (const char* c = start; c < p; c++)
        if (*c != '"')
            name += *c;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    snprintf(program, programSize, "%s", name.c_str());
    while (*p == ' ')
        p++;
    // The quotes keep a path with blanks together as one argument, so the topic must be added
    // before the closing one.
    std::string address = std::string("\"file://") + path;
    if (topic != nullptr && topic[0] != '\0')
        address = address + "#" + topic;
    address += '"';
    if (*p != '\0')
        snprintf(parameters, parametersSize, "%s %s", p, address.c_str());
    else
        snprintf(parameters, parametersSize, "%s", address.c_str());
}
