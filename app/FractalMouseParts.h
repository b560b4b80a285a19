// What the mouse files of fractal windows share: app/FractalMouse.cpp
// dispatches each press and move to the part for the window's kind
// (declared here with the file that holds it) and keeps the small helpers
// the parts use.
#pragma once

#include "app/FractalMouse.h"

class FractalTask;

// ----- Shared helpers (FractalMouse.cpp)
// Whether (x, y) lies within reach pixels of (hx, hy) both ways.
bool Near(int x, int y, int hx, int hy, int reach);
// The scroll position of a scrolled fractal window, else 0, 0.
void ScrollOffsets(const Fractal* f, const PFrameWindow* window, int* ox, int* oy);
void Set3(double* to, double x, double y, double z);
// Repaints the square of reach pixels around (x, y).
void InvalidateSquare(PFrameWindow* window, int x, int y, int reach);
// Ends a drag of the view; one that moved it, or a layer, is recorded as
// one step.
void EndViewMove(Fractal* f, FractalTask* t);

// ----- Escape-time windows and every type that moves by dragging (FractalMouseBox.cpp)
void BoxClicked(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y, int event, const ModifierKeys& keys);
void BoxMoved(Fractal* f, FractalTask* t, int x, int y);

// ----- OpenGL views and attractors (FractalMouseObserver.cpp)
bool IsOpenGLView(const Fractal* f);
bool StartObserverDrag(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y);
bool DragObserver(Fractal* f, FractalTask* t, int x, int y);

// ----- Quaternion windows (FractalMouseQuaternion.cpp)
void QuaternionClicked(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y, int event,
                       const ModifierKeys& keys);
void QuaternionMove(Fractal* f, FractalTask* t, PFrameWindow* window, int x, int y);

// ----- The formula window's splitter (FormulaSplitterMouse.cpp)
void SplitterClicked(PFrameWindow* window, int x, int y, int event);
void SplitterMoved(PFrameWindow* window, int x, int y);
