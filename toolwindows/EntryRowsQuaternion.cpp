// The entry rows of the quaternion parameter page (window 1200): slice,
// camera and clipping, colouring, the selected light and the shading,
// shadow, ambient-occlusion, depth-of-field and fog settings. Camera fields
// keep the top vector perpendicular to the view; light fields keep the
// position and its two angles in step.
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "toolwindows/EntryChanged.h"

namespace {

// Lists the quaternion page's editable fields and the follow-up two kinds of them need. A row's
// function locates the field in the fractal's QuaternionParameters, or answers null when the
// fractal has none, and its commit kind says how much work the edit causes. After a store,
// AfterStore looks at the row's kind: camera vectors get their top vector straightened and the
// View tab refreshed, light positions get their direction controls updated. Rows for a light
// depend on g_QuaternionSelectedLight, which is read anew at each call.
#define Q(member) [](Fractal* f) -> void* { return TypeParameters<QuaternionParameters>(f) ? static_cast<void*>(&TypeParameters<QuaternionParameters>(f)->member) : nullptr; }
// The selected light's entry of an array of eight.
#define QLIGHT(array) \
    [](Fractal* f) -> void* { return TypeParameters<QuaternionParameters>(f) ? static_cast<void*>(&TypeParameters<QuaternionParameters>(f)->array[g_QuaternionSelectedLight]) : nullptr; }

// LIGHT_X is the first of three consecutive ids, 1320 to 1322, for x, y and z. The two angle ids
// are not adjacent: 1327 and 1329.
enum { LIGHT_X = 1320, LIGHT_HORIZONTAL = 1327, LIGHT_VERTICAL = 1329 };

// The last column is the part within a larger value. Vector rows all point at the first component,
// so 1220 finds Viewpoint_x and means its z by part 2; x, y and z must therefore stay adjacent
// doubles in QuaternionParameters. Several ids may share a field: 1314 and 1342 both edit the
// intensity, and 1345 edits the same specular strength as 1317 and 1344 but commits only if
// changed instead of live. Slice and camera rows recalculate, while light and shading rows only
// recolour. The four colour text rows recalculate even when the value is unchanged.
const EntryRow kRows[] = {
    {1202, EV_DOUBLE, Q(Normal_r), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1203, EV_DOUBLE, Q(Normal_i), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1204, EV_DOUBLE, Q(Normal_j), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1205, EV_DOUBLE, Q(Normal_k), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1206, EV_DOUBLE, Q(Base_r), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1207, EV_DOUBLE, Q(Base_i), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1208, EV_DOUBLE, Q(Base_j), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1209, EV_DOUBLE, Q(Base_k), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1214, EV_INT, Q(MaxIter), "Max. Iterations", EC_LIVE_RECALCULATE, 0, 0},
    {1217, EV_DOUBLE, Q(HighresMult), "Resolution", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1218, EV_VECTOR, Q(Viewpoint_x), "View Point", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1219, EV_VECTOR, Q(Viewpoint_x), "View Point", EC_RECALCULATE_IF_CHANGED, 0, 1},
    {1220, EV_VECTOR, Q(Viewpoint_x), "View Point", EC_RECALCULATE_IF_CHANGED, 0, 2},
    {1335, EV_VECTOR, Q(Obs_x), "Observer", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1336, EV_VECTOR, Q(Obs_x), "Observer", EC_RECALCULATE_IF_CHANGED, 0, 1},
    {1337, EV_VECTOR, Q(Obs_x), "Observer", EC_RECALCULATE_IF_CHANGED, 0, 2},
    {1338, EV_VECTOR, Q(top_x), "Top vector", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1339, EV_VECTOR, Q(top_x), "Top vector", EC_RECALCULATE_IF_CHANGED, 0, 1},
    {1340, EV_VECTOR, Q(top_x), "Top vector", EC_RECALCULATE_IF_CHANGED, 0, 2},
    {1229, EV_DOUBLE, Q(frontClippingPlane), "Front Clipping Plane", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1230, EV_DOUBLE, Q(backClippingPlane), "Back Clipping Plane", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1284, EV_COLOURTEXT, Q(Density), "Density", EC_RECORD_THEN_RECALCULATE, 0, 0},
    {1285, EV_COLOURTEXT, Q(Accel), "Acceleration", EC_RECORD_THEN_RECALCULATE, 0, 0},
    {1286, EV_COLOURTEXT, Q(Smooth), "Smooth", EC_RECORD_THEN_RECALCULATE, 0, 0},
    {1287, EV_COLOURTEXT, Q(Offset), "Gradient Offset", EC_RECORD_THEN_RECALCULATE, 0, 0},
    {1290, EV_COLOUR, Q(SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1291, EV_COLOUR, Q(BackgroundColor), "Background Color", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1293, EV_INT, Q(precision), "Precision", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1295, EV_DOUBLE, Q(Backtrace), "Backtrace", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1301, EV_DOUBLE, Q(aspectRatio), "Aspect Ratio", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1314, EV_DOUBLE, QLIGHT(lights.intensity), "Light Intensity", EC_LIVE_RECOLOUR, 0, 0},
    {1342, EV_DOUBLE, QLIGHT(lights.intensity), "Light Intensity", EC_LIVE_RECOLOUR, 0, 0},
    {1316, EV_COLOUR, QLIGHT(lights.colour), "Light Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1319, EV_COLOUR, QLIGHT(lights.specular), "Light Specular", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1317, EV_DOUBLE, QLIGHT(lights.specularStrength), "Light Specular Intensity", EC_LIVE_RECOLOUR, 0, 0},
    {1344, EV_DOUBLE, QLIGHT(lights.specularStrength), "Light Specular Intensity", EC_LIVE_RECOLOUR, 0, 0},
    {1345, EV_DOUBLE, QLIGHT(lights.specularStrength), "Light Specular Intensity", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {LIGHT_X, EV_LIGHT, QLIGHT(lights.position), "Light Position", EC_LIVE_RECOLOUR, 0, 0},
    {LIGHT_X + 1, EV_LIGHT, QLIGHT(lights.position), "Light Position", EC_LIVE_RECOLOUR, 0, 1},
    {LIGHT_X + 2, EV_LIGHT, QLIGHT(lights.position), "Light Position", EC_LIVE_RECOLOUR, 0, 2},
    {LIGHT_HORIZONTAL, EV_LIGHT, QLIGHT(lights.position), "Light Position", EC_LIVE_RECOLOUR, 0, 3},
    {LIGHT_VERTICAL, EV_LIGHT, QLIGHT(lights.position), "Light Position", EC_LIVE_RECOLOUR, 0, 4},
    {1323, EV_DOUBLE, QLIGHT(lights.ambient), "Light Ambient", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1324, EV_DOUBLE, QLIGHT(lights.diffuse), "Light Diffuse", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1325, EV_DOUBLE, QLIGHT(lights.shiny), "Light Shiny", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1326, EV_DOUBLE, QLIGHT(lights.reflection), "Light Reflection", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1350, EV_DOUBLE, Q(roughness), "Roughness", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1351, EV_DOUBLE, Q(gamma), "Gamma", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1352, EV_DOUBLE, Q(contrast), "Contrast", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1353, EV_DOUBLE, Q(Viewangle), "Field of View", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {1357, EV_DOUBLE, Q(shadowMapMultiplier), "Shadow Map Size", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1358, EV_DOUBLE, Q(fudge), "Shadow Fudge", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1359, EV_INT, Q(softShadow), "Shadow Softness", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1360, EV_DOUBLE, Q(shadowDepth), "Shadow: Depth Adjustment", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1364, EV_DOUBLE, Q(AORadius), "AO Radius", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1365, EV_DOUBLE, Q(AOStrength), "AO Strength", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1366, EV_DOUBLE, Q(AOIntensity), "AO Intensity", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1367, EV_INT, Q(AOSamples), "AO Samples", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1368, EV_DOUBLE, Q(AOConeRadius), "AO Cone Radius", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1378, EV_DOUBLE, Q(DOFAperture), "Depth of Field: Aperture", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1379, EV_DOUBLE, Q(DOFFocalLength), "Depth of Field: Focal Len", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1380, EV_DOUBLE, Q(DOFPlaneDistance), "Depth of Field: Plane Dist", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1385, EV_DOUBLE, Q(FogFront), "Fog Front", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1386, EV_DOUBLE, Q(FogBack), "Fog Back", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1387, EV_DOUBLE, Q(FogDensity), "Fog Density", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1388, EV_DOUBLE, Q(FogLinear), "Fog Linear", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1389, EV_DOUBLE, Q(FogSquare), "Fog Square", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1390, EV_DOUBLE, Q(FogExp), "Fog Exp", EC_RECOLOUR_IF_CHANGED, 0, 0},
    {1391, EV_COLOUR, Q(FogRed), "Fog Color", EC_RECOLOUR_IF_CHANGED, 0, 0},
};

#undef Q
#undef QLIGHT

// Runs for a row whose value has already been stored, and needs the fractal to have quaternion
// parameters, since q is used without a test. Rows of other kinds than EV_VECTOR and EV_LIGHT need
// no follow-up and pass through untouched.
void AfterStore(Fractal* f, const EntryRow& row)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    if (row.kind == EV_VECTOR) {
        // Needed for all nine vector rows, not just the top vector's: moving the observer or the
        // view point turns the viewing direction, and the old top vector need not be perpendicular
        // to the new one. Only the top vector is changed here. Each argument is the address of an
        // x field read as three doubles in a row.
        StraightenTopVector(&q->Obs_x, &q->Viewpoint_x, &q->top_x);
        // Has to follow the straightening, or the tab would show the top vector from before it. A
        // top vector typed by the user can therefore come back with other numbers than were
        // entered.
        RefreshViewTab(f);
    } else if (row.kind == EV_LIGHT) {
        // The position is the single stored value; coordinates and angles are two views of it. The
        // flag says which side was edited: id 1321 has part 1 and passes false, id 1329 has part 4
        // and passes true.
        ShowLightDirection(q->lights.position[g_QuaternionSelectedLight], LIGHT_X, LIGHT_HORIZONTAL, LIGHT_VERTICAL,
                           row.part >= 3);
    }
}

}  // namespace

// The row count comes from the array itself, so a new row needs no other change here. A new
// EV_VECTOR or EV_LIGHT row also gets AfterStore's follow-up, which is chosen by kind and not by
// id.
const EntryFamily g_QuaternionEntries = {FT_QUATERNION, kRows, sizeof kRows / sizeof kRows[0], nullptr, &AfterStore};
