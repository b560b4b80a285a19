// The control tables of window 470 (WID_ZOOM), zoom: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(470, ZoomMain)

GRID(ZoomMainGrid2,
     COLUMNS(L_2PX, L_6U, L_12U_W5, L_5PX, L_2PX),
     ROWS(L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_6PX_1U, L_6PX))
GRID(ZoomMainGrid3,
     COLUMNS(L_W5, L_10U, L_20PX, L_10U, L_6PX),
     ROWS(L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_6PX_1U, L_6PX))

PAGES(ZoomPages,
      CODE_PAGE(0, "."))

// The main table.
TABLE(ZoomMain, 470)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(ZoomPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBERSLIDER, NK_REAL, h, 471, TRACK_ID(471), "H",
    ZoomMainGrid2, CELL(2, 1, 1, 1), FIELD_WIDTH(8, 7), -180, 180, SLIDER(kLinearSlider), ON_TAB(ZoomMain, frameTab, 0), NO_KEYS,
    "Turns the zoomed area horizontally, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, v, 473, TRACK_ID(473), "V",
    ZoomMainGrid2, CELL(2, 3, 1, 1), FIELD_WIDTH(8, 7), -90, 90, SLIDER(kLinearSlider), ON_TAB(ZoomMain, frameTab, 0), NO_KEYS,
    "Tilts the zoomed area vertically, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, r, 475, TRACK_ID(475), "R",
    ZoomMainGrid2, CELL(2, 5, 1, 1), FIELD_WIDTH(8, 7), -180, 180, SLIDER(kLinearSlider), ON_TAB(ZoomMain, frameTab, 0), NO_KEYS,
    "Turns the zoomed area about its centre, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, radius, 479, TRACK_ID(479), "Radius",
    ZoomMainGrid2, CELL(2, 7, 1, 1), FIELD_WIDTH(8, 7), -1000, 1000, SLIDER(kLinearSlider), ON_TAB(ZoomMain, frameTab, 0), NO_KEYS,
    "The radius of the zoom.")
ROW(CT_NUMBERSLIDER, NK_REAL, alpha, 477, TRACK_ID(477), "Alpha",
    ZoomMainGrid2, CELL(2, 9, 1, 1), FIELD_WIDTH(8, 7), 0, 100, SLIDER(kLinearSlider), ON_TAB(ZoomMain, frameTab, 0), NO_KEYS,
    "The opacity of the zoom rectangle shown over the picture, in per cent.")
ROW(CT_BUTTON, 0, ok, 481, 0, "&Ok",
    ZoomMainGrid3, CELL(1, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(ZoomMain, frameTab, 0), NO_KEYS,
    "Zooms to the area shown.")
ROW(CT_BUTTON, 0, cancel, 482, 0, "&Cancel",
    ZoomMainGrid3, CELL(3, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(ZoomMain, frameTab, 0), NO_KEYS,
    "Closes the window without zooming.")
END_TABLE(ZoomMain)

// What the sliders and buttons do, by table and row name: a slider's choice
// names its angle or the opacity (ZoomSlider), each press names its hook.
BIND(ZoomMain, h, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(CameraSlider), NO_SETTING, NO_LABEL, ZOOM_HORIZONTAL)
BIND(ZoomMain, v, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(CameraSlider), NO_SETTING, NO_LABEL, ZOOM_VERTICAL)
BIND(ZoomMain, r, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(CameraSlider), NO_SETTING, NO_LABEL, ZOOM_ROLL)
BIND(ZoomMain, alpha, BV_DOUBLE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(CameraSlider), NO_SETTING, NO_LABEL, ZOOM_OPACITY)
BIND(ZoomMain, ok, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(CameraOk), NO_SETTING)
BIND(ZoomMain, cancel, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(CameraCancel), NO_SETTING)
