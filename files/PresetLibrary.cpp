// The preset library: the presets file's reader and writer, the type and
// kind of an entry, and the filters of the list box and the popup menu.
#include "files/PresetLibrary.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "document/FractalType.h"
#include "foundation/EntryTokens.h"
#include "foundation/FileUtil.h"
#include "files/entry/EntryFormat.h"
#include "files/entry/EntryTypeNames.h"
#include "foundation/TextSearch.h"

// Presets sit in one list in file order, and both the popup menu's ids and the list box's rows are
// positions found by walking that list anew. FillList remembers the filter that GetListedPreset
// applies again, so a row number holds only while list and filter stay unchanged.
PresetLibrary g_PresetLibrary;
static const SeamRegistration presetLibrarySeams([](std::vector<std::string>& unbound) {
    ListUnboundSeams("g_PresetLibrary.fillListBox", g_PresetLibrary.fillListBox, unbound);
});

namespace {

const char* const kBuiltInNames[] = {"Unknown Entry...do not use", "Julia", "Mandel", "Bifurcation",
                                     "Lyapunov Space", "Julia (Tiera)", "Mandel (Tiera)", "24 Bit Julia",
                                     "24 Bit Mandel", nullptr};

std::string Upper(const char* text)
{
    std::string upper;
    // toupper is undefined for negative values, which a plain char above 127 may have, hence the
    // cast.
    for (; *text; text++)
        upper += (char)toupper((unsigned char)*text);
    return upper;
}

// Whether the line holds a ';' outside double quotes (a comment).
bool HasComment(const char* line)
{
    bool quoted = false;
    for (; *line; line++) {
        if (*line == '"')
            quoted = !quoted;
        else if (*line == ';' && !quoted)
            return true;
    }
    return false;
}

// The text of the brace's line before it, without the blanks around.
std::string NameBefore(const std::string& buffer, size_t brace)
{
    // The search starts one before the brace, and a brace at 0 has nothing before it. For "}\n Foo
    // {" the brace is at 7 and the line break at 1, so start is 2 and trimming leaves "Foo".
    size_t start = buffer.find_last_of("\r\n", brace == 0 ? 0 : brace - 1);
    start = start == std::string::npos || brace == 0 ? 0 : start + 1;
    size_t end = brace;
    while (end > start && (unsigned char)buffer[end - 1] <= ' ')
        end--;
    while (start < end && (unsigned char)buffer[start] <= ' ')
        start++;
    return end > start ? buffer.substr(start, end - start) : "No name";
}

}  // namespace

// The type starts as escape-time because ParsePresetType leaves it alone when the text has no
// "TYPE=".
Preset::Preset(const char* presetName, const std::string& entryText) : type(FT_ESCAPETIME), text(entryText)
{
    SetName(presetName);
}

void ParsePresetType(const char* text, int* type, int* kind, int wanted, const char* presetName)
{
    if (Upper(text).find("TYPE=") == std::string::npos)
        return;
    char token[TOKEN_CAPACITY];
    int count = 0;
    // PRESETTYPE= counts 2 and TYPE= counts 1, so with wanted 3 the walk goes on until both are
    // found, in either order; with wanted 1 the first TYPE= ends it.
    for (int position = 0; count < wanted && (position = NextToken(text, token, position)) >= 0;) {
        std::string word = Upper(token);
        if (word == "}")
            break;
        if (wanted == 3 && word.compare(0, 11, "PRESETTYPE=") == 0) {
            // A kind that is no whole number lists the preset nowhere,
            // said by the preset's name.
            const std::string place = "Preset " + std::string(presetName ? presetName : "");
            EntryItemScope item("", "PresetType", token + 11, false, place.c_str());
            ReadIntValue(token + 11, kind);
            count += 2;
        } else if (word.compare(0, 5, "TYPE=") == 0) {
            int found = FindEntryType(word.c_str() + 5);
            // An unknown type name leaves the caller's value, yet still counts as found.
            if (found >= 0)
                *type = found;
            count += 1;
        }
    }
    // This also runs on a value the caller passed in when no TYPE= item replaced it, so type must
    // be set before the call.
    if ((*type >= 0 && *type <= 5) || *type == 7 || *type == 11 || *type == 12)
        *type = FT_ESCAPETIME;
    else if (*type == 13)
        *type = FT_LAYERED;
}

PresetLibrary::PresetLibrary() : builtInNames(kBuiltInNames) {}

void PresetLibrary::Load(const char* path)
{
    FILE* file = fopen(path, "r");
    if (file == nullptr)
        return;
    // A byte-order mark left in place would become part of the first preset's name.
    SkipByteOrderMark(file);
    LoadStream(file);
    fclose(file);
}

// Works in two passes: the lines are first cleaned and joined into one buffer, then the buffer is
// cut at its braces, so an entry may span lines.
Preset* PresetLibrary::LoadStream(FILE* file)
{
    std::string buffer;
    char line[512];
    while (fgets(line, sizeof line, file) != nullptr) {
        // A binary stream keeps the CR of each line end; the text keeps LF.
        size_t end = strlen(line);
        if (end >= 2 && line[end - 2] == '\r' && line[end - 1] == '\n') {
            line[end - 2] = '\n';
            line[end - 1] = 0;
        }
        char* start = line;
        while (*start && (unsigned char)*start < '!')
            start++;
        if (!*start)
            continue;
        // A comment line keeps its '\': joining would pull the next line into the comment.
        if (!HasComment(start)) {
            // A '\' as the last printable character joins the next line.
            size_t length = strlen(start);
            size_t last = length;
            while (last > 0 && (unsigned char)start[last - 1] <= ' ')
                last--;
            if (last > 0 && start[last - 1] == '\\')
                start[last - 1] = 0;
        }
        buffer += start;
    }

    Preset* added = nullptr;
    // The pointers below point into buffer, so it must not change during the walk.
    const char* text = buffer.c_str();
    for (const char* at = text;;) {
        const char* open = FindUncommented(at, '{');
        if (open == nullptr)
            break;
        const char* close = FindUncommentedUnquoted(open + 1, '}');
        if (close == nullptr)
            break;
        std::string name = NameBefore(buffer, (size_t)(open - text));
        added = new Preset(name.c_str(), std::string(open, close + 1));
        ParsePresetType(added->text.c_str(), &added->type, &added->kind, 3, added->name);
        // An entry without a kind is appended as well: no filter matches it, but Save writes it
        // back.
        presets.Append(added);
        at = close + 1;
    }
    return added;
}

bool PresetLibrary::Save(const char* path) const
{
    FILE* file = OpenReplacement(path, "w");
    if (file == nullptr)
        return false;
    for (ListNode* n = presets.GetHead(); n; n = n->next) {
        const Preset* preset = static_cast<const Preset*>(n);
        // The name must stand on the line of the "{", where NameBefore looks for it on the next
        // load.
        fprintf(file, "%s %s\n\n", preset->name, preset->text.c_str());
    }
    return FinishReplacement(file, path, true);
}

bool PresetLibrary::IsBuiltInName(const char* name) const
{
    for (const char* const* p = builtInNames; *p; p++)
        if (strcmp(*p, name) == 0)
            return true;
    return false;
}

bool PresetLibrary::Matches(const Preset* preset, int type, int mask)
{
    // One shared bit is enough: kind 3 matches mask 2, PRESET_FULL matches every single-bit mask,
    // and kind 0 matches none.
    return preset->type == type && (preset->kind & mask) != 0;
}

std::vector<std::string> PresetLibrary::FillList(int type, int mask)
{
    listedType = type;
    listedMask = mask;
    std::vector<std::string> names;
    for (ListNode* n = presets.GetHead(); n; n = n->next) {
        const Preset* preset = static_cast<const Preset*>(n);
        if (Matches(preset, type, mask) && !IsBuiltInName(preset->name))
            names.push_back(preset->name);
    }
    fillListBox(names);
    return names;
}

Preset* PresetLibrary::GetListedPreset(int n) const
{
    for (ListNode* node = presets.GetHead(); node; node = node->next) {
        Preset* preset = static_cast<Preset*>(node);
        // n is counted down last, so only presets that pass the filter use it up; the test must
        // stay the same as FillList's or rows would name the wrong presets.
        if (Matches(preset, listedType, listedMask) && !IsBuiltInName(preset->name) && n-- == 0)
            return preset;
    }
    return nullptr;
}

Preset* PresetLibrary::FromMenuId(int id) const
{
    int index = 0;
    // Counts every preset, filtered or not, as MenuItems does: id 1002 is the third in the list.
    for (ListNode* n = presets.GetHead(); n; n = n->next, index++)
        if (PRESET_MENU_FIRST + index == id)
            return static_cast<Preset*>(n);
    return nullptr;
}

std::vector<PresetMenuItem> PresetLibrary::MenuItems(int type, int mask) const
{
    std::vector<PresetMenuItem> items = {{PRESET_MENU_BROWSE, "Browse...", false}};
    for (int group = 0; group < 2; group++) {
        bool first = true;
        int index = 0;
        // index advances in the loop header, so presets skipped by continue still count and the
        // ids fit FromMenuId.
        for (ListNode* n = presets.GetHead(); n; n = n->next, index++) {
            const Preset* preset = static_cast<const Preset*>(n);
            if (!Matches(preset, type, mask) || IsBuiltInName(preset->name) != (group == 1))
                continue;
            // The separator waits for the group's first match, so an empty group adds none.
            if (first)
                items.push_back({0, "", false});
            first = false;
            // "Add" needs a kind of transformations alone: a preset of kind 3 under the same mask
            // is offered as "Select".
            bool adds = mask == PRESET_TRANSFORMATIONS && preset->kind == PRESET_TRANSFORMATIONS;
            items.push_back({PRESET_MENU_FIRST + index, std::string(adds ? "Add " : "Select ") + preset->name,
                             (preset->kind & PRESET_FULL_MARK) != 0});
        }
    }
    items.push_back({0, "", false});
    items.push_back({PRESET_MENU_DEFINE, "Define...", false});
    return items;
}
