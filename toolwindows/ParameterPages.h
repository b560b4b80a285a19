// The page objects of the parameter windows: each knows its window's tab
// control, the tab it shows and how to fill that tab from the current
// fractal. One object per fractal type lives for the whole run, so the
// shown tab survives closing and reopening the window.
#pragma once

#include "foundation/Seam.h"

class Fractal;
class PControl;

class ParameterPage {
public:
    ParameterPage(int windowId, PControl* const* tab, int fractalType) :
        windowId(windowId), tab(tab), fractalType(fractalType)
    {
    }
    virtual ~ParameterPage() {}
    // Shows the current tab again when the fractal has the page's type and
    // the page's tab control exists.
    virtual void Refresh(Fractal* fractal);
    // Makes tab n the current one and fills it.
    void ShowTab(Fractal* fractal, int n);
    // The window's tab control, null while the window (or its table) is
    // not built.
    PControl* TabControl() const;

    const int windowId;
    // The variable of the tab control's row: the control while it exists.
    PControl* const* const tab;
    const int fractalType;
    int currentTab = 0;

protected:
    // Fills tab n from the fractal (the tab is shown already).
    virtual void FillTab(Fractal* fractal, int n) {}
};

class EscapeTimePage : public ParameterPage {
public:
    EscapeTimePage();
protected:
    void FillTab(Fractal* fractal, int n) override;
};
class QuaternionPage : public ParameterPage {
public:
    QuaternionPage();
protected:
    void FillTab(Fractal* fractal, int n) override;
};
class AttractorPage : public ParameterPage {
public:
    AttractorPage();
protected:
    void FillTab(Fractal* fractal, int n) override;
};
class PlasmaPage : public ParameterPage {
public:
    PlasmaPage();
protected:
    void FillTab(Fractal* fractal, int n) override;
};
class DynamicSystemPage : public ParameterPage {
public:
    DynamicSystemPage();
protected:
    void FillTab(Fractal* fractal, int n) override;
};
class LSystemPage : public ParameterPage {
public:
    LSystemPage();
protected:
    void FillTab(Fractal* fractal, int n) override;
};
class IfsPage : public ParameterPage {
public:
    IfsPage();
protected:
    void FillTab(Fractal* fractal, int n) override;
};

extern EscapeTimePage g_EscapeTimePage;
extern QuaternionPage g_QuaternionPage;
extern AttractorPage g_AttractorPage;
extern PlasmaPage g_PlasmaPage;
extern DynamicSystemPage g_DynamicSystemPage;
extern LSystemPage g_LSystemPage;
extern IfsPage g_IfsPage;

// The page of a fractal type, null for types without one.
ParameterPage* PageOfType(int fractalType);
// True for the window of a type's page.
bool IsParameterWindow(int windowId);

// The refresh function of the seven parameter windows: the page of the
// fractal's type, the layer list for a layered fractal.
void RefreshParameterWindow(Fractal* fractal);
// A transformation list box shows the list's formulas (a missing one as
// "not found: NAME") with the selected one chosen.
void ShowTransformationList(PControl* list, const class NodeList& transformations, class FormulaInstance* selected);
// Rebuilds a formula tab's rows: the holder only when it compiled.
void ReloadFormulaSlot(Fractal* fractal, class FormulaHolder* holder, int slot);
// Writes the view area into tab 0 of the fractal's page when it is shown.
void RefreshAreaTab(Fractal* fractal);
// The significant digits the escape-time corners are shown with for a view
// dx x dy units wide and high on width x height pixels.
int AreaDigits(double dx, double dy, int width, int height);
// The text of a slot's formula: "%s (in %s)" of entry and file, or the
// type's "<no ... assigned>" text.
void FormulaNameText(const char* entryName, const char* fileName, const char* none, char* out, int size);
// The name a formula is shown by: the title its author gave it, which the
// lookup leaves as the found name, else the entry's own name.
const char* ShownFormulaName(const char* foundName, const char* entryName);

// The View tab of the quaternion page, while it is shown, shows the camera
// (view point, observer, top vector) and the projection; the attractor's
// View tab shows the view point and top vector, with withObserver the
// observer.
void RefreshQuaternionViewTab(Fractal* fractal);
void RefreshAttractorViewTab(Fractal* fractal, bool withObserver);
// The attractor's observer sliders rest at their neutral places: they
// move the camera relative to where it is.
void ResetAttractorObserverSliders();

// Makes RefreshParameterWindow the refresh of every parameter window's
// table row.
void BindParameterPages();
