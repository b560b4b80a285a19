// The control tables of the 3D window (400): the renderer choice and two
// tab controls in one cell, the software view's pages and the OpenGL
// view's pages; the window shows the one of the fractal's 3D mode.
// The records declared here hold each table's controls in row order
// while they exist (g_<Table>.<member>).
#pragma once

#include "toolwindows/LayoutTables.h"

#define LAYOUT_DATA "toolwindows/tables/View3DWindow.h"
#define LAYOUT_VIEW LAYOUT_VIEW_RECORDS
#include "toolwindows/LayoutViews.h"
#undef LAYOUT_DATA

extern const LayoutUnit g_View3DLayouts;

class Fractal;

// Shows the tab control of the fractal's 3D mode (the OpenGL view's for a
// non-zero 3DMode, else the software view's) and hides the other, which
// shares its cell; without a fractal the software view's. Nothing while
// the window's controls do not exist.
void ShowTabOf3DMode(const Fractal* fractal);
