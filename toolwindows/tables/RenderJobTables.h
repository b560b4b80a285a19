// The control tables of window 2500 (WID_RENDERJOB), render job: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits the setup.

WINDOW(2500, RenderJobMain)

GRID(RenderJobMainGrid2,
     COLUMNS(L_2PX, L_1PX, L_1PX, L_9U, L_15PX_4U, L_5U, L_4U, L_2PX, L_26PX, L_2PX, L_2PX, L_5PX, L_2PX, L_5PX, L_W5, L_20PX_8U, L_5PX_6U, L_2PX, L_26PX, L_5PX, L_2PX, L_2PX),
     ROWS(L_3PX, L_5PX, L_10PX, L_6PX_1U, L_5PX, L_8PX_1U2, L_5PX, L_8PX_1U2, L_5PX, L_6PX_1U, L_5PX, L_1PX, L_1PX, L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_8PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_2PX, L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_2PX, L_W5, L_8PX, L_2PX, L_2PX, L_6PX_1U, L_2PX))
GRID(RenderJobMainGrid3,
     COLUMNS(L_2PX, L_1PX, L_1PX, L_9U, L_15PX_4U, L_5U, L_4U, L_2PX, L_26PX, L_2PX, L_2PX, L_5PX, L_2PX, L_5PX, L_W5, L_7U, L_24PX, L_5PX, L_7U, L_24PX, L_5PX, L_2PX, L_2PX),
     ROWS(L_3PX, L_5PX, L_10PX, L_6PX_1U, L_5PX, L_8PX_1U2, L_5PX, L_8PX_1U2, L_5PX, L_6PX_1U, L_5PX, L_1PX, L_1PX, L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_8PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_2PX, L_2PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_2PX, L_W5, L_8PX, L_2PX, L_2PX, L_6PX_1U, L_2PX))

PAGES(RenderJobPages,
      CODE_PAGE(0, "."))
ITEMS(RenderJobFileFormatItems, "*.png", "*.jpg")
ITEMS(RenderJobWidthItems, "320", "640", "800", "1024", "2048", "4096", "8192")
ITEMS(RenderJobHeightItems, "200", "480", "600", "768", "1536", "3072", "6144")
ITEMS(RenderJobAntiAliasItems, "Off", "Standard", "Deep", "Custom")
ITEMS(RenderJobThresholdItems, "0.0", "0.1", "0.3", "0.5", "1.0")
ITEMS(RenderJobDepthItems, "0", "1", "2", "3", "4")
ITEMS(RenderJobSubdivisionItems, "2x2", "3x3")

// The main table.
TABLE(RenderJobMain, 2500)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, frameTab, 32766, 0, "",
    FramedWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(RenderJobPages), NO_TAB, NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, fractals, 32766, 0, "Fractals",
    RenderJobMainGrid2, CELL(2, 1, 19, 12), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, frame, 32766, 0, "",
    RenderJobMainGrid2, CELL(12, 11, 9, 30), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, frame2, 32766, 0, "",
    RenderJobMainGrid2, CELL(1, 11, 12, 11), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_RADIOBUTTON, WS_GROUP, file, 2521, 0, "&File",
    RenderJobMainGrid2, CELL(5, 3, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&F",
    "Renders the fractals of a parameter file (Alt+F).")
ROW(CT_RADIOBUTTON, 0, project, 2522, 0, "&Project",
    RenderJobMainGrid2, CELL(7, 3, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&P",
    "Renders the fractals of a project (Alt+P).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, projects, 2502, 0, "P&rojects",
    RenderJobMainGrid2, CELL(5, 5, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&R",
    "The project to render (Alt+R).")
ROW(CT_NUMBEREDIT, NK_TEXT, fileName, 2503, 0, "F&ile",
    RenderJobMainGrid2, CELL(5, 5, 12, 1), 0, 0, 2, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&I",
    "The parameter file to render (Alt+I).")
ROW(CT_IMAGEBUTTON, 0, browseFile, 2504, UI_IMAGE(6015), "Browse...",
    RenderJobMainGrid2, CELL(18, 5, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    "Chooses the parameter file.")
ROW(CT_NUMBEREDIT, NK_TEXT, destination, 2507, 0, "&Destination",
    RenderJobMainGrid2, CELL(5, 7, 12, 1), 0, 0, 2, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&D",
    "The folder the pictures are written to (Alt+D).")
ROW(CT_IMAGEBUTTON, 0, browseDestination, 2508, UI_IMAGE(6015), "Browse...\nShortcut: Alt+B",
    RenderJobMainGrid2, CELL(18, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&B",
    "Chooses the destination folder (Alt+B).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, fileFormat, 2509, 0, "Fi&le Format",
    RenderJobMainGrid2, CELL(5, 9, 3, 1), 0, 0, 0, ITEMS_OF(RenderJobFileFormatItems), ON_TAB(RenderJobMain, frameTab, 0), "&L",
    "The format of the pictures: PNG or JPEG (Alt+L).")
ROW(CT_IMAGEBUTTON, 0, options, 2510, UI_IMAGE(6034), "&Options",
    RenderJobMainGrid2, CELL(8, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&O",
    "The settings of the picture format (Alt+O).")
ROW(CT_LISTBOX, LBS_OWNERDRAWFIXED | LBS_NOTIFY, entries, 2506, 0, "",
    RenderJobMainGrid2, CELL(14, 9, 5, 31), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    "The fractals of the file or project; the checked ones are rendered.")
ROW(CT_GROUPFRAME, 0, size, 32766, 0, "Size",
    RenderJobMainGrid2, CELL(2, 14, 9, 13), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWN, width, 2511, 0, "&Width",
    RenderJobMainGrid2, CELL(5, 16, 4, 1), 0, 0, 0, ITEMS_OF(RenderJobWidthItems), ON_TAB(RenderJobMain, frameTab, 0), "&W",
    "The width of the pictures in pixels (Alt+W). Choose a value or type your own.")
ROW(CT_COMBOBOX, CBS_DROPDOWN, height, 2512, 0, "&Height",
    RenderJobMainGrid2, CELL(5, 18, 4, 1), 0, 0, 0, ITEMS_OF(RenderJobHeightItems), ON_TAB(RenderJobMain, frameTab, 0), "&H",
    "The height of the pictures in pixels (Alt+H). Choose a value or type your own.")
ROW(CT_CHECKBOX, 0, keepAspectRatio, 2515, 0, "&Keep aspect ratio",
    RenderJobMainGrid2, CELL(4, 20, 5, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), "&K",
    "Keeps the fractal's proportions: the height follows the width (Alt+K).")
ROW(CT_TEXTFIELD, TEXT_LEFT, availableTempSpace, 32766, 0, "Available Temp space:",
    RenderJobMainGrid2, CELL(6, 22, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_TEXTFIELD, TEXT_LEFT, availableDestSpace, 32766, 0, "Available Dest space:",
    RenderJobMainGrid2, CELL(6, 24, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, antiAliasing, 32766, 0, "Anti Aliasing",
    RenderJobMainGrid2, CELL(2, 28, 9, 11), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, antiAlias, 2516, 0, "&Anti Alias",
    RenderJobMainGrid2, CELL(5, 30, 4, 1), 0, 0, 0, ITEMS_OF(RenderJobAntiAliasItems), ON_TAB(RenderJobMain, frameTab, 0), "&A",
    "How edges are smoothed: off, standard, deep, or with the settings below (Alt+A).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, threshold, 2517, 0, "&Threshold",
    RenderJobMainGrid2, CELL(5, 32, 4, 1), 0, 0, 0, ITEMS_OF(RenderJobThresholdItems), ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    "The colour difference above which a pixel is sampled again.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, depth, 2518, 0, "D&epth",
    RenderJobMainGrid2, CELL(5, 34, 4, 1), 0, 0, 0, ITEMS_OF(RenderJobDepthItems), ON_TAB(RenderJobMain, frameTab, 0), "&E",
    "How often a pixel is subdivided again (Alt+E).")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, subdivision, 2519, 0, "&Subdivision",
    RenderJobMainGrid2, CELL(5, 36, 4, 1), 0, 0, 0, ITEMS_OF(RenderJobSubdivisionItems), ON_TAB(RenderJobMain, frameTab, 0), "&S",
    "Into how many samples a pixel is divided (Alt+S).")
ROW(CT_BUTTON, 0, add, 2520, 0, "Add",
    RenderJobMainGrid3, CELL(18, 43, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    "Adds the job to the render jobs.")
ROW(CT_BUTTON, 0, cancel, 2523, 0, "Cancel",
    RenderJobMainGrid3, CELL(15, 43, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(RenderJobMain, frameTab, 0), NO_KEYS,
    "Closes the window without adding a job.")
END_TABLE(RenderJobMain)

// What the controls edit, by table and row name: the conversion, the field
// (of the setup of the next jobs), the undo label, the commit, its flags,
// the row's own hook and the registry name of a setting.
BIND(RenderJobMain, file, BV_CHECK, SETUP(source), NO_LABEL, EC_STORE_ONLY, 0, HOOK(FileSource), NO_SETTING)
BIND(RenderJobMain, project, BV_CHECK, SETUP(source), NO_LABEL, EC_STORE_ONLY, 0, HOOK(ProjectSource), NO_SETTING)
BIND(RenderJobMain, projects, BV_CHOICE, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Project), NO_SETTING)
BIND(RenderJobMain, fileName, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(FileName), NO_SETTING)
BIND(RenderJobMain, destination, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Destination), NO_SETTING)
BIND(RenderJobMain, fileFormat, BV_CHOICE, SETUP(format), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(RenderJobMain, width, BV_LISTED_INT, SETUP(width), NO_LABEL, EC_STORE_ONLY, 0, HOOK(Side), NO_SETTING)
BIND(RenderJobMain, height, BV_LISTED_INT, SETUP(height), NO_LABEL, EC_STORE_ONLY, 0, HOOK(Side), NO_SETTING)
BIND(RenderJobMain, keepAspectRatio, BV_BYTE_CHECK, SETUP(keepAspect), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(RenderJobMain, antiAlias, BV_CHOICE, SETUP(antiAliasing), NO_LABEL, EC_STORE_ONLY, 0, HOOK(AntiAliasing), NO_SETTING)
BIND(RenderJobMain, threshold, BV_TYPED_NUMBER, SETUP(threshold), NO_LABEL, EC_STORE_ONLY, 0, HOOK(Threshold), NO_SETTING)
BIND(RenderJobMain, depth, BV_CHOICE, SETUP(depth), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(RenderJobMain, subdivision, BV_CHOICE, SETUP(subdivision), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
