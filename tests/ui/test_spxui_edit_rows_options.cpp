// spxui edit over the rows of the options window that the settings table
// (test_spxui_edit_settings.cpp) leaves out: each switch, list, radio
// button of the key pages stores its setting, which the window filled
// again shows; nothing of the fractal changes and no undo step is made
// (the keys page has a file of its own).
// Catches a row bound to the neighbouring setting, a confirmation switch
// that stores another flag, and a list whose chosen item does not come back.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

#define OPTION(control, value, shown) {"2200", control, value, "Escapetime", nullptr, nullptr, false, shown}

const EditCase kCases[] = {
    // Fractal page: zoom, display, drawing and the program's own settings.
    OPTION(2226, "0", "0"),
    OPTION(2228, "10x", "\"10x\""),
    OPTION(2204, "1", "1"),
    OPTION(2203, "500", "\"500\""),
    OPTION(2267, "1", "1"),
    OPTION(2268, "1", "1"),
    OPTION(2238, "Highest", "\"Highest\""),
    // Directories page: the compiler's messages.
    OPTION(2240, "1", "1"),
    OPTION(2241, "1", "1"),
    // General page: the confirmations and saving on exit.
    OPTION(2209, "0", "0"),
    OPTION(2213, "0", "0"),
    OPTION(2214, "0", "0"),
    OPTION(2212, "0", "0"),
    OPTION(2210, "0", "0"),
    OPTION(2211, "0", "0"),
    OPTION(2215, "0", "0"),
    OPTION(2216, "0", "0"),
    OPTION(2237, "0", "0"),
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsOptions, EachRowStoresItsSettingAndShowsIt)
{
    ExpectEditRows(kCases);
}

}  // namespace
