// The application object: the main frame and the program-wide GDI objects,
// folders, the debug log and the registry helpers through which every
// subsystem reads and writes its settings; the entry and the message loop.
// Application.cpp: folders and registry; ApplicationStartup.cpp: Init,
// Cleanup, bitmaps; MessageLoop.cpp: RunApplication; ComputerShutdown.cpp.
#pragma once

#include "foundation/Seam.h"

#include <windows.h>
#include <stdint.h>

class FractalFolder;
class LogFile;
class PFrameWindow;
class PStatusBar;
class PTimerTable;

// Program version; keys and folders carry it as major.minor ("4.0").
enum {
    SPIRALIX_VERSION_MAJOR = 4,
    SPIRALIX_VERSION_MINOR = 0,
    SPIRALIX_VERSION_BUILD = 246,
};

// Registry key of the running version below HKEY_CURRENT_USER, and the key
// that holds one sub-key per version.
#define SPIRALIX_REGISTRY_KEY "Software\\Spiralix\\4.0"
#define SPIRALIX_REGISTRY_ROOT "Software\\Spiralix"

// The size of the render-job folder and of its temporary folder, the
// terminating zero included.
enum { JOB_FOLDER_SIZE = 512 };

// The interface bitmaps the application loads at start-up, and the one the
// preset menu shows beside a full preset (16 x 16 with alpha, drawn by
// tools/gen_app_resources.py).
enum { INTERFACE_BITMAP_COUNT = 44, FULL_PRESET_PICTURE = 28085 };

class PApplication {
public:
    // Stores the instance and creates the data folder with its render-job
    // folder ("...\Spiralix 4.0\RenderJobs"), into which the job files of
    // an older "...\Spiralix\RenderJobs" move.
    explicit PApplication(HINSTANCE instance);
    virtual ~PApplication() { FreeKnownFormulas(); }

    // ---- start-up and end (ApplicationStartup.cpp)
    // The 16 start-up steps: folders, log, key migration, common controls,
    // window classes, pens and cursors, accelerators, the hidden main frame
    // with its menu, timers, fonts, keyboard and status bar. 0 on success,
    // 1 when the window classes cannot be registered.
    int Init();
    // Deletes what Init made, in reverse order of need.
    void Cleanup();
    // Ends the message loop: marks the program as quitting, which the main
    // loop looks at after every message, and posts WM_QUIT. A loop of the
    // system (a window move, a menu, a box) that runs inside a message may
    // take that WM_QUIT and end without posting it again; the mark still
    // ends the main loop once that message returns. Asked again while the
    // main loop runs, the quit is posted again (a loop that took the first
    // and goes on gets another); once the main loop has ended, nothing is
    // posted, since the shutdown's own boxes would take it and close
    // unseen.
    void Quit();
    // True once Quit was called: the program is on its way out.
    bool IsQuitting() const { return quitting; }
    // Called by the main loop as it ends (RunMessageLoop).
    void MessageLoopEnded() { loopEnded = true; }
    HACCEL GetAccelerators() const { return accelerators; }
    // Start-up step 3: when the running version's key cannot be opened, the
    // newest older version's key is copied to it. True when one was copied.
    bool MigrateRegistryKey();
    // The 128 x 128 24-bit memory DC of the drawing code, and its end.
    void CreateMemoryDC();
    void DeleteMemoryDC();
    // LoadImageA of the program's bitmap resource id: a colour DIB section
    // with asDibSection (LR_SHARED | LR_CREATEDIBSECTION), else a black and
    // white bitmap (LR_SHARED | LR_MONOCHROME, the menus' check marks).
    HBITMAP LoadBitmapResource(int id, bool asDibSection);
    // The memory DC and the interface bitmaps (see kInterfaceBitmaps); the
    // tip panel's logo and help link go to the toolkit, which draws them.
    void LoadBitmaps();
    // Bitmap loaded from resource id by LoadBitmaps; null when not loaded.
    HBITMAP InterfaceBitmap(int id) const;

    // Powers the computer off (through g_ComputerShutdown) when the user
    // has given no input for 60 seconds; false when not idle or when the
    // privilege cannot be had (ComputerShutdown.cpp).
    bool ShutdownComputerIfIdle();

    // Copies the description of a Windows exception code into out (at
    // least EXCEPTION_TEXT_SIZE bytes, app/FailureReport.h) and returns out.
    static char* GetExceptionText(char* out, DWORD code);

    // Start-up step 1: startFolder = the current directory when it holds
    // "Spiralix.chm", else the executable's folder; dataFolder = the
    // application-data folder followed by "\Spiralix 4.0" (created later by
    // the main initialisation).
    void InitFolders();
    // Start-up log set-up: a new LogFile (deletes the old file), logging on
    // when "Properties"/"Debug" is a non-zero REG_DWORD, the file removed
    // again, then "First line".
    void InitLog();

    // Registry helpers below HKCU "Software\Spiralix\4.0\<subKey>".
    // All return 0 on success and 1 on failure.
    // text must hold 100 bytes; values of 100 bytes or more fail.
    int GetRegistryString(const char* subKey, const char* valueName, char* text);
    int GetRegistryDword(const char* subKey, const char* valueName, DWORD* value);
    int GetRegistryBinary(const char* subKey, const char* valueName, void* buffer, DWORD size);
    int SetRegistryString(const char* subKey, const char* valueName, const char* text);
    int SetRegistryDword(const char* subKey, const char* valueName, DWORD value);
    int SetRegistryBinary(const char* subKey, const char* valueName, const void* data, DWORD size);

    // Name (60 bytes) of the sub-key of "Software\Spiralix" with the highest
    // "major.minor" version below the running one; empty when there is none.
    void FindPreviousVersionKey(char* name);
    // Copies "Software\Spiralix\<sourceName>" with its values and sub-keys
    // into HKCU targetPath (created). 0 on success, 1 when nothing was copied.
    int CopyRegistryKey(const char* sourceName, const char* targetPath);

    // Path of a shell special folder (CSIDL_*) into path (MAX_PATH bytes).
    static bool GetSpecialFolderPath(char* path, int csidl);
    // The version a library's DllGetVersion reports (comctl32.dll, ...) as
    // major * 1000 + minor; 0 when the library, the export or the call fails.
    static int GetComctlVersion(const char* dllName);

    // The table of known formulas (app/KnownFormulas.cpp): for each formula
    // looked up without a file name, the display name of the file it was
    // found in and the number of files that hold it. Stored as triples of
    // slots (name, file, count).
    // Appends a triple (copies of both texts).
    void AddKnownFormula(const char* name, const char* file, int count);
    // Index of the first slot (0, 3, 6, ...) of the triple whose name equals
    // name exactly (case-sensitive); -1 when absent.
    int FindKnownFormula(const char* name) const;
    // The file and the count of the triple at index (a FindKnownFormula
    // result); null and 0 for an index that is not one.
    const char* KnownFormulaFile(int index) const;
    int KnownFormulaCount(int index) const;
    // Frees every text and the table (shutdown).
    void FreeKnownFormulas();

    PFrameWindow* mainFrame;  // the main frame; null until it is created
    PTimerTable* timerTable = nullptr;
    PStatusBar* statusBar = nullptr;
    HACCEL accelerators = NULL;           // resource 107
    int captionHeight = 0;                // SM_CYSMCAPTION + 4
    HPEN pens[6] = {};                    // 0xC0C0C0, 0x808080, 0xE5E5E5, 0xCCCCCC, 0x404040, 0x888888
    HBRUSH brushes[4] = {};               // 0xA0A0A0, 0x646464, 0x505050, 0x8C7864
    HCURSOR cursors[10] = {};             // arrow, hand, cross, arrow, wait, no, arrow, 125, size-all, arrow
    HDC memoryDC = NULL;
    HBITMAP memoryBitmap = NULL;
    HBITMAP memoryDCOldBitmap = NULL;
    HBITMAP bitmaps[INTERFACE_BITMAP_COUNT] = {};  // the interface bitmaps, in kInterfaceBitmaps order
    FractalFolder* renderJobsFolder = nullptr;  // "RenderJobs.par", made by the main initialisation
    HINSTANCE hInstance;
    DWORD mainThreadId;       // thread that runs the message loop (the constructing thread)
    char* renderJobFolder;    // JOB_FOLDER_SIZE bytes: the data folder + "\RenderJobs"
    char* jobTempFolder;      // JOB_FOLDER_SIZE bytes: render-job temporary folder
    char dataFolder[1000];    // per-version data folder
    char* startFolder;        // current directory at start (allocated)
    LogFile* log;             // debug log
    intptr_t* knownFormulas = nullptr;  // triples (name, file, count) of known formulas
    int knownFormulaSlots = 0;          // slots in use

private:
    bool quitting = false;
    bool loopEnded = false;
};

// The one application object.
extern PApplication* g_App;

// Resource ids of the interface bitmaps LoadBitmaps loads.
extern const int kInterfaceBitmaps[INTERFACE_BITMAP_COUNT];

// Byte stride of an image row of n bytes: (n + 4) & 0x0FFFFFFC. It adds 4,
// not 3, so a row of 8 bytes takes 12; the drawing, image, 3D and render-job
// code all walk rows with it.
inline uint32_t GetRowStride(uint32_t n) { return (n + 4) & 0x0FFFFFFCu; }

// Deletes every file of folder ("%s\*.*"); sub-folders stay.
void DeleteFolderFiles(const char* folder);

// What ShutdownComputerIfIdle asks of the system. Under Wine ExitWindowsEx
// ends every program of the prefix, so tests bind recorders.
#define COMPUTER_SHUTDOWN_SLOTS(REQUIRED, OPTIONAL)         \
    /* GetTickCount - GetLastInputInfo */                   \
    REQUIRED(millisecondsSinceInput, DWORD())               \
    /* SeShutdownPrivilege for the process */               \
    REQUIRED(enableShutdownPrivilege, bool())               \
    REQUIRED(exitWindows, BOOL(UINT flags, DWORD reason))
SEAM_TABLE(ComputerShutdown, COMPUTER_SHUTDOWN_SLOTS);
extern ComputerShutdown g_ComputerShutdown;

// ---- the entry (MessageLoop.cpp)
// Makes the application, runs Init, the main initialisation, the message
// loop and the shutdown sequence, then Cleanup. Returns 0, or the main
// initialisation's non-zero code when it failed (the layouts could not be
// built, the display has too few colours).
int RunApplication(HINSTANCE instance);
// The message loop: MDI accelerators, then the accelerator table except for
// the keys a text field or a fractal window keeps. Returns when WM_QUIT
// arrives, or once the quit was asked and its WM_QUIT is gone from the
// queue (a loop of the system within a message took it).
void RunMessageLoop();
// True when msg is a key that types or edits text (a letter, a digit,
// punctuation, the space, Backspace, Delete, the arrows ...), pressed
// without Ctrl and Alt, in an edit control (a combo box's too), a rich
// edit or the formula editor: the field gets it even where it is an
// accelerator ("I", Calculation > Boxzoom in). Function keys, Escape and
// Ctrl or Alt combinations stay accelerators there.
bool IsTypedIntoTextField(const MSG& msg);
// The keys of a fractal window's system menu that the MDI accelerators
// leave out: Ctrl+F5 restores, Ctrl+F9 minimises and Ctrl+F10 maximises
// the active window. True when msg was one of them.
bool TranslateMdiChildKeys(HWND client, const MSG& msg);
// True when msg is the Escape key in a fractal window that shows a
// selection box: the key takes the box away there rather than stopping
// the calculation (the accelerator's Calculation > Stop).
bool IsEscapeOfSelectionBox(const MSG& msg);
// True when msg is the Escape key in an editor that renames a row of a
// list or a tree in place: the key cancels the rename there.
bool IsEscapeOfInPlaceEditor(const MSG& msg);
