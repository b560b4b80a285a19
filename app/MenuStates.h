// The state queries of the menu commands (the state column of
// app/MenuCommandList.h): each tells, from the current fractal and the
// program's windows and settings, how the item of its row looks when a
// menu opens. A query is handed its row's parameter.
#pragma once

#include "app/MenuCommands.h"

// Parameters of the rows that the routines and the queries share.
// Copy: the editor's copy takes a focused field's text or the base
// fractal, Ctrl+C the text or the current fractal; Copy Fractal and the
// layers' copy take the current one. Paste: Ctrl+V and the editor's paste
// put the text into a focused field, or paste a fractal as Paste Fractal
// does.
enum CopySource { COPY_EDITOR, COPY_CURRENT, COPY_FIELD_OR_CURRENT };
enum PasteTarget { PASTE_FRACTAL, PASTE_LAYER, PASTE_FIELD_OR_FRACTAL };
enum HelpPage { HELP_PAGE_CONTENTS, HELP_PAGE_KEYS, HELP_PAGE_INDEX };
// The switches of the layer selected in the layer list.
enum LayerSwitch { LAYER_VISIBLE, LAYER_MASK, LAYER_SHOW_WINDOW, LAYER_AUTO_UPDATE, LAYER_AUTO_ZOOM, LAYER_ALPHA };

// Greyed without a current fractal.
MenuItemState NeedsFractal(int);
// Undo (parameter 0) or Redo (1) with the name of the step, greyed at the
// end of the steps; for a focused text field without a step's name,
// greyed when the field has no such step.
MenuItemState UndoState(int redo);
MenuItemState ProportionalState(int);
MenuItemState ScrollbarState(int);
// The selection box needs a window and a type that moves by dragging; the
// box zoom one whose view is an area.
MenuItemState BoxState(int);
MenuItemState BoxZoomState(int);
MenuItemState AutoSaveState(int);
MenuItemState CopyLayerState(int);
// Paste Fractal (PASTE_FRACTAL) and Paste Layer (PASTE_LAYER) need a
// current fractal and a fractal on the clipboard, Paste Layer one that is
// not layered: whatever has the focus.
MenuItemState PasteState(int target);
// 256 Colors (8) and Interpolated Colors (24): the current depth's bullet.
MenuItemState ColourDepthState(int depth);
MenuItemState Transform3DState(int);
// A window command: checked while its window is open, greyed where the
// current fractal has no use for it.
MenuItemState WindowState(int windowId);
MenuItemState LineNumbersState(int);
MenuItemState LayerSwitchState(int which);
// Delete and Clone of the layer list need a selected layer.
MenuItemState LayerButtonState(int);
// The palette editor's colour model, control points per component and the
// moving of control points; the alpha channel's moving of its knots.
MenuItemState GradientState(int action);
MenuItemState AlphaState(int action);
