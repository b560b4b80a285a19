// The common patterns of the entry handlers: reading the control, storing
// the value by its kind, the camera and light follow-ups, the reload flags
// and the commits. The rows themselves are data in the EntryRows*.cpp
// files; a family serves only fractals of its type, so a control of another
// type's window never writes into a block it does not belong to.
#include "toolwindows/EntryChanged.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/Undo.h"
#include "document/ViewGeometry.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TransformationWindow.h"
#include "document/ViewPlane.h"

SEAM_GLOBAL(EntryWindowHooks, g_EntryWindowHooks);
int g_DimsSelectedLight = 0;
int g_QuaternionSelectedLight = 0;
int g_AttractorSelectedLight = 0;

namespace {

const EntryFamily* const kFamilies[] = {
    &g_OtherWindowEntries,
};

bool Serves(const EntryFamily* family, int fractalType)
{
    return family->fractalType < 0 || family->fractalType == fractalType;
}

const double kDegrees = 57.29577951308232;

// Text fields and combo texts are read with room for any name or number.
enum { ENTRY_TEXT_SIZE = 1001 };

// Colour pattern: the colour the chooser reported + 0.5, truncated, into
// three bytes and onto the control's swatch.
bool StoreColour(const EntryRow& row, uint8_t* target, const EntryValue* reported)
{
    if (reported == NULL || reported->source != REPORTED_COLOUR || reported->rgba == NULL)
        return false;
    const double* rgb = reported->rgba;
    for (int i = 0; i < 3; i++) {
        double v = rgb[i] + 0.5;
        target[i] = (uint8_t)(v < 0 ? 0 : v >= 255 ? 255 : (int)v);
    }
    g_EntryWindowHooks.showSwatch(row.id, target);
    return true;
}

}  // namespace

void TurnLight(double* position, int angle, double degrees)
{
    double azimuth, elevation;
    DirectionToAngles(position, azimuth, elevation);
    double length = sqrt(position[0] * position[0] + position[1] * position[1] + position[2] * position[2]);
    if (length == 0)
        length = 1;
    if (angle == 0)
        azimuth = degrees;
    else
        elevation = degrees;
    double a = azimuth / kDegrees, e = elevation / kDegrees;
    position[0] = sin(a) * cos(e) * length;
    position[1] = sin(e) * length;
    position[2] = -cos(a) * cos(e) * length;
}

void MarkReloads(Fractal* f, int flags)
{
    flags &= EF_RELOAD_MESH | EF_RELOAD_TEXTURE | EF_RELOAD_WATER | EF_RELOAD_SKY;
    if (flags == 0)
        return;
    if (f->task != NULL && f->task->renderer != NULL) {
        RendererLink* renderer = f->task->renderer;
        if (flags & EF_RELOAD_MESH)
            renderer->rebuild[2] = 1;
        if (flags & EF_RELOAD_TEXTURE)
            renderer->loadedTexture[0] = 0;
    }
    g_EntryWindowHooks.reloadRenderer(f, flags);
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
    bool computed = f->task != NULL &&
                    (side == COLOURING_OUTSIDE ? f->task->outsideColouringMark : f->task->insideColouringMark) != 0;
    if (computed || alwaysRecalculate) {
        if (f->header->Type == FT_ATTRACTOR)
            f->Calculate();
        else
            f->Recalculate();
    } else if (recorded == 1) {
        f->Recolour();
    }
}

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

// The number or text the control reported with its edit; a control that
// reported none (a tab switch committing its page, a test) is read.
static bool NumberOf(int id, const EntryValue* reported, double* value)
{
    if (reported != NULL && reported->source == REPORTED_NUMBER) {
        *value = reported->number;
        return true;
    }
    return ReadControlNumber(id, value);
}

static bool TextOf(int id, const EntryValue* reported, char* text, int size)
{
    if (reported != NULL && reported->text != NULL) {
        lstrcpynA(text, reported->text, size);
        return true;
    }
    return ReadControlText(id, text, size);
}

bool ApplyEntryRow(Fractal* f, const EntryRow& row, int record, int recordOnly, const EntryValue* reported)
{
    void* field = row.field != NULL ? row.field(f) : NULL;
    if (field == NULL)
        return false;
    double value = 0;
    char text[ENTRY_TEXT_SIZE];
    switch (row.kind) {
    case EV_DOUBLE:
        if (!NumberOf(row.id, reported, &value))
            return false;
        *static_cast<double*>(field) = value;
        break;
    case EV_INT:
        if (!NumberOf(row.id, reported, &value))
            return false;
        *static_cast<int32_t*>(field) = TruncateToInt(value);
        break;
    case EV_BYTE: {
        if (!NumberOf(row.id, reported, &value))
            return false;
        int32_t n = TruncateToInt(value);
        *static_cast<uint8_t*>(field) = (uint8_t)(n < 0 ? 0 : n > 255 ? 255 : n);
        break;
    }
    case EV_NAME:
        if (!TextOf(row.id, reported, text, sizeof text))
            return false;
        StoreName(static_cast<char*>(field), text);
        break;
    case EV_COLOUR:
        if (!StoreColour(row, static_cast<uint8_t*>(field), reported))
            return false;
        break;
    case EV_CORNER:
        if (!TextOf(row.id, reported, text, sizeof text))
            return false;
        *static_cast<BigNumber*>(field) = BigNumber(text);
        break;
    case EV_COLOURTEXT:
        if (!TextOf(row.id, reported, text, sizeof text) || sscanf(text, "%lf", &value) != 1)
            return false;
        *static_cast<double*>(field) = value;
        break;
    case EV_VECTOR:
        if (!NumberOf(row.id, reported, &value))
            return false;
        static_cast<double*>(field)[row.part] = value;
        break;
    default:
        return false;
    }
    return true;
}

const EntryRow* FindEntryRow(int id, int fractalType)
{
    for (const EntryFamily* family : kFamilies) {
        if (!Serves(family, fractalType))
            continue;
        for (int i = 0; i < family->count; i++)
            if (family->rows[i].id == id)
                return &family->rows[i];
    }
    return NULL;
}

void FractPic_EntryChanged(Fractal* fractal, int id, int record, int recordOnly, const EntryValue* value)
{
    if (fractal == NULL || fractal->header == NULL)
        return;
    int type = fractal->header->Type;
    for (const EntryFamily* family : kFamilies) {
        if (!Serves(family, type))
            continue;
        if (family->special != NULL && family->special(fractal, id, record, recordOnly, value))
            return;
        for (int i = 0; i < family->count; i++) {
            const EntryRow& row = family->rows[i];
            if (row.id != id)
                continue;
            if (row.flags & EF_STOP)
                fractal->StopCalculation();
            if (!ApplyEntryRow(fractal, row, record, recordOnly, value))
                return;
            if (family->afterStore != NULL)
                family->afterStore(fractal, row);
            MarkReloads(fractal, row.flags);
            if (row.flags & EF_CURVE_RANGE)
                ShowHeightCurve(fractal);
            // A colour being dragged in the chooser shows on its swatch
            // only; its release records it.
            if (row.kind == EV_COLOUR && !record)
                return;
            CommitEntry(fractal, row.commit, row.label, record, recordOnly);
            return;
        }
    }
}
