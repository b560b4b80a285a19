// spxui edit over the editable rows of the tool windows, one row of each
// pattern per window family: a value typed into the control must land in
// its own field (the changed dump line), under its own undo label, with the
// refresh its commit kind asks for, and where a case says so, the window
// filled again from the fractal shows the stored value in the control.
// Catches a row bound to a neighbour's field, a label copied from the row
// above, a commit kind that recolours where it must recalculate, a row that
// stopped reaching its handler, and a binding that stores but shows another
// field (or nothing) when the window is refreshed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ToolRunner.h"

namespace {

struct EditCase {
    const char* window;
    int control;
    const char* value;
    const char* type;
    const char* changed;  // the dump line "key: OLD -> NEW"; null: nothing changes
    const char* undo;     // null: no undo step
    bool recalculate;
    const char* shown = nullptr;  // what the control shows after a refresh; null: not asked
};

const EditCase kCases[] = {
    // Escape-time page: integer, area corner (exact decimal), rotation,
    // colouring text typed into a combo box, solid opacity.
    {"Parameters", 1003, "500", "Escapetime", "MaxIter: 150 -> 500", "Max Iterations", true, "\"500\""},
    {"Parameters", 1050, "-3", "Escapetime", "TopLeftR: -2.0 -> -3.0", "Area: Top-Left Real", true},
    {"Parameters", 1054, "10", "Escapetime", "RotateX: 50 -> 10", "RotateX", true},
    {"Parameters", 1056, "45", "Escapetime", "Angle: 0 -> 45", "Rotation angle", true},
    {"Parameters", 1066, "12.5", "Escapetime", "Density (inside): 1 -> 12.5", "Density", false, "\"12.5\""},
    // A value chosen from a colouring box's list has its own label.
    {"Parameters", 1066, "2", "Escapetime", "Density (inside): 1 -> 2", "Density (inside)", false},
    {"Parameters", 1073, "0.5", "Escapetime", "Density (outside): 1 -> 0.5", "Density (outside)", false},
    {"Parameters", 1073, "3", "Escapetime", "Density (outside): 1 -> 3", "Density", false},
    {"Parameters", 1082, "100", "Escapetime", "Solid Opacity (inside): 255 -> 100", "Solid Opacity", true},
    // The types without formulas.
    {"Parameters", 551, "0.7", "Plasma", "H: 0 -> 0.7", "H", true},
    {"Parameters", 553, "42", "Plasma", "Seed: 1000 -> 42", "Seed", true},
    {"Parameters", 558, "5", "Plasma", "Octaves: 7 -> 5", "Iterations", true},
    {"Parameters", 564, "-2", "Plasma", "TopLeftR: -0.8 -> -2.0", "Area: Top-Left Real", true},
    {"Parameters", 570, "30", "Plasma", "Angle: 0 -> 30", "Rotation angle", true, "\"30\""},
    {"Parameters", 565, "2", "Plasma", "BottomRightR: 0.8 -> 2.0", "Area: Bottom-Right Real", true, "\"2.0\""},
    {"Parameters", 566, "1", "Plasma", "TopLeftI: 0.6 -> 1.0", "Area: Top-Left Imag", true},
    {"Parameters", 567, "-1", "Plasma", "BottomRightI: -0.6 -> -1.0", "Area: Bottom-Right Imag", true},
    // The top-right corner of an area not stretched is kept but makes no
    // undo step of its own.
    {"Parameters", 572, "1", "Plasma", "TopRightR: 0.0 -> 1.0", nullptr, true, "\"1.0\""},
    {"Parameters", 573, "1", "Plasma", "TopRightI: 0.0 -> 1.0", nullptr, true},
    {"Parameters", 568, "10", "Plasma", "RotateX: 50 -> 10", "RotateX", true, "\"10\""},
    {"Parameters", 569, "20", "Plasma", "RotateY: 50 -> 20", "RotateY", true},
    {"Parameters", 574, "1", "Plasma", "Stretch: 0 -> 1", "Stretching", true, "1"},
    {"Parameters", 556, "1", "Plasma", "Method: 0 -> 1", "Calculation Method", true, "1"},
    {"Parameters", 554, "2", "Plasma", "Sigma: 0.4 -> 2", "Sigma", true, "\"2\""},
    {"Parameters", 557, "0.5", "Plasma", "Anglestep: 37 -> 0.5", "Angle Step", true},
    {"Parameters", 560, "3", "Plasma", "Power: 2 -> 3", "Power", true},
    {"Parameters", 561, "4", "Plasma", "Step: 0.5 -> 4", "Step", true},
    {"Parameters", 562, "\"4 Passes\"", "Plasma", "Passes: 2 -> 3", "Passes", true, "\"4 Passes\""},
    // The colour mapping recolours; a range box only sets its slider's span.
    {"Parameters", 581, "Log", "Plasma", "ColormodeType: 0 -> 1", "Color mapping type", false, "\"Log\""},
    {"Parameters", 575, "0.05", "Plasma", "ColormodeSpeed: 1 -> 0.05", "Speed", false, "\"0.05\""},
    {"Parameters", 577, "0.02", "Plasma", "ColormodeAccel: 1 -> 0.02", "Acceleration", false},
    {"Parameters", 579, "0.4", "Plasma", "ColorSmoothing: 0 -> 0.4", "Smoothing", false},
    {"Parameters", 582, "0.01", "Plasma", nullptr, nullptr, false, "\"0.01\""},
    {"Parameters", 611, "1.5", "Dynamic_System", "A: 10 -> 1.5", "Parameter A", true, "\"1.5\""},
    {"Parameters", 619, "0.3", "Dynamic_System", "Alpha: 0 -> 0.3", "Alpha", true},
    {"Parameters", 628, "-4", "Dynamic_System", "TopLeftR: -25.0 -> -4.0", "Area: Top-Left Real", true},
    {"Parameters", 882, "0.5", "IFS", "Alpha: 0 -> 0.5", "Alpha", true},
    {"Parameters", 886, "2000", "IFS", "MaxIter: 10000 -> 2000", "Max Iter", true, "\"2000\""},
    {"Parameters", 888, "1", "IFS", "Parm1: 0 -> 1", "Parameter A", true},
    {"Parameters", 893, "-4", "IFS", "TopLeftR: -5.0 -> -4.0", "Area: Top-Left Real", true, "\"-4.0\""},
    {"Parameters", 896, "-4", "IFS", "BottomRightI: -1.0 -> -4.0", "Area: Bottom-Right Imag", true},
    {"Parameters", 884, "0.25", "IFS", "Beta: 0 -> 0.25", "Beta", true, "\"0.25\""},
    {"Parameters", 891, "3", "IFS", "Parm4: 0 -> 3", "Parameter D", true, "\"3\""},
    {"Parameters", 898, "2", "IFS", "ColorMult: 1 -> 2", "Coloring Factor", true, "\"2\""},
    {"Parameters", 899, "0", "IFS", "WrapAround: 1 -> 0", "Wrap around", true, "0"},
    {"Parameters", 881, "Probability", "IFS", "Colormode: 2 -> 1", "Colormode", true, "\"Probability\""},
    {"Parameters", 907, "7", "LSystem", "MaxIter: 3 -> 7", "Max Iter", true, "\"7\""},
    {"Parameters", 910, "-4", "LSystem", "TopLeftR: -5.0 -> -4.0", "Area: Top-Left Real", true, "\"-4.0\""},
    {"Parameters", 911, "4", "LSystem", "BottomRightR: 5.0 -> 4.0", "Area: Bottom-Right Real", true},
    // Quaternion page: recalculating rows and a light row that recolours.
    {"Parameters", 1214, "20", "Quaternion", "MaxIter: 9 -> 20", "Max. Iterations", true},
    {"Parameters", 1217, "3", "Quaternion", "HighresMult: 2 -> 3", "Resolution", true},
    {"Parameters", 1229, "0.5", "Quaternion", "frontClippingPlane: 0 -> 0.5", "Front Clipping Plane", true},
    {"Parameters", 1323, "0.4", "Quaternion", "Light1Ambient: 0.25 -> 0.4", "Light Ambient", false},
    {"Parameters", 1353, "40", "Quaternion", "Viewangle: 30 -> 40", "Field of View", true},
    // Attractor page: calculate on, record only, record then recolour.
    {"Parameters", 2413, "50", "Attractor", "FieldOfView: 30 -> 50", "Field of View", false},
    {"Parameters", 2439, "0.3", "Attractor", "weightThreshold: 0 -> 0.3", "Weight Threshold", false},
    {"Parameters", 2473, "2", "Attractor", "FilterRadius: 0 -> 2", "Filter radius", false},
    {"Parameters", 2423, "5000", "Attractor", "Maxiter: 50 -> 5000", "Max. Iterations", true},
    // 3D window: its fields commit as 3D changes.
    {"400", 401, "0.5", "Escapetime", "dims.Intensity: 1 -> 0.5", "3D: Light intensity", false},
    {"400", 421, "2", "Escapetime", "dims.YStretch: 1.6 -> 2", "3D: YStretch", false},
    // Size window: a typed size waits for Apply (a refresh shows the
    // fractal's own size again); the scroll-bar switches record "Size
    // changed" on the base fractal.
    {"\"Fractal Size\"", 693, "800", "Escapetime", nullptr, nullptr, false, "\"640\""},
    {"\"Fractal Size\"", 695, "1", "Escapetime", "Scrollbar: 0 -> 1", "Size changed", false, "1"},
    {"\"Fractal Size\"", 713, "1", "Escapetime", "Scrollbar: 0 -> 1", "Size changed", false, "1"},
};

TEST(SpxuiEditRows, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    for (const EditCase& c : kCases) {
        const std::string arguments = std::string("edit ") + c.window + " " + std::to_string(c.control) + " " +
                                      c.value + " --type " + c.type + (c.shown != nullptr ? " --refresh" : "");
        ToolRun run = RunSibling("spxui.exe", arguments);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(0u, run.exitCode) << arguments << "\n" << run.errors;
        std::string expected;
        if (c.changed != nullptr)
            expected += std::string(c.changed) + "\n";
        expected += c.undo != nullptr ? "undo=\"" + std::string(c.undo) + "\"\nsteps=1\n" : "undo=none\nsteps=0\n";
        expected += std::string("recalculate=") + (c.recalculate ? "yes" : "no") + "\n";
        // Nothing but the row's own field changes.
        EXPECT_EQ(0u, run.output.find(expected)) << arguments << "\n" << run.output;
        if (c.shown != nullptr)
            EXPECT_NE(std::string::npos, run.output.find("\nshown=" + std::string(c.shown) + "\n"))
                << arguments << "\n" << run.output;
    }
}

}  // namespace
