// Presets: named, partial parameter entries that replace one part of the
// current fractal (its transformations, iteration formula, inside or
// outside colouring) or, for a full preset, nearly everything. The one
// library holds them in memory, reads and writes the presets file, filters
// them for the definition window's list box and lists them for a formula
// slot's popup menu (shown by app/PresetMenu.h).
#pragma once

#include "foundation/Seam.h"

#include <stdio.h>

#include <string>
#include <vector>

#include "foundation/List.h"

// Bits of a preset's kind mask (its PresetType= item).
enum PresetKind {
    PRESET_TRANSFORMATIONS = 1,
    PRESET_FORMULA = 2,
    PRESET_INSIDE = 4,
    PRESET_OUTSIDE = 8,
    PRESET_FULL_MARK = 0x8000,
    PRESET_FULL = 0xFFFF,
};

// The popup menu's fixed commands; a preset's id is PRESET_MENU_FIRST plus
// its position in the whole list.
enum { PRESET_MENU_BROWSE = 1, PRESET_MENU_DEFINE = 4, PRESET_MENU_FIRST = 1000 };

class Preset : public ListNode {
public:
    Preset(const char* presetName, const std::string& entryText);
    int kind = 0;        // 0: never listed nor offered
    int type;            // FractalType
    std::string text;    // from "{" to its "}" inclusive
};

// One line of the popup menu: a separator, or a command with its text.
struct PresetMenuItem {
    int id;              // 0 for a separator
    std::string text;
    bool full;           // a full preset (drawn with the full-preset picture)
};

// Reads TYPE= and, when wanted is 3, PRESETTYPE= of an entry's text
// (without case) into type and kind; old type numbers become today's
// (0-5, 7, 11, 12 escape-time, 13 layered). Nothing for a text without
// "TYPE=". A kind that is no whole number is said by presetName and
// leaves kind as it was.
void ParsePresetType(const char* text, int* type, int* kind, int wanted, const char* presetName = nullptr);

class PresetLibrary {
public:
    PresetLibrary();
    // Appends the presets of the file; nothing for a missing or empty file.
    // Lines may be continued with a trailing '\'; a preset's name is the
    // text before its "{" on that line (cut to 63 characters, "No name"
    // when empty); braces inside double quotes or ';' comments do not
    // count. An entry without its "}" ends the reading.
    void Load(const char* path);
    // The same for a stream read from where it stands; answers the last
    // preset appended, or null.
    Preset* LoadStream(FILE* file);
    // Writes every preset as "NAME TEXT" and a blank line (CR LF). True when
    // written and closed; false when the file cannot be made or written.
    bool Save(const char* path) const;

    bool IsBuiltInName(const char* name) const;
    // Whether the preset is for the type and shares a bit of the mask.
    static bool Matches(const Preset* preset, int type, int mask);
    // The list box's names (built-in names left out); remembers type and
    // mask for GetListedPreset.
    std::vector<std::string> FillList(int type, int mask);
    void RefreshList() { FillList(listedType, listedMask); }
    // The n-th preset of the remembered filter, or null.
    Preset* GetListedPreset(int n) const;
    int GetListedKind() const { return listedMask; }
    int GetListedType() const { return listedType; }
    NodeList& GetList() { return presets; }
    // The preset of a popup-menu id, or null.
    Preset* FromMenuId(int id) const;

    // The popup menu for a slot: "Browse...", the matching presets
    // (own names first, then built-in names, each group behind a
    // separator), a separator and "Define...".
    std::vector<PresetMenuItem> MenuItems(int type, int mask) const;

    // Fills the definition window's list box (nothing while it is closed);
    // bound by the program.
    Required<void(const std::vector<std::string>& names)> fillListBox{"fillListBox"};

private:
    NodeList presets;
    const char* const* builtInNames;
    int listedType = 0, listedMask = 0;
};

extern PresetLibrary g_PresetLibrary;
