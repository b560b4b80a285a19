// The holders of the colour chooser, formula browser and preset palette
// popups. The colour chooser's: it creates the popup through the
// tool-window manager when a control asks for a colour, sizes it from its
// placement (in proportion), puts it beside the control's window and saves
// its size when it closes. The popup is made anew for every request.
#pragma once

#include <windows.h>

#include "foundation/List.h"

class AttractorTransformation;
class Fractal;
class PColorChooser;
class PControl;
class FormulaNode;
class PFrameWindow;

// The shared Parameters window (docked or floating) the popups open
// beside; null while closed.
PFrameWindow* ParametersWindow();

// The top-left of a popup of the given size beside an anchor rectangle
// (screen): bottom edges aligned (never above 0); right of the anchor when
// the room there is larger than the popup, else left of it when that room
// is larger, else against the screen's right edge.
POINT PlaceBesideAnchor(const RECT& anchor, int popupWidth, int popupHeight, int screenWidth);
// Where a popup of that size asked for at (x, y) lies wholly on the screen.
POINT KeepOnScreen(int x, int y, int width, int height);

class PColorChoosePopup {
public:
    ~PColorChoosePopup();
    // Opens the popup for controlId with the colour (red, green, blue 0-255
    // and the opacity, taken by the chooser as given: formula colours pass
    // 0-255) beside the anchor window (formula-parameter controls: beside
    // the parameter window; 2015 without anchor: beside the control). The
    // chooser shows the colour and reports its changes to data under
    // controlId, with the swatch control it was opened for where one is
    // given (OpenRgb's always).
    void Open(void* data, const char* title, int controlId, const double colour[4], PFrameWindow* anchor,
              PControl* swatch = nullptr);
    void OpenRgb(void* data, const char* title, int controlId, const BYTE rgb[3], PFrameWindow* anchor,
                 PControl* swatch);
    void Close();
    bool IsOpen() const { return window != nullptr; }
    // The swatch the open chooser reports to is deleted (a formula row made
    // again): its reports go nowhere until the new swatch of its control id
    // takes its place.
    void ForgetSwatch(PControl* swatch);
    void TakeSwatch(PControl* swatch);
    // The chooser widget of the open popup (null while closed).
    PColorChooser* Chooser() const;
    // The chooser's colour (0..255, the fourth the opacity); false while
    // the popup is closed.
    bool GetColour(double rgba[4]) const;
    // A value field (0..5: H, S, L, R, G, B) reported its value, kept in
    // the field's limits: the chooser takes it, recomputes the other model
    // and reports the colour.
    void FieldChanged(int field, double value);

    PFrameWindow* window = nullptr;
    void* data = nullptr;
    int controlId = 0;
    double colour[4] = {0, 0, 0, 1};

private:
    PColorChooser* LiveChooser() const;
    HWND shownWindow = NULL;  // the popup's window when it opened
};

extern PColorChoosePopup g_ColorChoosePopup;

// The holder of the preset palette popup: a list of the loaded palettes
// (window 1910, list 1911) opened at a point; picking a row applies that
// palette to the current fractal (the list's bound row). Closing
// it saves its outer size for the next opening.
class PPresetPalettePopup {
public:
    ~PPresetPalettePopup();
    // Makes the window when missing (false when it cannot be made), fills
    // the list with the palettes' names, selects the fractal's preset
    // palette, sizes it from its placement, puts it at (x, y), shows it
    // and gives the list the focus.
    bool Open(int x, int y);
    void Close();
    bool IsOpen() const { return window != nullptr; }
    // The swatch the open chooser reports to is deleted (a formula row made
    // again): its reports go nowhere until the new swatch of its control id
    // takes its place.
    void ForgetSwatch(PControl* swatch);
    void TakeSwatch(PControl* swatch);

    PFrameWindow* window = nullptr;
    int widestItem = 0;   // pixels of the widest name
};

extern PPresetPalettePopup g_PresetPalettePopup;

enum { FORMULA_BROWSER_WINDOW = 1900, FORMULA_BROWSER_TREE_ID = 1901 };
// What the formula browser chooses: a transformation, an iteration formula
// or a colouring.
enum BrowserFormulaKind { BROWSE_TRANSFORMATION = 0, BROWSE_ITERATION = 1, BROWSE_COLOURING = 2 };
// What an attractor's choice does.
enum BrowserAction { BROWSE_NO_ACTION = 0, BROWSE_NEW_FORMULA = 1, BROWSE_INSERT_AFTER = 2, BROWSE_REPLACE = 3 };

// The holder of the formula browser popup (window 1900, tree 1901): a copy
// of one formula library tree and the slot a choice goes to. Activating an
// entry of the tree assigns it (AssignFormulaToSlot) and closes the popup.
class PFormulaBrowserPopup {
public:
    ~PFormulaBrowserPopup();
    // Shows the popup for a slot: the library of kind (no other kind value
    // has a library), the entry file\entry in the middle of the tree,
    // selected, the popup beside the Parameters window. Nothing when the
    // window cannot be made.
    void Open(Fractal* fractal, const char* fileName, const char* entryName, int colouringSide, int formulaKind,
              int action, NodeList* targetList, AttractorTransformation* target);
    // Destroys the popup window (its placement saved) and the tree copy.
    void Close();
    bool IsOpen();
    // The copied node of the tree whose file and entry names match (file
    // compared without extension and case, entry by title ignoring case),
    // the file's entries loaded; null when none.
    FormulaNode* FindEntry(const char* fileName, const char* entryName);

    PFrameWindow* window = nullptr;
    NodeList tree;                   // the copied nodes (FormulaNode), children below their parents
    Fractal* fractal = nullptr;
    int colouringSide = 0;           // escape-time colourings: 0 inside, 1 outside
    NodeList* targetList = nullptr;  // attractor: the list a new transformation joins
    AttractorTransformation* target = nullptr;
    int action = BROWSE_NO_ACTION;
    int formulaKind = BROWSE_ITERATION;
    NodeList* root = nullptr;        // the library tree the copy was made of

private:
    // Fills the tree view with the copy, shows current (null: none) in the
    // middle of the view, places the popup, shows it and focuses the tree.
    void ShowTree(FormulaNode* current);
};
extern PFormulaBrowserPopup g_FormulaBrowser;

// Where the browser goes beside the Parameters window's rectangle
// (screen): right of it, or left when it would pass the screen's right
// edge; a third of its height above the window's top + 40, kept on the
// screen and never above top (the top of the fractal windows' area: the
// main window's title and toolbar stay in sight).
POINT PlaceBrowser(const RECT& parameters, int popupWidth, int popupHeight, int screenWidth, int screenHeight,
                   int top);
