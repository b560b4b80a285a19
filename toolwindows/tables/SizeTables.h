// The control tables of window 680 (WID_SIZE), fractal size: its grids, item and page
// lists, then its tables in building order (the main table, the pages, the
// panels). One ROW per control: type, parameter, record member, id, second
// id, caption, grid, cell, size word, limits, extra, page, keys, help.
// At the end, one BIND line per control that edits a field.

WINDOW(680, SizeMain)

GRID(SizeFractalGrid,
     COLUMNS(L_2PX, L_10PX, L_4U, L_4U, L_4U_W5, L_4U, L_4U, L_4U_W5, L_6U, L_4U, L_4U_W5, L_10PX, L_3PX),
     ROWS(L_3PX, L_5PX, L_10PX, L_6PX_1U, L_5PX, L_2PX, L_6PX_1U, L_0, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_2PX, L_6PX_1U, L_5PX, L_0, L_5PX, L_10PX, L_3PX_0U5, L_3PX_0U5, L_4PX, L_3PX_0U5, L_3PX_0U5, L_8PX, L_0, L_5PX, L_10PX, L_6PX_1U, L_5PX, L_5PX, L_6PX_1U, L_5PX, L_6PX_1U, L_5PX, L_6PX))

PAGES(SizePages,
      PAGE(0, "&Fractal", SizeFractal),
      PAGE(1, "&Work Area", SizeWorkArea))

// The main table.
TABLE(SizeMain, 680)
ROW(CT_TABCONTROL, TAB_WITH_PAGES, tab, 715, 0, "",
    TabWindowGrid, CELL(1, 1, 1, 1), 0, 0, 0, PAGES_OF(SizePages), NO_TAB, "_F_W",
    "The size of the fractal's picture and of its work area.")
END_TABLE(SizeMain)

// The page 0 "&Fractal".
TABLE(SizeFractal, 680)
ROW(CT_CHECKBOX, 0, otherLayers, 716, 0, "Change other &layers as well",
    SizeFractalGrid, CELL(2, 3, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the layers of a layered fractal the new size as well.")
ROW(CT_GROUPFRAME, 0, frame, 32766, 0, "",
    SizeFractalGrid, CELL(1, 1, 11, 4), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_RADIOBUTTON, WS_GROUP, p160x120, 690, 0, "160 x &120",
    SizeFractalGrid, CELL(2, 8, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 160 x 120 pixels.")
ROW(CT_RADIOBUTTON, 0, p320x200, 681, 0, "320 x &200",
    SizeFractalGrid, CELL(2, 10, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 320 x 200 pixels.")
ROW(CT_RADIOBUTTON, 0, p320x240, 691, 0, "320 x 240",
    SizeFractalGrid, CELL(2, 12, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 320 x 240 pixels.")
ROW(CT_RADIOBUTTON, 0, p320x256, 682, 0, "320 x 256",
    SizeFractalGrid, CELL(2, 14, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 320 x 256 pixels.")
ROW(CT_RADIOBUTTON, 0, p480x360, 688, 0, "480 x &360",
    SizeFractalGrid, CELL(5, 8, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 480 x 360 pixels.")
ROW(CT_RADIOBUTTON, 0, p640x480, 683, 0, "640 x &480",
    SizeFractalGrid, CELL(5, 10, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 640 x 480 pixels.")
ROW(CT_RADIOBUTTON, 0, p800x600, 684, 0, "800 x &600",
    SizeFractalGrid, CELL(5, 12, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 800 x 600 pixels.")
ROW(CT_RADIOBUTTON, 0, p1024x768, 685, 0, "1024 x &768",
    SizeFractalGrid, CELL(5, 14, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 1024 x 768 pixels.")
ROW(CT_RADIOBUTTON, 0, p1280x960, 692, 0, "1280 x &960",
    SizeFractalGrid, CELL(8, 8, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 1280 x 960 pixels.")
ROW(CT_RADIOBUTTON, 0, p1280x1024, 686, 0, "1280 x 1&024",
    SizeFractalGrid, CELL(8, 10, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 1280 x 1024 pixels.")
ROW(CT_RADIOBUTTON, 0, p1600x1200, 687, 0, "1600 x 1200",
    SizeFractalGrid, CELL(8, 12, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture a size of 1600 x 1200 pixels.")
ROW(CT_RADIOBUTTON, 0, custom, 689, 0, "&Custom",
    SizeFractalGrid, CELL(8, 14, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture the width and height typed below.")
ROW(CT_GROUPFRAME, 0, presets, 32766, 0, "Presets",
    SizeFractalGrid, CELL(1, 6, 11, 10), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_INTEGER, width, 693, 0, "&Width",
    SizeFractalGrid, CELL(4, 19, 2, 2), 0, 0, 30000, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "The width of the picture in pixels.")
ROW(CT_NUMBEREDIT, NK_INTEGER, height, 694, 0, "&Height",
    SizeFractalGrid, CELL(4, 22, 2, 2), 0, 0, 30000, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "The height of the picture in pixels.")
ROW(CT_BUTTON, 0, apply, 698, 0, "&Apply...",
    SizeFractalGrid, CELL(7, 20, 2, 3), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Gives the picture the size above and calculates it again.")
ROW(CT_GROUPFRAME, 0, frame2, 32766, 0, "",
    SizeFractalGrid, CELL(1, 17, 11, 8), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, scrollbars, 695, 0, "Scroll&bars",
    SizeFractalGrid, CELL(2, 28, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "Shows scroll bars when the picture is larger than its window.")
ROW(CT_GROUPFRAME, 0, frame3, 32766, 0, "",
    SizeFractalGrid, CELL(1, 26, 11, 4), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, imageFilter, 32766, 0, "Image Filter",
    SizeFractalGrid, CELL(1, 31, 11, 5), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    NO_HELP)
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, filterMode, 697, 0, "&Mode",
    SizeFractalGrid, CELL(4, 33, 4, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "The filter that smooths the picture when it is shown smaller than it is.")
ROW(CT_COMBOBOX, CBS_DROPDOWNLIST, filterStep, 696, 0, "&Step",
    SizeFractalGrid, CELL(9, 33, 2, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 0), NO_KEYS,
    "The step of the image filter.")
END_TABLE(SizeFractal)

// The page 1 "&Work Area".
TABLE(SizeWorkArea, 680)
ROW(CT_CHECKBOX, 0, otherLayers, 716, 0, "Change other &layers as well",
    SizeFractalGrid, CELL(2, 3, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the layers of a layered fractal the new size as well.")
ROW(CT_TEXTFIELD, TEXT_LEFT, text, 32766, 0, "",
    SizeFractalGrid, CELL(2, 3, 9, 10), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_GROUPFRAME, 0, frame, 32766, 0, "",
    SizeFractalGrid, CELL(1, 1, 11, 4), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_RADIOBUTTON, WS_GROUP, w160x120, 708, 0, "160 x &120",
    SizeFractalGrid, CELL(2, 8, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 160 x 120 pixels.")
ROW(CT_RADIOBUTTON, 0, w320x200, 699, 0, "320 x &200",
    SizeFractalGrid, CELL(2, 10, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 320 x 200 pixels.")
ROW(CT_RADIOBUTTON, 0, w320x240, 709, 0, "320 x 240",
    SizeFractalGrid, CELL(2, 12, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 320 x 240 pixels.")
ROW(CT_RADIOBUTTON, 0, w320x256, 700, 0, "320 x 256",
    SizeFractalGrid, CELL(2, 14, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 320 x 256 pixels.")
ROW(CT_RADIOBUTTON, 0, w480x360, 706, 0, "480 x &360",
    SizeFractalGrid, CELL(5, 8, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 480 x 360 pixels.")
ROW(CT_RADIOBUTTON, 0, w640x480, 701, 0, "640 x &480",
    SizeFractalGrid, CELL(5, 10, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 640 x 480 pixels.")
ROW(CT_RADIOBUTTON, 0, w800x600, 702, 0, "800 x &600",
    SizeFractalGrid, CELL(5, 12, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 800 x 600 pixels.")
ROW(CT_RADIOBUTTON, 0, w1024x768, 703, 0, "1024 x &768",
    SizeFractalGrid, CELL(5, 14, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 1024 x 768 pixels.")
ROW(CT_RADIOBUTTON, 0, w1280x960, 710, 0, "1280 x &960",
    SizeFractalGrid, CELL(8, 8, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 1280 x 960 pixels.")
ROW(CT_RADIOBUTTON, 0, w1280x1024, 704, 0, "1280 x 1&024",
    SizeFractalGrid, CELL(8, 10, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 1280 x 1024 pixels.")
ROW(CT_RADIOBUTTON, 0, w1600x1200, 705, 0, "1600 x 1200",
    SizeFractalGrid, CELL(8, 12, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area a size of 1600 x 1200 pixels.")
ROW(CT_RADIOBUTTON, 0, workCustom, 707, 0, "&Custom",
    SizeFractalGrid, CELL(8, 14, 3, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area the width and height typed below.")
ROW(CT_GROUPFRAME, 0, presets, 32766, 0, "Presets",
    SizeFractalGrid, CELL(1, 6, 11, 10), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_NUMBEREDIT, NK_INTEGER, workWidth, 711, 0, "&Width",
    SizeFractalGrid, CELL(4, 19, 2, 2), 0, 0, 30000, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "The width of the work area in pixels.")
ROW(CT_NUMBEREDIT, NK_INTEGER, workHeight, 712, 0, "&Height",
    SizeFractalGrid, CELL(4, 22, 2, 2), 0, 0, 30000, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "The height of the work area in pixels.")
ROW(CT_BUTTON, 0, workApply, 714, 0, "&Apply...",
    SizeFractalGrid, CELL(7, 20, 2, 3), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Gives the work area the size above.")
ROW(CT_GROUPFRAME, 0, frame2, 32766, 0, "",
    SizeFractalGrid, CELL(1, 17, 11, 8), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    NO_HELP)
ROW(CT_CHECKBOX, 0, workScrollbars, 713, 0, "Scroll&bars",
    SizeFractalGrid, CELL(2, 28, 9, 1), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    "Shows scroll bars when the work area is larger than its window.")
ROW(CT_GROUPFRAME, 0, frame3, 32766, 0, "",
    SizeFractalGrid, CELL(1, 26, 11, 4), 0, 0, 0, NO_EXTRA, ON_TAB(SizeMain, tab, 1), NO_KEYS,
    NO_HELP)
END_TABLE(SizeWorkArea)

// What the controls edit, by table and row name: the conversion, the field,
// the undo label, the commit, its flags, the row's own hook and the
// registry name of a setting. A typed width or height waits for Apply; the
// scroll-bar switch and the image filter act on the fractal at once.
BIND(SizeFractal, otherLayers, BV_CHECK, SETTING(g_SizeApplyToAll), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, "SizeApplyToAll")
BIND(SizeFractal, width, BV_INT, TYPED_SIZE(width), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(SizeFractal, height, BV_INT, TYPED_SIZE(height), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(SizeFractal, scrollbars, BV_BYTE_CHECK, PICTURE(Scrollbar), "Size changed", EC_RECORD_ONLY, 0, HOOK(ScrollbarMode), NO_SETTING)
BIND(SizeFractal, filterMode, BV_CHOICE, NO_FIELD, "Image Filter", EC_RECALCULATE_IF_CHANGED, EF_STOP, HOOK(ImageFilterMode), NO_SETTING)
BIND(SizeFractal, filterStep, BV_CHOICE_FROM_1, HEADER(FilterStep), "Imagefilter Step", EC_RECALCULATE_IF_CHANGED, EF_STOP, HOOK(ImageFilterStep), NO_SETTING)
BIND(SizeWorkArea, otherLayers, BV_CHECK, SETTING(g_SizeApplyToAll), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, "SizeApplyToAll")
BIND(SizeWorkArea, workWidth, BV_INT, TYPED_SIZE(workWidth), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(SizeWorkArea, workHeight, BV_INT, TYPED_SIZE(workHeight), NO_LABEL, EC_STORE_ONLY, 0, NO_HOOK, NO_SETTING)
BIND(SizeWorkArea, workScrollbars, BV_BYTE_CHECK, BASE(Scrollbar), "Size changed", EC_RECORD_ONLY, 0, HOOK(ScrollbarMode), NO_SETTING)
BIND(SizeFractal, p160x120, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 0)
BIND(SizeFractal, p320x200, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 1)
BIND(SizeFractal, p320x240, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 2)
BIND(SizeFractal, p320x256, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 3)
BIND(SizeFractal, p480x360, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 4)
BIND(SizeFractal, p640x480, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 5)
BIND(SizeFractal, p800x600, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 6)
BIND(SizeFractal, p1024x768, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 7)
BIND(SizeFractal, p1280x960, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 8)
BIND(SizeFractal, p1280x1024, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 9)
BIND(SizeFractal, p1600x1200, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, 10)
BIND(SizeFractal, custom, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(PictureSize), NO_SETTING, NO_LABEL, -1)
BIND(SizeWorkArea, w160x120, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 0)
BIND(SizeWorkArea, w320x200, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 1)
BIND(SizeWorkArea, w320x240, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 2)
BIND(SizeWorkArea, w320x256, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 3)
BIND(SizeWorkArea, w480x360, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 4)
BIND(SizeWorkArea, w640x480, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 5)
BIND(SizeWorkArea, w800x600, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 6)
BIND(SizeWorkArea, w1024x768, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 7)
BIND(SizeWorkArea, w1280x960, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 8)
BIND(SizeWorkArea, w1280x1024, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 9)
BIND(SizeWorkArea, w1600x1200, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, 10)
BIND(SizeWorkArea, workCustom, BV_RADIO, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(WorkAreaSize), NO_SETTING, NO_LABEL, -1)
BIND(SizeFractal, apply, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ApplyPictureSize), NO_SETTING)
BIND(SizeWorkArea, workApply, BV_PRESS, NO_FIELD, NO_LABEL, EC_STORE_ONLY, 0, HOOK(ApplyWorkAreaSize), NO_SETTING)
