// The change of a fractal's 3D renderer, which the 3D window's renderer
// radio buttons make (their rows are bound in its table file). It makes the
// task's 3D buffers for the new renderer before anything is drawn, so a
// failed allocation leaves no half-made view.
#include "toolwindows/View3DButtons.h"

#include "document/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/Fractal.h"
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "foundation/MessageBox.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/ToolWindows.h"
#include "toolwindows/TransformationWindow.h"
#include "document/Parameters3D.h"

namespace {

// A change of renderer runs once at a time: the refresh it ends with sets
// the radio buttons, which must not start another.
bool g_ChangingRenderer = false;

}  // namespace

bool Choose3DRenderer(Fractal* f, int mode)
{
    if (f == NULL || f->params3D == NULL || f->params3D->Mode3D == mode || g_ChangingRenderer)
        return false;
    g_ChangingRenderer = true;
    if (f->params3D->Mode3D == 1)
        g_Listings.closePositionView();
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
