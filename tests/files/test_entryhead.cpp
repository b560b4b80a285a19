// The first look at an entry: the name before its brace (with the folder
// form) and the type, subtype and form that decide how its items are read.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "files/entry/EntryHead.h"
#include "files/entry/EntryTypeNames.h"

// Checks how an entry is recognised before its items are read, from plain strings and without
// building a fractal. The text before the brace gives the name and, on request, the folder. The
// body from the brace on gives type, subtype and form, and unknown names and Fractint names are
// told apart from the program's own. The type numbers the scan returns are positions in the stored
// name table, which the last test pins down in both directions.
TEST(EntryHead, NameBeforeTheBrace)
{
    struct Case {
        const char* text;
        bool withFolder;
        const char* name;
        const char* folder;
    };
    // The name is taken from the line that holds the brace: blanks and tabs before the brace go,
    // leading blanks stay. If the brace stands alone on its line, the line above is used, cut at a
    // ';' outside quotes, so "Named ; with a note" gives "Named".
    const Case cases[] = {
        {"My fractal  {", false, "My fractal", ""},
        {"junk\r\n  Spaced name \t {", false, "  Spaced name", ""},
        {"[Animation].First  {", true, "First", "Animation"},
        {"[Animation].First  {", false, "[Animation].First", ""},
        // Accents belong to the name (once, "Jos\xE9 Ram\xF3n" was "n").
        {"\xE4x nam\xE9 {", false, "\xE4x nam\xE9", ""},
        {"Jos\xE9 Ram\xF3n {", false, "Jos\xE9 Ram\xF3n", ""},
        {"   {", false, "No name", ""},
        {"{", false, "No name", ""},
        // A comment line is never a name: it would be lost on saving.
        {"; a note on the next entry\n{", false, "No name", ""},
        {"Named ; with a note\n{", false, "Named", ""},
        {"Quoted \"a;b\"  {", false, "Quoted \"a;b\"", ""},
    };
    for (const Case& c : cases) {
        std::string folder;
        // Each text needs a '{', since the offset is computed from the strchr result without a
        // null check.
        int brace = (int)(strchr(c.text, '{') - c.text);
        // The folder pointer is the switch: with null, "[Animation].First" stays whole as the
        // name.
        EXPECT_EQ(c.name, EntryNameBeforeBrace(c.text, brace, c.withFolder ? &folder : nullptr)) << c.text;
        EXPECT_EQ(c.folder, folder) << c.text;
    }
    // The 80 letters and one blank put the brace at offset 81; the name is cut to 63 characters.
    std::string longName(80, 'n');
    EXPECT_EQ(63u, EntryNameBeforeBrace((longName + " {").c_str(), 81, nullptr).size());
}

TEST(EntryHead, TypeScanSettlesTypeSubtypeAndForm)
{
    struct Case {
        const char* what;
        const char* body;
        // -1 in both marks a Fractint entry, -2 as type a name that neither table knows.
        int type, subtype;
        bool fractint, layered, compressed, unknown;
    };
    // Without a type the result is 3, Mandel. A reset item outranks an own type name:
    // "type=mandel" alone is 3, with "reset=1960" it is -1. A compressed body counts as layered
    // too, type 15.
    const Case cases[] = {
        {"empty body: Mandel", "{\n}", 3, 0, false, false, false, false},
        {"own type without case", "{\n Type=escapetime Subtype=2\n}", 14, 2, false, false, false, false},
        {"old type with subtype", "{\n TYPE=mandel SUBTYPE=2\n}", 3, 2, false, false, false, false},
        // Only a whole number is a subtype (the item's reading says the
        // rest); once "1e-400" and "2x" made subtype 1 and 2.
        {"a subtype no double holds", "{\n Type=escapetime Subtype=1e-400\n}", 14, 0, false, false, false, false},
        {"a subtype with text beside it", "{\n TYPE=mandel SUBTYPE=2x\n}", 3, 0, false, false, false, false},
        {"a formula parameter subtype is none", "{\n Type=Escapetime\nformula:\n p_subtype=2\n}", 14, 0, false,
         false, false, false},
        {"Fractint type name", "{\n reset=2004 type=magnet1j\n}", -1, -1, true, false, false, false},
        {"RESET alone marks Fractint", "{\n reset=1960 type=mandel\n}", -1, -1, true, false, false, false},
        {"Fractint name with parentheses", "{\n type=sqr(1/fn)\n}", -1, -1, true, false, false, false},
        {"layered form", "{\nfractal:\n title=\"x\"\n}", 15, 0, false, true, false, false},
        {"fractal: later is no layered form", "{\n a=1 b=2\nfractal:\n}", 3, 0, false, false, false, false},
        {"compressed", "{\n::DAAAAgHnLRbNEAQARDA0\n}", 15, 0, false, true, true, false},
        {"unknown type", "{\n Type=foo\n}", -2, 0, false, false, false, true},
        {"the first type counts", "{\n Type=Plasma Type=foo\n}", 6, 0, false, false, false, false},
        {"items after the brace are not read", "{\n a=1\n}\n Type=foo", 3, 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The scan gets the body starting at its brace, without the entry name.
        EntryTypeScan scan = ScanEntryType(c.body);
        EXPECT_EQ(c.type, scan.type) << c.what;
        EXPECT_EQ(c.subtype, scan.subtype) << c.what;
        EXPECT_EQ(c.fractint, scan.fractint) << c.what;
        EXPECT_EQ(c.layered, scan.layered) << c.what;
        EXPECT_EQ(c.compressed, scan.compressed) << c.what;
        EXPECT_EQ(c.unknown, scan.unknownType) << c.what;
    }
    // File, formula and type names come back in upper case, however they were written.
    EntryTypeScan scan = ScanEntryType("{\n Type=Formula formulafile=mine.frm FormulaName=Spiral\n}");
    EXPECT_EQ(4, scan.type);
    EXPECT_EQ("MINE.FRM", scan.formulaFile);
    EXPECT_EQ("SPIRAL", scan.formulaName);
    EXPECT_EQ("FOO", ScanEntryType("{ Type=foo }").typeName);
}

TEST(EntryHead, TypeNamesBecomeFormulaNames)
{
    struct Case {
        const char* type;
        const char* formula;
    };
    // Letters become upper case, '(' turns into '_' and ')' is dropped, while other signs stay:
    // "fn(z)+fn(pix)" gives "FN_Z+FN_PIX".
    const Case cases[] = {
        {"SQR(1/fn)", "SQR_1/FN"}, {"lambda(fn||fn)", "LAMBDA_FN||FN"}, {"magnet1j", "MAGNET1J"},
        {"fn(z)+fn(pix)", "FN_Z+FN_PIX"},
    };
    for (const Case& c : cases) {
        char name[64];
        FormulaNameOfType(c.type, name, sizeof name);
        EXPECT_STREQ(c.formula, name);
    }
    EXPECT_EQ(14, FindEntryType("ESCAPETIME"));
    EXPECT_EQ(20, FindEntryType("Unknown_20"));
    // The stored names of the types the program has come from their rows,
    // the old ones from the list: together one per number, in number order.
    const char* const stored[] = {
        "Julia24", "Mandel24", "Julia", "Mandel", "Formula", "Lyapunov", "Plasma", "Bifurcation",
        "Dynamic_System", "LSystem", "IFS", "Tiera_Julia", "Tiera_Mandel", "Compound", "Escapetime",
        "Layered_Fractal", "Quaternion", "Image", "Attractor", "Unknown_19", "Unknown_20"};
    // This must stop the test on a mismatch, because the loop below indexes stored up to
    // ENTRY_TYPE_COUNT.
    ASSERT_EQ(ENTRY_TYPE_COUNT, (int)(sizeof stored / sizeof stored[0]));
    for (int number = 0; number < ENTRY_TYPE_COUNT; ++number) {
        EXPECT_STREQ(stored[number], g_EntryTypeNames[number]);
        // Looking each name up again also proves that no earlier row answers to the same name.
        EXPECT_EQ(number, FindEntryType(stored[number]));
    }
    // A null entry follows the last name, so the table can be walked without its count.
    EXPECT_EQ(nullptr, g_EntryTypeNames[ENTRY_TYPE_COUNT]);
    EXPECT_EQ(-1, FindEntryType("magnet1j"));
    EXPECT_TRUE(IsFractintType("VOLTERRA-LOTKA"));
    // Mandel is an own type only, which is why it takes a reset item to make such an entry
    // Fractint.
    EXPECT_FALSE(IsFractintType("Mandel"));
}
