// What the program's logic needs of its windows and its shell, in one table.
// The layers below the window toolkit (numbers, compiler, formula library,
// documents, calculation, files) must not know any window class, so they
// call these entries; the application fills the table at start-up and tests
// fill it with recorders or scripted answerers. The program binds every
// entry (a test checks it); in tools and tests an unbound entry does the
// least that is sound (shows nothing, posts nothing) or what its row says.
#pragma once

#include "foundation/Seam.h"

#include <windows.h>
#include <commctrl.h>

class ListNode;
class LogFile;

// The tree views that show list nodes (the formula library's browser), as
// far as the logic tells them of nodes added, removed or renamed.
class TreeItemView {
public:
    virtual ~TreeItemView() {}
    // Adds an item for node under parent's item (see PTreeView::InsertItem);
    // null when nothing was added.
    virtual HTREEITEM InsertItem(ListNode* node, ListNode* parent, ListNode* after, int level, int kind,
                                 int image) = 0;
    virtual void DeleteItem(ListNode* node) = 0;
    virtual void UpdateItem(ListNode* node) = 0;
    // The tree-view control, null while there is none.
    virtual HWND TreeWindow() const = 0;
};

// What tools and tests get while nothing is bound: the system's message box
// without an owner; a plain error box naming the code and the location; no
// data folder ("").
int SystemMessageBox(UINT style, const char* title, const char* text);
int PlainFailureReport(DWORD code, const char* location);
inline const char* NoDataFolder()
{
    return "";
}
// Without the table of known formulas, no formula is known (-1).
inline int NoKnownFormula(const char*)
{
    return -1;
}

#define SHELL_SERVICES_SLOTS(REQUIRED, OPTIONAL)                                    \
    /* Message boxes: shows the box and answers the button (IDOK, IDYES ...). */    \
    /* Unbound: the system's message box without an owner. */                       \
    REQUIRED(messageBox, int(UINT style, const char* title, const char* text), &SystemMessageBox) \
    /* The report of a caught exception (the "Exception" box). Unbound: a */        \
    /* plain error box naming the code and the location. */                         \
    REQUIRED(reportFailure, int(DWORD code, const char* location), &PlainFailureReport) \
    /* Posts a message to the main frame window; false when nothing was posted. */  \
    REQUIRED(postToMainFrame, bool(UINT message, WPARAM wParam, LPARAM lParam))     \
    /* True on the thread that runs the windows (unbound: never). */                \
    REQUIRED(isMainThread, bool())                                                  \
    /* True on the calculation thread of an open fractal (unbound: never). */       \
    REQUIRED(isFractalThread, bool())                                               \
                                                                                    \
    /* The Message Window: opens it when closed and shows the list, scrolled */     \
    /* to the end; refills its list box (0 when the window is closed); brings */    \
    /* it to the top without activating it. */                                      \
    REQUIRED(showMessageWindow, void())                                             \
    REQUIRED(refreshMessageList, int(bool scrollToEnd))                             \
    REQUIRED(raiseMessageWindow, void())                                            \
                                                                                    \
    /* Part 0 of the main status bar (the text must outlive the post). */           \
    REQUIRED(setStatusHint, void(const char* text))                                 \
    /* Status text of the start-up splash dialog (copied). */                       \
    REQUIRED(setSplashText, void(const char* text))                                 \
    /* Repaints the window of a fractal (a Fractal*) from its task's image. */      \
    REQUIRED(paintFractalWindow, void(void* fractal))                               \
                                                                                    \
    /* The main frame window (owner of system dialogs); null while none. */         \
    REQUIRED(mainWindow, HWND())                                                    \
    /* The per-version data folder ("" while unknown) and the debug log. */         \
    REQUIRED(dataFolder, const char*(), &NoDataFolder)                              \
    REQUIRED(log, LogFile*())                                                       \
                                                                                    \
    /* The table of formulas found by name, kept for the whole run. */              \
    REQUIRED(findKnownFormula, int(const char* name), &NoKnownFormula)              \
    REQUIRED(addKnownFormula, void(const char* name, const char* file, int count))  \
    REQUIRED(knownFormulaFile, const char*(int index))                              \
    REQUIRED(knownFormulaCount, int(int index))
SEAM_TABLE(ShellServices, SHELL_SERVICES_SLOTS);

// The one table; every entry unbound until somebody binds it.
ShellServices& Services();

// The calculation-thread test for code below the document model (the
// compiler stays silent there): false while isFractalThread is unbound.
bool IsCalculationThread();
