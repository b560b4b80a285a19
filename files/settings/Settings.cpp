// Reading and writing "Spiralix.cfg". One table lists every key in the
// order the file is written; each row says how its value is read (first
// integer, a 0/1 switch, a clamp, a quoted font, a path list, a text, the
// comment block ...) and where the setting lives, so reading and writing
// cannot drift apart.
#include "files/settings/Settings.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "foundation/FileUtil.h"
#include "document/ParameterTables.h"
#include "files/image/ImageRead.h"
#include "formulas/FormulaEdit.h"
#include "formulas/FormulaLoader.h"
#include "formulas/convert/FormulaDownload.h"
#include "foundation/Buffers.h"
#include "foundation/Messages.h"
#include "foundation/Util.h"

// Keeps the program's settings in global variables and moves them between those variables, a
// line-based text file and a few registry values. LoadSettings reads the registry first, then
// gives each line of the file to ApplyLine, which looks its key up in kRows and converts the value
// by the row's form; SaveSettings walks the same table through WriteRow. A key missing from the
// file leaves its variable alone, so the initialisers below or ResetSettings supply the defaults.
// The reading functions share static line buffers and the open file, so two loads must not run at
// once.
SEAM_GLOBAL(SettingsRegistry, g_SettingsRegistry);
char g_SettingsFolder[MAX_PATH] = "";
MainWindowSetting g_MainWindowSetting = {0, 0, 980, 740, 3};
SEAM_SLOT(g_ReadMainWindowSetting);

FontSetting GUIFont = {"Tahoma", 8, 0};
FontSetting SmallFont = {"Tahoma", 8, 0};
int keyboardMouseMove = 0, keyboardMouseWheel = 0, keyboardZoomRect = 1, keyboardZoomIn = 0,
    keyboardZoomOut = 0, keyboardContext = 1;
int RedrawOnResize = 1, RedrawOnMouseWheel = 1;
int ZoomFactor1 = 2, ZoomFactor2 = 4;
int Tipnum = 0;
int AutoSave = 1;
COLORREF CustomColors[16] = {};
// The first buffer holds the whole ';' list as it stands in the file, the second only the folder
// before the first ';'. ReadText sets both together.
char ProjectPath[SETTINGS_PATH_SIZE] = "", ProjectFolder[MAX_PATH] = "";
char PalettePath[SETTINGS_PATH_SIZE] = "", PaletteFolder[MAX_PATH] = "";
char FormulaPath[SETTINGS_PATH_SIZE] = "", FormulaFolder[MAX_PATH] = "";
char CompilerFormulaFolder[MAX_PATH] = "";
char AnimPath[MAX_PATH] = "", PicturePath[MAX_PATH] = "", ExportPath[MAX_PATH] = "";
int UseIconsIfThemed = 1;
int SizeApplyToAll = 1;

namespace {

const char* const kPropertiesKey = "Properties";
const char* const kCommentEnd = "$$$EndComment$$$";

// How a row's value is read and written.
enum ValueForm {
    VF_INT,         // "%d", the first integer as it is
    VF_SWITCH,      // "%d" of 0/1; a non-zero value reads as 1
    VF_SPEED,       // "%d", clamped to 2..10000
    VF_DEPTH,       // "%d"; 11 or more reads as 24, less as 8
    VF_ZOOMSPEED,   // "%.0lf"; below 1 reads as 0, above 100000 as 100000
    VF_FONT,        // "\"%s\" %d %d"
    VF_WINDOW,      // five integers
    VF_PATHLIST,    // the rest of the line; also its part before the first ';'
    VF_TEXT,        // the rest of the line, leading blanks skipped
    VF_COMMENT,     // the DefaultComment block
    VF_COLOURS,     // sixteen " %x"
};

// The form decides which pointers must be set, and ApplyLine and WriteRow use them without a null
// test. VF_INT, VF_SWITCH, VF_SPEED and VF_DEPTH need getInt and setInt, VF_PATHLIST and VF_TEXT
// need getText and setText, and VF_FONT needs font. The other forms reach their globals directly
// and leave every pointer NULL.
struct SettingRow {
    const char* key;
    ValueForm form;
    int (*getInt)();
    void (*setInt)(int value);
    const char* (*getText)();
    void (*setText)(const char* value);
    char* firstFolder;     // VF_PATHLIST: receives the part before the first ';'
    FontSetting* font;     // VF_FONT
};

// Settings that are plain variables of any integer type.
#define INT_ROW(key, form, variable)                                                         \
    {key, form, []() { return (int)(variable); }, [](int v) { variable = (decltype(variable))v; }, \
     NULL, NULL, NULL, NULL}
// The setter limits the copy by sizeof(buffer), so buffer must be a real char array; a pointer
// would cut the text to the size of a pointer. It must also have static storage, because a lambda
// converts to a plain function pointer only when it captures nothing.
#define TEXT_ROW(key, form, buffer, first)                                                   \
    {key, form, NULL, NULL, []() -> const char* { return buffer; },                          \
     [](const char* v) { CopyText(buffer, sizeof(buffer), v); }, first, NULL}

// Cuts text that is too long and still ends it with a zero. Going through "%s" keeps a '%' in a
// path or name from being taken as a format. The two buffers must not overlap.
void CopyText(char* destination, size_t size, const char* text)
{
    snprintf(destination, size, "%s", text);
}

// WriteRow prints the result with "%s", which must not be given a null pointer, so an unset path
// is written as empty text.
const char* CompilerPathText()
{
    return CompilerFormulaPath != NULL ? CompilerFormulaPath : "";
}

// A key must be one word, since ApplyLine reads it up to the first blank, and must differ from the
// others by more than case, since the first match wins. CNF_DelFrm has a setter of its own because
// its value also goes to g_ConfirmDeleteFormula.
const SettingRow kRows[] = {
    INT_ROW("keyboardMouseMove", VF_INT, keyboardMouseMove),
    INT_ROW("keyboardMouseWheel", VF_INT, keyboardMouseWheel),
    INT_ROW("keyboardZoomRect", VF_INT, keyboardZoomRect),
    INT_ROW("keyboardZoomIn", VF_INT, keyboardZoomIn),
    INT_ROW("keyboardZoomOut", VF_INT, keyboardZoomOut),
    INT_ROW("keyboardContext", VF_INT, keyboardContext),
    INT_ROW("RedrawOnResize", VF_SWITCH, RedrawOnResize),
    INT_ROW("RedrawOnMouseWheel", VF_SWITCH, RedrawOnMouseWheel),
    INT_ROW("SoundOnFinish", VF_SWITCH, SoundOnFinish),
    INT_ROW("AnimatedZoom", VF_SWITCH, g_AnimatedZoom),
    INT_ROW("ZoomFactor1", VF_INT, ZoomFactor1),
    INT_ROW("ZoomFactor2", VF_INT, ZoomFactor2),
    INT_ROW("Tipnum", VF_INT, Tipnum),
    INT_ROW("DrawingSpeed", VF_SPEED, DrawingSpeed),
    INT_ROW("DisplayDepth", VF_DEPTH, g_DisplayDepthSetting),
    INT_ROW("Taskpriority", VF_INT, g_TaskPriority),
    {"ZoomSpeed", VF_ZOOMSPEED, NULL, NULL, NULL, NULL, NULL, NULL},
    {"GUIFont", VF_FONT, NULL, NULL, NULL, NULL, NULL, &GUIFont},
    {"SmallFont", VF_FONT, NULL, NULL, NULL, NULL, NULL, &SmallFont},
    {"Spiralix", VF_WINDOW, NULL, NULL, NULL, NULL, NULL, NULL},
    INT_ROW("CNF_CvtFormula", VF_INT, FractalTypeFlags[CNF_CvtFormula]),
    INT_ROW("CNF_DelTask", VF_INT, FractalTypeFlags[CNF_DelTask]),
    INT_ROW("CNF_DelProj", VF_INT, FractalTypeFlags[CNF_DelProj]),
    INT_ROW("CNF_DelPic", VF_INT, FractalTypeFlags[CNF_DelPic]),
    INT_ROW("CNF_DelPal", VF_INT, FractalTypeFlags[CNF_DelPal]),
    {"CNF_DelFrm", VF_INT, []() { return FractalTypeFlags[CNF_DelFrm]; },
     [](int v) { FractalTypeFlags[CNF_DelFrm] = g_ConfirmDeleteFormula = v; }, NULL, NULL, NULL, NULL},
    INT_ROW("CNF_DelAnm", VF_INT, FractalTypeFlags[CNF_DelAnm]),
    INT_ROW("CNF_End", VF_INT, FractalTypeFlags[CNF_End]),
    TEXT_ROW("ProjectPath", VF_PATHLIST, ProjectPath, ProjectFolder),
    TEXT_ROW("PalettePath", VF_PATHLIST, PalettePath, PaletteFolder),
    TEXT_ROW("FormulaPath", VF_PATHLIST, FormulaPath, FormulaFolder),
    TEXT_ROW("Username", VF_TEXT, g_AuthorName, NULL),
    {"CompilerFormulaPath", VF_PATHLIST, NULL, NULL, &CompilerPathText, &SetCompilerFormulaPath,
     CompilerFormulaFolder, NULL},
    TEXT_ROW("AnimPath", VF_TEXT, AnimPath, NULL),
    TEXT_ROW("PicturePath", VF_TEXT, PicturePath, NULL),
    TEXT_ROW("TexturePath", VF_TEXT, g_TexturePath, NULL),
    TEXT_ROW("ExportPath", VF_TEXT, ExportPath, NULL),
    {"FormulaServer", VF_TEXT, NULL, NULL, []() { return FormulaServerAddress.c_str(); },
     [](const char* v) { FormulaServerAddress = v; }, NULL, NULL},
    INT_ROW("AutoSave", VF_INT, AutoSave),
    INT_ROW("Undosteps", VF_INT, g_UndoSteps),
    {"DefaultComment", VF_COMMENT, NULL, NULL, NULL, NULL, NULL, NULL},
    {"CUSTOMCOLORS", VF_COLOURS, NULL, NULL, NULL, NULL, NULL, NULL},
};

// Without a settings folder the bare file name is used, which Windows resolves against the current
// directory.
void SettingsPath(const char* fileName, char* path, size_t size)
{
    if (g_SettingsFolder[0])
        snprintf(path, size, "%s\\%s", g_SettingsFolder, fileName);
    else
        snprintf(path, size, "%s", fileName);
}

int ReadDword(const char* name, int fallback, bool* present = NULL)
{
    DWORD value = 0;
    bool found = g_SettingsRegistry.getDword(kPropertiesKey, name, &value) == 0;

    if (present)
        *present = found;
    // The casts here and in WriteDword mirror each other, so a negative value survives the
    // registry: -1 is stored as 0xFFFFFFFF and comes back as -1.
    return found ? (int)value : fallback;
}

void WriteDword(const char* name, int value)
{
    g_SettingsRegistry.setDword(kPropertiesKey, name, (DWORD)value);
}

void TrimTrailingControls(char* text)
{
    size_t length = strlen(text);
    // Cuts the line break that fgets leaves, but keeps trailing blanks, which are 0x20. Without
    // the unsigned cast, a letter such as 0xE9 would count as -23 where char is signed and be cut
    // off too.
    while (length > 0 && (unsigned char)text[length - 1] < 0x20)
        text[--length] = 0;
}

// The DefaultComment block: the lines after the key up to the end mark,
// at most SETTINGS_COMMENT_SIZE characters, trailing blanks and line breaks
// removed.
void ReadCommentBlock(FILE* file)
{
    static char text[SETTINGS_COMMENT_SIZE + 1];
    static char line[SETTINGS_LINE_SIZE + 1];
    size_t length = 0;
    text[0] = 0;
    // Reads on in the file LoadSettings is looping over, so the lines taken here never reach
    // ApplyLine as settings.
    while (fgets(line, sizeof line, file) != NULL) {
        if (StartsWith(line, kCommentEnd))
            break;
        size_t add = strlen(line);
        // A line is taken whole or not at all. A total of exactly SETTINGS_COMMENT_SIZE still
        // fits, because text has one more byte for the closing zero.
        if (length + add > SETTINGS_COMMENT_SIZE)
            break;
        memcpy(text + length, line, add + 1);
        length += add;
    }
    // WriteRow puts a line break between the text and the end mark. Removing it here keeps the
    // comment from growing by a line with each save and load.
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\r' || text[length - 1] == '\n'))
        text[--length] = 0;
    SetDefaultComment(text);
}

void ReadFont(const char* line, FontSetting* font)
{
    const char* open = strchr(line, '"');
    // A face without quotes is a single word. Size and weight start from the font's present
    // values, so a line with only a face keeps them, and a line without a face changes nothing.
    if (open == NULL) {
        char key[SETTINGS_LINE_SIZE + 1], face[SETTINGS_LINE_SIZE + 1];
        int points = font->points, bold = font->bold;
        if (sscanf(line, "%1990s %1990s %d %d", key, face, &points, &bold) >= 2) {
            CopyText(font->face, sizeof font->face, face);
            font->points = points;
            font->bold = bold;
        }
        return;
    }
    const char* close = strchr(open + 1, '"');
    // Without a closing quote the end of the face is unknown, so the font stays as it was.
    if (close == NULL)
        return;
    size_t length = (size_t)(close - open - 1);
    if (length >= sizeof font->face)
        length = sizeof font->face - 1;
    memcpy(font->face, open + 1, length);
    font->face[length] = 0;
    // sscanf stores only what it converts: after the closing quote, " 9" sets points to 9 and
    // leaves bold unchanged.
    sscanf(close + 1, "%d %d", &font->points, &font->bold);
}

// The value of a text key: the rest of the line after the key (and, for
// path lists, exactly one blank; for other texts every leading blank).
void ReadText(const SettingRow& row, const char* line, size_t keyLength)
{
    static char value[SETTINGS_LINE_SIZE + 1];
    const char* rest = line + keyLength;
    // WriteRow puts one blank after the key, so a path list loses just that one and a second blank
    // counts as part of the path.
    if (row.form == VF_PATHLIST) {
        if (*rest == ' ')
            rest++;
    } else {
        while (*rest == ' ')
            rest++;
    }
    CopyText(value, sizeof value, rest);
    TrimTrailingControls(value);
    // The setter has to run before value is cut at the ';' below. From "C:\A;D:\B" it gets the
    // whole list, and firstFolder then gets "C:\A".
    row.setText(value);
    if (row.firstFolder != NULL) {
        char* semicolon = strchr(value, ';');
        if (semicolon)
            *semicolon = 0;
        // The size is fixed here, so every firstFolder buffer named in kRows must hold at least
        // MAX_PATH bytes.
        CopyText(row.firstFolder, MAX_PATH, value);
    }
}

void ApplyLine(FILE* file, const char* line)
{
    static char key[SETTINGS_LINE_SIZE + 1];
    int v[6] = {0, 0, 0, 0, 0, 0};
    key[0] = 0;
    // Numbers that do not parse stay 0, so "RedrawOnResize on" switches it off. A blank line
    // yields no key and is skipped. The width 1990 must not exceed SETTINGS_LINE_SIZE, or key
    // could overflow.
    if (sscanf(line, "%1990s %d %d %d %d %d %d", key, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) < 1)
        return;
    // A key that matches no row is ignored, and since SaveSettings writes only the rows of this
    // table, its line is gone after the next save.
    for (const SettingRow& row : kRows) {
        if (_stricmp(row.key, key) != 0)
            continue;
        switch (row.form) {
        case VF_INT: row.setInt(v[0]); break;
        case VF_SWITCH: row.setInt(v[0] != 0); break;
        case VF_SPEED: row.setInt(v[0] < 2 ? 2 : v[0] > 10000 ? 10000 : v[0]); break;
        case VF_DEPTH: row.setInt(v[0] >= 11 ? 24 : 8); break;
        // v[0] was read with "%d", so "12.7" gives 12. WriteRow writes whole numbers as well, so a
        // fraction does not outlast a save.
        case VF_ZOOMSPEED: g_ZoomSpeed = v[0] < 1 ? 0 : v[0] > 100000 ? 100000 : v[0]; break;
        case VF_FONT: ReadFont(line, row.font); break;
        case VF_WINDOW:
            g_MainWindowSetting = {v[0], v[1], v[2], v[3], v[4]};
            break;
        case VF_PATHLIST:
        case VF_TEXT: ReadText(row, line, strlen(key)); break;
        case VF_COMMENT: ReadCommentBlock(file); break;
        case VF_COLOURS: {
            // Starts at zero so that a line with fewer than sixteen colours sets the rest to 0
            // rather than keeping their old values.
            unsigned c[16] = {};
            sscanf(line, "%*s %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x", &c[0], &c[1], &c[2], &c[3],
                   &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11], &c[12], &c[13], &c[14], &c[15]);
            for (int i = 0; i < 16; i++)
                CustomColors[i] = c[i];
            break;
        }
        }
        return;
    }
}

// Each form has to be written so that ApplyLine reads it back. The face of a font is always
// quoted, since an unquoted one would end at its first blank.
void WriteRow(FILE* file, const SettingRow& row)
{
    switch (row.form) {
    case VF_INT:
    case VF_SWITCH:
    case VF_SPEED:
    case VF_DEPTH: fprintf(file, "%s %d\n", row.key, row.getInt()); break;
    case VF_ZOOMSPEED: fprintf(file, "%s %.0f\n", row.key, g_ZoomSpeed); break;
    case VF_FONT: fprintf(file, "%s \"%s\" %d %d\n", row.key, row.font->face, row.font->points, row.font->bold); break;
    case VF_WINDOW: {
        const MainWindowSetting& w = g_MainWindowSetting;
        fprintf(file, "%s %d %d %d %d %d\n", row.key, w.x, w.y, w.width, w.height, w.showCommand);
        break;
    }
    case VF_PATHLIST:
    case VF_TEXT: fprintf(file, "%s %s\n", row.key, row.getText()); break;
    case VF_COMMENT: {
        const char* text = g_DefaultComment ? static_cast<const char*>(g_DefaultComment->GetData()) : NULL;
        // An empty comment writes neither key nor end mark, so loading such a file leaves the
        // current default comment in place.
        if (text != NULL && text[0])
            fprintf(file, "%s\n%s\n%s\n", row.key, text, kCommentEnd);
        break;
    }
    case VF_COLOURS:
        fputs(row.key, file);
        for (COLORREF colour : CustomColors)
            fprintf(file, " %x", (unsigned)colour);
        fputs("\n", file);
        break;
    }
}

}  // namespace

void LoadSettings(const char* fileName)
{
    // The registry values come before the file is opened, so they take effect even when there is
    // no file and the function returns early.
    g_NumberOfOutputMessages = ReadDword("NumberOfOutputMessages", 100);
    g_ProduceCompilerWarnings = ReadDword("ProduceCompilerWarnings", 1);
    g_ProduceCompilerHints = ReadDword("ProduceCompilerHints", 1);
    UseIconsIfThemed = ReadDword("UseIconsIfThemed", 1);
    bool present = false;
    int applyToAll = ReadDword("SizeApplyToAll", 1, &present);
    // Any stored value other than 0 becomes 1.
    SizeApplyToAll = present ? applyToAll != 0 : 1;

    char path[MAX_PATH * 2];
    SettingsPath(fileName, path, sizeof path);
    FILE* file = fopen(path, "r");
    if (file == NULL)
        return;
    static char line[SETTINGS_LINE_SIZE + 1];
    while (fgets(line, sizeof line, file) != NULL)
        ApplyLine(file, line);
    fclose(file);
}

int SaveSettings(const char* fileName)
{
    char path[MAX_PATH * 2];
    SettingsPath(fileName, path, sizeof path);
    // Opened before the registry is written, so a file that cannot be opened ends the save with 0
    // and leaves the registry values untouched.
    FILE* file = OpenReplacement(path, "w");
    if (file == NULL)
        return 0;
    WriteDword("NumberOfOutputMessages", g_NumberOfOutputMessages);
    WriteDword("ProduceCompilerWarnings", g_ProduceCompilerWarnings);
    WriteDword("ProduceCompilerHints", g_ProduceCompilerHints);
    // Refreshes the window's place just before the rows are written; otherwise the VF_WINDOW row
    // would repeat what was loaded or last saved.
    g_ReadMainWindowSetting(&g_MainWindowSetting);
    for (const SettingRow& row : kRows)
        WriteRow(file, row);
    return FinishReplacement(file, path, true) ? 1 : 0;
}

// Changes the variables only; nothing reaches the disk until SaveSettings runs. The paths, the
// author's name, the default comment and the settings kept in the registry stay as they are. The
// values repeat the initialisers at the top for the variables defined there, so a changed default
// belongs in both places.
void ResetSettings()
{
    keyboardMouseMove = keyboardMouseWheel = keyboardZoomIn = keyboardZoomOut = 0;
    keyboardZoomRect = keyboardContext = 1;
    RedrawOnResize = RedrawOnMouseWheel = 1;
    SoundOnFinish = 1;
    g_AnimatedZoom = 1;
    ZoomFactor1 = 2;
    ZoomFactor2 = 4;
    Tipnum = 0;
    DrawingSpeed = 10;
    g_DisplayDepthSetting = 8;
    g_TaskPriority = 0;
    g_ZoomSpeed = 50;
    GUIFont = {"Tahoma", 8, 0};
    SmallFont = {"Tahoma", 8, 0};
    g_MainWindowSetting = {0, 0, 980, 740, 3};
    // Relies on the confirmation flags having consecutive numbers from CNF_DelProj to
    // CNF_CvtFormula; a flag numbered outside that range is not reset here.
    for (int i = CNF_DelProj; i <= CNF_CvtFormula; ++i)
        FractalTypeFlags[i] = 1;
    // This is a separate variable that the loop does not reach. The CNF_DelFrm row sets it
    // together with its flag.
    g_ConfirmDeleteFormula = 1;
    AutoSave = 1;
    g_UndoSteps = 50;
    FormulaServerAddress.clear();
    for (COLORREF& colour : CustomColors)
        colour = 0;
}
