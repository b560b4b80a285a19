// The program's help: opening the help file at a topic, an associative
// link or a page, F1 in every window, the errors of the help viewer, and
// the help a formula names (a local page, an old WinHelp file, a compiled
// help file or a web address). Every call to a viewer goes through
// g_HelpCalls, whose slots serve the real calls unbound and which tests
// bind to recorders.
#pragma once

#include "app/HelpViewer.h"
#include "foundation/Seam.h"

#include <windows.h>

class FormulaCompiler;

// The record HH_GET_LAST_ERROR fills (HtmlHelp's HH_LAST_ERROR); the
// caller frees description with SysFreeString.
struct HelpLastError {
    int cbStruct;
    HRESULT hr;
    wchar_t* description;
};

// What the help asks of the system. Each call serves unbound (the program
// binds none of them); a test replaces them, since a real call opens a
// viewer, a browser or WinHelp, or depends on the computer's connection.
BOOL SystemWinHelp(HWND window, const char* file, UINT command, ULONG_PTR data);
HINSTANCE OpenProgram(const char* program, const char* parameters);
bool IsConnected();

#define HELP_CALLS_SLOTS(REQUIRED, OPTIONAL)                                                              \
    /* HtmlHelpA (or the program's own viewer where it cannot show the file): */                          \
    /* the file (with "::/page" for a page, or a web address), the command */                             \
    /* (HH_DISPLAY_TOPIC ...) and its data. */                                                            \
    OPTIONAL(htmlHelp, HWND(HWND caller, const char* file, UINT command, DWORD_PTR data), &HelpCommand)    \
    OPTIONAL(winHelp, BOOL(HWND window, const char* file, UINT command, ULONG_PTR data), &SystemWinHelp)  \
    /* ShellExecuteA "open" of a program with its parameters. */                                          \
    OPTIONAL(openProgram, HINSTANCE(const char* program, const char* parameters), &OpenProgram)           \
    /* InternetGetConnectedState. */                                                                      \
    OPTIONAL(isConnected, bool(), &IsConnected)
SEAM_TABLE(HelpCalls, HELP_CALLS_SLOTS);
extern HelpCalls g_HelpCalls;

// The help viewer's answer to a call: true when it succeeded. A null
// result is a failure, shown in the "Error" box with the viewer's own
// description, or with the help file's name when the viewer gives none.
bool ReportHelpError(HWND result);
// These open the help file (HelpFilePath) at a page path, at a keyword's
// topic (the index when the keyword has none), at an associative link.
bool ShowHelpPage(const char* path);
bool ShowHelpTopic(const char* keyword);
bool ShowHelpALink(const char* keyword);
// F1: window is the window or control asked about, null for a menu item
// ("Menu"); a window's context id names its topic, "Mainwindow" when it
// has none.
void ShowWindowHelp(HWND window, int contextId);
// The help file's contents (Help > Help Index).
void ShowHelpContents();

// The folder (MAX_PATH bytes) of the formula file fileName that holds the
// formula formulaName, looked up in the formula tree of kind; false when no
// such file holds it.
bool FindFormulaHelpFile(char* folder, int kind, const char* formulaName, const char* fileName);
// Opens the first of the compiled formula's help files that can be opened.
void ShowFormulaHelp(const FormulaCompiler* formula, int kind, const char* formulaName, const char* fileName);

// The program and parameters of the browser command for a local page:
// the program is the command up to its first blank outside double quotes
// (quotes and surrounding blanks removed); the parameters are the rest,
// a blank and the quoted address "file://path", with "#topic" when given.
void BrowserCall(const char* command, const char* path, const char* topic, char* program, int programSize,
                 char* parameters, int parametersSize);
