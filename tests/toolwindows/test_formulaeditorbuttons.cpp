// The IFS and L-system formula windows' buttons pressed through
// HandleButtonRequest with a recording task: Delete refused while a fractal
// uses the formula, Add and Duplicate, Remove of the map shown, and Parse
// recalculating only the fractals that use the formula.
#include <string.h>

#include <string>

#include "document/FractalTask.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "document/ifs/IfsFormula.h"
#include "document/lsystem/LSystemFormula.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "toolwindows/FormulaPaletteLayouts.h"

namespace {

class FormulaEditorButtons : public EditingFixture {
protected:
    // The users of a formula are found among the listed folders.
    void SetUp() override
    {
        EditingFixture::SetUp();
        if (FolderList.IndexOf(folder) < 0)
            FolderList.Append(folder);
    }
    void TearDown() override
    {
        FolderList.Remove(folder);
        g_IfsFormulas.DeleteAllNodes();
        g_LSystemFormulas.DeleteAllNodes();
        g_CurrentIfsFormula = nullptr;
        g_CurrentLSystemFormula = nullptr;
        g_LSystemEditorMain.rules = nullptr;
        EditingFixture::TearDown();
    }
    IfsFormula* Ifs(const char* name, int maps)
    {
        IfsFormula* formula = new IfsFormula(name);
        for (int m = 0; m < maps; m++) {
            IfsTransformation* map = new IfsTransformation();
            for (int i = 0; i < IFS_COEFFICIENTS; i++)
                map->SetText(i, std::to_string(m * 100 + i).c_str());
            formula->transformations.Append(map);
        }
        g_IfsFormulas.InsertSorted(formula, false);
        return formula;
    }
    LSystemFormula* LSystem(const char* name)
    {
        LSystemFormula* formula = new LSystemFormula(name);
        formula->SetAxiom("F");
        formula->angleDivisor = 6;
        formula->AddRule('F', "F+F");
        g_LSystemFormulas.InsertSorted(formula, false);
        return formula;
    }
    static const char* MapText(IfsFormula* formula, int map, int i)
    {
        return static_cast<IfsTransformation*>(formula->transformations.GetAt(map))->Text(i);
    }
};

bool Recalculated(Fractal* f)
{
    for (int c : TakeRecordedCommands(f))
        if (c == FTC_RECALCULATE)
            return true;
    return false;
}

// A formula a fractal uses stays (and stays shown) with the box naming the
// fractal; an unused one goes after Yes and its neighbour is shown.
TEST_F(FormulaEditorButtons, DeleteRefusedWhileAFractalUsesTheFormula)
{
    IfsFormula* used = Ifs("Fern", 1);
    IfsFormula* unused = Ifs("Tree", 1);
    Fractal* f = Make(FT_IFS);
    snprintf(TypeParameters<IFSParameters>(f)->Formula, 64, "Fern");
    {
        ScriptedBoxes boxes;
        g_CurrentIfsFormula = used;
        ASSERT_TRUE(HandleButtonRequest(923));
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("\"Fern\"")) << boxes.Shown()[0].text;
        EXPECT_EQ(2, g_IfsFormulas.Count());
        EXPECT_EQ(used, g_CurrentIfsFormula);
    }
    {
        ScriptedBoxes boxes(IDYES);
        g_CurrentIfsFormula = unused;
        ASSERT_TRUE(HandleButtonRequest(923));
        EXPECT_EQ(1, g_IfsFormulas.Count());
        EXPECT_EQ(used, g_CurrentIfsFormula);
    }
    LSystemFormula* curve = LSystem("Curve");
    Fractal* l = Make(FT_LSYSTEM);
    snprintf(TypeParameters<LSystemParameters>(l)->Formula, 64, "curve");
    ScriptedBoxes boxes;
    g_CurrentLSystemFormula = curve;
    ASSERT_TRUE(HandleButtonRequest(1703));
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_EQ(1, g_LSystemFormulas.Count());
}

// Add makes "Basic" (unique, sorted, shown; IFS with one identity map),
// Duplicate a "Copy of" with every map's texts or the axiom, angle and rules.
TEST_F(FormulaEditorButtons, AddAndDuplicate)
{
    IfsFormula* fern = Ifs("Fern", 2);
    ASSERT_TRUE(HandleButtonRequest(924));
    IfsFormula* basic = g_CurrentIfsFormula;
    ASSERT_NE(nullptr, basic);
    EXPECT_STREQ("Basic", basic->name);
    EXPECT_EQ(0, g_IfsFormulas.IndexOf(basic)) << "sorted before Fern";
    ASSERT_EQ(1, basic->transformations.Count());
    const char* identity[IFS_COEFFICIENTS] = {"1", "0", "0", "0", "1", "0", "0", "0", "1", "0", "0", "0", "1"};
    for (int i = 0; i < IFS_COEFFICIENTS; i++)
        EXPECT_STREQ(identity[i], MapText(basic, 0, i)) << i;
    EXPECT_NE(nullptr, static_cast<IfsTransformation*>(basic->transformations.GetHead())->Stream(0))
        << "the map is compiled";
    ASSERT_TRUE(HandleButtonRequest(924));
    EXPECT_STRNE("Basic", g_CurrentIfsFormula->name) << "a second Basic gets a name of its own";

    g_CurrentIfsFormula = fern;
    ASSERT_TRUE(HandleButtonRequest(925));
    IfsFormula* copy = g_CurrentIfsFormula;
    EXPECT_STREQ("Copy of Fern", copy->name);
    ASSERT_EQ(2, copy->transformations.Count());
    for (int m = 0; m < 2; m++)
        for (int i = 0; i < IFS_COEFFICIENTS; i++)
            EXPECT_STREQ(MapText(fern, m, i), MapText(copy, m, i)) << m << "," << i;
    EXPECT_NE(fern->transformations.GetHead(), copy->transformations.GetHead());

    ASSERT_TRUE(HandleButtonRequest(1704));
    EXPECT_STREQ("Basic", g_CurrentLSystemFormula->name);
    g_CurrentLSystemFormula = LSystem("Curve");
    ASSERT_TRUE(HandleButtonRequest(1705));
    LSystemFormula* twin = g_CurrentLSystemFormula;
    EXPECT_STREQ("Copy of Curve", twin->name);
    EXPECT_STREQ("F", twin->axiom);
    EXPECT_EQ(6, twin->angleDivisor);
    ASSERT_NE(nullptr, twin->FindRule('F'));
    EXPECT_STREQ("F+F", twin->FindRule('F')->replacement);
    EXPECT_EQ(3, g_LSystemFormulas.Count());
}

// Remove takes the map shown (the one "Index" made current) and nothing at
// the place past the end; the fractals drawn with the formula are
// recalculated.
TEST_F(FormulaEditorButtons, RemoveTheMapShown)
{
    IfsFormula* fern = Ifs("Fern", 2);
    Ifs("Other", 1);
    Fractal* user = Make(FT_IFS);
    snprintf(TypeParameters<IFSParameters>(user)->Formula, 64, "Fern");
    Fractal* other = Make(FT_IFS);
    snprintf(TypeParameters<IFSParameters>(other)->Formula, 64, "Other");
    g_CurrentIfsFormula = fern;
    g_CurrentIfsTransformation = 2;
    ASSERT_TRUE(HandleButtonRequest(943));
    EXPECT_EQ(2, fern->transformations.Count());
    g_CurrentIfsTransformation = 0;
    ASSERT_TRUE(HandleButtonRequest(943));
    ASSERT_EQ(1, fern->transformations.Count());
    EXPECT_STREQ("100", MapText(fern, 0, 0)) << "the second map is left";
    EXPECT_TRUE(Recalculated(user));
    EXPECT_FALSE(Recalculated(other));
}

// Parse takes the rules text into the shown formula and recalculates the
// fractals that use it, not the others.
TEST_F(FormulaEditorButtons, ParseRecalculatesTheFractalsUsingTheFormula)
{
    LSystemFormula* curve = LSystem("Curve");
    LSystem("Other");
    Fractal* user = Make(FT_LSYSTEM);
    snprintf(TypeParameters<LSystemParameters>(user)->Formula, 64, "Curve");
    Fractal* other = Make(FT_LSYSTEM);
    snprintf(TypeParameters<LSystemParameters>(other)->Formula, 64, "Other");
    g_CurrentLSystemFormula = curve;
    g_LSystemEditorMain.rules = Field(1711, "F=FF-F G=F");
    ASSERT_TRUE(HandleButtonRequest(1712));
    ASSERT_NE(nullptr, curve->FindRule('G'));
    EXPECT_STREQ("FF-F", curve->FindRule('F')->replacement);
    EXPECT_TRUE(Recalculated(user));
    EXPECT_FALSE(Recalculated(other));

    // A rules text beyond a thousand characters is taken whole.
    std::string rules;
    for (char symbol = 'A'; symbol <= 'E'; symbol++)
        rules += std::string(1, symbol) + "=" + std::string(300, 'F') + "\r\n";
    g_LSystemEditorMain.rules = Field(1711, rules.c_str());
    ASSERT_TRUE(HandleButtonRequest(1712));
    ASSERT_NE(nullptr, curve->FindRule('E'));
    EXPECT_EQ(300u, strlen(curve->FindRule('E')->replacement));
}

}  // namespace
