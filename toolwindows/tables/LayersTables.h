// The control tables of window 1150 (WID_LAYERPROP), layer properties: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(1150, LayersMain)

GRID(LayersMainGrid2,
     COLUMNS(L_2PX, L_10U, L_6U_W5, L_8U_W5, L_6U_W5, L_5PX, L_26PX, L_8PX),
     ROWS(L_4PX, L_26PX, L_26PX, L_26PX, L_26PX, L_26PX, L_W5, L_5PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_30PX, L_6PX, L_6PX_1U, L_6PX))

PAGES(LayersPages,
      CODE_PAGE(0, "."))
ITEMS(LayersMergetypeItems, "Normal", "Multiply", "Screen", "Overlay", "Soft Light", "Hard Light", "Darken", "Lighten", "Difference", "Hue", "Saturation", "Color", "Luminance", "Addition", "Subtraction", "HSL-Addition", "Red", "Green", "Blue")

// The main table.
TABLE(LayersMain, 1150)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(LayersPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, layers, 1152, 0, "Shortcut: ALT+L",
    LayersMainGrid2, CELL(1, 1, 4, 6), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), "&L",
    "The layers of the fractal, the topmost first. The switches at the left turn a layer on, show its window, let it update the fractal, let it follow zooms, and use its transparency (Alt+L).")
ROW(CT_IMAGEBUTTON, 0, addLayer, 1153, UI_IMAGE(6009), "Add Layer",
    LayersMainGrid2, CELL(6, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), NO_KEYS,
    "Adds a layer.")
ROW(CT_IMAGEBUTTON, 0, deleteLayer, 1154, UI_IMAGE(6010), "Delete Layer\nShortcut:ALT+D",
    LayersMainGrid2, CELL(6, 2, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), "&D",
    "Deletes the selected layer (Alt+D).")
ROW(CT_IMAGEBUTTON, 0, cloneLayer, 1168, UI_IMAGE(6011), "Clone Layer\nShortcut:ALT+C",
    LayersMainGrid2, CELL(6, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), "&C",
    "Makes a copy of the selected layer (Alt+C).")
ROW(CT_IMAGEBUTTON, 0, layerUp, 1163, UI_IMAGE(6007), "Layer Up\nShortcut:ALT+U",
    LayersMainGrid2, CELL(6, 4, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), "&U",
    "Moves the selected layer one place up (Alt+U).")
ROW(CT_IMAGEBUTTON, 0, layerDown, 1164, UI_IMAGE(6008), "Layer Down\nShortcut:ALT+W",
    LayersMainGrid2, CELL(6, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), "&W",
    "Moves the selected layer one place down (Alt+W).")
ROW(CT_TEXTFIELD, TEXT_LEFT, status, 32766, 0, "Status:",
    LayersMainGrid2, CELL(2, 8, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, mergetype, 1159, 0, "&Mergetype",
    LayersMainGrid2, CELL(2, 10, 2, 1), 0, 0, 0, ITEMS_OF(LayersMergetypeItems), ON_TAB(LayersMain, frameTab, 0), NO_KEYS,
    "How the selected layer is merged with the layers below it.")
ROW(CT_CHECKBOX, 0, mask, 1169, 0, "Ma&sk",
    LayersMainGrid2, CELL(2, 12, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), NO_KEYS,
    "Uses the selected layer as a mask for the layer below it.")
ROW(CT_NUMBERSLIDER, NK_INTEGER, factor, 1156, TRACK_ID(1156), "&Factor",
    LayersMainGrid2, CELL(2, 14, 5, 1), FIELD_WIDTH(8, 7), 0, 100, SLIDER(kCountSlider), ON_TAB(LayersMain, frameTab, 0), NO_KEYS,
    "How strongly the selected layer is merged, 0 to 100 per cent.")
ROW(CT_NUMBEREDIT, NK_INTEGER, left, 1166, 0, "L&eft",
    LayersMainGrid2, CELL(2, 16, 1, 1), 0, -1000000, 1000000, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), NO_KEYS,
    "The horizontal offset of the selected layer in pixels.")
ROW(CT_NUMBEREDIT, NK_INTEGER, bottom, 1167, 0, "&Bottom",
    LayersMainGrid2, CELL(4, 16, 1, 1), 0, -1000000, 1000000, NO_EXTRA, ON_TAB(LayersMain, frameTab, 0), NO_KEYS,
    "The vertical offset of the selected layer in pixels.")
END_TABLE(LayersMain)

// At the end, one BIND line per control that edits a field: the selected
// layer's properties, committed on the layered fractal that merges them;
// the list makes the chosen layer current.
BIND(LayersMain, layers, BV_PICK, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LayerPick), NO_SETTING)
BIND(LayersMain, mergetype, BV_CHOICE, LAYER(mergeMode), "Layer Merge Type", EC_RECORD_THEN_RECALCULATE, 0, HOOK(Layer), NO_SETTING)
BIND(LayersMain, mask, BV_CHECK, LAYER(mask), "Change mask state", EC_RECALCULATE_IF_CHANGED, 0, HOOK(LayerMask), NO_SETTING)
BIND(LayersMain, factor, BV_DOUBLE, LAYER(opacity), "Layer Opacity", EC_RECALCULATE_IF_CHANGED, 0, HOOK(Layer), NO_SETTING)
BIND(LayersMain, left, BV_DOUBLE, LAYER(leftOffset), "Layer Position X", EC_RECALCULATE_IF_CHANGED, 0, HOOK(Layer), NO_SETTING)
BIND(LayersMain, bottom, BV_DOUBLE, LAYER(bottomOffset), "Layer Position Y", EC_RECALCULATE_IF_CHANGED, 0, HOOK(Layer), NO_SETTING)
