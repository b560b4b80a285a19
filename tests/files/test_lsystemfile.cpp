// L-system files: the entry reader (both ANGLE and AXIOM forms, upper case,
// merged rules, COMMENT entries, missing braces), loading whole files with
// unique names, the writer's exact text with CR LF line ends, a save-load-
// save round trip, and the program's own Koch1.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <string>

#include "files/formulafiles/FormulaFiles.h"
#include "files/formulafiles/LSystemFile.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "document/lsystem/LSystemFormula.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/MessageText.h"
#include "tests/support/TestData.h"

namespace {

// Empties the global list before and after each test.
class LSystemFiles : public testing::Test {
protected:
    void SetUp() override { g_LSystemFormulas.DeleteAllNodes(); }
    void TearDown() override { g_LSystemFormulas.DeleteAllNodes(); }
};

std::string Describe(const LSystemFormula* f)
{
    if (!f)
        return "null";
    char divisor[32];
    snprintf(divisor, sizeof divisor, "%g", f->angleDivisor);
    std::string s = std::string(f->name) + " angle " + divisor + " axiom " + (f->axiom ? f->axiom : "-");
    for (const ListNode* n = f->rules.GetHead(); n; n = n->next) {
        const LSystemRule* r = static_cast<const LSystemRule*>(n);
        s += std::string(" ") + r->symbol + "=" + (r->replacement ? r->replacement : "");
    }
    return s;
}

std::string ReadBytes(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return "";
    std::string s;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        s.append(buffer, n);
    fclose(f);
    return s;
}

void WriteBytes(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f != nullptr);
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

TEST_F(LSystemFiles, EntryReaderFormsAndRefusals)
{
    const struct { const char* text; const char* expected; } cases[] = {
        // Upper-cased, merged: f=f+f and F=-f become one rule.
        { "Koch {\n Axiom f-f\n f=f+f\n F=-f\n}", "Koch angle 8 axiom F-F F=F+F-F" },
        // The '=' forms, a later axiom replacing an earlier one, comments.
        { "Tree (flags) {\nANGLE=12 ; twelve\n AXIOM=X ;x\n axiom Y\nX=F[+X]\n}", "Tree angle 12 axiom Y X=F[+X]" },
        // Lines that are none of the statements are ignored.
        { "Odd {\n hello world\n =F\n FX=1\n Angle 5 7\n}", "Odd angle 5 axiom -" },
        // Control characters are blanks; CR LF lines read like LF lines.
        { "Tabs {\r\n\tAngle\t4\r\n\tAxiom\tF\r\n\tF=FF\r\n}", "Tabs angle 4 axiom F F=FF" },
        { "comment { Angle 4 }", "null" },
        { "CoMmEnT { Angle 4 }", "null" },
        { "Open { Angle 4 ", "null" },
        { "no brace here", "null" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Describe(ReadLSystemEntry(c.text))) << c.text;
}

// An angle divisor that is no finite number, 0, or so small that the turn
// step (360 / divisor) overflows is refused with a message naming the
// formula; the divisor keeps its default of 8. Once, 1e-320 was taken and
// drew segments of NaN without a word.
TEST_F(LSystemFiles, NonFiniteAnglesAreRefusedByName)
{
    const char* const kNotFinite = "L-system Wild: the value of Angle is no finite number";
    const char* const kZero = "L-system Wild: the value of Angle is 0, which gives no turn step";
    const char* const kTiny = "L-system Wild: the value of Angle is 1E-320, which gives no finite turn step";
    const char* const kSmall = "L-system Wild: the value of Angle is -1E-308, which gives no finite turn step";
    const struct {
        const char* angle;
        const char* message;
    } cases[] = {{"Angle nan", kNotFinite}, {"ANGLE=inf", kNotFinite},    {"Angle 1e309", kNotFinite},
                 {"Angle -1.#INF", kNotFinite}, {"Angle=1.#QNAN", kNotFinite}, {"Angle 0", kZero},
                 {"Angle -0.0", kZero},         {"ANGLE=0e5", kZero},          {"Angle 1e-320", kTiny},
                 {"ANGLE=-1e-308", kSmall}};
    for (const auto& c : cases) {
        g_LSystemFormulas.DeleteAllNodes();
        DeleteAllMessages();
        std::string text = std::string("Wild {\n ") + c.angle + "\n Axiom F\n}";
        EXPECT_EQ("Wild angle 8 axiom F", Describe(ReadLSystemEntry(text.c_str()))) << c.angle;
        ASSERT_EQ(1, g_Messages.Count()) << c.angle;
        EXPECT_EQ(0u, std::string(static_cast<MessageNode*>(g_Messages.GetHead())->text).find(c.message))
            << static_cast<MessageNode*>(g_Messages.GetHead())->text;
    }
    DeleteAllMessages();
}

TEST_F(LSystemFiles, LoadingGivesEveryEntryAUniqueName)
{
    DeleteAllMessages();
    formulatest::TempFolder folder;
    WriteBytes(folder / "two.l",
               "comment { this text { is skipped }\n"
               "Koch { Angle 6\n Axiom F\n}\n"
               "Koch { Angle 4\n Axiom G\n}\n"
               "Last { Axiom F\n");   // no closing brace: the loading ends there
    EXPECT_EQ(2, LoadLSystemFile(folder.Path().c_str(), "two.l"));
    ASSERT_EQ(2, g_LSystemFormulas.Count());
    std::string a = g_LSystemFormulas.GetAt(0)->name, b = g_LSystemFormulas.GetAt(1)->name;
    EXPECT_NE(a, b);
    EXPECT_EQ(0, strncmp(a.c_str(), "Koch", 4));
    EXPECT_EQ(0, strncmp(b.c_str(), "Koch", 4));
    EXPECT_EQ(0, LoadLSystemFile(folder.Path().c_str(), "missing.l"));
    WriteBytes(folder / "empty.l", "");
    EXPECT_EQ(0, LoadLSystemFile(folder.Path().c_str(), "empty.l"));
    // Each load that leaves something unread says which file and why;
    // so does a formula that draws nothing.
    WriteBytes(folder / "bare.l", "Bare {\n Angle 6\n}\n");
    EXPECT_EQ(1, LoadLSystemFile(folder.Path().c_str(), "bare.l"));
    std::string messages = AllMessageText();
    for (const char* said : {"two.l has an entry without its closing brace", "missing.l cannot be opened",
                             "empty.l is empty", "bare.l holds L-system Bare, which has neither axiom nor rule"})
        EXPECT_NE(std::string::npos, messages.find(said)) << said << "\n" << messages;
    DeleteAllMessages();
}

TEST_F(LSystemFiles, WriterTextAndRoundTrip)
{
    formulatest::TempFolder folder;
    LSystemFormula f("Weed");
    f.angleDivisor = 22.5;
    f.SetAxiom("F");
    f.SetRules("F=F[+F]F X= Y=-");
    LSystemFormula empty("Bare");
    WriteLSystemFormula(&f, folder.Path().c_str(), "weed.l", nullptr);
    WriteLSystemFormula(&empty, folder.Path().c_str(), "bare.l", nullptr);
    EXPECT_EQ("Weed  {\r\nAngle 22.500\r\nAxiom F\r\n F=F[+F]F\r\n X=\r\n Y=-\r\n}", ReadBytes(folder / "weed.l"));
    EXPECT_EQ("Bare  {\r\nAngle 8.000\r\nAxiom\r\n}", ReadBytes(folder / "bare.l"));

    // Nothing is written without a formula; an open file stays open.
    WriteLSystemFormula(nullptr, folder.Path().c_str(), "none.l", nullptr);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folder / "none.l").c_str()));
    FILE* open = fopen((folder / "open.l").c_str(), "w");
    WriteLSystemFormula(&f, nullptr, nullptr, open);
    EXPECT_EQ(0, fputs("\n", open) < 0);
    fclose(open);

    // Saved, loaded and saved again: the same bytes and the same drawing
    // (for a formula in the reader's upper case), also for a divisor with
    // more than three decimals and an empty rule for a symbol that has a
    // rule of its own elsewhere.
    LSystemFormula tree("Tree");
    tree.angleDivisor = 7.0004;
    tree.SetAxiom("X");
    tree.SetRules("X=F[@.5+X]-X F=FF Y= Z=Y");
    WriteLSystemFormula(&tree, folder.Path().c_str(), "tree.l", nullptr);
    ASSERT_EQ(1, LoadLSystemFile(folder.Path().c_str(), "tree.l"));
    LSystemFormula* loaded = static_cast<LSystemFormula*>(g_LSystemFormulas.GetHead());
    WriteLSystemFormula(loaded, folder.Path().c_str(), "again.l", nullptr);
    EXPECT_EQ(ReadBytes(folder / "tree.l"), ReadBytes(folder / "again.l"));
    EXPECT_EQ(7.0004, loaded->angleDivisor);
    ASSERT_NE(nullptr, loaded->FindRule('Y'));
    EXPECT_STREQ("", loaded->FindRule('Y')->replacement);
}

// Comments never hold structure: a brace in a comment neither opens nor
// ends an entry, and a header block of comment lines names nothing. Line
// ends of every kind (CR alone too) separate the statements.
TEST_F(LSystemFiles, CommentsAndLineEnds)
{
    formulatest::TempFolder folder;
    WriteBytes(folder / "notes.l",
               "; L-systems collected {by hand}\r\n; a second line of the header\r\n"
               "Koch  { ; the snowflake }\r\n Angle 6 ; sixths } of a turn\r\n Axiom F--F--F\r\n F=F+F--F+F\r\n}\r\n");
    WriteBytes(folder / "mac.l", "Mac  {\rAngle 4\rAxiom F\rF=F+F\r}\r");
    ASSERT_EQ(1, LoadLSystemFile(folder.Path().c_str(), "notes.l"));
    ASSERT_EQ(1, LoadLSystemFile(folder.Path().c_str(), "mac.l"));
    ASSERT_EQ(2, g_LSystemFormulas.Count());
    const LSystemFormula* koch = static_cast<LSystemFormula*>(g_LSystemFormulas.Find("Koch"));
    ASSERT_NE(nullptr, koch);
    EXPECT_EQ(6.0, koch->angleDivisor);
    EXPECT_STREQ("F--F--F", koch->axiom);
    ASSERT_NE(nullptr, koch->FindRule('F'));
    EXPECT_STREQ("F+F--F+F", koch->FindRule('F')->replacement);
    const LSystemFormula* mac = static_cast<LSystemFormula*>(g_LSystemFormulas.Find("Mac"));
    ASSERT_NE(nullptr, mac);
    EXPECT_EQ(4.0, mac->angleDivisor);
    EXPECT_STREQ("F", mac->axiom);
    ASSERT_NE(nullptr, mac->FindRule('F'));
}

TEST_F(LSystemFiles, ProgramShipsKoch1)
{
    std::string data = SPIRALIX_TEST_DATA;
    std::string folder = data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
    ASSERT_EQ(1, LoadLSystemFile(folder.c_str(), "Spiralix.l"));
    EXPECT_EQ("Koch1 angle 6 axiom F--F--F F=F+F--F+F",
              Describe(static_cast<LSystemFormula*>(g_LSystemFormulas.FindNoCase("Koch1"))));
}

}  // namespace

// The program's Save All never writes the list over a file whose reading
// refused a statement ("Angle 12,5", once read as 12) or passed an entry
// by: it says so and leaves the file; loaded again whole, it is saved.
TEST_F(LSystemFiles, SaveAllKeepsAFileReadInPart)
{
    formulatest::TempFolder folder;
    const std::string path = folder / "part.l";
    for (const char* text : {"Turn {\n Angle 12,5\n Axiom F\n}\n", "comment { a note }\nTurn {\n Axiom F\n}\n"}) {
        SCOPED_TRACE(text);
        g_LSystemFormulas.DeleteAllNodes();
        DeleteAllMessages();
        WriteBytes(path, text);
        EXPECT_EQ(1, LoadLSystemFile(nullptr, path.c_str()));
        EXPECT_FALSE(SaveAllFormulasToFile(FORMULA_KIND_LSYSTEM, path.c_str()));
        EXPECT_EQ(text, ReadBytes(path));
        EXPECT_NE(std::string::npos, AllMessageText().find("The file " + path + " was read with errors or only in part"))
            << AllMessageText();
    }
    g_LSystemFormulas.DeleteAllNodes();
    WriteBytes(path, "Turn {\n Angle 12.5\n Axiom F\n}\n");
    EXPECT_EQ(1, LoadLSystemFile(nullptr, path.c_str()));
    EXPECT_TRUE(SaveAllFormulasToFile(FORMULA_KIND_LSYSTEM, path.c_str()));
    g_LSystemFormulas.DeleteAllNodes();
    DeleteAllMessages();
}
