// The control tables of window 400 (WID_DIMS), 3D parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(400, View3DMain)

GRID(View3DMainGrid,
     COLUMNS(L_M1PX, L_8U, L_8U_W5, L_12U_W5, L_1PX),
     ROWS(L_2PX, L_6PX_1U, L_6PX, L_W5, L_M2PX))
GRID(View3DAnglesGrid,
     COLUMNS(L_2PX, L_12U, L_8U_W5, L_8U_W5, L_10PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_5PX, L_2PX, L_6PX_1U, L_10PX, L_30PX_1U, L_10PX, L_30PX_1U, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_10PX))
GRID(View3DTransformationsGrid1,
     COLUMNS(L_5PX, L_12U, L_8U_W5, L_12U, L_8U_W5, L_5PX),
     ROWS(L_2PX, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_10PX, L_6PX_1U, L_1PX, L_6PX_1U, L_1PX, L_30PX, L_W5, L_5PX))
GRID(View3DTransformationsGrid2,
     COLUMNS(L_5PX, L_12U, L_W5, L_12U, L_W5, L_12U, L_5PX),
     ROWS(L_2PX, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_10PX, L_6PX_1U, L_1PX, L_6PX_1U, L_1PX, L_30PX, L_W5, L_5PX))
GRID(View3DColorsGrid,
     COLUMNS(L_2PX, L_15PX, L_8U, L_6U_W5, L_5PX, L_5PX, L_20PX, L_5U, L_20PX_15U_W5, L_5PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_10PX))
GRID(View3DGLViewGrid1,
     COLUMNS(L_2PX, L_12U, L_8U_W5, L_10PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_M3PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_6PX, L_0, L_6PX_1U, L_M3PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_6PX, L_0, L_6PX_1U, L_M3PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_0, L_6PX_1U, L_5PX))
GRID(View3DGLViewGrid2,
     COLUMNS(L_2PX, L_4U, L_6U_W5, L_5PX, L_5PX, L_5PX, L_6U_W5, L_5PX, L_5PX, L_5PX, L_6U_W5, L_10PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_M3PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_6PX, L_0, L_6PX_1U, L_M3PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_6PX, L_0, L_6PX_1U, L_M3PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_0, L_6PX_1U, L_5PX))
GRID(View3DGLViewGrid3,
     COLUMNS(L_W5, L_20U, L_W5),
     ROWS(L_2PX, L_6PX_1U, L_M3PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_6PX, L_0, L_6PX_1U, L_M3PX, L_30PX, L_2PX, L_30PX, L_2PX, L_30PX, L_6PX, L_0, L_6PX_1U, L_M3PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_8PX, L_0, L_6PX_1U, L_5PX))
GRID(View3DGLLightGrid1,
     COLUMNS(L_2PX, L_22PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX, L_28PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_28PX, L_5PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_30PX, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_5PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_5PX, L_5PX))
GRID(View3DGLLightGrid2,
     COLUMNS(L_2PX, L_22PX, L_6U, L_15U, L_3U, L_W5, L_5PX_5U, L_2PX, L_30PX, L_5PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_28PX, L_5PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_30PX, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_5PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_5PX, L_5PX))
GRID(View3DGLObjectGrid1,
     COLUMNS(L_2PX, L_10PX, L_8U, L_20PX, L_20PX_6U_W5, L_8U_W5, L_20PX_6U_W5, L_10PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_1PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_1PX, L_6PX_1U, L_1PX, L_30PX, L_W5, L_5PX, L_5PX))
GRID(View3DGLObjectGrid2,
     COLUMNS(L_5PX, L_12U, L_W5, L_12U, L_W5, L_12U, L_5PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_6PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_1PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_1PX, L_6PX_1U, L_1PX, L_30PX, L_W5, L_5PX, L_5PX))
GRID(View3DGLMaterialGrid,
     COLUMNS(L_2PX, L_10PX, L_9U, L_20PX_6U_W5, L_2PX, L_26PX, L_1U, L_20PX_6U_W5, L_W5, L_5PX, L_30PX, L_10PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_30PX, L_5PX, L_30PX, L_5PX, L_30PX, L_5PX, L_30PX, L_5PX, L_6PX_1U, L_5PX, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_5PX))
GRID(View3DGLWaterSkyGrid,
     COLUMNS(L_2PX, L_20PX, L_6U_W5, L_4U_W5, L_2PX, L_26PX, L_3PX_4U_W2, L_4U_W5, L_2PX, L_26PX, L_5PX, L_2PX, L_3PX_5U_W5, L_26PX, L_5PX, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_M3PX, L_6PX_1U, L_1PX, L_6PX_1U, L_8PX, L_0, L_6PX_1U, L_M3PX, L_6PX_1U, L_1PX, L_6PX_1U, L_1PX, L_6PX_1U, L_8PX, L_0, L_6PX_1U, L_M3PX, L_6PX_1U, L_8PX, L_0, L_6PX_1U, L_M3PX, L_6PX_1U, L_1PX, L_6PX_1U, L_1PX, L_6PX_1U, L_8PX, L_0, L_6PX_1U, L_M3PX, L_6PX_1U, L_1PX, L_6PX_1U, L_1PX, L_6PX_1U, L_8PX, L_5PX))

PAGES(View3DSoftwarePages,
      PAGE(0, "&Angles", View3DAngles),
      PAGE(1, "&Transformations", View3DTransformations),
      PAGE(2, "&Colors", View3DColors))
PAGES(View3DOpenGLPages,
      PAGE(0, "&View", View3DGLView),
      PAGE(1, "&Light", View3DGLLight),
      PAGE(2, "&Object", View3DGLObject),
      PAGE(3, "&Material", View3DGLMaterial),
      PAGE(4, "&Water/Sky", View3DGLWaterSky))
ITEMS(View3DTypeItems, "Buffer", "Height", "Intensity (Buffer)", "Intensity (Height)")
ITEMS(View3DPointModeItems, "Point", "Line", "Solid")
ITEMS(View3DNurbsModeItems, "Point", "Patch", "Polygon", "Solid")
ITEMS(View3DShadingItems, "Flat", "Smooth")
ITEMS(View3DSourceItems, "Off", "Fractal", "File")
ITEMS(View3DModeItems, "Grid", "Stretch", "Spherical")
ITEMS(View3DWaterItems, "Off", "Color", "Texture", "Color&Texture")
ITEMS(View3DType2Items, "Linear", "Exp", "Exp2")

// The main table.
TABLE(View3DMain, 400)
ROW(CT_RADIOBUTTON, WS_GROUP, standard, 1460, 0, "&Standard",
    View3DMainGrid, CELL(2, 1, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Shows the height field in the program's own software renderer.")
ROW(CT_RADIOBUTTON, 0, openGL, 1461, 0, "&OpenGL",
    View3DMainGrid, CELL(3, 1, 1, 1), 0, 0, 0, NO_EXTRA, NO_TAB, NO_KEYS,
    "Shows the height field through OpenGL, with lights, materials, textures, water and sky.")
ROW(CT_TABCONTROL, TAB_WITH_PAGES, softwareTab, 414, 0, "",
    View3DMainGrid, CELL(1, 3, 3, 1), 0, 0, 0, PAGES_OF(View3DSoftwarePages), NO_TAB, "_A_T_C",
    "The settings of the software renderer.")
ROW(CT_TABCONTROL, TAB_WITH_PAGES, openGLTab, 1462, 0, "OpenGL-Tab-Control",
    View3DMainGrid, CELL(1, 3, 3, 1), 0, 0, 0, PAGES_OF(View3DOpenGLPages), NO_TAB, "_V_L_O_M_W",
    "The settings of the OpenGL view.")
END_TABLE(View3DMain)

// The page 0 "&Angles".
TABLE(View3DAngles, 400)
ROW(CT_NUMBERSLIDER, NK_REAL, verticalView, 405, TRACK_ID(405), "v&ertical",
    View3DAnglesGrid, CELL(2, 3, 2, 1), FIELD_WIDTH(8, 7), -90, 90, SLIDER(kLinearSlider), ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    "The angle the observer looks down on the height field, -90 to 90 degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, horizontalLight, 407, TRACK_ID(407), "&horizontal",
    View3DAnglesGrid, CELL(2, 8, 2, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    "Turns the light round horizontally, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, verticalLight, 406, TRACK_ID(406), "&vertical",
    View3DAnglesGrid, CELL(2, 10, 2, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kTurnSlider), ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    "Raises or lowers the light, in degrees.")
ROW(CT_NUMBEREDIT, NK_REAL, intensity, 401, 0, "&Intensity",
    View3DAnglesGrid, CELL(2, 12, 1, 1), 0, 0, 1, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    "The strength of the light, 0 to 1.")
ROW(CT_NUMBEREDIT, NK_REAL, diffuse, 402, 0, "&Diffuse",
    View3DAnglesGrid, CELL(2, 14, 1, 1), 0, 0, 1, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    "The share of light the surface scatters in every direction, 0 to 1.")
ROW(CT_NUMBEREDIT, NK_REAL, ambient, 403, 0, "&Ambient",
    View3DAnglesGrid, CELL(2, 16, 1, 1), 0, 0, 1, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    "The share of light that reaches every part of the surface, 0 to 1.")
ROW(CT_NUMBEREDIT, NK_REAL, reflection, 404, 0, "&Reflection",
    View3DAnglesGrid, CELL(2, 18, 1, 1), 0, 0, 10, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    "How strongly the surface reflects the light as highlights, 0 to 10.")
ROW(CT_GROUPFRAME, 0, observer, 32766, 0, "Observer",
    View3DAnglesGrid, CELL(1, 1, 4, 4), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, light, 32766, 0, "Light",
    View3DAnglesGrid, CELL(1, 6, 4, 14), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 0), NO_KEYS,
    NO_HELP)
END_TABLE(View3DAngles)

// The page 1 "&Transformations".
TABLE(View3DTransformations, 400)
ROW(CT_NUMBEREDIT, NK_REAL, upDown, 422, 0, "&Up/Down",
    View3DTransformationsGrid1, CELL(2, 2, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "Moves the height field up or down.")
ROW(CT_NUMBEREDIT, NK_REAL, yStretch, 421, 0, "&YStretch",
    View3DTransformationsGrid1, CELL(4, 2, 1, 1), 0, -100, 100, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "Stretches the heights: larger values give steeper mountains (-100 to 100).")
ROW(CT_NUMBEREDIT, NK_REAL, frontMult, 423, 0, "&FrontMult",
    View3DTransformationsGrid1, CELL(2, 4, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "The factor the front of the height field is scaled by.")
ROW(CT_NUMBEREDIT, NK_REAL, backMult, 424, 0, "&BackMult",
    View3DTransformationsGrid1, CELL(4, 4, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "The factor the back of the height field is scaled by.")
ROW(CT_NUMBEREDIT, NK_REAL, xMin, 427, 0, "XMin",
    View3DTransformationsGrid1, CELL(2, 6, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "The smallest value of the fractal that is mapped to a height.")
ROW(CT_NUMBEREDIT, NK_REAL, xMax, 428, 0, "XMax",
    View3DTransformationsGrid1, CELL(4, 6, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "The largest value of the fractal that is mapped to a height.")
ROW(CT_NUMBEREDIT, NK_REAL, yMin, 430, 0, "YMin",
    View3DTransformationsGrid1, CELL(2, 8, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "The height the smallest value is given.")
ROW(CT_NUMBEREDIT, NK_REAL, yMax, 431, 0, "YMax",
    View3DTransformationsGrid1, CELL(4, 8, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "The height the largest value is given.")
ROW(CT_BUTTON, 0, suggest, 426, 0, "Su&ggest",
    View3DTransformationsGrid2, CELL(1, 10, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "Sets the value range from the values of the present picture.")
ROW(CT_BUTTON, 0, showSpline, 432, 0, "S&how Spline",
    View3DTransformationsGrid2, CELL(3, 10, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "Shows the curve that maps values to heights in the field below.")
ROW(CT_BUTTON, 0, reset, 433, 0, "&Reset",
    View3DTransformationsGrid2, CELL(5, 10, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "Resets the height curve to a straight line.")
ROW(CT_CHECKBOX, 0, fixHorizontalValue, 429, 0, "F&ix horizontal value",
    View3DTransformationsGrid1, CELL(1, 12, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "When checked, dragging a point of the height curve changes only its height.")
ROW(CT_TEXTFIELD, TEXT_LEFT, value, 32766, 0, "Value:",
    View3DTransformationsGrid1, CELL(4, 12, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, height, 32766, 0, "Height:",
    View3DTransformationsGrid1, CELL(4, 14, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_DISPLAYFIELD, 0, display, 425, 0, "",
    View3DTransformationsGrid1, CELL(1, 16, 4, 2), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 1), NO_KEYS,
    "The curve that maps the fractal's values (across) to heights (up). Drag its points to shape the heights.")
END_TABLE(View3DTransformations)

// The page 2 "&Colors".
TABLE(View3DColors, 400)
ROW(CT_CHECKBOX, 0, solid, 447, 0, "So&lid",
    View3DColorsGrid, CELL(2, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "Colours the height field in one solid colour instead of the fractal's colours.")
ROW(CT_COLORSELECTOR, 0, objectColor, 435, 0, "Color",
    View3DColorsGrid, CELL(3, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "The solid colour of the height field. Click to choose it.")
ROW(CT_COLORSELECTOR, 0, backgroundColor, 434, 0, "Color",
    View3DColorsGrid, CELL(8, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "The colour of the background. Click to choose it.")
ROW(CT_NUMBEREDIT, NK_REAL, saturation, 448, 0, "S&aturation",
    View3DColorsGrid, CELL(3, 10, 1, 1), 0, 0, 100, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "How much the light changes the saturation of the colours, 0 to 100.")
ROW(CT_NUMBEREDIT, NK_REAL, brightness, 449, 0, "&Brightness",
    View3DColorsGrid, CELL(3, 12, 1, 1), 0, 0, 100, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "How much the light changes the brightness of the colours, 0 to 100.")
ROW(CT_CHECKBOX, 0, smoothHeights, 450, 0, "Smooth &heights",
    View3DColorsGrid, CELL(2, 14, 3, 2), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "Smooths the heights before the field is drawn.")
ROW(CT_CHECKBOX, 0, overlay, 451, 0, "O&verlay",
    View3DColorsGrid, CELL(7, 10, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "Lays a second picture over the height field.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, type, 452, 0, "&Type",
    View3DColorsGrid, CELL(8, 12, 1, 1), 0, 0, 0, ITEMS_OF(View3DTypeItems), ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "What the overlay is made of: the image buffer, the heights, or the intensity of either.")
ROW(CT_NUMBEREDIT, NK_TEXT, overlayFrom, 453, 0, "&From",
    View3DColorsGrid, CELL(8, 14, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "The name of the fractal whose picture is laid over the height field.")
ROW(CT_NUMBEREDIT, NK_REAL, overlayFactor1, 454, 0, "Factor &1",
    View3DColorsGrid, CELL(8, 16, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "The first factor of the overlay's blend.")
ROW(CT_NUMBEREDIT, NK_REAL, overlayFactor2, 455, 0, "Factor &2",
    View3DColorsGrid, CELL(8, 18, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    "The second factor of the overlay's blend.")
ROW(CT_GROUPFRAME, 0, objectColor2, 32766, 0, "Object Color",
    View3DColorsGrid, CELL(1, 1, 4, 6), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, background, 32766, 0, "Background",
    View3DColorsGrid, CELL(6, 1, 4, 6), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, influence, 32766, 0, "Influence",
    View3DColorsGrid, CELL(1, 8, 4, 12), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, overlay2, 32766, 0, "Overlay",
    View3DColorsGrid, CELL(6, 8, 4, 12), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, softwareTab, 2), NO_KEYS,
    NO_HELP)
END_TABLE(View3DColors)

// The page 0 "&View".
TABLE(View3DGLView, 400)
ROW(CT_NUMBERSLIDER, NK_REAL, horizontal, 1463, TRACK_ID(1463), "&horizontal",
    View3DGLViewGrid1, CELL(2, 3, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kObserverTurnSlider), ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Turns the observer round the view point horizontally by the degrees typed or dragged,\nfrom where it is now; the field then shows 0 again.")
ROW(CT_NUMBERSLIDER, NK_REAL, vertical, 1465, TRACK_ID(1465), "&vertical",
    View3DGLViewGrid1, CELL(2, 5, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kObserverTurnSlider), ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Turns the observer round the view point vertically by the degrees typed or dragged,\nfrom where it is now; the field then shows 0 again.")
ROW(CT_NUMBERSLIDER, NK_REAL, distance, 1469, TRACK_ID(1469), "&Distance",
    View3DGLViewGrid1, CELL(2, 7, 1, 1), FIELD_WIDTH(8, 7), 0, 3600, SLIDER(kObserverDistanceSlider), ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Moves the observer to the per cent typed or dragged of its present distance\n(150 is half as far again); the field then shows 100 again.")
ROW(CT_NUMBERSLIDER, NK_REAL, rotation, 1467, TRACK_ID(1467), "&Rotation",
    View3DGLViewGrid1, CELL(2, 9, 1, 1), FIELD_WIDTH(8, 7), -3600, 3600, SLIDER(kObserverTurnSlider), ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Turns the view about the line of sight by the degrees typed or dragged,\nfrom where it is now; the field then shows 0 again.")
ROW(CT_NUMBERSLIDER, NK_REAL, xRot, 1569, TRACK_ID(1569), "&XRot",
    View3DGLViewGrid1, CELL(2, 14, 1, 1), FIELD_WIDTH(8, 12), -1e+10, 1e+10, SLIDER(kTurnSlider), ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Turns the object about its x axis, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, yRot, 1570, TRACK_ID(1570), "&YRot",
    View3DGLViewGrid1, CELL(2, 16, 1, 1), FIELD_WIDTH(8, 12), -1e+10, 1e+10, SLIDER(kTurnSlider), ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Turns the object about its y axis, in degrees.")
ROW(CT_NUMBERSLIDER, NK_REAL, zRot, 1571, TRACK_ID(1571), "&ZRot",
    View3DGLViewGrid1, CELL(2, 18, 1, 1), FIELD_WIDTH(8, 12), -1e+10, 1e+10, SLIDER(kTurnSlider), ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Turns the object about its z axis, in degrees.")
ROW(CT_GROUPFRAME, 0, observer, 32766, 0, "Observer",
    View3DGLViewGrid1, CELL(1, 1, 3, 10), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, objectRotation, 32766, 0, "Object Rotation",
    View3DGLViewGrid1, CELL(1, 12, 3, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, viewPointX, 1471, 0, "x",
    View3DGLViewGrid2, CELL(2, 23, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), "&P",
    "The x coordinate of the view point, the point the observer looks at (Alt+P).")
ROW(CT_NUMBEREDIT, NK_REAL, viewPointY, 1472, 0, "y",
    View3DGLViewGrid2, CELL(2, 25, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "The y coordinate of the view point.")
ROW(CT_NUMBEREDIT, NK_REAL, viewPointZ, 1473, 0, "z",
    View3DGLViewGrid2, CELL(2, 27, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "The z coordinate of the view point.")
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    View3DGLViewGrid2, CELL(6, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, text2, 32766, 0, "",
    View3DGLViewGrid2, CELL(6, 25, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, text3, 32766, 0, "",
    View3DGLViewGrid2, CELL(6, 27, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, text4, 32766, 0, "",
    View3DGLViewGrid2, CELL(10, 23, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, text5, 32766, 0, "",
    View3DGLViewGrid2, CELL(10, 25, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, text6, 32766, 0, "",
    View3DGLViewGrid2, CELL(10, 27, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, viewPoint, 32766, 0, "View &Point",
    View3DGLViewGrid2, CELL(1, 21, 3, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, observer2, 32766, 0, "Observer",
    View3DGLViewGrid2, CELL(5, 21, 3, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, top, 32766, 0, "Top",
    View3DGLViewGrid2, CELL(9, 21, 3, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_BUTTON, 0, graphicalPositioning, 1488, 0, "&Graphical Positioning",
    View3DGLViewGrid3, CELL(1, 30, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 0), NO_KEYS,
    "Opens the position view, where observer and view point are placed with the mouse.")
END_TABLE(View3DGLView)

// The page 1 "&Light".
TABLE(View3DGLLight, 400)
ROW(CT_BITMAPBUTTON, 0, selectLight1, 1520, LIGHT_ON_BITMAP, "Select Light 1\nShortcut: ALT+1",
    View3DGLLightGrid1, CELL(2, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&1",
    "Selects light 1 for editing; a lit bulb marks a light that shines (Alt+1).")
ROW(CT_BITMAPBUTTON, 0, selectLight2, 1521, LIGHT_OFF_BITMAP, "Select Light 2\nShortcut: ALT+2",
    View3DGLLightGrid1, CELL(3, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&2",
    "Selects light 2 for editing; a lit bulb marks a light that shines (Alt+2).")
ROW(CT_BITMAPBUTTON, 0, selectLight3, 1522, LIGHT_ON_BITMAP, "Select Light 3\nShortcut: ALT+3",
    View3DGLLightGrid1, CELL(4, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&3",
    "Selects light 3 for editing; a lit bulb marks a light that shines (Alt+3).")
ROW(CT_BITMAPBUTTON, 0, selectLight4, 1523, LIGHT_OFF_BITMAP, "Select Light 4\nShortcut: ALT+4",
    View3DGLLightGrid1, CELL(5, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&4",
    "Selects light 4 for editing; a lit bulb marks a light that shines (Alt+4).")
ROW(CT_BITMAPBUTTON, 0, selectLight5, 1524, LIGHT_ON_BITMAP, "Select Light 5\nShortcut: ALT+5",
    View3DGLLightGrid1, CELL(6, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&5",
    "Selects light 5 for editing; a lit bulb marks a light that shines (Alt+5).")
ROW(CT_BITMAPBUTTON, 0, selectLight6, 1525, LIGHT_OFF_BITMAP, "Select Light 6\nShortcut: ALT+6",
    View3DGLLightGrid1, CELL(7, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&6",
    "Selects light 6 for editing; a lit bulb marks a light that shines (Alt+6).")
ROW(CT_BITMAPBUTTON, 0, selectLight7, 1526, LIGHT_ON_BITMAP, "Select Light 7\nShortcut: ALT+7",
    View3DGLLightGrid1, CELL(8, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&7",
    "Selects light 7 for editing; a lit bulb marks a light that shines (Alt+7).")
ROW(CT_BITMAPBUTTON, 0, selectLight8, 1527, LIGHT_OFF_BITMAP, "Select Light 8\nShortcut: ALT+8",
    View3DGLLightGrid1, CELL(9, 3, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), "&8",
    "Selects light 8 for editing; a lit bulb marks a light that shines (Alt+8).")
ROW(CT_CHECKBOX, 0, lightEnabled, 1528, 0, "&Enabled",
    View3DGLLightGrid2, CELL(2, 5, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "Switches the selected light on or off.")
ROW(CT_NUMBERSLIDER, NK_REAL, diffuse, 1529, TRACK_ID(1529), "&Diffuse",
    View3DGLLightGrid2, CELL(3, 7, 4, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The strength of the selected light's diffuse light.")
ROW(CT_COLORSELECTOR, 0, diffuseColor, 1532, 0, "Diffuse",
    View3DGLLightGrid2, CELL(8, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The colour of the selected light's diffuse light. Click to choose it.")
ROW(CT_NUMBERSLIDER, NK_REAL, ambient, 1530, TRACK_ID(1530), "&Ambient",
    View3DGLLightGrid2, CELL(3, 9, 4, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The strength of the selected light's ambient light.")
ROW(CT_COLORSELECTOR, 0, ambientColor, 1533, 0, "Ambient",
    View3DGLLightGrid2, CELL(8, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The colour of the selected light's ambient light. Click to choose it.")
ROW(CT_NUMBERSLIDER, NK_REAL, specular, 1531, TRACK_ID(1531), "Spe&cular",
    View3DGLLightGrid2, CELL(3, 11, 4, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The strength of the selected light's specular highlights.")
ROW(CT_COLORSELECTOR, 0, specularColor, 1534, 0, "Specular",
    View3DGLLightGrid2, CELL(8, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The colour of the selected light's specular highlights. Click to choose it.")
ROW(CT_RADIOBUTTON, WS_GROUP, positional, 1535, 0, "&Positional",
    View3DGLLightGrid2, CELL(2, 13, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "A positional light shines from a point, like a lamp.")
ROW(CT_RADIOBUTTON, 0, directional, 1536, 0, "D&irectional",
    View3DGLLightGrid2, CELL(2, 15, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "A directional light shines in parallel rays from far away, like the sun.")
ROW(CT_BUTTON, 0, graphicalPositioning, 1537, 0, "&Graphical Positioning",
    View3DGLLightGrid2, CELL(2, 17, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "Opens the position view, where the lights are placed with the mouse.")
ROW(CT_TEXTFIELD, TEXT_LEFT, x, 32766, 0, "X",
    View3DGLLightGrid2, CELL(6, 13, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, y, 32766, 0, "Y",
    View3DGLLightGrid2, CELL(6, 15, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, z, 32766, 0, "Z",
    View3DGLLightGrid2, CELL(6, 17, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBERSLIDER, NK_REAL, globalAmbient, 1538, TRACK_ID(1538), "A&mbient",
    View3DGLLightGrid2, CELL(3, 22, 4, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The strength of the light that lights the whole scene evenly.")
ROW(CT_COLORSELECTOR, 0, globalAmbientColor, 1539, 0, "Ambient",
    View3DGLLightGrid2, CELL(8, 22, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "The colour of the light that lights the whole scene evenly. Click to choose it.")
ROW(CT_CHECKBOX, 0, localViewer, 1540, 0, "&Local Viewer",
    View3DGLLightGrid2, CELL(3, 24, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "Computes highlights from the observer's real position instead of from far away: more exact, a little slower.")
ROW(CT_CHECKBOX, 0, twoSide, 1541, 0, "&Two Side",
    View3DGLLightGrid2, CELL(4, 24, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    "Lights the back faces of the surface as well.")
ROW(CT_GROUPFRAME, 0, perLightParameters, 32766, 0, "Per Light Parameters",
    View3DGLLightGrid2, CELL(1, 1, 9, 18), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, globalLightParameters, 32766, 0, "Global Light Parameters",
    View3DGLLightGrid2, CELL(1, 20, 9, 6), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 1), NO_KEYS,
    NO_HELP)
END_TABLE(View3DGLLight)

// The page 2 "&Object".
TABLE(View3DGLObject, 400)
ROW(CT_NUMBERSLIDER, NK_REAL, sizeX, 1556, TRACK_ID(1556), "Size &X",
    View3DGLObjectGrid1, CELL(3, 3, 4, 1), FIELD_WIDTH(8, 12), 0, 1e+10, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The width of the object in the scene.")
ROW(CT_NUMBERSLIDER, NK_REAL, sizeY, 1557, TRACK_ID(1557), "Size &Y",
    View3DGLObjectGrid1, CELL(3, 5, 4, 1), FIELD_WIDTH(8, 12), 0, 1e+10, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The depth of the object in the scene.")
ROW(CT_NUMBEREDIT, NK_INTEGER, world, 1575, 0, "&World",
    View3DGLObjectGrid1, CELL(4, 7, 1, 1), 0, 1, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The grid resolution of the whole height field.")
ROW(CT_NUMBEREDIT, NK_INTEGER, object, 1576, 0, "O&bject",
    View3DGLObjectGrid1, CELL(6, 7, 1, 1), 0, 1, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The grid resolution of the object drawn.")
ROW(CT_RADIOBUTTON, WS_GROUP, polygon, 1546, 0, "&Polygon",
    View3DGLObjectGrid1, CELL(2, 9, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "Draws the surface as polygons.")
ROW(CT_RADIOBUTTON, 0, nurbs, 1547, 0, "&Nurbs",
    View3DGLObjectGrid1, CELL(2, 11, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "Draws the surface as smooth NURBS patches.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, pointMode, 1548, 0, "",
    View3DGLObjectGrid1, CELL(4, 9, 1, 1), 0, 0, 0, ITEMS_OF(View3DPointModeItems), ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "How the polygons are drawn: as points, as lines or solid.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, nurbsMode, 1549, 0, "",
    View3DGLObjectGrid1, CELL(4, 11, 1, 1), 0, 0, 0, ITEMS_OF(View3DNurbsModeItems), ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "How the NURBS are drawn: as points, as a patch outline, as polygons or solid.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, shading, 1550, 0, "S&hading",
    View3DGLObjectGrid1, CELL(6, 9, 1, 1), 0, 0, 0, ITEMS_OF(View3DShadingItems), ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "Flat shading gives each polygon one colour; smooth shading blends the colours across it.")
ROW(CT_NUMBEREDIT, NK_REAL, pointSize, 1551, 0, "Po&int Size",
    View3DGLObjectGrid1, CELL(6, 11, 1, 1), 0, 0.25, 20, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The size of the points when the surface is drawn as points.")
ROW(CT_NUMBEREDIT, NK_REAL, lineWidth, 1552, 0, "&Line Width",
    View3DGLObjectGrid1, CELL(6, 11, 1, 1), 0, 0.25, 20, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The width of the lines when the surface is drawn as lines.")
ROW(CT_NUMBEREDIT, NK_REAL, tolerance, 1553, 0, "&Tolerance",
    View3DGLObjectGrid1, CELL(6, 13, 1, 1), 0, 2, 10000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The tolerance of the NURBS tessellation: smaller values give finer patches.")
ROW(CT_NUMBEREDIT, NK_REAL, xMin, 1562, 0, "XMin",
    View3DGLObjectGrid1, CELL(4, 18, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The smallest value of the fractal that is mapped to a height.")
ROW(CT_NUMBEREDIT, NK_REAL, xMax, 1563, 0, "XMax",
    View3DGLObjectGrid1, CELL(6, 18, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The largest value of the fractal that is mapped to a height.")
ROW(CT_NUMBEREDIT, NK_REAL, yMin, 1565, 0, "YMin",
    View3DGLObjectGrid1, CELL(4, 20, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The height the smallest value is given.")
ROW(CT_NUMBEREDIT, NK_REAL, yMax, 1566, 0, "YMax",
    View3DGLObjectGrid1, CELL(6, 20, 1, 1), 0, -10000000, 10000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The height the largest value is given.")
ROW(CT_BUTTON, 0, suggest, 1561, 0, "S&uggest",
    View3DGLObjectGrid2, CELL(1, 22, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "Sets the value range from the values of the present picture.")
ROW(CT_BUTTON, 0, showSpline, 1567, 0, "Show Splin&e",
    View3DGLObjectGrid2, CELL(3, 22, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "Shows the curve that maps values to heights in the field below.")
ROW(CT_BUTTON, 0, reset, 1568, 0, "&Reset",
    View3DGLObjectGrid2, CELL(5, 22, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "Resets the height curve to a straight line.")
ROW(CT_CHECKBOX, 0, smoothHeights, 1555, 0, "S&mooth Heights",
    View3DGLObjectGrid1, CELL(2, 24, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "Smooths the heights before the surface is drawn.")
ROW(CT_DISPLAYFIELD, 0, heightDisplay, 1560, 0, "",
    View3DGLObjectGrid1, CELL(2, 28, 5, 2), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    "The curve that maps the fractal's values (across) to heights (up). Drag its points to shape the heights.")
ROW(CT_TEXTFIELD, TEXT_LEFT, value, 32766, 0, "Value:",
    View3DGLObjectGrid1, CELL(6, 24, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, height, 32766, 0, "Height:",
    View3DGLObjectGrid1, CELL(6, 26, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, heightTransformation, 32766, 0, "Height Transformation",
    View3DGLObjectGrid1, CELL(1, 16, 7, 15), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, openGLDrawMode, 32766, 0, "OpenGL Draw Mode",
    View3DGLObjectGrid1, CELL(1, 1, 7, 14), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 2), NO_KEYS,
    NO_HELP)
END_TABLE(View3DGLObject)

// The page 3 "&Material".
TABLE(View3DGLMaterial, 400)
ROW(CT_CHECKBOX, 0, materialEnabled, 1474, 0, "&Enabled",
    View3DGLMaterialGrid, CELL(2, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "Gives the surface the material below instead of plain colours.")
ROW(CT_NUMBERSLIDER, NK_REAL, specular, 1478, TRACK_ID(1478), "S&pecular",
    View3DGLMaterialGrid, CELL(3, 5, 6, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The strength of the material's specular highlights.")
ROW(CT_COLORSELECTOR, 0, specularColor2, 1480, 0, "Specular",
    View3DGLMaterialGrid, CELL(10, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The colour of the material's specular highlights. Click to choose it.")
ROW(CT_NUMBERSLIDER, NK_REAL, emission, 1481, TRACK_ID(1481), "E&mission",
    View3DGLMaterialGrid, CELL(3, 7, 6, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The strength of the light the material gives off itself.")
ROW(CT_COLORSELECTOR, 0, emissionColor, 1483, 0, "Emission",
    View3DGLMaterialGrid, CELL(10, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The colour of the light the material gives off itself. Click to choose it.")
ROW(CT_NUMBERSLIDER, NK_REAL, color, 1489, TRACK_ID(1489), "&Color",
    View3DGLMaterialGrid, CELL(3, 9, 6, 1), FIELD_WIDTH(8, 7), 0, 5, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The strength of the material's own colour.")
ROW(CT_NUMBERSLIDER, NK_REAL, alpha, 1491, TRACK_ID(1491), "&Alpha",
    View3DGLMaterialGrid, CELL(3, 11, 6, 1), FIELD_WIDTH(8, 7), 0, 1, SLIDER(kLinearSlider), ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The opacity of the material, 0 (clear) to 1 (opaque).")
ROW(CT_NUMBEREDIT, NK_REAL, shininess, 1484, 0, "S&hininess",
    View3DGLMaterialGrid, CELL(3, 13, 1, 1), 0, 0, 128, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "How small and sharp the highlights are, 0 to 128.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, textureSource, 1475, 0, "So&urce",
    View3DGLMaterialGrid, CELL(3, 18, 1, 1), 0, 0, 0, ITEMS_OF(View3DSourceItems), ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "Where the texture comes from: none, the fractal's own picture, or a picture file.")
ROW(CT_IMAGEBUTTON, 0, texture, 1476, UI_IMAGE(6012), "Select a texture\nShortcut: ALT+T",
    View3DGLMaterialGrid, CELL(5, 18, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), "&T",
    "Chooses the picture file of the texture (Alt+T).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, textureMode, 1577, 0, "Mo&de",
    View3DGLMaterialGrid, CELL(3, 22, 1, 1), 0, 0, 0, ITEMS_OF(View3DModeItems), ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "How the texture is laid on the surface: repeated as a grid, stretched over it, or wrapped round it.")
ROW(CT_TEXTFIELD, TEXT_LEFT, filename, 32766, 0, "Filename",
    View3DGLMaterialGrid, CELL(3, 20, 6, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_REAL, textureStartX, 1486, 0, "Start X",
    View3DGLMaterialGrid, CELL(3, 24, 1, 1), 0, -100, 100, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The horizontal start of the texture, in per cent.")
ROW(CT_NUMBEREDIT, NK_REAL, textureY, 1487, 0, "Y",
    View3DGLMaterialGrid, CELL(7, 24, 1, 1), 0, -100, 100, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The vertical start of the texture, in per cent.")
ROW(CT_NUMBEREDIT, NK_REAL, textureScaleX, 1477, 0, "Scale &X",
    View3DGLMaterialGrid, CELL(3, 26, 1, 1), 0, 0, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The horizontal scale of the texture.")
ROW(CT_NUMBEREDIT, NK_REAL, textureScaleY, 1485, 0, "&Y",
    View3DGLMaterialGrid, CELL(7, 26, 1, 1), 0, 0, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    "The vertical scale of the texture.")
ROW(CT_GROUPFRAME, 0, textureSettings, 32766, 0, "Texture Settings",
    View3DGLMaterialGrid, CELL(1, 16, 11, 13), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, materialProperties, 32766, 0, "Material Properties",
    View3DGLMaterialGrid, CELL(1, 1, 11, 14), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 3), NO_KEYS,
    NO_HELP)
END_TABLE(View3DGLMaterial)

// The page 4 "&Water/Sky".
TABLE(View3DGLWaterSky, 400)
ROW(CT_GROUPFRAME, 0, water, 32766, 0, "Water",
    View3DGLWaterSkyGrid, CELL(1, 1, 14, 6), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, texture, 32766, 0, "Texture",
    View3DGLWaterSkyGrid, CELL(1, 8, 10, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, color, 32766, 0, "Color",
    View3DGLWaterSkyGrid, CELL(12, 8, 3, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, waterMode, 1493, 0, "&Water",
    View3DGLWaterSkyGrid, CELL(3, 3, 4, 1), 0, 0, 0, ITEMS_OF(View3DWaterItems), ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The water plane: off, a colour, a texture, or both.")
ROW(CT_NUMBEREDIT, NK_REAL, waterAlpha, 1502, 0, "&Alpha",
    View3DGLWaterSkyGrid, CELL(10, 3, 4, 1), 0, 0, 1, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The opacity of the water, 0 (clear) to 1 (opaque).")
ROW(CT_NUMBEREDIT, NK_REAL, waterLevel, 1501, 0, "&Level",
    View3DGLWaterSkyGrid, CELL(10, 5, 4, 1), 0, -50, 50, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The height of the water plane, -50 to 50.")
ROW(CT_TEXTFIELD, TEXT_LEFT, filename, 32766, 0, "Filename",
    View3DGLWaterSkyGrid, CELL(3, 10, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, waterTexture, 1494, UI_IMAGE(6012), "Select a texture\nShortcut: ALT+T",
    View3DGLWaterSkyGrid, CELL(9, 10, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), "&T",
    "Chooses the picture file of the water texture (Alt+T).")
ROW(CT_NUMBEREDIT, NK_REAL, waterStartX, 1495, 0, "Start X",
    View3DGLWaterSkyGrid, CELL(3, 12, 3, 1), 0, -100, 100, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The horizontal start of the water texture, in per cent.")
ROW(CT_NUMBEREDIT, NK_REAL, waterStartY, 1496, 0, "Y",
    View3DGLWaterSkyGrid, CELL(7, 12, 3, 1), 0, -100, 100, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The vertical start of the water texture, in per cent.")
ROW(CT_NUMBEREDIT, NK_REAL, waterScaleX, 1497, 0, "Scale &X",
    View3DGLWaterSkyGrid, CELL(3, 14, 3, 1), 0, 0, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The horizontal scale of the water texture.")
ROW(CT_NUMBEREDIT, NK_REAL, waterScaleY, 1498, 0, "&Y",
    View3DGLWaterSkyGrid, CELL(7, 14, 3, 1), 0, 0, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The vertical scale of the water texture.")
ROW(CT_COLORSELECTOR, 0, waterFar, 1500, 0, "&Far",
    View3DGLWaterSkyGrid, CELL(13, 10, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The colour of the water far away. Click to choose it.")
ROW(CT_COLORSELECTOR, 0, waterNear, 1499, 0, "Near",
    View3DGLWaterSkyGrid, CELL(13, 12, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The colour of the water nearby. Click to choose it.")
ROW(CT_GROUPFRAME, 0, sky, 32766, 0, "Sky",
    View3DGLWaterSkyGrid, CELL(1, 17, 14, 4), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, texture2, 32766, 0, "Texture",
    View3DGLWaterSkyGrid, CELL(1, 22, 10, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, color2, 32766, 0, "Color",
    View3DGLWaterSkyGrid, CELL(12, 22, 3, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, skyMode, 1504, 0, "S&ky",
    View3DGLWaterSkyGrid, CELL(3, 19, 4, 1), 0, 0, 0, ITEMS_OF(View3DWaterItems), ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The sky: off, a colour, a texture, or both.")
ROW(CT_TEXTFIELD, TEXT_LEFT, filename2, 32766, 0, "Filename",
    View3DGLWaterSkyGrid, CELL(3, 24, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_IMAGEBUTTON, 0, skyTexture, 1505, UI_IMAGE(6012), "Select a texture\nShortcut: ALT+E",
    View3DGLWaterSkyGrid, CELL(9, 24, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), "&E",
    "Chooses the picture file of the sky texture (Alt+E).")
ROW(CT_NUMBEREDIT, NK_REAL, skyStartX, 1506, 0, "Sta&rt X",
    View3DGLWaterSkyGrid, CELL(3, 26, 3, 1), 0, -100, 100, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The horizontal start of the sky texture, in per cent.")
ROW(CT_NUMBEREDIT, NK_REAL, skyStartY, 1507, 0, "Y",
    View3DGLWaterSkyGrid, CELL(7, 26, 3, 1), 0, -100, 100, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The vertical start of the sky texture, in per cent.")
ROW(CT_NUMBEREDIT, NK_REAL, skyScaleX, 1508, 0, "S&cale X",
    View3DGLWaterSkyGrid, CELL(3, 28, 3, 1), 0, 0, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The horizontal scale of the sky texture.")
ROW(CT_NUMBEREDIT, NK_REAL, skyScaleY, 1509, 0, "Y",
    View3DGLWaterSkyGrid, CELL(7, 28, 3, 1), 0, 0, 1000000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The vertical scale of the sky texture.")
ROW(CT_COLORSELECTOR, 0, skyZenith, 1510, 0, "&Zenit",
    View3DGLWaterSkyGrid, CELL(13, 24, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The colour of the sky straight overhead. Click to choose it.")
ROW(CT_COLORSELECTOR, 0, skyHorizon, 1511, 0, "&Horz.",
    View3DGLWaterSkyGrid, CELL(13, 26, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The colour of the sky at the horizon. Click to choose it.")
ROW(CT_GROUPFRAME, 0, fogSettings, 32766, 0, "Fog Settings",
    View3DGLWaterSkyGrid, CELL(1, 31, 14, 8), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, fogEnabled, 1512, 0, "E&nabled",
    View3DGLWaterSkyGrid, CELL(2, 33, 4, 2), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "Turns the fog on.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, fogType, 1513, 0, "Ty&pe",
    View3DGLWaterSkyGrid, CELL(3, 35, 3, 1), 0, 0, 0, ITEMS_OF(View3DType2Items), ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "How the fog thickens with the distance: linearly, exponentially or with the square of the exponent.")
ROW(CT_NUMBEREDIT, NK_REAL, fogDensity, 1516, 0, "&Density",
    View3DGLWaterSkyGrid, CELL(3, 37, 3, 1), 0, 0, 1000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The density of the exponential fog.")
ROW(CT_NUMBEREDIT, NK_REAL, fogNear, 1514, 0, "Near",
    View3DGLWaterSkyGrid, CELL(7, 35, 3, 1), 0, -10000, 10000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The distance where the linear fog begins.")
ROW(CT_NUMBEREDIT, NK_REAL, fogFar, 1515, 0, "&Far",
    View3DGLWaterSkyGrid, CELL(7, 37, 3, 1), 0, -10000, 10000, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The distance where the linear fog is complete.")
ROW(CT_COLORSELECTOR, 0, fogColor, 1517, 0, "Color",
    View3DGLWaterSkyGrid, CELL(13, 35, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(View3DMain, openGLTab, 4), NO_KEYS,
    "The colour of the fog. Click to choose it.")
END_TABLE(View3DGLWaterSky)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook and the
// registry name of a setting. A colour swatch takes the colour the
// chooser reports for it.
BIND(View3DAngles, verticalView, BV_DOUBLE, D3(ObserverVAngle), "3D: Vertical view angle", EC_LIVE_REDRAW_3D, 0, HOOK(TurnSlider), NO_SETTING)
BIND(View3DAngles, horizontalLight, BV_DOUBLE, D3(LightHAngle), "3D: Horizontal light angle", EC_LIVE_REDRAW_3D, 0, HOOK(TurnSlider), NO_SETTING)
BIND(View3DAngles, verticalLight, BV_DOUBLE, D3(LightVAngle), "3D: Vertical light angle", EC_LIVE_REDRAW_3D, 0, HOOK(TurnSlider), NO_SETTING)
BIND(View3DAngles, intensity, BV_DOUBLE, D3(Intensity), "3D: Light intensity", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DAngles, diffuse, BV_DOUBLE, D3(Diffuse), "3D: Diffusion", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DAngles, ambient, BV_DOUBLE, D3(Ambient), "3D: Ambient", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DAngles, reflection, BV_DOUBLE, D3(Reflection), "3D: Reflection", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, upDown, BV_DOUBLE, D3(UpDown), "3D: Updown", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, yStretch, BV_DOUBLE, D3(YStretch), "3D: YStretch", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, frontMult, BV_DOUBLE, D3(FrontMult), "3D: FrontMult", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, backMult, BV_DOUBLE, D3(BackMult), "3D: BackMult", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, xMin, BV_DOUBLE, D3(XRangeMin), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, xMax, BV_DOUBLE, D3(XRangeMax), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, yMin, BV_DOUBLE, D3(YRangeMin), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, yMax, BV_DOUBLE, D3(YRangeMax), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DTransformations, fixHorizontalValue, BV_CHECK, D3(HorizFixed), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(View3DColors, solid, BV_CHECK, D3(Drawmode), "3D: Drawmode", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(View3DColors, objectColor, BV_SWATCH, D3(ColorRed), "3D: Object Color", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(View3DColors, backgroundColor, BV_SWATCH, D3(Backgroundred), "3D: Background Color", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DColors, saturation, BV_DOUBLE, D3(Saturation), "3D: Saturation", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DColors, brightness, BV_DOUBLE, D3(Value), "3D: Value", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DColors, smoothHeights, BV_CHECK, D3(Smooth), "3D: Smooth", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(View3DColors, overlay, BV_CHECK, D3(Overlay), "3D: Overlay", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(Overlay), NO_SETTING)
BIND(View3DColors, type, BV_CHOICE, D3(OvlType), "3D: Overlay type", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DColors, overlayFrom, BV_NAME, D3(OvlName), "3D: Overlay from...", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DColors, overlayFactor1, BV_DOUBLE, D3(OvlFactor1), "3D: Overlay Factor 1", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DColors, overlayFactor2, BV_DOUBLE, D3(OvlFactor2), "3D: Overlay Factor 2", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLView, xRot, BV_DOUBLE, D3(ObjectRotateX), "Object Rotation X", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLView, yRot, BV_DOUBLE, D3(ObjectRotateY), "Object Rotation Y", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLView, zRot, BV_DOUBLE, D3(ObjectRotateZ), "Object Rotation Z", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLView, viewPointX, BV_DOUBLE, D3(ViewpointX), "View Point", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(ViewPoint), NO_SETTING)
BIND(View3DGLView, viewPointY, BV_DOUBLE, D3(ViewpointY), "View Point", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(ViewPoint), NO_SETTING)
BIND(View3DGLView, viewPointZ, BV_DOUBLE, D3(ViewpointZ), "View Point", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(ViewPoint), NO_SETTING)
BIND(View3DGLLight, lightEnabled, BV_BYTE_CHECK, D3LIGHT(EnableLight1, 1), "Light On/Off", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, diffuse, BV_DOUBLE, D3LIGHT(Light1DiffuseMult, 8), "Light Diffuse", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, diffuseColor, BV_SWATCH, D3LIGHT(Light1DiffuseR, 3), "Light Diffuse", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, ambient, BV_DOUBLE, D3LIGHT(Light1AmbientMult, 8), "Light Ambient", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, ambientColor, BV_SWATCH, D3LIGHT(Light1AmbientR, 3), "Light Ambient", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, specular, BV_DOUBLE, D3LIGHT(Light1SpecularMult, 8), "Light Specular", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, specularColor, BV_SWATCH, D3LIGHT(Light1SpecularR, 3), "Light Specular", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, globalAmbient, BV_DOUBLE, D3(LightAmbientGeneralMult), "Light Ambient General", EC_LIVE_REDRAW_3D, 0, HOOK(GeneralAmbient), NO_SETTING)
BIND(View3DGLLight, globalAmbientColor, BV_SWATCH, D3(LightAmbientGenR), "Light Ambient General", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, localViewer, BV_CHECK, D3(LightModelLocalViewer), "Light Model Local Viewer", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLLight, twoSide, BV_CHECK, D3(LightModelTwoSide), "Light Model Two Side", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, sizeX, BV_INT, D3(xSize), "3D: Discretization X", EC_LIVE_REDRAW_3D, EF_STOP, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, sizeY, BV_INT, D3(ySize), "3D: Discretization Y", EC_LIVE_REDRAW_3D, EF_STOP, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, world, BV_DOUBLE, D3(WorldRadius), "3D: World Radius", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_MESH | EF_RELOAD_WATER, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, object, BV_DOUBLE, D3(ObjectSize), "3D: Object Size", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_MESH, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, pointMode, BV_CHOICE, D3(PolygonMode), "3D: Draw Mode", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLObject, nurbsMode, BV_CHOICE, D3(NurbsMode), "3D: Draw Mode", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLObject, shading, BV_CHOICE, D3(Shadetype), "3D: Shading", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, pointSize, BV_DOUBLE, D3(Pointsize), "3D: Point Size", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, lineWidth, BV_DOUBLE, D3(Linewidth), "3D: Line Width", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, tolerance, BV_INT, D3(Tolerance), "Nurbs Tolerance", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, xMin, BV_DOUBLE, D3(XRangeMin), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, xMax, BV_DOUBLE, D3(XRangeMax), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, yMin, BV_DOUBLE, D3(YRangeMin), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, yMax, BV_DOUBLE, D3(YRangeMax), NO_LABEL, EC_STORE_ONLY, EF_CURVE_RANGE, NO_HOOK, NO_SETTING)
BIND(View3DGLObject, smoothHeights, BV_CHECK, D3(Smooth), "3D: Smooth", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, materialEnabled, BV_CHECK, D3(EnableMaterial), "3D: Material", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, specular, BV_DOUBLE, D3(MatSpecularMult), "Material Specular", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, specularColor2, BV_SWATCH, D3(MatSpecularR), "Material Specular", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, emission, BV_DOUBLE, D3(MatEmissionMult), "Material Emission", EC_LIVE_REDRAW_3D, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, emissionColor, BV_SWATCH, D3(MatEmissionR), "Material Emission", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, color, BV_DOUBLE, D3(MatColorMult), "Material Color", EC_LIVE_REDRAW_3D, EF_RELOAD_TEXTURE, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, alpha, BV_DOUBLE, D3(MatTransparency), "Material Transparency", EC_LIVE_REDRAW_3D, EF_RELOAD_TEXTURE, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, shininess, BV_DOUBLE, D3(MatShininess), "Material Shininess", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, textureSource, BV_CHOICE, D3(TextureSource), "3D: Texture Source", EC_REDRAW_3D_IF_CHANGED, EF_STOP | EF_RELOAD_TEXTURE | EF_FIXED_IN_ANIMATION, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLMaterial, textureMode, BV_CHOICE, D3(TextureMapMode), "3D: Texture Map Mode", EC_REDRAW_3D_IF_CHANGED, EF_STOP | EF_RELOAD_TEXTURE | EF_FIXED_IN_ANIMATION, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLMaterial, textureStartX, BV_DOUBLE, D3(TextureStartX), "3D: Texture Start X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, textureY, BV_DOUBLE, D3(TextureStartY), "3D: Texture Start Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, textureScaleX, BV_DOUBLE, D3(TextureScaleX), "3D: Texture Scale X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, NO_HOOK, NO_SETTING)
BIND(View3DGLMaterial, textureScaleY, BV_DOUBLE, D3(TextureScaleY), "3D: Texture Scale Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_TEXTURE, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterMode, BV_CHOICE, D3(WaterType), "3D: Water Settings", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLWaterSky, waterAlpha, BV_DOUBLE, D3(WaterTransparency), "3D: Water Alpha", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterLevel, BV_DOUBLE, D3(WaterLevel), "3D: Water Level", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterStartX, BV_DOUBLE, D3(WaterTexStartX), "3D: Water Texture Start X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterStartY, BV_DOUBLE, D3(WaterTexStartY), "3D: Water Texture Start Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterScaleX, BV_DOUBLE, D3(WaterTexScaleX), "3D: Water Texture Scale X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterScaleY, BV_DOUBLE, D3(WaterTexScaleY), "3D: Water Texture Scale Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterFar, BV_SWATCH, D3(WaterFarColorR), "3D: Water Far Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, waterNear, BV_SWATCH, D3(WaterNearColorR), "3D: Water Near Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_WATER, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, skyMode, BV_CHOICE, D3(SkyType), "3D: Sky Settings", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLWaterSky, skyStartX, BV_DOUBLE, D3(SkyTexStartX), "3D: Sky Texture Start X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, skyStartY, BV_DOUBLE, D3(SkyTexStartY), "3D: Sky Texture Start Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, skyScaleX, BV_DOUBLE, D3(SkyTexScaleX), "3D: Sky Texture Scale X", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, skyScaleY, BV_DOUBLE, D3(SkyTexScaleY), "3D: Sky Texture Scale Y", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, skyZenith, BV_SWATCH, D3(SkyZenitColorR), "3D: Sky Zenit Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, skyHorizon, BV_SWATCH, D3(SkyHorizonColorR), "3D: Sky Horizon Color", EC_REDRAW_3D_IF_CHANGED, EF_RELOAD_SKY, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, fogEnabled, BV_CHECK, D3(FogEnabled), "3D: Fog", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLWaterSky, fogType, BV_CHOICE, D3(FogType), "3D: Fog Mode", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(ShowsAgain), NO_SETTING)
BIND(View3DGLWaterSky, fogDensity, BV_DOUBLE, D3(FogDensity), "3D: Fog Density", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, fogNear, BV_DOUBLE, D3(FogNear), "3D: Fog Near", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, fogFar, BV_DOUBLE, D3(FogFar), "3D: Fog Far", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(View3DGLWaterSky, fogColor, BV_SWATCH, D3(FogColorR), "3D: Fog Color", EC_REDRAW_3D_IF_CHANGED, 0, NO_HOOK, NO_SETTING)

// The buttons: what a press does is the row's hook (or its radio choice).
BIND(View3DMain, standard, BV_RADIO, D3(Mode3D), NO_LABEL, EC_STORE_ONLY, EF_FIXED_IN_ANIMATION, HOOK(Renderer), NO_SETTING, NO_LABEL, 0)
BIND(View3DMain, openGL, BV_RADIO, D3(Mode3D), NO_LABEL, EC_STORE_ONLY, EF_FIXED_IN_ANIMATION, HOOK(Renderer), NO_SETTING, NO_LABEL, 1)
BIND(View3DTransformations, suggest, BV_PRESS, NO_FIELD, "3D: Transformation", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(SuggestCurve), NO_SETTING)
BIND(View3DTransformations, showSpline, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ShowCurve), NO_SETTING)
BIND(View3DTransformations, reset, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ResetCurve), NO_SETTING)
BIND(View3DGLObject, suggest, BV_PRESS, NO_FIELD, "3D: Transformation", EC_REDRAW_3D_IF_CHANGED, 0, HOOK(SuggestCurve), NO_SETTING)
BIND(View3DGLObject, showSpline, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ShowCurve), NO_SETTING)
BIND(View3DGLObject, reset, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ResetCurve), NO_SETTING)
BIND(View3DGLObject, polygon, BV_RADIO, D3(Polygontype), "3D: Draw Mode", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(ShowsAgain), NO_SETTING, NO_LABEL, 0)
BIND(View3DGLObject, nurbs, BV_RADIO, D3(Polygontype), "3D: Draw Mode", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(ShowsAgain), NO_SETTING, NO_LABEL, 1)
BIND(View3DGLLight, positional, BV_RADIO, D3LIGHT(PositionalLight1, 1), "3D: Positional Light: Yes", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(ByteRadio), NO_SETTING, NO_LABEL, 1)
BIND(View3DGLLight, directional, BV_RADIO, D3LIGHT(PositionalLight1, 1), "3D: Positional Light: No", EC_REDRAW_3D_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(ByteRadio), NO_SETTING, NO_LABEL, 0)
BIND(View3DGLLight, selectLight1, BV_PRESS, D3(EnableLight1), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
BIND(View3DGLLight, selectLight2, BV_PRESS, D3(EnableLight2), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
BIND(View3DGLLight, selectLight3, BV_PRESS, D3(EnableLight3), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
BIND(View3DGLLight, selectLight4, BV_PRESS, D3(EnableLight4), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
BIND(View3DGLLight, selectLight5, BV_PRESS, D3(EnableLight5), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
BIND(View3DGLLight, selectLight6, BV_PRESS, D3(EnableLight6), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
BIND(View3DGLLight, selectLight7, BV_PRESS, D3(EnableLight7), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
BIND(View3DGLLight, selectLight8, BV_PRESS, D3(EnableLight8), NO_LABEL, EC_STORE_ONLY, 0, HOOK(LightButton), NO_SETTING)
