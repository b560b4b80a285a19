// The control tables of window 2400 (WID_PARM_ATTRACTOR), attractor parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(2400, AttractorMain)

GRID(AttractorParameterGrid,
     COLUMNS(L_2PX, L_20PX, L_12U, L_8U_W5, L_5PX),
     ROWS(L_6PX, L_6PX_1U, L_15PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_15PX, L_6PX_1U, L_15PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_15PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX))
GRID(AttractorViewGrid1,
     COLUMNS(L_2PX, L_2PX, L_12U, L_12U_W5, L_5PX, L_2PX, L_2PX),
     ROWS(L_2PX, L_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_2PX, L_5PX))
GRID(AttractorViewGrid2,
     COLUMNS(L_2PX, L_2PX, L_4U, L_4U, L_4U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_5PX, L_6U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_5PX, L_6U_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_6PX, L_2PX, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_6PX_1U, L_6PX, L_2PX, L_5PX))
GRID(AttractorLightGrid1,
     COLUMNS(L_2PX, L_22PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_28PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_0, L_30PX_1U, L_0, L_30PX_1U, L_0, L_6PX_1U, L_6PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_5PX))
GRID(AttractorLightGrid2,
     COLUMNS(L_2PX, L_22PX, L_22PX, L_8U, L_7U_W2, L_W5, L_6U, L_7U_W2, L_7PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_28PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_0, L_30PX_1U, L_0, L_30PX_1U, L_0, L_6PX_1U, L_6PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_5PX))
GRID(AttractorLightGrid3,
     COLUMNS(L_2PX, L_2PX, L_12U, L_12U_W5, L_5PX, L_2PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_28PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_0, L_30PX_1U, L_0, L_30PX_1U, L_0, L_6PX_1U, L_6PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_5PX))
GRID(AttractorLightGrid4,
     COLUMNS(L_2PX, L_22PX, L_6U, L_15U, L_3U, L_W5, L_5PX_5U, L_2PX, L_30PX, L_5PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_28PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_0, L_30PX_1U, L_0, L_30PX_1U, L_0, L_6PX_1U, L_6PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_5PX))
// The formula box has a row of its own, across the page: the width of a
// docked window holds a new attractor's own formula, "1. geometry (in
// AttractorConstructor.sfm)", there, its add and remove buttons go under it.
SLOT_GRID(AttractorFormulaGrid1,
          COLUMNS(L_2PX, L_8U, L_10U_W5, L_6U, L_10U_W5, L_5PX, L_22PX, L_16PX, L_22PX, L_2PX),
          ROWS(L_6PX, L_30PX, L_6PX, L_6PX_1U, L_2PX, L_22PX, L_5PX, L_6PX_1U, L_8PX, L_5PX, L_10PX, L_22PX, L_6PX, L_5PX),
          AttractorSlotRows[1], AttractorMain, tab, 3)
SLOT_GRID(AttractorFormulaGrid2,
          COLUMNS(L_10PX, L_4U_W5, L_10PX),
          ROWS(L_6PX, L_30PX, L_6PX, L_6PX_1U, L_2PX, L_22PX, L_5PX, L_6PX_1U, L_8PX, L_5PX, L_10PX, L_22PX, L_6PX, L_5PX),
          AttractorSlotRows[1], AttractorMain, tab, 3)
SLOT_GRID(AttractorColoringGrid1,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_5PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_6PX, L_6PX_1U, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_22PX, L_6PX),
          AttractorSlotRows[2], AttractorMain, tab, 4)
SLOT_GRID(AttractorColoringGrid2,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_2PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_2PX, L_6PX_1U, L_6PX_1U),
          AttractorSlotRows[2], AttractorMain, tab, 4)

PAGES(AttractorPages,
      PAGE(0, "&Parameter", AttractorParameter),
      PAGE(1, "&View", AttractorView),
      PAGE(2, "&Light", AttractorLight),
      PAGE(3, "&Formula", AttractorFormula),
      PAGE(4, "&Coloring", AttractorColoring))
ITEMS(AttractorWeightRadiusItems, "0", "1", "2", "3", "4", "5", "6")
ITEMS(AttractorOversampleItems, "1", "2", "3", "4", "5")
ITEMS(AttractorMappingItems, "None", "Linear", "Sqr", "Sqrt", "Cube", "CubeRoot", "Exp", "Log", "Sin", "ArcTan")
ITEMS(AttractorSpeedItems, "0.01", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50")
ITEMS(AttractorOffsetItems, "0", "50", "100", "150", "200", "250")
ITEMS(AttractorSmoothItems, "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1")

// The main table.
TABLE(AttractorMain, 2400)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 2401, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(AttractorPages), NO_TAB, "_P_V_L_F_C",
    "The pages of the fractal's parameters. Each page shows one part of them; the pages that belong to a formula also list the formula's own parameters below their fixed controls.")
END_TABLE(AttractorMain)

// The page 0 "&Parameter".
TABLE(AttractorParameter, 2400)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, renderMode, 2437, 0, "&Render Mode",
    AttractorParameterGrid, CELL(3, 1, 1, 1), 0, 0, 0, ITEMS_OF(g_AttractorRenderModeNames), ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "How the attractor's points are rendered: as glowing gas, as a flame, as plasma or as a solid surface.")
ROW(CT_NUMBEREDIT, NK_INTEGER, previewPixels, 2440, 0, "Preview Pixels",
    AttractorParameterGrid, CELL(3, 3, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The number of points drawn for the quick preview.")
ROW(CT_NUMBEREDIT, NK_REAL, threshold, 2439, 0, "&Threshold",
    AttractorParameterGrid, CELL(3, 5, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The density below which a pixel stays empty.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, weightRadius, 2438, 0, "&Weight Radius",
    AttractorParameterGrid, CELL(3, 7, 1, 1), 0, 0, 0, ITEMS_OF(AttractorWeightRadiusItems), ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The radius over which each point is spread, in pixels.")
ROW(CT_NUMBEREDIT, NK_REAL, roughness, 2466, 0, "&Roughness",
    AttractorParameterGrid, CELL(3, 9, 1, 1), 0, 0, 100, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "How rough the solid surface looks (solid mode only).")
ROW(CT_NUMBEREDIT, NK_REAL, opacity, 2467, 0, "&Opacity",
    AttractorParameterGrid, CELL(3, 11, 1, 1), 0, 0, 1000, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "How opaque the points are (plasma and solid modes).")
ROW(CT_NUMBEREDIT, NK_REAL, gamma, 2468, 0, "&Gamma",
    AttractorParameterGrid, CELL(3, 13, 1, 1), 0, 0, 100, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The gamma correction of the picture.")
ROW(CT_NUMBEREDIT, NK_REAL, contrast, 2469, 0, "&Contrast",
    AttractorParameterGrid, CELL(3, 15, 1, 1), 0, 0, 100, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The contrast of the picture.")
ROW(CT_NUMBEREDIT, NK_REAL, brightness, 2470, 0, "&Brightness",
    AttractorParameterGrid, CELL(3, 17, 1, 1), 0, 0, 100, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The brightness of the flame (flame mode only).")
ROW(CT_NUMBEREDIT, NK_REAL, whitelevel, 2471, 0, "&Whitelevel",
    AttractorParameterGrid, CELL(3, 19, 1, 1), 0, 0, 1000, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The density that shows as full white (flame mode only).")
ROW(CT_NUMBEREDIT, NK_REAL, filterRadius, 2473, 0, "&Filter radius",
    AttractorParameterGrid, CELL(3, 21, 1, 1), 0, 0, 100, NO_EXTRA, ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "The radius of the filter that smooths the picture, in pixels.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, oversample, 2472, 0, "O&versample",
    AttractorParameterGrid, CELL(3, 23, 1, 1), 0, 0, 0, ITEMS_OF(AttractorOversampleItems), ON_TAB(AttractorMain, tab, 0), NO_KEYS,
    "How many samples are taken per pixel in each direction: more samples give smoother edges.")
END_TABLE(AttractorParameter)

// The page 1 "&View".
TABLE(AttractorView, 2400)
ROW(CT_NUMBERSLIDER, NK_REAL, horizontal, 2402, TRACK_ID(2402), "&horizontal",
    AttractorViewGrid1, CELL(3, 3, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "Moves the observer round horizontally, in degrees. The thumb returns to the middle after each move.")
ROW(CT_NUMBERSLIDER, NK_REAL, vertical, 2404, TRACK_ID(2404), "&vertical",
    AttractorViewGrid1, CELL(3, 5, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "Moves the observer round vertically, in degrees. The thumb returns to the middle after each move.")
ROW(CT_NUMBERSLIDER, NK_REAL, distance, 2408, TRACK_ID(2408), "&Distance",
    AttractorViewGrid1, CELL(3, 7, 1, 1), FIELD_WIDTH(8, 7), 0, 3600, SLIDER(kDistanceSlider), ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "Moves the observer nearer or farther, in per cent of the present distance.")
ROW(CT_NUMBERSLIDER, NK_REAL, rotation, 2406, TRACK_ID(2406), "&Rotation",
    AttractorViewGrid1, CELL(3, 9, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "Turns the view about the line of sight, in degrees.")
ROW(CT_GROUPFRAME, 0, observer, 32766, 0, "Observer",
    AttractorViewGrid1, CELL(1, 1, 5, 11), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, viewPointX, 2410, 0, "&x",
    AttractorViewGrid2, CELL(3, 15, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The x coordinate of the view point, the point the observer looks at.")
ROW(CT_NUMBEREDIT, NK_REAL, viewPointY, 2411, 0, "&y",
    AttractorViewGrid2, CELL(3, 17, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The y coordinate of the view point.")
ROW(CT_NUMBEREDIT, NK_REAL, viewPointZ, 2412, 0, "&z",
    AttractorViewGrid2, CELL(3, 19, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The z coordinate of the view point.")
ROW(CT_GROUPFRAME, 0, viewPoint, 32766, 0, "View Point",
    AttractorViewGrid2, CELL(1, 13, 6, 9), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, fieldOfView, 2413, 0, "",
    AttractorViewGrid2, CELL(3, 25, 2, 1), 0, 0, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), "&P",
    "The opening angle of the view in degrees (Alt+P).")
ROW(CT_GROUPFRAME, 0, fieldView, 32766, 0, "&Field of View",
    AttractorViewGrid2, CELL(1, 23, 6, 5), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, followObject, 2420, 0, "&Follow Object",
    AttractorViewGrid2, CELL(10, 25, 7, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "When checked, the view point follows the centre of the attractor as it changes.")
ROW(CT_NUMBEREDIT, NK_REAL, observerX, 2414, 0, "",
    AttractorViewGrid2, CELL(10, 15, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The x coordinate of the observer.")
ROW(CT_NUMBEREDIT, NK_REAL, observerY, 2415, 0, "",
    AttractorViewGrid2, CELL(10, 17, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The y coordinate of the observer.")
ROW(CT_NUMBEREDIT, NK_REAL, observerZ, 2416, 0, "",
    AttractorViewGrid2, CELL(10, 19, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The z coordinate of the observer.")
ROW(CT_NUMBEREDIT, NK_REAL, topX, 2417, 0, "",
    AttractorViewGrid2, CELL(16, 15, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The x component of the direction that is up in the picture.")
ROW(CT_NUMBEREDIT, NK_REAL, topY, 2418, 0, "",
    AttractorViewGrid2, CELL(16, 17, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The y component of the direction that is up in the picture.")
ROW(CT_NUMBEREDIT, NK_REAL, topZ, 2419, 0, "",
    AttractorViewGrid2, CELL(16, 19, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    "The z component of the direction that is up in the picture.")
ROW(CT_GROUPFRAME, 0, observer2, 32766, 0, "Observer",
    AttractorViewGrid2, CELL(8, 13, 5, 9), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, top, 32766, 0, "Top",
    AttractorViewGrid2, CELL(14, 13, 5, 9), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 1), NO_KEYS,
    NO_HELP)
END_TABLE(AttractorView)

// The page 2 "&Light".
TABLE(AttractorLight, 2400)
ROW(CT_BITMAPBUTTON, 0, selectLight1, 2443, LIGHT_ON_BITMAP, "Select Light 1\nShortcut: ALT+1",
    AttractorLightGrid1, CELL(2, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&1",
    "Selects light 1 for editing; a lit bulb marks a light that shines (Alt+1).")
ROW(CT_BITMAPBUTTON, 0, selectLight2, 2444, LIGHT_OFF_BITMAP, "Select Light 2\nShortcut: ALT+2",
    AttractorLightGrid1, CELL(3, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&2",
    "Selects light 2 for editing; a lit bulb marks a light that shines (Alt+2).")
ROW(CT_BITMAPBUTTON, 0, selectLight3, 2445, LIGHT_ON_BITMAP, "Select Light 3\nShortcut: ALT+3",
    AttractorLightGrid1, CELL(4, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&3",
    "Selects light 3 for editing; a lit bulb marks a light that shines (Alt+3).")
ROW(CT_BITMAPBUTTON, 0, selectLight4, 2446, LIGHT_OFF_BITMAP, "Select Light 4\nShortcut: ALT+4",
    AttractorLightGrid1, CELL(5, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&4",
    "Selects light 4 for editing; a lit bulb marks a light that shines (Alt+4).")
ROW(CT_BITMAPBUTTON, 0, selectLight5, 2447, LIGHT_ON_BITMAP, "Select Light 5\nShortcut: ALT+5",
    AttractorLightGrid1, CELL(6, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&5",
    "Selects light 5 for editing; a lit bulb marks a light that shines (Alt+5).")
ROW(CT_BITMAPBUTTON, 0, selectLight6, 2448, LIGHT_OFF_BITMAP, "Select Light 6\nShortcut: ALT+6",
    AttractorLightGrid1, CELL(7, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&6",
    "Selects light 6 for editing; a lit bulb marks a light that shines (Alt+6).")
ROW(CT_BITMAPBUTTON, 0, selectLight7, 2449, LIGHT_ON_BITMAP, "Select Light 7\nShortcut: ALT+7",
    AttractorLightGrid1, CELL(8, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&7",
    "Selects light 7 for editing; a lit bulb marks a light that shines (Alt+7).")
ROW(CT_BITMAPBUTTON, 0, selectLight8, 2450, LIGHT_OFF_BITMAP, "Select Light 8\nShortcut: ALT+8",
    AttractorLightGrid1, CELL(9, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), "&8",
    "Selects light 8 for editing; a lit bulb marks a light that shines (Alt+8).")
ROW(CT_CHECKBOX, 0, lightEnabled, 2451, 0, "&Enabled",
    AttractorLightGrid2, CELL(2, 5, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "Switches the selected light on or off.")
ROW(CT_CHECKBOX, 0, shadow, 2452, 0, "&Shadow",
    AttractorLightGrid2, CELL(3, 7, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "Lets the selected light cast shadows.")
ROW(CT_CHECKBOX, 0, relative, 2480, 0, "&Relative",
    AttractorLightGrid2, CELL(3, 9, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "When checked, the light moves with the observer; otherwise it stays in place in the scene.")
ROW(CT_NUMBEREDIT, NK_REAL, posX, 2459, 0, "Pos X",
    AttractorLightGrid2, CELL(7, 5, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The x position of the selected light.")
ROW(CT_NUMBEREDIT, NK_REAL, posY, 2460, 0, "Pos Y",
    AttractorLightGrid2, CELL(7, 7, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The y position of the selected light.")
ROW(CT_NUMBEREDIT, NK_REAL, posZ, 2461, 0, "Pos Z",
    AttractorLightGrid2, CELL(7, 9, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The z position of the selected light.")
ROW(CT_NUMBERSLIDER, NK_REAL, horizontal, 2474, TRACK_ID(2474), "&horizontal",
    AttractorLightGrid3, CELL(3, 11, 1, 1), FIELD_WIDTH(8, 7), -180, 180, SLIDER(kLightHorizontalSlider), ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "Turns the selected light round horizontally, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, vertical, 2476, TRACK_ID(2476), "&vertical",
    AttractorLightGrid3, CELL(3, 13, 1, 1), FIELD_WIDTH(8, 7), -90, 90, SLIDER(kLightVerticalSlider), ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "Raises or lowers the selected light, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, distance, 2478, TRACK_ID(2478), "&Distance [%]",
    AttractorLightGrid3, CELL(3, 15, 1, 1), FIELD_WIDTH(8, 7), 0, 3600, SLIDER(kDistanceSlider), ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "Moves the selected light nearer or farther, in per cent of its distance.")
ROW(CT_SECTIONHEADER, 0, sectionHeader, 2489, 0, "",
    AttractorLightGrid4, CELL(1, 17, 8, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "Opens or closes the colour settings of the light.")
ROW(CT_NUMBERSLIDER, NK_REAL, colorIntensity, 2453, TRACK_ID(2453), "&Color",
    AttractorLightGrid4, CELL(3, 19, 4, 1), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kLinearSlider), ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The strength of the diffuse light.")
ROW(CT_COLORSELECTOR, 0, diffuseColor, 2455, 0, "Diffuse",
    AttractorLightGrid4, CELL(8, 19, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The colour of the diffuse light. Click to choose it.")
ROW(CT_NUMBERSLIDER, NK_REAL, specularIntensity, 2456, TRACK_ID(2456), "&Specular",
    AttractorLightGrid4, CELL(3, 21, 4, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The strength of the specular highlights.")
ROW(CT_COLORSELECTOR, 0, specularColor, 2458, 0, "Specular",
    AttractorLightGrid4, CELL(8, 21, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The colour of the specular highlights. Click to choose it.")
ROW(CT_NUMBEREDIT, NK_REAL, ambient, 2462, 0, "Ambient",
    AttractorLightGrid2, CELL(4, 23, 1, 1), 0, 0, 1, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The share of light that reaches every part of the surface, 0 to 1.")
ROW(CT_NUMBEREDIT, NK_REAL, diffuse, 2463, 0, "Diffuse",
    AttractorLightGrid2, CELL(4, 25, 1, 1), 0, 0, 1, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "The share of light the surface scatters in every direction, 0 to 1.")
ROW(CT_NUMBEREDIT, NK_REAL, shiny, 2464, 0, "Shiny",
    AttractorLightGrid2, CELL(4, 27, 1, 1), 0, 0, 20, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "How small and sharp the highlights are.")
ROW(CT_NUMBEREDIT, NK_REAL, reflection, 2465, 0, "Reflection",
    AttractorLightGrid2, CELL(4, 29, 1, 1), 0, 0, 1e+20, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    "How strongly the surface mirrors its surroundings.")
ROW(CT_GROUPFRAME, 0, light, 32766, 0, "Light",
    AttractorLightGrid2, CELL(1, 1, 8, 31), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 2), NO_KEYS,
    NO_HELP)
END_TABLE(AttractorLight)

// The page 3 "&Formula".
TABLE(AttractorFormula, 2400)
ROW(CT_NUMBERSLIDER, NK_REAL, iterations, 2423, TRACK_ID(2423), "&Iter [M]",
    AttractorFormulaGrid1, CELL(2, 1, 7, 1), FIELD_WIDTH(8, 12), 0, 1e+10, SLIDER(kIterationSlider), ON_TAB(AttractorMain, tab, 3), NO_KEYS,
    "The number of points drawn, in millions. Drag to scale the value, or type it.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, formula, 2481, 0, "&Formula",
    AttractorFormulaGrid1, CELL(2, 3, 7, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), NO_KEYS,
    "The iteration formulas of the attractor; each point is moved by one of them, chosen at random by their weights. Select one to edit it.")
ROW(CT_IMAGEBUTTON, 0, addFormula, 2485, UI_IMAGE(6001), "Add an iteration formula\nShortcut: ALT + \"+\"",
    AttractorFormulaGrid1, CELL(6, 5, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), "&+",
    "Adds an iteration formula: the formula browser opens to choose it (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, removeFormula, 2486, UI_IMAGE(6019), "Remove current iteration formula\nShortcut: ALT + \"-\"",
    AttractorFormulaGrid1, CELL(8, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), "&-",
    "Removes the selected iteration formula; the last one cannot be removed (Alt+minus).")
ROW(CT_NUMBEREDIT, NK_REAL, weight, 2482, 0, "Weight",
    AttractorFormulaGrid1, CELL(2, 7, 1, 1), 0, 0, 20000, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), NO_KEYS,
    "How often the selected formula is chosen compared with the others.")
ROW(CT_NUMBEREDIT, NK_REAL, color, 2483, 0, "Color",
    AttractorFormulaGrid1, CELL(4, 7, 1, 1), 0, 0, 20000, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), NO_KEYS,
    "The colour value the selected formula gives its points.")
ROW(CT_CHECKBOX, 0, hide, 2484, 0, "&Hide",
    AttractorFormulaGrid1, CELL(6, 7, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), NO_KEYS,
    "Hides the points of the selected formula: they still move the orbit but are not drawn.")
ROW(CT_SECTIONHEADER, 0, formulaHeader, 2490, 0, "",
    AttractorFormulaGrid2, CELL(1, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), NO_KEYS,
    "Opens or closes the transformations of the selected formula.")
ROW(CT_NUMBERSLIDER, NK_REAL, formulaSlider, 2487, TRACK_ID(2487), "",
    AttractorFormulaGrid1, CELL(1, 11, 5, 1), FIELD_WIDTH(8, 7), 0, 100, SLIDER(kLinearSlider), ON_TAB(AttractorMain, tab, 3), NO_KEYS,
    "The share of the selected formula's colour in the colour of its points.")
ROW(CT_IMAGEBUTTON, 0, search, 2442, UI_IMAGE(6020), "Search\nShortcut: ALT + \"S\"",
    AttractorFormulaGrid1, CELL(6, 11, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 3), "&S",
    "Searches for parameter values that give an attractor rather than a cloud or a point (Alt+S).")
END_TABLE(AttractorFormula)

// The page 4 "&Coloring".
TABLE(AttractorColoring, 2400)
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    AttractorColoringGrid1, CELL(1, 1, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, selectColoring, 2436, UI_IMAGE(6018), "Select coloring formula\nShortcut: ALT + \"+\"",
    AttractorColoringGrid1, CELL(11, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 4), "&+",
    "Chooses the colouring formula from the formula browser (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, removeColoring, 2426, UI_IMAGE(6019), "Remove coloring formula\nShortcut: ALT + \"-\"",
    AttractorColoringGrid2, CELL(11, 2, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 4), "&-",
    "Removes the colouring formula, so that the pixels it colours get the solid colour (Alt+minus).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, mapping, 2431, 0, "&Mapping",
    AttractorColoringGrid1, CELL(2, 3, 4, 1), 0, 0, 0, ITEMS_OF(AttractorMappingItems), ON_TAB(AttractorMain, tab, 4), NO_KEYS,
    "How the value of the colouring formula is mapped to the palette before speed and acceleration apply: none, linear, square, square root, cube, cube root, exponential, logarithm, sine or arc tangent.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, speed, 2427, 0, "&Speed",
    AttractorColoringGrid1, CELL(2, 5, 4, 1), 0, 0, 0, ITEMS_OF(AttractorSpeedItems), ON_TAB(AttractorMain, tab, 4), NO_KEYS,
    "How fast the colours run through the palette as the value grows. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, accel, 2428, 0, "&Accel",
    AttractorColoringGrid1, CELL(8, 5, 4, 1), 0, 0, 0, ITEMS_OF(AttractorSpeedItems), ON_TAB(AttractorMain, tab, 4), NO_KEYS,
    "How much the colour speed grows with the value. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, offset, 2430, 0, "&Offset",
    AttractorColoringGrid1, CELL(2, 7, 4, 1), 0, 0, 0, ITEMS_OF(AttractorOffsetItems), ON_TAB(AttractorMain, tab, 4), NO_KEYS,
    "The palette entry the colouring starts at (0 to 251). Choose a value or type your own.")
ROW(CT_CHECKBOX, 0, wrapAround, 2432, 0, "&Wrap around",
    AttractorColoringGrid1, CELL(7, 7, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 4), NO_KEYS,
    "When checked, colours past the end of the palette start again from its beginning; otherwise they stay at the last colour.")
ROW(CT_COLORSELECTOR, 0, solidColor, 2433, 0, "Solid &Color",
    AttractorColoringGrid1, CELL(3, 9, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 4), "&C",
    "The solid colour of the points when no colouring formula is chosen (Alt+C).")
ROW(CT_COLORSELECTOR, 0, background, 2434, 0, "&Background",
    AttractorColoringGrid1, CELL(3, 11, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 4), "&B",
    "The colour of the background (Alt+B).")
ROW(CT_COMBOBOX, CBS_DROPDOWN, smooth, 2429, 0, "Smoo&th",
    AttractorColoringGrid1, CELL(8, 9, 4, 1), 0, 0, 0, ITEMS_OF(AttractorSmoothItems), ON_TAB(AttractorMain, tab, 4), NO_KEYS,
    "How much neighbouring colours are blended (0: hard steps, 1: fully smooth). Choose a value or type your own.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 2435, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    AttractorColoringGrid1, CELL(11, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AttractorMain, tab, 4), "&H",
    "Shows the help of the colouring formula in use (Alt+H).")
END_TABLE(AttractorColoring)

BIND(AttractorParameter, renderMode, BV_CHOICE, AT(RenderMode), "Render Mode", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(RenderMode), NO_SETTING)
BIND(AttractorParameter, previewPixels, BV_INT, AT(PreviewPixels), "Preview Pixels", EC_RECORD_THEN_RECOLOUR, 0, HOOK(PreviewPixels), NO_SETTING)
BIND(AttractorParameter, threshold, BV_DOUBLE, AT(weightThreshold), "Weight Threshold", EC_RECORD_ONLY, 0, HOOK(EightDecimals), NO_SETTING)
BIND(AttractorParameter, weightRadius, BV_CHOICE, AT(weightRadius), "Weight Radius", EC_CALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorParameter, roughness, BV_DOUBLE, AT(Roughness), "Roughness", EC_RECORD_ONLY, 0, HOOK(EightDecimals), NO_SETTING)
BIND(AttractorParameter, opacity, BV_DOUBLE, AT(opacity), "Opacity", EC_RECORD_ONLY, 0, HOOK(TwoDecimals), NO_SETTING)
BIND(AttractorParameter, gamma, BV_DOUBLE, AT(Gamma), "Gamma", EC_RECORD_ONLY, 0, HOOK(TwoDecimals), NO_SETTING)
BIND(AttractorParameter, contrast, BV_DOUBLE, AT(Contrast), "Contrast", EC_RECORD_ONLY, 0, HOOK(TwoDecimals), NO_SETTING)
BIND(AttractorParameter, brightness, BV_DOUBLE, AT(Brightness), "Brightness", EC_RECORD_ONLY, 0, HOOK(TwoDecimals), NO_SETTING)
BIND(AttractorParameter, whitelevel, BV_DOUBLE, AT(WhiteLevel), "White Level", EC_RECORD_ONLY, 0, HOOK(TwoDecimals), NO_SETTING)
BIND(AttractorParameter, filterRadius, BV_DOUBLE, AT(FilterRadius), "Filter radius", EC_RECORD_THEN_RECOLOUR, 0, HOOK(TwoDecimals), NO_SETTING)
BIND(AttractorParameter, oversample, BV_CHOICE, AT(Oversample), "Oversample", EC_RECORD_THEN_RECALCULATE, 0, HOOK(Oversample), NO_SETTING)
BIND(AttractorView, viewPointX, BV_DOUBLE, AT(Viewpoint_x), "View Point", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, viewPointY, BV_DOUBLE, AT(Viewpoint_y), "View Point", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, viewPointZ, BV_DOUBLE, AT(Viewpoint_z), "View Point", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, fieldOfView, BV_DOUBLE, AT(FieldOfView), "Field of View", EC_CALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorView, followObject, BV_BYTE_CHECK, AT(followObject), "Follow object", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorView, observerX, BV_DOUBLE, AT(Obs_x), "Observer", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, observerY, BV_DOUBLE, AT(Obs_y), "Observer", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, observerZ, BV_DOUBLE, AT(Obs_z), "Observer", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, topX, BV_DOUBLE, AT(top_x), "Top vector", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, topY, BV_DOUBLE, AT(top_y), "Top vector", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorView, topZ, BV_DOUBLE, AT(top_z), "Top vector", EC_CALCULATE_IF_CHANGED, 0, HOOK(Camera), NO_SETTING)
BIND(AttractorFormula, iterations, BV_DOUBLE, AT(Maxiter), "Max. Iterations", EC_LIVE_RECALCULATE, 0, NO_HOOK, NO_SETTING)
BIND(AttractorFormula, formula, BV_CHOICE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(CurrentFormula), NO_SETTING)
BIND(AttractorFormula, removeFormula, BV_PRESS, NO_FIELD, "Iteration formulas", EC_RECALCULATE_IF_CHANGED, 0, HOOK(RemoveFormula), NO_SETTING)
BIND(AttractorFormula, weight, BV_DOUBLE, AT_FORMULA(weight), "Iteration Weight", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorFormula, color, BV_DOUBLE, AT_FORMULA(colour), "Iteration Color", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorFormula, hide, BV_CHECK, NO_FIELD, "Iteration formulas", EC_RECALCULATE_IF_CHANGED, 0, HOOK(HideFormula), NO_SETTING)
BIND(AttractorFormula, formulaSlider, BV_DOUBLE, AT(Randomness), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(AttractorFormula, search, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Search), NO_SETTING)
BIND(AttractorColoring, mapping, BV_CHOICE, AT(Transfer), "Mapping", EC_INSIDE_COLOURING, EF_FIXED_IN_ANIMATION, HOOK(ColouringMapping), NO_SETTING)
BIND(AttractorColoring, speed, BV_TYPED_NUMBER, AT(Density), "Density", EC_INSIDE_COLOURING, 0, NO_HOOK, NO_SETTING)
BIND(AttractorColoring, accel, BV_TYPED_NUMBER, AT(Accel), "Acceleration", EC_INSIDE_COLOURING, 0, NO_HOOK, NO_SETTING)
BIND(AttractorColoring, offset, BV_TYPED_NUMBER, AT(Offset), "Gradient Offset", EC_RECORD_THEN_CALCULATE, 0, HOOK(Offset), NO_SETTING, "Offset")
BIND(AttractorColoring, wrapAround, BV_CHECK, AT(WrapAround), "Wrap palette", EC_RECORD_THEN_CALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(AttractorColoring, smooth, BV_TYPED_NUMBER, AT(Smooth), "Smooth", EC_INSIDE_COLOURING, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, selectLight1, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 0)
BIND(AttractorLight, selectLight2, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 1)
BIND(AttractorLight, selectLight3, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 2)
BIND(AttractorLight, selectLight4, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 3)
BIND(AttractorLight, selectLight5, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 4)
BIND(AttractorLight, selectLight6, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 5)
BIND(AttractorLight, selectLight7, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 6)
BIND(AttractorLight, selectLight8, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 7)
BIND(AttractorLight, lightEnabled, BV_BYTE_CHECK, LIGHT(enabled), "Light On/Off", EC_RECOLOUR_IF_CHANGED, 0, HOOK(ShowPageAgain), NO_SETTING)
BIND(AttractorLight, shadow, BV_BYTE_CHECK, LIGHT(shadow), "Shadow On/Off", EC_RECALCULATE_IF_CHANGED, EF_STOP, NO_HOOK, NO_SETTING)
BIND(AttractorLight, relative, BV_BYTE_CHECK, LIGHT(relative), "Light Relative", EC_RECOLOUR_IF_CHANGED, 0, HOOK(RelativeLight), NO_SETTING)
BIND(AttractorLight, posX, BV_DOUBLE, LIGHT_AXIS(0), "Light Position", EC_LIVE_RECALCULATE, 0, HOOK(LightPosition), NO_SETTING)
BIND(AttractorLight, posY, BV_DOUBLE, LIGHT_AXIS(1), "Light Position", EC_LIVE_RECALCULATE, 0, HOOK(LightPosition), NO_SETTING)
BIND(AttractorLight, posZ, BV_DOUBLE, LIGHT_AXIS(2), "Light Position", EC_LIVE_RECALCULATE, 0, HOOK(LightPosition), NO_SETTING)
BIND(AttractorLight, horizontal, BV_DOUBLE, LIGHT(position), "Light Position", EC_LIVE_RECALCULATE, 0, HOOK(LightAngle), NO_SETTING, NO_LABEL, 0)
BIND(AttractorLight, vertical, BV_DOUBLE, LIGHT(position), "Light Position", EC_LIVE_RECALCULATE, 0, HOOK(LightAngle), NO_SETTING, NO_LABEL, 1)
BIND(AttractorLight, colorIntensity, BV_DOUBLE, LIGHT(intensity), "Light Intensity", EC_LIVE_RECOLOUR, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, diffuseColor, BV_SWATCH, LIGHT(colour), "Light Color", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, specularIntensity, BV_DOUBLE, LIGHT(specularStrength), "Light Specular Intensity", EC_LIVE_RECOLOUR, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, specularColor, BV_SWATCH, LIGHT(specular), "Light Specular", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, ambient, BV_DOUBLE, LIGHT(ambient), "Light Ambient", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, diffuse, BV_DOUBLE, LIGHT(diffuse), "Light Diffuse", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, shiny, BV_DOUBLE, LIGHT(shiny), "Light Shiny", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorLight, reflection, BV_DOUBLE, LIGHT(reflection), "Light Reflection", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorColoring, solidColor, BV_SWATCH, AT(SolidColor), "Solid Color", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(AttractorColoring, background, BV_SWATCH, AT(BackgroundColor), "Background Color", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
