// The window of the observer and light position view: dialog 170 around
// the one OpenGLPositionView, opened by the 3D window's "Graphical
// Positioning" buttons (1488, 1537).
#pragma once

class Fractal;

enum { IDD_POSITION_VIEW = 170, IDC_POSITION_PANE = 9900, IDC_POSITION_ZOOM_IN = 10010, IDC_POSITION_ZOOM_OUT = 10011 };

// Opens the view (closing an open one first), beside the 3D window.
void OpenPositionView();
// Closes it when open.
void ClosePositionView();
// The buttons of the 3D window that the application answers itself;
// false for any other id.
bool Handle3DWindowButton(int id);
// Binds the view's hooks and the calculation thread's refresh of it.
void BindPositionView();
