// Fractal > Duplicate of a calculated fractal, as the program runs it: the
// copy shows its source's picture at once, taken from the source's
// calculated data, for every type that calculates, 8-bit and 24-bit
// pictures, and layered fractals whose layers have another depth than
// they do, one level down and nested. The data were copied as if every
// picture held three bytes a pixel: an 8-bit picture's copy read and wrote
// past both pictures and the program ended; the values and the 3D image
// stopped short of their ends. An attractor's copy, set to another size
// first, counted its points afresh: its planes came without their count.
// Each copy calculated afresh finishes; a calculated attractor's copy
// recoloured, resumed and calculated again wrote past its workers'
// blocks, and the program failed.
#include <gtest/gtest.h>

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/FractalClipboard.h"
#include "app/FractalWindowOps.h"
#include "app/MenuCommands.h"
#include "calc/task/CalculatedData.h"
#include "document/DocumentSettings.h"
#include "document/FractalKinds.h"
#include "document/FractalTask.h"
#include "document/LayerPairs.h"
#include "document/Layers.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "files/entry/EntryWriter.h"
#include "files/formulafiles/IfsFile.h"
#include "formulas/FormulaLoader.h"
#include "foundation/Buffers.h"
#include "foundation/Services.h"
#include "tests/app/NewCommands.h"
#include "tests/app/SettledCalculation.h"
#include "tests/document/FolderTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/TestData.h"

namespace {

// The types by their codes and the names of the codes.
struct TypeCode {
    int code;
    const char* name;
};
const TypeCode kTypes[] = {
#define KIND_CODE(code, ...) {code, #code},
    FRACTAL_KINDS(KIND_CODE)
#undef KIND_CODE
};

// The command id of the New command of a type.
int NewCommandOf(int type)
{
    static const std::map<std::string, int> commands = NewFractalCommands();
    for (const TypeCode& t : kTypes) {
        auto row = commands.find(t.name);
        if (t.code == type && row != commands.end())
            return row->second;
    }
    return 0;
}

std::vector<unsigned char> Bytes(const void* block, size_t size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(block);
    return block != nullptr ? std::vector<unsigned char>(bytes, bytes + size) : std::vector<unsigned char>();
}

// The commands and states of a fractal's tasks at every depth.
std::string States(Fractal* fractal)
{
    std::string text;
    PairLayerTrees(fractal, fractal, [&](Fractal* f, Fractal*, const std::string& place) {
        text += "[" + place + " " + (f->task ? std::to_string(f->task->command) + "/" +
                                                   std::to_string(f->task->calculationState)
                                             : std::string("no task")) + "]";
        return true;
    });
    return text;
}

// A copy shows a finished picture at every depth: no command waits (a
// layer the copy never asked anything of stays stopped) and each picture
// is done.
bool ShowsFinished(const Fractal* copy)
{
    return PairLayerTrees(copy, copy, [](const Fractal* f, const Fractal*, const std::string&) {
        const FractalTask* t = f->task;
        const int needed = f->header->Dims ? CS_3D_DONE : CS_IMAGE_DONE;
        return t != nullptr && (t->command == 0 || t->command == FTC_STOPPED) && t->calculationState >= needed;
    });
}

// The formulas the program ships, in the formula trees and on the search
// path for the scope: the attractor's maps and colouring are found, and
// it calculates points instead of stamping that it cannot compile them.
class ShippedFormulasScope {
public:
    ShippedFormulasScope() : saved(CompilerFormulaPath ? CompilerFormulaPath : "")
    {
        const std::string folder = SpiralixShippedFolder("Formulas");
        ScanFormulaFolder(folder.c_str(), folder.c_str());
        SetCompilerFormulaPath(folder.c_str());
    }
    ~ShippedFormulasScope()
    {
        formulatest::ClearFormulaTrees();
        SetCompilerFormulaPath(saved.c_str());
    }
    ShippedFormulasScope(const ShippedFormulasScope&) = delete;
    ShippedFormulasScope& operator=(const ShippedFormulasScope&) = delete;

private:
    std::string saved;
};

// The failure reports the program would show (the "Exception" box).
class FailureReports {
public:
    FailureReports() : saved(Services().reportFailure.Get())
    {
        Texts().clear();
        Services().reportFailure = [](DWORD code, const char* location) {
            char text[300];
            snprintf(text, sizeof text, "%08lx in %s", (unsigned long)code, location ? location : "");
            Texts().push_back(text);
            return IDOK;
        };
    }
    ~FailureReports() { Services().reportFailure = saved; }
    FailureReports(const FailureReports&) = delete;
    FailureReports& operator=(const FailureReports&) = delete;
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    int (*saved)(DWORD, const char*);
};

class DuplicateCalculated : public FolderFixture {
protected:
    void SetUp() override
    {
        FolderFixture::SetUp();
        savedWidth = g_DefaultImageWidth;
        savedHeight = g_DefaultImageHeight;
        savedDepth = g_DisplayDepthSetting;
        // Small pictures, neither side a multiple of four.
        g_DefaultImageWidth = 61;
        g_DefaultImageHeight = 45;
        CurrentFolder = NewFolder("Duplicates.par");
        // The definition a new IFS fractal draws, which a program finds in
        // its data folder.
        FILE* file = fopen((temp / "Fern.ifs").c_str(), "w");
        ASSERT_NE(nullptr, file);
        fputs("Fern {\n 0 0 0 0.16 0 0 0.01\n 0.85 0.04 -0.04 0.85 0 1.6 0.85\n"
              " 0.2 -0.26 0.23 0.22 0 1.6 0.07\n -0.15 0.28 0.26 0.24 0 0.44 0.07\n}\n",
              file);
        fclose(file);
        LoadIfsFile(temp.Path().c_str(), "Fern.ifs");
    }
    // A layered fractal composes again when its layers finish after it:
    // the request they post to the main thread is answered while we wait.
    LayerRequestsToThisThread layerRequests;
    void TearDown() override
    {
        FolderFixture::TearDown();
        g_DefaultImageWidth = savedWidth;
        g_DefaultImageHeight = savedHeight;
        g_DisplayDepthSetting = savedDepth;
    }

    // A new fractal of the type at the depth, calculated, as the New
    // command makes it.
    Fractal* NewCalculated(int type, int depth)
    {
        g_DisplayDepthSetting = depth;
        const int command = NewCommandOf(type);
        EXPECT_NE(0, command) << KindOf(type).name << " has no New command";
        HandleMenuCommand(command);
        Fractal* made = CurrentFractal();
        return made != nullptr && made->header->Type == type && Settles(made) ? made : nullptr;
    }

    // Duplicates the current fractal as Fractal > Duplicate does and
    // checks that the copy (*made) shows the source's picture at every
    // depth without calculating any of it again.
    void DuplicateShowingItsSource(Fractal* source, Fractal** made)
    {
        *made = nullptr;
        ASSERT_NE(nullptr, source);
        HandleMenuCommand(CMD_DUPLICATE_FRACTAL);
        Fractal* copy = CurrentFractal() != nullptr ? OutermostFractal(CurrentFractal()) : nullptr;
        ASSERT_NE(nullptr, copy);
        ASSERT_NE(source, copy) << "no copy became current";
        *made = copy;
        ASSERT_TRUE(Settles(copy, ShowsFinished)) << "the copy never finished: " << States(copy);
        const bool paired = PairLayerTrees(source, copy, [](Fractal* a, Fractal* b, const std::string& place) {
            SCOPED_TRACE("layer \"" + place + "\" at " + std::to_string(a->header->DisplayDepth) + " bits");
            EXPECT_NE(nullptr, b->task);
            if (b->task == nullptr)
                return false;
            EXPECT_EQ(a->header->DisplayDepth, b->header->DisplayDepth);
            // Rows of the width padded to four pixels, bottom-up.
            const size_t pixels = (size_t)((a->header->Width + 4) & ~3) * a->header->Height;
            const size_t image = pixels * a->header->DisplayDepth / 8;
            EXPECT_TRUE(Bytes(a->task->imageBits, image) == Bytes(b->task->imageBits, image))
                << "the copy's picture differs from its source's";
            EXPECT_TRUE(Bytes(a->task->image3D, pixels * 3) == Bytes(b->task->image3D, pixels * 3))
                << "the copy's 3D image differs from its source's";
            return true;
        });
        EXPECT_TRUE(paired) << "the copy's layers differ from its source's";
    }

    // The same, and the copy then calculated afresh (F5) from what it
    // took comes to a finished picture at every depth.
    void ExpectCopyShowsItsSource(Fractal* source)
    {
        Fractal* copy = nullptr;
        DuplicateShowingItsSource(source, &copy);
        ASSERT_NE(nullptr, copy);
        HandleMenuCommand(CMD_RECALCULATE);
        EXPECT_TRUE(Settles(copy, ShowsFinished)) << "the copy's calculation never finished: " << States(copy);
    }

    int savedWidth = 0, savedHeight = 0, savedDepth = 0;
    formulatest::TempFolder temp;
};

// Every type that calculates its picture, at each depth it draws.
TEST_F(DuplicateCalculated, EveryTypeAtEachDepth)
{
    for (const TypeCode& t : kTypes) {
        const int type = t.code;
        const FractalKind& kind = KindOf(type);
        if (kind.image || kind.layered)
            continue;
        for (int depth : {8, 24}) {
            if (kind.trueColour && depth == 8)
                continue;
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(depth) + " bits");
            ExpectCopyShowsItsSource(NewCalculated(type, depth));
        }
    }
}

// An attractor set to another size as the Fractal Size window's buttons
// set it, then duplicated.
TEST_F(DuplicateCalculated, AttractorAfterANewSize)
{
    Fractal* attractor = NewCalculated(FT_ATTRACTOR, 24);
    ASSERT_NE(nullptr, attractor);
    ASSERT_EQ(0, ResizeFractalWindow(attractor, 160, 120, 1, 0));
    ASSERT_TRUE(Settles(attractor));
    ASSERT_EQ(160, attractor->header->Width);
    // A mark in the last cell of the values, which no picture shows: a copy
    // that took the calculated data holds it, one calculated afresh does not.
    const size_t last = MadeBytes(attractor, TB_VALUES) / sizeof(float) - 1;
    attractor->task->values[last] = 12345.0f;
    Fractal* copy = nullptr;
    DuplicateShowingItsSource(attractor, &copy);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(12345.0f, copy->task->values[last]) << "the copy calculated its points afresh";
    EXPECT_EQ(attractor->task->attractorPointCount, copy->task->attractorPointCount);
}

// A 24-bit layered fractal with an 8-bit plasma layer and an escape-time
// layer, and the same as a layer of another layered fractal beside an
// 8-bit L-system layer.
TEST_F(DuplicateCalculated, LayeredWithAnEightBitLayerAtEveryDepth)
{
    Fractal* layered = NewCalculated(FT_LAYERED, 8);
    ASSERT_NE(nullptr, layered);
    ASSERT_EQ(24, layered->header->DisplayDepth);
    HandleMenuCommand(CMD_NEW_PLASMA_LAYER);
    HandleMenuCommand(CMD_NEW_ESCAPETIME_LAYER);
    ASSERT_TRUE(Settles(layered));
    ASSERT_EQ(2, LayersOf(layered)->layers.Count());
    int depths = 0;
    ForEachLayerFractal(layered, [&](Fractal* layer) { depths += layer->header->DisplayDepth; });
    ASSERT_EQ(8 + 24, depths) << "one 8-bit layer and one 24-bit layer";
    {
        SCOPED_TRACE("one level");
        ExpectCopyShowsItsSource(layered);
    }

    char* inner = MakeParameterText(layered, false, -1, true);
    ASSERT_NE(nullptr, inner);
    Fractal* outer = NewCalculated(FT_LAYERED, 8);
    ASSERT_NE(nullptr, outer);
    HandleMenuCommand(CMD_NEW_LSYSTEM_LAYER);
    EXPECT_NE(nullptr, PasteFractalText(inner, outer));
    free(inner);
    SelectFractal(outer, true);
    ASSERT_TRUE(Settles(outer));
    ASSERT_EQ(2, LayersAtAnyDepth(outer) - LayersOf(outer)->layers.Count()) << "the pasted layer holds its two";
    SCOPED_TRACE("nested");
    ExpectCopyShowsItsSource(outer);
}

}  // namespace

// A calculated attractor duplicated at a new attractor's size, and after
// a new size with points of their own colour and a light casting shadows;
// the copy then recoloured, resumed and calculated again (F5) through the
// menu's commands. The copy took its source's mark of a started
// accumulation with the planes, and its recolours then wrote the view's
// and the eight lights' cameras into point workers' blocks that no
// calculation of its own had made: blocks of 1,500 bytes, the last camera
// ending at byte 1,612, over the heap beside them. Wherever that heap was
// used next the program failed: an access violation at the address
// 0x3f13cd3e, which is the float 0.57735, a light's direction. Its
// composition also lacked the colours and shadow maps of the source's.
TEST_F(DuplicateCalculated, AttractorCopyRecolouredResumedAndCalculatedAgain)
{
    ShippedFormulasScope formulas;
    FailureReports reports;
    // A new attractor, stopped at once and calculated again with fewer
    // points: 50,000 a calculation.
    g_DisplayDepthSetting = 24;
    HandleMenuCommand(NewCommandOf(FT_ATTRACTOR));
    HandleMenuCommand(CMD_STOP);
    Fractal* attractor = CurrentFractal();
    ASSERT_NE(nullptr, attractor);
    AttractorParameters* block = TypeParameters<AttractorParameters>(attractor);
    ASSERT_NE(nullptr, block);
    block->Maxiter = 0.05;
    const double target = block->Maxiter * 1000000.0;
    HandleMenuCommand(CMD_RECALCULATE);
    ASSERT_TRUE(Settles(attractor));
    ASSERT_EQ(0, attractor->lastResult) << "the new attractor calculated no points";
    for (bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "after a new size" : "at a new attractor's size");
        if (resized) {
            // Points of their own colour from here on: a copy's colour
            // plane then holds colours, not indexes into the palette.
            block->colouring.parameters.DeleteAllNodes();
            block->colouring.functions.DeleteAllNodes();
            block->colouring.holder->SetSource(
                "White(ATTRACTOR)\n{\n\tvoid loop(void)\n\t{\n\t\tpixelcolor = rgb(1, 1, 1);\n\t}\n}\n");
            block->colouring.SetNames("", "White", "White");
            // and a light that casts shadows: the composition reads its
            // shadow map, made by the calculation.
            block->lights.shadow[0] = 1;
            ASSERT_EQ(0, ResizeFractalWindow(attractor, 160, 120, 1, 0));
            ASSERT_TRUE(Settles(attractor));
            ASSERT_EQ(0, attractor->lastResult);
        }
        SelectFractal(attractor, true);
        Fractal* copy = nullptr;
        DuplicateShowingItsSource(attractor, &copy);
        ASSERT_NE(nullptr, copy);
        HandleMenuCommand(CMD_REDRAW);
        ASSERT_TRUE(Settles(copy));
        const size_t image = (size_t)copy->GetImageStride() * copy->header->Height * 3;
        EXPECT_TRUE(Bytes(attractor->task->imageBits, image) == Bytes(copy->task->imageBits, image))
            << "Redraw of the copy shows another picture than its source's";
        // Its recolours composed the planes it took and wrote into no
        // worker's block: each is still as its task made it.
        for (const WorkerSlot& worker : copy->task->workers) {
            if (worker.dataBlock == nullptr)
                continue;
            const std::vector<unsigned char> bytes =
                Bytes(worker.dataBlock->GetBase(), (size_t)worker.dataBlock->GetAbove());
            EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 0; }))
                << "the copy's recolour wrote into a point worker's block it never bound";
        }
        for (int command : {CMD_RESUME, CMD_RECALCULATE, CMD_REDRAW}) {
            SCOPED_TRACE(command);
            HandleMenuCommand(command);
            ASSERT_TRUE(Settles(copy)) << States(copy);
            EXPECT_EQ(0, copy->lastResult);
            EXPECT_GE(copy->task->attractorPointCount, target);
        }
    }
    EXPECT_TRUE(FailureReports::Texts().empty()) << FailureReports::Texts().front();
}
