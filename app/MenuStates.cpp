// The state queries of the menu commands. The rules are those of the items
// as the user meets them: without a current fractal everything that acts
// on one is greyed; a layer's commands follow the layer selected in the
// layered fractal's list.
#include "app/MenuStates.h"

#include <stdio.h>

#include "app/Application.h"
#include "document/FractalTask.h"
#include "document/colour/AlphaChannel.h"
#include "calc/colour/PaletteEditor.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/FractalThreads.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "document/ParameterTables.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "toolwindows/LayerWindow.h"
#include "files/entry/ClipboardEntry.h"
#include "files/settings/Settings.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/TextFields.h"
#include "document/FractalKinds.h"

namespace {

MenuItemState Grayed(bool grayed)
{
    MenuItemState state;
    state.grayed = grayed;
    return state;
}

MenuItemState Checked(bool checked)
{
    MenuItemState state;
    state.checked = checked;
    return state;
}

// The selection box and the box zoom need the fractal's window.
bool HasWindowAnd(bool FractalKind::*can)
{
    Fractal* f = CurrentFractal();
    return f != nullptr && f->task != nullptr && f->task->window != nullptr && KindOf(f).*can;
}

int32_t Layer::*SwitchFlag(int which)
{
    switch (which) {
    case LAYER_VISIBLE: return &Layer::visible;
    case LAYER_MASK: return &Layer::mask;
    case LAYER_SHOW_WINDOW: return &Layer::windowShown;
    case LAYER_AUTO_UPDATE: return &Layer::autoUpdate;
    case LAYER_AUTO_ZOOM: return &Layer::autoZoom;
    }
    return &Layer::usesAlpha;
}

}  // namespace

MenuItemState NeedsFractal(int)
{
    return Grayed(CurrentFractal() == nullptr);
}

// Undo and Redo, items and keys alike, act on a focused text field's
// text: they name no step of the fractal then, and are greyed as the
// field has no step to take back or to make again (a plain edit control
// never has one to make again).
MenuItemState UndoState(int redo)
{
    MenuItemState state;
    Fractal* f = CurrentFractal();
    ListNode* cursor = f != nullptr ? GetBaseFractal(f)->undoCursor : nullptr;
    ListNode* step = cursor == nullptr ? nullptr : redo ? cursor->next : cursor->prev != nullptr ? cursor : nullptr;
    HWND field = FocusedTextField();
    if (field != NULL)
        step = nullptr;
    state.grayed = field != NULL ? !TextFieldCan(field, redo ? TEXT_REDO : TEXT_UNDO) : step == nullptr;
    char text[120];
    if (step != nullptr)
        snprintf(text, sizeof text, redo ? "Redo: %s\tCtrl+Y" : "Undo: %s\tCtrl+Z", step->name);
    else
        snprintf(text, sizeof text, redo ? "Redo\tCtrl+Y" : "Undo\tCtrl+Z");
    state.text = text;
    return state;
}

MenuItemState ProportionalState(int)
{
    Fractal* f = CurrentFractal();
    return Grayed(!KindOf(f).viewArea);
}

MenuItemState ScrollbarState(int)
{
    Fractal* f = CurrentFractal();
    MenuItemState state = Checked(f != nullptr && f->header->Scrollbar != 0);
    state.grayed = f == nullptr;
    return state;
}

MenuItemState BoxState(int)
{
    return Grayed(!HasWindowAnd(&FractalKind::moveByDragging));
}

MenuItemState BoxZoomState(int)
{
    return Grayed(!HasWindowAnd(&FractalKind::viewArea));
}

MenuItemState AutoSaveState(int)
{
    return Checked(AutoSave != 0);
}

MenuItemState CopyLayerState(int)
{
    Fractal* f = CurrentFractal();
    return Grayed(f == nullptr || f->kind != NODE_KIND_LAYER);
}

MenuItemState PasteState(int target)
{
    if (CurrentFractal() == nullptr)
        return Grayed(true);
    const int type = GetClipboardFractalType();
    return Grayed(type == -1 || (target == PASTE_LAYER && KindOf(type).layered));
}

MenuItemState ColourDepthState(int depth)
{
    Fractal* f = CurrentFractal();
    MenuItemState state;
    state.radio = true;
    if (f == nullptr) {
        state.grayed = true;
        return state;
    }
    state.grayed = KindOf(f).trueColour;
    state.checked = (f->header->DisplayDepth == 24) == (depth == 24);
    return state;
}

// A fractal seen through a camera is always drawn in 3D: checked and greyed.
MenuItemState Transform3DState(int)
{
    Fractal* f = CurrentFractal();
    if (HasCameraAndLights(f)) {
        MenuItemState state = Checked(true);
        state.grayed = true;
        return state;
    }
    if (!KindOf(f).heightField)
        return Grayed(true);
    return Checked(f->header->Dims != 0);
}

MenuItemState WindowState(int windowId)
{
    Fractal* f = CurrentFractal();
    const int type = f != nullptr ? f->header->Type : -1;
    MenuItemState state;
    switch (windowId) {
    case WID_CURRENT_PARAMETERS:
        state.grayed = f == nullptr || IsLayered(f);
        state.checked = f != nullptr && IsToolWindowOpen(ParameterWindowOfType(type));
        return state;
    case WID_LAYERPROP: state.grayed = f == nullptr || !(f->kind == NODE_KIND_LAYER || IsLayered(f)); break;
    case WID_DIMS: state.grayed = !KindOf(f).heightField; break;
    case WID_ALPHAWIN: state.grayed = !HasAlphaChannel(f); break;
    case WID_PALEDIT:
    case WID_COMMENT:
    case WID_SIZE: state.grayed = f == nullptr; break;
    }
    state.checked = IsToolWindowOpen(windowId);
    return state;
}

MenuItemState LineNumbersState(int)
{
    return Checked(ShowLineNumbers != 0);
}

MenuItemState LayerSwitchState(int which)
{
    Layer* layer = SelectedLayerOf(LayerListOwner());
    MenuItemState state = Checked(layer != nullptr && layer->*SwitchFlag(which) != 0);
    state.grayed = layer == nullptr;
    return state;
}

MenuItemState LayerButtonState(int)
{
    return Grayed(SelectedLayerOf(LayerListOwner()) == nullptr);
}

MenuItemState GradientState(int action)
{
    Fractal* f = CurrentFractal();
    MenuItemState state;
    if (action == PALETTE_MENU_KNOT_PER_COMPONENT) {
        state.checked = f == nullptr || f->palette.knotmode == KNOTMODE_EACH;
    } else if (action == PALETTE_MENU_MOVE_KNOTS) {
        state.checked = f != nullptr && f->palette.dragknotmode == 1;
    } else {
        state.radio = true;
        state.checked = GetCurrentColorModel() == action - PALETTE_MENU_RGB;
    }
    return state;
}

MenuItemState AlphaState(int)
{
    Fractal* f = CurrentFractal();
    return Checked(f != nullptr && HasAlphaChannel(f) && f->alphaChannel.dragknotmode == 1);
}
