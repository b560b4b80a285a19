// spxui edit over the rows of the 3D Parameters window's OpenGL Object
// page, on an entry's fractal shown by OpenGL (the NURBS rows on one drawn
// as NURBS). Catches a row bound to a neighbour's field, a lost label or
// commit, a curve range that records an undo step of its own, and a
// selection the refresh shows from another field.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows3D.h"

namespace {

const EditCase kCases[] = {
    {"400", 1557, "100", "GL", "dims.ySize: 40 -> 100", "3D: Discretization Y", false, "\"100\""},
    {"400", 1575, "50", "GL", "dims.WorldRadius: 6370 -> 50", "3D: World Radius", false, "\"50\""},
    {"400", 1576, "20", "GL", "dims.ObjectSize: 10 -> 20", "3D: Object Size", false, "\"20\""},
    {"400", 1550, "Flat", "GL", "dims.Shadetype: 1 -> 0", "3D: Shading", false, "\"Flat\""},
    {"400", 1551, "3", "GL", "dims.Pointsize: 1 -> 3", "3D: Point Size", false, "\"3\""},
    {"400", 1552, "2", "GL", "dims.Linewidth: 1 -> 2", "3D: Line Width", false, "\"2\""},
    {"400", 1555, "1", "GL", "dims.Smooth: 0 -> 1", "3D: Smooth", false, "1"},
    // The curve's range waits for the next change of the curve.
    {"400", 1562, "10", "GL", "dims.XRangeMin: 0 -> 10", nullptr, false, "\"10\""},
    {"400", 1563, "500", "GL", "dims.XRangeMax: 200 -> 500", nullptr, false, "\"500\""},
    {"400", 1565, "5", "GL", "dims.YRangeMin: 0 -> 5", nullptr, false, "\"5\""},
    {"400", 1566, "50", "GL", "dims.YRangeMax: 100 -> 50", nullptr, false, "\"50\""},
    // Drawn as NURBS: its mode and tolerance, and the switch back to
    // polygons.
    {"400", 1549, "Patch", "Nurbs", "dims.NurbsMode: 3 -> 1", "3D: Draw Mode", false, "\"Patch\""},
    {"400", 1553, "50", "Nurbs", "dims.Tolerance: 200 -> 50", "Nurbs Tolerance", false, "\"50\""},
    {"400", 1546, "1", "Nurbs", "dims.Polygontype: 1 -> 0", "3D: Draw Mode", false, "1"},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsView3DObject, EveryRowStoresItsFieldUnderItsLabel)
{
    ExpectOpenGLEditRows(kCases, "spxui_edit_rows_gl_object.par");
}

}  // namespace
