// spxui edit over the attractor's light rows of the selected light's
// colour and material that test_spxui_edit_rows_attractorlight.cpp leaves:
// the intensity slider, the colour swatches and the material values.
// Catches a row that edits another light value, a swatch whose colour
// reaches the other swatch's colour, and a lost label or commit.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 2453, "2", "Attractor", "Light1Intensity: 1 -> 2", "Light Intensity", false, "\"2\""},
    {"Parameters", 2455, "10,20,30", "Attractor", "Light1_color: 255/255/255 -> 10/20/30", "Light Color", false,
     "10,20,30"},
    {"Parameters", 2458, "10,20,30", "Attractor", "LightSpec1_color: 255/255/255 -> 10/20/30", "Light Specular", false,
     "10,20,30"},
    {"Parameters", 2463, "0.5", "Attractor", "Light1Diffuse: 0.55 -> 0.5", "Light Diffuse", false, "\"0.5\""},
    {"Parameters", 2464, "5", "Attractor", "Light1Shiny: 0.2 -> 5", "Light Shiny", false, "\"5\""},
    {"Parameters", 2465, "0.5", "Attractor", "Light1Reflection: 0 -> 0.5", "Light Reflection", false, "\"0.5\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsAttractorLightColour, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

}  // namespace
