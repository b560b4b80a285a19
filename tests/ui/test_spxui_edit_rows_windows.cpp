// spxui edit over the rows of the animation window, the render-job window
// and the palette editor's colour fields that the other tables leave out.
// The animation window edits a new animation whose selected key frame the
// fractal is: its settings are the animation's (a refresh shows them), the
// key's name renames the fractal. The render job's fields set up the next
// jobs. The palette editor's colour fields edit the selected knot of their
// own channel, recolour and record "Palette changed".
// Catches a field bound to its neighbour (width and height, start and end
// frame, the three channels), a choice that shows another item, and a
// colour field that edits another channel's knot.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

#define SETTING_CASE(window, control, value, shown) \
    {window, control, value, "Escapetime", nullptr, nullptr, false, shown}

// The first knot of a channel given 100, the other knots as they are.
#define GREEN_KNOTS "3:180 9:252 16:0 32:252 48:0 64:0 80:252 96:0 112:0 128:120 144:200 160:160 176:252 208:160 224:252 240:0 251:100"
#define BLUE_KNOTS "3:180 9:252 16:252 32:0 48:0 64:252 80:0 96:252 112:80 128:200 145:200 160:252 177:248 208:0 240:0 251:100"
#define RED_KNOTS "3:180 9:252 16:0 32:252 48:252 64:0 80:0 96:252 112:80 128:0 160:0 176:252 240:252 251:172"
#define FIRST_KNOT(channel, knots) "gradient.knots" channel ": 0:150 " knots " -> 0:100 " knots

const EditCase kCases[] = {
    // Animation window: the key's name, then the settings page.
    {"500", 506, "Key2", "Escapetime", "entry: Escapetime -> Key2", nullptr, false, "\"Key2\""},
    SETTING_CASE("500", 520, "400", "\"400\""),
    SETTING_CASE("500", 521, "300", "\"300\""),
    SETTING_CASE("500", 522, "5", "\"5\""),
    SETTING_CASE("500", 523, "50", "\"50\""),
    SETTING_CASE("500", 524, "Movie", "\"Movie\""),
    SETTING_CASE("500", 525, "1", "1"),
    SETTING_CASE("500", 527, "Spline", "\"Spline\""),
    SETTING_CASE("500", 530, "\"AVI file\"", "\"AVI file\""),
    SETTING_CASE("500", 532, "30", "\"30\""),
    // Render Job window: the source, the format and the anti-aliasing.
    SETTING_CASE("2500", 2521, "1", "1"),
    SETTING_CASE("2500", 2522, "1", "1"),
    SETTING_CASE("2500", 2509, "*.jpg", "\"*.jpg\""),
    SETTING_CASE("2500", 2517, "0.5", "\"0.5\""),
    SETTING_CASE("2500", 2518, "3", "\"3\""),
    SETTING_CASE("2500", 2519, "3x3", "\"3x3\""),
    // Palette editor: green and blue, and the colour model's three fields
    // (the new fractal's model is RGB: its fields edit the same channels).
    {"2000", 2007, "100", "Escapetime", FIRST_KNOT("1", GREEN_KNOTS), "Palette changed", false, "\"100\""},
    {"2000", 2008, "100", "Escapetime", FIRST_KNOT("2", BLUE_KNOTS), "Palette changed", false, "\"100\""},
    {"2000", 2009, "100", "Escapetime", FIRST_KNOT("0", RED_KNOTS), "Palette changed", false, "\"100\""},
    {"2000", 2010, "100", "Escapetime", FIRST_KNOT("1", GREEN_KNOTS), "Palette changed", false, "\"100\""},
    {"2000", 2011, "100", "Escapetime", FIRST_KNOT("2", BLUE_KNOTS), "Palette changed", false, "\"100\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsWindows, EachRowStoresItsFieldAndShowsIt)
{
    ExpectEditRows(kCases);
}

}  // namespace
