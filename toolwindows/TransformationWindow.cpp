// The 3D Parameters window's contents. Its two tab controls share one cell;
// the renderer of the fractal decides which is shown, and the hidden one
// keeps no page, so its controls do not exist and no fill reaches them.
// A tab shows its bound rows through the binder (View3DBindings.cpp) and
// the rest through its table's records, which are null while the tab is
// not built. Fractals of an animation folder keep their structure: the
// controls that change it are disabled for them.
#include "toolwindows/TransformationWindow.h"

#include <stdio.h>

#include <initializer_list>

#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "foundation/Util.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/View3DLayouts.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/controls/NumberSlider.h"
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

// The controls below exist while their tab is shown.
void Enable(PControl* control, bool enabled)
{
    if (control != nullptr)
        control->Enable(enabled);
}

void Show(PControl* control, bool shown)
{
    if (control != nullptr)
        control->Show(shown);
}

// A bound control shows its field again.
void ShowBound(Fractal* f, PControl* control)
{
    if (control != nullptr && control->row != nullptr && control->row->binding != nullptr)
        ShowBinding(f, *control->row->binding, control);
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

// What a tab shows beside its bound fields.

void TransformationsTab(Fractal* f)
{
    ShowHeightCurve(f);
    Enable(g_View3DTransformations.display, !Locked(f));
}

void ViewTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    // The observer sliders move the camera relative to where it is: at
    // rest they show no move, while a thumb is dragged the move it makes.
    auto atRest = [](PControl* slider, double rest) {
        const bool dragged = slider != nullptr && slider->typeId == CT_NUMBERSLIDER &&
                             static_cast<PNumberSlider*>(slider)->dragBase != NO_DRAG_BASE;
        if (!dragged)
            ShowNumberIn(slider, rest);
    };
    for (PControl* slider : {g_View3DGLView.horizontal, g_View3DGLView.vertical, g_View3DGLView.rotation})
        atRest(slider, 0);
    atRest(g_View3DGLView.distance, 100);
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
    const double* position = &f->params3D->LightPos1X + 3 * g_DimsSelectedLight;
    // The fields carry their axis letters as captions.
    Fixed(g_View3DGLLight.x, "", position[0], 2);
    Fixed(g_View3DGLLight.y, "", position[1], 2);
    Fixed(g_View3DGLLight.z, "", position[2], 2);
}

void ObjectTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    const bool nurbs = p->Polygontype != 0;
    ShowHeightCurve(f);
    // The chosen draw mode's controls; points have a size, lines a width.
    Show(g_View3DGLObject.pointMode, !nurbs);
    Show(g_View3DGLObject.nurbsMode, nurbs);
    Show(g_View3DGLObject.tolerance, nurbs);
    const int style = nurbs ? p->NurbsMode : p->PolygonMode;
    const bool points = style == 0;
    const bool lines = nurbs ? (style == 1 || style == 2) : style == 1;
    Show(g_View3DGLObject.pointSize, points);
    Show(g_View3DGLObject.lineWidth, lines);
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
    TextureName(g_View3DGLMaterial.filename, f->params3D->Texturename);
    Enable(g_View3DGLMaterial.texture, !Locked(f));
}

// Water and sky share one rule: bit 1 of the mode shows a texture, bit 0 a
// colour, and any mode but off the rest.
void WaterOrSkyEnabling(int mode, std::initializer_list<PControl*> texture, std::initializer_list<PControl*> colour,
                        std::initializer_list<PControl*> other)
{
    for (PControl* c : texture)
        Enable(c, (mode & 2) != 0);
    for (PControl* c : colour)
        Enable(c, (mode & 1) != 0);
    for (PControl* c : other)
        Enable(c, mode != 0);
}

void WaterSkyTab(Fractal* f)
{
    const Parameters3D* p = f->params3D;
    const View3DGLWaterSkyControls& w = g_View3DGLWaterSky;
    TextureName(w.filename, p->WaterTexName);
    TextureName(w.filename2, p->SkyTexName);
    WaterOrSkyEnabling(p->WaterType, {w.waterTexture, w.waterStartX, w.waterStartY, w.waterScaleX, w.waterScaleY},
                       {w.waterNear, w.waterFar}, {w.waterLevel, w.waterAlpha});
    WaterOrSkyEnabling(p->SkyType, {w.skyTexture, w.skyStartX, w.skyStartY, w.skyScaleX, w.skyScaleY},
                       {w.skyZenith, w.skyHorizon}, {});
    const bool fog = p->FogEnabled != 0;
    for (PControl* c : {w.fogType, w.fogDensity, w.fogColor})
        Enable(c, fog);
    Enable(w.fogNear, fog && p->FogType == 0);
    Enable(w.fogFar, fog && p->FogType == 0);
}

// A tab: its table, whose bound rows show their fields, and what it shows
// beside them.
struct Tab {
    const ControlDescriptor* table;
    void (*extra)(Fractal*);
};
const Tab kSoftwareTabs[SOFTWARE_TAB_COUNT] = {
    {View3DAnglesTable, nullptr},
    {View3DTransformationsTable, &TransformationsTab},
    {View3DColorsTable, nullptr},
};
const Tab kOpenGLTabs[OPENGL_TAB_COUNT] = {
    {View3DGLViewTable, &ViewTab},         {View3DGLLightTable, &LightTab},       {View3DGLObjectTable, &ObjectTab},
    {View3DGLMaterialTable, &MaterialTab}, {View3DGLWaterSkyTable, &WaterSkyTab},
};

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
    for (PControl* range : {g_View3DTransformations.xMin, g_View3DTransformations.xMax, g_View3DTransformations.yMin,
                            g_View3DTransformations.yMax, g_View3DGLObject.xMin, g_View3DGLObject.xMax,
                            g_View3DGLObject.yMin, g_View3DGLObject.yMax})
        ShowBound(f, range);
    ShowHeightCurve(f);
}

void UpdateOverlayState(bool overlayOn)
{
    Enable(g_View3DColors.type, overlayOn);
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
    const Tab& tab = (openGL ? kOpenGLTabs : kSoftwareTabs)[n];
    ShowBoundRows(fractal, tab.table);
    if (tab.extra != nullptr)
        tab.extra(fractal);
}

void RefreshTransformationWindow(Fractal* fractal)
{
    if (fractal == nullptr || fractal->params3D == nullptr || !WindowBuilt())
        return;
    const bool openGL = UsesOpenGL(fractal);
    ShowBound(fractal, g_View3DMain.standard);
    ShowBound(fractal, g_View3DMain.openGL);
    g_TransformationPage.ShowTab(fractal, openGL ? g_TransformationPage.openGLTab : g_TransformationPage.softwareTab);
}

void BindTransformationWindow()
{
    if (ToolWindowEntry* row = FindToolWindowEntry(WID_DIMS))
        row->refresh = &RefreshTransformationWindow;
}
