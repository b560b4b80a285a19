// spxui edit over the editable rows of the windows that edit settings and
// the next render jobs or the colour cycling rather than the fractal (and the Size window, whose
// typed size waits for Apply): the value lands in the setting, nothing of
// the fractal changes and no undo step is made, and the window filled again
// shows what was stored.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    // Size window: a typed size waits for Apply (a refresh shows the
    // fractal's own size again); the scroll-bar switches record "Size
    // changed" on the base fractal.
    {"\"Fractal Size\"", 693, "800", "Escapetime", nullptr, nullptr, false, "\"640\""},
    {"\"Fractal Size\"", 695, "1", "Escapetime", "Scrollbar: 0 -> 1", "Size changed", false, "1"},
    {"\"Fractal Size\"", 713, "1", "Escapetime", "Scrollbar: 0 -> 1", "Size changed", false, "1"},
    // A preset radio gives the picture its size, and the window filled
    // again checks it.
    {"\"Fractal Size\"", 690, "1", "Escapetime", "Width: 640 -> 160\nHeight: 480 -> 120", "Size changed", true, "1"},
    // Options window: settings, not the fractal's; the window filled again
    // shows what was stored (a number, a switch, a number chosen from a
    // list, a radio of a group, a name).
    {"2200", 2206, "300", "Escapetime", nullptr, nullptr, false, "\"300\""},
    {"2200", 2242, "0", "Escapetime", nullptr, nullptr, false, "0"},
    {"2200", 2229, "100", "Escapetime", nullptr, nullptr, false, "\"100\""},
    {"2200", 2227, "5x", "Escapetime", nullptr, nullptr, false, "\"5x\""},
    {"2200", 2205, "1", "Escapetime", nullptr, nullptr, false, "1"},
    {"2200", 2246, "1", "Escapetime", nullptr, nullptr, false, "1"},
    {"2200", 2239, "500", "Escapetime", nullptr, nullptr, false, "\"500\""},
    {"2200", 2230, "Ann", "Escapetime", nullptr, nullptr, false, "\"Ann\""},
    {"2200", 2269, "http://127.0.0.1:8080", "Escapetime", nullptr, nullptr, false, "\"http://127.0.0.1:8080\""},
    // Render Job window: the setup of the next jobs (a side typed or
    // chosen, a preset, a switch, the destination).
    {"2500", 2511, "1000", "Escapetime", nullptr, nullptr, false, "\"1000\""},
    {"2500", 2512, "1536", "Escapetime", nullptr, nullptr, false, "\"1536\""},
    {"2500", 2516, "Deep", "Escapetime", nullptr, nullptr, false, "\"Deep\""},
    {"2500", 2515, "0", "Escapetime", nullptr, nullptr, false, "0"},
    // A typed destination is the jobs' (its closing backslash dropped).
    {"2500", 2507, "C:\\windows\\", "Escapetime", nullptr, nullptr, false, "\"C:\\windows\""},
    // Colour cycling: the program's speed.
    {"660", 661, "25", "Escapetime", nullptr, nullptr, false, "\"25\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditSettings, EachRowStoresItsSettingAndShowsIt)
{
    ExpectEditRows(kCases);
}

}  // namespace
