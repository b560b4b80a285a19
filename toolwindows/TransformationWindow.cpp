// The 3D Parameters window's contents. Its two tab controls share one cell;
// the renderer of the fractal decides which is shown, and the hidden one
// keeps no page, so its controls do not exist and no fill reaches them.
// Each tab fill writes by control id, so a tab that is not built stays
// untouched. Fractals of an animation folder keep their structure: the
// controls that change it are disabled for them.
#include "toolwindows/TransformationWindow.h"

#include <stdio.h>

#include <initializer_list>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "foundation/Util.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/controls/BitmapButton.h"
#include "ui/widgets/DisplayField.h"
#include "ui/widgets/TabControl.h"
#include "document/Parameters3D.h"

#include <windows.h>

TransformationPage g_TransformationPage;

namespace {

enum { SOFTWARE_TAB_COUNT = 3, OPENGL_TAB_COUNT = 5 };

bool WindowBuilt()
{
    ToolWindowEntry* entry = FindToolWindowEntry(WID_DIMS);
    return entry != nullptr && entry->definition->slot != nullptr && *entry->definition->slot != nullptr &&
           (*entry->definition->slot)->hwnd != nullptr;
}

bool Locked(const Fractal* f)
{
    return f->folder != nullptr && f->folder->Kind() == FOLDER_ANIMATION;
}

bool UsesOpenGL(const Fractal* f)
{
    return f != nullptr && f->params3D != nullptr && f->params3D->Mode3D != 0;
}

void Swatch(int id, const uint8_t* rgb)
{
    g_EntryWindowHooks.showSwatch(id, rgb);
}

void Fixed(PControl* text, const char* prefix, double value, int decimals)
{
    if (text == nullptr)
        return;
    char number[FORMAT_NUMBER_SIZE];
    FormatNumber(value, number, decimals);
    char shown[FORMAT_NUMBER_SIZE + 16];
    snprintf(shown, sizeof shown, "%s%s", prefix, number);
    text->SetText(shown);
}

// The four range fields of a height curve.
void CurveRanges(const Parameters3D* p, int xMin, int xMax, int yMin, int yMax)
{
    WriteControlNumber(xMin, p->XRangeMin);
    WriteControlNumber(xMax, p->XRangeMax);
    WriteControlNumber(yMin, p->YRangeMin);
    WriteControlNumber(yMax, p->YRangeMax);
}

// ----- The software set.

void AnglesTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    for (int id : {405, 406, 407})
        WriteSliderLabels(id, "-90", "0", "+90");
    WriteControlNumber(405, p->ObserverVAngle);
    WriteControlNumber(406, p->LightVAngle);
    WriteControlNumber(407, p->LightHAngle);
    WriteControlNumber(401, p->Intensity);
    WriteControlNumber(402, p->Diffuse);
    WriteControlNumber(403, p->Ambient);
    WriteControlNumber(404, p->Reflection);
}

void TransformationsTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    WriteControlNumber(422, p->UpDown);
    WriteControlNumber(421, p->YStretch);
    WriteControlNumber(423, p->FrontMult);
    WriteControlNumber(424, p->BackMult);
    CurveRanges(p, 427, 428, 430, 431);
    ShowHeightCurve(f);
    WriteControlCheck(429, p->HorizFixed != 0);
    EnableToolControl(425, !Locked(f));
}

void ColorsTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    const bool locked = Locked(f);
    Swatch(435, &p->ColorRed);
    Swatch(434, &p->Backgroundred);
    WriteControlNumber(448, p->Saturation);
    WriteControlNumber(449, p->Value);
    WriteControlCheck(447, p->Drawmode != 0);
    WriteControlCheck(450, p->Smooth != 0);
    WriteControlCheck(451, p->Overlay != 0);
    WriteControlSelection(452, p->OvlType);
    WriteControlText(453, p->OvlName);
    WriteControlNumber(454, p->OvlFactor1);
    WriteControlNumber(455, p->OvlFactor2);
    for (int id : {447, 435, 450, 451})
        EnableToolControl(id, !locked);
    UpdateOverlayState(p->Overlay != 0);
}

// ----- The OpenGL set.

void ViewTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    WriteControlNumber(1471, p->ViewpointX);
    WriteControlNumber(1472, p->ViewpointY);
    WriteControlNumber(1473, p->ViewpointZ);
    // The observer sliders move the camera relative to where it is.
    for (int id : {1463, 1465, 1467})
        WriteControlNumber(id, 0);
    WriteControlNumber(1469, 100);
    WriteControlNumber(1569, p->ObjectRotateX);
    WriteControlNumber(1570, p->ObjectRotateY);
    WriteControlNumber(1571, p->ObjectRotateZ);
    // The six camera values in their boxes: the observer, then its top.
    const struct {
        PControl* text;
        const char* prefix;
        double value;
    } shown[] = {
        {g_View3DGLView.text, "x: ", p->GLObsX},     {g_View3DGLView.text2, "y: ", p->GLObsY},
        {g_View3DGLView.text3, "z: ", p->GLObsZ},    {g_View3DGLView.text4, "x: ", p->GLObsTopX},
        {g_View3DGLView.text5, "y: ", p->GLObsTopY}, {g_View3DGLView.text6, "z: ", p->GLObsTopZ},
    };
    for (const auto& s : shown)
        Fixed(s.text, s.prefix, s.value, 6);
}

void LightTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    const int light = g_DimsSelectedLight;
    const bool locked = Locked(f);
    for (int i = 0; i < 8; i++) {
        PControl* button = FindToolControl(1520 + i);
        if (button == nullptr || button->typeId != CT_BITMAPBUTTON)
            continue;
        static_cast<PBitmapButton*>(button)->SetImage((&p->EnableLight1)[i] ? LIGHT_ON_BITMAP : LIGHT_OFF_BITMAP);
        SendMessageA(button->hwnd, BM_SETSTATE, i == light, 0);
    }
    const double* position = &p->LightPos1X + 3 * light;
    // The fields carry their axis letters as captions.
    Fixed(g_View3DGLLight.x, "", position[0], 2);
    Fixed(g_View3DGLLight.y, "", position[1], 2);
    Fixed(g_View3DGLLight.z, "", position[2], 2);
    WriteControlCheck(1528, (&p->EnableLight1)[light] != 0);
    Swatch(1532, &p->Light1DiffuseR + 3 * light);
    Swatch(1533, &p->Light1AmbientR + 3 * light);
    Swatch(1534, &p->Light1SpecularR + 3 * light);
    WriteControlNumber(1529, (&p->Light1DiffuseMult)[light]);
    WriteControlNumber(1530, (&p->Light1AmbientMult)[light]);
    WriteControlNumber(1531, (&p->Light1SpecularMult)[light]);
    const bool positional = (&p->PositionalLight1)[light] != 0;
    WriteControlCheck(1535, positional);
    WriteControlCheck(1536, !positional);
    Swatch(1539, &p->LightAmbientGenR);
    const uint8_t* ambient = &p->LightAmbientGenR;
    uint8_t brightest = ambient[0] > ambient[1] ? ambient[0] : ambient[1];
    brightest = brightest > ambient[2] ? brightest : ambient[2];
    WriteControlNumber(1538, brightest / 255.0);
    WriteControlCheck(1540, p->LightModelLocalViewer != 0);
    WriteControlCheck(1541, p->LightModelTwoSide != 0);
    for (int id : {1528, 1535, 1536})
        EnableToolControl(id, !locked);
}

void ShowControl(int id, bool shown)
{
    if (PControl* c = FindToolControl(id))
        c->Show(shown);
}

void ObjectTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    const bool locked = Locked(f);
    const bool nurbs = p->Polygontype != 0;
    WriteControlCheck(1546, !nurbs);
    WriteControlCheck(1547, nurbs);
    EnableToolControl(1546, !locked);
    EnableToolControl(1547, !locked);
    WriteControlSelection(1548, p->PolygonMode);
    WriteControlSelection(1549, p->NurbsMode);
    WriteControlSelection(1550, p->Shadetype);
    WriteControlNumber(1553, p->Tolerance);
    WriteControlNumber(1551, p->Pointsize);
    WriteControlNumber(1552, p->Linewidth);
    WriteControlNumber(1575, p->WorldRadius);
    WriteControlNumber(1576, p->ObjectSize);
    WriteControlNumber(1556, p->xSize);
    WriteControlNumber(1557, p->ySize);
    WriteControlCheck(1555, p->Smooth != 0);
    CurveRanges(p, 1562, 1563, 1565, 1566);
    ShowHeightCurve(f);
    // The chosen draw mode's controls; points have a size, lines a width.
    ShowControl(1548, !nurbs);
    ShowControl(1549, nurbs);
    ShowControl(1553, nurbs);
    const int style = nurbs ? p->NurbsMode : p->PolygonMode;
    const bool points = style == 0;
    const bool lines = nurbs ? (style == 1 || style == 2) : style == 1;
    ShowControl(1551, points);
    ShowControl(1552, lines);
}

// A texture file's name without its folder beside its "Filename"
// caption: the field is narrow.
void TextureName(PControl* text, const char* path)
{
    if (text == nullptr)
        return;
    const char* name = path;
    for (const char* c = path; *c != 0; c++)
        if (*c == '\\' || *c == '/')
            name = c + 1;
    text->SetText(name);
}

void MaterialTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    const bool locked = Locked(f);
    WriteControlSelection(1475, p->TextureSource);
    WriteControlSelection(1577, p->TextureMapMode);
    TextureName(g_View3DGLMaterial.filename, p->Texturename);
    for (int id : {1475, 1577, 1476})
        EnableToolControl(id, !locked);
    WriteControlNumber(1477, p->TextureScaleX);
    WriteControlNumber(1485, p->TextureScaleY);
    WriteControlNumber(1486, p->TextureStartX);
    WriteControlNumber(1487, p->TextureStartY);
    WriteControlCheck(1474, p->EnableMaterial != 0);
    Swatch(1480, &p->MatSpecularR);
    Swatch(1483, &p->MatEmissionR);
    WriteControlNumber(1478, p->MatSpecularMult);
    WriteControlNumber(1481, p->MatEmissionMult);
    WriteControlNumber(1489, p->MatColorMult);
    WriteControlNumber(1491, p->MatTransparency);
    WriteControlNumber(1484, p->MatShininess);
}

// Water and sky share one rule: bit 1 of the mode shows a texture, bit 0 a
// colour, and any mode but off the rest.
void WaterOrSkyEnabling(int mode, std::initializer_list<int> texture, std::initializer_list<int> colour,
                        std::initializer_list<int> other)
{
    for (int id : texture)
        EnableToolControl(id, (mode & 2) != 0);
    for (int id : colour)
        EnableToolControl(id, (mode & 1) != 0);
    for (int id : other)
        EnableToolControl(id, mode != 0);
}

void WaterSkyTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    WriteControlSelection(1493, p->WaterType);
    TextureName(g_View3DGLWaterSky.filename, p->WaterTexName);
    WriteControlNumber(1495, p->WaterTexStartX);
    WriteControlNumber(1496, p->WaterTexStartY);
    WriteControlNumber(1497, p->WaterTexScaleX);
    WriteControlNumber(1498, p->WaterTexScaleY);
    Swatch(1499, &p->WaterNearColorR);
    Swatch(1500, &p->WaterFarColorR);
    WriteControlNumber(1501, p->WaterLevel);
    WriteControlNumber(1502, p->WaterTransparency);
    WriteControlSelection(1504, p->SkyType);
    TextureName(g_View3DGLWaterSky.filename2, p->SkyTexName);
    WriteControlNumber(1506, p->SkyTexStartX);
    WriteControlNumber(1507, p->SkyTexStartY);
    WriteControlNumber(1508, p->SkyTexScaleX);
    WriteControlNumber(1509, p->SkyTexScaleY);
    Swatch(1510, &p->SkyZenitColorR);
    Swatch(1511, &p->SkyHorizonColorR);
    WriteControlCheck(1512, p->FogEnabled != 0);
    WriteControlSelection(1513, p->FogType);
    WriteControlNumber(1514, p->FogNear);
    WriteControlNumber(1515, p->FogFar);
    WriteControlNumber(1516, p->FogDensity);
    Swatch(1517, &p->FogColorR);
    WaterOrSkyEnabling(p->WaterType, {1494, 1495, 1496, 1497, 1498}, {1499, 1500}, {1501, 1502});
    WaterOrSkyEnabling(p->SkyType, {1505, 1506, 1507, 1508, 1509}, {1510, 1511}, {});
    const bool fog = p->FogEnabled != 0;
    for (int id : {1513, 1516, 1517})
        EnableToolControl(id, fog);
    EnableToolControl(1514, fog && p->FogType == 0);
    EnableToolControl(1515, fog && p->FogType == 0);
}

void (*const kSoftwareTabs[SOFTWARE_TAB_COUNT])(Fractal*) = {&AnglesTab, &TransformationsTab, &ColorsTab};
void (*const kOpenGLTabs[OPENGL_TAB_COUNT])(Fractal*) = {&ViewTab, &LightTab, &ObjectTab, &MaterialTab,
                                                         &WaterSkyTab};

PTabControl* Tabs(PControl* control)
{
    return control != nullptr && control->typeId == CT_TABCONTROL ? static_cast<PTabControl*>(control) : nullptr;
}

}  // namespace

void ShowHeightCurve(Fractal* f)
{
    if (f == nullptr || f->params3D == nullptr)
        return;
    Parameters3D* p = f->params3D;
    // The displays are found by their records: they exist while their tab
    // is shown.
    for (PControl* control : {g_View3DTransformations.display, g_View3DGLObject.heightDisplay}) {
        if (control == nullptr || control->typeId != CT_DISPLAYFIELD)
            continue;
        PDisplayField* display = static_cast<PDisplayField*>(control);
        if (p->ControlPointList != nullptr) {
            display->knots = p->ControlPointList;
            display->current = &p->firstSelected;
        }
        display->SetXRange(p->XRangeMin, p->XRangeMax);
        display->SetYRange(p->YRangeMin, p->YRangeMax);
        display->RedrawPlot();
    }
}

void ResetHeightCurveRanges(Fractal* f)
{
    if (f == nullptr || f->params3D == nullptr)
        return;
    const Parameters3D defaults(f->header->Type);
    Parameters3D* p = f->params3D;
    p->XRangeMin = defaults.XRangeMin;
    p->XRangeMax = defaults.XRangeMax;
    p->YRangeMin = defaults.YRangeMin;
    p->YRangeMax = defaults.YRangeMax;
    CurveRanges(p, 427, 428, 430, 431);
    CurveRanges(p, 1562, 1563, 1565, 1566);
    ShowHeightCurve(f);
}

void UpdateOverlayState(bool overlayOn)
{
    EnableToolControl(452, overlayOn);
}

void TransformationPage::ShowTab(Fractal* fractal, int n)
{
    const bool openGL = UsesOpenGL(fractal);
    const int count = openGL ? OPENGL_TAB_COUNT : SOFTWARE_TAB_COUNT;
    if (n < 0 || n >= count)
        n = 0;
    (openGL ? openGLTab : softwareTab) = n;
    PTabControl* shown = Tabs(openGL ? g_View3DMain.openGLTab : g_View3DMain.softwareTab);
    PTabControl* hidden = Tabs(openGL ? g_View3DMain.softwareTab : g_View3DMain.openGLTab);
    if (shown == nullptr)
        return;
    if (hidden != nullptr) {
        hidden->SelectPage(-1);
        hidden->Show(false);
    }
    shown->Show(true);
    // The tab control builds the page's controls (when the set was hidden
    // they are gone) and deletes the others'.
    shown->SelectPage(n);
    if (fractal == nullptr || fractal->params3D == nullptr)
        return;
    (openGL ? kOpenGLTabs : kSoftwareTabs)[n](fractal);
}

void RefreshTransformationWindow(Fractal* fractal)
{
    if (fractal == nullptr || fractal->params3D == nullptr || !WindowBuilt())
        return;
    const bool openGL = UsesOpenGL(fractal);
    WriteControlCheck(1461, openGL);
    WriteControlCheck(1460, !openGL);
    EnableToolControl(1460, !Locked(fractal));
    EnableToolControl(1461, !Locked(fractal));
    g_TransformationPage.ShowTab(fractal, openGL ? g_TransformationPage.openGLTab : g_TransformationPage.softwareTab);
}

void BindTransformationWindow()
{
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_DIMS))
        row->refresh = &RefreshTransformationWindow;
}
