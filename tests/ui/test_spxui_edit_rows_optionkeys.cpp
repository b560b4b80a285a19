// spxui edit over the radio buttons of the options window's keys page: a
// row per action (move the area, zoom, zoom rectangle, zoom in, zoom out,
// context menu), a radio button per modifier (none, Shift, Ctrl, Alt). Each
// stores its modifier in its action's setting, and the window filled again
// checks it. Catches a radio bound to the next row's setting or to the
// neighbouring modifier (they stand side by side).
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

#define OPTION(control, value, shown) {"2200", control, value, "Escapetime", nullptr, nullptr, false, shown}

const EditCase kCases[] = {
    // The Alt radio of moving the area is in test_spxui_edit_settings.cpp.
    OPTION(2243, "1", "1"),
    OPTION(2244, "1", "1"),
    OPTION(2245, "1", "1"),
    OPTION(2247, "1", "1"),
    OPTION(2248, "1", "1"),
    OPTION(2249, "1", "1"),
    OPTION(2250, "1", "1"),
    OPTION(2251, "1", "1"),
    OPTION(2252, "1", "1"),
    OPTION(2253, "1", "1"),
    OPTION(2254, "1", "1"),
    OPTION(2255, "1", "1"),
    OPTION(2256, "1", "1"),
    OPTION(2257, "1", "1"),
    OPTION(2258, "1", "1"),
    OPTION(2259, "1", "1"),
    OPTION(2260, "1", "1"),
    OPTION(2261, "1", "1"),
    OPTION(2262, "1", "1"),
    OPTION(2263, "1", "1"),
    OPTION(2264, "1", "1"),
    OPTION(2265, "1", "1"),
    OPTION(2266, "1", "1"),
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsOptionKeys, EachRadioStoresItsModifierAndShowsIt)
{
    ExpectEditRows(kCases);
}

}  // namespace
