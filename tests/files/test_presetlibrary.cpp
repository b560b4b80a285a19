// The preset library: reading the presets file (names before the brace,
// continued lines, quoted braces, cut names, old type names), the list
// box's and the popup menu's filters, the writer's round trip and its
// answer, and spxpar presets applying a preset over a fractal that keeps
// everything the preset does not hold.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "document/FractalType.h"
#include "files/PresetLibrary.h"
#include "foundation/Messages.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

using formulatest::TempFolder;

namespace {

const std::string kData = SPIRALIX_TEST_DATA;

std::string PresetsFile()
{
    return kData + "/files/presets/Presets.par";
}

// Exactly 63 characters, so it ends inside a word. The list and the menu are both expected to show
// the file's longer name in this shortened form.
const char kLongName[] = "A name far longer than the sixty-three characters that a name c";

// Flattens a menu into one string per item, so one comparison covers order, ids and captions
// together. Id 0 marks a separator and becomes "---".
std::vector<std::string> MenuLines(const PresetLibrary& library, int type, int mask)
{
    std::vector<std::string> lines;
    for (const PresetMenuItem& item : library.MenuItems(type, mask))
        lines.push_back(item.id == 0 ? "---" : std::to_string(item.id) + " " + item.text);
    return lines;
}

}  // namespace

TEST(PresetLibrary, ReadsNamesTypesAndKinds)
{
    PresetLibrary library;
    library.Load(PresetsFile().c_str());
    struct Expected {
        const char* name;
        int type, kind;
    } expected[] = {
        {"Cubic iteration", FT_ESCAPETIME, 2}, {"Deep inside", FT_ESCAPETIME, 4},  // joined "PresetTy\" "pe=4"
        {"Julia", FT_ESCAPETIME, 6},           {"Quaternion inside", FT_QUATERNION, 4},
        {"Old style", FT_ESCAPETIME, 8},       {kLongName, FT_ESCAPETIME, 1},
    };
    // ASSERT, not EXPECT: the loop below takes one node per expected entry without testing for the
    // end, so a shorter list would be walked past its last node.
    ASSERT_EQ((int)(sizeof expected / sizeof expected[0]), library.GetList().Count());
    const ListNode* n = library.GetList().GetHead();
    for (const Expected& e : expected) {
        const Preset* p = static_cast<const Preset*>(n);
        EXPECT_STREQ(e.name, p->name);
        EXPECT_EQ(e.type, p->type) << e.name;
        EXPECT_EQ(e.kind, p->kind) << e.name;
        // The stored text keeps both braces, while the name before the opening brace is held apart
        // from it.
        EXPECT_EQ('{', p->text.front());
        EXPECT_EQ('}', p->text.back());
        n = n->next;
    }
    // The second entry holds a "}" inside quotes. Its text must run on to the real closing brace
    // on the next line instead of stopping at the quoted one.
    const Preset* quoted = static_cast<const Preset*>(library.GetList().GetHead()->next);
    EXPECT_NE(std::string::npos, quoted->text.find("\"a } in quotes\"\n}")) << quoted->text;

    PresetLibrary none;
    // A file that cannot be found leaves an empty list.
    none.Load((kData + "/files/presets/missing.par").c_str());
    EXPECT_EQ(0, none.GetList().Count());
}

TEST(PresetLibrary, TypeAndKindOfAnEntry)
{
    // The message list is global, so leftovers from earlier tests would spoil the count checked
    // after the loop.
    DeleteAllMessages();
    // "wanted" is a bit mask: 1 asks for the type, 3 for type and kind. With 1, "PresetType=4" is
    // passed over and the kind stays at -1.
    struct Case {
        const char* text;
        int wanted, type, kind;
    } cases[] = {
        {"{ TYPE=Compound PresetType=1 }", 3, FT_LAYERED, 1},
        {"{ type=julia24 presettype=3 }", 3, FT_ESCAPETIME, 3},
        {"{ Type=Tiera_Mandel }", 3, FT_ESCAPETIME, -1},
        {"{ Type=Quaternion PresetType=4 }", 1, FT_QUATERNION, -1},   // only the type wanted
        {"{ Type=NoSuchType PresetType=8 }", 3, FT_ATTRACTOR, 8},     // unknown name: the type stays
        {"{ maxiter=5 }", 3, FT_ATTRACTOR, -1},                       // no TYPE=: nothing
        {"{ PresetType=2 } Type=Quaternion", 3, FT_ATTRACTOR, 2},     // the walk ends at "}"
        {"{ Type=Plasma PresetType=1e1 }", 3, FT_PLASMA, 10},          // once listed under 1
        {"{ Type=Plasma PresetType=1x }", 3, FT_PLASMA, -1},           // said below, listed nowhere
    };
    for (const Case& c : cases) {
        // Start values that show what was left alone: no case text names a type that reads as
        // FT_ATTRACTOR, and no case gives a kind of -1.
        int type = FT_ATTRACTOR, kind = -1;
        ParsePresetType(c.text, &type, &kind, c.wanted, "Mine");
        EXPECT_EQ(c.type, type) << c.text;
        EXPECT_EQ(c.kind, kind) << c.text;
    }
    // Of all the cases only "1x" adds a message; the unknown type name passes silently.
    ASSERT_EQ(1, g_Messages.Count());
    EXPECT_STREQ("Preset Mine: the value of PresetType is no number (1x); the item is left out.",
                 static_cast<MessageNode*>(g_Messages.GetHead())->text);
    DeleteAllMessages();
}

TEST(PresetLibrary, ListAndMenuFilters)
{
    PresetLibrary library;
    library.Load(PresetsFile().c_str());
    // The list box takes only kind 4 here. Julia has kind 6 (4 + 2) and is left out, although the
    // menu below offers it for the same mask.
    EXPECT_EQ(std::vector<std::string>{"Deep inside"}, library.FillList(FT_ESCAPETIME, PRESET_INSIDE));
    // The index counts within the last filled list, not within the library: "Deep inside" is 0
    // here but second in the file. An index past the end gives null.
    ASSERT_NE(nullptr, library.GetListedPreset(0));
    EXPECT_STREQ("Deep inside", library.GetListedPreset(0)->name);
    EXPECT_EQ(nullptr, library.GetListedPreset(1));

    // Preset ids are 1000 plus the position in the whole library, whatever the filter: Deep inside
    // is entry 1, so 1001. Julia, which matches only in part, stands in a group of its own.
    EXPECT_EQ((std::vector<std::string>{"1 Browse...", "---", "1001 Select Deep inside", "---", "1002 Select Julia",
                                        "---", "4 Define..."}),
              MenuLines(library, FT_ESCAPETIME, PRESET_INSIDE));
    EXPECT_EQ((std::vector<std::string>{"1 Browse...", "---", "1003 Select Quaternion inside", "---", "4 Define..."}),
              MenuLines(library, FT_QUATERNION, PRESET_INSIDE));
    EXPECT_EQ((std::vector<std::string>{"1 Browse...", "---", "1005 Add " + std::string(kLongName), "---",
                                        "4 Define..."}),
              MenuLines(library, FT_ESCAPETIME, PRESET_TRANSFORMATIONS));
    // With no matching preset the two fixed items remain with a single separator between them, so
    // empty groups add none.
    EXPECT_EQ((std::vector<std::string>{"1 Browse...", "---", "4 Define..."}),
              MenuLines(library, FT_PLASMA, PRESET_FULL));
    EXPECT_STREQ("Quaternion inside", library.FromMenuId(1003)->name);
    // Six presets take the ids 1000 to 1005, so 1006 is the first one that belongs to nothing.
    EXPECT_EQ(nullptr, library.FromMenuId(1006));
}

// Saving answers true (it once reported success as failure); what it
// writes reads back equal, CR LF with a blank line after each preset.
TEST(PresetLibrary, SaveReadsBackEqual)
{
    TempFolder temp;
    PresetLibrary library;
    library.Load(PresetsFile().c_str());
    std::string saved = temp / "Presets.par";
    ASSERT_TRUE(library.Save(saved.c_str()));
    PresetLibrary again;
    again.Load(saved.c_str());
    ASSERT_EQ(library.GetList().Count(), again.GetList().Count());
    // Only a is tested for the end; the equal counts asserted above keep b from running out first.
    for (const ListNode *a = library.GetList().GetHead(), *b = again.GetList().GetHead(); a; a = a->next, b = b->next) {
        EXPECT_STREQ(a->name, b->name);
        EXPECT_EQ(static_cast<const Preset*>(a)->text, static_cast<const Preset*>(b)->text);
        EXPECT_EQ(static_cast<const Preset*>(a)->kind, static_cast<const Preset*>(b)->kind);
    }
    // Binary mode, since text mode would turn CR LF into LF and hide the line ends being checked.
    // One byte less than the buffer is read, so the zero fill always ends the string.
    FILE* file = fopen(saved.c_str(), "rb");
    char head[64] = {};
    fread(head, 1, sizeof head - 1, file);
    fclose(file);
    EXPECT_EQ(0, strncmp(head, "Cubic iteration {\r\nType=Escapetime PresetType=2\r\n", 49)) << head;
    EXPECT_FALSE(library.Save((temp / "no\\such\\folder\\Presets.par").c_str()));
}

// A preset replaces only what it holds: the iteration formula changes,
// the view's angle and the image size stay, and one "Preset" undo step is recorded.
TEST(PresetLibrary, SpxparAppliesOnlyThePresetsSections)
{
    // Without --apply the tool prints the list box's entries and then the menu, the same result as
    // the filter test gets from the library directly.
    ToolRun menu = RunSibling("spxpar.exe", "presets \"" + PresetsFile() + "\" --type Escapetime --mask 4");
    ASSERT_EQ(0u, menu.exitCode) << menu.errors;
    EXPECT_EQ("list Deep inside\n1 Browse...\n---\n1001 Select Deep inside\n---\n1002 Select Julia\n---\n4 Define...\n",
              menu.output);

    // --apply takes a menu id: 1000 is the first preset, "Cubic iteration". The target entry
    // supplies the fractal it is laid over.
    ToolRun run = RunSibling("spxpar.exe", "presets \"" + PresetsFile() + "\" --apply 1000 \"" + kData +
                                               "/files/presets/target.par\" --entry Target --path \"" + kData +
                                               "/calc\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    // The line breaks on both sides force whole-line matches, so "Angle=30" cannot be found inside
    // "Angle=300". Angle and width come from the target, the formula from the preset.
    for (const char* line : {"\nAngle=30\n", "\nFormula Filename=Fixture.sfm\n", "\nFormula Name=CubicTest\n",
                             "\nWidth=640\n", "\nundo=Preset\n"})
        EXPECT_NE(std::string::npos, run.output.find(line)) << line << run.output;
    // A type without a mask is an incomplete call and exits with 2.
    EXPECT_EQ(2u, RunSibling("spxpar.exe", "presets \"" + PresetsFile() + "\" --type Escapetime").exitCode);
}
