// The program's own key numbers. One 256-entry table turns the virtual-key
// code of WM_KEYDOWN into a KeyCode for the curve editor, the timeline, the
// colour chooser, the list box and the tree view; keys the table does not
// list give 0. MouseAction names the codes with which the widgets' window
// procedures pass mouse messages on (the values of MouseCodeOf).
#pragma once

#include <windows.h>

enum KeyCode {
    KEY_NONE = 0,
    KEY_CANCEL = 1,
    KEY_BACK = 2,
    KEY_TAB = 3,
    KEY_RETURN = 5,
    KEY_SHIFT = 6,
    KEY_CONTROL = 7,
    KEY_MENU = 9,
    KEY_PAUSE = 10,
    KEY_CAPITAL = 11,
    KEY_ESCAPE = 12,
    KEY_SPACE = 13,
    KEY_PRIOR = 14,
    KEY_NEXT = 15,
    KEY_END = 16,
    KEY_HOME = 17,
    KEY_LEFT = 18,
    KEY_UP = 19,
    KEY_RIGHT = 20,
    KEY_DOWN = 21,
    KEY_INSERT = 23,
    KEY_DELETE = 24,
    KEY_SCROLL = 25,
    KEY_NUMLOCK = 26,
    KEY_F1 = 29,
    KEY_F2 = 30,
    KEY_F11 = 39,
    KEY_F12 = 40,
    KEY_A = 65,        // the letters A to Z are 65 to 90
    KEY_DIGIT_1 = 91,  // the digits 1 to 9 are 91 to 99, 0 is 100
    KEY_DIGIT_0 = 100,
};

// The KeyCode of a virtual key (only the low byte counts).
int KeyCodeOf(WPARAM virtualKey);

enum MouseAction {
    MA_MOVE = 0,
    MA_LEFT_DOWN = 100,
    MA_MIDDLE_DOWN = 101,
    MA_RIGHT_DOWN = 102,
    MA_LEFT_UP = 200,
    MA_MIDDLE_UP = 201,
    MA_RIGHT_UP = 202,
    MA_LEFT_DOUBLE = 1000,
    MA_MIDDLE_DOUBLE = 1001,
    MA_RIGHT_DOUBLE = 1002,
};
