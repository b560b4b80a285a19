// The observer and light position view: four OpenGL viewports (front, top,
// side, a freely turned perspective) in which the user drags markers for
// the observer, the viewpoint, the top vector and the eight lights of the
// current fractal's OpenGL height-field view over a coarse 10 x 10 grid of
// its heights. One view exists in the program (g_PositionView). This is
// its model, its drawing into an offscreen bitmap and its mouse handling;
// the application makes the dialog around it and passes its messages on.
#pragma once

#include "foundation/Seam.h"

#include <windows.h>

#include "foundation/List.h"

class Fractal;
class OpenGLRenderer;

enum PositionItemKind { PVI_LIGHT = 9, PVI_OBSERVER = 10, PVI_VIEWPOINT = 11, PVI_TOP = 12 };

// Viewports: 0 front, 1 top, 2 side, 3 perspective.
enum { POSITION_VIEWPORTS = 4 };

class PositionViewItem : public ListNode {
public:
    PositionViewItem(int kind, int lightIndex);
    int itemKind;                              // PositionItemKind
    double position[3];                        // world coordinates of the view
    double screen[POSITION_VIEWPORTS][3];      // client x, y and depth at the last paint
    BYTE enabled;                              // lights: switched on
    int lightIndex;                            // 0..7 for lights, -1 otherwise
};

// Mouse events as the fractal windows number them.
enum { PV_MOVE = 0, PV_LEFT_DOWN = 100, PV_LEFT_UP = 200 };

class OpenGLPositionView {
public:
    OpenGLPositionView();
    virtual ~OpenGLPositionView();
    OpenGLPositionView(const OpenGLPositionView&) = delete;
    OpenGLPositionView& operator=(const OpenGLPositionView&) = delete;

    // Starts the view in a dialog made by the caller: the perspective eye
    // at (14.5, 15.125, 45.7) with no rotation, the offscreen bitmap and its
    // context for the client size, the star texture, the eight lights, the
    // observer, the viewpoint and the top item filled from the current
    // fractal, and the terrain. False (everything closed) on failure.
    bool Start(HWND dialog, const HWND panes[POSITION_VIEWPORTS], HWND zoomIn, HWND zoomOut, int width, int height);
    // Frees texture, context, bitmap, DC and items; closed.
    void Close();
    // Draws the four viewports and copies each into its pane.
    void Paint();
    // Copies the pane's part of the last drawing into dc (an owner-drawn
    // pane repainting itself).
    void BlitPane(int viewport, HDC dc);
    void DrawViewport(int viewport);
    void DrawStar(PositionViewItem* item, double red, double green, double blue, int viewport);
    // The 10 x 10 height grid of the current fractal (a built-in hill
    // without one); redraws when asked.
    void BuildTerrainGrid(bool redraw);
    // The items from the current fractal's 3D settings.
    void UpdateFromParameters(bool redraw);
    // The items into the current fractal's 3D settings, with an undo step.
    void WriteBackPositions();
    // A mouse event at client (x, y); answers the cursor wanted: true for
    // the hand (an item under the mouse or being dragged).
    bool HandleMouse(int x, int y, int event, bool shift);
    // The panes as a 2 x 2 grid of the client less a 15-pixel strip at the
    // bottom, where the zoom buttons go (the in-button from 5 pixels left of
    // the middle, the out-button from 25 pixels right of it), the
    // offscreen bitmap made anew; false (closed) when it fails.
    bool Layout(int width, int height);
    // Zoom buttons: the perspective eye's coordinates divided (in) or
    // multiplied (out) by 1.1.
    void Zoom(bool in);

    bool open;
    bool terrainBuilt;
    HWND dialog;
    HWND panes[POSITION_VIEWPORTS];
    HWND zoomButtons[2];              // in, out
    // The offscreen bitmap of the client size with its OpenGL context (a
    // renderer without fractal; null while closed).
    OpenGLRenderer* surface;
    unsigned starTexture;
    NodeList items;
    int dragMode;                     // 0 none, 1 an item, 2 turning the perspective
    PositionViewItem* dragged;
    PositionViewItem* hot;            // the item under the mouse
    int dragViewport;
    int pressX, pressY;
    double pressRotationX, pressRotationY;
    double rotationX, rotationY;      // degrees
    double eye[3];
    RECT paneRects[POSITION_VIEWPORTS];
    int clientWidth, clientHeight;
    float terrain[10][10][3];
    BYTE terrainColours[10][10][3];
    // The matrices and viewport of each viewport at the last paint.
    double modelView[POSITION_VIEWPORTS][16], projection[POSITION_VIEWPORTS][16];
    int viewports[POSITION_VIEWPORTS][4];

private:
    bool MakeCurrent();
    void LoadStar();
    PositionViewItem* ItemAt(int x, int y, int* viewport);
};

extern OpenGLPositionView g_PositionView;

// What the view needs of the windows around it (the application binds
// them; unbound in tests and tools they do nothing, and without a program
// folder the star is drawn).
#define POSITION_VIEW_HOOKS_SLOTS(REQUIRED, OPTIONAL)                         \
    /* The 3D parameter windows show the current fractal's positions anew. */ \
    REQUIRED(refresh3DWindows, void(Fractal* fractal))                        \
    /* The folder holding the program (for "UserInterface\Star.jpg"). */      \
    REQUIRED(programFolder, const char*())
SEAM_TABLE(PositionViewHooks, POSITION_VIEW_HOOKS_SLOTS);
extern PositionViewHooks g_PositionViewHooks;

// Viewport and fixed GL state of the view.
void SetupPositionViewGL(int width, int height);
