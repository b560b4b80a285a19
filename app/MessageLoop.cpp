// The program's run: the application object, its start-up, the message
// loop with the MDI and menu accelerators (but for the keys a window keeps
// for itself: what is typed into a text field stays text there, though a
// plain letter is an accelerator elsewhere), the shutdown sequence and the
// clean-up. WinMain (WinMain.cpp) runs it under the exception guard.
#include "app/Application.h"

#include "app/FractalMouse.h"
#include "app/HandlerBindings.h"
#include "app/MainInit.h"
#include "app/Shutdown.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "foundation/LogFile.h"
#include "ui/Caption.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/TextFields.h"

namespace {

// The keys that type or edit text: letters, digits, the space, the
// punctuation and keypad keys, and the keys that move, delete and paste
// within a field (Shift+Insert).
bool IsTextKey(UINT message, WPARAM key)
{
    if (message == WM_CHAR)
        return key >= 0x20 && key != 0x7F;
    if (message != WM_KEYDOWN)
        return false;
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == VK_SPACE ||
           (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || key == VK_BACK ||
           (key >= VK_NUMPAD0 && key <= VK_DIVIDE) || (key >= VK_OEM_1 && key <= VK_OEM_3) ||
           (key >= VK_OEM_4 && key <= VK_OEM_8) || key == VK_OEM_102;
}

}  // namespace

bool IsTypedIntoTextField(const MSG& msg)
{
    return IsTextKey(msg.message, msg.wParam) && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
           TextFieldOf(msg.hwnd) != TEXT_FIELD_NONE;
}

bool IsEscapeOfSelectionBox(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_ESCAPE || msg.hwnd == NULL)
        return false;
    PTypedObject* object =
        reinterpret_cast<PTypedObject*>((LONG_PTR)GetWindowLongA(msg.hwnd, GWL_USERDATA));
    if (object == NULL || object->typeId != CT_FRAMEWINDOW)
        return false;
    PFrameWindow* window = static_cast<PFrameWindow*>(object);
    if (window->windowId != WID_FRACTAL)
        return false;
    Fractal* fractal = FindFractalByWindow(window);
    return fractal != NULL && fractal->task != NULL && HasBox(fractal->task);
}

bool IsEscapeOfInPlaceEditor(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && IsInPlaceEditor(msg.hwnd);
}

bool TranslateMdiChildKeys(HWND client, const MSG& msg)
{
    if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
        return false;
    WPARAM command;
    switch (msg.wParam) {
    case VK_F5: command = SC_RESTORE; break;
    case VK_F9: command = SC_MINIMIZE; break;
    case VK_F10: command = SC_MAXIMIZE; break;
    default: return false;
    }
    HWND active = (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0);
    if (active == NULL)
        return false;
    SendMessageA(active, WM_SYSCOMMAND, command, 0);
    return true;
}

namespace {

// The quit was asked, and its WM_QUIT is no longer queued: a loop of the
// system that ran within a message (a window move, a menu) took it. While
// it is queued the loop goes on to it, the messages posted before it
// first, as ever.
bool QuitTakenElsewhere()
{
    MSG quit;
    return g_App != NULL && g_App->IsQuitting() && !PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

}  // namespace

void RunMessageLoop()
{
    MSG msg;
    while (!QuitTakenElsewhere() && GetMessageA(&msg, NULL, 0, 0) > 0) {
        PFrameWindow* frame = g_App != NULL ? g_App->mainFrame : NULL;
        if (frame != NULL && frame->mdiClient != NULL &&
            (TranslateMDISysAccel(frame->mdiClient, &msg) || TranslateMdiChildKeys(frame->mdiClient, msg)))
            continue;
        HACCEL accelerators = g_App != NULL ? g_App->GetAccelerators() : NULL;
        const bool keyOfWindow =
            IsTypedIntoTextField(msg) || IsEscapeOfSelectionBox(msg) || IsEscapeOfInPlaceEditor(msg);
        if (!keyOfWindow && accelerators != NULL && frame != NULL &&
            TranslateAcceleratorA(frame->hwnd, accelerators, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        FollowDockedFocus();
    }
    if (g_App != NULL)
        g_App->MessageLoopEnded();
}

int RunApplication(HINSTANCE instance)
{
    g_App = new PApplication(instance);
    BindApplicationHandlers();
    if (g_App->Init() != 0)
        return 0;
    g_App->log->Write("Now calling main initialization routine");
    // A failed initialisation (no layouts, too few colours) ends the
    // program with its non-zero code.
    const int failed = InitializeProgram();
    if (failed == 0) {
        RunMessageLoop();
        TerminateProgramGuarded();
    }
    g_App->Cleanup();
    return failed;
}
