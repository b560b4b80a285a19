// The control tables of window 1200 (WID_PARM_QUATERNION), quaternion parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.

WINDOW(1200, QuaternionMain)

GRID(QuaternionParameterGrid1,
     COLUMNS(L_2PX, L_2PX, L_5PX, L_12U_W5, L_5PX, L_2PX, L_10PX, L_2PX, L_5PX, L_12U_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_1U, L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_5PX, L_2PX, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_2PX, L_2PX))
GRID(QuaternionParameterGrid2,
     COLUMNS(L_2PX, L_2PX, L_10U, L_2U, L_W5, L_5PX, L_2PX, L_10PX, L_2PX, L_10U, L_2U, L_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_2PX, L_1U, L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_5PX, L_2PX, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_2PX, L_2PX))
GRID(QuaternionViewGrid,
     COLUMNS(L_7U_W2),
     ROWS(L_0, L_0))
GRID(QuaternionObserverPanelGrid1,
     COLUMNS(L_2PX, L_2PX, L_4U, L_4U, L_4U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_5PX, L_6U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_5PX, L_12U_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX))
GRID(QuaternionObserverPanelGrid2,
     COLUMNS(L_2PX, L_2PX, L_12U, L_12U_W5, L_5PX, L_2PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX, L_30PX_1U, L_6PX))
GRID(QuaternionPositionPanelGrid,
     COLUMNS(L_2PX, L_2PX, L_4U, L_4U, L_4U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_5PX, L_6U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_5PX, L_6U_W5, L_5PX, L_2PX, L_5PX),
     ROWS(L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_0, L_6PX_1U, L_0, L_6PX_1U, L_6PX, L_2PX, L_5PX))
GRID(QuaternionProjectionPanelGrid,
     COLUMNS(L_2PX, L_2PX, L_2PX, L_4U, L_4U, L_4U_W5, L_5PX, L_2PX, L_5PX, L_2PX, L_2PX, L_10U, L_24PX, L_2PX, L_24PX, L_W5, L_5PX, L_2PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_24PX, L_6PX, L_2PX, L_0, L_6PX_1U, L_0, L_6PX_1U, L_5PX, L_2PX, L_5PX))
GRID(QuaternionLightModelPanelGrid,
     COLUMNS(L_2PX, L_22PX, L_12U_W5, L_5PX, L_12U_W5, L_22PX, L_2PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_1U, L_6PX))
GRID(QuaternionLightPanelGrid1,
     COLUMNS(L_2PX, L_22PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX),
     ROWS(L_6PX_1U, L_2PX, L_28PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_0, L_30PX_1U, L_0, L_30PX_1U, L_6PX))
GRID(QuaternionLightPanelGrid2,
     COLUMNS(L_2PX, L_22PX, L_22PX, L_8U, L_7U_W2, L_W5, L_6U, L_7U_W2, L_7PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_28PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_0, L_30PX_1U, L_0, L_30PX_1U, L_6PX))
GRID(QuaternionLightPanelGrid3,
     COLUMNS(L_2PX, L_2PX, L_12U, L_12U_W5, L_5PX, L_2PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_28PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_0, L_30PX_1U, L_0, L_30PX_1U, L_6PX))
GRID(QuaternionSettingsColorPanelGrid1,
     COLUMNS(L_2PX, L_22PX, L_8U, L_12U_W5, L_5PX, L_12U_W5, L_5PX, L_2PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_1U, L_6PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX))
GRID(QuaternionSettingsColorPanelGrid2,
     COLUMNS(L_2PX, L_22PX, L_6U, L_15U, L_3U, L_W5, L_5PX_5U, L_2PX, L_30PX, L_5PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_1U, L_6PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX))
GRID(QuaternionSettingsColorPanelGrid3,
     COLUMNS(L_2PX, L_22PX, L_22PX, L_8U, L_7U_W2, L_W5, L_6U, L_7U_W2, L_7PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_1U, L_6PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX))
GRID(QuaternionShadowPanelGrid,
     COLUMNS(L_2PX, L_22PX, L_22PX, L_8U, L_7U_W2, L_W5, L_6U, L_7U_W2, L_7PX, L_2PX),
     ROWS(L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX))
GRID(QuaternionAmbientOcclusionPanelGrid,
     COLUMNS(L_2PX, L_22PX, L_22PX, L_8U, L_7U_W2, L_W5, L_6U, L_7U_W2, L_7PX, L_2PX),
     ROWS(L_6PX_1U, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_2PX, L_2PX))
GRID(QuaternionFogPanelGrid,
     COLUMNS(L_2PX, L_22PX, L_22PX, L_8U, L_24PX, L_2PX, L_24PX, L_W2, L_W5, L_6U, L_24PX, L_2PX, L_24PX, L_W2, L_7PX, L_2PX),
     ROWS(L_6PX_1U, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_24PX, L_5PX, L_2PX, L_2PX))
SLOT_GRID(QuaternionTransformationGrid,
          COLUMNS(L_10PX, L_20PX, L_16PX, L_6PX, L_36PX, L_10PX, L_20PX_15U_W5, L_22PX, L_2PX),
          ROWS(L_2PX, L_30PX, L_6PX, L_30PX, L_6PX, L_20PX, L_4U, L_6PX, L_20PX, L_6PX),
          QuaternionSlotRows[0], QuaternionMain, tab, 3)
SLOT_GRID(QuaternionFormulaGrid,
          COLUMNS(L_2PX, L_10U, L_8U, L_4U_W5, L_5PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_6PX, L_6PX_1U, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_5PX, L_22PX, L_5PX),
          QuaternionSlotRows[1], QuaternionMain, tab, 4)
SLOT_GRID(QuaternionColoringGrid1,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_5PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_6PX, L_6PX_1U, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_22PX, L_6PX),
          QuaternionSlotRows[2], QuaternionMain, tab, 5)
SLOT_GRID(QuaternionColoringGrid2,
          COLUMNS(L_8PX, L_8U, L_20PX_1U_W5, L_3U, L_5PX, L_22PX, L_6U, L_20PX, L_20PX, L_4U_W5, L_2PX, L_22PX, L_10PX, L_2PX),
          ROWS(L_2PX, L_6PX_1U, L_6PX_1U),
          QuaternionSlotRows[2], QuaternionMain, tab, 5)

PAGES(QuaternionPages,
      PAGE(0, "&Parameter", QuaternionParameter),
      PAGE(1, "&View", QuaternionView),
      PAGE(2, "&Light", QuaternionLight),
      PAGE(3, "&Transformation", QuaternionTransformation),
      PAGE(4, "&Formula", QuaternionFormula),
      PAGE(5, "&Coloring", QuaternionColoring))
ITEMS(QuaternionRotateAroundItems, "Viewpoint", "Observer")
ITEMS(QuaternionBackgroundDetectItems, "Off", "Standard", "Soft", "Extremly Soft")
ITEMS(QuaternionMappingItems, "None", "Linear", "Sqr", "Sqrt", "Cube", "CubeRoot", "Exp", "Log", "Sin", "ArcTan")
ITEMS(QuaternionSpeedItems, "0.01", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50")
ITEMS(QuaternionOffsetItems, "0", "50", "100", "150", "200", "250")
ITEMS(QuaternionSmoothItems, "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1")

// The main table.
TABLE(QuaternionMain, 1200)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 1201, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(QuaternionPages), NO_TAB, "_P_V_L_T_F_C",
    "The pages of the fractal's parameters. Each page shows one part of them; the pages that belong to a formula also list the formula's own parameters below their fixed controls.")
END_TABLE(QuaternionMain)

// The page 0 "&Parameter".
TABLE(QuaternionParameter, 1200)
ROW(CT_NUMBEREDIT, NK_REAL, normal0, 1202, 0, "",
    QuaternionParameterGrid1, CELL(3, 3, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), "&N",
    "Component x of the normal vector of the three-dimensional slice cut out of four-dimensional space (Alt+N).")
ROW(CT_NUMBEREDIT, NK_REAL, normal1, 1203, 0, "",
    QuaternionParameterGrid1, CELL(3, 5, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "Component y of the normal vector of the three-dimensional slice cut out of four-dimensional space.")
ROW(CT_NUMBEREDIT, NK_REAL, normal2, 1204, 0, "",
    QuaternionParameterGrid1, CELL(3, 7, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "Component z of the normal vector of the three-dimensional slice cut out of four-dimensional space.")
ROW(CT_NUMBEREDIT, NK_REAL, normal3, 1205, 0, "",
    QuaternionParameterGrid1, CELL(3, 9, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "Component w of the normal vector of the three-dimensional slice cut out of four-dimensional space.")
ROW(CT_GROUPFRAME, 0, normalVector, 32766, 0, "&Normal Vector",
    QuaternionParameterGrid1, CELL(1, 1, 5, 11), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, baseVector, 32766, 0, "&Base Vector",
    QuaternionParameterGrid1, CELL(7, 1, 5, 11), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, base0, 1206, 0, "",
    QuaternionParameterGrid1, CELL(9, 3, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), "&B",
    "Component x of the base vector: the point of four-dimensional space the slice passes through (Alt+B).")
ROW(CT_NUMBEREDIT, NK_REAL, base1, 1207, 0, "",
    QuaternionParameterGrid1, CELL(9, 5, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "Component y of the base vector: the point of four-dimensional space the slice passes through.")
ROW(CT_NUMBEREDIT, NK_REAL, base2, 1208, 0, "",
    QuaternionParameterGrid1, CELL(9, 7, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "Component z of the base vector: the point of four-dimensional space the slice passes through.")
ROW(CT_NUMBEREDIT, NK_REAL, base3, 1209, 0, "",
    QuaternionParameterGrid1, CELL(9, 9, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "Component w of the base vector: the point of four-dimensional space the slice passes through.")
ROW(CT_GROUPFRAME, 0, renderParameters, 32766, 0, "Render Parameters",
    QuaternionParameterGrid2, CELL(1, 13, 6, 8), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, resolution, 1217, 0, "&Resolution",
    QuaternionParameterGrid2, CELL(3, 15, 2, 1), 0, 1e-06, 1000, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "The step of the ray through the object: smaller steps find finer detail and take longer.")
ROW(CT_NUMBEREDIT, NK_REAL, scanStart, 1295, 0, "&Scan Start",
    QuaternionParameterGrid2, CELL(3, 17, 2, 1), 0, 0, 1000, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "How far from the observer the rays start searching for the surface.")
ROW(CT_NUMBEREDIT, NK_INTEGER, precision, 1293, 0, "&Precision",
    QuaternionParameterGrid2, CELL(3, 19, 2, 1), 0, 0, 100000, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "How exactly the surface is located once a ray has found it.")
ROW(CT_GROUPFRAME, 0, colorAdjustments, 32766, 0, "Color Adjustments",
    QuaternionParameterGrid2, CELL(8, 13, 6, 8), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, roughness, 1350, 0, "R&oughness",
    QuaternionParameterGrid2, CELL(10, 15, 2, 1), 0, 0, 100, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "How rough the surface looks: higher values give the shading more grain.")
ROW(CT_NUMBEREDIT, NK_REAL, gamma, 1351, 0, "&Gamma",
    QuaternionParameterGrid2, CELL(10, 17, 2, 1), 0, 0, 100, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "The gamma correction of the picture: above 1 brightens the middle tones, below 1 darkens them.")
ROW(CT_NUMBEREDIT, NK_REAL, contrast, 1352, 0, "&Contrast",
    QuaternionParameterGrid2, CELL(10, 19, 2, 1), 0, 0, 100, NO_EXTRA, ON_TAB(QuaternionMain, tab, 0), NO_KEYS,
    "The contrast of the picture.")
END_TABLE(QuaternionParameter)

// The page 1 "&View".
TABLE(QuaternionView, 1200)
ROW(CT_PANEL, 0, observer, 1373, 0, "Observer",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionObserverPanel), ON_TAB(QuaternionMain, tab, 1), NO_KEYS,
    "The observer's direction and distance. Click the title to open or close the section.")
ROW(CT_PANEL, 0, position, 1374, 0, "Position",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionPositionPanel), ON_TAB(QuaternionMain, tab, 1), NO_KEYS,
    "The positions of the view point, the observer and the top direction. Click the title to open or close the section.")
ROW(CT_PANEL, 0, projection, 1375, 0, "Projection",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionProjectionPanel), ON_TAB(QuaternionMain, tab, 1), NO_KEYS,
    "Clipping planes, depth of field, aspect ratio and field of view. Click the title to open or close the section.")
END_TABLE(QuaternionView)

// The panel 1373 of page "&View".
TABLE(QuaternionObserverPanel, 1200)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, rotateAround, 1356, 0, "R&otate around:",
    QuaternionObserverPanelGrid1, CELL(16, 2, 1, 1), 0, 0, 0, ITEMS_OF(QuaternionRotateAroundItems), NO_TAB, NO_KEYS,
    "Whether the horizontal and vertical sliders turn the observer about the view point or turn the view about the observer.")
ROW(CT_NUMBERSLIDER, NK_REAL, horizontal, 1221, TRACK_ID(1221), "&horizontal",
    QuaternionObserverPanelGrid2, CELL(3, 4, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), NO_TAB, NO_KEYS,
    "Moves the observer round horizontally, in degrees. The thumb returns to the middle after each move.")
ROW(CT_NUMBERSLIDER, NK_REAL, vertical, 1223, TRACK_ID(1223), "&vertical",
    QuaternionObserverPanelGrid2, CELL(3, 6, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), NO_TAB, NO_KEYS,
    "Moves the observer round vertically, in degrees. The thumb returns to the middle after each move.")
ROW(CT_NUMBERSLIDER, NK_REAL, distance, 1227, TRACK_ID(1227), "&Distance",
    QuaternionObserverPanelGrid2, CELL(3, 8, 1, 1), FIELD_WIDTH(8, 7), 0, 3600, SLIDER(kDistanceSlider), NO_TAB, NO_KEYS,
    "Moves the observer nearer or farther, in per cent of the present distance.")
ROW(CT_NUMBERSLIDER, NK_REAL, rotation, 1225, TRACK_ID(1225), "&Rotation",
    QuaternionObserverPanelGrid2, CELL(3, 10, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), NO_TAB, NO_KEYS,
    "Turns the view about the line of sight, in degrees.")
END_TABLE(QuaternionObserverPanel)

// The panel 1374 of page "&View".
TABLE(QuaternionPositionPanel, 1200)
ROW(CT_GROUPFRAME, 0, viewPoint, 32766, 0, "View Point",
    QuaternionPositionPanelGrid, CELL(1, 2, 6, 9), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, observer, 32766, 0, "Observer",
    QuaternionPositionPanelGrid, CELL(8, 2, 5, 9), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, top, 32766, 0, "Top",
    QuaternionPositionPanelGrid, CELL(14, 2, 5, 9), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, x, 1218, 0, "&x",
    QuaternionPositionPanelGrid, CELL(3, 4, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The x coordinate of the view point, the point the observer looks at.")
ROW(CT_NUMBEREDIT, NK_REAL, y, 1219, 0, "&y",
    QuaternionPositionPanelGrid, CELL(3, 6, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The y coordinate of the view point.")
ROW(CT_NUMBEREDIT, NK_REAL, z, 1220, 0, "&z",
    QuaternionPositionPanelGrid, CELL(3, 8, 2, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The z coordinate of the view point.")
ROW(CT_NUMBEREDIT, NK_REAL, observerX, 1335, 0, "",
    QuaternionPositionPanelGrid, CELL(10, 4, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The x coordinate of the observer.")
ROW(CT_NUMBEREDIT, NK_REAL, observerY, 1336, 0, "",
    QuaternionPositionPanelGrid, CELL(10, 6, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The y coordinate of the observer.")
ROW(CT_NUMBEREDIT, NK_REAL, observerZ, 1337, 0, "",
    QuaternionPositionPanelGrid, CELL(10, 8, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The z coordinate of the observer.")
ROW(CT_NUMBEREDIT, NK_REAL, topX, 1338, 0, "",
    QuaternionPositionPanelGrid, CELL(16, 4, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The x component of the direction that is up in the picture.")
ROW(CT_NUMBEREDIT, NK_REAL, topY, 1339, 0, "",
    QuaternionPositionPanelGrid, CELL(16, 6, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The y component of the direction that is up in the picture.")
ROW(CT_NUMBEREDIT, NK_REAL, topZ, 1340, 0, "",
    QuaternionPositionPanelGrid, CELL(16, 8, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The z component of the direction that is up in the picture.")
END_TABLE(QuaternionPositionPanel)

// The panel 1375 of page "&View".
TABLE(QuaternionProjectionPanel, 1200)
ROW(CT_GROUPFRAME, 0, clippingPlanes, 32766, 0, "Clipping Planes",
    QuaternionProjectionPanelGrid, CELL(1, 2, 6, 13), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, relativeVP, 1302, 0, "R&elative to VP",
    QuaternionProjectionPanelGrid, CELL(3, 4, 3, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "When checked, the clipping planes are measured from the view point; otherwise from the observer.")
ROW(CT_NUMBEREDIT, NK_REAL, clipFront, 1229, 0, "&Front",
    QuaternionProjectionPanelGrid, CELL(5, 6, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The distance of the front clipping plane: nothing nearer is drawn.")
ROW(CT_NUMBEREDIT, NK_REAL, clipBack, 1230, 0, "&Back",
    QuaternionProjectionPanelGrid, CELL(5, 8, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The distance of the back clipping plane: nothing farther is drawn.")
ROW(CT_BUTTON, 0, adjust, 1303, 0, "&Adjust",
    QuaternionProjectionPanelGrid, CELL(5, 10, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Sets the clipping planes so that they just enclose the object.")
ROW(CT_GROUPFRAME, 0, depthField, 32766, 0, "Depth of Field",
    QuaternionProjectionPanelGrid, CELL(9, 2, 8, 13), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, dofEnabled, 1377, 0, "Enabled",
    QuaternionProjectionPanelGrid, CELL(11, 4, 5, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Turns the depth of field on: only the plane at the focus distance is sharp.")
ROW(CT_NUMBEREDIT, NK_REAL, aperture, 1378, 0, "Aperture",
    QuaternionProjectionPanelGrid, CELL(12, 6, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The aperture of the lens: larger values blur more outside the focus plane.")
ROW(CT_NUMBEREDIT, NK_REAL, focalLen, 1379, 0, "Focal Len",
    QuaternionProjectionPanelGrid, CELL(12, 8, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The focal length of the lens.")
ROW(CT_NUMBEREDIT, NK_REAL, planeDist, 1380, 0, "Plane Dist.",
    QuaternionProjectionPanelGrid, CELL(12, 10, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The distance of the plane that is in focus.")
ROW(CT_BITMAPBUTTON, 0, manualAdjustment, 1381, 28063, "Manual Adjustment",
    QuaternionProjectionPanelGrid, CELL(12, 12, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Lets you set the focus plane by clicking on the object in the picture.")
ROW(CT_BITMAPBUTTON, 0, automaticAdjustment, 1382, 28064, "Automatic Adjustment",
    QuaternionProjectionPanelGrid, CELL(14, 12, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Puts the focus plane on the object at the middle of the picture.")
ROW(CT_GROUPFRAME, 0, aspectRatio, 32766, 0, "A&spect Ratio",
    QuaternionProjectionPanelGrid, CELL(1, 16, 6, 5), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, fieldView, 32766, 0, "F&ield of View",
    QuaternionProjectionPanelGrid, CELL(9, 16, 8, 5), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, field1301, 1301, 0, "",
    QuaternionProjectionPanelGrid, CELL(5, 18, 1, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The ratio of width to height of the view (Alt+S).")
ROW(CT_NUMBEREDIT, NK_REAL, fieldOfView, 1353, 0, "",
    QuaternionProjectionPanelGrid, CELL(12, 18, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The opening angle of the view in degrees (Alt+I).")
END_TABLE(QuaternionProjectionPanel)

// The page 2 "&Light".
TABLE(QuaternionLight, 1200)
ROW(CT_PANEL, 0, lightModel, 1370, 0, "Light &Model",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionLightModelPanel), ON_TAB(QuaternionMain, tab, 2), NO_KEYS,
    "How colours of the lights are given. Click the title to open or close the section.")
ROW(CT_PANEL, 0, light, 1369, 0, "Light",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionLightPanel), ON_TAB(QuaternionMain, tab, 2), NO_KEYS,
    "The eight lights: which one is edited, whether it shines, and where it stands. Click the title to open or close the section.")
ROW(CT_PANEL, 0, settingsColor, 1372, 0, "Settings/Color",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionSettingsColorPanel), ON_TAB(QuaternionMain, tab, 2), NO_KEYS,
    "The colours and surface properties of the light. Click the title to open or close the section.")
ROW(CT_PANEL, 0, shadow, 1371, 0, "Shadow",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionShadowPanel), ON_TAB(QuaternionMain, tab, 2), NO_KEYS,
    "The shadows of the selected light. Click the title to open or close the section.")
ROW(CT_PANEL, 0, ambientOcclusion, 1361, 0, "Ambient Occlusion",
    QuaternionViewGrid, CELL(0, 1, 1, 1), 0, 0, 0, PANEL_OF(QuaternionAmbientOcclusionPanel), ON_TAB(QuaternionMain, tab, 2), NO_KEYS,
    "Ambient occlusion: darkens the surface where it is hidden from the surrounding light. Click the title to open or close the section.")
ROW(CT_PANEL, 0, fog, 1383, 0, "Fog",
    QuaternionViewGrid, CELL(0, 0, 1, 1), 0, 0, 0, PANEL_OF(QuaternionFogPanel), ON_TAB(QuaternionMain, tab, 2), NO_KEYS,
    "Fog that fades the object into a colour with the distance. Click the title to open or close the section.")
END_TABLE(QuaternionLight)

// The panel 1370 of page "&Light".
TABLE(QuaternionLightModelPanel, 1200)
ROW(CT_RADIOBUTTON, WS_GROUP, rgb, 1354, 0, "RGB",
    QuaternionLightModelPanelGrid, CELL(2, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&M",
    "Gives the light colours as red, green and blue (Alt+M).")
ROW(CT_RADIOBUTTON, 0, satLum, 1355, 0, "Sat/Lum",
    QuaternionLightModelPanelGrid, CELL(4, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&M",
    "Gives the light colours as saturation and luminance (Alt+M).")
END_TABLE(QuaternionLightModelPanel)

// The panel 1369 of page "&Light".
TABLE(QuaternionLightPanel, 1200)
ROW(CT_BITMAPBUTTON, 0, selectLight1, 1304, LIGHT_ON_BITMAP, "Select Light 1\nShortcut: ALT+1",
    QuaternionLightPanelGrid1, CELL(2, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&1",
    "Selects light 1 for editing; a lit bulb marks a light that shines (Alt+1).")
ROW(CT_BITMAPBUTTON, 0, selectLight2, 1305, LIGHT_OFF_BITMAP, "Select Light 2\nShortcut: ALT+2",
    QuaternionLightPanelGrid1, CELL(3, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&2",
    "Selects light 2 for editing; a lit bulb marks a light that shines (Alt+2).")
ROW(CT_BITMAPBUTTON, 0, selectLight3, 1306, LIGHT_ON_BITMAP, "Select Light 3\nShortcut: ALT+3",
    QuaternionLightPanelGrid1, CELL(4, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&3",
    "Selects light 3 for editing; a lit bulb marks a light that shines (Alt+3).")
ROW(CT_BITMAPBUTTON, 0, selectLight4, 1307, LIGHT_OFF_BITMAP, "Select Light 4\nShortcut: ALT+4",
    QuaternionLightPanelGrid1, CELL(5, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&4",
    "Selects light 4 for editing; a lit bulb marks a light that shines (Alt+4).")
ROW(CT_BITMAPBUTTON, 0, selectLight5, 1308, LIGHT_ON_BITMAP, "Select Light 5\nShortcut: ALT+5",
    QuaternionLightPanelGrid1, CELL(6, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&5",
    "Selects light 5 for editing; a lit bulb marks a light that shines (Alt+5).")
ROW(CT_BITMAPBUTTON, 0, selectLight6, 1309, LIGHT_OFF_BITMAP, "Select Light 6\nShortcut: ALT+6",
    QuaternionLightPanelGrid1, CELL(7, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&6",
    "Selects light 6 for editing; a lit bulb marks a light that shines (Alt+6).")
ROW(CT_BITMAPBUTTON, 0, selectLight7, 1310, LIGHT_ON_BITMAP, "Select Light 7\nShortcut: ALT+7",
    QuaternionLightPanelGrid1, CELL(8, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&7",
    "Selects light 7 for editing; a lit bulb marks a light that shines (Alt+7).")
ROW(CT_BITMAPBUTTON, 0, selectLight8, 1311, LIGHT_OFF_BITMAP, "Select Light 8\nShortcut: ALT+8",
    QuaternionLightPanelGrid1, CELL(9, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, "&8",
    "Selects light 8 for editing; a lit bulb marks a light that shines (Alt+8).")
ROW(CT_CHECKBOX, 0, lightEnabled, 1312, 0, "&Enabled",
    QuaternionLightPanelGrid2, CELL(2, 4, 2, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Switches the selected light on or off.")
ROW(CT_CHECKBOX, 0, relative, 1333, 0, "&Relative",
    QuaternionLightPanelGrid2, CELL(3, 6, 3, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "When checked, the light moves with the observer; otherwise it stays in place in the scene.")
ROW(CT_NUMBEREDIT, NK_REAL, posX, 1320, 0, "Pos &X",
    QuaternionLightPanelGrid2, CELL(7, 4, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The x position of the selected light.")
ROW(CT_NUMBEREDIT, NK_REAL, posY, 1321, 0, "Pos &Y",
    QuaternionLightPanelGrid2, CELL(7, 6, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The y position of the selected light.")
ROW(CT_NUMBEREDIT, NK_REAL, posZ, 1322, 0, "Pos &Z",
    QuaternionLightPanelGrid2, CELL(7, 8, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The z position of the selected light.")
ROW(CT_NUMBERSLIDER, NK_REAL, horizontal, 1327, TRACK_ID(1327), "&horizontal",
    QuaternionLightPanelGrid3, CELL(3, 10, 1, 1), FIELD_WIDTH(8, 7), -180, 180, SLIDER(kLightHorizontalSlider), NO_TAB, NO_KEYS,
    "Turns the selected light round horizontally, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, vertical, 1329, TRACK_ID(1329), "&vertical",
    QuaternionLightPanelGrid3, CELL(3, 12, 1, 1), FIELD_WIDTH(8, 7), -90, 90, SLIDER(kLightVerticalSlider), NO_TAB, NO_KEYS,
    "Raises or lowers the selected light, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, distance, 1331, TRACK_ID(1331), "&Distance [%]",
    QuaternionLightPanelGrid3, CELL(3, 14, 1, 1), FIELD_WIDTH(8, 7), 0, 3600, SLIDER(kDistanceSlider), NO_TAB, NO_KEYS,
    "Moves the selected light nearer or farther, in per cent of its distance.")
END_TABLE(QuaternionLightPanel)

// The panel 1372 of page "&Light".
TABLE(QuaternionSettingsColorPanel, 1200)
ROW(CT_LABEL, 0, saturation, 32766, 0, "Saturation",
    QuaternionSettingsColorPanelGrid1, CELL(3, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_LABEL, 0, luminance, 32766, 0, "Luminance",
    QuaternionSettingsColorPanelGrid1, CELL(5, 2, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_NUMBERSLIDER, NK_REAL, lightSaturation, 1342, TRACK_ID(1342), "&Light",
    QuaternionSettingsColorPanelGrid1, CELL(3, 4, 1, 1), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kLinearSlider), NO_TAB, NO_KEYS,
    "The saturation of the light's colour.")
ROW(CT_NUMBERSLIDER, NK_REAL, lightLuminance, 1343, TRACK_ID(1343), "",
    QuaternionSettingsColorPanelGrid1, CELL(5, 4, 1, 1), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kLinearSlider), NO_TAB, NO_KEYS,
    "The luminance of the light's colour.")
ROW(CT_NUMBERSLIDER, NK_REAL, specularSaturation, 1344, TRACK_ID(1344), "&Specular",
    QuaternionSettingsColorPanelGrid1, CELL(3, 6, 1, 1), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kLinearSlider), NO_TAB, NO_KEYS,
    "The saturation of the specular highlights.")
ROW(CT_NUMBERSLIDER, NK_REAL, specularLuminance, 1345, TRACK_ID(1345), "",
    QuaternionSettingsColorPanelGrid1, CELL(5, 6, 1, 1), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kLinearSlider), NO_TAB, NO_KEYS,
    "The luminance of the specular highlights.")
ROW(CT_NUMBERSLIDER, NK_REAL, colorIntensity, 1314, TRACK_ID(1314), "&Color",
    QuaternionSettingsColorPanelGrid2, CELL(3, 4, 4, 1), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kLinearSlider), NO_TAB, NO_KEYS,
    "The strength of the diffuse light.")
ROW(CT_COLORSELECTOR, 0, diffuseColor, 1316, 0, "Diffuse",
    QuaternionSettingsColorPanelGrid2, CELL(8, 4, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The colour of the diffuse light. Click to choose it.")
ROW(CT_NUMBERSLIDER, NK_REAL, specularIntensity, 1317, TRACK_ID(1317), "&Specular",
    QuaternionSettingsColorPanelGrid2, CELL(3, 6, 4, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), NO_TAB, NO_KEYS,
    "The strength of the specular highlights.")
ROW(CT_COLORSELECTOR, 0, specularColor, 1319, 0, "Specular",
    QuaternionSettingsColorPanelGrid2, CELL(8, 6, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The colour of the specular highlights. Click to choose it.")
ROW(CT_NUMBEREDIT, NK_REAL, ambient, 1323, 0, "&Ambient",
    QuaternionSettingsColorPanelGrid3, CELL(4, 8, 1, 1), 0, 0, 1, NO_EXTRA, NO_TAB, NO_KEYS,
    "The share of light that reaches every part of the surface, 0 to 1 (Alt+A).")
ROW(CT_NUMBEREDIT, NK_REAL, diffuse, 1324, 0, "Diffuse",
    QuaternionSettingsColorPanelGrid3, CELL(4, 10, 1, 1), 0, 0, 1, NO_EXTRA, NO_TAB, NO_KEYS,
    "The share of light the surface scatters in every direction, 0 to 1.")
ROW(CT_NUMBEREDIT, NK_REAL, shiny, 1325, 0, "Sh&iny",
    QuaternionSettingsColorPanelGrid3, CELL(7, 8, 1, 1), 0, 0, 20, NO_EXTRA, NO_TAB, NO_KEYS,
    "How small and sharp the highlights are (Alt+I).")
ROW(CT_NUMBEREDIT, NK_REAL, reflection, 1326, 0, "Reflection",
    QuaternionSettingsColorPanelGrid3, CELL(7, 10, 1, 1), 0, 0, 1e+30, NO_EXTRA, NO_TAB, NO_KEYS,
    "How strongly the surface mirrors its surroundings.")
END_TABLE(QuaternionSettingsColorPanel)

// The panel 1371 of page "&Light".
TABLE(QuaternionShadowPanel, 1200)
ROW(CT_CHECKBOX, 0, shadowEnabled, 1313, 0, "Enabled",
    QuaternionShadowPanelGrid, CELL(2, 2, 3, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Lets the selected light cast shadows.")
ROW(CT_NUMBEREDIT, NK_REAL, shadowMap, 1357, 0, "Shadow Map",
    QuaternionShadowPanelGrid, CELL(4, 4, 1, 1), 0, 0, 100, NO_EXTRA, NO_TAB, NO_KEYS,
    "The resolution of the shadow map: higher values give sharper shadow edges.")
ROW(CT_NUMBEREDIT, NK_REAL, bias, 1358, 0, "Bias",
    QuaternionShadowPanelGrid, CELL(7, 4, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The offset that keeps a surface from shadowing itself.")
ROW(CT_NUMBEREDIT, NK_REAL, softness, 1359, 0, "Softness",
    QuaternionShadowPanelGrid, CELL(4, 6, 1, 1), 0, 0, 100, NO_EXTRA, NO_TAB, NO_KEYS,
    "How soft the edges of the shadows are.")
ROW(CT_NUMBEREDIT, NK_REAL, depthAdj, 1360, 0, "Depth Adj.",
    QuaternionShadowPanelGrid, CELL(7, 6, 1, 1), 0, 0, 100, NO_EXTRA, NO_TAB, NO_KEYS,
    "Corrects the depth of the shadow map, against shadows that float or sink.")
END_TABLE(QuaternionShadowPanel)

// The panel 1361 of page "&Light".
TABLE(QuaternionAmbientOcclusionPanel, 1200)
ROW(CT_CHECKBOX, 0, aoEnabled, 1362, 0, "Enabled",
    QuaternionAmbientOcclusionPanelGrid, CELL(2, 1, 2, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Turns ambient occlusion on.")
ROW(CT_CHECKBOX, 0, onlyAO, 1363, 0, "Only AO",
    QuaternionAmbientOcclusionPanelGrid, CELL(5, 1, 3, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Shows only the ambient occlusion, without the lights, to judge its settings.")
ROW(CT_NUMBEREDIT, NK_REAL, radius, 1364, 0, "Radius",
    QuaternionAmbientOcclusionPanelGrid, CELL(4, 3, 1, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "How far around each point is searched for surfaces that hide it.")
ROW(CT_NUMBEREDIT, NK_INTEGER, samples, 1367, 0, "Samples",
    QuaternionAmbientOcclusionPanelGrid, CELL(7, 3, 1, 1), 0, 0, 1000, NO_EXTRA, NO_TAB, NO_KEYS,
    "How many directions are searched per point: more samples give smoother results and take longer.")
ROW(CT_NUMBEREDIT, NK_REAL, strength, 1365, 0, "Strength",
    QuaternionAmbientOcclusionPanelGrid, CELL(4, 5, 1, 1), 0, 0, 1000, NO_EXTRA, NO_TAB, NO_KEYS,
    "How much hidden points are darkened.")
ROW(CT_NUMBEREDIT, NK_REAL, intensity, 1366, 0, "Intensity",
    QuaternionAmbientOcclusionPanelGrid, CELL(7, 5, 1, 1), 0, 0, 1, NO_EXTRA, NO_TAB, NO_KEYS,
    "The share of the ambient occlusion in the final colour, 0 to 1.")
ROW(CT_NUMBEREDIT, NK_REAL, coneAngle, 1368, 0, "Cone angle",
    QuaternionAmbientOcclusionPanelGrid, CELL(4, 7, 1, 1), 0, 0, 360, NO_EXTRA, NO_TAB, NO_KEYS,
    "The opening angle of the cone of directions searched, in degrees.")
END_TABLE(QuaternionAmbientOcclusionPanel)

// The panel 1383 of page "&Light".
TABLE(QuaternionFogPanel, 1200)
ROW(CT_CHECKBOX, 0, fogEnabled, 1384, 0, "Enabled",
    QuaternionFogPanelGrid, CELL(2, 1, 2, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Turns the fog on.")
ROW(CT_NUMBEREDIT, NK_REAL, fogFront, 1385, 0, "Front",
    QuaternionFogPanelGrid, CELL(4, 3, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The distance where the fog begins.")
ROW(CT_NUMBEREDIT, NK_REAL, fogBack, 1386, 0, "Back",
    QuaternionFogPanelGrid, CELL(4, 5, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The distance where the fog is complete.")
ROW(CT_NUMBEREDIT, NK_REAL, density, 1387, 0, "Density",
    QuaternionFogPanelGrid, CELL(4, 7, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The density of the fog.")
ROW(CT_NUMBEREDIT, NK_REAL, linear, 1388, 0, "Linear",
    QuaternionFogPanelGrid, CELL(10, 3, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The share of the fog that grows linearly with the distance.")
ROW(CT_NUMBEREDIT, NK_REAL, square, 1389, 0, "Square",
    QuaternionFogPanelGrid, CELL(10, 5, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The share of the fog that grows with the square of the distance.")
ROW(CT_NUMBEREDIT, NK_REAL, exp, 1390, 0, "Exp",
    QuaternionFogPanelGrid, CELL(10, 7, 4, 1), 0, 0, 1e+10, NO_EXTRA, NO_TAB, NO_KEYS,
    "The share of the fog that grows exponentially with the distance.")
ROW(CT_COLORSELECTOR, 0, fogColor, 1391, 0, "Fog Color",
    QuaternionFogPanelGrid, CELL(4, 9, 4, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "The colour of the fog. Click to choose it.")
ROW(CT_BITMAPBUTTON, 0, fogManual, 1392, 28063, "Manual Adjustment",
    QuaternionFogPanelGrid, CELL(10, 9, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Lets you set the fog distances by clicking on the object in the picture.")
ROW(CT_BITMAPBUTTON, 0, fogAutomatic, 1393, 28064, "Automatic Adjustment",
    QuaternionFogPanelGrid, CELL(12, 9, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Sets the fog distances to the front and back of the object.")
END_TABLE(QuaternionFogPanel)

// The page 3 "&Transformation".
TABLE(QuaternionTransformation, 1200)
ROW(CT_IMAGEBUTTON, 0, addTransformation, 1244, UI_IMAGE(6001), "Add a transformation\nShortcut: ALT + \"+\"",
    QuaternionTransformationGrid, CELL(1, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 3), "&+",
    "Adds a transformation to the list: the formula browser opens to choose it (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, removeTransformation, 1245, UI_IMAGE(6002), "Remove a transformation\nShortcut: ALT + \"-\"",
    QuaternionTransformationGrid, CELL(4, 1, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 3), "&-",
    "Removes the selected transformation from the list (Alt+minus).")
ROW(CT_IMAGEBUTTON, 0, transformationUp, 1246, UI_IMAGE(6003), "Move transformation upwards\nShortcut: ALT+U",
    QuaternionTransformationGrid, CELL(1, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 3), "&U",
    "Moves the selected transformation one place up (Alt+U).")
ROW(CT_IMAGEBUTTON, 0, transformationDown, 1247, UI_IMAGE(6004), "Move transformation downwards\nShortcut: ALT+D",
    QuaternionTransformationGrid, CELL(4, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 3), "&D",
    "Moves the selected transformation one place down (Alt+D).")
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, transformations, 1259, 0, "Shortcut: ALT+T",
    QuaternionTransformationGrid, CELL(6, 1, 2, 6), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 3), "&T",
    "The transformations applied to each point before the formula iterates it, in order (Alt+T). Select one to see its parameters below.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 1297, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    QuaternionTransformationGrid, CELL(7, 8, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 3), "&H",
    "Shows the help of the selected transformation formula (Alt+H).")
END_TABLE(QuaternionTransformation)

// The page 4 "&Formula".
TABLE(QuaternionFormula, 1200)
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    QuaternionFormulaGrid, CELL(1, 1, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, selectFormula, 1260, UI_IMAGE(6018), "Select iteration formula\nShortcut: ALT+S",
    QuaternionFormulaGrid, CELL(5, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 4), "&S",
    "Chooses the iteration formula from the formula browser (Alt+S).")
ROW(CT_NUMBERSLIDER, NK_INTEGER, iteration, 1214, TRACK_ID(1214), "&Iteration",
    QuaternionFormulaGrid, CELL(2, 3, 4, 1), FIELD_WIDTH(8, 12), 0, 1e+10, SLIDER(kIterationSlider), ON_TAB(QuaternionMain, tab, 4), NO_KEYS,
    "The most iterations per point. Drag to scale the value, or type it.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, backgroundDetect, 1300, 0, "&Background Detect",
    QuaternionFormulaGrid, CELL(3, 5, 3, 1), 0, 0, 0, ITEMS_OF(QuaternionBackgroundDetectItems), ON_TAB(QuaternionMain, tab, 4), NO_KEYS,
    "Detects the background early so that rays that miss the object stop sooner: off, standard, soft or extremely soft.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 1296, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    QuaternionFormulaGrid, CELL(5, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 4), "&H",
    "Shows the help of the iteration formula (Alt+H).")
ROW(CT_CHECKBOX, 0, inside, 1376, 0, "Inside",
    QuaternionFormulaGrid, CELL(3, 7, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 4), NO_KEYS,
    "When checked, the inside of the object is drawn rather than its outside.")
END_TABLE(QuaternionFormula)

// The page 5 "&Coloring".
TABLE(QuaternionColoring, 1200)
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    QuaternionColoringGrid1, CELL(1, 1, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 5), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, selectColoring, 1299, UI_IMAGE(6018), "Select coloring formula\nShortcut: ALT + \"+\"",
    QuaternionColoringGrid1, CELL(11, 1, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 5), "&+",
    "Chooses the colouring formula from the formula browser (Alt+plus).")
ROW(CT_IMAGEBUTTON, 0, removeColoring, 1283, UI_IMAGE(6019), "Remove coloring formula\nShortcut: ALT + \"-\"",
    QuaternionColoringGrid2, CELL(11, 2, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 5), "&-",
    "Removes the colouring formula, so that the pixels it colours get the solid colour (Alt+minus).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, mapping, 1288, 0, "&Mapping",
    QuaternionColoringGrid1, CELL(2, 3, 4, 1), 0, 0, 0, ITEMS_OF(QuaternionMappingItems), ON_TAB(QuaternionMain, tab, 5), NO_KEYS,
    "How the value of the colouring formula is mapped to the palette before speed and acceleration apply: none, linear, square, square root, cube, cube root, exponential, logarithm, sine or arc tangent.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, speed, 1284, 0, "&Speed",
    QuaternionColoringGrid1, CELL(2, 5, 4, 1), 0, 0, 0, ITEMS_OF(QuaternionSpeedItems), ON_TAB(QuaternionMain, tab, 5), NO_KEYS,
    "How fast the colours run through the palette as the value grows. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, accel, 1285, 0, "&Accel",
    QuaternionColoringGrid1, CELL(8, 5, 4, 1), 0, 0, 0, ITEMS_OF(QuaternionSpeedItems), ON_TAB(QuaternionMain, tab, 5), NO_KEYS,
    "How much the colour speed grows with the value. Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, offset, 1287, 0, "&Offset",
    QuaternionColoringGrid1, CELL(2, 7, 4, 1), 0, 0, 0, ITEMS_OF(QuaternionOffsetItems), ON_TAB(QuaternionMain, tab, 5), NO_KEYS,
    "The palette entry the colouring starts at (0 to 251). Choose a value or type your own.")
ROW(CT_CHECKBOX, 0, wrapAround, 1289, 0, "&Wrap around",
    QuaternionColoringGrid1, CELL(7, 7, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 5), NO_KEYS,
    "When checked, colours past the end of the palette start again from its beginning; otherwise they stay at the last colour.")
ROW(CT_COLORSELECTOR, 0, solidColor, 1290, 0, "Solid &Color",
    QuaternionColoringGrid1, CELL(3, 9, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 5), "&C",
    "The solid colour of the surface when no colouring formula is chosen (Alt+C).")
ROW(CT_COLORSELECTOR, 0, background, 1291, 0, "&Background",
    QuaternionColoringGrid1, CELL(3, 11, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 5), "&B",
    "The colour of the background (Alt+B).")
ROW(CT_COMBOBOX, CBS_DROPDOWN, smooth, 1286, 0, "Smoo&th",
    QuaternionColoringGrid1, CELL(8, 9, 4, 1), 0, 0, 0, ITEMS_OF(QuaternionSmoothItems), ON_TAB(QuaternionMain, tab, 5), NO_KEYS,
    "How much neighbouring colours are blended (0: hard steps, 1: fully smooth). Choose a value or type your own.")
ROW(CT_IMAGEBUTTON, 0, formulaHelp, 1298, UI_IMAGE(6017), "Click to get help about the formula\nShortcut: Alt+H",
    QuaternionColoringGrid1, CELL(11, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(QuaternionMain, tab, 5), "&H",
    "Shows the help of the colouring formula in use (Alt+H).")
END_TABLE(QuaternionColoring)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook, the registry
// name of a setting, the label of a value chosen from a box's list and the
// choice of a radio or light button. A swatch takes the colour the
// chooser reports for it; the light rows edit the selected light
// (toolwindows/LightBindings.h).
BIND(QuaternionParameter, normal0, BV_DOUBLE, Q(Normal_r), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, normal1, BV_DOUBLE, Q(Normal_i), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, normal2, BV_DOUBLE, Q(Normal_j), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, normal3, BV_DOUBLE, Q(Normal_k), "Normal Vector", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, base0, BV_DOUBLE, Q(Base_r), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, base1, BV_DOUBLE, Q(Base_i), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, base2, BV_DOUBLE, Q(Base_j), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, base3, BV_DOUBLE, Q(Base_k), "Base Point", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, resolution, BV_DOUBLE, Q(HighresMult), "Resolution", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, scanStart, BV_DOUBLE, Q(Backtrace), "Backtrace", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, precision, BV_INT, Q(precision), "Precision", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, roughness, BV_DOUBLE, Q(roughness), "Roughness", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, gamma, BV_DOUBLE, Q(gamma), "Gamma", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionParameter, contrast, BV_DOUBLE, Q(contrast), "Contrast", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionObserverPanel, rotateAround, BV_CHOICE, Q(POR), "Rotate around", EC_RECORD_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionPositionPanel, x, BV_DOUBLE, Q(Viewpoint_x), "View Point", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, y, BV_DOUBLE, Q(Viewpoint_y), "View Point", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, z, BV_DOUBLE, Q(Viewpoint_z), "View Point", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, observerX, BV_DOUBLE, Q(Obs_x), "Observer", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, observerY, BV_DOUBLE, Q(Obs_y), "Observer", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, observerZ, BV_DOUBLE, Q(Obs_z), "Observer", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, topX, BV_DOUBLE, Q(top_x), "Top vector", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, topY, BV_DOUBLE, Q(top_y), "Top vector", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionPositionPanel, topZ, BV_DOUBLE, Q(top_z), "Top vector", EC_RECALCULATE_IF_CHANGED, 0, HOOK(CameraVector), NO_SETTING)
BIND(QuaternionProjectionPanel, relativeVP, BV_CHECK, Q(relativeToViewpoint), "Relative Clipping Plane ", EC_RECOLOUR_IF_CHANGED, 0, HOOK(RelativeClipping), NO_SETTING)
BIND(QuaternionProjectionPanel, clipFront, BV_DOUBLE, Q(frontClippingPlane), "Front Clipping Plane", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionProjectionPanel, clipBack, BV_DOUBLE, Q(backClippingPlane), "Back Clipping Plane", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionProjectionPanel, dofEnabled, BV_CHECK, Q(DOFEnabled), "Depth of Field: Enabled On/Off", EC_RECOLOUR_IF_CHANGED, EF_STOP, HOOK(MeasuredSwitch), NO_SETTING)
BIND(QuaternionProjectionPanel, aperture, BV_DOUBLE, Q(DOFAperture), "Depth of Field: Aperture", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionProjectionPanel, focalLen, BV_DOUBLE, Q(DOFFocalLength), "Depth of Field: Focal Len", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionProjectionPanel, planeDist, BV_DOUBLE, Q(DOFPlaneDistance), "Depth of Field: Plane Dist", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionProjectionPanel, manualAdjustment, BV_RADIO, Q(DOFAutoAdjust), "Depth of Field: Plane Distance", EC_RECOLOUR_IF_CHANGED, 0, HOOK(MeasuredChoice), NO_SETTING, NO_LABEL, 0)
BIND(QuaternionProjectionPanel, automaticAdjustment, BV_RADIO, Q(DOFAutoAdjust), "Depth of Field: Auto Adjust On/Off", EC_RECOLOUR_IF_CHANGED, 0, HOOK(MeasuredChoice), NO_SETTING, NO_LABEL, 1)
BIND(QuaternionProjectionPanel, field1301, BV_DOUBLE, Q(aspectRatio), "Aspect Ratio", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionProjectionPanel, fieldOfView, BV_DOUBLE, Q(Viewangle), "Field of View", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionLightModelPanel, rgb, BV_RADIO, Q(LightModel), "Light Model", EC_RECOLOUR_IF_CHANGED, 0, HOOK(LightModel), NO_SETTING, NO_LABEL, 0)
BIND(QuaternionLightModelPanel, satLum, BV_RADIO, Q(LightModel), "Light Model", EC_RECOLOUR_IF_CHANGED, 0, HOOK(LightModel), NO_SETTING, NO_LABEL, 1)
BIND(QuaternionLightPanel, selectLight1, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 0)
BIND(QuaternionLightPanel, selectLight2, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 1)
BIND(QuaternionLightPanel, selectLight3, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 2)
BIND(QuaternionLightPanel, selectLight4, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 3)
BIND(QuaternionLightPanel, selectLight5, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 4)
BIND(QuaternionLightPanel, selectLight6, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 5)
BIND(QuaternionLightPanel, selectLight7, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 6)
BIND(QuaternionLightPanel, selectLight8, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING, NO_LABEL, 7)
BIND(QuaternionLightPanel, lightEnabled, BV_BYTE_CHECK, LIGHT(enabled), "Light On/Off", EC_RECOLOUR_IF_CHANGED, 0, HOOK(ShowPageAgain), NO_SETTING)
BIND(QuaternionLightPanel, relative, BV_BYTE_CHECK, LIGHT(relative), "Light Relative", EC_RECOLOUR_IF_CHANGED, 0, HOOK(RelativeLight), NO_SETTING)
BIND(QuaternionLightPanel, posX, BV_DOUBLE, LIGHT_AXIS(0), "Light Position", EC_LIVE_RECOLOUR, 0, HOOK(LightPosition), NO_SETTING)
BIND(QuaternionLightPanel, posY, BV_DOUBLE, LIGHT_AXIS(1), "Light Position", EC_LIVE_RECOLOUR, 0, HOOK(LightPosition), NO_SETTING)
BIND(QuaternionLightPanel, posZ, BV_DOUBLE, LIGHT_AXIS(2), "Light Position", EC_LIVE_RECOLOUR, 0, HOOK(LightPosition), NO_SETTING)
BIND(QuaternionLightPanel, horizontal, BV_DOUBLE, LIGHT(position), "Light Position", EC_LIVE_RECOLOUR, 0, HOOK(LightAngle), NO_SETTING, NO_LABEL, 0)
BIND(QuaternionLightPanel, vertical, BV_DOUBLE, LIGHT(position), "Light Position", EC_LIVE_RECOLOUR, 0, HOOK(LightAngle), NO_SETTING, NO_LABEL, 1)
BIND(QuaternionSettingsColorPanel, lightSaturation, BV_DOUBLE, LIGHT(intensity), "Light Intensity", EC_LIVE_RECOLOUR, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, specularSaturation, BV_DOUBLE, LIGHT(specularStrength), "Light Specular Intensity", EC_LIVE_RECOLOUR, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, specularLuminance, BV_DOUBLE, LIGHT(specularStrength), "Light Specular Intensity", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, colorIntensity, BV_DOUBLE, LIGHT(intensity), "Light Intensity", EC_LIVE_RECOLOUR, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, diffuseColor, BV_SWATCH, LIGHT(colour), "Light Color", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, specularIntensity, BV_DOUBLE, LIGHT(specularStrength), "Light Specular Intensity", EC_LIVE_RECOLOUR, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, specularColor, BV_SWATCH, LIGHT(specular), "Light Specular", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, ambient, BV_DOUBLE, LIGHT(ambient), "Light Ambient", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, diffuse, BV_DOUBLE, LIGHT(diffuse), "Light Diffuse", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, shiny, BV_DOUBLE, LIGHT(shiny), "Light Shiny", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionSettingsColorPanel, reflection, BV_DOUBLE, LIGHT(reflection), "Light Reflection", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionShadowPanel, shadowEnabled, BV_BYTE_CHECK, LIGHT(shadow), "Shadow On/Off", EC_RECOLOUR_IF_CHANGED, EF_STOP, NO_HOOK, NO_SETTING)
BIND(QuaternionShadowPanel, shadowMap, BV_DOUBLE, Q(shadowMapMultiplier), "Shadow Map Size", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionShadowPanel, bias, BV_DOUBLE, Q(fudge), "Shadow Fudge", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionShadowPanel, softness, BV_INT, Q(softShadow), "Shadow Softness", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionShadowPanel, depthAdj, BV_DOUBLE, Q(shadowDepth), "Shadow: Depth Adjustment", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionAmbientOcclusionPanel, aoEnabled, BV_CHECK, Q(AOEnabled), "AO Enabled On/Off", EC_RECOLOUR_IF_CHANGED, EF_STOP, NO_HOOK, NO_SETTING)
BIND(QuaternionAmbientOcclusionPanel, onlyAO, BV_CHECK, Q(AOOnly), "AO Only On/Off", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionAmbientOcclusionPanel, radius, BV_DOUBLE, Q(AORadius), "AO Radius", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionAmbientOcclusionPanel, samples, BV_INT, Q(AOSamples), "AO Samples", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionAmbientOcclusionPanel, strength, BV_DOUBLE, Q(AOStrength), "AO Strength", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionAmbientOcclusionPanel, intensity, BV_DOUBLE, Q(AOIntensity), "AO Intensity", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionAmbientOcclusionPanel, coneAngle, BV_DOUBLE, Q(AOConeRadius), "AO Cone Radius", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, fogEnabled, BV_CHECK, Q(FogEnabled), "Fog: Enabled On/Off", EC_RECOLOUR_IF_CHANGED, 0, HOOK(MeasuredSwitch), NO_SETTING)
BIND(QuaternionFogPanel, fogFront, BV_DOUBLE, Q(FogFront), "Fog Front", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, fogBack, BV_DOUBLE, Q(FogBack), "Fog Back", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, density, BV_DOUBLE, Q(FogDensity), "Fog Density", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, linear, BV_DOUBLE, Q(FogLinear), "Fog Linear", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, square, BV_DOUBLE, Q(FogSquare), "Fog Square", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, exp, BV_DOUBLE, Q(FogExp), "Fog Exp", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, fogColor, BV_SWATCH, Q(FogRed), "Fog Color", EC_RECOLOUR_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFogPanel, fogManual, BV_RADIO, Q(FogAutoAdjust), "Fog: Adjust Settings", EC_RECOLOUR_IF_CHANGED, 0, HOOK(MeasuredChoice), NO_SETTING, NO_LABEL, 0)
BIND(QuaternionFogPanel, fogAutomatic, BV_RADIO, Q(FogAutoAdjust), "Fog: Auto Adjust On/Off", EC_RECOLOUR_IF_CHANGED, 0, HOOK(MeasuredChoice), NO_SETTING, NO_LABEL, 1)
BIND(QuaternionFormula, iteration, BV_INT, Q(MaxIter), "Max. Iterations", EC_LIVE_RECALCULATE, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionFormula, backgroundDetect, BV_CHOICE, Q(BackgroundDetect), "Background Detect", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(QuaternionFormula, inside, BV_CHECK, Q(insideOut), "Inside Out", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionColoring, mapping, BV_CHOICE, Q(Transfer), "Mapping", EC_INSIDE_COLOURING, EF_FIXED_IN_ANIMATION, HOOK(ColouringMapping), NO_SETTING)
BIND(QuaternionColoring, speed, BV_TYPED_NUMBER, Q(Density), "Density", EC_RECORD_THEN_RECALCULATE, 0, HOOK(ColouringValue), NO_SETTING)
BIND(QuaternionColoring, accel, BV_TYPED_NUMBER, Q(Accel), "Acceleration", EC_RECORD_THEN_RECALCULATE, 0, HOOK(ColouringValue), NO_SETTING)
BIND(QuaternionColoring, offset, BV_TYPED_NUMBER, Q(Offset), "Gradient Offset", EC_RECORD_THEN_RECALCULATE, 0, HOOK(ColouringValue), NO_SETTING, "Offset")
BIND(QuaternionColoring, wrapAround, BV_CHECK, Q(WrapAround), "Wrap palette", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(QuaternionColoring, solidColor, BV_SWATCH, Q(SolidColor), "Solid Color", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionColoring, background, BV_SWATCH, Q(BackgroundColor), "Background Color", EC_RECALCULATE_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(QuaternionColoring, smooth, BV_TYPED_NUMBER, Q(Smooth), "Smooth", EC_RECORD_THEN_RECALCULATE, 0, HOOK(ColouringValue), NO_SETTING)
BIND(QuaternionTransformation, transformations, BV_PICK, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(TransformationPick), NO_SETTING)
