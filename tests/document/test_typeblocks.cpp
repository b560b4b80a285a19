// The parameter blocks: defaults per type, the factory, copies that share
// arbitrary-precision numbers until written, formula-driven blocks that
// find, compile and apply their formulas (with the shipped formula folder
// loaded), copies that compile their own formulas and survive their
// source, and layered copies; the kind rows' answers per type.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "DocumentTestSupport.h"
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaDefaults.h"
#include "document/FormulaSlot.h"
#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/Layer.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/AttractorFormula.h"
#include "document/TypeParameters.h"
#include "tools/common/MemoryUse.h"

namespace {

class TypeBlocksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        LoadShippedFormulas();
    }
};

bool Is(const BigNumber& b, const char* text)
{
    return b == BigNumber(text);
}

const FormulaSymbol* Stored(const NodeList& list, const char* name)
{
    return static_cast<const FormulaSymbol*>(list.Find(name));
}

TEST_F(TypeBlocksTest, FactoryMakesNoBlockForOldTypes)
{
    Fractal f(FT_PLASMA, 0);
    for (int type : {7, 11, 12, 13, 20, -1})
        EXPECT_EQ(f.CreateTypeParameters(type, 0), nullptr) << type;
}

// What the code outside the types asks of each row: a wrong flag moves a
// type into another's branch (a layered zoom, a ray-traced buffer, an
// alpha channel). An old code has a row that can do nothing.
TEST_F(TypeBlocksTest, KindRowsAnswerPerType)
{
    const struct {
        int type;
        const char *name, *defaultName, *help;
        const char* can;   // L layered, A alpha, C camera, G OpenGL, R own renderer, F formula slots,
                           // T transformations, I image, P recolour, H height field, D 24-bit,
                           // Y landscape, W draws itself, O own formula, X pixel by pixel,
                           // K worker threads, B rectangle between animation keys
    } cases[] = {
        {FT_PLASMA, "Plasma", "Plasma", "Fractalwindow", "PHYWOX"},
        {FT_DYNAMICSYSTEM, "Dynamic System", "DynamicSystem", "Fractalwindow", "W"},
        {FT_LSYSTEM, "LSystem", "LSystem", "Fractalwindow", "PW"},
        {FT_IFS, "IFS", "IFS", "Fractalwindow", "PW"},
        {FT_ESCAPETIME, "Escapetime", "Escapetime", "Fractal Window - Escapetime", "AFTPHDXB"},
        {FT_LAYERED, "Layered", "Layered Fractal", "Fractalwindow", "LPDB"},
        {FT_QUATERNION, "Quaternion", "Quaternion", "Fractal Window - Quaternion", "CRFTPDKB"},
        {FT_IMAGE, "Image", nullptr, "Fractalwindow", "IP"},
        {FT_ATTRACTOR, "Attractor", "Attractor", "Fractal Window - Attractor", "CGFPDK"},
        {7, "", nullptr, "Fractalwindow", ""},
    };
    const char letters[] = "LACGRFTIPHDYWOXKB";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const FractalKind& k = KindOf(c.type);
        EXPECT_STREQ(k.name, c.name);
        EXPECT_STREQ(k.defaultName, c.defaultName);
        EXPECT_STREQ(k.helpTopic, c.help);
        const bool flags[] = {k.layered,     k.alphaChannel, k.cameraAndLights, k.openGLView,
                              k.ownRenderer, k.formulaSlots, k.transformations, k.image,
                              k.recolourWithoutRecalculation, k.heightField, k.trueColour,
                              k.landscape,   k.drawn,        k.ownFormula,      k.pixelwise,
                              k.workers,     k.rectangleKeys};
        for (int i = 0; i < 17; ++i)
            EXPECT_EQ(flags[i], strchr(c.can, letters[i]) != nullptr) << letters[i];
    }
    Fractal layered(FT_LAYERED, 0);
    EXPECT_TRUE(IsLayered(&layered));
    EXPECT_FALSE(IsLayered(nullptr));
    EXPECT_EQ(TransformationList(&layered), nullptr);
    Fractal quaternion(FT_QUATERNION, 0);
    EXPECT_EQ(TransformationList(&quaternion), &TypeParameters<QuaternionParameters>(&quaternion)->transformations);

    // A table of the types' own handlers gives the row of the fractal's type.
    const struct {
        int type;
        char mark;
    } handlers[] = {{FT_QUATERNION, 'q'}, {FT_LAYERED, 'l'}};
    EXPECT_EQ(TypeRowOf(handlers, &quaternion), &handlers[0]);
    EXPECT_EQ(TypeRowOf(handlers, &layered), &handlers[1]);
    Fractal image(FT_IMAGE, 0);
    EXPECT_EQ(TypeRowOf(handlers, &image), nullptr);
    EXPECT_EQ(TypeRowOf(handlers, nullptr), nullptr);

    // The formula slots by place: iteration, inside (the one colouring), outside.
    Fractal escape(FT_ESCAPETIME, 0), attractor(FT_ATTRACTOR, 0), plasma(FT_PLASMA, 0);
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(&escape);
    QuaternionParameters* q = TypeParameters<QuaternionParameters>(&quaternion);
    AttractorParameters* a = TypeParameters<AttractorParameters>(&attractor);
    const struct {
        const Fractal* fractal;
        const FormulaSlot* places[4];   // FS_ITERATION, FS_INSIDE, FS_OUTSIDE, one past
    } slots[] = {
        {&escape, {&e->iteration, &e->inside, &e->outside, nullptr}},
        {&quaternion, {&q->iteration, &q->colouring, nullptr, nullptr}},
        {&attractor, {nullptr, &a->colouring, nullptr, nullptr}},
        {&plasma, {nullptr, nullptr, nullptr, nullptr}},
        {&layered, {nullptr, nullptr, nullptr, nullptr}},
        {nullptr, {nullptr, nullptr, nullptr, nullptr}},
    };
    for (const auto& c : slots)
        for (int place = -1; place <= 3; ++place)
            EXPECT_EQ(FormulaSlotAt(c.fractal, place), place < 0 ? nullptr : c.places[place]) << place;

    // The other places a type keeps what outside code asks for.
    EXPECT_EQ(FormulaMapList(&attractor), &a->formulas);
    EXPECT_EQ(FormulaMapList(&quaternion), nullptr);
    EXPECT_EQ(SelectedTransformation(&escape), &e->selectedTransformation);
    EXPECT_EQ(SelectedTransformation(&quaternion), nullptr);
    Fractal ifs(FT_IFS, 0), lsystem(FT_LSYSTEM, 0);
    EXPECT_EQ(DefinitionName(&ifs), TypeParameters<IFSParameters>(&ifs)->Formula);
    EXPECT_EQ(DefinitionName(&lsystem), TypeParameters<LSystemParameters>(&lsystem)->Formula);
    EXPECT_EQ(DefinitionName(&plasma), nullptr);
    EXPECT_EQ(TypeOfFormulaKind(SK_PLANE), FT_ESCAPETIME);
    EXPECT_EQ(TypeOfFormulaKind(SK_QUATERNION), FT_QUATERNION);
    EXPECT_EQ(TypeOfFormulaKind(SK_ATTRACTOR), FT_ATTRACTOR);
}

TEST_F(TypeBlocksTest, PlainBlockDefaults)
{
    const struct {
        int type;
        const char *left, *top, *right, *bottom;
    } cases[] = {
        {FT_PLASMA, "-0.8", "0.6", "0.8", "-0.6"}, {FT_DYNAMICSYSTEM, "-25", "54", "25", "3"},
        {FT_LSYSTEM, "-5", "5", "5", "-5"},        {FT_IFS, "-5", "11", "5", "-1"},
        {FT_LAYERED, "0", "0", "0", "0"},          {FT_IMAGE, "0", "0", "0", "0"},
    };
    for (const auto& c : cases) {
        Fractal f(c.type, 0);
        const ViewParameters* v = f.typeParameters;
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(Is(v->TopLeftR, c.left) && Is(v->TopLeftI, c.top)) << c.type;
        EXPECT_TRUE(Is(v->BottomRightR, c.right) && Is(v->BottomRightI, c.bottom)) << c.type;
        EXPECT_EQ(v->Stretch, 0);
        EXPECT_EQ(v->InvRadius, 1.0);
        EXPECT_EQ(v->ColormodeSpeed, 1.0);
    }
    Fractal l(FT_LSYSTEM, 0);
    EXPECT_EQ(TypeParameters<LSystemParameters>(&l)->MaxIter, 3);
    EXPECT_STREQ(TypeParameters<LSystemParameters>(&l)->Formula, "Koch1");
    Fractal i(FT_IFS, 0);
    EXPECT_EQ(TypeParameters<IFSParameters>(&i)->MaxIter, 10000);
    EXPECT_STREQ(TypeParameters<IFSParameters>(&i)->Formula, "Fern");
    Fractal p(FT_PLASMA, 0);
    EXPECT_EQ(TypeParameters<PlasmaParameters>(&p)->Seed, 1000);
    EXPECT_EQ(TypeParameters<PlasmaParameters>(&p)->Passes, 2);
}

// Copies share their corner numbers until one of them writes.
TEST_F(TypeBlocksTest, PlasmaCopiesShareNumbersUntilWritten)
{
    Fractal a(FT_PLASMA, 0);
    Fractal b(a);
    EXPECT_EQ(a.typeParameters->TopLeftR.Handle(), b.typeParameters->TopLeftR.Handle());
    b.typeParameters->TopLeftR *= BigNumber("0.5");
    EXPECT_TRUE(Is(a.typeParameters->TopLeftR, "-0.8"));
    EXPECT_TRUE(Is(b.typeParameters->TopLeftR, "-0.4"));
}

// The shipped Mandelbrot brings no view or maxiter of its own: the block
// gets the defaults; its parameter gets the formula's default.
TEST_F(TypeBlocksTest, EscapetimeAppliesFormulaDefaults)
{
    Fractal f(FT_ESCAPETIME, 0);
    const EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(&f);
    EXPECT_STREQ(b->iteration.fileName, "Spiralix.sfm");
    EXPECT_STREQ(b->iteration.entryName, "Mandelbrot");
    EXPECT_NE(b->iteration.holder->word, 0);
    EXPECT_TRUE(Is(b->TopLeftR, "-2") && Is(b->BottomRightR, "2"));
    EXPECT_TRUE(Is(b->TopLeftI, "1.5") && Is(b->BottomRightI, "-1.5"));
    EXPECT_EQ(b->MaxIter, 150);
    EXPECT_EQ(b->Periodicity, 3);
    EXPECT_EQ(b->Passes, 2);
    EXPECT_EQ(b->Eliminate, 2);
    EXPECT_STREQ(g_PassNames[b->Passes], "3 Passes");
    EXPECT_STREQ(g_EliminateNames[b->Eliminate], "Each Pass");
    EXPECT_EQ(b->inside.fileName[0], 0);
    EXPECT_EQ(b->insideColouring.Mapping, 0);
    EXPECT_EQ(b->outsideColouring.Mapping, 1);
    EXPECT_EQ(b->outsideColouring.SolidOpacity, 255);
    const FormulaSymbol* bailout = Stored(b->iteration.parameters, "bailout");
    ASSERT_NE(bailout, nullptr);
    EXPECT_EQ(bailout->value[0], 4.0);
}

// A formula's own view, maxiter and periodicity replace the defaults, and
// its parameters get their defaults, complex ones both parts.
TEST_F(TypeBlocksTest, FormulaDefaultsPlaceTheView)
{
    Fractal f(FT_ESCAPETIME, 0);
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(&f);
    b->iteration.holder->SetSource(
        "Centred {\nparameter complex Seed;\n\tvoid init(void)\n\t{\n\t\tz=Seed;\n\t}\n"
        "\tvoid loop(void)\n\t{\n\t\tz=z*z+pixel;\n\t}\n\tbool bailout(void)\n\t{\n\t\treturn(|z|<4);\n\t}\n"
        "\tvoid description(void)\n\t{\n\t\tthis.center = (-0.5, 0);\n\t\tthis.magn = 2;\n"
        "\t\tthis.maxiter = 250;\n\t\tthis.periodicity = 0;\n\t\tSeed.default = (0.25, -0.5);\n\t}\n}\n");
    ASSERT_EQ(CompileHolder(b->iteration.holder, &f, "Centred", SlotFormulaSubKind(FT_ESCAPETIME)), 1);
    ApplyFormulaDefaults(b, &f, 1, 1);
    EXPECT_TRUE(Is(b->TopLeftR, "-1.5") && Is(b->BottomRightR, "0.5"));
    EXPECT_TRUE(Is(b->TopLeftI, "0.75") && Is(b->BottomRightI, "-0.75"));
    EXPECT_EQ(b->MaxIter, 250);
    EXPECT_EQ(b->Periodicity, 0);
    const FormulaSymbol* seed = Stored(b->iteration.parameters, "Seed");
    ASSERT_NE(seed, nullptr);
    EXPECT_EQ(seed->value[0], 0.25);
    EXPECT_EQ(seed->value[1], -0.5);
}

// Re-applying without reset keeps a stored value of a parameter that
// keeps its name; a value of a name the formula lost is dropped.
TEST_F(TypeBlocksTest, ApplyFormulaParametersKeepsValuesByName)
{
    Fractal f(FT_ESCAPETIME, 0);
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(&f);
    FormulaSymbol* bailout = static_cast<FormulaSymbol*>(b->iteration.parameters.Find("bailout"));
    ASSERT_NE(bailout, nullptr);
    bailout->value[0] = 9;
    FormulaSymbol* stale = new FormulaSymbol();
    stale->SetName("Gone");
    b->iteration.parameters.Append(stale);
    ApplyFormulaParameters(&f, &b->iteration.parameters, &b->iteration.functions, b->iteration.holder, 0);
    EXPECT_EQ(Stored(b->iteration.parameters, "bailout")->value[0], 9.0);
    EXPECT_EQ(b->iteration.parameters.Find("Gone"), nullptr);
    // The stored order follows the formula.
    EXPECT_STREQ(b->iteration.parameters.GetHead()->name, "bailout");
    ApplyFormulaDefaults(b, &f, 1, 1);
    EXPECT_EQ(Stored(b->iteration.parameters, "bailout")->value[0], 4.0);
}

TEST_F(TypeBlocksTest, QuaternionDefaults)
{
    Fractal f(FT_QUATERNION, 0);
    const QuaternionParameters* q = TypeParameters<QuaternionParameters>(&f);
    EXPECT_STREQ(q->iteration.entryName, "Hybrid");
    EXPECT_NE(q->iteration.holder->word, 0);
    EXPECT_EQ(q->MaxIter, 15);
    EXPECT_STREQ(q->colouring.fileName, "Quaternions.scl");
    EXPECT_STREQ(q->colouring.entryName, "SX_None");
    EXPECT_EQ(q->Obs_z, -3.0);
    EXPECT_EQ(q->top_y, 1.0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(q->lights.enabled[i], i == 0 ? 1 : 0);
    EXPECT_EQ(q->lights.position[0][0], 1000);
    EXPECT_EQ(q->lights.position[0][2], -1000);
    EXPECT_EQ(q->lights.colour[3][1], 255);
    EXPECT_EQ(q->saturation[0], 0.5);
    EXPECT_EQ(q->saturation2[0], 1.0);
    EXPECT_EQ(q->AOSamples, 50);
    EXPECT_EQ(q->FogExp, 0.8);
    EXPECT_TRUE(Is(q->TopLeftR, "0") && Is(q->BottomRightI, "0"));
    EXPECT_EQ(Stored(q->iteration.parameters, "bailout")->value[0], 16.0);
}

TEST_F(TypeBlocksTest, AttractorDefaults)
{
    Fractal f(FT_ATTRACTOR, 0);
    const AttractorParameters* a = TypeParameters<AttractorParameters>(&f);
    ASSERT_EQ(a->formulas.Count(), 1);
    const AttractorFormula* formula = static_cast<const AttractorFormula*>(a->formulas.GetHead());
    EXPECT_EQ(a->currentFormula, formula);
    const AttractorTransformation* t = static_cast<const AttractorTransformation*>(formula->transformations.GetHead());
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->fileName, "AttractorConstructor.sfm");
    EXPECT_STREQ(t->entryName, "geometry");
    EXPECT_STREQ(a->colouring.entryName, "Attractor_Default");
    EXPECT_EQ(a->RenderMode, 3);
    EXPECT_EQ(a->PreviewPixels, 20000);
    EXPECT_EQ(a->lights.position[0][2], 1000);
    EXPECT_EQ(a->WhiteLevel, 255.0);
    EXPECT_EQ(a->rebuildPoints, 1);
    EXPECT_EQ(a->displayList, 0u);
}

// Deleting the source leaves the copy's formulas whole: each holder has
// its own source text and compile.
TEST_F(TypeBlocksTest, FormulaCopiesSurviveTheirSource)
{
    for (int type : {FT_ESCAPETIME, FT_QUATERNION, FT_ATTRACTOR}) {
        SCOPED_TRACE(type);
        Fractal* source = new Fractal(type, 0);
        Fractal* copy = new Fractal(*source);
        const FormulaHolder* sourceHolder = nullptr;
        const FormulaHolder* copyHolder = nullptr;
        if (type == FT_ESCAPETIME) {
            sourceHolder = TypeParameters<EscapetimeParameters>(source)->iteration.holder;
            copyHolder = TypeParameters<EscapetimeParameters>(copy)->iteration.holder;
            EXPECT_EQ(TypeParameters<EscapetimeParameters>(copy)->owner, copy);
        } else if (type == FT_QUATERNION) {
            sourceHolder = TypeParameters<QuaternionParameters>(source)->iteration.holder;
            copyHolder = TypeParameters<QuaternionParameters>(copy)->iteration.holder;
        } else {
            AttractorParameters* a = TypeParameters<AttractorParameters>(copy);
            EXPECT_EQ(a->currentFormula, a->formulas.GetHead());
            EXPECT_EQ(a->displayList, 0u);
            const AttractorTransformation* t = static_cast<const AttractorTransformation*>(
                static_cast<AttractorFormula*>(a->formulas.GetHead())->transformations.GetHead());
            EXPECT_EQ(t->owner, copy);
            copyHolder = t->holder;
            sourceHolder = static_cast<const AttractorTransformation*>(
                               static_cast<AttractorFormula*>(
                                   TypeParameters<AttractorParameters>(source)->formulas.GetHead())
                                   ->transformations.GetHead())
                               ->holder;
        }
        ASSERT_NE(copyHolder, nullptr);
        EXPECT_NE(copyHolder, sourceHolder);
        EXPECT_NE(copyHolder->text, sourceHolder->text);
        ASSERT_NE(copyHolder->text, nullptr);
        std::string text = copyHolder->text;
        EXPECT_EQ(text, sourceHolder->text);
        if (type == FT_ESCAPETIME) {
            EXPECT_EQ(copyHolder->word, sourceHolder->word);
        }
        delete source;
        EXPECT_EQ(std::string(copyHolder->text), text);
        delete copy;
    }
}

// The iteration formula's holder of a formula-driven fractal (an
// attractor's first transformation).
FormulaHolder* IterationHolder(Fractal* f)
{
    if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))
        return e->iteration.holder;
    if (QuaternionParameters* q = TypeParameters<QuaternionParameters>(f))
        return q->iteration.holder;
    AttractorParameters* a = TypeParameters<AttractorParameters>(f);
    return static_cast<AttractorTransformation*>(
               static_cast<AttractorFormula*>(a->formulas.GetHead())->transformations.GetHead())
        ->holder;
}

std::string Names(const NodeList& list)
{
    std::string names;
    for (ListNode* n = list.GetHead(); n; n = n->next)
        names += std::string(n->name) + " ";
    return names;
}

// A fractal made or copied lets go of what its formulas' compiles left
// (most of what an unshown fractal or a layer holds), and the first reader
// of the tables gets them as a fresh compile of the same formula makes
// them: a reader that found them empty would drop every stored value and
// show no parameter rows.
TEST_F(TypeBlocksTest, FormulaTablesComeBackForTheirFirstReader)
{
    for (int type : {FT_ESCAPETIME, FT_QUATERNION, FT_ATTRACTOR}) {
        SCOPED_TRACE(type);
        Fractal made(type, 0);
        Fractal copy(made);
        for (Fractal* f : {&made, &copy}) {
            FormulaHolder* holder = IterationHolder(f);
            ASSERT_EQ(holder->word, 1);
            EXPECT_EQ(holder->compiler->symbols.GetHead(), nullptr);
            FormulaHolder fresh(holder->compiler->kind);
            fresh.SetSource(holder->text);
            ASSERT_EQ(CompileHolder(&fresh, f, "fresh", SlotFormulaSubKind(type)), 1);
            ASSERT_NE(fresh.compiler->symbols.GetHead(), nullptr);

            EXPECT_EQ(CompileTables(holder, f), holder->compiler);
            EXPECT_EQ(holder->word, 1);
            EXPECT_EQ(Names(holder->compiler->symbols), Names(fresh.compiler->symbols));
            EXPECT_EQ(Names(holder->compiler->funcParameters), Names(fresh.compiler->funcParameters));
            // Asked again, the tables are kept, not compiled anew.
            const ListNode* first = holder->compiler->symbols.GetHead();
            EXPECT_EQ(CompileTables(holder, f), holder->compiler);
            EXPECT_EQ(holder->compiler->symbols.GetHead(), first);
        }
    }
    // The defaults read the tables made again: the stored values stay.
    for (int type : {FT_ESCAPETIME, FT_QUATERNION}) {
        SCOPED_TRACE(type);
        Fractal f(type, 0);
        FormulaSlot& slot = type == FT_ESCAPETIME ? TypeParameters<EscapetimeParameters>(&f)->iteration
                                                  : TypeParameters<QuaternionParameters>(&f)->iteration;
        FormulaSymbol* bailout = static_cast<FormulaSymbol*>(slot.parameters.Find("bailout"));
        ASSERT_NE(bailout, nullptr);
        bailout->value[0] = 9;
        const std::string before = Names(slot.parameters);
        ApplyFormulaParameters(&f, &slot.parameters, &slot.functions, slot.holder, 0);
        EXPECT_EQ(Names(slot.parameters), before);
        EXPECT_EQ(Stored(slot.parameters, "bailout")->value[0], 9.0);
    }
}

// What a new fractal of a formula-driven type holds on the heap (a mean
// over a few, after one that fills the shared caches): the compiles'
// tables are made only when read, so a layer read from a file costs about
// what its block and its formulas' sources do.
TEST_F(TypeBlocksTest, NewFormulaFractalsHoldLittle)
{
    const struct {
        int type;
        double boundKb;   // measured 64, 63 and 94 kB; 103, 101 and 297 with the tables kept
    } cases[] = {{FT_ESCAPETIME, 75}, {FT_QUATERNION, 75}, {FT_ATTRACTOR, 110}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        delete new Fractal(c.type, 0);
        const int count = 5;
        const double before = HeapBytesInUse();
        std::vector<Fractal*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(new Fractal(c.type, 0));
        const double kb = (HeapBytesInUse() - before) / count / 1024;
        for (Fractal* f : made)
            delete f;
        EXPECT_LT(kb, c.boundKb);
        EXPECT_GT(kb, 10);
    }
}

TEST_F(TypeBlocksTest, EscapetimeCopyKeepsValuesAndParameters)
{
    Fractal source(FT_ESCAPETIME, 0);
    EscapetimeParameters* s = TypeParameters<EscapetimeParameters>(&source);
    s->MaxIter = 1234;
    s->outsideColouring.Density = 2.5;
    s->TopLeftR = BigNumber("-1.00000000000000000000000001");
    static_cast<FormulaSymbol*>(s->iteration.parameters.Find("bailout"))->value[0] = 7;
    Fractal copy(source);
    const EscapetimeParameters* c = TypeParameters<EscapetimeParameters>(&copy);
    EXPECT_EQ(c->MaxIter, 1234);
    EXPECT_EQ(c->outsideColouring.Density, 2.5);
    EXPECT_EQ(c->TopLeftR.Handle(), s->TopLeftR.Handle());
    EXPECT_EQ(Stored(c->iteration.parameters, "bailout")->value[0], 7.0);
    EXPECT_EQ(c->selectedTransformation, nullptr);
    EXPECT_EQ(c->viewState[0][1], -1);
    EXPECT_EQ(c->viewState[1][5], 2);
}

TEST_F(TypeBlocksTest, LayeredCopyCopiesItsLayers)
{
    Fractal* source = new Fractal(FT_LAYERED, 0);
    LayeredParameters* block = TypeParameters<LayeredParameters>(source);
    for (int i = 0; i < 2; ++i) {
        Layer* layer = new Layer();
        layer->SetName(i ? "second" : "first");
        layer->opacity = 40 + i;
        layer->fractal = new Fractal(FT_PLASMA, 0);
        layer->fractal->kind = NODE_KIND_LAYER;
        layer->fractal->baseFractal = source;
        layer->fractal->layer = layer;
        block->layers.Append(layer);
    }
    Fractal* copy = new Fractal(*source);
    delete source;
    const LayeredParameters* c = TypeParameters<LayeredParameters>(copy);
    ASSERT_EQ(c->layers.Count(), 2);
    EXPECT_EQ(c->currentLayer, -1);
    int i = 0;
    for (ListNode* n = c->layers.GetHead(); n; n = n->next, ++i) {
        const Layer* layer = static_cast<const Layer*>(n);
        EXPECT_STREQ(layer->name, i ? "second" : "first");
        EXPECT_EQ(layer->opacity, 40 + i);
        ASSERT_NE(layer->fractal, nullptr);
        EXPECT_EQ(layer->fractal->baseFractal, copy);
        EXPECT_EQ(layer->fractal->layer, layer);
        EXPECT_EQ(layer->fractal->kind, NODE_KIND_LAYER);
        EXPECT_TRUE(IsLiveFractal(layer->fractal));
    }
    delete copy;
}

}  // namespace
