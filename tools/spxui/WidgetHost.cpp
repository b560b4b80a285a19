// The host window and the action words of the widget commands.
#include "WidgetHost.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Commands.h"
#include "app/HandlerBindings.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"
#include "ui/WindowClasses.h"

namespace {

// Gives the widget commands a host window and plays action words into a widget as window messages.
// A command calls Start first and makes its widget in the window; it can then hand its words to
// RunActions and let RunUntilClosed handle messages. A word is sent straight to the target's
// window, with the thread's keyboard state set around the call. Whether the left button is held is
// remembered between words, so that separate words can make up a drag.
struct KeyName {
    const char* name;
    WPARAM key;
};
const KeyName kKeyNames[] = {
    {"Delete", VK_DELETE}, {"Back", VK_BACK}, {"Space", VK_SPACE}, {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"Up", VK_UP},     {"Down", VK_DOWN},   {"Prior", VK_PRIOR},
    {"Next", VK_NEXT},     {"Home", VK_HOME}, {"End", VK_END},
};

struct MouseWord {
    const char* word;
    UINT message;
};
const MouseWord kMouseWords[] = {
    {"down=", WM_LBUTTONDOWN}, {"move=", WM_MOUSEMOVE}, {"up=", WM_LBUTTONUP}, {"dbl=", WM_LBUTTONDBLCLK}};

// The +shift and +ctrl endings of a word, cut off.
void Modifiers(std::string* word, bool* shift, bool* ctrl)
{
    *shift = *ctrl = false;
    // Endings are cut from the back: "key=Left+shift+ctrl" loses "+ctrl", then "+shift". An
    // unknown ending stays on the word, so "key=Left+alt" later matches no key name.
    for (;;) {
        size_t plus = word->rfind('+');
        if (plus == std::string::npos)
            return;
        std::string tail = word->substr(plus + 1);
        if (tail == "shift")
            *shift = true;
        else if (tail == "ctrl")
            *ctrl = true;
        else
            return;
        word->erase(plus);
    }
}

// The keyboard state of the thread while one message is handled, so that
// the widgets' GetKeyState sees the modifiers of the word.
void SetModifierState(bool shift, bool ctrl)
{
    // The high bit marks a key as down. The whole table is read first because SetKeyboardState
    // replaces all 256 entries and the other keys must keep theirs.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool g_LeftHeld = false;

// False means that nothing was sent: the word, the key name or the coordinates were not
// understood.
bool SendAction(HWND target, const char* text)
{
    std::string word = text;
    bool shift, ctrl;
    Modifiers(&word, &shift, &ctrl);
    if (word.compare(0, 4, "key=") == 0) {
        for (const KeyName& k : kKeyNames)
            if (word.substr(4) == k.name) {
                SetModifierState(shift, ctrl);
                // Sending runs the window procedure before it returns, so the modifiers still
                // hold. No WM_CHAR arises, as the message does not pass through TranslateMessage.
                SendMessageA(target, WM_KEYDOWN, k.key, 1);
                // The top two bits say that the key was down and is now released.
                SendMessageA(target, WM_KEYUP, k.key, 0xC0000001);
                // Cleared before the pending messages run, so the modifiers apply to the sent
                // messages alone.
                SetModifierState(false, false);
                PumpPending();
                return true;
            }
        return false;
    }
    for (const MouseWord& m : kMouseWords) {
        size_t length = strlen(m.word);
        if (word.compare(0, length, m.word) != 0)
            continue;
        int x, y;
        char end;
        // The %c catches trailing text: "10,20" converts two values, "10,20x" three, and is
        // refused.
        if (sscanf(word.c_str() + length, "%d,%d%c", &x, &y, &end) != 2)
            return false;
        if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONDBLCLK)
            g_LeftHeld = true;
        if (m.message == WM_LBUTTONUP)
            g_LeftHeld = false;
        // Worked out after the button state has changed, as Windows does it: for down, move, up
        // the left button flag is set, set, clear. A double click counts as a press and holds
        // until an up.
        WPARAM keys = (g_LeftHeld ? MK_LBUTTON : 0) | (shift ? MK_SHIFT : 0) | (ctrl ? MK_CONTROL : 0);
        SetModifierState(shift, ctrl);
        // Each coordinate travels as 16 bits with its sign, so a drag can go to negative
        // positions.
        SendMessageA(target, m.message, keys, MAKELPARAM((short)x, (short)y));
        SetModifierState(false, false);
        PumpPending();
        return true;
    }
    return false;
}

PFrameWindow* g_HostWindow = NULL;

int CloseHost(PFrameWindow* window)
{
    // Another window's request to close must not end the host's message loop.
    if (window == g_HostWindow)
        PostQuitMessage(0);
    return 0;
}

}  // namespace

// Returns the exit code 2, so a command can report and leave in one statement.
int WidgetFail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    fprintf(stderr, "spxui: ");
    vfprintf(stderr, format, args);
    fprintf(stderr, "\n");
    va_end(args);
    return 2;
}

// Looks only at the start of the word: "key=Foo" counts as an action and is refused later by
// SendAction.
bool IsActionWord(const char* text)
{
    if (strncmp(text, "key=", 4) == 0)
        return true;
    for (const MouseWord& m : kMouseWords)
        if (strncmp(text, m.word, strlen(m.word)) == 0)
            return true;
    return false;
}

bool ParsePair(const char* text, double* a, double* b)
{
    char end;
    return sscanf(text, "%lf,%lf%c", a, b, &end) == 2;
}

bool ParseSize(const char* text, int* width, int* height)
{
    char end;
    // "300x400" passes; "300x400x" converts a third value and fails, as does a zero or negative
    // side. The outputs may have been written even then.
    return sscanf(text, "%dx%d%c", width, height, &end) == 2 && *width > 0 && *height > 0;
}

bool WidgetHost::Start(const char* caption, int clientWidth, int clientHeight, bool show)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    InitToolkit(instance);
    // The classes must be registered before the frame window is created from them.
    if (RegisterWindowClasses(instance) != 0) {
        WidgetFail("the window classes could not be registered");
        return false;
    }
    MakeFonts();
    BindWidgetCallbacks();
    g_UiHandlers.ConfirmWindowClose = CloseHost;
    title = caption;
    shown = show;
    window = new PFrameWindow(caption, 4242, WT_TOOL, false, false, 40, 40, clientWidth + 20, clientHeight + 40,
                              false, false);
    g_HostWindow = window;
    // The size given to the constructor is only a first one; this sets the exact client area.
    window->SetClientSize(clientWidth, clientHeight);
    if (show) {
        window->Show(true);
        SetForegroundWindow(window->hwnd);
    }
    return window->hwnd != NULL;
}

bool WidgetHost::RunActions(HWND target, int argc, char** argv, int first)
{
    // Stops at the first bad word; the effects of the words before it remain.
    for (int i = first; i < argc; i++)
        if (!SendAction(target, argv[i])) {
            WidgetFail("bad action \"%s\"", argv[i]);
            return false;
        }
    return true;
}

void WidgetHost::RunUntilClosed(std::string (*state)())
{
    // A hidden window cannot be closed by the user, so waiting here would not end.
    if (!shown)
        return;
    // The title keeps its plain form until the state first changes, so a
    // test finds the window by it.
    std::string shownState = state();
    MSG msg;
    // Ends on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        std::string now = state();
        // The message just handled may have destroyed the window, so it is checked before the
        // title is set.
        if (now != shownState && IsWindow(window->hwnd)) {
            shownState = now;
            SetWindowTextA(window->hwnd, (title + ": " + now).c_str());
        }
    }
}
