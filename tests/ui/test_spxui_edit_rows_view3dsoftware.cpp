// spxui edit over the rows of the 3D Parameters window's software pages
// (Angles, Transformations, Colors) and its renderer switch, on a new
// fractal. Catches a row bound to a neighbour's field, a lost label or
// commit, a curve range that records an undo step of its own, and a field
// the refresh shows from another field.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    // Angles: the light's sliders redraw as they move; releasing records.
    {"400", 407, "100", "Escapetime", "dims.LightHAngle: 10 -> 100", "3D: Horizontal light angle", false, "\"100\""},
    {"400", 406, "20", "Escapetime", "dims.LightVAngle: 45 -> 20", "3D: Vertical light angle", false, "\"20\""},
    {"400", 403, "0.3", "Escapetime", "dims.Ambient: 0.2 -> 0.3", "3D: Ambient", false, "\"0.3\""},
    {"400", 404, "3", "Escapetime", "dims.Reflection: 2 -> 3", "3D: Reflection", false, "\"3\""},
    // Transformations.
    {"400", 422, "5", "Escapetime", "dims.UpDown: 0 -> 5", "3D: Updown", false, "\"5\""},
    {"400", 423, "2", "Escapetime", "dims.FrontMult: 1.2 -> 2", "3D: FrontMult", false, "\"2\""},
    {"400", 424, "3", "Escapetime", "dims.BackMult: 1.2 -> 3", "3D: BackMult", false, "\"3\""},
    // The curve's range and the fixed-value switch wait for the next change
    // of the curve.
    {"400", 428, "500", "Escapetime", "dims.XRangeMax: 200 -> 500", nullptr, false, "\"500\""},
    {"400", 430, "5", "Escapetime", "dims.YRangeMin: 0 -> 5", nullptr, false, "\"5\""},
    {"400", 431, "50", "Escapetime", "dims.YRangeMax: 100 -> 50", nullptr, false, "\"50\""},
    {"400", 429, "1", "Escapetime", "dims.HorizFixed: 0 -> 1", nullptr, false, "1"},
    // Colors.
    {"400", 435, "10,20,30", "Escapetime",
     "dims.ColorRed: 255 -> 10\ndims.ColorGreen: 255 -> 20\ndims.ColorBlue: 255 -> 30", "3D: Object Color", false,
     "10,20,30"},
    {"400", 448, "50", "Escapetime", "dims.Saturation: 0 -> 50", "3D: Saturation", false, "\"50\""},
    {"400", 449, "60", "Escapetime", "dims.Value: 100 -> 60", "3D: Value", false, "\"60\""},
    {"400", 450, "1", "Escapetime", "dims.Smooth: 0 -> 1", "3D: Smooth", false, "1"},
    {"400", 451, "1", "Escapetime", "dims.Overlay: 0 -> 1", "3D: Overlay", false, "1"},
    {"400", 454, "2.5", "Escapetime", "dims.OvlFactor1: 1 -> 2.5", "3D: Overlay Factor 1", false, "\"2.5\""},
    {"400", 455, "3.5", "Escapetime", "dims.OvlFactor2: 0 -> 3.5", "3D: Overlay Factor 2", false, "\"3.5\""},
    // Choosing the OpenGL renderer records nothing and calculates the
    // picture again.
    {"400", 1461, "1", "Escapetime", "dims.3DMode: 0 -> 1", nullptr, true, "1"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsView3DSoftware, EveryRowStoresItsFieldUnderItsLabel)
{
    ExpectEditRows(kCases);
}

}  // namespace
