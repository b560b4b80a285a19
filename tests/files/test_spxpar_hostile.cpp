// spxpar over damaged parameter files, as a user meets them: nothing is
// lost without a word. A stray quote takes no entry with it, an unnamed
// entry keeps a name that survives saving, whatever cannot be read is
// named with exit code 1, and rewrite never writes such a file over
// itself.
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>
#include <windows.h>
#include <psapi.h>

#include <string>
#include <vector>

#include "files/image/ImageWrite.h"
#include "tests/files/EntryTestSupport.h"
#include "tests/support/ToolRunner.h"

using formulatest::TempFolder;
using formulatest::Utf16;

namespace {

ToolRun Spxpar(const std::string& arguments)
{
    return RunSibling("spxpar.exe", arguments + " --path \"" + entrytest::FormulaFolder() + "\"");
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The dump of text written to file: its exit code, the lines it holds
// (the dump's, and the message window's as "message TEXT") and those it
// must not hold, each failure named by what.
ToolRun ExpectDump(const std::string& file, const std::string& text, const char* what, unsigned exitCode,
                   const std::vector<std::string>& lines, const std::vector<std::string>& absent)
{
    formulatest::WriteBytes(file, text);
    ToolRun run = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(exitCode, run.exitCode) << what << "\n" << run.errors;
    for (const std::string& line : lines)
        EXPECT_TRUE(Has("\n" + run.output, "\n" + line + "\n")) << what << ": " << line << "\n" << run.output;
    for (const std::string& line : absent)
        EXPECT_FALSE(Has("\n" + run.output, "\n" + line + "\n")) << what << ": " << line << "\n" << run.output;
    return run;
}

// A file read with errors is never written over itself: exit 1, its bytes
// (text) kept.
void ExpectNotWrittenOverItself(const std::string& file, const std::string& text)
{
    ToolRun same = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
    EXPECT_EQ(1u, same.exitCode);
    EXPECT_TRUE(Has(same.errors, "read with errors: not written over")) << same.errors;
    EXPECT_EQ(text, formulatest::ReadBytes(file));
}

// Nor when written elsewhere: into out (exit 1 too), it reads back without
// errors, holding each of the dump's lines held.
void ExpectRewrittenElsewhereOnly(const std::string& file, const std::string& out,
                                  const std::vector<std::string>& held)
{
    ExpectNotWrittenOverItself(file, formulatest::ReadBytes(file));

    ToolRun elsewhere = Spxpar("rewrite " + Quoted(file) + " " + Quoted(out));
    EXPECT_EQ(1u, elsewhere.exitCode) << elsewhere.errors;
    ToolRun again = Spxpar("dump " + Quoted(out));
    EXPECT_EQ(0u, again.exitCode) << again.errors << again.output;
    for (const std::string& line : held)
        EXPECT_TRUE(Has("\n" + again.output, "\n" + line + "\n")) << line << "\n" << again.output;
}

}  // namespace

// Damaged files read as much as there is: each case gives the exit code,
// the lines the output must hold (the dump, and the message window's
// warnings as "message TEXT") and what standard error must name.
TEST(SpxparHostile, DamagedFilesReadWhatTheyHold)
{
    TempFolder temp;
    const std::string file = temp / "case.par";
    struct Case {
        const char* what;
        std::string text;
        unsigned exitCode;
        std::vector<std::string> lines;
        const char* error;
        std::vector<std::string> absent = {};
    };
    const Case cases[] = {
        {"a stray quote ends with its line", "First  {\r\n Type=Plasma Creator=\"Ann\r\n}\r\nSecond  {\r\n Type=IFS\r\n}\r\n",
         0, {"entry=First", "Creator=Ann", "entry=Second", "Type=IFS"}, ""},
        {"a comment line is no name", "; my favourite\r\n{\r\n Type=Plasma\r\n}\r\n", 0,
         {"entry=No name", "Type=Plasma"}, ""},
        {"an entry without its brace is named", "A  {\r\n Type=Plasma\r\n}\r\nB  {\r\n Type=IFS\r\n", 1,
         {"entry=A", "message The entry B of file " + file + " has no closing brace: it is not read."}, ""},
        {"attractor colours are reals", "M  {\r\n Type=Attractor\r\niteration:\r\n weight=1 color=0.25\r\n}\r\n", 0,
         {"map0.color=0.25"}, ""},
        {"UTF-16 reads as its text", Utf16("W  {\r\n Type=Plasma\r\n}\r\n", false), 0, {"entry=W", "Type=Plasma"}, ""},
        {"big-endian UTF-16 too", Utf16("W  {\r\n Type=IFS\r\n}\r\n", true), 0, {"entry=W", "Type=IFS"}, ""},
        {"half a UTF-16 character is named", std::string("\xFF\xFEW\0 ", 5), 1,
         {"message The file " + file + " ends in half a UTF-16 character: nothing is read from it."}, ""},
        {"a NUL byte is read as a blank, and named", std::string("N  {\r\n Type=Plasma\0\r\n}\r\n", 24), 1,
         {"entry=N", "message The file " + file + " holds 1 NUL byte (the first in line 2), read as blanks."}, ""},
        {"a Fractint definition is named, not dumped", "frm:Twice  {\r\n z=z*z+c\r\n}\r\nG  {\r\n Type=Plasma\r\n}\r\n",
         0,
         {"message The entry frm:Twice in " + file +
              " is a Fractint formula or definition, not a fractal: it is not listed.",
          "entry=G"},
         ""},
        // Read as the program loads the file: a note is no fractal, a lone
        // CR ends a line, the text ends at a Ctrl-Z.
        {"a comment entry is left out", "comment  {\r\n my note\r\n}\r\nG  {\r\n Type=Plasma\r\n}\r\n", 0,
         {"entry=G"}, "", {"entry=comment"}},
        {"a lone CR ends a line", std::string("N  {\r Type=Plasma\0\r}\r", 21), 1,
         {"entry=N", "message The file " + file + " holds 1 NUL byte (the first in line 2), read as blanks."}, ""},
        {"a Ctrl-Z ends the text", "A  {\r\n Type=Plasma\r\n}\r\n\x1a\r\nB  {\r\n Type=IFS\r\n}\r\n", 0, {"entry=A"}, "",
         {"entry=B"}},
        {"UTF-16 without its mark reads as its text", Utf16("W  {\r\n Type=IFS\r\n}\r\n", false).substr(2), 0,
         {"entry=W", "Type=IFS"}, ""},
        {"big-endian too", Utf16("W  {\r\n Type=Plasma\r\n}\r\n", true).substr(2), 0, {"entry=W", "Type=Plasma"}, ""},
        {"a texture name stays in its folder",
         "T  {\r\n Type=Plasma\r\ndims:\r\n Texturename=\"..\\..\\secret.png\" SkyTexName=\"\\\\host\\s\\..\"\r\n"
         " WaterTexName=\"C:\\Textures\\sea.png\"\r\n}\r\n",
         0,
         {"dims.Texturename=secret.png", "dims.SkyTexName=", "dims.WaterTexName=C:\\Textures\\sea.png",
          "message Entry T: the texture name ..\\..\\secret.png leads out of the texture folder: it is read as "
          "secret.png"},
         ""},
        // Text after an entry's closing brace that begins no entry is named
        // by the entry before it and its first words: a '}' as a value ends
        // its entry early, and the rest of it followed unseen. Blank lines
        // and ';' comments between entries are no such text.
        {"text after a closing brace is named",
         "A  {\r\n Type=Plasma Height=}\r\n Width=9\r\n}\r\nB  {\r\n Type=IFS\r\n}\r\n", 1,
         {"entry=A", "entry=B",
          "message The file " + file + " holds text after the entry A that belongs to no entry (\"Width=9\"): it is "
                                       "not read."},
         ""},
        {"text at the end is named", "A  {\r\n Type=Plasma\r\n}\r\n; a note\r\n\r\nlayer: caption=\"x\"\r\n", 1,
         {"entry=A",
          "message The file " + file + " holds text after the entry A that belongs to no entry (\"layer: "
                                       "caption=\"x\"\"): it is not read."},
         ""},
        {"comments between entries are no text of their own",
         "A  {\r\n Type=Plasma\r\n} ; the first\r\n\r\n; the second:\r\nB  {\r\n Type=IFS\r\n}\r\n; end\r\n", 0,
         {"entry=A", "entry=B"}, ""},
    };
    for (const Case& c : cases) {
        ToolRun run = ExpectDump(file, c.text, c.what, c.exitCode, c.lines, c.absent);
        EXPECT_TRUE(Has(run.errors, c.error)) << c.what << "\n" << run.errors;
    }
}

// Numbers are read whole, as the file holds them, or said: dump prints
// what each entry holds and names the item it leaves out (exit 1), and
// rewrite keeps the file. Once "Width=1e3" read as 1, "maxiter=1e6" as 1,
// "Angle=12,5" as 12, "invert=-0,8/0/0" as a radius of -0, "FogRed=300"
// as 255, Fractint's "inside=12,5" as colour 12 and "outside=1e3" as colour
// 1, and "Creator=inf" was refused as a number, with exit 0 and the
// changed values written over the only copy.
TEST(SpxparHostile, NumbersReadOtherwiseAreSaidAndNotWrittenOver)
{
    TempFolder temp;
    const std::string file = temp / "numbers.par";
    const std::string text = "Wide  {\r\n Type=Plasma Width=1e3\r\n}\r\n"
                             "Deep  {\r\n Type=Escapetime\r\nformula:\r\n maxiter=1e6\r\n}\r\n"
                             "Turn  {\r\n Type=Plasma Angle=12,5\r\n}\r\n"
                             "Inverted  {\r\n Type=Escapetime invert=-0,8/0/0\r\n}\r\n"
                             "Named  {\r\n Type=Plasma Creator=inf\r\n}\r\n"
                             "Fog  {\r\n Type=Quaternion FogRed=300\r\n}\r\n"
                             "Coloured  {\r\n reset=2004 type=mandel inside=12,5 outside=1e3\r\n}\r\n";
    formulatest::WriteBytes(file, text);
    ToolRun dump = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(1u, dump.exitCode) << dump.errors;
    for (const char* line : {"Width=1000", "MaxIter=1000000", "Angle=0", "Creator=inf", "FogRed=0",
                             "outside.p_iColorIndex=1000",
                             "message Entry Turn: the value of Angle is no number (12,5); the item is left out.",
                             "message Entry Inverted: the value of invert (-0,8/0/0) holds \"-0,8\", which is no "
                             "number; the item is left out.",
                             "message Entry Fog: the value of FogRed lies outside 0 to 255 (300); the item is left "
                             "out.",
                             "message Entry Coloured: the value of inside is none of the names its key takes and no "
                             "number (12,5); the item is left out."})
        EXPECT_TRUE(Has("\n" + dump.output, "\n" + std::string(line) + "\n")) << line << "\n" << dump.output;
    ExpectNotWrittenOverItself(file, text);
}

// An entry one of whose layer fractals cannot be read is refused whole and
// named (exit 1), and rewrite writes the rest: a compressed layer that does
// not decode, layered fractals nested one level past the limit, a seeded
// run of damaged compressed layers. Once, each read with a layer of no
// type, which rewrite then refused to write (exit 2) and nothing could
// draw.
TEST(SpxparHostile, EntriesWithUnreadableLayersAreRefusedWhole)
{
    TempFolder temp;
    const std::string file = temp / "layers.par", out = temp / "out.par";
    std::string text = "Q {\r\n Type=Layered_Fractal Width=64 Height=48\r\nlayer:\r\nlayerfractal:\r\n::ZZZZ\r\n}\r\n";
    ASSERT_EQ(81u, text.size());
    text += "Deep  {\r\n" + entrytest::NestedLayeredBody(MAX_ENTRY_NESTING) + "}\r\n";
    const std::vector<std::string> damaged = entrytest::DamagedCompressedLayers(30);
    for (size_t i = 0; i < damaged.size(); ++i)
        text += "M" + std::to_string(i) + "  {\r\n Type=Layered_Fractal\r\nlayer:\r\nlayerfractal:\r\n" + damaged[i] +
                "\r\n}\r\n";
    text += "Good  {\r\n Type=Plasma\r\n}\r\n";
    formulatest::WriteBytes(file, text);

    ToolRun dump = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(1u, dump.exitCode) << dump.errors;
    for (const char* line : {"message The compressed layer 1 of entry Q cannot be decoded  (Fractal not loaded)",
                             "message Entry Deep nests layered fractals more than 8 deep  (Fractal not loaded)",
                             "entry=Good"})
        EXPECT_TRUE(Has("\n" + dump.output, "\n" + std::string(line) + "\n")) << line << "\n" << dump.output;
    for (const char* name : {"Q", "Deep"})
        EXPECT_TRUE(Has(dump.errors, "spxpar: entry " + std::string(name) + " not read")) << name << dump.errors;
    EXPECT_FALSE(Has(dump.output, ".Type=-1\n")) << dump.output;
    int refused = 0;
    for (size_t i = 0; i < damaged.size(); ++i) {
        const std::string name = "M" + std::to_string(i);
        const bool notRead = Has(dump.errors, "spxpar: entry " + name + " not read\n");
        refused += notRead;
        EXPECT_NE(notRead, Has(dump.output, "\nentry=" + name + "\n")) << name << "\n" << damaged[i];
    }
    EXPECT_GT(refused, 0);

    ToolRun rewrite = Spxpar("rewrite " + Quoted(file) + " " + Quoted(out));
    EXPECT_EQ(1u, rewrite.exitCode) << rewrite.errors;
    const std::string written = formulatest::ReadBytes(out);
    EXPECT_TRUE(Has(written, "Good  {")) << written;
    EXPECT_FALSE(Has(written, "Q  {")) << written;
    EXPECT_FALSE(Has(written, "Deep  {")) << written;
}

// A layer whose "layerfractal:" line is missing refuses its entry whole,
// named with the layer's place, at the top and five levels deep, and so
// does a doubled "layer:" line; so does a layer fractal whose "layer:"
// line is missing (the second, the first, every one, three levels down,
// and each of a nested entry's in turn) and a brace inside a compressed
// layer that ends it before its layers do. The whole entries beside them
// read and are written. Once, dump printed such an entry without the layer
// (or without the five levels, or renumbered, or an escape-time layer
// with the quaternion's formula and MaxIter that followed it) and exited
// 0, and rewrite wrote it back so.
TEST(SpxparHostile, LayersWithoutTheirFractalAreRefusedWhole)
{
    TempFolder temp;
    const std::string file = temp / "missing.par", out = temp / "out.par";
    const std::string escape = " Type=Escapetime Width=16 Height=12\r\nformula:\r\n maxiter=40\r\n";
    const std::string quaternion = " Type=Quaternion Width=16 Height=12\r\nformula:\r\n maxiter=7\r\n";
    const std::string layered = " Type=Layered_Fractal Width=16 Height=12\r\n";
    const entrytest::LayerTree plasma = {" Type=Plasma\r\n", {}};
    const entrytest::LayerTree tree = entrytest::NestedLayerTree();
    struct Case {
        std::string name;
        std::string body;
        std::string message;  // after "The layer " and the place
    };
    const std::string noFractal = " has no layerfractal: section  (Fractal not loaded)";
    const std::string noLayer = " has no layer: section  (Fractal not loaded)";
    std::vector<Case> cases = {
        {"Ball",
         layered + "layer:\r\n caption=\"Ball\" opacity=100\r\n Type=Quaternion Width=16 Height=12\r\n",
         "The layer 1 of entry Ball" + noFractal},
        {"Deep", entrytest::NestedLayeredBody(5, false), "The layer 1.1.1.1.1 of entry Deep" + noFractal},
        {"Doubled",
         " Type=Layered_Fractal\r\nlayer:\r\nlayer:\r\n caption=\"Top\"\r\nlayerfractal:\r\n Type=Plasma\r\n"
         "layer:\r\nlayerfractal:\r\n Type=IFS\r\n",
         "The layer 1 of entry Doubled" + noFractal},
        {"Merged",
         layered + "layer:\r\n caption=\"A\" opacity=100\r\nlayerfractal:\r\n" + escape +
             " caption=\"B\" opacity=50\r\nlayerfractal:\r\n" + quaternion,
         "The layer fractal 2 of entry Merged" + noLayer},
        {"Headless",
         layered + " caption=\"A\"\r\nlayerfractal:\r\n" + escape + "layer:\r\n caption=\"B\"\r\nlayerfractal:\r\n" +
             quaternion,
         "The layer fractal 1 of entry Headless" + noLayer},
        {"Bare", layered + "layerfractal:\r\n" + escape, "The layer fractal 1 of entry Bare" + noLayer},
        {"Third", entrytest::LayerTreeBody({"", {{"", {{"", {plasma, plasma}}}}}}, "1.1.2"),
         "The layer fractal 1.1.2 of entry Third" + noLayer},
        {"Braced",
         " Type=Layered_Fractal\r\nlayer:\r\nlayerfractal:\r\n" +
             EncodeCompressedBlock(" Type=Layered_Fractal\r\nlayer:\r\nlayerfractal:\r\n Type=Plasma\r\n}\r\n"
                                   "layer:\r\nlayerfractal:\r\n Type=IFS\r\n") +
             "\r\n",
         "The compressed layer 1 of entry Braced ends at a brace before its text does  (Fractal not loaded)"},
    };
    for (const std::string& place : entrytest::LayerPlaces(tree)) {
        std::string name = "Cut" + place;
        for (char& c : name)
            c = c == '.' ? '_' : c;
        cases.push_back({name, entrytest::LayerTreeBody(tree, place), "The layer fractal " + place + " of entry " +
                                                                          name + noLayer});
    }
    std::string text;
    for (const auto& c : cases)
        text += c.name + "  {\r\n" + c.body + "}\r\n";
    text += "Good  {\r\n" + entrytest::NestedLayeredBody(5) + "}\r\n";
    text += "Whole  {\r\n" + entrytest::LayerTreeBody(tree) + "}\r\n";
    formulatest::WriteBytes(file, text);

    ToolRun dump = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(1u, dump.exitCode) << dump.errors;
    for (const auto& c : cases) {
        EXPECT_TRUE(Has("\n" + dump.output, "\nmessage " + c.message + "\n")) << c.message << "\n" << dump.output;
        EXPECT_TRUE(Has(dump.errors, "spxpar: entry " + c.name + " not read\n")) << c.name << dump.errors;
        EXPECT_FALSE(Has("\n" + dump.output, "\nentry=" + c.name + "\n")) << c.name << "\n" << dump.output;
    }
    EXPECT_TRUE(Has(dump.output, "\nentry=Good\n")) << dump.output;
    EXPECT_TRUE(Has(dump.output, "\nlayer0.layer0.layer0.layer0.layer0.Type=")) << dump.output;
    // The whole nested entry with its seven layers: the plasma inside the
    // second layer's third, and the third layer at the top.
    EXPECT_TRUE(Has(dump.output, "\nentry=Whole\n")) << dump.output;
    EXPECT_TRUE(Has(dump.output, "\nlayer1.layer2.layer0.Type=")) << dump.output;
    EXPECT_TRUE(Has(dump.output, "\nlayer2.Type=")) << dump.output;

    ToolRun rewrite = Spxpar("rewrite " + Quoted(file) + " " + Quoted(out));
    EXPECT_EQ(1u, rewrite.exitCode) << rewrite.errors;
    const std::string written = formulatest::ReadBytes(out);
    EXPECT_TRUE(Has(written, "Good  {")) << written;
    EXPECT_TRUE(Has(written, "Whole  {")) << written;
    for (const auto& c : cases)
        EXPECT_FALSE(Has(written, c.name + "  {")) << c.name << "\n" << written;
}

// NUL bytes in the inflated text of a compressed body are read as blanks
// and said with the body's place, as those of the file's own text are: the
// file read with errors (exit 1) is never written over itself, and into
// another file every layer and item is written. Once, the inflated text
// ended at its first NUL: dump gave B two layers of its four and W no
// height or formula with exit 0, and rewrite wrote the file over so.
TEST(SpxparHostile, NulBytesInCompressedTextAreReadAsBlanksAndSaid)
{
    TempFolder temp;
    const std::string file = temp / "stray.par", out = temp / "out.par";
    const std::string text = entrytest::EntriesWithNulInCompressedText();
    formulatest::WriteBytes(file, text);
    // What the entries hold after their NUL bytes, in a dump.
    const std::vector<std::string> after = {"layer1.layer0.caption=L2.1", "layer1.layer1.caption=L2.2",
                                            "layer1.layer1.Type=Plasma", "Height=48", "MaxIter=77"};

    ToolRun dump = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(1u, dump.exitCode) << dump.errors;
    std::vector<std::string> lines = after;
    lines.push_back("message The compressed layer 2 of entry B holds 1 NUL byte, read as blanks.");
    lines.push_back("message The compressed entry W holds 1 NUL byte, read as blanks.");
    for (const std::string& line : lines)
        EXPECT_TRUE(Has("\n" + dump.output, "\n" + line + "\n")) << line << "\n" << dump.output;
    ExpectRewrittenElsewhereOnly(file, out, after);
}

// A compressed body that lost its "::" (or kept one ':' of it), of an entry
// compressed whole and of a layered layer, is read as compressed text and
// said by its place; text in a body that is no item is said with its place
// and count. Each makes the file one read with errors (exit 1), never
// written over itself, also when an image carries the entry. Into another
// file the bodies are written with their marks. Once, the sextet lines
// were read as items that are none and passed by without a word: dump
// gave W a default fractal of 640 x 480 and L two of its four layers with
// exit 0, and rewrite wrote those defaults over the only copy of the text.
TEST(SpxparHostile, CompressedTextWithoutItsMarkIsReadAndSaid)
{
    TempFolder temp;
    const std::string file = temp / "unmarked.par", out = temp / "out.par", png = temp / "carried.png";
    const std::string escape = " Type=Escapetime Width=16 Height=12\r\nformula:\r\n maxiter=40\r\n";
    const entrytest::LayerTree leaf = {escape, {}};
    const entrytest::LayerTree tree = {"", {leaf, {"", {leaf, {" Type=Plasma Width=16 Height=12\r\n", {}}}}}};
    const std::string layered = entrytest::LayerTreeBody(tree);
    // The layered layer's body with its mark cut to the first keep characters.
    auto cutMark = [&layered](size_t keep) {
        const std::string marked = "\r\nlayerfractal:\r\n::";
        const size_t at = layered.find(marked) + marked.size();
        return layered.substr(0, at - 2 + keep) + layered.substr(at);
    };
    const struct {
        std::string name, body, message;
    } cases[] = {
        {"W", EncodeCompressedBlock(escape).substr(2), "The compressed entry W has lost"},
        {"WOne", EncodeCompressedBlock(escape).substr(1), "The compressed entry WOne has lost"},
        {"L", cutMark(0), "The compressed layer 2 of entry L has lost"},
        {"LOne", cutMark(1), "The compressed layer 2 of entry LOne has lost"},
    };
    ASSERT_NE(layered, cases[2].body);
    std::string text;
    for (const auto& c : cases)
        text += c.name + "  {\r\n" + c.body + "\r\n}\r\n";
    const std::string lost = " the \"::\" before its text: it is read all the same.";
    // The rest of a line after a name without quotes, at the top and in
    // the second layer of a layered layer.
    text += "Words  {\r\n Type=Plasma Width=16 Height=12 Pastel\r\n}\r\n";
    const entrytest::LayerTree plasma = {" Type=Plasma Width=16 Height=12 Late spring\r\n", {}};
    text += "Deep  {\r\n" + entrytest::LayerTreeBody({"", {leaf, {"", {leaf, plasma}}}}) + "}\r\n";
    formulatest::WriteBytes(file, text);
    // What the entries hold, read.
    const std::vector<std::string> held = {"MaxIter=40", "layer1.layer0.caption=L2.1", "layer1.layer1.caption=L2.2",
                                           "layer1.layer1.Type=Plasma"};

    ToolRun dump = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(1u, dump.exitCode) << dump.errors;
    std::vector<std::string> lines = held;
    for (const auto& c : cases)
        lines.push_back("message " + c.message + lost);
    lines.push_back("message The entry Words holds text that is no item (\"Pastel\"): it is not read.");
    lines.push_back("message The layer 2.2 of entry Deep holds text that is no item (\"Late\" and 1 more): it is "
                    "not read.");
    for (const std::string& line : lines)
        EXPECT_TRUE(Has("\n" + dump.output, "\n" + line + "\n")) << line << "\n" << dump.output;
    // Each compressed entry is read, not a default fractal of 640 x 480.
    for (const auto& c : cases) {
        const size_t at = dump.output.find("\nentry=" + c.name + "\n");
        ASSERT_NE(std::string::npos, at) << c.name << "\n" << dump.output;
        const std::string own = dump.output.substr(at, dump.output.find("\nentry=", at + 1) - at);
        EXPECT_TRUE(Has(own, "\nHeight=12\n")) << c.name << "\n" << dump.output;
    }
    ExpectRewrittenElsewhereOnly(file, out, held);

    // The same entry carried by an image's "Parameter" chunk.
    unsigned char pixel[3] = {};
    unsigned char* rows[] = {pixel};
    const std::string carried = "W  {\n" + cases[0].body + "\n}\n";
    ASSERT_TRUE(WritePngFile(rows, 1, 1, 3, png.c_str(), nullptr, carried.c_str(), false));
    ToolRun image = Spxpar("dump " + Quoted(png));
    EXPECT_EQ(1u, image.exitCode) << image.errors;
    EXPECT_TRUE(Has(image.output, "message " + cases[0].message + lost + "\n")) << image.output;
    EXPECT_TRUE(Has(image.output, "\nHeight=12\n")) << image.output;
}

// Text that was read otherwise than it stands is read as it stands, or
// said with its entry and place (exit 1, never written over itself). Once,
// a misspelt section heading passed its items by (or read them into the
// section before it) without a word; a body glued to its brace read as a
// default escape-time fractal of 640 x 480, also compressed; a byte from
// 0x80 up at a line's end was dropped ("Jos" for "José"); a compressed
// entry whose "::" followed a note line was refused as undecodable; and the
// formula lookup of a Fractint entry named the fractal "Escapetime".
TEST(SpxparHostile, EntriesReadAsTheirTextStands)
{
    TempFolder temp;
    const std::string file = temp / "stands.par", out = temp / "out.par";
    const std::string escape = " Type=Escapetime Width=16 Height=12\r\nformula:\r\n maxiter=40\r\n";
    const std::string compressed = EncodeCompressedBlock(escape);
    const std::string sextets = compressed.substr(compressed.find_first_not_of(":\r\n "));
    const std::string noSection = " which names no section: ";
    struct Case {
        const char* what;
        std::string text;
        unsigned exitCode;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"a misspelt heading",
         "F  {\r\n" + escape + "fromula:\r\n maxiter=99\r\n}\r\n", 1,
         {"MaxIter=40", "message The entry F holds \"fromula:\"," + noSection + "it and the item after it are not read."},
         {"MaxIter=99"}},
        {"items after a misspelt heading are no part of the section before it",
         "F  {\r\n" + escape + "outisde:\r\n maxiter=99 bailout=7\r\n}\r\n", 1,
         {"MaxIter=40", "message The entry F holds \"outisde:\"," + noSection + "it and the 2 items after it are not read."},
         {"MaxIter=99"}},
        {"a misspelt heading in a layer, without items",
         "L  {\r\n Type=Layered_Fractal Width=16 Height=12\r\nlayer:\r\n caption=\"A\" opacity=100\r\nlayerfractal:\r\n"
         " Type=Plasma Width=16 Height=12\r\ngradeint:\r\n}\r\n",
         1, {"layer0.Type=Plasma", "message The layer 1 of entry L holds \"gradeint:\"," + noSection + "it is not read."}},
        {"items glued to the brace", "E {Type=Plasma Width=24 Height=20\r\n}\r\n", 0,
         {"entry=E", "Type=Plasma", "Width=24", "Height=20"}},
        {"a compressed body glued to the brace", "W {" + compressed + "\r\n}\r\n", 0, {"entry=W", "Height=12", "MaxIter=40"}},
        {"compressed text without its mark glued to the brace", "W {" + sextets + "\r\n}\r\n", 1,
         {"Height=12", "message The compressed entry W has lost the \"::\" before its text: it is read all the same."}},
        {"a note line before the compressed text", "N  {\r\n; a note\r\n" + compressed + "\r\n}\r\n", 0,
         {"entry=N", "Height=12", "MaxIter=40"}},
        {"bytes from 0x80 up end a line", "Caf\xe9  {\r\n Type=Plasma Creator=Jos\xe9\r\n}\r\n", 0,
         {"entry=Caf\xe9", "Creator=Jos\xe9"}},
        {"a Fractint formula's lookup names its entry",
         "Twice  {\r\n reset=2004 type=formula formulafile=nosuch.frm formulaname=NoSuchFormula\r\n}\r\n", 0,
         {"entry=Twice", "message Fractal \"Twice\" cannot be calculated. Using default formula instead"},
         {"message Fractal \"Escapetime\" cannot be calculated. Using default formula instead"}},
    };
    for (const Case& c : cases)
        ExpectDump(file, c.text, c.what, c.exitCode, c.lines, c.absent);
    // A file that holds a heading passed by is not written over itself.
    formulatest::WriteBytes(file, cases[0].text);
    ExpectRewrittenElsewhereOnly(file, out, {"MaxIter=40"});
}

// What was read is what is saved: a file with a stray quote and an unnamed
// entry rewritten over itself keeps every entry, also on the next reading.
TEST(SpxparHostile, RewriteKeepsEveryEntry)
{
    TempFolder temp;
    std::string file = temp / "keep.par";
    formulatest::WriteBytes(file, "; note\r\n{\r\n Type=Plasma\r\n}\r\nQuoted  {\r\n Type=Plasma Creator=\"Ann\r\n}\r\n"
                                  "Last  {\r\n Type=IFS\r\n}\r\n");
    for (int round = 0; round < 2; ++round) {
        ToolRun rewrite = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
        ASSERT_EQ(0u, rewrite.exitCode) << rewrite.errors;
    }
    ToolRun dump = Spxpar("dump " + Quoted(file));
    ASSERT_EQ(0u, dump.exitCode) << dump.errors;
    for (const char* line : {"entry=No name", "entry=Quoted", "Creator=Ann", "entry=Last"})
        EXPECT_TRUE(Has("\n" + dump.output, "\n" + std::string(line) + "\n")) << line << "\n" << dump.output;
}

// A file that read with errors (a refused entry, an entry without its
// brace, more entries than a file may hold) or holds entries that are no
// fractals (Fractint's definitions, notes) is never written over itself;
// into another file what was read is written. More entries than the limit
// are named (only the one asked for is parsed, so the run stays short).
TEST(SpxparHostile, FilesThatReadWithErrorsStayIntact)
{
    TempFolder temp;
    std::string file = temp / "broken.par", other = temp / "other.par";
    const std::string text = "Good  {\r\n Type=Plasma\r\n}\r\nBad  {\r\n Type=foo\r\n}\r\nOpen  {\r\n Type=IFS\r\n";
    formulatest::WriteBytes(file, text);
    ToolRun same = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
    EXPECT_EQ(1u, same.exitCode);
    EXPECT_TRUE(Has(same.errors, "read with errors: not written over")) << same.errors;
    EXPECT_EQ(text, formulatest::ReadBytes(file));
    ToolRun elsewhere = Spxpar("rewrite " + Quoted(file) + " " + Quoted(other));
    EXPECT_EQ(1u, elsewhere.exitCode);
    EXPECT_TRUE(Has(formulatest::ReadBytes(other), "Good  {"));
    // Entries the save does not write back would be dropped: not over
    // itself either. Once, a note became a default fractal, its text gone.
    const struct {
        std::string text;
        const char* error;
    } dropped[] = {
        {"Good  {\r\n Type=Plasma\r\n}\r\nfrm:Twice  {\r\n z=z*z+c\r\n}\r\n",
         "holds entries that are no fractals: not written over"},
        {"comment  {\r\n my note\r\n}\r\nGood  {\r\n Type=Plasma\r\n}\r\n",
         "holds comment entries, which are not written back: not written over"},
    };
    for (const auto& c : dropped) {
        formulatest::WriteBytes(file, c.text);
        ToolRun kept = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
        EXPECT_EQ(1u, kept.exitCode) << c.error;
        EXPECT_TRUE(Has(kept.errors, c.error)) << kept.errors;
        EXPECT_EQ(c.text, formulatest::ReadBytes(file));
    }
    // A '}' as a value in a layered entry's head ends the entry there: the
    // text behind it, the entry's layers and its real closing brace, is
    // named, and the file is not written over without it. Once, dump showed
    // the entry without its layers, and rewrite cut the file to its head.
    const std::string cut =
        "Layers  {\r\n Type=Layered_Fractal Width=64 Height=}\r\nlayer:\r\n caption=\"A\" opacity=100\r\n"
        "layerfractal:\r\n Type=Plasma Width=64 Height=48\r\n}\r\n";
    formulatest::WriteBytes(file, cut);
    ToolRun cutShort = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
    EXPECT_EQ(1u, cutShort.exitCode);
    EXPECT_TRUE(Has(cutShort.output, "message The file " + file +
                                         " holds text after the entry Layers that belongs to no entry (\"layer:\"): "
                                         "it is not read.\n"))
        << cutShort.output;
    EXPECT_TRUE(Has(cutShort.errors, "read with errors: not written over")) << cutShort.errors;
    EXPECT_EQ(cut, formulatest::ReadBytes(file));
    // UTF-16 text is read, and so kept; undecodable bytes are never
    // written over.
    formulatest::WriteBytes(file, Utf16("Wide  {\r\n Type=Plasma\r\n}\r\n", false));
    ToolRun wide = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
    EXPECT_EQ(0u, wide.exitCode) << wide.errors;
    EXPECT_TRUE(Has(formulatest::ReadBytes(file), "Wide  {")) << formulatest::ReadBytes(file);
    const std::string half("\xFF\xFEW\0 ", 5);
    formulatest::WriteBytes(file, half);
    ToolRun refused = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
    EXPECT_EQ(1u, refused.exitCode);
    EXPECT_EQ(half, formulatest::ReadBytes(file));
    // Without its mark: read, and so kept, never emptied.
    formulatest::WriteBytes(file, Utf16("Bare  {\r\n Type=Plasma\r\n}\r\n", false).substr(2));
    ToolRun bare = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
    EXPECT_EQ(0u, bare.exitCode) << bare.errors;
    EXPECT_TRUE(Has(formulatest::ReadBytes(file), "Bare  {")) << formulatest::ReadBytes(file);

    std::string many;
    for (int i = 0; i <= 10000; ++i)
        many += "E" + std::to_string(i) + " {\n}\n";
    std::string big = temp / "many.par";
    formulatest::WriteBytes(big, many);
    ToolRun dump = Spxpar("dump " + Quoted(big) + " --entry E7");
    EXPECT_EQ(1u, dump.exitCode);
    EXPECT_TRUE(Has(dump.output, "entry=E7\n"));
    EXPECT_TRUE(Has(dump.output, "message The file " + big + " holds more than 10000 entries: the rest is not read.\n"))
        << dump.output;
}

// A file that yields no entry is never written over itself: said, exit 1,
// its bytes kept. Once, rewrite emptied such a file without a word.
TEST(SpxparHostile, FilesWithoutEntriesAreNotEmptied)
{
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a note", "just a note, no entries here"},
        {"a file cut before its first entry", "; my fractals\r\nFirst  "},
        {"random bytes", std::string("\x8f\x03\xe2\xff\x11\x7f\xc9\x5a\x90\x81", 10)},
    };
    TempFolder temp;
    std::string file = temp / "none.par";
    for (const auto& c : cases) {
        formulatest::WriteBytes(file, c.text);
        ToolRun run = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
        EXPECT_EQ(1u, run.exitCode) << c.what;
        EXPECT_TRUE(Has(run.errors, "holds no entry: not written over")) << c.what << "\n" << run.errors;
        EXPECT_EQ(c.text, formulatest::ReadBytes(file)) << c.what;
    }
}

// A deep zoom is written with every digit its view needs: a view 8e-2003
// wide about 1 keeps its width and height through rewrite. A view finer
// than the corners may be written is refused by name and keeps the
// default corners.
TEST(SpxparHostile, DeepViewsKeepTheirDigits)
{
    TempFolder temp;
    const std::string zeros(2002, '0');
    const std::string right = "1." + zeros + "8", top = "1." + zeros + "6";
    std::string file = temp / "deep.par", out = temp / "deep2.par";
    formulatest::WriteBytes(file, "Deep  {\r\n Type=IFS Corners=1/" + right + "/1/" + top + "\r\n}\r\n" +
                                      "Deeper  {\r\n Type=IFS Corners=0/1e-20000/0/1e-20000\r\n}\r\n");
    ToolRun rewrite = Spxpar("rewrite " + Quoted(file) + " " + Quoted(out));
    std::string written = formulatest::ReadBytes(out);
    for (size_t cut; (cut = written.find("\\\r\n  ")) != std::string::npos;)
        written.erase(cut, 5);
    std::string corners = "Corners=1.0/" + right + "/1.0/" + top;
    size_t at = written.find(corners);
    ASSERT_NE(std::string::npos, at) << written.substr(0, 300);
    EXPECT_FALSE(isdigit((unsigned char)written[at + corners.size()])) << written.substr(at + corners.size(), 20);
    EXPECT_TRUE(Has(rewrite.output, "message Entry Deeper: the view of Corners needs more than 10000 digits"))
        << rewrite.output;
    // The refused entries are written with short default corners.
    size_t deeper = written.find("Deeper  {");
    ASSERT_NE(std::string::npos, deeper);
    EXPECT_LT(written.size() - deeper, 3000u) << written.substr(deeper, 500);
}

// bench --empty times N and 2N entries: a 2N past the most one file holds
// is refused at once, since the reader would stop at 10,000 and the second
// row would name more entries than it timed (once it ran on for minutes
// and reported such rows). Within the limit both rows come. The bench's
// quiet ends with it: a served spxpar once kept the reader's messages of
// every later command to itself.
TEST(SpxparHostile, BenchOfEmptyEntriesStaysWithinOneFile)
{
    ToolRun past = RunSibling("spxpar.exe", "bench --empty 5001");
    EXPECT_EQ(2u, past.exitCode);
    EXPECT_EQ("spxpar: --empty takes 1 to 5000 entries (twice that many fit into one file)\n", past.errors);
    ToolRun small = RunSibling("spxpar.exe", "bench --empty 2");
    ASSERT_EQ(0u, small.exitCode) << small.errors;
    for (const char* row : {"\nempty=2 cpu.dump=", "\nempty=4 cpu.dump=", "\nratio.dump="})
        EXPECT_TRUE(Has("\n" + small.output, row)) << row << "\n" << small.output;
    EXPECT_FALSE(Has(small.output, "kb.load=-")) << small.output;

    TempFolder temp;
    std::string file = temp / "unknown.par";
    formulatest::WriteBytes(file, "Bad  {\r\n Type=foo\r\n}\r\n");
    ToolRun after = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(1u, after.exitCode);
    EXPECT_TRUE(Has(after.output, "message Unknown type in entry Bad: FOO  (Fractal not loaded)\n")) << after.output;
}

// A dump and a rewrite keep one entry at a time: each is dropped once it
// is dumped or written, so a file of 200 small entries needs no more
// memory than one of a single entry (all of them together would take some
// 40 MB). Once, rewrite held every entry until it saved them all.
TEST(SpxparHostile, DumpAndRewriteKeepOneEntryAtATime)
{
    typedef BOOL(WINAPI * MemoryInfo)(HANDLE, PPROCESS_MEMORY_COUNTERS, DWORD);
    MemoryInfo info = (MemoryInfo)GetProcAddress(GetModuleHandleA("kernel32.dll"), "K32GetProcessMemoryInfo");
    ASSERT_NE(nullptr, info);
    TempFolder temp;
    for (const char* command : {"dump", "rewrite"}) {
        SCOPED_TRACE(command);
        const bool rewrite = strcmp(command, "rewrite") == 0;
        size_t peak[2] = {};
        for (int count : {1, 200}) {
            std::string many;
            for (int i = 0; i < count; ++i)
                many += "E" + std::to_string(i) + " {\r\n}\r\n";
            std::string file = temp / "many.par", out = temp / "out.par";
            formulatest::WriteBytes(file, many);
            std::string arguments = std::string(command) + " " + Quoted(file) + (rewrite ? " " + Quoted(out) : "");
            // An ended process has no counters left to ask for: its peak
            // is read while it runs, up to its last moment.
            ToolRun run = RunSiblingDriven("spxpar.exe", arguments, [&](const PROCESS_INFORMATION& pi) {
                do {
                    PROCESS_MEMORY_COUNTERS counters = {};
                    counters.cb = sizeof counters;
                    if (info(pi.hProcess, &counters, sizeof counters) && counters.PeakWorkingSetSize > peak[count > 1])
                        peak[count > 1] = counters.PeakWorkingSetSize;
                } while (WaitForSingleObject(pi.hProcess, 5) == WAIT_TIMEOUT);
            }, 600000);
            EXPECT_EQ(0u, run.exitCode) << run.errors;
            const std::string last = "E" + std::to_string(count - 1);
            if (rewrite)
                EXPECT_TRUE(Has("\n" + formulatest::ReadBytes(out), "\n" + last + "  {\r\n")) << last;
            else
                EXPECT_TRUE(Has("\n" + run.output, "\nentry=" + last + "\n"));
        }
        EXPECT_GT(peak[0], 0u);
        EXPECT_LT(peak[1], peak[0] + (16u << 20)) << peak[0] / 1024 << " kB, " << peak[1] / 1024 << " kB";
    }
}

// A name, a switch or a knot that is none of what its item takes is said
// as a number is, with its entry (or its layer's place and entry, once),
// the item left out (exit 1), and the file is never written over itself.
// Once, each was passed by without a word, the default kept, and rewrite
// wrote percheck="Normal", transfer=None, colormodel=CM_RGB and no knot
// over the file; knot values beyond a channel were kept, Subtype=1e-400
// made subtype 1, a layer's item was said as the caption's "Entry Top", and
// a key word without '=' was said twice.
TEST(SpxparHostile, TextsNoItemTakesAreSaidAndNotWrittenOver)
{
    TempFolder temp;
    const std::string file = temp / "names.par";
    const std::string escape = " Type=Escapetime Width=16 Height=12\r\n";
    const std::string layered = " Type=Layered_Fractal Width=16 Height=12\r\nlayer:\r\n caption=\"Top\"\r\nlayerfractal:\r\n";
    const std::string left = "; the item is left out.";
    const struct {
        const char* name;
        std::string body;
        std::string message;
    } cases[] = {
        {"Tr", escape + "inside:\r\n transfer=Lineer\r\n", "Entry Tr: the value of transfer is none of its names (Lineer)"},
        {"Pc", escape + "formula:\r\n percheck=\"Nope\"\r\n", "Entry Pc: the value of percheck is none of its names (Nope)"},
        {"Pa", escape + "formula:\r\n passes=\"Bogus\"\r\n", "Entry Pa: the value of passes is none of its names (Bogus)"},
        {"Cm", escape + "gradient:\r\n colormodel=CM_XYZ\r\n", "Entry Cm: the value of colormodel is none of its names (CM_XYZ)"},
        {"Km", escape + "gradient:\r\n knotmode=foo\r\n", "Entry Km: the value of knotmode is none of its names (foo)"},
        {"Rp", escape + "outside:\r\n repeat=sometimes\r\n", "Entry Rp: the value of repeat is neither yes nor no (sometimes)"},
        {"Kc", escape + "gradient:\r\n knotr=0,150\r\n", "Entry Kc: the value of knotr is no knot in parentheses (0,150)"},
        {"Kd", escape + "gradient:\r\n knotg=-0,8\r\n", "Entry Kd: the value of knotg is no knot in parentheses (-0,8)"},
        {"Kh", " Type=Plasma Dims=1\r\ndims:\r\n Knot=\xe9\xe9\r\n", "Entry Kh: the value of Knot is no knot in parentheses (\xe9\xe9)"},
        {"Kv", escape + "gradient:\r\n knotr=(5,99999)\r\n",
         "Entry Kv: the value of knotr ((5,99999)) holds \"99999\", which lies outside 0 to 255"},
        {"Kw", escape + "gradient:\r\n knotg=(4,1e100)\r\n",
         "Entry Kw: the value of knotg ((4,1e100)) holds \"1e100\", which lies outside 0 to 255"},
        {"Sub", " Type=Plasma Subtype=1e-400\r\n", "Entry Sub: the value of Subtype lies below the smallest normal double (1e-400)"},
        {"Ly", layered + escape + "formula:\r\n maxiter=40x\r\n",
         "Layer 1 of entry Ly: the value of maxiter is no number (40x)"},
        {"Ln", layered + EncodeCompressedBlock(" Type=Layered_Fractal Width=16 Height=12\r\nlayer:\r\n caption=\"Inner\"\r\n"
                                               "layerfractal:\r\n" + escape + "inside:\r\n transfer=Lineer\r\n") +
                   "\r\n",
         "Layer 1.1 of entry Ln: the value of transfer is none of its names (Lineer)"},
    };
    std::string text;
    for (const auto& c : cases)
        text += std::string(c.name) + "  {\r\n" + c.body + "}\r\n";
    text += "Bare  {\r\n Type=Plasma Smooth\r\n}\r\n";
    formulatest::WriteBytes(file, text);
    ToolRun dump = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(1u, dump.exitCode) << dump.errors;
    for (const auto& c : cases)
        EXPECT_TRUE(Has("\n" + dump.output, "\nmessage " + c.message + left + "\n")) << c.name << "\n" << dump.output;
    for (const char* held : {"entry=Sub\n", "\nSubtype=0\n"})
        EXPECT_TRUE(Has(dump.output, held)) << held;
    for (const char* wrong : {"Entry Top", "Entry Inner", "the value of Smooth"})
        EXPECT_FALSE(Has(dump.output, wrong)) << wrong << "\n" << dump.output;
    EXPECT_TRUE(Has(dump.output, "\nmessage The entry Bare holds text that is no item (\"Smooth\"): it is not read.\n"))
        << dump.output;
    ExpectNotWrittenOverItself(file, text);
}

// The names, switches and knots the program writes, and those the other
// program's layered entries carry, read without a word.
TEST(SpxparHostile, NamesTheProgramAndPeersWriteReadSilently)
{
    TempFolder temp;
    const std::string file = temp / "names.par";
    const std::string text =
        "Own  {\r\n Type=Escapetime Width=16 Height=12\r\nformula:\r\n passes=\"1 Pass\" percheck=\"Quite Rigid\""
        " elimination=\"Final Pass\"\r\ninside:\r\n transfer=CubeRoot repeat=no\r\noutside:\r\n transfer=Linear"
        " repeat=yes\r\ngradient:\r\n smooth=no colormodel=CM_HSV knotmode=each dragknotmode=local Offset=0\r\n"
        " knotr=(0,360) knotr=(100,0) knotg=(0,255) knotb=(0,0)\r\n}\r\n"
        "All  {\r\n Type=Escapetime Width=16 Height=12\r\ngradient:\r\n colormodel=CM_RGB knotmode=all"
        " knotrgb=(0,255,0,128)\r\n}\r\n"
        "Old  {\r\n TYPE=mandel SUBTYPE=2\r\n}\r\n"
        "Peer  {\r\nfractal:\r\n title=\"Peer\" width=16 height=12\r\nlayer:\r\n caption=\"Background\"\r\n"
        "formula:\r\n maxiter=100 percheck=conservative\r\ninside:\r\n transfer=none repeat=no\r\noutside:\r\n"
        " transfer=sqrt repeat=yes\r\n}\r\n"
        "Hsv  {\r\n Type=Plasma Dims=1\r\ndims:\r\n FirstKnot=(0,0) Knot=(40,9)\r\n}\r\n";
    formulatest::WriteBytes(file, text);
    ToolRun dump = Spxpar("dump " + Quoted(file));
    EXPECT_EQ(0u, dump.exitCode) << dump.errors << dump.output;
    EXPECT_FALSE(Has(dump.output, "message ")) << dump.output;
    ToolRun same = Spxpar("rewrite " + Quoted(file) + " " + Quoted(file));
    EXPECT_EQ(0u, same.exitCode) << same.errors;
}
