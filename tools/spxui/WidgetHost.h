// What the widget commands of spxui share: the toolkit started with the
// program's widget callbacks, a tool window that holds one widget (hidden,
// or shown until WM_CLOSE with --show), the ACTION words turned into real
// window messages, and the common argument and output forms.
//   down=X,Y  move=X,Y  up=X,Y  dbl=X,Y   (client pixels; +shift, +ctrl)
//   key=NAME[+shift][+ctrl]   NAME: Delete, Back, Space, Left, Right, Up,
//                             Down, Prior, Next, Home, End
#pragma once

#include <windows.h>

#include <string>

#include "tools/common/FractalDump.h"  // Number

class PFrameWindow;

// Errors go to stderr and give exit code 2.
int WidgetFail(const char* format, ...);

// True when text is an ACTION word (the commands' options come first).
bool IsActionWord(const char* text);

class WidgetHost {
public:
    // The toolkit, the classes, the fonts, the callbacks and a tool window
    // titled title with a client area of clientWidth x clientHeight.
    bool Start(const char* title, int clientWidth, int clientHeight, bool show);
    // Sends the message of every ACTION word of argv[first..] to target, in
    // order; false (reported) for a bad word.
    bool RunActions(HWND target, int argc, char** argv, int first);
    // Shown: dispatches messages until the window is closed; the title
    // carries state() after every change ("TITLE: STATE").
    void RunUntilClosed(std::string (*state)());

    PFrameWindow* window = nullptr;
    std::string title;
    bool shown = false;
};

// "A,B" into two numbers; "WxH" into two integers.
bool ParsePair(const char* text, double* a, double* b);
bool ParseSize(const char* text, int* width, int* height);
