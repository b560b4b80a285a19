// spxui edit over a colour swatch of each window family: the swatch is
// clicked, the colour chooser it opens is given the colour and reports it
// as its release does. Catches a chooser whose colour no longer reaches the
// swatch's field (or reaches another swatch's), a lost label or commit, a
// component rounded past its byte, and a swatch that does not show the
// stored colour after a refresh.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

// The default gradient's knots after the first, of each channel.
#define RED_AFTER_FIRST "3:180 9:252 16:0 32:252 48:252 64:0 80:0 96:252 112:80 128:0 160:0 176:252 240:252 251:172"
#define GREEN_AFTER_FIRST \
    "3:180 9:252 16:0 32:252 48:0 64:0 80:252 96:0 112:0 128:120 144:200 160:160 176:252 208:160 224:252 240:0 251:100"
#define BLUE_AFTER_FIRST \
    "3:180 9:252 16:252 32:0 48:0 64:252 80:0 96:252 112:80 128:200 145:200 160:252 177:248 208:0 240:0 251:100"

const EditCase kCases[] = {
    // Escape-time page: the transformation's solid colour; 200.5 rounds up.
    {"Parameters", 1100, "200.5,0,17", "Escapetime", "Solid Color (Transformation): 0/0/0/0 -> 201/0/17/0",
     "Solid Color", true, "201,0,17"},
    // 3D window: the background colour redraws the 3D view only.
    {"400", 434, "1,2,3", "Escapetime",
     "dims.Backgroundred: 0 -> 1\ndims.Backgroundgreen: 0 -> 2\ndims.Backgroundblue: 0 -> 3", "3D: Background Color",
     false, "1,2,3"},
    // Quaternion and attractor colouring tabs.
    {"Parameters", 1290, "9,8,7", "Quaternion", "Solid Color: 0/0/0/0 -> 9/8/7/0", "Solid Color", true, "9,8,7"},
    {"Parameters", 2433, "40,50,60", "Attractor", "Solid Color: 0/0/0/0 -> 40/50/60/0", "Solid Color", false,
     "40,50,60"},
    // The palette editor's swatch colours the selected knot (the first) of
    // each channel, and shows that knot's colour.
    {"2000", 2015, "40,50,60", "Escapetime",
     "gradient.knots0: 0:150 " RED_AFTER_FIRST " -> 0:40 " RED_AFTER_FIRST "\ngradient.knots1: 0:150 " GREEN_AFTER_FIRST
     " -> 0:50 " GREEN_AFTER_FIRST "\ngradient.knots2: 0:150 " BLUE_AFTER_FIRST " -> 0:60 " BLUE_AFTER_FIRST,
     "Palette changed", false, "40,50,60"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsSwatches, TheChosenColourReachesTheSwatchFieldUnderItsLabel)
{
    ExpectEditRows(kCases);
}

}  // namespace
