// Binds what the windows need of the application when one is activated,
// when a selection moves the keyboard focus, and when F1 asks for help:
// the activation of a fractal window makes its fractal current (so the
// tool windows follow it) and closes the popups; the formula editor's word
// and selection and the tool-window controls' help texts are found here.
#include "app/HandlerBindings.h"

#include <windows.h>
#include <htmlhelp.h>
#include <string.h>

#include "app/ControlEvents.h"
#include "app/Help.h"
#include "compiler/FormulaCompiler.h"
#include "document/DocumentHooks.h"
#include "document/Selection.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"
#include "ui/ContextHelp.h"
#include "ui/Control.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"

namespace {

// The formula window's editor of a FormulaKind, null while the window (or
// that kind's page) is not built.
PFormulaEditor* FormulaEditorOf(int kind)
{
    PControl* control = FindControlIn(CompilerWindow(), CompilerEditorId(kind));
    return control != NULL && control->typeId == CT_FORMULAEDITOR ? static_cast<PFormulaEditor*>(control) : NULL;
}

// Deactivation closes the popups once the activation has settled: while a
// window hears of its deactivation the window taking over is not active yet,
// and a popup opened from a tool window, taking the activation from it,
// must stay open.
UINT_PTR s_closeTimer = 0;

void CALLBACK ClosePopupsUnlessOneIsActive(HWND, UINT, UINT_PTR, DWORD)
{
    KillTimer(NULL, s_closeTimer);
    s_closeTimer = 0;
    if (!ClosesWhenInactive(FrameObjectOf(GetActiveWindow())))
        HandleWindowActivation(0, NULL, false);
}

void ActivationChanged(PFrameWindow* window, bool activated)
{
    if (window == NULL)
        return;
    if (!activated) {
        if (s_closeTimer == 0)
            s_closeTimer = SetTimer(NULL, 0, 0, &ClosePopupsUnlessOneIsActive);
        return;
    }
    Fractal* fractal = window->windowId == WID_FRACTAL_WINDOW ? FindFractalByWindow(window) : NULL;
    HandleWindowActivation(window->windowId, fractal, activated);
}


// Taking the focus away commits a number field being typed into before the
// selection changes what the tool windows show.
HWND TakeFocus()
{
    HWND focused = GetFocus();
    SetFocus(NULL);
    return focused;
}

void RestoreFocus(HWND window)
{
    if (window != NULL && IsWindow(window))
        SetFocus(window);
}

bool FormulaWordAtCaret(PControl* control, char* word, int size)
{
    if (control == NULL || size <= 0 || control != FormulaEditorOf(CompilerShownKind()))
        return false;
    char found[FORMULA_WORD_SIZE] = "";
    static_cast<PFormulaEditor*>(control)->GetWordAtCaret(found);
    strncpy(word, found, (size_t)size - 1);
    word[size - 1] = '\0';
    return true;
}

bool ShowControlHelp(PFrameWindow* owner, PControl* control, const HELPINFO* info)
{
    const char* text = ControlHelpText(owner, control);
    if (text == NULL)
        return false;
    HH_POPUP popup = {};
    popup.cbStruct = sizeof popup;
    popup.pszText = text;
    popup.pt = info->MousePos;
    popup.clrForeground = popup.clrBackground = (COLORREF)-1;
    SetRect(&popup.rcMargins, -1, -1, -1, -1);
    g_HelpCalls.htmlHelp(owner->hwnd, NULL, HH_DISPLAY_TEXT_POPUP, (DWORD_PTR)&popup);
    return true;
}

// A compile error shows where it is; with the formula window closed the
// message window alone tells it. The compile that follows a selection in
// the kind's tree leaves the keys there: the user may be going through
// its entries with the arrow keys.
void SelectFormulaRange(int kind, int start, int end, bool focus)
{
    PFormulaEditor* editor = FormulaEditorOf(kind);
    if (editor == NULL)
        return;
    PControl* tree = FindControlIn(CompilerWindow(), CompilerTreeId(kind));
    editor->SelectRange(start, end, focus && (tree == NULL || GetFocus() != tree->hwnd));
}

}  // namespace

void BindActivationAndHelp()
{
    g_UiHandlers.CloseWindowById = &ActivationChanged;
    g_Listings.takeFocus = &TakeFocus;
    g_Listings.restoreFocus = &RestoreFocus;
    g_UiHandlers.FormulaWordAtCaret = &FormulaWordAtCaret;
    g_UiHandlers.ShowControlHelp = &ShowControlHelp;
    g_FormulaEditorSelectRange = &SelectFormulaRange;
}
