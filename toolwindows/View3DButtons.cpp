// The 3D window's buttons act on the current fractal's 3D settings. A
// change of renderer makes the task's 3D buffers for the new renderer
// before anything is drawn, so a failed allocation leaves no half-made view.
#include "toolwindows/View3DButtons.h"

#include "document/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "foundation/MessageBox.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TransformationWindow.h"
#include "document/Parameters3D.h"

SEAM_GLOBAL(View3DButtonHooks, g_View3DButtonHooks);

namespace {

enum {
    ID_STANDARD = 1460,
    ID_OPENGL = 1461,
    ID_FIRST_LIGHT = 1520,
    ID_LAST_LIGHT = 1527,
    ID_POSITIONAL = 1535,
    ID_DIRECTIONAL = 1536,
    ID_POLYGON = 1546,
    ID_NURBS = 1547,
    ID_SUGGEST = 426,
    ID_GL_SUGGEST = 1561,
    ID_SHOW_SPLINE = 432,
    ID_GL_SHOW_SPLINE = 1567,
    ID_RESET = 433,
    ID_GL_RESET = 1568,
};

// A change of renderer runs once at a time: the refresh it ends with sets
// the radio buttons, which must not start another.
bool g_ChangingRenderer = false;

BYTE* LightByte(Parameters3D* p, BYTE Parameters3D::*first, int light)
{
    // The eight lights' fields follow one another in the record.
    return &(p->*first) + light;
}

}  // namespace

bool Choose3DRenderer(Fractal* f, int mode)
{
    if (f == NULL || f->params3D == NULL || f->params3D->Mode3D == mode || g_ChangingRenderer)
        return false;
    g_ChangingRenderer = true;
    if (f->params3D->Mode3D == 1)
        g_View3DButtonHooks.closePositionView();
    f->StopCalculation();
    f->params3D->Mode3D = mode;
    bool made = Allocate3DBuffers(f, f->header->Width, f->header->Height) == 0;
    if (!made) {
        PMessageBox(MB_STYLE_ERROR).Show("Creating 3D image", NoMemoryText);
    } else {
        f->Redraw3D();
        UpdateToolWindow(WID_DIMS);
        f->CalculateAllPasses();
    }
    g_ChangingRenderer = false;
    return made;
}

bool HandleView3DButton(int id)
{
    const bool known = id == ID_STANDARD || id == ID_OPENGL || (id >= ID_FIRST_LIGHT && id <= ID_LAST_LIGHT) ||
                       id == ID_POSITIONAL || id == ID_DIRECTIONAL || id == ID_POLYGON || id == ID_NURBS ||
                       id == ID_SUGGEST || id == ID_GL_SUGGEST || id == ID_SHOW_SPLINE || id == ID_GL_SHOW_SPLINE ||
                       id == ID_RESET || id == ID_GL_RESET;
    if (!known)
        return false;
    if (id >= ID_FIRST_LIGHT && id <= ID_LAST_LIGHT) {
        g_DimsSelectedLight = id - ID_FIRST_LIGHT;
        UpdateToolWindow(WID_DIMS);
        return true;
    }
    Fractal* f = CurrentFractal();
    if (f == NULL || f->params3D == NULL)
        return true;
    Parameters3D* p = f->params3D;
    switch (id) {
    case ID_STANDARD:
    case ID_OPENGL:
        Choose3DRenderer(f, id == ID_OPENGL ? 1 : 0);
        return true;
    case ID_POSITIONAL:
    case ID_DIRECTIONAL: {
        BYTE* positional = LightByte(p, &Parameters3D::PositionalLight1, g_DimsSelectedLight);
        BYTE wanted = id == ID_POSITIONAL ? 1 : 0;
        if (*positional != wanted) {
            *positional = wanted;
            f->Commit3DChange(0, wanted ? "3D: Positional Light: Yes" : "3D: Positional Light: No");
        }
        return true;
    }
    case ID_POLYGON:
    case ID_NURBS: {
        int wanted = id == ID_NURBS ? 1 : 0;
        if (p->Polygontype != wanted) {
            p->Polygontype = wanted;
            f->Commit3DChange(0, "3D: Draw Mode");
            UpdateToolWindow(WID_DIMS);
        }
        return true;
    }
    case ID_SUGGEST:
    case ID_GL_SUGGEST:
        f->StopCalculation();
        SuggestHeightSpline(f);
        f->Commit3DChange(0, "3D: Transformation");
        UpdateToolWindow(WID_DIMS);
        return true;
    case ID_SHOW_SPLINE:
    case ID_GL_SHOW_SPLINE:
        ShowHeightCurve(f);
        return true;
    case ID_RESET:
    case ID_GL_RESET:
        ResetHeightCurveRanges(f);
        return true;
    default:
        return true;
    }
}
