// The main initialisation that runs between PApplication::Init and the
// message loop: it marks the run in the registry, builds the process-wide
// tables, registers the file types, sets the defaults before the settings
// file overrides them, loads the data behind the splash dialog, reopens
// the last run's tool windows, shows the main frame and opens "Startup".
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <stddef.h>

#include "ui/FormulaEditor.h"

// The 44 logged steps. 0 on success; 1 ends the program (too few colours,
// or no window layouts).
int InitializeProgram();

// Start-up step 28: the fourteen file requesters get their titles, their
// starting folders (the fractal, palette, formula, picture, export and
// animation folders as the settings left them) and their modes.
void CreateFileRequesters();

// Creates the per-version data folder and its standard sub-folders
// (Fractals, Palettes, Formulas\Compiler, Presets, Anims, Pictures,
// Textures), so that the log, the settings and the fractals have a place
// on a fresh machine.
void CreateDataFolders(const char* dataFolder);

// Copies the files the program ships beside its executable into the data
// folder where they are missing: the compiler's formula files of
// programFolder\Formulas (.sfm, .scl, .str, .lib: the formulas new fractals
// use) into dataFolder\Formulas\Compiler, the first folder of the compiler
// search path, the other files (IFS, L-systems) into dataFolder\Formulas, and
// programFolder\Fractals\* into dataFolder\Fractals (the "Startup"
// fractal of Spiralix.par). Files already there are the user's and stay.
// The number of files copied.
int InstallShippedFiles(const char* programFolder, const char* dataFolder);

// "Properties"/"RunState" as the last run left it (up to 100 bytes), then
// "Running" in its place. Returns true when the last run had not ended
// cleanly (the value read was exactly "Running").
bool MarkRunStarted(char* previous);

// Registers extension under HKEY_CLASSES_ROOT as progId with the program's
// icon "<module path>,<iconIndex>", unless the extension already belongs
// to another program. Returns the registry result of the first step.
LONG RegisterFileType(const char* extension, const char* progId, const char* description,
                      const char* iconIndex);
// The seven file types of the program, in their order.
void RegisterFileTypes();

// 1-3 for the Windows 95 family, 4 (NT 4 or older), 5 (2000), 6 (later),
// 0 when unknown.
int GetWindowsVersion();
extern int WindowsVersion;

// Step 14: gives the help topics their context-help ids in table (the
// program's is g_HelpContexts), in this order: the theory topics of the
// fractal windows, "Fractalwindow", then the help topic of every tool
// window.
class HelpContextTable;
void RegisterHelpTopics(HelpContextTable& table);

// The command that opens ".htm" files ("" when none was found).
extern char HtmlBrowserCommand[1000];
void FindHtmlBrowser();

// Settings of the formula editors (registry "Properties": "FoldingStyle",
// 1 when missing; "showLineNumbers", off; "CompilerFontZoom", 0) are the
// widget's (ui/FormulaEditor.h).

// The nine panel states of the quaternion parameter window
// ("Windows\Quaternion\Panels"), 1 unless the registry says otherwise.
enum { QUATERNION_PANEL_COUNT = 9 };
extern const char* const kQuaternionPanelNames[QUATERNION_PANEL_COUNT];
extern DWORD QuaternionPanelStates[QUATERNION_PANEL_COUNT];

// The help file: "<start folder>\Spiralix.chm".
extern char HelpFilePath[MAX_PATH + 20];

// The 16 x 16 icons of the tree views (resources 28206-28236).
extern HIMAGELIST TreeImageList;

// The tooltip window's relay of mouse messages (WH_GETMESSAGE hook).
void CreateTooltipWindow();

// The text of the conversion question for fc FractInt and uf UltraFractal
// formula files found in the compiler search path (out: 2000 bytes).
void FormatConversionQuestion(int fractint, int ultraFractal, char* out, size_t size);
