#include "app/ScanProgressDialog.h"

#include <string.h>

#include <vector>

#include "app/Application.h"
#include "app/FractalImage.h"
#include "ui/FrameWindow.h"

ScanProgressDialog g_ScanProgressDialog;
SEAM_SLOT(g_ScanProgressRunner);

namespace {

// Posted by Close: the dialog ends itself on its own thread.
const UINT UM_SCAN_PROGRESS_CLOSE = WM_APP + 0x351;

// The target must hold SCAN_PROGRESS_TEXT_MAX + 1 characters. A null text is stored as an empty
// one, and 600 characters are cut to 500 with the terminator at index 500.
void CopyText(char* out, const char* text)
{
    size_t n = text != NULL ? strlen(text) : 0;
    if (n > SCAN_PROGRESS_TEXT_MAX)
        n = SCAN_PROGRESS_TEXT_MAX;
    if (n > 0)
        memcpy(out, text, n);
    out[n] = 0;
}

// Leaves room for the terminator: with size 10, at most 9 characters are copied.
void CopyOut(char* out, size_t size, const char* text)
{
    if (out == NULL || size == 0)
        return;
    size_t n = strlen(text);
    if (n >= size)
        n = size - 1;
    memcpy(out, text, n);
    out[n] = 0;
}

// An empty dialog template (the controls are made when it opens).
std::vector<WORD> EmptyDialogTemplate()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    // This pointer is valid only until the first push_back below, which may move the words, so the
    // header is filled in before anything is appended.
    DLGTEMPLATE* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    t->cdit = 0;
    t->cx = 300;
    t->cy = 110;
    words.push_back(0);  // no menu
    words.push_back(0);  // the standard dialog class
    // The title is UTF-16 in a template. Widening each character this way works for plain ASCII.
    for (const char* c = "Spiralix"; *c; c++)
        words.push_back((WORD)*c);
    words.push_back(0);
    return words;
}

HWND MakeControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y,
                 int width, int height, int id)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width,
                                   height, parent, (HMENU)(INT_PTR)id, GetModuleHandleA(NULL), NULL);
    SendMessageA(control, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    return control;
}

}  // namespace

// The event is manual-reset and starts unsignalled, so it stays set until RunHeadless resets it.
ScanProgressDialog::ScanProgressDialog()
    : window(NULL), argument(NULL), closedEvent(CreateEventA(NULL, TRUE, FALSE, NULL)), headlessOpen(0)
{
    InitializeCriticalSection(&lock);
    memset(messages, 0, sizeof(messages));
    memset(names, 0, sizeof(names));
}

ScanProgressDialog::~ScanProgressDialog()
{
    if (closedEvent != NULL)
        CloseHandle(closedEvent);
    DeleteCriticalSection(&lock);
}

int ScanProgressDialog::Run(void* job)
{
    argument = job;
    return g_ScanProgressRunner(this);
}

int ScanProgressDialog::RunWindow()
{
    std::vector<WORD> t = EmptyDialogTemplate();
    HWND owner = g_App != NULL && g_App->mainFrame != NULL ? g_App->mainFrame->hwnd : NULL;
    // Blocks here, dispatching messages, until EndDialog supplies the result. -1 means the dialog
    // could not be created.
    INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(NULL),
                                             reinterpret_cast<DLGTEMPLATE*>(t.data()), owner,
                                             &ScanProgressDialog::DialogProc, (LPARAM)this);
    window = NULL;
    // Without a window (none can be made) the job still runs to its end.
    if (result == -1)
        return RunHeadless(INFINITE);
    // Any result other than 1 is reported as an abort.
    return result == 1 ? 1 : 2;
}

int RunScanProgressWindow(ScanProgressDialog* dialog)
{
    return dialog->RunWindow();
}

int ScanProgressDialog::RunHeadless(DWORD waitMs)
{
    // Reset before the open flag is raised: Close signals only while the flag is set, so a reset
    // after it could wipe out a Close that had just arrived. Without the reset, the signal of an
    // earlier run would end this one at once.
    ResetEvent(closedEvent);
    InterlockedExchange(&headlessOpen, 1);
    DWORD wait = WaitForSingleObject(closedEvent, waitMs);
    InterlockedExchange(&headlessOpen, 0);
    return wait == WAIT_OBJECT_0 ? 1 : 2;
}

// Stores first and shows second, so that ShowTexts finds the text if the window is not there yet.
void ScanProgressDialog::SetMessage(const char* text, int line)
{
    if (line < 0 || line >= SCAN_PROGRESS_LINES)
        return;
    EnterCriticalSection(&lock);
    CopyText(messages[line], text);
    LeaveCriticalSection(&lock);
    // Read once, since Close may clear the member from another thread. The lock is already
    // released because setting the text from a worker waits for the dialog's thread, which may
    // itself be waiting for the lock in ShowTexts.
    HWND w = window;
    if (w != NULL)
        SetDlgItemTextA(w, IDC_SCAN_PROGRESS_MESSAGE + line, text != NULL ? text : "");
}

// Same order and locking as SetMessage.
void ScanProgressDialog::SetName(const char* text, int line)
{
    if (line < 0 || line >= SCAN_PROGRESS_LINES)
        return;
    EnterCriticalSection(&lock);
    CopyText(names[line], text);
    LeaveCriticalSection(&lock);
    HWND w = window;
    if (w != NULL)
        SetDlgItemTextA(w, IDC_SCAN_PROGRESS_NAME + line, text != NULL ? text : "");
}

// For a line out of range the buffer is left untouched, without even a terminator.
void ScanProgressDialog::GetMessage(int line, char* out, size_t size)
{
    if (line < 0 || line >= SCAN_PROGRESS_LINES)
        return;
    EnterCriticalSection(&lock);
    CopyOut(out, size, messages[line]);
    LeaveCriticalSection(&lock);
}

void ScanProgressDialog::GetName(int line, char* out, size_t size)
{
    if (line < 0 || line >= SCAN_PROGRESS_LINES)
        return;
    EnterCriticalSection(&lock);
    CopyOut(out, size, names[line]);
    LeaveCriticalSection(&lock);
}

void ScanProgressDialog::Close()
{
    if (headlessOpen)
        SetEvent(closedEvent);
    // The member is cleared before posting, so later texts are only stored and a second Close
    // posts nothing. EndDialog must run on the thread that owns the dialog, hence the message.
    HWND w = window;
    window = NULL;
    if (w != NULL)
        PostMessageA(w, UM_SCAN_PROGRESS_CLOSE, 0, 0);
}

// Needs the window and its controls to exist. Each text is copied out under the lock and set after
// its release.
void ScanProgressDialog::ShowTexts()
{
    char text[SCAN_PROGRESS_TEXT_MAX + 1];
    for (int line = 0; line < SCAN_PROGRESS_LINES; line++) {
        GetName(line, text, sizeof(text));
        SetDlgItemTextA(window, IDC_SCAN_PROGRESS_NAME + line, text);
        GetMessage(line, text, sizeof(text));
        SetDlgItemTextA(window, IDC_SCAN_PROGRESS_MESSAGE + line, text);
    }
}

INT_PTR CALLBACK ScanProgressDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        ScanProgressDialog* self = reinterpret_cast<ScanProgressDialog*>(lParam);
        // Kept for WM_DESTROY, whose lParam does not carry the object.
        SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        const int width = 465, height = 180;
        // Centres the window: on a screen 1920 pixels wide, x is (1920 - 465) / 2 = 727.
        int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
        SetWindowBounds(hwnd, x, y, width, height);
        // Top and height of each line; the middle one is taller.
        static const int rows[SCAN_PROGRESS_LINES][2] = {{40, 18}, {70, 30}, {110, 18}};
        for (int line = 0; line < SCAN_PROGRESS_LINES; line++) {
            MakeControl(hwnd, "STATIC", "", SS_LEFT, 138, rows[line][0], 51, rows[line][1],
                        IDC_SCAN_PROGRESS_NAME + line);
            MakeControl(hwnd, "STATIC", "", SS_LEFT | SS_PATHELLIPSIS, 193, rows[line][0], 245,
                        rows[line][1], IDC_SCAN_PROGRESS_MESSAGE + line);
        }
        MakeControl(hwnd, "BUTTON", "&Abort", BS_PUSHBUTTON | WS_TABSTOP, 229, 140, 106, 23,
                    IDC_SCAN_PROGRESS_ABORT);
        // Published after the controls exist and before ShowTexts. A text stored earlier is picked
        // up by ShowTexts, and a later one reaches the controls directly; the other order could
        // miss a text set in between.
        self->window = hwnd;
        self->ShowTexts();
        return TRUE;
    }
    case WM_COMMAND:
        // IDCANCEL is what the dialog manager sends for Esc.
        if (LOWORD(wParam) == IDC_SCAN_PROGRESS_ABORT || LOWORD(wParam) == IDCANCEL) {
            EndDialog(hwnd, 2);
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(hwnd, 2);
        return TRUE;
    case UM_SCAN_PROGRESS_CLOSE:
        EndDialog(hwnd, 1);
        return TRUE;
    case WM_DESTROY: {
        ScanProgressDialog* self =
            reinterpret_cast<ScanProgressDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
        // Close may have cleared the member already, and the pointer is null if the window goes
        // before WM_INITDIALOG.
        if (self != NULL && self->window == hwnd)
            self->window = NULL;
        break;
    }
    }
    // FALSE leaves the message to the default dialog handling.
    return FALSE;
}
