// spxui edit over the quaternion's ambient occlusion and fog rows that
// test_spxui_edit_rows_quaternionlight.cpp leaves, and the two choices a
// new fractal has already made (the Sat/Lum light model, the automatic
// fog), on an entry that made the others. Catches a switch or value bound
// to a neighbour's field, a radio button or picture button that no longer
// reaches its choice, a fog swatch that misses a component, and a lost
// label or commit.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

namespace {

const EditCase kCases[] = {
    {"Parameters", 1362, "0", "Quaternion", "AOEnabled: 1 -> 0", "AO Enabled On/Off", false, "0"},
    {"Parameters", 1363, "1", "Quaternion", "AOOnly: 0 -> 1", "AO Only On/Off", false, "1"},
    {"Parameters", 1364, "2", "Quaternion", "AORadius: 1 -> 2", "AO Radius", false, "\"2\""},
    {"Parameters", 1365, "3", "Quaternion", "AOStrength: 2 -> 3", "AO Strength", false, "\"3\""},
    {"Parameters", 1366, "0.5", "Quaternion", "AOIntensity: 0.3 -> 0.5", "AO Intensity", false, "\"0.5\""},
    {"Parameters", 1368, "45", "Quaternion", "AOConeRadius: 150 -> 45", "AO Cone Radius", false, "\"45\""},
    {"Parameters", 1384, "1", "Quaternion", "FogEnabled: 0 -> 1", "Fog: Enabled On/Off", false, "1"},
    {"Parameters", 1386, "5", "Quaternion", "FogBack: 2.5 -> 5", "Fog Back", false, "\"5\""},
    {"Parameters", 1387, "2", "Quaternion", "FogDensity: 0.5 -> 2", "Fog Density", false, "\"2\""},
    {"Parameters", 1388, "2", "Quaternion", "FogLinear: 0.2 -> 2", "Fog Linear", false, "\"2\""},
    {"Parameters", 1389, "2", "Quaternion", "FogSquare: 0.2 -> 2", "Fog Square", false, "\"2\""},
    {"Parameters", 1390, "2", "Quaternion", "FogExp: 0.8 -> 2", "Fog Exp", false, "\"2\""},
    {"Parameters", 1391, "10,20,30", "Quaternion", "FogRed: 0 -> 10\nFogGreen: 0 -> 20\nFogBlue: 0 -> 30", "Fog Color",
     false, "10,20,30"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsQuaternionShading, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    ExpectEditRows(kCases);
}

const char kChosenEntry[] =
    "QRgb {\r\n version=4.0 Type=Quaternion Width=48 Height=36 FogAutoAdjust=0\r\nlighting:\r\n  lightModel=0\r\n}\r\n";
const EditCase kChosenCases[] = {
    {"Parameters", 1355, "1", "QRgb", "LightModel: 0 -> 1", "Light Model", false, "1"},
    {"Parameters", 1393, "click", "QRgb", "FogAutoAdjust: 0 -> 1", "Fog: Auto Adjust On/Off", false},
};
LIST_EDIT_CASES(kChosenCases);

TEST(SpxuiEditRowsQuaternionShading, TheChoicesANewFractalHasMadeAlready)
{
    const WorkFolder folder;
    const std::string file = "spxui_edit_rows_quaternionshading.par";
    ASSERT_TRUE(WriteWholeFile(file, kChosenEntry));
    ExpectEditRows(kChosenCases, file);
}

}  // namespace
