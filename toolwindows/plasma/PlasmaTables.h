// The control tables of window 550 (WID_PARM_PLASMA), plasma parameters: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(550, PlasmaMain)

GRID(PlasmaAreaGrid,
     COLUMNS(L_2PX, L_2PX, L_6U, L_6U, L_6U_W5, L_4U, L_6U, L_6U_W5, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_30PX, L_6PX_1U, L_5PX, L_30PX_1U, L_5PX))
// Each algorithm's radio button heads the values it uses: the midpoint
// displacement's (first grid) stand above the Brownian motion's (second
// grid), whose rows start below them rather than on the same lines.
GRID(PlasmaFormulaGrid1,
     COLUMNS(L_10PX, L_11U, L_10U_W5, L_6U, L_5PX),
     ROWS(L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_5PX))
GRID(PlasmaFormulaGrid2,
     COLUMNS(L_10PX, L_11U, L_10U_W5, L_6U, L_5PX),
     ROWS(L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_5PX, L_30PX, L_10PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX))
GRID(PlasmaColorsGrid,
     COLUMNS(L_5PX, L_8U, L_20PX_15U_W5, L_5PX, L_20PX_6U, L_2PX),
     ROWS(L_2PX, L_6PX_1U, L_10PX, L_6PX_1U, L_24PX, L_5PX, L_6PX_1U, L_24PX, L_5PX, L_30PX_1U, L_5PX))

PAGES(PlasmaPages,
      PAGE(0, "&Area", PlasmaArea),
      PAGE(1, "&Formula", PlasmaFormula),
      PAGE(2, "&Colors", PlasmaColors))
ITEMS(PlasmaPassesItems, "1 Pass", "2 Passes", "3 Passes", "4 Passes")
ITEMS(PlasmaTypeItems, "Linear", "Log", "Arctan", "Sinus")
ITEMS(PlasmaSpeedRangeItems, "0.001", "0.01", "0.1", "1")

// The main table.
TABLE(PlasmaMain, 550)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 563, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(PlasmaPages), NO_TAB, "_A_F_C",
    "The pages of the fractal's parameters. Each page shows one part of them; the pages that belong to a formula also list the formula's own parameters below their fixed controls.")
END_TABLE(PlasmaMain)

// The page 0 "&Area".
TABLE(PlasmaArea, 550)
ROW(CT_NUMBEREDIT, NK_REAL, topLeftReal, 564, 0, "Top &Left",
    PlasmaAreaGrid, CELL(4, 1, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The real part (x) of the top-left corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, topLeftImag, 566, 0, "",
    PlasmaAreaGrid, CELL(4, 3, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the top-left corner of the view area.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightReal, 565, 0, "Bottom &Right",
    PlasmaAreaGrid, CELL(4, 5, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The real part (x) of the bottom-right corner of the view area. Type a number and press Enter to move that corner.")
ROW(CT_NUMBEREDIT, NK_REAL, bottomRightImag, 567, 0, "",
    PlasmaAreaGrid, CELL(4, 7, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the bottom-right corner of the view area.")
ROW(CT_CHECKBOX, 0, stretch, 574, 0, "&Stretch",
    PlasmaAreaGrid, CELL(3, 9, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "When checked, the view area is a parallelogram given by three corners; the top-right corner can then be set as well.")
ROW(CT_NUMBEREDIT, NK_REAL, topRightReal, 572, 0, "&Top Right",
    PlasmaAreaGrid, CELL(4, 11, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The real part (x) of the top-right corner of the view area, used when Stretch is checked.")
ROW(CT_NUMBEREDIT, NK_REAL, topRightImag, 573, 0, "",
    PlasmaAreaGrid, CELL(4, 13, 4, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The imaginary part (y) of the top-right corner of the view area.")
ROW(CT_NUMBEREDIT, NK_REAL, x, 568, 0, "&X",
    PlasmaAreaGrid, CELL(3, 15, 2, 1), 0, -200, 200, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The horizontal position of the centre the view rotates about, in per cent of the image width from its middle (-200 to 200).")
ROW(CT_NUMBEREDIT, NK_REAL, y, 569, 0, "&Y",
    PlasmaAreaGrid, CELL(6, 15, 2, 1), 0, -200, 200, NO_EXTRA, ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The vertical position of the centre the view rotates about, in per cent of the image height from its middle (-200 to 200).")
ROW(CT_NUMBERSLIDER, NK_REAL, angle, 570, TRACK_ID(570), "&Angle",
    PlasmaAreaGrid, CELL(3, 17, 5, 1), FIELD_WIDTH(8, 7), -360, 360, SLIDER(kAreaAngleSlider), ON_TAB(PlasmaMain, tab, 0), NO_KEYS,
    "The rotation of the view in degrees (-360 to 360). Drag the slider to turn the picture a little each way, or type the angle.")
END_TABLE(PlasmaArea)

// The page 1 "&Formula".
TABLE(PlasmaFormula, 550)
ROW(CT_RADIOBUTTON, WS_GROUP, midpointDisplacement, 555, 0, "&Midpoint Displacement",
    PlasmaFormulaGrid1, CELL(1, 1, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "Makes the plasma by midpoint displacement: squares are divided again and again, each new point taking the mean of its neighbours plus a random offset.")
ROW(CT_RADIOBUTTON, 0, fractionalBrownianMotion, 556, 0, "Fracional &Brownian Motion",
    PlasmaFormulaGrid1, CELL(1, 9, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "Makes the plasma as fractional Brownian motion: a sum of noise layers of growing frequency and falling strength.")
ROW(CT_NUMBEREDIT, NK_REAL, h, 551, 0, "&H",
    PlasmaFormulaGrid1, CELL(2, 3, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The roughness (Hurst exponent) of the midpoint displacement: small values give rugged clouds, large ones smooth clouds.")
ROW(CT_NUMBEREDIT, NK_INTEGER, seed, 553, 0, "&Seed",
    PlasmaFormulaGrid1, CELL(2, 5, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The start of the random numbers. The same seed always gives the same plasma.")
ROW(CT_NUMBEREDIT, NK_REAL, sigma, 554, 0, "Si&gma",
    PlasmaFormulaGrid1, CELL(2, 7, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The strength of the random offsets of the midpoint displacement.")
ROW(CT_NUMBERSLIDER, NK_INTEGER, iteration, 558, TRACK_ID(558), "&Iteration",
    PlasmaFormulaGrid2, CELL(2, 11, 2, 1), FIELD_WIDTH(8, 12), 0, 1e+10, SLIDER(kIterationSlider), ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The number of noise layers of the Brownian motion. Drag to scale the value, or type it.")
ROW(CT_NUMBEREDIT, NK_REAL, angleStep, 557, 0, "&Angle Step",
    PlasmaFormulaGrid2, CELL(2, 13, 1, 1), 0, -1e+10, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The angle by which each noise layer is turned against the one before, in degrees.")
ROW(CT_NUMBEREDIT, NK_REAL, power, 560, 0, "Po&wer",
    PlasmaFormulaGrid2, CELL(2, 15, 1, 1), 0, 0, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The factor by which each noise layer is weaker than the one before.")
ROW(CT_NUMBEREDIT, NK_REAL, step, 561, 0, "&Step",
    PlasmaFormulaGrid2, CELL(2, 17, 1, 1), 0, 0, 1e+10, NO_EXTRA, ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The factor by which each noise layer is finer than the one before.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, passes, 562, 0, "&Passes",
    PlasmaFormulaGrid2, CELL(2, 19, 1, 1), 0, 0, 0, ITEMS_OF(PlasmaPassesItems), ON_TAB(PlasmaMain, tab, 1), NO_KEYS,
    "The number of passes the picture is calculated in.")
END_TABLE(PlasmaFormula)

// The page 2 "&Colors".
TABLE(PlasmaColors, 550)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, type, 581, 0, "&Type",
    PlasmaColorsGrid, CELL(2, 1, 1, 1), 0, 0, 0, ITEMS_OF(PlasmaTypeItems), ON_TAB(PlasmaMain, tab, 2), NO_KEYS,
    "How the plasma height is mapped to the palette: linear, logarithmic, arc tangent or sine.")
ROW(CT_NUMBERSLIDER, NK_REAL, speed, 575, TRACK_ID(575), "&Speed",
    PlasmaColorsGrid, CELL(2, 3, 1, 2), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kColorRangeSlider), ON_TAB(PlasmaMain, tab, 2), NO_KEYS,
    "How fast the colours run through the palette. The slider moves the value by up to the step chosen at the right.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, speedRange, 582, 0, "",
    PlasmaColorsGrid, CELL(4, 3, 1, 1), 0, 0, 0, ITEMS_OF(PlasmaSpeedRangeItems), ON_TAB(PlasmaMain, tab, 2), NO_KEYS,
    "The step of the Speed slider: how far one full move of the slider changes the speed.")
ROW(CT_NUMBERSLIDER, NK_REAL, accel, 577, TRACK_ID(577), "&Accel",
    PlasmaColorsGrid, CELL(2, 6, 1, 2), FIELD_WIDTH(8, 7), 0, 10, SLIDER(kColorRangeSlider), ON_TAB(PlasmaMain, tab, 2), NO_KEYS,
    "How much the colour speed grows with the height. The slider moves the value by up to the step chosen at the right.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, accelRange, 583, 0, "",
    PlasmaColorsGrid, CELL(4, 6, 1, 1), 0, 0, 0, ITEMS_OF(PlasmaSpeedRangeItems), ON_TAB(PlasmaMain, tab, 2), NO_KEYS,
    "The step of the Accel slider.")
ROW(CT_NUMBERSLIDER, NK_REAL, smooth, 579, TRACK_ID(579), "S&mooth",
    PlasmaColorsGrid, CELL(2, 9, 1, 1), FIELD_WIDTH(8, 7), 0, 1, SLIDER(kSmoothSlider), ON_TAB(PlasmaMain, tab, 2), NO_KEYS,
    "How much neighbouring colours are blended, 0 (hard steps) to 1 (fully smooth).")
END_TABLE(PlasmaColors)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook and the
// registry name of a setting.
BIND(PlasmaArea, topLeftReal, BV_DECIMAL, PL(TopLeftR), "Area: Top-Left Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(PlasmaArea, topLeftImag, BV_DECIMAL, PL(TopLeftI), "Area: Top-Left Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(PlasmaArea, bottomRightReal, BV_DECIMAL, PL(BottomRightR), "Area: Bottom-Right Real", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(PlasmaArea, bottomRightImag, BV_DECIMAL, PL(BottomRightI), "Area: Bottom-Right Imag", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(PlasmaArea, stretch, BV_CHECK, PL(Stretch), "Stretching", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(PageAgain), NO_SETTING)
BIND(PlasmaArea, topRightReal, BV_DECIMAL, PL(TopRightR), "Area: Top-Right Real", EC_AREA_IF_CHANGED, 0, HOOK(StretchedCorner), NO_SETTING)
BIND(PlasmaArea, topRightImag, BV_DECIMAL, PL(TopRightI), "Area: Top-Right Imag", EC_AREA_IF_CHANGED, 0, HOOK(StretchedCorner), NO_SETTING)
BIND(PlasmaArea, x, BV_DOUBLE, PL(RotateX), "RotateX", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(PlasmaArea, y, BV_DOUBLE, PL(RotateY), "RotateY", EC_AREA_IF_CHANGED, 0, NO_HOOK, NO_SETTING)
BIND(PlasmaArea, angle, BV_DOUBLE, PL(Angle), "Rotation angle", EC_LIVE_RECALCULATE, 0, HOOK(AngleSlider), NO_SETTING)
BIND(PlasmaFormula, midpointDisplacement, BV_INT, PL(Method), "Calculation Method", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(Midpoint), NO_SETTING)
BIND(PlasmaFormula, fractionalBrownianMotion, BV_INT, PL(Method), "Calculation Method", EC_RECALCULATE_IF_CHANGED, EF_FIXED_IN_ANIMATION, HOOK(Brownian), NO_SETTING)
BIND(PlasmaFormula, h, BV_DOUBLE, PL(H), "H", EC_RECALCULATE_IF_CHANGED, 0, HOOK(MidpointValue), NO_SETTING)
BIND(PlasmaFormula, seed, BV_INT, PL(Seed), "Seed", EC_RECALCULATE_IF_CHANGED, 0, HOOK(MidpointValue), NO_SETTING)
BIND(PlasmaFormula, sigma, BV_DOUBLE, PL(Sigma), "Sigma", EC_RECALCULATE_IF_CHANGED, 0, HOOK(MidpointValue), NO_SETTING)
BIND(PlasmaFormula, iteration, BV_DOUBLE, PL(Octaves), "Iterations", EC_LIVE_RECALCULATE, EF_STOP, HOOK(BrownianValue), NO_SETTING)
BIND(PlasmaFormula, angleStep, BV_DOUBLE, PL(Anglestep), "Angle Step", EC_RECALCULATE_IF_CHANGED, 0, HOOK(BrownianValue), NO_SETTING)
BIND(PlasmaFormula, power, BV_DOUBLE, PL(Power), "Power", EC_RECALCULATE_IF_CHANGED, 0, HOOK(BrownianValue), NO_SETTING)
BIND(PlasmaFormula, step, BV_DOUBLE, PL(Step), "Step", EC_RECALCULATE_IF_CHANGED, 0, HOOK(BrownianValue), NO_SETTING)
BIND(PlasmaFormula, passes, BV_CHOICE, PL(Passes), "Passes", EC_RECORD_THEN_RECALCULATE, EF_FIXED_IN_ANIMATION, NO_HOOK, NO_SETTING)
BIND(PlasmaColors, type, BV_CHOICE, PL(ColormodeType), "Color mapping type", EC_RECOLOUR_IF_CHANGED, 0, HOOK(Mapping), NO_SETTING)
BIND(PlasmaColors, speed, BV_DOUBLE, PL(ColormodeSpeed), "Speed", EC_LIVE_RECOLOUR, 0, HOOK(Speed), NO_SETTING)
BIND(PlasmaColors, speedRange, BV_CHOICE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(SpeedRange), NO_SETTING)
BIND(PlasmaColors, accel, BV_DOUBLE, PL(ColormodeAccel), "Acceleration", EC_LIVE_RECOLOUR, 0, HOOK(Accel), NO_SETTING)
BIND(PlasmaColors, accelRange, BV_CHOICE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(AccelRange), NO_SETTING)
BIND(PlasmaColors, smooth, BV_DOUBLE, PL(ColorSmoothing), "Smoothing", EC_LIVE_RECOLOUR, 0, HOOK(Smooth), NO_SETTING)
