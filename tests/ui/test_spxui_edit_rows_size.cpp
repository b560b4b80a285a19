// spxui edit over the Fractal page of the Fractal Size window: each preset
// radio gives the picture its size at once under "Size changed" and is
// checked by the refresh, "&Custom" changes nothing; a typed height waits
// for Apply; the layers switch is a setting; the image filter and its step
// (offered from the filters the formula path loaded) calculate anew.
// Catches a radio bound to its neighbour's preset, a typed size that
// resizes before Apply, and a filter row that stores nothing.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

#define RESIZED(width, height) "Width: 640 -> " #width "\nHeight: 480 -> " #height

const EditCase kCases[] = {
    {"680", 681, "1", "Escapetime", RESIZED(320, 200), "Size changed", true, "1"},
    {"680", 691, "1", "Escapetime", RESIZED(320, 240), "Size changed", true, "1"},
    {"680", 682, "1", "Escapetime", RESIZED(320, 256), "Size changed", true, "1"},
    {"680", 688, "1", "Escapetime", RESIZED(480, 360), "Size changed", true, "1"},
    {"680", 684, "1", "Escapetime", RESIZED(800, 600), "Size changed", true, "1"},
    {"680", 685, "1", "Escapetime", RESIZED(1024, 768), "Size changed", true, "1"},
    // "&Custom" stands for the typed size: clicking it resizes nothing,
    // and the picture's preset stays checked.
    {"680", 689, "1", "Escapetime", nullptr, nullptr, false, "0"},
    {"680", 694, "600", "Escapetime", nullptr, nullptr, false, "\"480\""},
    {"680", 716, "1", "Escapetime", nullptr, nullptr, false, "1"},
};
LIST_EDIT_CASES(kCases);

// A picture in its window is held to the screen, one in scroll-bar mode
// is not: the large presets on such an entry. The picture at 640 x 480
// already: an entry of another size.
const char kSizedEntries[] =
    "Scrolled {\r\n Type=Escapetime Scrollbar=1\r\n}\r\n"
    "Wide {\r\n  Type=EscapeTime Width=400 Height=300\r\n}\r\n";
const EditCase kEntryCases[] = {
    {"680", 692, "1", "Scrolled", RESIZED(1280, 960), "Size changed", true, "1"},
    {"680", 686, "1", "Scrolled", RESIZED(1280, 1024), "Size changed", true, "1"},
    {"680", 687, "1", "Scrolled", RESIZED(1600, 1200), "Size changed", true, "1"},
    {"680", 683, "1", "Wide", "Width: 400 -> 640\nHeight: 300 -> 480", "Size changed", true, "1"},
};
LIST_EDIT_CASES(kEntryCases);

TEST(SpxuiEditRowsSize, EachFractalPageRowActsAsItsRowSays)
{
    const WorkFolder folder;
    ExpectEditRows(kCases);
    const std::string file = "spxui_edit_rows_sized.par";
    ASSERT_TRUE(WriteWholeFile(file, kSizedEntries));
    ExpectEditRows(kEntryCases, file);
}

const EditCase kFilterCases[] = {
    {"680", 697, "Blur", "", nullptr, "Image Filter", true, "\"Blur\""},
    {"680", 696, "3", "", nullptr, "Imagefilter Step", true, "\"3\""},
};
LIST_EDIT_CASES(kFilterCases);

// The image filter is no dump key: the refresh shows what was stored.
TEST(SpxuiEditRowsSize, TheImageFilterAndItsStepCalculateAnew)
{
    const WorkFolder folder;
    // A folder of its own: the program scans the whole formula path.
    CreateDirectoryA("spxui_edit_rows_filters", nullptr);
    ASSERT_TRUE(WriteWholeFile("spxui_edit_rows_filters/spxui_edit_rows.flt",
                               "Blur {\r\n  NAME=\"Blur\" SIZE=3 DIVISOR=9\r\n  values:\r\n  1 1 1 1 1 1 1 1 1\r\n}\r\n"));
    const std::string file = "spxui_edit_rows_blurred.par";
    ASSERT_TRUE(WriteWholeFile(file, "Blurred {\r\n Type=Escapetime ImageFilter=Blur FilterStep=1\r\n}\r\n"));
    ExpectEdits({{&kFilterCases[0], "--type Escapetime --path spxui_edit_rows_filters"},
                 {&kFilterCases[1], "--entry " + file + " Blurred --path spxui_edit_rows_filters"}});
}

}  // namespace
