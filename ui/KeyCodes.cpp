// The virtual-key table of the KeyCodes: one row per key the program knows,
// turned into a 256-entry array once. F10 is missing on purpose: Windows
// gives it to the menu bar.
#include "ui/KeyCodes.h"

namespace {

#define KEY_CODE_ROWS(X)                                               \
    X(VK_CANCEL, 1) X(VK_BACK, 2) X(VK_TAB, 3) X(VK_RETURN, 5)         \
    X(VK_SHIFT, 6) X(VK_CONTROL, 7) X(VK_MENU, 9) X(VK_PAUSE, 10)      \
    X(VK_CAPITAL, 11) X(VK_ESCAPE, 12) X(VK_SPACE, 13)                 \
    X(VK_PRIOR, 14) X(VK_NEXT, 15) X(VK_END, 16) X(VK_HOME, 17)        \
    X(VK_LEFT, 18) X(VK_UP, 19) X(VK_RIGHT, 20) X(VK_DOWN, 21)         \
    X(VK_INSERT, 23) X(VK_DELETE, 24) X(VK_SCROLL, 25)                 \
    X(VK_NUMLOCK, 26)                                                  \
    X(VK_F1, 29) X(VK_F2, 30) X(VK_F3, 31) X(VK_F4, 32) X(VK_F5, 33)   \
    X(VK_F6, 34) X(VK_F7, 35) X(VK_F8, 36) X(VK_F9, 37)                \
    X(VK_F11, 39) X(VK_F12, 40)                                        \
    X(VK_OEM_4, 101) X(VK_OEM_6, 102) X(VK_OEM_1, 103)                 \
    X(VK_ADD, 104) X(VK_OEM_PLUS, 104) X(VK_OEM_3, 105)                \
    X(VK_OEM_7, 106) X(VK_OEM_5, 107) X(VK_OEM_2, 108)                 \
    X(VK_DECIMAL, 109) X(VK_OEM_COMMA, 109) X(VK_OEM_PERIOD, 110)      \
    X(VK_SUBTRACT, 111) X(VK_OEM_MINUS, 111) X(VK_MULTIPLY, 112)       \
    X(VK_DIVIDE, 113)

struct KeyTable {
    unsigned char codes[256];
    KeyTable()
    {
        for (unsigned char& c : codes)
            c = 0;
#define KEY_CODE_ROW(vk, code) codes[vk] = code;
        KEY_CODE_ROWS(KEY_CODE_ROW)
#undef KEY_CODE_ROW
        for (int letter = 'A'; letter <= 'Z'; ++letter)
            codes[letter] = (unsigned char)letter;
        // The digits of the main block and of the number pad: 1..9 are
        // 91..99, 0 is 100.
        for (int digit = 0; digit <= 9; ++digit) {
            unsigned char code = (unsigned char)(digit == 0 ? 100 : 90 + digit);
            codes['0' + digit] = code;
            codes[VK_NUMPAD0 + digit] = code;
        }
    }
};

const KeyTable kKeyTable;

}  // namespace

int KeyCodeOf(WPARAM virtualKey)
{
    return kKeyTable.codes[virtualKey & 0xFF];
}
