// The last step of every edit of a fractal: record an undo step, then ask
// the calculation thread for the command that brings the image up to date.
// The area and 3D commits first check that the change means anything for
// the fractal's type (its area view and height-field 3D capability flags).
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/Undo.h"

namespace {

typedef void (Fractal::*Action)();

// can null: no type check.
int Commit(Fractal* f, bool FractalKind::*can, int force, const char* undoText, Action action)
{
    if (can && !(KindOf(f).*can))
        return 0;
    int recorded = AddUndoStep(f, undoText);
    if (!force && recorded != 1)
        return 0;
    (f->*action)();
    return 1;
}

int Apply(Fractal* f, const char* undoText, int record, int recordOnly, Action action)
{
    if (!record) {
        (f->*action)();
        return 1;
    }
    int recorded = AddUndoStep(f, undoText);
    if (recordOnly || recorded != 1)
        return recorded;
    (f->*action)();
    return 1;
}

}  // namespace

int Fractal::CommitAndRecalculate(int force, const char* undoText)
{
    return Commit(this, nullptr, force, undoText, &Fractal::Recalculate);
}

int Fractal::CommitAreaChange(int force, const char* undoText)
{
    return Commit(this, &FractalKind::viewArea, force, undoText, &Fractal::Recalculate);
}

int Fractal::Commit3DChange(int force, const char* undoText)
{
    return Commit(this, &FractalKind::heightField, force, undoText, &Fractal::Redraw3D);
}

int Fractal::CommitAndCalculate(int force, const char* undoText)
{
    return Commit(this, nullptr, force, undoText, &Fractal::Calculate);
}

int Fractal::CommitAndRecolour(int force, const char* undoText)
{
    return Commit(this, nullptr, force, undoText, &Fractal::Recolour);
}

int Fractal::ApplyRedraw3D(const char* undoText, int record, int recordOnly)
{
    if (record && !KindOf(this).heightField)
        return 0;
    return Apply(this, undoText, record, recordOnly, &Fractal::Redraw3D);
}

int Fractal::ApplyRecalculate(const char* undoText, int record, int recordOnly)
{
    return Apply(this, undoText, record, recordOnly, &Fractal::Recalculate);
}

int Fractal::ApplyCalculate(const char* undoText, int record, int recordOnly)
{
    return Apply(this, undoText, record, recordOnly, &Fractal::Calculate);
}

int Fractal::ApplyRecolour(const char* undoText, int record, int recordOnly)
{
    return Apply(this, undoText, record, recordOnly, &Fractal::Recolour);
}
