// The camera widget of a quaternion window: a translucent sphere around a
// surface point on which the user places the observer (camera handle) and
// turns the top vector (top handle). Every task owns one, hidden until the
// mouse handling shows it; this record holds its state and its overlay
// bitmap (32 bits with per-pixel alpha, drawn over the image by the window).
#pragma once

#include "foundation/Seam.h"
#include <windows.h>

class Fractal;

class CameraWidget {
public:
    explicit CameraWidget(Fractal* owner);   // hidden, radius 66, opacity 0.75
    ~CameraWidget();
    CameraWidget(const CameraWidget&) = delete;
    CameraWidget& operator=(const CameraWidget&) = delete;

    // Removes the handles' tooltips, frees the overlay and hides the widget;
    // nothing when it is not shown.
    void Release();
    // Release when shown.
    void Hide();
    // Makes the overlay for a sphere of radius r: a transparent 32-bit
    // bottom-up bitmap of overlayWidth x overlayHeight selected into
    // memoryDC (row k is row k of the sphere from its bottom), and marks
    // the widget shown. A shown widget's former overlay is released first;
    // false (and hidden) when GDI refuses.
    bool AllocateOverlay(int r);

    // ----- The sphere and its handles (CameraWidgetSphere.cpp,
    // CameraWidgetMoves.cpp). Pixels are image pixels; row counts from
    // the image's bottom, y from its top.
    // Shows the sphere around the surface under pixel (x, row): its centre
    // and world radius from the depth there, the overlay shaded as the
    // object is (premultiplied alpha). False (hidden) for a fractal that is
    // no quaternion, a pixel without surface or no overlay.
    bool Show(int x, int row, int r);
    // The radius and the camera handle at the start of a drag.
    void BeginDrag();
    // Moves the camera handle to (x, y) (pulled onto the rim when outside
    // the circle) and the camera onto the sphere's near (front) or far
    // half; the top vector is the fractal's (fromFractal) or the saved one
    // carried along with the move from savedCamera.
    void MoveCamera(int x, int y, int front, const double savedCamera[3], const double savedTop[3], int fromFractal);
    // Turns the top vector towards (x, y) in the plane across the sphere's
    // radius at the camera.
    void MoveTopVector(int x, int y);
    // A new sphere of radius r at the same centre; the camera keeps its
    // direction from the centre (from the handle at the drag's start).
    void SetRadius(int r);
    // A typed observer (world): moved onto the sphere along its direction
    // from the centre (written back), taken as the camera.
    void PlaceFromObserver(double observer[3]);
    // A typed top vector (camera space): the top handle follows.
    void PlaceTopVector(const double top[3]);
    // The top handle at most 10 pixels from the camera handle.
    void LimitTopHandle();
    // The tooltips of the two handles, registered again.
    void UpdateTooltips();

    Fractal* owner;
    BYTE shown;
    HBITMAP overlayBitmap;
    HDC memoryDC;
    void* bits;                       // the overlay's 32-bit pixels
    int overlayWidth, overlayHeight;  // (2r + 4) & ~3 and 2r + 2
    int radius;                       // sphere radius in pixels
    int radiusAtDragStart;
    int handleAtDragStart[2];         // camera handle (x, y) when the drag began
    int centrePixel[2];               // x and row (from the image bottom)
    double worldRadius;               // sphere radius in camera units
    double centre[3];                 // sphere centre, camera space
    double opacity;                   // 0..1, constant alpha of the overlay
    int dragMode;                     // 0 none, 1 camera handle, 2 top handle, 3 radius
    double cameraPoint[3];            // the camera on the sphere, camera space
    double camera[3];                 // the same in world space: the new observer
    double topVector[3];              // world space, unit length
    double topVectorCamera[3];
    int cameraHandle[2];              // pixel (x, y)
    BYTE front;                       // the camera lies on the near half of the sphere
    int topHandle[2];
    double savedCamera[3], savedTopVector[3];
    BYTE tooltipsRegistered;
    BITMAPINFOHEADER header;          // of the overlay
};

// Removes the two handle tooltips of the fractal's window. The window layer
// binds it; unbound, a release only forgets that they were registered.
extern Required<void(CameraWidget* widget)> g_RemoveCameraTooltips;
// Adds tool 1 (camera handle) and tool 2 (top handle) over the image
// squares given, with their texts, to the fractal's window (the window
// layer binds it and subtracts the scroll position).
extern Required<void(CameraWidget* widget, const RECT squares[2], const char* const texts[2])> g_AddCameraTooltips;
