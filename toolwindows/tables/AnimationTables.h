// The control tables of window 500 (WID_ANIM), animations: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits the animation or acts
// on it.

WINDOW(500, AnimationMain)

GRID(AnimationKeyFramePathGrid1,
     COLUMNS(L_3PX, L_7U, L_10U_W5, L_10PX, L_6PX, L_12U, L_6PX, L_3PX),
     ROWS(L_5PX, L_1U, L_6PX, L_6PX, L_W5, L_10PX))
GRID(AnimationKeyFramePathGrid2,
     COLUMNS(L_3PX, L_7U, L_10U_W5, L_10PX, L_6PX, L_12U, L_6PX, L_3PX),
     ROWS(L_5PX, L_1U, L_6PX, L_6PX, L_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX_1U, L_6PX, L_W5, L_10PX))
GRID(AnimationSettingsGrid,
     COLUMNS(L_3PX, L_20PX, L_6U, L_4U, L_4U_W5, L_4U_W5, L_4U_W5, L_8U, L_4U_W5, L_3U, L_10PX, L_3PX),
     ROWS(L_3PX, L_10PX, L_10PX, L_6PX_1U, L_1PX, L_6PX_1U, L_10PX, L_6PX_1U, L_10PX, L_6PX_1U, L_5PX, L_6PX_1U, L_10PX, L_6PX_1U, L_6PX_1U, L_5PX_2U3, L_6PX, L_10PX))

PAGES(AnimationPages,
      PAGE(0, "&Key Frame Path", AnimationKeyFramePath),
      PAGE(1, "&Settings", AnimationSettings))
ITEMS(AnimationInterpolationItems, "Linear", "Spline")
ITEMS(AnimationSaveModeItems, "Pictures", "AVI file")

// The main table.
TABLE(AnimationMain, 500)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 502, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(AnimationPages), NO_TAB, "_K_S",
    "The key frames of the animation and the settings of its output.")
END_TABLE(AnimationMain)

// The page 0 "&Key Frame Path".
TABLE(AnimationKeyFramePath, 500)
ROW(CT_NUMBEREDIT, NK_TEXT, keyName, 506, 0, "&Name",
    AnimationKeyFramePathGrid1, CELL(2, 1, 1, 2), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "The name of the selected key frame.")
ROW(CT_TIMELINE, 503, timeline, 504, 505, "Shortcut: ALT+K",
    AnimationKeyFramePathGrid1, CELL(1, 4, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), "&K",
    "The key frames along the time line. Click one to select it, drag it to change its time (Alt+K).")
ROW(CT_BUTTON, 0, setAnim, 531, 0, "Set Anim",
    AnimationKeyFramePathGrid2, CELL(5, 3, 1, 2), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Makes the current animation folder the animation edited here.")
ROW(CT_BUTTON, 0, add, 507, 0, "&Add",
    AnimationKeyFramePathGrid2, CELL(5, 6, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Adds the current fractal as a key frame after the selected one.")
ROW(CT_BUTTON, 0, addFirst, 508, 0, "Add &First",
    AnimationKeyFramePathGrid2, CELL(5, 7, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Adds the current fractal as the first key frame.")
ROW(CT_BUTTON, 0, deleteKey, 509, 0, "&Delete",
    AnimationKeyFramePathGrid2, CELL(5, 8, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Deletes the selected key frame.")
ROW(CT_BUTTON, 0, keyUp, 510, 0, "Key &up",
    AnimationKeyFramePathGrid2, CELL(5, 9, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Moves the selected key frame one place earlier.")
ROW(CT_BUTTON, 0, keyDown, 511, 0, "Key d&own",
    AnimationKeyFramePathGrid2, CELL(5, 10, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Moves the selected key frame one place later.")
ROW(CT_BUTTON, 0, start, 512, 0, "&Start",
    AnimationKeyFramePathGrid2, CELL(5, 11, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Starts making the animation.")
ROW(CT_BUTTON, 0, abort, 513, 0, "A&bort",
    AnimationKeyFramePathGrid2, CELL(5, 12, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Stops making the animation.")
ROW(CT_BUTTON, 0, load, 514, 0, "&Load",
    AnimationKeyFramePathGrid2, CELL(5, 13, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Loads an animation.")
ROW(CT_BUTTON, 0, save, 515, 0, "Sa&ve",
    AnimationKeyFramePathGrid2, CELL(5, 14, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Saves the animation.")
ROW(CT_BUTTON, 0, convert, 516, 0, "&Convert",
    AnimationKeyFramePathGrid2, CELL(5, 15, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Converts the animation into a folder of parameter files, one per frame.")
ROW(CT_BUTTON, 0, pause, 528, 0, "&Pause",
    AnimationKeyFramePathGrid2, CELL(5, 16, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Pauses the running animation.")
ROW(CT_BUTTON, 0, continueRun, 529, 0, "Con&tinue",
    AnimationKeyFramePathGrid2, CELL(5, 17, 1, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    "Continues the paused animation.")
ROW(CT_GROUPFRAME, 0, actions, 32766, 0, "Actions",
    AnimationKeyFramePathGrid2, CELL(4, 1, 3, 18), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 0), NO_KEYS,
    NO_HELP)
END_TABLE(AnimationKeyFramePath)

// The page 1 "&Settings".
TABLE(AnimationSettings, 500)
ROW(CT_NUMBEREDIT, NK_INTEGER, width, 520, 0, "&Width",
    AnimationSettingsGrid, CELL(3, 3, 2, 1), 0, 20, 16384, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "The width of the frames in pixels.")
ROW(CT_NUMBEREDIT, NK_INTEGER, height, 521, 0, "&Height",
    AnimationSettingsGrid, CELL(3, 5, 2, 1), 0, 20, 16384, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "The height of the frames in pixels.")
ROW(CT_NUMBEREDIT, NK_INTEGER, startframe, 522, 0, "&Startframe",
    AnimationSettingsGrid, CELL(8, 3, 2, 1), 0, 1, 50000, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "The first frame made.")
ROW(CT_NUMBEREDIT, NK_INTEGER, endframe, 523, 0, "&Endframe",
    AnimationSettingsGrid, CELL(8, 5, 2, 1), 0, -1, 50000, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "The last frame made (-1: up to the end).")
ROW(CT_NUMBEREDIT, NK_TEXT, animationName, 524, 0, "&Name",
    AnimationSettingsGrid, CELL(3, 7, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "The name of the output: the AVI file or the start of the picture files' names.")
ROW(CT_CHECKBOX, 0, threeD, 525, 0, "&3D",
    AnimationSettingsGrid, CELL(2, 9, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "Makes the frames with their 3D view.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, interpolation, 527, 0, "&Interpolation",
    AnimationSettingsGrid, CELL(7, 9, 3, 1), 0, 0, 0, ITEMS_OF(AnimationInterpolationItems), ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "How the values between key frames are interpolated: linearly or along splines.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, saveMode, 530, 0, "Save &mode",
    AnimationSettingsGrid, CELL(7, 11, 3, 1), 0, 0, 0, ITEMS_OF(AnimationSaveModeItems), ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "Whether the frames are saved as pictures or as an AVI file.")
ROW(CT_NUMBERSLIDER, NK_INTEGER, framesPerSecond, 532, TRACK_ID(532), "&Frames/sec:",
    AnimationSettingsGrid, CELL(4, 15, 6, 1), FIELD_WIDTH(8, 7), 1, 90, SLIDER(kCountSlider), ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    "The frame rate of the AVI file, 1 to 90 frames per second.")
ROW(CT_GROUPFRAME, 0, frame, 32766, 0, "",
    AnimationSettingsGrid, CELL(1, 1, 10, 12), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, aVIFileSettings, 32766, 0, "AVI File Settings",
    AnimationSettingsGrid, CELL(1, 14, 10, 3), 0, 0, 0, NO_EXTRA, ON_TAB(AnimationMain, tab, 1), NO_KEYS,
    NO_HELP)
END_TABLE(AnimationSettings)

// What the controls edit, by table and row name: the conversion, the field
// (of the current animation), the undo label, the commit, its flags, the
// row's own hook and the registry name of a setting.
BIND(AnimationKeyFramePath, keyName, BV_NAME, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(KeyName), NO_SETTING)
BIND(AnimationSettings, width, BV_INT, ANIMATION(Width), NO_LABEL, EC_STORE_ONLY, 0, HOOK(FrameWidth), NO_SETTING)
BIND(AnimationSettings, height, BV_INT, ANIMATION(Height), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(AnimationSettings, startframe, BV_INT, ANIMATION(Startframe), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(AnimationSettings, endframe, BV_INT, ANIMATION(Endframe), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(AnimationSettings, animationName, BV_NAME, ANIMATION(AnimName), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(AnimationSettings, threeD, BV_CHECK, ANIMATION(Dimension), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(AnimationSettings, interpolation, BV_CHOICE, ANIMATION(Interpolation), NO_LABEL, EC_STORE_ONLY, 0, HOOK(Interpolation), NO_SETTING)
BIND(AnimationSettings, saveMode, BV_CHOICE, ANIMATION(Savemode), NO_LABEL, EC_STORE_ONLY, 0, HOOK(SaveMode), NO_SETTING)
BIND(AnimationSettings, framesPerSecond, BV_INT, ANIMATION(FPS), NO_LABEL, EC_STORE_ONLY, 0, HOOK(FrameRate), NO_SETTING)
BIND(AnimationKeyFramePath, setAnim, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(SetAnim), NO_SETTING)
BIND(AnimationKeyFramePath, add, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(AddKey), NO_SETTING)
BIND(AnimationKeyFramePath, addFirst, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(AddFirstKey), NO_SETTING)
BIND(AnimationKeyFramePath, deleteKey, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(DeleteKey), NO_SETTING)
BIND(AnimationKeyFramePath, keyUp, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(KeyUp), NO_SETTING)
BIND(AnimationKeyFramePath, keyDown, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(KeyDown), NO_SETTING)
BIND(AnimationKeyFramePath, start, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Start), NO_SETTING)
BIND(AnimationKeyFramePath, abort, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Abort), NO_SETTING)
BIND(AnimationKeyFramePath, load, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Load), NO_SETTING)
BIND(AnimationKeyFramePath, save, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Save), NO_SETTING)
BIND(AnimationKeyFramePath, convert, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Convert), NO_SETTING)
BIND(AnimationKeyFramePath, pause, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Pause), NO_SETTING)
BIND(AnimationKeyFramePath, continueRun, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(Continue), NO_SETTING)
