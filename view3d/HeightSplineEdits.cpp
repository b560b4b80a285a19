// Edits of the height curve from its curve editors: a knot added at a
// rounded position becomes the selection, the OpenGL mesh is flagged for
// rebuilding and the change is recorded; the value of the curve under the
// mouse as its field shows it.
#include "view3d/Parameters3D.h"

#include <math.h>
#include <stdio.h>

#include "calc/FractalTask.h"
#include "document/Fractal.h"
#include "document/Undo.h"

CurveKnot* AddHeightSplinePoint(Fractal* f, double x, double y)
{
    if (!f || !f->params3D)
        return nullptr;
    Parameters3D& p = *f->params3D;
    CurveKnot* knot = new CurveKnot(trunc(x + 0.5), trunc(y + 0.5));
    ListNode* after = nullptr;
    for (ListNode* n = p.ControlPointList->GetHead(); n; n = n->next) {
        const CurveKnot* k = AsKnot(n);
        if (k->x == knot->x) {
            // Two knots at one x would divide the curve by zero.
            delete knot;
            return nullptr;
        }
        if (k->x < knot->x)
            after = n;
    }
    p.ControlPointList->InsertAfter(knot, after);
    if (p.firstSelected)
        p.firstSelected->selected = 0;
    knot->selected = 1;
    p.firstSelected = knot;
    if (f->task) {
        if (f->task->renderer)
            f->task->renderer->rebuild[1] = 1;
        f->Commit3DChange(0, "3D: Spline");
    }
    AddUndoStep(f, "Height Field changed");
    return knot;
}

std::string HeightSplineValueText(double x, double minimum, double maximum, double value)
{
    if (x < minimum || x > maximum)
        return "";
    char text[32];
    snprintf(text, sizeof text, "%.3lg", value);
    return text;
}
