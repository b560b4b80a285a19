// Palette and gradient files: plain and knot-marked Fractint maps with the
// two repairs of plain maps, gradient text, UltraFractal gradients (each
// also after a byte-order mark), the duplicate test and the sorted list,
// the byte-exact writer, and save -> load of every form giving the same
// palette back.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/colour/ColorModels.h"
#include "document/colour/Palette.h"
#include "document/DocumentSettings.h"
#include "files/PaletteFile.h"
#include "foundation/Messages.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ToolRunner.h"

namespace {

std::string TempFolder()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "spx-palettes";
    CreateDirectoryA(folder.c_str(), NULL);
    return folder;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << c.r << " " << c.g << " " << c.b;
}

Rgb Colour(const Palette& p, int i)
{
    return {p.colorTable[i].rgbRed, p.colorTable[i].rgbGreen, p.colorTable[i].rgbBlue};
}

std::string KnotText(const Palette& p, int channel)
{
    std::string text;
    for (const ListNode* n = p.knots[channel].GetHead(); n; n = n->next) {
        char item[64];
        snprintf(item, sizeof item, "%s%g:%g", text.empty() ? "" : " ", AsKnot(n)->x, AsKnot(n)->y);
        text += item;
    }
    return text;
}

std::vector<std::string> MessageTexts()
{
    std::vector<std::string> texts;
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        texts.push_back(static_cast<MessageNode*>(n)->text);
    return texts;
}

class PaletteFiles : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentEngine();
        folder_ = TempFolder();
        Clear();
    }
    void TearDown() override { Clear(); }
    void Clear()
    {
        g_Palettes.DeleteAllNodes();
        g_Messages.DeleteAllNodes();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        std::string path = folder_ + "\\" + name;
        EXPECT_TRUE(WriteWholeFile(path, text));
        return path;
    }
    // The palette the file added (the list is sorted: it may stand
    // anywhere), or null.
    Palette* Load(const std::string& name, const std::string& text)
    {
        std::vector<ListNode*> before;
        for (ListNode* n = g_Palettes.GetHead(); n; n = n->next)
            before.push_back(n);
        LoadPaletteFile(Write(name, text).c_str(), nullptr);
        for (ListNode* n = g_Palettes.GetHead(); n; n = n->next)
            if (std::find(before.begin(), before.end(), n) == before.end())
                return static_cast<Palette*>(n);
        return nullptr;
    }
    std::string folder_;
};

// A plain map gives a knot at every position 0..251; its last four colours
// stay in the table's entries 252..255, which the gradient does not use.
TEST_F(PaletteFiles, PlainMapKnotsEveryPosition)
{
    std::vector<std::string> lines;
    for (int i = 0; i < 256; i++)
        lines.push_back(std::to_string(i) + " " + std::to_string(255 - i) + " 7 ignored words");
    Palette* p = Load("ramp.map", Lines(lines));
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("Ramp", p->name);
    EXPECT_EQ(KNOTMODE_EACH, p->knotmode);
    for (int c = 0; c < 3; c++) {
        ASSERT_EQ(252, p->knots[c].Count());
        EXPECT_EQ(251, AsKnot(p->knots[c].GetTail())->x);
        EXPECT_EQ(p->selectedKnot[c], AsKnot(p->knots[c].GetHead()));
    }
    EXPECT_EQ((Rgb{100, 155, 7}), Colour(*p, 100));
    EXPECT_EQ((Rgb{253, 2, 7}), Colour(*p, 253));
}

// The repairs of plain maps, in their order: a black first colour far from
// the next takes a mean that the grey test then sees, so the map that
// starts black, white, grey keeps its colours; a dark and a light grey
// among the first four colours drop those four.
TEST_F(PaletteFiles, PlainMapRepairs)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Rgb first, second;
    } cases[] = {
        {"steps.map", {"0 0 0", "255 255 255", "128 128 128", "200 0 0", "9 9 9"}, {0, 0, 0}, {255, 255, 255}},
        {"reserved.map", {"10 10 10", "250 250 250", "100 0 0", "0 100 0", "1 2 3", "4 5 6"}, {1, 2, 3}, {4, 5, 6}},
        {"nogrey.map", {"10 10 10", "100 0 0", "0 100 0", "0 0 100", "1 2 3"}, {10, 10, 10}, {100, 0, 0}},
    };
    for (const Case& c : cases) {
        Palette* p = Load(c.name, Lines(c.lines));
        ASSERT_NE(nullptr, p) << c.name;
        EXPECT_EQ(c.first, Colour(*p, 0)) << c.name;
        EXPECT_EQ(c.second, Colour(*p, 1)) << c.name;
        EXPECT_EQ(0, AsKnot(p->knots[0].GetHead())->x) << c.name;
    }
}

// A mark on the first line makes the map knot-marked: only marked lines
// give knots, by the bits 4 red, 2 green, 1 blue; colours are stored as
// their low bytes while the knot keeps the number.
TEST_F(PaletteFiles, KnotMarkedMaps)
{
    Palette* p = Load("marked.map", Lines({"0 0 0 ; key=7", "10 10 10", "20 20 20"}));
    ASSERT_NE(nullptr, p);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ("0:0", KnotText(*p, c));

    // A knot beyond 0..255 is refused with its line (once kept, and saved
    // as such); the unmarked channels keep their low bytes.
    DeleteAllMessages();
    p = Load("bits.map", Lines({"1 2 3;key=7", "300 -1 256 ; key=4", "5 6 7 ; key=3", "8 9 10"}));
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("0:1", KnotText(*p, 0));
    EXPECT_EQ(std::vector<std::string>{"The palette file " + folder_ + "\\bits.map line 2 holds a knot value outside "
                                       "0..255 (300): the knot is left out."},
              MessageTexts());
    EXPECT_EQ("0:2 2:6", KnotText(*p, 1));
    EXPECT_EQ("0:3 2:7", KnotText(*p, 2));
}

// Lines are read whole: a long line is one colour, and what follows an
// overlong line is never taken for a line of its own. A file without a
// colour adds nothing.
TEST_F(PaletteFiles, LongLinesAndEmptyFiles)
{
    std::string longLine = "1 2 3" + std::string(506, ' ');
    std::string overlong = "4 5 6 ;" + std::string(600, 'x') + " 7 8 9";
    Palette* p = Load("long.map", longLine + "\n" + overlong + "\n" + "10 11 12\n");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(511u, longLine.size());
    EXPECT_EQ((Rgb{4, 5, 6}), Colour(*p, 1));
    EXPECT_EQ((Rgb{10, 11, 12}), Colour(*p, 2));

    Load("empty.map", "");
    Load("words.map", "not a palette\n");
    EXPECT_EQ(1, g_Palettes.Count());
}

// A map that gives no palette is named with its reason, and so is a line
// that is no colour after good ones (the colours before it are kept):
// three whole numbers of 0..255 make a colour, "1e309", "nan" or -7 none
// (a byte would wrap -7 to 249); a NUL byte would end its line unseen.
// Gradient files that give nothing are named too.
TEST_F(PaletteFiles, UnreadableMapsAreNamed)
{
    const char* noColour = "cannot be read (line 1 is no colour of three whole numbers): it is not loaded.";
    const struct {
        const char* file;
        std::string text;
        const char* reason;
        int colours;  // 0: no palette
    } cases[] = {
        {"empty.map", "", "holds no colours: it is not loaded.", 0},
        {"overflow.map", "1e309 0 0\n", noColour, 0},
        {"nan.map", "nan nan nan\n", noColour, 0},
        {"utf16.map", std::string("\xFF\xFE" "0\0 \0" "0\0 \0" "0\0\n", 13),
         "ends in half a UTF-16 character: it is not loaded.", 0},
        {"zero.map", std::string("1 2 3\n4 5\0 6\n", 13), "cannot be read (line 2 holds a NUL byte): it is not loaded.",
         0},
        {"empty.ugr", "", "is empty: it is not loaded.", 0},
        {"none.ugr", "no braces\n", "holds no gradient entry (a name followed by braces): nothing is loaded.", 0},
        {"negative.map", "1 2 3\n4 5 6\n-7 8 9\n",
         "cannot be read (line 3 holds a colour value outside 0..255): the colours from there on are not loaded.", 2},
        {"beyond.map", "0 0 99999999999\n", noColour, 0},
        {"late.map", "1 2 3\n4 5 6\n7 8 1e309\n9 9 9\n",
         "cannot be read (line 3 is no colour of three whole numbers): the colours from there on are not loaded.", 2},
    };
    for (const auto& c : cases) {
        Clear();
        std::string path = Write(c.file, c.text);
        EXPECT_FALSE(LoadPaletteFile(path.c_str(), nullptr)) << c.file;
        std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(1u, texts.size()) << c.file;
        EXPECT_EQ("The palette file " + path + " " + c.reason, texts[0]);
        EXPECT_EQ(c.colours ? 1 : 0, g_Palettes.Count()) << c.file;
        if (c.colours) {
            EXPECT_EQ((Rgb{4, 5, 6}), Colour(*static_cast<Palette*>(g_Palettes.GetHead()), 1)) << c.file;
        }
    }
    // A gradient file that is not there is said to be missing, not empty.
    Clear();
    std::string missing = Write("gone.ugr", "");
    DeleteFileA(missing.c_str());
    EXPECT_FALSE(LoadPaletteFile(missing.c_str(), nullptr));
    std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(1u, texts.size());
    EXPECT_EQ("The palette file " + missing + " does not exist: it is not loaded.", texts[0]);
}

// Windows editors save UTF-8 with a byte-order mark first: each kind of
// palette text reads as without it, and no message is left. So do UTF-16
// maps and maps with lone CR line ends.
TEST_F(PaletteFiles, AByteOrderMarkIsPassedOver)
{
    const std::string mark = "\xEF\xBB\xBF";
    Palette* map = Load("marked.map", mark + "1 2 3\n4 5 6\n");
    ASSERT_NE(nullptr, map);
    EXPECT_EQ((Rgb{4, 5, 6}), Colour(*map, 1));
    Palette* text = Load("markedtext.map", mark + "version=4.0\n  knotmode=each knotr=(0,7)\n");
    ASSERT_NE(nullptr, text);
    EXPECT_EQ("0:7", KnotText(*text, 0));
    // UTF-16 (either byte order, with its mark) reads as its text, and a
    // lone CR ends a line as old Macintosh editors wrote it.
    Palette* little = Load("little.map", formulatest::Utf16("11 12 13\r\n14 15 16\r\n", false));
    ASSERT_NE(nullptr, little);
    EXPECT_EQ((Rgb{14, 15, 16}), Colour(*little, 1));
    Palette* big = Load("big.map", formulatest::Utf16("21 22 23\r\n24 25 26\r\n", true));
    ASSERT_NE(nullptr, big);
    EXPECT_EQ((Rgb{24, 25, 26}), Colour(*big, 1));
    Palette* mac = Load("mac.map", "31 32 33\r34 35 36\r");
    ASSERT_NE(nullptr, mac);
    EXPECT_EQ((Rgb{34, 35, 36}), Colour(*mac, 1));
    Write("marked.ugr", mark + "warm {\ngradient:\n  index=200 color=255\n}\n");
    LoadPaletteFile(folder_.c_str(), "marked.ugr");
    Palette* gradient = static_cast<Palette*>(g_Palettes.Find("warm"));
    ASSERT_NE(nullptr, gradient) << "the entry's name starts after the mark";
    EXPECT_EQ("126:255", KnotText(*gradient, 0));
    EXPECT_EQ(std::vector<std::string>{}, MessageTexts());
}

// The first line's "version" (any case) makes the file gradient text; the
// index forms of entries are not read there.
TEST_F(PaletteFiles, GradientText)
{
    Palette* p = Load("grad.map", "Version=4.0\n  smooth=yes  colormodel=CM_HSV knotmode=all  dragknotmode=local\n"
                                  "  Offset=2.5  knotrgb=(0,10,20,30) knotrgb=\"(100,40,50,60)\" indexR=5 "
                                  "component=99\n  unknown=1");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(3, p->smooth);
    EXPECT_EQ(CM_HSV, p->colormodel);
    EXPECT_EQ(KNOTMODE_ALL, p->knotmode);
    EXPECT_EQ(1, p->dragknotmode);
    EXPECT_EQ(2.5, p->offset);
    EXPECT_EQ("0:10 100:40", KnotText(*p, 0));
    EXPECT_EQ("0:20 100:50", KnotText(*p, 1));
    EXPECT_EQ("0:30 100:60", KnotText(*p, 2));
}

// A knot value that is no finite number, or a knot off the gradient's 252
// positions, is left out with a warning naming the palette; the other
// knots stay.
TEST_F(PaletteFiles, NonFiniteKnotsAreRefusedByName)
{
    Palette* p = Load("wild.map", "version=4.0\n  knotmode=each knotrgb=(251,360,1e308,nan) knotr=(0,7)\n"
                                  "  knotr=(9,1e999) knotg=(0,inf) knotg=(4,4) knotb=(0,3) knotb=(252,9)\n"
                                  "  knotrgb=(-1,1,2,3)");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ("0:7", KnotText(*p, 0));
    EXPECT_EQ("4:4", KnotText(*p, 1));
    EXPECT_EQ("0:3", KnotText(*p, 2));
    std::vector<std::string> expected = {
        "Gradient Wild: the value of knotrgb is no finite number ((251,360,1e308,nan)); the knot is left out.",
        "Gradient Wild: the value of knotr is no finite number ((9,1e999)); the knot is left out.",
        "Gradient Wild: the value of knotg is no finite number ((0,inf)); the knot is left out.",
        "Gradient Wild: the knot position of knotb lies outside 0..251 ((252,9)); the knot is left out.",
        "Gradient Wild: the knot position of knotrgb lies outside 0..251 ((-1,1,2,3)); the knot is left out.",
    };
    EXPECT_EQ(expected, MessageTexts());
}

// A gradient's number with text beside it is said by the gradient and the
// item, and the item left out, in a gradient text and in an UltraFractal
// gradient alike (once read in part, "2.5x" as 2.5, without a word).
TEST_F(PaletteFiles, GradientNumbersWithTextBesideThemAreSaid)
{
    Palette* p = Load("part.map", "version=4.0\n  Offset=2.5x knotmode=all knotrgb=(0,10,20,30)\n"
                                  "  knotrgb=(100,4O,50,60)");
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0.0, p->offset);
    EXPECT_EQ("0:10", KnotText(*p, 0));
    Write("Part.ugr", "three {\ngradient:\n index=0 color=255 index=20x color=65280\n}\n");
    LoadPaletteFile(folder_.c_str(), "Part.ugr");
    EXPECT_NE(nullptr, g_Palettes.Find("three"));
    EXPECT_EQ((std::vector<std::string>{
                  "Gradient Part: the value of Offset is no number (2.5x); the item is left out.",
                  "Gradient Part: the value of knotrgb ((100,4O,50,60)) holds \"4O\", which is no number; the item is "
                  "left out.",
                  "Gradient three: the value of index is no number (20x); the item is left out.",
              }),
              MessageTexts());
}

// ".ugr" in any case goes to the gradient reader, which reads every entry:
// index 200 lands at position 126, an index outside 0..399 is refused with
// a message, an entry without gradient: keeps the default palette under
// its name, and "title" names the palette.
TEST_F(PaletteFiles, UltraFractalGradients)
{
    Write("Sunset Glow.UGR", "one {\ngradient:\n title=\"Sun set\" index=200 color=255 index=450 color=65280\n"
                             "opacity:\n index=0 opacity=100\n}\nComment {\n}\ntwo {\n}\n");
    Write("sunset.MAP", "1 2 3\n4 5 6\n7 8 9\n");
    LoadPaletteFile(folder_.c_str(), "Sunset Glow.UGR");
    LoadPaletteFile(folder_.c_str(), "sunset.MAP");
    ASSERT_EQ(3, g_Palettes.Count());
    Palette* one = static_cast<Palette*>(g_Palettes.Find("Sun set"));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(KNOTMODE_ALL, one->knotmode);
    EXPECT_EQ("126:255", KnotText(*one, 0));
    EXPECT_EQ("126:0", KnotText(*one, 1));
    Palette* two = static_cast<Palette*>(g_Palettes.Find("two"));
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(KnotText(*DefaultPalette, 1), KnotText(*two, 1));
    EXPECT_NE(nullptr, g_Palettes.Find("Sunset"));
    EXPECT_EQ((std::vector<std::string>{"Gradient index 450 is outside 0..399: its colour is left out"}),
              MessageTexts());
}

// The same map twice is added once and the second load names it twice; a
// palette of another name with the same 252 colours is a duplicate too,
// and one of the same name with other colours gets a name of its own. The
// list stays in name order.
TEST_F(PaletteFiles, DuplicatesAndOrder)
{
    std::string zebra = Lines({"0 0 0", "255 255 255", "0 0 0", "255 255 255", "10 20 30"});
    Load("zebra.map", zebra);
    Load("zebra.map", zebra);
    Load("other.map", zebra);
    std::vector<std::string> bright;
    for (int i = 0; i < 20; i++)
        bright.push_back("250 250 " + std::to_string(200 + i));
    CreateDirectoryA((folder_ + "\\sub").c_str(), NULL);
    Load("sub\\zebra.map", Lines(bright));
    Load("apple.map", "1 1 1\n");
    std::vector<std::string> names;
    for (ListNode* n = g_Palettes.GetHead(); n; n = n->next)
        names.push_back(n->name);
    EXPECT_EQ((std::vector<std::string>{"Apple", "Zebra", "Zebra.1"}), names);
    EXPECT_EQ((std::vector<std::string>{"Duplicate palette: Zebra loaded as Zebra",
                                        "Duplicate palette: Other loaded as Zebra"}),
              MessageTexts());
}

// The writer's bytes: the head line, the switches, knots three (all) or
// four (each) a line with the count running on across channels, CR LF,
// and no line break after the last item.
TEST_F(PaletteFiles, SavedBytes)
{
    Palette each(static_cast<const Palette*>(nullptr));
    each.ClearKnots(-1);
    for (int i = 0; i < 5; i++)
        each.InsertKnot(0, i * 10, i);
    each.InsertKnot(2, 7, 200);
    each.offset = 1.5;
    std::string path = folder_ + "\\each.map";
    ASSERT_TRUE(SavePaletteFile(&each, path.c_str(), nullptr));
    EXPECT_EQ("version=4.0\r\n  smooth=no  colormodel=CM_RGB  knotmode=each  dragknotmode=global  Offset=1.50\r\n"
              "  knotr=(0,0)  knotr=(10,1)  knotr=(20,2)  knotr=(30,3)\r\n  knotr=(40,4)  knotb=(7,200)",
              ReadWholeFile(path));

    Palette all(static_cast<const Palette*>(nullptr));
    all.ClearKnots(-1);
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++)
            all.InsertKnot(c, i, 10 * i + c);
    all.knotmode = KNOTMODE_ALL;
    all.smooth = 3;
    all.dragknotmode = 1;
    all.colormodel = CM_YUV;
    ASSERT_TRUE(SavePaletteFile(&all, folder_.c_str(), "all.map"));
    EXPECT_EQ("version=4.0\r\n  smooth=yes  colormodel=CM_YUV  knotmode=all  dragknotmode=local  Offset=0.00\r\n"
              "  knotrgb=(0,0,1,2)  knotrgb=(1,10,11,12)  knotrgb=(2,20,21,22)\r\n  knotrgb=(3,30,31,32)",
              ReadWholeFile(folder_ + "\\all.map"));
}

// Every form read, saved and read again gives the same palette.
TEST_F(PaletteFiles, SaveThenLoadGivesTheSamePalette)
{
    std::vector<std::string> plain;
    for (int i = 0; i < 256; i++)
        plain.push_back(std::to_string((i * 7) % 256) + " " + std::to_string(i) + " 40");
    struct Form {
        const char* file;
        std::string text;
    } forms[] = {
        {"plain.map", Lines(plain)},
        {"marked.map", Lines({"1 2 3 ; key=7", "9 9 9", "50 60 70 ; key=5", "80 90 100 ; key=2"})},
        // The knot of 300 is refused, so the save holds none there.
        {"over.map", Lines({"0 0 0 ; key=7", "5 5 5", "5 5 5", "5 5 5", "5 5 5", "5 5 5", "5 5 5", "5 5 5",
                            "5 5 5", "300 0 0 ; key=4"})},
        {"each.map", "version=4.0\n  smooth=yes colormodel=CM_HSL knotmode=each dragknotmode=local Offset=3.25\n"
                     "  knotr=(0,300) knotr=(90,10) knotg=(5,6) knotb=(200,250)"},
        {"all.map", "VERSION=4.0\n  colormodel=CM_CMY knotmode=all knotrgb=(0,1,2,3) knotrgb=(9,4,5,6)"},
        {"uf.ugr", "g {\ngradient:\n index=0 color=16711680 index=100 color=65535 index=399 color=1\n}\n"},
    };
    for (const Form& form : forms) {
        Clear();
        LoadPaletteFile(Write(form.file, form.text).c_str(), nullptr);
        ASSERT_EQ(1, g_Palettes.Count()) << form.file;
        Palette first(static_cast<Palette*>(g_Palettes.GetHead()));
        first.offset = static_cast<Palette*>(g_Palettes.GetHead())->offset;
        first.Rebuild();
        std::string saved = std::string("saved-") + form.file + ".map";
        ASSERT_TRUE(SavePaletteFile(&first, folder_.c_str(), saved.c_str())) << form.file;
        Clear();
        LoadPaletteFile(folder_.c_str(), saved.c_str());
        ASSERT_EQ(1, g_Palettes.Count()) << form.file;
        const Palette& again = *static_cast<Palette*>(g_Palettes.GetHead());
        EXPECT_EQ(first.colormodel, again.colormodel) << form.file;
        EXPECT_EQ(first.knotmode, again.knotmode) << form.file;
        EXPECT_EQ(first.dragknotmode, again.dragknotmode) << form.file;
        EXPECT_EQ(first.smooth, again.smooth) << form.file;
        EXPECT_EQ(first.offset, again.offset) << form.file;
        for (int c = 0; c < 3; c++)
            EXPECT_EQ(KnotText(first, c), KnotText(again, c)) << form.file << " channel " << c;
        for (int i = 0; i < PALETTE_SIZE; i++)
            ASSERT_EQ(Colour(first, i), Colour(again, i)) << form.file << " entry " << i;
    }
}

// Names come from the file: its first 31 characters, words capitalised,
// cut at the first point.
TEST_F(PaletteFiles, NameFromFile)
{
    Palette* p = Load("my_long palette name of many words.map", "1 2 3\n");
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("My_Long Palette Name Of Many Wo", p->name);
}

}  // namespace
