// Reading palette files into the loaded palettes and writing one back.
// A Fractint map gives a colour per line; the program's maps may mark
// knots on their lines, and its gradient text (first line "version...")
// lists the knots themselves. Plain maps get two repairs that Fractint maps
// need: a black first colour that does not belong to the gradient, and the
// four reserved greys some maps carry in front. UltraFractal gradients are
// entries whose gradient: section the entry reader's key reader takes.
// Both readers pass over the byte-order mark Windows editors put first.
#include "files/PaletteFile.h"

#include <errno.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "foundation/FileUtil.h"
#include "document/Fractal.h"
#include "files/ParameterLoad.h"
#include "files/entry/ColourSections.h"
#include "files/entry/EntryFormat.h"
#include "foundation/EntryTokens.h"
#include "files/entry/EscapeTimeSections.h"
#include "formulas/FormulaEdit.h"
#include "foundation/FileUtil.h"
#include "foundation/LogFile.h"
#include "foundation/Messages.h"
#include "foundation/Services.h"
#include "foundation/Util.h"

namespace {

enum { NAME_FROM_FILE_LENGTH = 31, PROGRAM_VERSION_MAJOR = 4, PROGRAM_VERSION_MINOR = 0 };

std::string JoinedPath(const char* directory, const char* fileName)
{
    if (directory && fileName)
        return std::string(directory) + "\\" + fileName;
    return directory ? directory : fileName ? fileName : "";
}

void Log(const char* text, const std::string& path)
{
    LogFile* log = Services().log();
    if (log)
        log->WriteJoined(text, path.c_str());
}

bool IsGradientFileName(const std::string& path)
{
    return path.size() >= 4 && _stricmp(path.c_str() + path.size() - 4, ".ugr") == 0;
}

// Loaders run on workers as well: there the line is posted to the main
// thread, which shows it.
void ReportInfo(const std::string& text)
{
    bool main = Services().isMainThread();

    if (main)
        AddInfoMessage(text.c_str());
    else
        PostThreadMessageText(text.c_str(), nullptr, MSG_INFO);
}

// A palette file that gives no palette, or only part of one, is named with
// the reason, so that a missing colour is never a mystery.
void ReportUnreadable(const std::string& path, const std::string& reason, const char* consequence)
{
    std::string text = "The palette file " + path + " " + reason + ": " + consequence;
    AddFileWarning(text.c_str());
}

// A map line: three whole numbers, each ended by a blank, the end of the
// line or a ';' (a comment may follow), then optionally "; key=MARK".
// Returns the fields read as sscanf would (3 or 4), or 0 when the line is
// no colour ("1e309", "nan" and numbers beyond a long are none); *outside
// tells whether a number lies outside 0..255.
int ReadMapLine(const char* line, int rgb[3], int* mark, bool* outside)
{
    *outside = false;
    const char* p = line;
    for (int c = 0; c < 3; c++) {
        while (*p == ' ' || *p == '\t')
            p++;
        char* end;
        errno = 0;
        long v = strtol(p, &end, 10);
        if (end == p || errno == ERANGE ||
            (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n' && *end != ';'))
            return 0;
        rgb[c] = (int)v;
        *outside = *outside || v < 0 || v > 255;
        p = end;
    }
    return sscanf(p, " ; key=%d", mark) == 1 ? 4 : 3;
}

bool IsBlankLine(const std::string& line)
{
    for (char c : line)
        if ((unsigned char)c > ' ')
            return false;
    return true;
}

// The next line of the text from *position, however long (the reader
// never splits a line, so the rest of an overlong one cannot pass for a
// line of its own), its line feed kept. False at the end of the text.
bool NextLine(const std::string& text, size_t* position, std::string& line)
{
    if (*position >= text.size())
        return false;
    size_t end = text.find('\n', *position);
    end = end == std::string::npos ? text.size() : end + 1;
    line.assign(text, *position, end - *position);
    *position = end;
    return true;
}

// The knot channel of each bit of a map line's mark: 4 red, 2 green, 1 blue.
const int kMarkBits[3] = {4, 2, 1};

int Sum(const RGBQUAD& c)
{
    return c.rgbRed + c.rgbGreen + c.rgbBlue;
}

int Distance(const RGBQUAD& a, const RGBQUAD& b)
{
    return abs(a.rgbRed - b.rgbRed) + abs(a.rgbGreen - b.rgbGreen) + abs(a.rgbBlue - b.rgbBlue);
}

// A black first colour far from the second one (twice the step from the
// second to the third) is a Fractint background, not part of the gradient:
// it takes the mean of its neighbours round the cycle. Only the colour
// table changes; the knots keep black, so the next rebuild brings it back.
void SoftenDarkFirstColour(Palette& p, int colours)
{
    RGBQUAD* t = p.colorTable;
    bool black = t[0].rgbRed == 0 && t[0].rgbGreen == 0 && t[0].rgbBlue == 0;
    if (!black || !(2 * Distance(t[1], t[2]) < Distance(t[0], t[1])))
        return;
    const RGBQUAD& last = t[colours > 0 ? colours - 1 : 0];
    t[0].rgbRed = (BYTE)((t[1].rgbRed + last.rgbRed) / 2);
    t[0].rgbGreen = (BYTE)((t[1].rgbGreen + last.rgbGreen) / 2);
    t[0].rgbBlue = (BYTE)((t[1].rgbBlue + last.rgbBlue) / 2);
}

// Grey with little spread: its mean below 20 (dark) or above 235 (light).
bool IsGrey(const RGBQUAD& c, bool dark)
{
    double m = Sum(c) / 3.0;
    double s = sqrt((c.rgbRed - m) * (c.rgbRed - m) + (c.rgbGreen - m) * (c.rgbGreen - m) +
                    (c.rgbBlue - m) * (c.rgbBlue - m));
    return s < 10 && (dark ? m < 20 : m > 235);
}

// Maps whose first four colours hold a dark and a light grey carry the
// colours some programs reserve for themselves: they are dropped and the
// gradient starts at the fifth colour.
void DropReservedGreys(Palette& p)
{
    bool dark = false, light = false;
    for (int i = 0; i < 4; i++) {
        dark = dark || IsGrey(p.colorTable[i], true);
        light = light || IsGrey(p.colorTable[i], false);
    }
    if (!dark || !light)
        return;
    memmove(p.colorTable, p.colorTable + 4, PALETTE_SIZE * sizeof(RGBQUAD));
    for (int c = 0; c < 3; c++) {
        for (ListNode* n = p.knots[c].GetHead(); n;) {
            ListNode* next = n->next;
            if (AsKnot(n)->x < 4) {
                p.knots[c].Remove(n);
                delete n;
            } else {
                AsKnot(n)->x -= 4;
            }
            n = next;
        }
    }
}

// The palette's name from its file: the name without folder, cut to 31
// characters, its words capitalised and cut at the first '.'.
std::string NameOfFile(const std::string& path)
{
    // Forward slashes separate folders on the platform as well.
    size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<char> name(file.size() + 1);
    FileNameOfPath(file.c_str(), name.data());
    if (strlen(name.data()) > NAME_FROM_FILE_LENGTH)
        name[NAME_FROM_FILE_LENGTH] = 0;
    FolderNameFromFile(name.data());
    return name.data();
}

// One key=value item, split at the first '=' (no '=': an empty value),
// one pair of enclosing double quotes taken off the value.
void SplitItem(const char* token, std::string& key, std::string& value)
{
    const char* equals = strchr(token, '=');
    key.assign(token, equals ? (size_t)(equals - token) : strlen(token));
    value = equals ? equals + 1 : "";
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
}

// Writes the items with two blanks before each, perLine items a line;
// the last item gets no line break.
void WriteItems(FILE* file, const std::vector<std::string>& items, int perLine)
{
    for (size_t i = 0; i < items.size(); i++) {
        fprintf(file, "  %s", items[i].c_str());
        if ((i + 1) % perLine == 0 && i + 1 < items.size())
            fputs("\r\n", file);
    }
}

}  // namespace

Palette* FindDuplicatePalette(const Palette* palette)
{
    for (ListNode* n = g_Palettes.GetHead(); n; n = n->next) {
        const Palette* loaded = static_cast<const Palette*>(n);
        if (_stricmp(loaded->name, palette->name) == 0) {
            int sums[2][3] = {};
            for (int i = 0; i < PALETTE_TABLE_SIZE; i++) {
                const RGBQUAD* entries[2] = {&loaded->colorTable[i], &palette->colorTable[i]};
                for (int k = 0; k < 2; k++) {
                    sums[k][0] += entries[k]->rgbRed;
                    sums[k][1] += entries[k]->rgbGreen;
                    sums[k][2] += entries[k]->rgbBlue;
                }
            }
            if (abs(sums[0][0] - sums[1][0]) < 1500 && abs(sums[0][1] - sums[1][1]) < 1500 &&
                abs(sums[0][2] - sums[1][2]) < 1500)
                return const_cast<Palette*>(loaded);
        } else {
            bool equal = true;
            for (int i = 0; i < PALETTE_SIZE && equal; i++) {
                const RGBQUAD& a = loaded->colorTable[i];
                const RGBQUAD& b = palette->colorTable[i];
                equal = a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
            }
            if (equal)
                return const_cast<Palette*>(loaded);
        }
    }
    return nullptr;
}

Palette* AddLoadedPalette(const Palette& palette)
{
    if (Palette* duplicate = FindDuplicatePalette(&palette)) {
        ReportInfo(EntryFormat("Duplicate palette: %s loaded as %s", palette.name, duplicate->name));
        return nullptr;
    }
    Palette* copy = new Palette(&palette);
    copy->offset = palette.offset;
    for (int c = 0; c < 3; c++) {
        for (ListNode* n = copy->knots[c].GetHead(); n; n = n->next)
            AsKnot(n)->selected = 0;
        copy->selectedKnot[c] = AsKnot(copy->knots[c].GetHead());
        if (copy->selectedKnot[c])
            copy->selectedKnot[c]->selected = 1;
    }
    copy->Rebuild();
    g_Palettes.InsertSorted(copy, true);
    return copy;
}

namespace {

// A gradient's item being read, for what a refusal of one of its numbers
// says (by the gradient's name, as its knots' warnings do). Its knot
// readers name a value that no double holds themselves, so the scope does
// not refuse one up front.
struct GradientItemScope : EntryItemScope {
    GradientItemScope(const Palette* palette, const std::string& key, const std::string& value)
        : EntryItemScope("", key.c_str(), value.c_str(), true, ("Gradient " + std::string(palette->name)).c_str())
    {
    }
};

}  // namespace

void ReadGradientKeys(const std::string& text, size_t position, Palette* palette)
{
    std::string line, key, value;
    char token[LONG_TOKEN_CAPACITY];
    while (NextLine(text, &position, line))
        for (int position = 0; (position = NextLongToken(line.c_str(), token, position)) >= 0;) {
            SplitItem(token, key, value);
            GradientItemScope item(palette, key, value);
            ReadGradientFileKey(palette, key.c_str(), value.c_str());
        }
}

namespace {

bool LoadMapFile(const std::string& path);
bool ReadGradientFile(const char* directory, const char* fileName, const std::string& path);

// What a palette's loading says of its file; a missing file holds nothing
// to lose.
bool NoteReading(const std::string& path, bool read, int refusedBefore)
{
    const bool whole = read && RefusedDecimalItems() == refusedBefore;
    NoteFileReading(path.c_str(), whole || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES);
    return whole;
}

}  // namespace

bool LoadPaletteFile(const char* directory, const char* fileName)
{
    std::string path = JoinedPath(directory, fileName);
    if (path.empty())
        return false;
    Log("Loading palette from file ", path);
    if (IsGradientFileName(path))
        return LoadGradientFile(directory, fileName);
    // A file whose reading refused an item, or stopped short, holds what
    // the palette does not: it is noted, and no save writes over it.
    const int refused = RefusedDecimalItems();
    return NoteReading(path, LoadMapFile(path), refused);
}

namespace {

bool LoadMapFile(const std::string& path)
{
    Palette working(static_cast<const Palette*>(nullptr));
    working.ClearKnots(-1);
    // Named first: the knots' warnings name it.
    working.SetName(NameOfFile(path).c_str());
    std::string text, problem;
    if (!ReadTextFile(path.c_str(), text, &problem)) {
        ReportUnreadable(path, problem, "it is not loaded.");
        return false;
    }
    // A NUL byte would end its line unseen, and every colour after it.
    size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        size_t line = 1 + (size_t)std::count(text.begin(), text.begin() + (long)nul, '\n');
        ReportUnreadable(path, "cannot be read (line " + std::to_string(line) + " holds a NUL byte)",
                         "it is not loaded.");
        return false;
    }

    bool gradient = false, marked = false;
    int colours = 0, lines = 0;
    size_t position = 0;
    std::string line, unreadable;
    while (colours < PALETTE_TABLE_SIZE && NextLine(text, &position, line)) {
        lines++;
        if (_strnicmp(line.c_str(), "version", 7) == 0) {
            ReadGradientKeys(text, position, &working);
            gradient = true;
            break;
        }
        int rgb[3], mark = 0;
        bool outside = false;
        int fields = ReadMapLine(line.c_str(), rgb, &mark, &outside);
        // A plain map's numbers are its colours: a byte would wrap -7 to
        // 249. A knot-marked map's knots keep their numbers and the
        // rebuild brings them into range.
        if (fields >= 3 && outside && !(colours == 0 ? fields == 4 : marked)) {
            unreadable = "cannot be read (line " + std::to_string(lines) + " holds a colour value outside 0..255)";
            break;
        }
        if (fields < 3) {
            if (!IsBlankLine(line))
                unreadable = "cannot be read (line " + std::to_string(lines) + " is no colour of three whole numbers)";
            break;
        }
        if (colours == 0)
            marked = fields == 4;
        RGBQUAD& entry = working.colorTable[colours];
        entry.rgbRed = (BYTE)rgb[0];
        entry.rgbGreen = (BYTE)rgb[1];
        entry.rgbBlue = (BYTE)rgb[2];
        // A knot beyond its channel would be clamped by the rebuild and
        // saved so: it is refused, as a gradient text's is.
        if (marked && fields == 4)
            for (int c = 0; c < 3; c++) {
                if (!(mark & kMarkBits[c]))
                    continue;
                if (rgb[c] >= 0 && rgb[c] <= 255) {
                    working.InsertKnot(c, colours, rgb[c]);
                    continue;
                }
                RefuseEntryItem(("The palette file " + path + " line " + std::to_string(lines) +
                                 " holds a knot value outside 0..255 (" + std::to_string(rgb[c]) +
                                 "): the knot is left out.")
                                    .c_str());
            }
        colours++;
    }
    // A file without a single colour (empty, or text of another kind)
    // adds nothing; colours before a line that is none are kept, and that
    // line is named.
    if (!gradient && colours == 0) {
        ReportUnreadable(path, unreadable.empty() ? "holds no colours" : unreadable, "it is not loaded.");
        return false;
    }
    if (!unreadable.empty())
        ReportUnreadable(path, unreadable, "the colours from there on are not loaded.");

    bool plain = !gradient && !marked;
    if (plain) {
        for (int c = 0; c < 3; c++)
            for (int i = 0; i < PALETTE_SIZE; i++) {
                const RGBQUAD& e = working.colorTable[i];
                working.knots[c].Append(new CurveKnot(i, c == 0 ? e.rgbRed : c == 1 ? e.rgbGreen : e.rgbBlue));
            }
    }
    working.Rebuild();
    if (plain)
        SoftenDarkFirstColour(working, colours);
    // The grey test sees colour 0 as the step before left it.
    if (plain)
        DropReservedGreys(working);
    working.Rebuild();
    AddLoadedPalette(working);
    return unreadable.empty();
}

}  // namespace

bool LoadGradientFile(const char* directory, const char* fileName)
{
    std::string path = JoinedPath(directory, fileName);
    const int refused = RefusedDecimalItems();
    return NoteReading(path, ReadGradientFile(directory, fileName, path), refused);
}

namespace {

bool ReadGradientFile(const char* directory, const char* fileName, const std::string& path)
{
    ParameterFileEntries file;
    if (!ReadEntryFile(directory, fileName, &file, "Loading gradient from file ", false)) {
        // Text the reader could not take was named by it already.
        if (file.problem == "cannot be opened" || file.problem == "is empty" || file.problem == "does not exist")
            ReportUnreadable(path, file.problem, "it is not loaded.");
        return false;
    }
    for (const ParameterFileEntries::Entry& entry : file.entries)
        ReadGradientEntry(entry.name.c_str(), entry.text.c_str(), (int)entry.text.size());
    if (file.entries.empty() && file.problem.empty())
        ReportUnreadable(path, "holds no gradient entry (a name followed by braces)", "nothing is loaded.");
    return !file.entries.empty() && file.problem.empty();
}

}  // namespace

void ReadGradientEntry(const char* name, const char* text, int length)
{
    const double version = PROGRAM_VERSION_MAJOR + PROGRAM_VERSION_MINOR / 10.0;
    std::string body(text, (size_t)length);
    // An escape-time fractal for the section reader, without its type's
    // block: only its palette and alpha channel are read, and the block's
    // formula lookups would only cost time and messages.
    Fractal* working = new Fractal();
    working->header->Type = FT_ESCAPETIME;
    working->header->Subtype = 0;
    Palette& palette = working->palette;
    int section = SEC_NONE;
    std::string key, value;
    char token[LONG_TOKEN_CAPACITY];
    for (int position = 0; (position = NextLongToken(body.c_str(), token, position)) >= 0;) {
        if (token[0] == '}')
            break;
        if (token[0] == '{') {
            char cut[ListNode::NODE_NAME_SIZE];
            lstrcpynA(cut, name, sizeof cut);
            palette.SetName(cut);
            section = SEC_NONE;
        } else if (StartsWith(token, "gradient:")) {
            palette.ClearKnots(-1);
            palette.knotmode = KNOTMODE_ALL;
            section = SEC_IMPORTED_GRADIENT;
        } else if (StartsWith(token, "opacity:")) {
            working->alphaChannel.Clear();
            section = SEC_ALPHA;
        } else if (strchr(token, '=') && section != SEC_NONE) {
            SplitItem(token, key, value);
            GradientItemScope item(&palette, key, value);
            std::vector<char> writable(value.begin(), value.end());
            writable.push_back(0);
            ReadSectionKeys(working, section, nullptr, key.c_str(), writable.data(), nullptr, true, version);
        }
    }
    palette.Rebuild();
    AddLoadedPalette(palette);
    delete working;
}

bool SavePaletteFile(const Palette* palette, const char* directory, const char* fileName)
{
    std::string path = JoinedPath(directory, fileName);
    if (!palette || path.empty())
        return false;
    // Binary: the line ends are written as they must stand, CR LF.
    FILE* file = OpenReplacement(path.c_str(), "wb");
    if (!file)
        return false;
    const char* model = ColorModelName(palette->colormodel);
    std::string head = EntryFormat("version=%d.%d\r\n", PROGRAM_VERSION_MAJOR, PROGRAM_VERSION_MINOR);
    head += palette->smooth ? "  smooth=yes" : "  smooth=no";
    if (model)
        head += std::string("  colormodel=") + model;
    head += palette->knotmode == KNOTMODE_ALL ? "  knotmode=all" : "  knotmode=each";
    head += palette->dragknotmode == 1 ? "  dragknotmode=local" : "  dragknotmode=global";
    head += EntryFormat("  Offset=%.2lf\r\n", palette->offset);
    fputs(head.c_str(), file);

    std::vector<std::string> items;
    if (palette->knotmode == KNOTMODE_ALL) {
        const ListNode* g = palette->knots[1].GetHead();
        const ListNode* b = palette->knots[2].GetHead();
        for (const ListNode* r = palette->knots[0].GetHead(); r; r = r->next) {
            items.push_back(EntryFormat("knotrgb=(%.0lf,%.0lf,%.0lf,%.0lf)", AsKnot(r)->x, AsKnot(r)->y,
                                        g ? AsKnot(g)->y : 0.0, b ? AsKnot(b)->y : 0.0));
            g = g ? g->next : nullptr;
            b = b ? b->next : nullptr;
        }
        WriteItems(file, items, 3);
    } else {
        static const char* const kKeys[3] = {"knotr", "knotg", "knotb"};
        for (int c = 0; c < 3; c++)
            for (const ListNode* k = palette->knots[c].GetHead(); k; k = k->next)
                items.push_back(EntryFormat("%s=(%.0lf,%.0lf)", kKeys[c], AsKnot(k)->x, AsKnot(k)->y));
        WriteItems(file, items, 4);
    }
    return FinishReplacement(file, path.c_str(), true);
}
