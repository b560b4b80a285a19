// The table of calculators by fractal type. A type without a row
// calculates nothing (result 0) and is recoloured row by row.
#include "fractals/Calculators.h"

#include "calc/escapetime/EscapeTime.h"
#include "calc/layers/LayeredCalculation.h"
#include "document/FractalType.h"
#include "fractals/attractor/CalculateAttractor.h"
#include "fractals/dynsys/DynamicSystem.h"
#include "fractals/ifs/CalculateIfs.h"
#include "fractals/lsystem/LSystemCalculator.h"
#include "fractals/plasma/Plasma.h"
#include "fractals/quaternion/CalculateQuaternion.h"

namespace {

struct CalculatorRow {
    int type;
    Calculator calculator;
    Recolourer recolourer;
};
CalculatorRow kCalculators[] = {
    {FT_PLASMA, CalculatePlasmaArea, nullptr},
    {FT_DYNAMICSYSTEM, CalculateDynamicSystemArea, nullptr},
    {FT_LSYSTEM, CalculateLSystemArea, nullptr},
    {FT_IFS, CalculateIfs, nullptr},
    {FT_ESCAPETIME, CalculateEscapeTime, nullptr},
    {FT_LAYERED, DrawLayeredFractal, nullptr},
    {FT_QUATERNION, CalculateQuaternionGuarded, RethinkQuat},
    {FT_ATTRACTOR, CalculateAttractorArea, RedrawAttractor},
};

CalculatorRow* RowOfType(int type)
{
    for (CalculatorRow& row : kCalculators)
        if (row.type == type)
            return &row;
    return nullptr;
}

}  // namespace

Calculator CalculatorOfType(int type)
{
    const CalculatorRow* row = RowOfType(type);
    return row ? row->calculator : nullptr;
}

Recolourer RecolourerOfType(int type)
{
    const CalculatorRow* row = RowOfType(type);
    return row ? row->recolourer : nullptr;
}

Calculator ReplaceCalculator(int type, Calculator calculator)
{
    CalculatorRow* row = RowOfType(type);
    if (!row)
        return nullptr;
    Calculator previous = row->calculator;
    row->calculator = calculator;
    return previous;
}
