// A changed IFS or L-system formula: the open fractals that use it are
// calculated again.
#include "document/Fractal.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"

namespace {

void RecalculateOpen(const std::vector<Fractal*>& fractals)
{
    for (Fractal* f : fractals)
        if (f->task)
            f->Recalculate();
}

}  // namespace

void RecalculateIfsFractals(IfsFormula* formula)
{
    RecalculateOpen(IfsFractalsUsing(formula->name));
}

void RecalculateLSystemFractals(LSystemFormula* formula)
{
    RecalculateOpen(LSystemFractalsUsing(formula->name));
}
