// Fractint parameter entries as real collections hold them: the built-in
// types of the shipped FractInt.sfm count as Fractint's arithmetic for them
// does (fractint_types_counts.txt, from tests/formulas/
// fractint_reference.py), the types the program draws itself read into its
// own types, and a user's fractint.frm is found beside the built-in
// conversions of the same name.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>

#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaRun.h"
#include "compiler/ParameterTransfer.h"
#include "document/EscapetimeParameters.h"
#include "document/PlainBlocks.h"
#include "document/PlasmaParameters.h"
#include "document/TypeParameters.h"
#include "files/entry/AttractorSections.h"
#include "files/settings/Settings.h"
#include "formulas/convert/ForeignImport.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "tests/files/EntryTestSupport.h"
#include "tests/support/TestData.h"

using entrytest::EntryTest;
using entrytest::Read;

namespace {

EscapetimeParameters* Block(Fractal* f)
{
    return TypeParameters<EscapetimeParameters>(f);
}

double Symbol(const NodeList& list, const char* name)
{
    double v = -12345;
    getSymbolReal(&list, name, &v);
    return v;
}

std::string FilesData(const char* name)
{
    return std::string(SPIRALIX_TEST_DATA) + "\\files\\" + name;
}

class FractintEntries : public EntryTest {};

// The values the entry gave the formula's parameters, as run settings.
FormulaRun::Settings SettingsOf(const FormulaSlot& slot)
{
    FormulaRun::Settings settings;
    for (const char* name : {"p1", "p2", "p3", "bailout"}) {
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(slot.parameters.Find(name));
        if (!s)
            continue;
        char value[100];
        if (s->dataType == DT_COMPLEX)
            snprintf(value, sizeof value, "(%.17g,%.17g)", s->value[0], s->value[1]);
        else
            snprintf(value, sizeof value, "%.17g", s->value[0]);
        settings.push_back({name, value});
    }
    return settings;
}

}  // namespace

// phoenix took the degree for q, halley and volterra-lotka read their
// parameters from the wrong places, mandphoenixclx had no q unless given
// and frothybasin never stopped: each entry, read as a parameter entry,
// now counts as Fractint's arithmetic for its type.
TEST_F(FractintEntries, BuiltInTypesCountAsFractint)
{
    std::ifstream counts(formulatest::FixturePath("fractint_types_counts.txt"));
    ASSERT_TRUE(counts.good());
    std::string line;
    int cases = 0;
    while (std::getline(counts, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string type, params;
        double re = 0, im = 0;
        int maxIter = 0, expected = 0;
        row >> type >> params >> re >> im >> maxIter >> expected;
        Fractal* f = new Fractal();
        ASSERT_TRUE(Read("T  {\n reset=2004 type=" + type + " params=" + params + "\n}", f)) << line;
        const FormulaSlot& slot = Block(f)->iteration;
        EXPECT_EQ(nullptr, strstr(slot.foundName, "Not Found")) << line;
        FormulaRun run;
        ASSERT_TRUE(run.Compile(slot.holder->GetSource(), FK_ITERATION, SK_PLANE, SettingsOf(slot)))
            << line << "\n" << run.error();
        double pixel[4] = {re, im, 0, 0};
        run.SetPixel(pixel);
        EXPECT_EQ(expected, run.Iterate(maxIter)) << line;
        delete f;
        cases++;
    }
    EXPECT_GT(cases, 20);
}

// Without function= the functions are Fractint's first choices.
TEST_F(FractintEntries, FunctionsDefaultToFractintsChoices)
{
    Fractal* f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=fn*fn\n}", f));
    const NodeList& functions = Block(f)->iteration.functions;
    const FormulaFuncParameter* fn1 = static_cast<const FormulaFuncParameter*>(functions.Find("fn1"));
    const FormulaFuncParameter* fn2 = static_cast<const FormulaFuncParameter*>(functions.Find("fn2"));
    ASSERT_NE(nullptr, fn1);
    ASSERT_NE(nullptr, fn2);
    EXPECT_EQ(FindInNameTable("sin", nullptr), fn1->selected);
    EXPECT_EQ(FindInNameTable("sqr", nullptr), fn2->selected);
    delete f;
}

// ifs, lsystem, plasma, lyapunov and bifurcation entries were escape-time
// fractals with a missing formula; they read into the program's own types
// with their parameters, IFS and L-system definitions loaded from the file
// the entry names.
TEST_F(FractintEntries, TypesTheProgramDrawsItself)
{
    char keptPath[sizeof FormulaPath];
    memcpy(keptPath, FormulaPath, sizeof keptPath);
    std::string folder = FilesData("");
    folder.pop_back();
    lstrcpynA(FormulaPath, folder.c_str(), sizeof FormulaPath);

    Fractal* f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=ifs ifsfile=fractint_types.ifs ifs=testfern\n}", f));
    ASSERT_EQ(FT_IFS, f->header->Type);
    EXPECT_STREQ("testfern", TypeParameters<IFSParameters>(f)->Formula);
    EXPECT_NE(nullptr, FindIfsFormula("testfern"));
    delete f;

    f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=lsystem lfile=fractint_types.l lname=TestKoch params=3\n}", f));
    ASSERT_EQ(FT_LSYSTEM, f->header->Type);
    LSystemParameters* l = TypeParameters<LSystemParameters>(f);
    EXPECT_STREQ("TestKoch", l->Formula);
    EXPECT_EQ(3, l->MaxIter);
    EXPECT_NE(nullptr, g_LSystemFormulas.FindNoCase("TestKoch"));
    delete f;
    memcpy(FormulaPath, keptPath, sizeof keptPath);

    f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=plasma params=4/1/77/0\n}", f));
    ASSERT_EQ(FT_PLASMA, f->header->Type);
    PlasmaParameters* plasma = TypeParameters<PlasmaParameters>(f);
    EXPECT_DOUBLE_EQ(0.8, plasma->Sigma);
    EXPECT_EQ(77, plasma->Seed);
    delete f;

    // Order 2 is the bits "10": A, then A B, then the closing B.
    f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=lyapunov params=2/0.25/100\n}", f));
    ASSERT_EQ(FT_ESCAPETIME, f->header->Type);
    EXPECT_STREQ("compLyap", Block(f)->iteration.entryName);
    EXPECT_EQ(1122, Symbol(Block(f)->iteration.parameters, "sequence"));
    EXPECT_EQ(0.25, Symbol(Block(f)->iteration.parameters, "start"));
    EXPECT_EQ(100, Symbol(Block(f)->iteration.parameters, "settle"));
    EXPECT_EQ(nullptr, strstr(Block(f)->inside.foundName, "Not Found"));
    delete f;

    f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=bifurcation params=500/0.7\n}", f));
    EXPECT_STREQ("bifurcation", Block(f)->iteration.entryName);
    EXPECT_EQ(nullptr, strstr(Block(f)->iteration.foundName, "Not Found"));
    const FormulaSymbol* p1 = static_cast<const FormulaSymbol*>(Block(f)->iteration.parameters.Find("p1"));
    ASSERT_NE(nullptr, p1);
    EXPECT_EQ(500, p1->value[0]);
    EXPECT_EQ(0.7, p1->value[1]);
    EXPECT_STREQ("compBif", Block(f)->outside.entryName);
    delete f;
}

// A user's fractint.frm imported beside the built-in FractInt.sfm: no
// question about replacing it, the built-in stays as it was, and both are
// found: formulafile=fractint.frm finds the user's formulas (even one named
// like a built-in type), type=mandel the built-in one. ismand=n selects the
// formula's Julia form.
TEST_F(FractintEntries, AUsersFractintFileStandsBesideTheBuiltIn)
{
    formulatest::TempFolder folder;
    std::string builtIn = entrytest::FormulaFolder() + "\\FractInt.sfm";
    ASSERT_TRUE(CopyFileA(builtIn.c_str(), (folder / "FractInt.sfm").c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(FilesData("fractint_user.frm").c_str(), (folder / "fractint.frm").c_str(), FALSE));
    std::string before = formulatest::ReadBytes(folder / "FractInt.sfm");

    static int questions;
    questions = 0;
    g_OverwriteAnswerer = [](const OverwriteQuestion&) {
        questions++;
        return 5;
    };
    SetImportDataFolder(folder.Path().c_str());
    ScanFormulaFolder(folder.Path().c_str(), folder.Path().c_str());
    ImportForeignFolder(folder.Path().c_str(), folder.Path().c_str());
    g_OverwriteAnswerer = nullptr;
    EXPECT_EQ(0, questions);
    EXPECT_EQ(before, formulatest::ReadBytes(folder / "FractInt.sfm"));
    EXPECT_TRUE(formulatest::FileExists(folder / "fractint.frm.sfm"));

    Fractal* f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=formula formulafile=fractint.frm formulaname=Jul ismand=n\n}", f));
    EXPECT_STREQ("fractint.frm.sfm", Block(f)->iteration.fileName);
    EXPECT_STREQ("Jul", Block(f)->iteration.foundName);
    EXPECT_EQ(0, Symbol(Block(f)->iteration.parameters, "ismand"));
    delete f;

    f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=formula formulafile=fractint.frm formulaname=mandel\n}", f));
    EXPECT_STREQ("mandel", Block(f)->iteration.foundName);
    delete f;

    f = new Fractal();
    ASSERT_TRUE(Read("T  {\n reset=2004 type=mandel\n}", f));
    EXPECT_STREQ("Mandelbrot", Block(f)->iteration.foundName);
    delete f;
}
