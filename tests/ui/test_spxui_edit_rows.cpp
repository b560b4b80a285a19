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

#include "tests/ui/SpxuiEditRows.h"

namespace {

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
    // The dynamic system (the other types without formulas have a table of their own).
    {"Parameters", 611, "1.5", "Dynamic_System", "A: 10 -> 1.5", "Parameter A", true, "\"1.5\""},
    {"Parameters", 619, "0.3", "Dynamic_System", "Alpha: 0 -> 0.3", "Alpha", true},
    {"Parameters", 628, "-4", "Dynamic_System", "TopLeftR: -25.0 -> -4.0", "Area: Top-Left Real", true},
    // Quaternion page: recalculating rows and a light row that recolours.
    {"Parameters", 1214, "20", "Quaternion", "MaxIter: 9 -> 20", "Max. Iterations", true},
    {"Parameters", 1217, "3", "Quaternion", "HighresMult: 2 -> 3", "Resolution", true},
    {"Parameters", 1229, "0.5", "Quaternion", "frontClippingPlane: 0 -> 0.5", "Front Clipping Plane", true},
    {"Parameters", 1323, "0.4", "Quaternion", "Light1Ambient: 0.25 -> 0.4", "Light Ambient", false},
    {"Parameters", 1353, "40", "Quaternion", "Viewangle: 30 -> 40", "Field of View", true},
    // The rest of the quaternion page, one row of each pattern: slice and
    // render fields, a choice, a camera vector (its top follows), relative
    // clipping, the depth of field and fog, the light's fields, switches,
    // direction and colour sliders, and the colouring typed or chosen.
    {"Parameters", 1206, "0.1", "Quaternion", "Base_r: 0 -> 0.1", "Base Point", true, "\"0.1\""},
    {"Parameters", 1293, "50", "Quaternion", "precision: 10 -> 50", "Precision", true, "\"50\""},
    {"Parameters", 1350, "0.5", "Quaternion", "roughness: 0.01 -> 0.5", "Roughness", false, "\"0.5\""},
    {"Parameters", 1356, "Observer", "Quaternion", "POR: 0 -> 1", "Rotate around", false, "\"Observer\""},
    {"Parameters", 1219, "0.25", "Quaternion", "Viewpoint_y: 0 -> 0.25\ntop_x: 0 -> -0\ntop_y: 1 -> 0.9965457582",
     "View Point", true, "\"0.25\""},
    {"Parameters", 1302, "1", "Quaternion", "backClippingPlane: 3.4 -> 1.133333333\nrelativeToViewpoint: 0 -> 1",
     "Relative Clipping Plane ", false, "1"},
    {"Parameters", 1378, "0.2", "Quaternion", "DOFAperture: 5 -> 0.2", "Depth of Field: Aperture", false, "\"0.2\""},
    {"Parameters", 1377, "1", "Quaternion", "DOFEnabled: 0 -> 1", "Depth of Field: Enabled On/Off", false, "1"},
    {"Parameters", 1354, "1", "Quaternion", "LightModel: 1 -> 0", "Light Model", false, "1"},
    {"Parameters", 1312, "0", "Quaternion", "Light1Enabled: 1 -> 0", "Light On/Off", false, "0"},
    {"Parameters", 1321, "2", "Quaternion", "Light1_y: 1000 -> 2", "Light Position", false, "\"2\""},
    {"Parameters", 1327, "30", "Quaternion", "Light1_x: 1000 -> 707.1067812\nLight1_z: -1000 -> -1224.744871",
     "Light Position", false, "\"30.00\""},
    {"Parameters", 1344, "2", "Quaternion", "Light1Specular: 0.8 -> 2", "Light Specular Intensity", false, "\"2\""},
    {"Parameters", 1313, "1", "Quaternion", "Light1Shadow: 0 -> 1", "Shadow On/Off", false, "1"},
    {"Parameters", 1367, "20", "Quaternion", "AOSamples: 50 -> 20", "AO Samples", false, "\"20\""},
    {"Parameters", 1363, "1", "Quaternion", "AOOnly: 0 -> 1", "AO Only On/Off", false, "1"},
    {"Parameters", 1385, "2", "Quaternion", "FogFront: 0.5 -> 2", "Fog Front", false, "\"2\""},
    {"Parameters", 1300, "Soft", "Quaternion", "Background Detect: 1 -> 2", "Background Detect", true, "\"Soft\""},
    {"Parameters", 1376, "1", "Quaternion", "insideOut: 0 -> 1", "Inside Out", true, "1"},
    {"Parameters", 1288, "Sqr", "Quaternion", "Transfer: 1 -> 2", "Mapping", false, "\"Sqr\""},
    {"Parameters", 1289, "0", "Quaternion", "Wrap around: 1 -> 0", "Wrap palette", true, "0"},
    // A colouring value typed commits by its row, one chosen from the list
    // as the colouring does, under the list's own label.
    {"Parameters", 1284, "7.5", "Quaternion", "Density: 1 -> 7.5", "Density", true, "\"7.5\""},
    {"Parameters", 1284, "2", "Quaternion", "Density: 1 -> 2", "Density", false, "\"2\""},
    {"Parameters", 1287, "100", "Quaternion", "Offset: 0 -> 100", "Offset", false, "\"100\""},
    // Attractor page: calculate on, record only, record then recolour.
    {"Parameters", 2413, "50", "Attractor", "FieldOfView: 30 -> 50", "Field of View", false},
    {"Parameters", 2439, "0.3", "Attractor", "weightThreshold: 0 -> 0.3", "Weight Threshold", false},
    {"Parameters", 2473, "2", "Attractor", "FilterRadius: 0 -> 2", "Filter radius", false},
    {"Parameters", 2423, "5000", "Attractor", "Maxiter: 50 -> 5000", "Max. Iterations", true},
    // 3D window: its fields commit as 3D changes.
    {"400", 401, "0.5", "Escapetime", "dims.Intensity: 1 -> 0.5", "3D: Light intensity", false},
    {"400", 421, "2", "Escapetime", "dims.YStretch: 1.6 -> 2", "3D: YStretch", false},
};

TEST(SpxuiEditRows, EachRowStoresItsFieldUnderItsLabelWithItsCommit)
{
    for (const EditCase& c : kCases)
        ExpectEdit(c, std::string("--type ") + c.type);
}

}  // namespace
