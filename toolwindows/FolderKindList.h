// The kinds of folders the Options window's Directories tab lists, in
// their order: FOLDER_KIND(name, setting, size, list). A list setting holds
// folders separated by ';' and a new folder is appended; any other holds
// one folder, which a new one replaces. size 0 marks the formula search
// path, which lives on the heap.
FOLDER_KIND("Parameter Files", ProjectPath, SETTINGS_PATH_SIZE, true)
FOLDER_KIND("Palettes", PalettePath, SETTINGS_PATH_SIZE, true)
FOLDER_KIND("Formulas", FormulaPath, SETTINGS_PATH_SIZE, true)
FOLDER_KIND("Compiler Formulas", nullptr, 0, true)
FOLDER_KIND("Textures", g_TexturePath, sizeof g_TexturePath, false)
FOLDER_KIND("Animations", AnimPath, MAX_PATH, false)
FOLDER_KIND("Pictures", PicturePath, MAX_PATH, false)
FOLDER_KIND("Export", ExportPath, MAX_PATH, false)
FOLDER_KIND("Render Job Temporary Files", g_RenderJobTempFolder, sizeof g_RenderJobTempFolder, false)
