// The application object's own start-up (Init, the 16 logged steps that end
// with a hidden main frame) and its end (Cleanup), the memory DC and the
// interface bitmaps. The main initialisation (MainInit.cpp) runs between
// the two and shows the frame.
#include "app/Application.h"

#include <commctrl.h>
#include <stdio.h>
#include <string.h>

#include "app/MainInit.h"
#include "foundation/FileUtil.h"
#include "foundation/LogFile.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Keyboard.h"
#include "ui/PaintedPanels.h"
#include "ui/StatusBar.h"
#include "ui/TimerTable.h"
#include "ui/Toolkit.h"
#include "ui/WindowClasses.h"

// Brings up the application's registry key, log, window classes, GDI objects, frame and status
// bar, and takes most of them down again. Init fills the PApplication members and copies several
// of the pointers into g_Toolkit, so Cleanup clears both sides together. LoadBitmaps and the
// memory DC stand apart from Init and Cleanup, and DeleteMemoryDC releases the DC. This table and
// the bitmaps array share one index, so the order here decides which handle InterfaceBitmap
// returns for an id.
const int kInterfaceBitmaps[INTERFACE_BITMAP_COUNT] = {
    28006, 28007, 28018, 28019, 28020, 28021, 28025, 28026, 28027, 28028, 28029,
    28030, 28031, 28032, 28033, 28034, 28035, 28036, 28037, 28038, 28039, 28040,
    28041, 28042, 28043, 28044, 28045, 28065, 28066, 28067, 28068, 28069, 28070,
    28071, 28072, 28073, 28074, 28075, 28080, 28081, LOGO_BITMAP, LINK_BITMAP,
    28084, FULL_PRESET_PICTURE,
};

namespace {

// Goes through g_App rather than a parameter; a line logged before g_App or its log is set is
// dropped silently.
void Log(const char* text)
{
    if (g_App != NULL && g_App->log != NULL)
        g_App->log->Write(text);
}

const COLORREF kPenColours[6] = {0xC0C0C0, 0x808080, 0xE5E5E5, 0xCCCCCC, 0x404040, 0x888888};
// A COLORREF holds blue in the high byte and red in the low one: the greys read the same either
// way, but 0x8C7864 is red 0x64, green 0x78, blue 0x8C.
const COLORREF kBrushColours[4] = {0xA0A0A0, 0x646464, 0x505050, 0x8C7864};

void MakePensAndCursors(PApplication* app)
{
    for (int i = 0; i < 6; ++i)
        app->pens[i] = CreatePen(PS_SOLID, 1, kPenColours[i]);
    for (int i = 0; i < 4; ++i)
        app->brushes[i] = CreateSolidBrush(kBrushColours[i]);
    // The NULL entry at index 7 selects the program's own cursor resource. Cursors from
    // LoadCursorA are shared, so Cleanup deletes just the pens and brushes.
    const LPCSTR system[10] = {IDC_ARROW, IDC_HAND, IDC_CROSS, IDC_ARROW, IDC_WAIT,
                               IDC_NO,    IDC_ARROW, NULL,     IDC_SIZEALL, IDC_ARROW};
    for (int i = 0; i < 10; ++i)
        app->cursors[i] = system[i] != NULL ? LoadCursorA(NULL, system[i])
                                            : LoadCursorA(app->hInstance, MAKEINTRESOURCEA(125));
}

}  // namespace

bool PApplication::MigrateRegistryKey()
{
    HKEY key;
    // An existing key of the running version ends the migration, so later starts don't overwrite
    // current settings with older ones.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SPIRALIX_REGISTRY_KEY, 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        RegCloseKey(key);
        return false;
    }
    char previous[60];
    FindPreviousVersionKey(previous);
    return previous[0] != '\0' && CopyRegistryKey(previous, SPIRALIX_REGISTRY_KEY) == 0;
}

int PApplication::Init()
{
    // Must come first: it fills dataFolder and startFolder, which the steps below use.
    InitFolders();
    // The data folder holds the log, the settings and the fractals: on a
    // fresh machine it is made here, before anything is written to it.
    CreateDataFolders(dataFolder);
    // A first start gets the formulas and the "Startup" fractal the
    // program ships beside its executable.
    char programFolder[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, programFolder, sizeof(programFolder));
    // A length equal to the buffer size means the path was cut off; nothing is installed then.
    if (length > 0 && length < sizeof(programFolder)) {
        if (char* slash = strrchr(programFolder, '\\'))
            *slash = '\0';
        InstallShippedFiles(programFolder, dataFolder);
    }
    // The key is migrated before the log reads its "Debug" switch from it.
    MigrateRegistryKey();
    InitLog();
    // Handed over only now, because InitFolders and InitLog replace the objects these pointers
    // refer to.
    g_Toolkit.log = log;
    g_Toolkit.instance = hInstance;
    g_Toolkit.startFolder = startFolder;

    InitCommonControls();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), 0x1FFF};
    InitCommonControlsEx(&controls);

    Log("Registering window classes");
    InitToolkit(hInstance);
    // Leaves before the frame, timers and status bar are made, so their members are still null.
    if (RegisterWindowClasses(hInstance) != 0)
        return 1;

    captionHeight = GetSystemMetrics(SM_CYSMCAPTION) + 4;
    char line[64];
    snprintf(line, sizeof(line), "iCaptionHeight set to %d", captionHeight);
    Log(line);

    Log("Creating standard pens");
    MakePensAndCursors(this);

    Log("Loading accelerators");
    accelerators = LoadAcceleratorsA(hInstance, MAKEINTRESOURCEA(107));

    Log("Creating main window");
    mainFrame = new PFrameWindow("Mainwindow", WID_MAIN, WT_MAIN, true, false, -1, -1, -1, -1,
                                 true, false);
    g_Toolkit.mainFrame = mainFrame;
    Log("Main window created");
    // The frame's window class carries the main menu (resource 100): the
    // menu bar comes with the window.
    Log("Menubar created");

    timerTable = new PTimerTable();
    g_Toolkit.timerTable = timerTable;
    Log("Timer created");

    // The loop variable is a reference to the pointer, so each new font is stored in the toolkit's
    // own array.
    for (PFont*& font : g_Toolkit.fonts)
        font = new PFont();
    Log("Font objects created");

    g_Toolkit.keyboard = new PKeyboard();
    g_Toolkit.mouse = PMouse();
    Log("Keyboard and Mouse objects created");

    Log("Adjusting thread priority");
    // Raises only the calling thread; threads started later begin at normal priority.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);

    Log("Creating status bar");
    statusBar = new PStatusBar();
    MainStatusBar = statusBar;
    return 0;
}

void PApplication::Cleanup()
{
    delete g_Toolkit.keyboard;
    g_Toolkit.keyboard = NULL;
    delete timerTable;
    timerTable = NULL;
    g_Toolkit.timerTable = NULL;
    static const int kFontOrder[4] = {FONT_SMALL, FONT_GUI, FONT_BOLD_GUI, FONT_SANS9};
    for (int index : kFontOrder) {
        delete g_Toolkit.fonts[index];
        g_Toolkit.fonts[index] = NULL;
    }
    delete statusBar;
    statusBar = NULL;
    MainStatusBar = NULL;
    delete mainFrame;
    mainFrame = NULL;
    g_Toolkit.mainFrame = NULL;
    // Windows refuses to unregister a class while a window of it exists, so this follows the
    // deletion of the frame.
    UnregisterWindowClasses(hInstance);
    for (HBRUSH& brush : brushes) {
        if (brush != NULL)
            DeleteObject(brush);
        brush = NULL;
    }
    for (HPEN& pen : pens) {
        if (pen != NULL)
            DeleteObject(pen);
        pen = NULL;
    }
}

void PApplication::Quit()
{
    if (loopEnded)
        return;
    // Set before posting, so the mark stands even if another loop takes the message.
    // PostQuitMessage posts to the calling thread's queue, so Quit belongs on the main loop's
    // thread.
    quitting = true;
    PostQuitMessage(1);
}

void PApplication::CreateMemoryDC()
{
    // A second call keeps the existing DC and bitmap.
    if (memoryDC != NULL)
        return;
    HDC screen = GetDC(NULL);
    memoryDC = CreateCompatibleDC(screen);
    ReleaseDC(NULL, screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 128;
    info.bmiHeader.biHeight = 128;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    memoryBitmap = CreateDIBSection(memoryDC, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // A new memory DC holds a 1 x 1 monochrome bitmap; drawing needs the DIB selected instead. The
    // old one is kept for DeleteMemoryDC to put back.
    memoryDCOldBitmap = (HBITMAP)SelectObject(memoryDC, memoryBitmap);
}

void PApplication::DeleteMemoryDC()
{
    if (memoryDC != NULL) {
        // A bitmap cannot be deleted while selected into a DC, so the original goes back first.
        SelectObject(memoryDC, memoryDCOldBitmap);
        DeleteDC(memoryDC);
    }
    if (memoryBitmap != NULL)
        DeleteObject(memoryBitmap);
    memoryDC = NULL;
    memoryBitmap = NULL;
    memoryDCOldBitmap = NULL;
}

HBITMAP PApplication::LoadBitmapResource(int id, bool asDibSection)
{
    // Loaded black and white, the logo and the other pictures would lose
    // their colours where the system honours the flag beside a DIB section.
    UINT flags = LR_SHARED | (asDibSection ? LR_CREATEDIBSECTION : LR_MONOCHROME);
    // Width and height 0 without LR_DEFAULTSIZE take the resource's own size. The system owns
    // LR_SHARED handles, so callers must not delete them.
    return (HBITMAP)LoadImageA(hInstance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, flags);
}

void PApplication::LoadBitmaps()
{
    CreateMemoryDC();
    for (int i = 0; i < INTERFACE_BITMAP_COUNT; ++i)
        bitmaps[i] = LoadBitmapResource(kInterfaceBitmaps[i], true);
    // Must follow the loop, since InterfaceBitmap reads the slots it fills.
    g_Toolkit.logoBitmap = InterfaceBitmap(LOGO_BITMAP);
    g_Toolkit.linkBitmap = InterfaceBitmap(LINK_BITMAP);
}

HBITMAP PApplication::InterfaceBitmap(int id) const
{
    // For example, id 28018 sits at index 2, so bitmaps[2] is returned; an id outside the table
    // gives null.
    for (int i = 0; i < INTERFACE_BITMAP_COUNT; ++i)
        if (kInterfaceBitmaps[i] == id)
            return bitmaps[i];
    return NULL;
}

void DeleteFolderFiles(const char* folder)
{
    // The names are gathered before the first deletion, so deleting doesn't disturb the listing. A
    // file that cannot be deleted is passed over.
    for (const std::string& name : FilesInFolder(folder, "*.*"))
        DeleteFileA((std::string(folder) + "\\" + name).c_str());
}
