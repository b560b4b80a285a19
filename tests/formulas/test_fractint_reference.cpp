// Fractint formulas written the ways real collections write them
// (fractint_rules.frm), converted as the importer converts them, then
// compiled and run: every count must equal what Fractint's rules give
// (fractint_counts.txt, written by fractint_reference.py, which evaluates
// the original text the plain way).
#include <gtest/gtest.h>
#include <windows.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaRun.h"
#include "formulas/FormulaKind.h"
#include "formulas/convert/ForeignImport.h"
#include "foundation/Messages.h"
#include "tests/formulas/FormulaTestSupport.h"

using namespace formulatest;

namespace {

std::string ConvertedFile(const TempFolder& folder)
{
    SetImportDataFolder(folder.Path().c_str());
    std::string source = folder.CopyFixture("fractint_rules.frm");
    char* converted = ConvertForeignFile(source.c_str());
    if (converted == nullptr)
        return "";
    return "\n" + TakeConvertedText(converted);
}

// The converted entry named name (its name through its closing brace).
std::string Entry(const std::string& file, const std::string& name)
{
    size_t at = file.find("\n" + name + " ");
    if (at == std::string::npos)
        at = file.find("\n" + name + "\n");
    if (at == std::string::npos)
        return "";
    size_t open = file.find('{', at);
    int close = FindClosingBrace(file.c_str(), (int)open);
    return close < 0 ? "" : file.substr(at + 1, (size_t)close - at);
}

std::string AllMessages()
{
    std::string all;
    LockMessageList();
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next) {
        const MessageNode* m = static_cast<const MessageNode*>(n);
        all += std::string(m->text ? m->text : "") + "\n";
    }
    UnlockMessageList();
    return all;
}

TEST(FractintReference, ConvertedFormulasCountAsFractintDoes)
{
    TempFolder folder;
    std::string file = ConvertedFile(folder);
    ASSERT_FALSE(file.empty());
    // The note-only entry is named with its reason and breaks nothing after it.
    EXPECT_NE(std::string::npos, AllMessages().find("!_Press_F2_! in")) << AllMessages();
    EXPECT_NE(std::string::npos, AllMessages().find("does not convert: it holds no formula")) << AllMessages();
    // Symmetry words in any case: the compiler's four stay, the rest go.
    EXPECT_NE(std::string::npos, file.find("Literals (XAXIS) {")) << file;
    EXPECT_NE(std::string::npos, file.find("Blanks (ORIGIN) {")) << file;
    EXPECT_NE(std::string::npos, file.find("ComplexIf  {")) << file;

    std::ifstream counts(FixturePath("fractint_counts.txt"));
    ASSERT_TRUE(counts.good());
    std::string line;
    int cases = 0;
    while (std::getline(counts, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string name, setting;
        double re = 0, im = 0;
        int maxIter = 0, expected = 0;
        row >> name >> re >> im >> maxIter >> expected;
        FormulaRun::Settings settings;
        while (row >> setting) {
            size_t equals = setting.find('=');
            settings.push_back({setting.substr(0, equals), setting.substr(equals + 1)});
        }
        std::string entry = Entry(file, name);
        ASSERT_FALSE(entry.empty()) << name << " was not converted\n" << AllMessages();
        FormulaRun run;
        ASSERT_TRUE(run.Compile(entry.c_str(), FK_ITERATION, SK_PLANE, settings)) << run.error() << "\n" << entry;
        double pixel[4] = {re, im, 0, 0};
        run.SetPixel(pixel);
        EXPECT_EQ(expected, run.Iterate(maxIter)) << line << "\n" << entry;
        cases++;
    }
    EXPECT_GT(cases, 20);
}

}  // namespace
