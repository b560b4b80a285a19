// The compiler's slots as the program binds them: an image parameter gets
// its texture's pixels, values the formulas wrote back reach the fractal's
// own parameter lists (only active transformations, every attractor
// formula), an attractor's data block is bound with its fractal's values
// at compile time, and every kind's block gets the noise tables. Unbound,
// each of these silently did nothing.
#include <gtest/gtest.h>

#include <math.h>
#include <png.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/EngineBindings.h"
#include "document/FormulaInstance.h"
#include "calc/Textures.h"
#include "compiler/FormulaSymbol.h"
#include "compiler/NoiseTables.h"
#include "compiler/ParameterTransfer.h"
#include "compiler/Predefined.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "document/AttractorFormula.h"
#include "fractals/attractor/AttractorBlock.h"
#include "fractals/attractor/AttractorProgram.h"

namespace {

FormulaSymbol* AddReal(NodeList* list, const char* name, int offset, double value)
{
    FormulaSymbol* s = new FormulaSymbol();
    s->SetName(name);
    s->symbolClass = SYM_PARAMETER;
    s->dataType = DT_REAL;
    s->precision = PREC_DOUBLE;
    s->dataOffset = offset;
    s->value[0] = value;
    s->writeBack = 1;
    list->Append(s);
    return s;
}

struct Block {
    alignas(16) uint8_t bytes[4096];
    Block() { memset(bytes, 0, sizeof bytes); }
    uint8_t* Base() { return bytes + 1024; }
    void Put(int offset, double v) { memcpy(Base() + offset, &v, 8); }
};

class CompilerBindings : public ::testing::Test {
protected:
    void SetUp() override { BindCompilerHooks(); }
};

// A 2 x 2 grey PNG with the given levels, rows top first.
std::string WriteGreyPng(const char* name, const uint8_t levels[4])
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + name;
    FILE* file = fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, 2, 2, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < 2; y++) {
        uint8_t row[6];
        for (int x = 0; x < 2; x++)
            memset(row + 3 * x, levels[2 * y + x], 3);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return path;
}

}  // namespace

// The parameter names its image file; storing the values into a block
// (as a calculation does before it runs the formula) fills the array with
// the image's pixels, row by row.
TEST_F(CompilerBindings, ImageParameterGetsItsTexturesPixels)
{
    const uint8_t levels[4] = {10, 60, 120, 250};
    std::string path = WriteGreyPng("spx_image_parameter.png", levels);

    NodeList parameters, compiled;
    parameters.SetIndexes(NL_INDEX_NAME);
    compiled.SetIndexes(NL_INDEX_NAME);
    for (NodeList* list : {&parameters, &compiled}) {
        FormulaSymbol* s = new FormulaSymbol();
        s->SetName("picture");
        s->symbolClass = SYM_PARAMETER;
        s->dataType = DT_PREDEFINED_ARRAY;
        s->precision = DT_REAL;
        s->elementPrecision = PREC_DOUBLE;
        s->dataOffset = 16;
        s->value[0] = 2;
        s->dimensions[0] = s->dimensions[1] = 2;
        list->Append(s);
    }
    FormulaSymbol* picture = static_cast<FormulaSymbol*>(parameters.GetHead());
    picture->enumList = new GrowBuffer((int)path.size() + 1);
    memcpy(picture->enumList->GetData(), path.c_str(), path.size() + 1);

    Block block;
    ASSERT_EQ(0, storeParameterValues(block.Base(), &parameters, &compiled, nullptr, 1, nullptr, true, false));
    uint8_t* array;
    memcpy(&array, block.Base() + 16, sizeof array);
    ASSERT_NE(nullptr, array) << "the image parameter was left without its array";
    for (int k = 0; k < 4; k++) {
        double element;
        memcpy(&element, array + 64 + 8 * k, 8);
        EXPECT_EQ((double)(float)(levels[k] / 255.0), element) << "pixel " << k;
    }

    VirtualFree(array, 0, MEM_RELEASE);
    ReleaseTextureUser(nullptr, 1, nullptr);
    PurgeUnusedTextures();
    DeleteAllNodes(&parameters);
    DeleteAllNodes(&compiled);
    DeleteFileA(path.c_str());
}

// An escape-time fractal: its formula slots read the main blocks, its
// active transformations the transformation blocks; an inactive one keeps
// its value.
TEST_F(CompilerBindings, WrittenBackValuesReachTheEscapeTimeFractal)
{
    Fractal fractal(FT_ESCAPETIME, 0);
    EscapetimeParameters* parameters = TypeParameters<EscapetimeParameters>(&fractal);
    ASSERT_NE(nullptr, parameters);
    FormulaSymbol* outside = AddReal(&parameters->outside.parameters, "spx_bailout", 16, 1);
    FormulaInstance* active = new FormulaInstance(&fractal, "Active", "Test.str");
    FormulaInstance* inactive = new FormulaInstance(&fractal, "Inactive", "Test.str");
    inactive->active = 0;
    parameters->transformations.Append(active);
    parameters->transformations.Append(inactive);
    FormulaSymbol* shift = AddReal(&active->parameters, "shift", 32, 1);
    FormulaSymbol* idle = AddReal(&inactive->parameters, "idle", 48, 1);

    Block main, transformation;
    main.Put(16, 2);
    transformation.Put(32, 3);
    transformation.Put(48, 4);
    uint8_t* blocks[] = {main.Base(), nullptr};
    uint8_t* transformationBlocks[] = {transformation.Base(), nullptr};
    EXPECT_TRUE(HandleWritebackParametersEscape(transformationBlocks, blocks, 0, &fractal));
    EXPECT_EQ(2, outside->value[0]);
    EXPECT_EQ(3, shift->value[0]);
    EXPECT_EQ(1, idle->value[0]);
}

// An attractor hands over its parameter block: the colouring formula and
// every transformation of every attractor formula read the workers' blocks.
TEST_F(CompilerBindings, WrittenBackValuesReachEveryAttractorFormula)
{
    Fractal fractal(FT_ATTRACTOR, 0);
    AttractorParameters* parameters = TypeParameters<AttractorParameters>(&fractal);
    ASSERT_NE(nullptr, parameters);
    FormulaSymbol* colouring = AddReal(&parameters->colouring.parameters, "spx_density", 16, 1);
    AttractorFormula* formula = new AttractorFormula();
    parameters->formulas.Append(formula);
    AttractorTransformation* first = new AttractorTransformation(formula);
    AttractorTransformation* second = new AttractorTransformation(formula);
    formula->transformations.Append(first);
    formula->transformations.Append(second);
    FormulaSymbol* a = AddReal(&first->parameters, "a", 32, 1);
    FormulaSymbol* b = AddReal(&second->parameters, "b", 48, 1);

    Block worker;
    worker.Put(16, 5);
    worker.Put(32, 6);
    worker.Put(48, 7);
    uint8_t* blocks[] = {worker.Base(), nullptr};
    EXPECT_TRUE(HandleWritebackParameters(blocks, 0, parameters));
    EXPECT_EQ(5, colouring->value[0]);
    EXPECT_EQ(6, a->value[0]);
    EXPECT_EQ(7, b->value[0]);
}

// The compile-time binding of an attractor fills the block from its
// fractal: the image size, the number of formulas that are not hidden,
// and the small integers below the base that compiled code loads.
TEST_F(CompilerBindings, AttractorBlockIsBoundFromItsFractal)
{
    Fractal fractal(FT_ATTRACTOR, 0);
    AttractorParameters* parameters = TypeParameters<AttractorParameters>(&fractal);
    ASSERT_NE(nullptr, parameters);
    AttractorFormula* hidden = new AttractorFormula();
    hidden->flags = ATTRACTOR_FORMULA_HIDDEN;
    parameters->formulas.Append(new AttractorFormula());
    parameters->formulas.Append(hidden);
    int visible = 0;
    for (ListNode* n = parameters->formulas.GetHead(); n; n = n->next)
        visible += !(static_cast<AttractorFormula*>(n)->flags & ATTRACTOR_FORMULA_HIDDEN);

    Block block;
    g_BindAttractorVariables(&fractal, block.Base(), nullptr);
    int32_t formulas, width;
    memcpy(&formulas, block.Base() + AV_NUM_TRAFOS, 4);
    memcpy(&width, block.Base() + AV_WIDTH, 4);
    EXPECT_EQ(visible, formulas);
    EXPECT_EQ(fractal.header->Width * (parameters->Oversample + 1), width);
    EXPECT_GT(width, 0);
    int16_t one;
    memcpy(&one, block.Base() - 4, 2);
    EXPECT_EQ(1, one) << "the small integers below the base";
}

// Every kind of formula receives the one set of noise tables in the four
// words from __G_perlinP on: the permutation, the 3D gradients, the hash
// and the 1D gradients, built when the calculation engine is bound (the
// tools and tests start no program). A kind bound with null words, or
// with tables of its own, gave formulas other noise or none.
TEST_F(CompilerBindings, EveryFormulaKindReceivesTheNoiseTables)
{
    const void* const tables[4] = {NoisePermutation, NoiseGradient3, NoiseHash, NoiseGradient1};
    const float* g = NoiseGradient3[0];
    EXPECT_NEAR(1.0, sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]), 1e-6) << "the tables were not built";
    const struct {
        int type;
        void (*bind)(Fractal* fractal, uint8_t* base);
    } kinds[] = {
        {FT_ESCAPETIME, [](Fractal* f, uint8_t* base) { g_BindPredefinedVariables(f, base, nullptr); }},
        {FT_QUATERNION, [](Fractal* f, uint8_t* base) { g_BindQuaternionVariables(f, base, nullptr); }},
        {FT_ATTRACTOR, [](Fractal* f, uint8_t* base) { g_BindAttractorVariables(f, base, nullptr); }},
    };
    for (const auto& kind : kinds) {
        Fractal fractal(kind.type, 0);
        Block block;
        kind.bind(&fractal, block.Base());
        const void* words[4];
        memcpy(words, block.Base() + 1076, sizeof words);
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(tables[k], words[k]) << "type " << kind.type << ", word " << k;
    }
}
