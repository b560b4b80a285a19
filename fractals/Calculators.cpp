// The table of calculators by fractal type, each with the results it gives
// and what they mean for its picture. A type without a row calculates
// nothing (result 0) and is recoloured row by row.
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

// The results each calculator gives, with what they leave. Beside them, the
// thread gives any calculation CALC_NO_MEMORY when its guard caught the
// lack of memory, and CALC_STOPPED for a render job's store cut short.
const char kFormulaMissing[] = "its formula cannot be found or compiled";
const CalculatorResult kThreadResults[] = {
    {CALC_NO_MEMORY, CO_FAILED, "there is not enough memory for it"},
    {CALC_STOPPED, CO_STOPPED, ""},
};
const CalculatorResult kPlasmaResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
    // The noise formula of a fractional plasma could not be compiled.
    {CALC_NO_MEMORY, CO_FAILED, "there is not enough memory for its noise formula"},
};
const CalculatorResult kDrawnResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
};
const CalculatorResult kLSystemResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
    {CALC_CANNOT, CO_FAILED, "its L-system definition is not loaded"},
    {CALC_NO_MEMORY, CO_FAILED, "its expansion needs more memory than it may take"},
};
const CalculatorResult kIfsResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
    {CALC_CANNOT, CO_FAILED, "its IFS definition is not loaded"},
};
const CalculatorResult kFormulaResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
    {CALC_CANNOT, CO_FAILED, kFormulaMissing},
};
// A plane's render job whose rows cannot be written ends as one that
// found too little memory.
const CalculatorResult kPlaneResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
    {CALC_CANNOT, CO_FAILED, kFormulaMissing},
    {CALC_NO_MEMORY, CO_FAILED, "there is not enough memory for it, or its render job's rows cannot be written"},
};
// The composition of a layered fractal's picture from its layers.
const CalculatorResult kLayeredResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
    {CALC_CANNOT, CO_FAILED, "its render job's file cannot take the composed rows"},
    {CALC_NO_MEMORY, CO_FAILED, "there is not enough memory to compose its layers"},
};
const CalculatorResult kAttractorResults[] = {
    {CALC_FINISHED, CO_PICTURE, ""},
    {CALC_CANNOT, CO_FAILED, "a formula of it cannot be found or compiled"},
    // The picture says "No points: every orbit escapes": that is what the
    // parameters show.
    {CALC_NOTHING_TO_SHOW, CO_PICTURE, ""},
};

struct ResultList {
    const CalculatorResult* results;
    int count;
};
#define RESULTS(list) {list, (int)(sizeof list / sizeof list[0])}

struct CalculatorRow {
    int type;
    Calculator calculator;
    Recolourer recolourer;
    ResultList results;
};
CalculatorRow kCalculators[] = {
    {FT_PLASMA, CalculatePlasmaArea, nullptr, RESULTS(kPlasmaResults)},
    {FT_DYNAMICSYSTEM, CalculateDynamicSystemArea, nullptr, RESULTS(kDrawnResults)},
    {FT_LSYSTEM, CalculateLSystemArea, nullptr, RESULTS(kLSystemResults)},
    {FT_IFS, CalculateIfs, nullptr, RESULTS(kIfsResults)},
    {FT_ESCAPETIME, CalculateEscapeTime, nullptr, RESULTS(kPlaneResults)},
    {FT_LAYERED, DrawLayeredFractal, nullptr, RESULTS(kLayeredResults)},
    {FT_QUATERNION, CalculateQuaternionGuarded, RethinkQuat, RESULTS(kFormulaResults)},
    {FT_ATTRACTOR, CalculateAttractorArea, RedrawAttractor, RESULTS(kAttractorResults)},
};

CalculatorRow* RowOfType(int type)
{
    for (CalculatorRow& row : kCalculators)
        if (row.type == type)
            return &row;
    return nullptr;
}

const CalculatorResult* FindResult(const ResultList& list, int code)
{
    for (int i = 0; i < list.count; ++i)
        if (list.results[i].code == code)
            return &list.results[i];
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

CalculatorResult CalculationResultOf(int type, int code)
{
    static const CalculatorResult kNothingCalculated[] = {{CALC_FINISHED, CO_PICTURE, ""}};
    const CalculatorRow* row = RowOfType(type);
    const CalculatorResult* own = FindResult(row ? row->results : ResultList RESULTS(kNothingCalculated), code);
    if (!own)
        own = FindResult(RESULTS(kThreadResults), code);
    return own ? *own : CalculatorResult{code, CO_FAILED, "its calculation gave a result it has no word for"};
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
