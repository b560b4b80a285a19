// The entry rows of the parameter pages of the types without formulas:
// plasma (550), IFS (880) and L-system (905); the dynamic system's page is
// bound in its table file (DynamicSystemBindings.cpp). Corner
// fields lie as on the escape-time page (first id top-left real, +1
// bottom-right real, +2 top-left imaginary, +3 bottom-right imaginary).
// The plasma's colour mapping sliders recolour while dragged and record
// only when released.
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/Undo.h"
#include "document/TypeParameters.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"

namespace {

#define FIELD(T, member) \
    [](Fractal* f) -> void* { return TypeParameters<T>(f) ? static_cast<void*>(&TypeParameters<T>(f)->member) : nullptr; }
#define CORNERS(T, first)                                                              \
    {first, EV_CORNER, FIELD(T, TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, 0},         \
    {first + 1, EV_CORNER, FIELD(T, BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, 0}, \
    {first + 2, EV_CORNER, FIELD(T, TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, 0},     \
    {first + 3, EV_CORNER, FIELD(T, BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, 0}

const EntryRow kPlasmaRows[] = {
    CORNERS(PlasmaParameters, 564),
    {572, EV_CORNER, FIELD(PlasmaParameters, TopRightR), "Area: Top-Right Real", EC_AREA_IF_CHANGED, 0, 0},
    {573, EV_CORNER, FIELD(PlasmaParameters, TopRightI), "Area: Top-Right Imag", EC_AREA_IF_CHANGED, 0, 0},
    {568, EV_DOUBLE, FIELD(PlasmaParameters, RotateX), "RotateX", EC_AREA_IF_CHANGED, 0, 0},
    {569, EV_DOUBLE, FIELD(PlasmaParameters, RotateY), "RotateY", EC_AREA_IF_CHANGED, 0, 0},
    {570, EV_DOUBLE, FIELD(PlasmaParameters, Angle), "Rotation angle", EC_LIVE_RECALCULATE, 0, 0},
    {551, EV_DOUBLE, FIELD(PlasmaParameters, H), "H", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {553, EV_INT, FIELD(PlasmaParameters, Seed), "Seed", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {554, EV_DOUBLE, FIELD(PlasmaParameters, Sigma), "Sigma", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {557, EV_DOUBLE, FIELD(PlasmaParameters, Anglestep), "Angle Step", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {558, EV_DOUBLE, FIELD(PlasmaParameters, Octaves), "Iterations", EC_LIVE_RECALCULATE, EF_STOP, 0},
    {560, EV_DOUBLE, FIELD(PlasmaParameters, Power), "Power", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {561, EV_DOUBLE, FIELD(PlasmaParameters, Step), "Step", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {575, EV_DOUBLE, FIELD(PlasmaParameters, ColormodeSpeed), "Speed", EC_STORE_ONLY, 0, 0},
    {577, EV_DOUBLE, FIELD(PlasmaParameters, ColormodeAccel), "Acceleration", EC_STORE_ONLY, 0, 0},
    {579, EV_DOUBLE, FIELD(PlasmaParameters, ColorSmoothing), "Smoothing", EC_STORE_ONLY, 0, 0},
};

// The mapping sliders: the change shows at once (all passes coloured); the
// release records it, and the recolour follows whether or not a step was
// recorded.
bool PlasmaSpecial(Fractal* f, int id, int record, int recordOnly, const EntryValue* value)
{
    if (id != 575 && id != 577 && id != 579)
        return false;
    const EntryRow* row = FindEntryRow(id, FT_PLASMA);
    if (row == nullptr || !ApplyEntryRow(f, *row, record, recordOnly, value))
        return true;
    if (record)
        AddUndoStep(f, row->label);
    if (f->task != nullptr)
        f->task->passLimit = 1000;
    if (!recordOnly)
        f->Recolour();
    return true;
}


const EntryRow kIfsRows[] = {
    CORNERS(IFSParameters, 893),
    {882, EV_DOUBLE, FIELD(IFSParameters, Alpha), "Alpha", EC_LIVE_RECALCULATE, 0, 0},
    {884, EV_DOUBLE, FIELD(IFSParameters, Beta), "Beta", EC_LIVE_RECALCULATE, 0, 0},
    {886, EV_INT, FIELD(IFSParameters, MaxIter), "Max Iter", EC_LIVE_RECALCULATE, 0, 0},
    {888, EV_DOUBLE, FIELD(IFSParameters, Parm1), "Parameter A", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {889, EV_DOUBLE, FIELD(IFSParameters, Parm2), "Parameter B", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {890, EV_DOUBLE, FIELD(IFSParameters, Parm3), "Parameter C", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {891, EV_DOUBLE, FIELD(IFSParameters, Parm4), "Parameter D", EC_RECALCULATE_IF_CHANGED, 0, 0},
    {898, EV_DOUBLE, FIELD(IFSParameters, ColorMult), "Coloring Factor", EC_RECALCULATE_IF_CHANGED, 0, 0},
};

const EntryRow kLSystemRows[] = {
    CORNERS(LSystemParameters, 910),
    {907, EV_INT, FIELD(LSystemParameters, MaxIter), "Max Iter", EC_LIVE_RECALCULATE, 0, 0},
};

#undef FIELD
#undef CORNERS

template <size_t N>
constexpr int Count(const EntryRow (&)[N])
{
    return (int)N;
}

}  // namespace

const EntryFamily g_PlasmaEntries = {FT_PLASMA, kPlasmaRows, Count(kPlasmaRows), &PlasmaSpecial, nullptr};
const EntryFamily g_IfsEntries = {FT_IFS, kIfsRows, Count(kIfsRows), nullptr, nullptr};
const EntryFamily g_LSystemEntries = {FT_LSYSTEM, kLSystemRows, Count(kLSystemRows), nullptr, nullptr};
