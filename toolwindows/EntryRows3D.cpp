// The entry rows of the 3D Parameters window (window 400): the fields of the
// fractal's Parameters3D with their undo labels. The height-field settings
// commit through Commit3DChange (nothing for a type without the height-field
// view); the sliders that redraw while dragged use ApplyRedraw3D.
#include "document/Fractal.h"
#include "toolwindows/EntryChanged.h"
#include "document/Parameters3D.h"

namespace {

Parameters3D* Dims(Fractal* f)
{
    return f->params3D;
}

// The n-th of eight consecutive fields starting at first (the selected
// light's entry); stride is the size of one light's entry in bytes.
void* SelectedLight(void* first, int stride)
{
    return static_cast<char*>(first) + stride * g_DimsSelectedLight;
}

#define D3(member) [](Fractal* f) -> void* { return Dims(f) ? static_cast<void*>(&Dims(f)->member) : nullptr; }
#define D3LIGHT(member, stride) \
    [](Fractal* f) -> void* { return Dims(f) ? SelectedLight(&Dims(f)->member, stride) : nullptr; }

const EntryRow kRows[] = {
    {401, EV_DOUBLE, D3(Intensity), "3D: Light intensity", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {402, EV_DOUBLE, D3(Diffuse), "3D: Diffusion", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {403, EV_DOUBLE, D3(Ambient), "3D: Ambient", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {404, EV_DOUBLE, D3(Reflection), "3D: Reflection", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {405, EV_DOUBLE, D3(ObserverVAngle), "3D: Vertical view angle", EC_LIVE_REDRAW_3D, 0, 0},
    {406, EV_DOUBLE, D3(LightVAngle), "3D: Vertical light angle", EC_LIVE_REDRAW_3D, 0, 0},
    {407, EV_DOUBLE, D3(LightHAngle), "3D: Horizontal light angle", EC_LIVE_REDRAW_3D, 0, 0},
    {421, EV_DOUBLE, D3(YStretch), "3D: YStretch", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {422, EV_DOUBLE, D3(UpDown), "3D: Updown", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {423, EV_DOUBLE, D3(FrontMult), "3D: FrontMult", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {424, EV_DOUBLE, D3(BackMult), "3D: BackMult", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {427, EV_DOUBLE, D3(XRangeMin), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {428, EV_DOUBLE, D3(XRangeMax), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {430, EV_DOUBLE, D3(YRangeMin), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {431, EV_DOUBLE, D3(YRangeMax), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {1562, EV_DOUBLE, D3(XRangeMin), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {1563, EV_DOUBLE, D3(XRangeMax), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {1565, EV_DOUBLE, D3(YRangeMin), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {1566, EV_DOUBLE, D3(YRangeMax), "", EC_STORE_ONLY, EF_CURVE_RANGE, 0},
    {434, EV_COLOUR, D3(Backgroundred), "3D: Background Color", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {435, EV_COLOUR, D3(ColorRed), "3D: Object Color", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {448, EV_DOUBLE, D3(Saturation), "3D: Saturation", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {449, EV_DOUBLE, D3(Value), "3D: Value", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {453, EV_NAME, D3(OvlName), "3D: Overlay from...", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {454, EV_DOUBLE, D3(OvlFactor1), "3D: Overlay Factor 1", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {455, EV_DOUBLE, D3(OvlFactor2), "3D: Overlay Factor 2", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1471, EV_VECTOR, D3(ViewpointX), "View Point", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1472, EV_VECTOR, D3(ViewpointX), "View Point", EC_REDRAW_3D_IF_CHANGED, 0, 1},
    {1473, EV_VECTOR, D3(ViewpointX), "View Point", EC_REDRAW_3D_IF_CHANGED, 0, 2},
    {1477, EV_DOUBLE, D3(TextureScaleX), "3D: Texture Scale X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, 0},
    {1485, EV_DOUBLE, D3(TextureScaleY), "3D: Texture Scale Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, 0},
    {1486, EV_DOUBLE, D3(TextureStartX), "3D: Texture Start X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, 0},
    {1487, EV_DOUBLE, D3(TextureStartY), "3D: Texture Start Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, 0},
    {1478, EV_DOUBLE, D3(MatSpecularMult), "Material Specular", EC_LIVE_REDRAW_3D, 0, 0},
    {1481, EV_DOUBLE, D3(MatEmissionMult), "Material Emission", EC_LIVE_REDRAW_3D, 0, 0},
    {1489, EV_DOUBLE, D3(MatColorMult), "Material Color", EC_LIVE_REDRAW_3D, EF_RELOAD_TEXTURE, 0},
    {1491, EV_DOUBLE, D3(MatTransparency), "Material Transparency", EC_LIVE_REDRAW_3D, EF_RELOAD_TEXTURE, 0},
    {1480, EV_COLOUR, D3(MatSpecularR), "Material Specular", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1483, EV_COLOUR, D3(MatEmissionR), "Material Emission", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1484, EV_DOUBLE, D3(MatShininess), "Material Shininess", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1495, EV_DOUBLE, D3(WaterTexStartX), "3D: Water Texture Start X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1496, EV_DOUBLE, D3(WaterTexStartY), "3D: Water Texture Start Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1497, EV_DOUBLE, D3(WaterTexScaleX), "3D: Water Texture Scale X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1498, EV_DOUBLE, D3(WaterTexScaleY), "3D: Water Texture Scale Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1499, EV_COLOUR, D3(WaterNearColorR), "3D: Water Near Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1500, EV_COLOUR, D3(WaterFarColorR), "3D: Water Far Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, 0},
    {1501, EV_DOUBLE, D3(WaterLevel), "3D: Water Level", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1502, EV_DOUBLE, D3(WaterTransparency), "3D: Water Alpha", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1506, EV_DOUBLE, D3(SkyTexStartX), "3D: Sky Texture Start X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1507, EV_DOUBLE, D3(SkyTexStartY), "3D: Sky Texture Start Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1508, EV_DOUBLE, D3(SkyTexScaleX), "3D: Sky Texture Scale X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1509, EV_DOUBLE, D3(SkyTexScaleY), "3D: Sky Texture Scale Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1510, EV_COLOUR, D3(SkyZenitColorR), "3D: Sky Zenit Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1511, EV_COLOUR, D3(SkyHorizonColorR), "3D: Sky Horizon Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, 0},
    {1514, EV_DOUBLE, D3(FogNear), "3D: Fog Near", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1515, EV_DOUBLE, D3(FogFar), "3D: Fog Far", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1516, EV_DOUBLE, D3(FogDensity), "3D: Fog Density", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1517, EV_COLOUR, D3(FogColorR), "3D: Fog Color", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1529, EV_DOUBLE, D3LIGHT(Light1DiffuseMult, 8), "Light Diffuse", EC_LIVE_REDRAW_3D, 0, 0},
    {1530, EV_DOUBLE, D3LIGHT(Light1AmbientMult, 8), "Light Ambient", EC_LIVE_REDRAW_3D, 0, 0},
    {1531, EV_DOUBLE, D3LIGHT(Light1SpecularMult, 8), "Light Specular", EC_LIVE_REDRAW_3D, 0, 0},
    {1532, EV_COLOUR, D3LIGHT(Light1DiffuseR, 3), "Light Diffuse", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1533, EV_COLOUR, D3LIGHT(Light1AmbientR, 3), "Light Ambient", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1534, EV_COLOUR, D3LIGHT(Light1SpecularR, 3), "Light Specular", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1538, EV_DOUBLE, D3(LightAmbientGeneralMult), "Light Ambient General", EC_LIVE_REDRAW_3D, 0, 0},
    {1539, EV_COLOUR, D3(LightAmbientGenR), "Light Ambient General", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1551, EV_DOUBLE, D3(Pointsize), "3D: Point Size", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1552, EV_DOUBLE, D3(Linewidth), "3D: Line Width", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1553, EV_INT, D3(Tolerance), "Nurbs Tolerance", EC_REDRAW_3D_IF_CHANGED, 0, 0},
    {1556, EV_INT, D3(xSize), "3D: Discretization X", EC_LIVE_REDRAW_3D, EF_STOP, 0},
    {1557, EV_INT, D3(ySize), "3D: Discretization Y", EC_LIVE_REDRAW_3D, EF_STOP, 0},
    {1569, EV_DOUBLE, D3(ObjectRotateX), "Object Rotation X", EC_LIVE_REDRAW_3D, 0, 0},
    {1570, EV_DOUBLE, D3(ObjectRotateY), "Object Rotation Y", EC_LIVE_REDRAW_3D, 0, 0},
    {1571, EV_DOUBLE, D3(ObjectRotateZ), "Object Rotation Z", EC_LIVE_REDRAW_3D, 0, 0},
    {1575, EV_DOUBLE, D3(WorldRadius), "3D: World Radius", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_MESH | EF_RELOAD_WATER, 0},
    {1576, EV_DOUBLE, D3(ObjectSize), "3D: Object Size", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_MESH, 0},
};

#undef D3
#undef D3LIGHT

// The view point moved: the camera's top stays perpendicular to the view,
// and the position view shows the new camera.
void AfterStore(Fractal* f, const EntryRow& row)
{
    if (row.kind != EV_VECTOR || f->params3D == nullptr)
        return;
    Parameters3D* p = f->params3D;
    StraightenTopVector(&p->GLObsX, &p->ViewpointX, &p->GLObsTopX);
    g_EntryWindowHooks.positionViewChanged(f);
}

}  // namespace

const EntryFamily g_DimsEntries = {-1, kRows, sizeof kRows / sizeof kRows[0], nullptr, &AfterStore};
