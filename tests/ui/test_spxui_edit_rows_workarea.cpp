// spxui edit over the Work Area page of the Fractal Size window, on a
// layered fractal (the only kind with a work area): a typed size waits for
// Apply, and a preset radio sizes the window of a fractal in scroll-bar
// mode, which a headless run has not. So no row may change the fractal,
// record a step or calculate, and the refresh checks the radio of the
// layered fractal's own size (640 x 480) alone. Catches a work-area row
// that resizes the picture or its layers in the work area's place.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"680", 711, "800", "Layered", nullptr, nullptr, false, "\"640\""},
    {"680", 712, "600", "Layered", nullptr, nullptr, false, "\"480\""},
    {"680", 708, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 699, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 709, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 700, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 706, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 701, "1", "Layered", nullptr, nullptr, false, "1"},
    {"680", 702, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 703, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 710, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 704, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 705, "1", "Layered", nullptr, nullptr, false, "0"},
    {"680", 707, "1", "Layered", nullptr, nullptr, false, "0"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsWorkArea, NoWorkAreaRowTouchesThePicture)
{
    const WorkFolder folder;
    const std::string file = "spxui_edit_rows_layered.par";
    ASSERT_TRUE(WriteWholeFile(file, "Layered {\r\n Type=Layered_Fractal\r\nlayer:\r\n caption=\"Top\" opacity=100\r\n"
                                     "layerfractal:\r\n Type=Escapetime\r\n}\r\n"));
    ExpectEditRows(kCases, file);
}

}  // namespace
