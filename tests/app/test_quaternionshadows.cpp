// A quaternion whose light casts shadows, as the program runs it. A light
// or shadow setting changed on the Light page (the row's binding, handed
// what its control reports) recolours with shadow maps drawn for the new
// setting: the picture equals, pixel for pixel, what Recalculate then
// gives. The recolour once shaded with the maps of the old light (1.8 %
// of a 200 x 100 picture differed, along the shaded ridges). The maps, 32 MB each at twenty times a picture, go with the
// fractal's task and with the fractal: each deleted quaternion kept them
// until the program ended.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "app/FractalClipboard.h"
#include "app/MenuCommands.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentSettings.h"
#include "document/FractalTask.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "formulas/FormulaLoader.h"
#include "tests/app/NewCommands.h"
#include "tests/app/SettledCalculation.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/TestData.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/Layouts.h"

namespace {

// An object whose ridges shade each other.
const char* const kQuaternionEntry =
    "Shadowed {\n"
    "  version=4.0 Type=Quaternion Subtype=0 Width=200 Height=100 DisplayDepth=24\n"
    "formula:\n"
    "  filename=\"Spiralix.sfm\" entry=\"Hybrid\" p_julia=1\n"
    "  p_c=0.3/0.2/0.3/-0.4 p_bailout=16 maxiter=10\n"
    "inside:\n"
    "  filename=\"Quaternions.scl\" entry=\"SX_None\" background=255\n"
    "}\n";

class QuaternionShadows : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        StartToolkitOnce();
        ASSERT_TRUE(BuildWindowLayouts());
        savedWidth = g_DefaultImageWidth;
        savedHeight = g_DefaultImageHeight;
        savedDepth = g_DisplayDepthSetting;
        savedUndo = g_UndoSteps;
        g_DefaultImageWidth = 64;
        g_DefaultImageHeight = 40;
        g_DisplayDepthSetting = 24;
        g_UndoSteps = 50;
        g_QuaternionSelectedLight = 0;
        CurrentFolder = NewFolder("Shadows.par");
        // The formulas the program ships: a new quaternion finds its
        // iteration and draws its object.
        savedPath = CompilerFormulaPath ? CompilerFormulaPath : "";
        const std::string formulas = SpiralixShippedFolder("Formulas");
        ScanFormulaFolder(formulas.c_str(), formulas.c_str());
        SetCompilerFormulaPath(formulas.c_str());
    }
    void TearDown() override
    {
        FolderFixture::TearDown();
        formulatest::ClearFormulaTrees();
        SetCompilerFormulaPath(savedPath.c_str());
        g_DefaultImageWidth = savedWidth;
        g_DefaultImageHeight = savedHeight;
        g_DisplayDepthSetting = savedDepth;
        g_UndoSteps = savedUndo;
    }

    // A quaternion pasted as the user pastes an entry, calculated, its
    // first light made to cast shadows by the shadow switch of the Light
    // page, whose recolour draws the maps.
    Fractal* NewShadowedQuaternion()
    {
        Fractal* f = PasteFractalText(kQuaternionEntry, nullptr);
        if (TypeParameters<QuaternionParameters>(f) == nullptr || !Settles(f))
            return nullptr;
        EditRow(f, 1313, 1);
        return Settles(f) ? f : nullptr;
    }

    // The edit of the bound row with this id, as its control reports a
    // typed number or a check.
    static void EditRow(Fractal* f, int id, double number)
    {
        const ControlBinding* binding = nullptr;
        for (int i = 0; i < LayoutTableCount() && binding == nullptr; i++)
            for (const ControlDescriptor* row = LayoutTableAt(i)->table; row->type != 0; row++)
                if (row->id == id && row->binding != nullptr) {
                    binding = row->binding;
                    break;
                }
        ASSERT_NE(nullptr, binding) << id;
        EntryValue value;
        value.source = REPORTED_NUMBER;
        value.number = number;
        const std::string text = std::to_string(number);
        value.text = text.c_str();
        EditBinding(f, *binding, value, 1, 0);
    }

    static std::vector<unsigned char> Picture(const Fractal* f)
    {
        const unsigned char* bits = f->task->image3D;
        return std::vector<unsigned char>(bits, bits + (size_t)f->GetImageStride() * f->header->Height * 3);
    }

    // The picture the fractal shows now against the one Recalculate gives.
    static void ExpectRecalculationShowsTheSame(Fractal* f)
    {
        ASSERT_TRUE(Settles(f));
        const std::vector<unsigned char> recoloured = Picture(f);
        HandleMenuCommand(CMD_RECALCULATE);
        ASSERT_TRUE(Settles(f));
        const std::vector<unsigned char> recalculated = Picture(f);
        size_t differing = 0;
        for (size_t i = 0; i < recoloured.size(); i++)
            differing += recoloured[i] != recalculated[i];
        EXPECT_EQ(0u, differing) << "bytes of the recoloured picture differ from the recalculated one";
    }

    int savedWidth = 0, savedHeight = 0, savedDepth = 0, savedUndo = 0;
    std::string savedPath;
};

// Each light and shadow row of the Light page, changed after the maps were
// drawn.
TEST_F(QuaternionShadows, LightChangesRecolourAsRecalculateShows)
{
    struct Case {
        const char* row;
        int id;
        double value;
    } cases[] = {
        {"Pos X", 1320, 0},      {"horizontal", 1327, -120}, {"Relative", 1333, 1},
        {"Shadow Map", 1357, 1}, {"Depth Adj.", 1360, 6},
    };
    Fractal* f = NewShadowedQuaternion();
    ASSERT_NE(nullptr, f);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(f);
    ASSERT_EQ(1, q->lights.shadow[0]);
    ASSERT_NE(nullptr, q->surfaces.shadowMaps[0]) << "the shadow switch drew no map";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EditRow(f, c.id, c.value);
        ExpectRecalculationShowsTheSame(f);
    }
}

// Duplicate, calculate and Delete, as the menu runs them, leave no map
// behind, and neither does a closed window's task.
TEST_F(QuaternionShadows, MapsGoWithTheTaskAndTheFractal)
{
    const long before = QuaternionSurfaceCache::MapsHeld();
    Fractal* f = NewShadowedQuaternion();
    ASSERT_NE(nullptr, f);
    const long held = QuaternionSurfaceCache::MapsHeld();
    ASSERT_EQ(before + 1, held);
    for (int cycle = 0; cycle < 2; cycle++) {
        HandleMenuCommand(CMD_DUPLICATE_FRACTAL);
        Fractal* copy = CurrentFractal();
        ASSERT_NE(f, copy);
        HandleMenuCommand(CMD_RECALCULATE);
        ASSERT_TRUE(Settles(copy));
        EXPECT_EQ(held + 1, QuaternionSurfaceCache::MapsHeld()) << "the copy drew no map of its own";
        ScriptedBoxes boxes(IDYES);
        HandleMenuCommand(CMD_DELETE_FRACTAL);
        EXPECT_EQ(held, QuaternionSurfaceCache::MapsHeld()) << "cycle " << cycle;
        SelectFractal(f, true);
    }
    DeleteFractalTask(f, 1, 0, 0);
    EXPECT_EQ(before, QuaternionSurfaceCache::MapsHeld());
    EXPECT_EQ(nullptr, TypeParameters<QuaternionParameters>(f)->surfaces.shadowMaps[0]);
}

}  // namespace
