// The one judge of a finished calculation: a layered fractal's picture is
// its layers' pictures composed, so a layer at any depth that failed or
// was stopped is the fractal's failure or stop, and so is the layered
// fractal's own composition (its render job's rows that could not be
// written).
#include "calc/task/CalculationJudge.h"

#include "calc/task/FractalThread.h"
#include "document/Fractal.h"
#include "document/Layers.h"

namespace {

void Judge(const Fractal* f, const std::string& place, CalculationVerdict* verdict)
{
    int number = 0;
    ForEachLayerFractal(f, [&](Fractal* layer) {
        Judge(layer, place + (place.empty() ? "" : ".") + std::to_string(++number), verdict);
    });
    if (verdict->outcome == CO_FAILED)
        return;
    const CalculatorResult result = g_TypeCalculators.resultOf(f->header->Type, f->lastResult);
    if (result.outcome == CO_FAILED) {
        const std::string reason = result.reason ? result.reason : "";
        *verdict = {CO_FAILED, result.code, place.empty() ? reason : "layer " + place + ": " + reason};
    } else if (result.outcome == CO_STOPPED) {
        verdict->outcome = CO_STOPPED;
        verdict->code = result.code;
    }
}

}  // namespace

CalculationVerdict JudgeCalculation(const Fractal* f)
{
    CalculationVerdict verdict = {CO_PICTURE, f->lastResult, std::string()};
    Judge(f, std::string(), &verdict);
    return verdict;
}
