// spxui edit over the rows of the 3D Parameters window's OpenGL Material
// page, on an entry's fractal shown by OpenGL. Catches a row bound to a
// neighbour's field (start for scale, X for Y), a lost label or commit, a
// swatch whose colour reaches another swatch, and a selection the refresh
// shows from another field.
#include <gtest/gtest.h>

#include "tests/ui/SpxuiEditRows3D.h"

namespace {

const EditCase kCases[] = {
    {"400", 1474, "0", "GL", "dims.EnableMaterial: 1 -> 0", "3D: Material", false, "0"},
    {"400", 1478, "0.5", "GL", "dims.MatSpecularMult: 1 -> 0.5", "Material Specular", false, "\"0.5\""},
    {"400", 1480, "1,2,3", "GL",
     "dims.MatSpecularR: 100 -> 1\ndims.MatSpecularG: 120 -> 2\ndims.MatSpecularB: 140 -> 3", "Material Specular",
     false, "1,2,3"},
    {"400", 1481, "0.5", "GL", "dims.MatEmissionMult: 1 -> 0.5", "Material Emission", false, "\"0.5\""},
    {"400", 1483, "4,5,6", "GL", "dims.MatEmissionR: 60 -> 4\ndims.MatEmissionG: 80 -> 5\ndims.MatEmissionB: 100 -> 6",
     "Material Emission", false, "4,5,6"},
    {"400", 1489, "0.5", "GL", "dims.MatColorMult: 1 -> 0.5", "Material Color", false, "\"0.5\""},
    {"400", 1491, "0.5", "GL", "dims.MatTransparency: 1 -> 0.5", "Material Transparency", false, "\"0.5\""},
    {"400", 1484, "64", "GL", "dims.MatShininess: 0.5 -> 64", "Material Shininess", false, "\"64\""},
    // The texture.
    {"400", 1475, "Off", "GL", "dims.TextureSource: 1 -> 0", "3D: Texture Source", false, "\"Off\""},
    {"400", 1577, "Stretch", "GL", "dims.TextureMapMode: 0 -> 1", "3D: Texture Map Mode", false, "\"Stretch\""},
    {"400", 1486, "2", "GL", "dims.TextureStartX: 0 -> 2", "3D: Texture Start X", false, "\"2\""},
    {"400", 1487, "3", "GL", "dims.TextureStartY: 0 -> 3", "3D: Texture Start Y", false, "\"3\""},
    {"400", 1477, "4", "GL", "dims.TextureScaleX: 1 -> 4", "3D: Texture Scale X", false, "\"4\""},
    {"400", 1485, "5", "GL", "dims.TextureScaleY: 1 -> 5", "3D: Texture Scale Y", false, "\"5\""},
};
LIST_EDIT_CASES(kCases);

TEST(SpxuiEditRowsView3DMaterial, EveryRowStoresItsFieldUnderItsLabel)
{
    ExpectOpenGLEditRows(kCases, "spxui_edit_rows_gl_material.par");
}

}  // namespace
