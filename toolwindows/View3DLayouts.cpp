// The tables, grids and links of View3DLayouts.h, made from its data
// by the views of LayoutUnit.h, and the choice between the window's two
// tab controls.
#include "toolwindows/View3DLayouts.h"

#include "document/Fractal.h"
#include "document/Parameters3D.h"

#define LAYOUT_DATA "toolwindows/tables/View3DWindow.h"
#define LAYOUT_UNIT g_View3DLayouts
#include "toolwindows/LayoutUnit.h"

void ShowTabOf3DMode(const Fractal* fractal)
{
    const bool openGL = fractal != NULL && fractal->params3D != NULL && fractal->params3D->Mode3D != 0;
    if (g_View3DMain.softwareTab != NULL)
        g_View3DMain.softwareTab->Show(!openGL);
    if (g_View3DMain.openGLTab != NULL)
        g_View3DMain.openGLTab->Show(openGL);
}
