// The parameter pages: the tab a page shows is filled from the current
// fractal by control id, each tab by one function of this file; formula
// tabs rebuild their slot's rows. Controls that change a fractal's
// structure (formula choice and removal, list buttons, mapping and mode
// boxes) are disabled for the fractals of an animation folder, whose keys
// must keep their formulas.
#include "toolwindows/ParameterPages.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "document/FormulaInstance.h"
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Util.h"
#include "document/AttractorFormula.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/ParameterLayouts.h"
#include "toolwindows/QuaternionAttractorLayouts.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Control.h"
#include "ui/FrameWindow.h"
#include "ui/GridContainers.h"
#include "ui/ListBox.h"
#include "ui/ScrollPane.h"
#include "ui/UiHandlers.h"
#include <commctrl.h>

#include "ui/controls/BitmapButton.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberSlider.h"

EscapeTimePage g_EscapeTimePage;
QuaternionPage g_QuaternionPage;
AttractorPage g_AttractorPage;
PlasmaPage g_PlasmaPage;
DynamicSystemPage g_DynamicSystemPage;
LSystemPage g_LSystemPage;
IfsPage g_IfsPage;

EscapeTimePage::EscapeTimePage() : ParameterPage(WID_PARM_ESCAPETIME, 1002, FT_ESCAPETIME) {}
QuaternionPage::QuaternionPage() : ParameterPage(WID_PARM_QUATERNION, 1201, FT_QUATERNION) {}
AttractorPage::AttractorPage() : ParameterPage(WID_PARM_ATTRACTOR, 2401, FT_ATTRACTOR) {}
PlasmaPage::PlasmaPage() : ParameterPage(WID_PARM_PLASMA, 563, FT_PLASMA) {}
DynamicSystemPage::DynamicSystemPage() : ParameterPage(WID_PARM_DYNSYS, 627, FT_DYNAMICSYSTEM) {}
LSystemPage::LSystemPage() : ParameterPage(WID_PARM_LSYSTEM, 906, FT_LSYSTEM) {}
IfsPage::IfsPage() : ParameterPage(WID_PARM_IFS, 897, FT_IFS) {}

namespace {

// ----- Writing into the controls of the shown tab by id.

void Number(int id, double value)
{
    WriteControlNumber(id, value);
}

// A value as text with at most decimals places (trailing zeros dropped).
void Text(int id, double value, int decimals)
{
    char text[FORMAT_NUMBER_SIZE];
    FormatNumber(value, text, decimals);
    WriteControlText(id, text);
}

void Select(int id, int index)
{
    WriteControlSelection(id, index);
}

void Check(int id, bool on)
{
    WriteControlCheck(id, on);
}

void Enable(int id, bool on)
{
    EnableToolControl(id, on);
}

void Swatch(int id, const uint8_t rgb[3])
{
    g_EntryWindowHooks.showSwatch(id, rgb);
}

bool InAnimationFolder(const Fractal* f)
{
    return f->folder != nullptr && f->folder->Kind() == FOLDER_ANIMATION;
}

// The topmost passive text field of a slot's page: its formula's name.
void ShowFormulaName(int fractalType, int slot, const char* text)
{
    PScrollPane* pane = FindSlotPane(fractalType, slot);
    if (pane == nullptr || pane->hwnd == nullptr)
        return;
    PControl* best = nullptr;
    for (HWND child = GetWindow(pane->hwnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        PTypedObject* object = WindowObject(child);
        if (object == nullptr || object->typeId != CT_TEXTFIELD)
            continue;
        PControl* c = static_cast<PControl*>(object);
        if (c->y >= 0 && (best == nullptr || c->y < best->y))
            best = c;
    }
    if (best != nullptr)
        best->SetText(text);
}

void ShowSlotName(int fractalType, int slot, const FormulaSlot& s, const char* none)
{
    char text[200];
    FormulaNameText(s.entryName, s.fileName, none, text, sizeof text);
    ShowFormulaName(fractalType, slot, text);
}

// The transformation list of the escape-time or quaternion page.
void ShowTransformations(int listId, const NodeList& list, FormulaInstance* selected, int firstButton, bool locked)
{
    PControl* control = FindToolControl(listId);
    if (control != nullptr && control->typeId == CT_LISTBOX) {
        PListBox* box = static_cast<PListBox*>(control);
        box->ResetContent();
        for (ListNode* n = list.GetHead(); n != nullptr; n = n->next) {
            FormulaInstance* t = static_cast<FormulaInstance*>(n);
            char line[100];
            if (t->holder == nullptr || t->holder->text == nullptr)
                snprintf(line, sizeof line, "not found: %s", t->entryName);
            else
                snprintf(line, sizeof line, "%s", t->entryName);
            box->AddString(line);
        }
        box->SetCurSel(list.IndexOf(selected));
    }
    for (int id = firstButton; id < firstButton + 4; id++)
        Enable(id, !locked);
}

// The colouring values as the editable boxes show them.
void ShowColouringValues(int firstId, double density, double accel, double smooth, double offset)
{
    Text(firstId, density, 6);
    Text(firstId + 1, accel, 6);
    Text(firstId + 2, smooth, 6);
    Text(firstId + 3, offset, 6);
}

// ----- The lights of the quaternion and attractor pages.

struct LightIds {
    int firstButton, enabled, shadow, relative, x, horizontal, vertical, distance;
    int colour, specularColour, intensity, specular, ambient, diffuse, shiny, reflection;
};
const LightIds kQuaternionLights = {1304, 1312, 1313, 1333, 1320, 1327, 1329, 1331,
                                    1316, 1319, 1314, 1317, 1323, 1324, 1325, 1326};
const LightIds kAttractorLights = {2443, 2451, 2452, 2480, 2459, 2474, 2476, 2478,
                                   2455, 2458, 2453, 2456, 2462, 2463, 2464, 2465};

void ShowLights(const LightBlock& lights, int selected, const LightIds& ids)
{
    for (int i = 0; i < 8; i++) {
        PControl* button = FindToolControl(ids.firstButton + i);
        if (button == nullptr || button->typeId != CT_BITMAPBUTTON)
            continue;
        static_cast<PBitmapButton*>(button)->SetImage(lights.enabled[i] ? LIGHT_ON_BITMAP : LIGHT_OFF_BITMAP);
        SendMessageA(button->hwnd, BM_SETSTATE, i == selected, 0);
    }
    const double* p = lights.position[selected];
    Check(ids.enabled, lights.enabled[selected] != 0);
    Check(ids.shadow, lights.shadow[selected] != 0);
    Check(ids.relative, lights.relative[selected] != 0);
    for (int i = 0; i < 3; i++)
        Number(ids.x + i, p[i]);
    ShowLightDirection(p, ids.x, ids.horizontal, ids.vertical, false);
    Number(ids.distance, 100);
    Swatch(ids.colour, lights.colour[selected]);
    Swatch(ids.specularColour, lights.specular[selected]);
    Number(ids.intensity, lights.intensity[selected]);
    Number(ids.specular, lights.specularStrength[selected]);
    Number(ids.ambient, lights.ambient[selected]);
    Number(ids.diffuse, lights.diffuse[selected]);
    Number(ids.shiny, lights.shiny[selected]);
    Number(ids.reflection, lights.reflection[selected]);
}

// The observer sliders rest at their neutral places: they move the
// camera relative to where it is.
void ResetObserverSliders(int horizontal, int vertical, int rotation, int distance)
{
    for (int id : {horizontal, vertical, rotation}) {
        Number(id, 0);
        WriteSliderLabels(id, "-90", "0", "+90");
    }
    Number(distance, 100);
    WriteSliderLabels(distance, "50%", "100%", "150%");
}

// ----- The pages' tabs.

// The bound fields of the shown tab come from the binder; the formula
// names, lists, buttons and colour swatches are shown here.
void EscapeTimeTab(Fractal* f, int n)
{
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    const bool locked = InAnimationFolder(f);
    ShowBoundRows(f, EscapeTimeMainTable);
    switch (n) {
    case 1: {
        Swatch(1100, e->SolidColorTransformation);
        FormulaInstance* selected =
            e->transformations.IndexOf(e->selectedTransformation) >= 0 ? e->selectedTransformation : nullptr;
        ShowTransformations(1044, e->transformations, selected, 1045, locked);
        ReloadFormulaSlot(f, selected != nullptr ? selected->holder : nullptr, 0);
        break;
    }
    case 2:
        ShowSlotName(FT_ESCAPETIME, 1, e->iteration, "<no formula assigned>");
        Enable(1001, !locked);
        ReloadFormulaSlot(f, e->iteration.holder, 1);
        break;
    case 3:
    case 4: {
        const bool inside = n == 3;
        const FormulaSlot& s = inside ? e->inside : e->outside;
        const ColouringSettings& c = inside ? e->insideColouring : e->outsideColouring;
        ShowSlotName(FT_ESCAPETIME, n - 1, s, inside ? "<no inside coloring assigned>" : "<no outside coloring assigned>");
        for (int id : {inside ? 1102 : 1103, inside ? 1081 : 1080})
            Enable(id, !locked);
        Swatch(inside ? 1072 : 1079, c.SolidColor);
        ReloadFormulaSlot(f, s.holder, n - 1);
        break;
    }
    default:
        break;
    }
}

void QuaternionTab(Fractal* f, int n)
{
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    const bool locked = InAnimationFolder(f);
    switch (n) {
    case 0: {
        const double values[8] = {q->Normal_r, q->Normal_i, q->Normal_j, q->Normal_k,
                                  q->Base_r,   q->Base_i,   q->Base_j,   q->Base_k};
        for (int i = 0; i < 8; i++)
            Number(1202 + i, values[i]);
        Number(1217, q->HighresMult);
        Number(1295, q->Backtrace);
        Number(1293, q->precision);
        Text(1350, q->roughness, 8);
        Text(1351, q->gamma, 2);
        Text(1352, q->contrast, 2);
        break;
    }
    case 1:
        Select(1356, q->POR);
        ResetObserverSliders(1221, 1223, 1225, 1227);
        Check(1302, q->relativeToViewpoint != 0);
        Number(1301, q->aspectRatio);
        Number(1353, q->Viewangle);
        RefreshQuaternionViewTab(f, true, true);
        Check(1377, q->DOFEnabled != 0);
        Number(1378, q->DOFAperture);
        Number(1379, q->DOFFocalLength);
        Number(1380, q->DOFPlaneDistance);
        break;
    case 2:
        ShowLights(q->lights, g_QuaternionSelectedLight, kQuaternionLights);
        Number(1342, q->lights.intensity[g_QuaternionSelectedLight]);
        Number(1344, q->lights.specularStrength[g_QuaternionSelectedLight]);
        Number(1357, q->shadowMapMultiplier);
        Number(1358, q->fudge);
        Number(1359, q->softShadow);
        Number(1360, q->shadowDepth);
        Check(1362, q->AOEnabled != 0);
        Check(1363, q->AOOnly != 0);
        Number(1364, q->AORadius);
        Number(1365, q->AOStrength);
        Number(1366, q->AOIntensity);
        Number(1367, q->AOSamples);
        Number(1368, q->AOConeRadius);
        Check(1384, q->FogEnabled != 0);
        Number(1385, q->FogFront);
        Number(1386, q->FogBack);
        Number(1387, q->FogDensity);
        Number(1388, q->FogLinear);
        Number(1389, q->FogSquare);
        Number(1390, q->FogExp);
        Swatch(1391, &q->FogRed);
        break;
    case 3: {
        FormulaInstance* selected = SelectedQuaternionTransformation(f);
        ShowTransformations(1259, q->transformations, selected, 1244, locked);
        ReloadFormulaSlot(f, selected != nullptr ? selected->holder : nullptr, 0);
        break;
    }
    case 4:
        ShowSlotName(FT_QUATERNION, 1, q->iteration, "<no formula assigned>");
        Number(1214, q->MaxIter);
        Select(1300, q->BackgroundDetect);
        Check(1376, q->insideOut != 0);
        Enable(1260, !locked);
        Enable(1300, !locked);
        ReloadFormulaSlot(f, q->iteration.holder, 1);
        break;
    case 5:
        ShowSlotName(FT_QUATERNION, 2, q->colouring, "<no coloring formula assigned>");
        ShowColouringValues(1284, q->Density, q->Accel, q->Smooth, q->Offset);
        Select(1288, q->Transfer);
        Swatch(1290, q->SolidColor);
        Swatch(1291, q->BackgroundColor);
        Check(1289, q->WrapAround != 0);
        for (int id : {1288, 1289, 1299, 1283})
            Enable(id, !locked);
        ReloadFormulaSlot(f, q->colouring.holder, 2);
        break;
    default:
        break;
    }
}

// The bound fields come from the binder; the observer sliders, the
// lights, the formula slots and the buttons the animation folders lock are
// shown here.
void AttractorTab(Fractal* f, int n)
{
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    ShowBoundRows(f, AttractorMainTable);
    switch (n) {
    case 1:
        ResetAttractorObserverSliders();
        break;
    case 2:
        ShowLights(a->lights, g_AttractorSelectedLight, kAttractorLights);
        break;
    case 3:
        ReloadFormulaSlot(f, nullptr, 1);
        break;
    case 4:
        ShowSlotName(FT_ATTRACTOR, 2, a->colouring, "<no coloring formula assigned>");
        for (PControl* button : {g_AttractorColoring.selectColoring, g_AttractorColoring.removeColoring})
            if (button != nullptr)
                button->Enable(!InAnimationFolder(f));
        ReloadFormulaSlot(f, a->colouring.holder, 2);
        break;
    default:
        break;
    }
}

void PlasmaTab(Fractal* f, int)
{
    ShowBoundRows(f, PlasmaMainTable);
}

void DynamicSystemTab(Fractal* f, int n)
{
    ShowBoundRows(f, DynamicSystemMainTable);
}

void IfsTab(Fractal* f, int)
{
    ShowBoundRows(f, IfsMainTable);
}

void LSystemTab(Fractal* f, int)
{
    ShowBoundRows(f, LSystemMainTable);
}

// The area page of each type.
const ControlDescriptor* AreaTable(int type)
{
    switch (type) {
    case FT_ESCAPETIME: return EscapeTimeAreaTable;
    case FT_PLASMA: return PlasmaAreaTable;
    case FT_DYNAMICSYSTEM: return DynamicSystemAreaTable;
    case FT_IFS: return IfsAreaTable;
    case FT_LSYSTEM: return LSystemAreaTable;
    default: return nullptr;
    }
}

}  // namespace

PControl* ParameterPage::TabControl() const
{
    return FindControlIn(g_ParameterWindow, tabControlId);
}

void ParameterPage::Refresh(Fractal* fractal)
{
    if (fractal == nullptr || fractal->header->Type != fractalType || TabControl() == nullptr)
        return;
    ShowTab(fractal, currentTab);
}

void ParameterPage::ShowTab(Fractal* fractal, int n)
{
    currentTab = n;
    PControl* tab = TabControl();
    if (tab == nullptr)
        return;
    // The tab control builds the page's controls and deletes the others'.
    SendMessageA(tab->hwnd, TCM_SETCURSEL, n, 0);
    if (fractal != nullptr && fractal->header->Type == fractalType)
        FillTab(fractal, n);
}

void EscapeTimePage::FillTab(Fractal* f, int n) { EscapeTimeTab(f, n); }
void QuaternionPage::FillTab(Fractal* f, int n) { QuaternionTab(f, n); }
void AttractorPage::FillTab(Fractal* f, int n) { AttractorTab(f, n); }
void PlasmaPage::FillTab(Fractal* f, int n) { PlasmaTab(f, n); }
void DynamicSystemPage::FillTab(Fractal* f, int n) { DynamicSystemTab(f, n); }
void LSystemPage::FillTab(Fractal* f, int n) { LSystemTab(f, n); }
void IfsPage::FillTab(Fractal* f, int n) { IfsTab(f, n); }

ParameterPage* PageOfType(int fractalType)
{
    switch (fractalType) {
    case FT_PLASMA: return &g_PlasmaPage;
    case FT_DYNAMICSYSTEM: return &g_DynamicSystemPage;
    case FT_LSYSTEM: return &g_LSystemPage;
    case FT_IFS: return &g_IfsPage;
    case FT_ESCAPETIME: return &g_EscapeTimePage;
    case FT_QUATERNION: return &g_QuaternionPage;
    case FT_ATTRACTOR: return &g_AttractorPage;
    default: return nullptr;
    }
}

void RefreshParameterWindow(Fractal* fractal)
{
    if (fractal == nullptr)
        return;
    if (fractal->header->Type == FT_LAYERED) {
        RefreshLayerList(fractal);
        return;
    }
    if (ParameterPage* page = PageOfType(fractal->header->Type))
        page->Refresh(fractal);
}

void ReloadFormulaSlot(Fractal* fractal, FormulaHolder* holder, int slot)
{
    if (fractal == nullptr)
        return;
    if (holder != nullptr && (holder->compiler == nullptr || holder->word != 1))
        holder = nullptr;
    ClearFormulaSlotControls(fractal->header->Type, slot);
    RebuildFormulaSlot(fractal, holder, slot);
}

int AreaDigits(double dx, double dy, int width, int height)
{
    double sx = fabs(dx) / (width != 0 ? width : 640);
    double sy = fabs(dy) / (height != 0 ? height : 480);
    double s = sx < sy ? sx : sy;
    if (!(s > 0))
        return 3;
    int d = (int)(-log10(s)) + 1;
    return d < 0 ? 3 : d + 3;
}

void RefreshAreaTab(Fractal* f)
{
    if (f == nullptr || f->typeParameters == nullptr)
        return;
    ParameterPage* page = PageOfType(f->header->Type);
    const ControlDescriptor* area = AreaTable(f->header->Type);
    if (page == nullptr || area == nullptr || page->currentTab != 0 || page->TabControl() == nullptr)
        return;
    ShowBoundRows(f, area);
}

void FormulaNameText(const char* entryName, const char* fileName, const char* none, char* out, int size)
{
    if (entryName != nullptr && entryName[0] != 0)
        snprintf(out, size, "%s (in %s)", entryName, fileName != nullptr ? fileName : "");
    else
        snprintf(out, size, "%s", none);
}

void RefreshQuaternionViewTab(Fractal* f, bool withObserver, bool withAspect)
{
    if (f == nullptr || f->header->Type != FT_QUATERNION || g_QuaternionPage.currentTab != 1 ||
        g_QuaternionPage.TabControl() == nullptr)
        return;
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    const double* groups[3] = {&q->Viewpoint_x, &q->top_x, &q->Obs_x};
    const int ids[3] = {1218, 1338, 1335};
    for (int g = 0; g < (withObserver ? 3 : 2); g++)
        for (int i = 0; i < 3; i++)
            Number(ids[g] + i, groups[g][i]);
    if (withAspect) {
        Number(1229, q->frontClippingPlane);
        Number(1230, q->backClippingPlane);
    }
}

void BindParameterPages()
{
    for (int id : {WID_PARM_ESCAPETIME, WID_PARM_PLASMA, WID_PARM_QUATERNION, WID_PARM_ATTRACTOR, WID_PARM_DYNSYS,
                   WID_PARM_IFS, WID_PARM_LSYSTEM})
        if (ToolWindowEntry* row = FindToolWindowEntry(id))
            row->refresh = &RefreshParameterWindow;
}
