// What the 3D Parameters window shows: the tab set of the fractal's renderer
// (software or OpenGL), each set remembering its own tab, and every tab
// filled from the fractal's 3D settings.
#pragma once

class Fractal;

// The page record of the window: the tab each set shows. One record lives
// for the whole run, so a set comes back on the tab it was left on.
struct TransformationPage {
    int openGLTab = 0;    // 0 View, 1 Light, 2 Object, 3 Material, 4 Water/Sky
    int softwareTab = 0;  // 0 Angles, 1 Transformations, 2 Colors

    // Makes n the current tab of the fractal's renderer set, shows that
    // tab control with page n, hides the other with no page, and fills it.
    void ShowTab(Fractal* fractal, int n);
};
extern TransformationPage g_TransformationPage;

// The window's refresh: the renderer radio buttons, then the current tab of
// the renderer's set. Nothing without a fractal or while the window is
// not built.
void RefreshTransformationWindow(Fractal* fractal);

// The height curve displays of both tab sets show the fractal's curve
// knots over its stored X and Y ranges (the displays edit those knots).
void ShowHeightCurve(Fractal* fractal);
// The X and Y ranges of the curve go back to the type's defaults, in the
// settings, the range fields and the displays.
void ResetHeightCurveRanges(Fractal* fractal);

// The software "&Colors" tab's overlay type box is enabled only while
// overlay is on.
void UpdateOverlayState(bool overlayOn);

// Binds the refresh to the window's row, its tab controls' changes and
// the typed curve ranges to the displays.
void BindTransformationWindow();
