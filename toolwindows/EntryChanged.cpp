// What follows a bound control's store: the commits, the 3D view's
// reloads, and the camera and light follow-ups the families' hooks share.
// The binder (ControlBinding.cpp) stores the value; nothing here reads a
// control.
#include "toolwindows/EntryChanged.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/Undo.h"
#include "document/ViewGeometry.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TransformationWindow.h"
#include "document/ViewPlane.h"
#include "view3d/OpenGLRenderer.h"

// Carries out what an edit entails once its value is in the fractal. CommitEntry maps a row's
// commit kind to the Fractal call or undo step that makes the change take effect, handing the two
// colouring kinds to CommitColouring. MarkReloads only sets marks on the renderer, and the
// remaining helpers convert values or keep camera and light vectors consistent. The selected-light
// indices are shared state: the row tables use them as array indices without a range check, so
// they must stay within 0..7.
int g_DimsSelectedLight = 0;
int g_QuaternionSelectedLight = 0;
int g_AttractorSelectedLight = 0;

namespace {

const double kDegrees = 57.29577951308232;

}  // namespace

void TurnLight(double* position, int angle, double degrees)
{
    double azimuth, elevation;
    // Both angles are taken from the old position first, so the one not being edited keeps its
    // value.
    DirectionToAngles(position, azimuth, elevation);
    double length = sqrt(position[0] * position[0] + position[1] * position[1] + position[2] * position[2]);
    // A light at the origin has no distance to keep; a length of 1 lets the new angle still move
    // it.
    if (length == 0)
        length = 1;
    if (angle == 0)
        azimuth = degrees;
    else
        elevation = degrees;
    double a = azimuth / kDegrees, e = elevation / kDegrees;
    // Angles 0 and 0 point along negative z. With length 2, azimuth 90 and elevation 0 the light
    // lands at (2, 0, 0), apart from rounding.
    position[0] = sin(a) * cos(e) * length;
    position[1] = sin(e) * length;
    position[2] = -cos(a) * cos(e) * length;
}

void MarkReloads(Fractal* f, int flags)
{
    // A row's flags may also carry other work such as EF_STOP; with no reload bit left the
    // renderer is not touched.
    flags &= EF_RELOAD_MESH | EF_RELOAD_TEXTURE | EF_RELOAD_WATER | EF_RELOAD_SKY;
    if (flags == 0)
        return;
    RendererLink* renderer = f->task != NULL ? f->task->renderer : NULL;
    if (renderer == NULL)
        return;
    if (flags & EF_RELOAD_MESH)
        renderer->rebuild[2] = 1;
    // Clearing a loaded texture's name makes the scene load it again; the
    // water and sky lists carry their colours and textures, so they are
    // built anew.
    if (flags & EF_RELOAD_TEXTURE)
        renderer->loadedTexture[0] = 0;
    if (OpenGLRenderer* gl = dynamic_cast<OpenGLRenderer*>(renderer)) {
        if (flags & EF_RELOAD_WATER) {
            gl->waterTexture[0] = 0;
            gl->rebuildWater = 1;
        }
        if (flags & EF_RELOAD_SKY) {
            gl->skyTexture[0] = 0;
            gl->rebuildSky = 1;
        }
    }
}

int32_t TruncateToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return (int32_t)-2147483647 - 1;
    return (int32_t)value;
}

void StoreName(char* field, const char* text)
{
    lstrcpynA(field, text != NULL ? text : "", 64);
}

void StraightenTopVector(const double* observer, const double* viewpoint, double* top)
{
    MakeTopVectorPerpendicular(observer, viewpoint, top, 1);
}

void RefreshViewTab(Fractal*)
{
    UpdateToolWindow(WID_CURRENT_PARAMETERS);
}

void CommitColouring(Fractal* f, const char* label, int side, bool alwaysRecalculate)
{
    int recorded = AddUndoStep(f, label);
    // Without a task nothing counts as computed, so the edit takes the recolour path unless
    // alwaysRecalculate is set.
    bool computed = f->task != NULL &&
                    (side == COLOURING_OUTSIDE ? f->task->outsideColouringMark : f->task->insideColouringMark) != 0;
    if (computed || alwaysRecalculate) {
        if (HasOpenGLView(f))
            f->Calculate();
        else
            f->Recalculate();
    } else if (recorded == 1) {
        // Reached only when a step was recorded, so an unchanged value costs no recolour; the
        // calculating branch above runs whatever AddUndoStep answered.
        f->Recolour();
    }
}

// Only the three live kinds use record and recordOnly. EC_STORE_ONLY falls to the default and does
// nothing, leaving the stored value for the next recorded change.
void CommitEntry(Fractal* f, int commit, const char* label, int record, int recordOnly)
{
    switch (commit) {
    case EC_LIVE_RECALCULATE: f->ApplyRecalculate(label, record, recordOnly); break;
    case EC_LIVE_REDRAW_3D: f->ApplyRedraw3D(label, record, recordOnly); break;
    case EC_LIVE_RECOLOUR: f->ApplyRecolour(label, record, recordOnly); break;
    case EC_RECALCULATE_IF_CHANGED: f->CommitAndRecalculate(0, label); break;
    case EC_CALCULATE_IF_CHANGED: f->CommitAndCalculate(0, label); break;
    case EC_RECOLOUR_IF_CHANGED: f->CommitAndRecolour(0, label); break;
    case EC_REDRAW_3D_IF_CHANGED: f->Commit3DChange(0, label); break;
    case EC_AREA_IF_CHANGED: f->CommitAreaChange(0, label); break;
    case EC_RECORD_ONLY: AddUndoStep(f, label); break;
    case EC_RECORD_THEN_RECOLOUR:
        AddUndoStep(f, label);
        f->Recolour();
        break;
    case EC_RECORD_THEN_RECALCULATE:
        AddUndoStep(f, label);
        f->Recalculate();
        break;
    case EC_RECORD_THEN_CALCULATE:
        AddUndoStep(f, label);
        f->Calculate();
        break;
    case EC_INSIDE_COLOURING: CommitColouring(f, label, COLOURING_INSIDE, false); break;
    case EC_OUTSIDE_COLOURING: CommitColouring(f, label, COLOURING_OUTSIDE, false); break;
    default: break;
    }
}
