// The keys of older entries and of Fractint's files: the chain's conditions
// (which keys are consumed, ignored or handed back per entry kind), the
// formula parameters they set, Fractint's colour string, CORNERS with a
// third corner, center-mag, PARAMS and FUNCTION, and the values each key's
// writer writes, read through the whole entry reader.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/TypeParameters.h"
#include "tests/document/DocumentTestSupport.h"
#include "app/Application.h"
#include "document/FormulaInstance.h"
#include "document/colour/Palette.h"
#include "compiler/FormulaSymbol.h"
#include "compiler/ParameterTransfer.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/ViewGeometry.h"
#include "files/entry/BaseKeys.h"
#include "foundation/Messages.h"
#include "formulas/FormulaLoader.h"
#include "tests/files/EntryTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/TestData.h"

namespace {

// These numbers go to ReadOldKeys as the old type. FRACTINT is -1 and, in Read, also turns on the
// separate Fractint flag, so the two arguments cannot disagree in tests that go through the
// fixture.
enum { OLD_JULIA24 = 0, OLD_MANDEL24 = 1, OLD_JULIA = 2, OLD_MANDEL = 3, OLD_LYAPUNOV = 5, OLD_BIFURCATION = 7,
       FRACTINT = -1 };

// Adds a bare parameter symbol under the given name. The type matters to the tests: PARAMS spends
// a different number of values on a complex, a real and a quaternion parameter.
void AddParameter(NodeList& list, const char* name, int type)
{
    FormulaSymbol* s = new FormulaSymbol();
    s->SetName(name);
    s->dataType = type;
    s->symbolClass = SYM_PARAMETER;
    list.Append(s);
}

// A missing parameter gives -999 instead of a null dereference, so a wrong name shows up as a
// failed comparison. For this to work, -999 must stay out of the values the tests expect.
double Value(NodeList& list, const char* name, int component = 0)
{
    FormulaSymbol* s = static_cast<FormulaSymbol*>(list.Find(name));
    return s ? s->value[component] : -999;
}

// An escape-time fractal whose three slots declare the parameters the
// keys address, without compiling anything.
class OldKeys : public ::testing::Test {
protected:
    // Builds the three parameter lists by hand. A key can only be checked here if the parameter it
    // addresses is declared below, because Value looks it up by name.
    void SetUp() override
    {
        PrepareDocumentModel();
        block = TypeParameters<EscapetimeParameters>(&f);
        NodeList* slots[3] = {&block->iteration.parameters, &block->inside.parameters, &block->outside.parameters};
        // Empties whatever the new fractal already holds in the three slots, so that a later Find
        // meets just the symbols added here and no second one of the same name.
        for (NodeList* l : slots)
            l->DeleteAllNodes();
        // These names are declared in all three slots, which lets the tests tell which slots a key
        // reaches. RESET, for instance, is checked in each of the three.
        const char* reals[] = {"version", "bailout", "bailin", "CMType", "CMSpeed", "CMAccel", "filter",
                               "factor1", "smooth", "bSolid"};
        for (NodeList* l : slots)
            for (const char* name : reals)
                AddParameter(*l, name, DT_REAL);
        const char* formulaReals[] = {"bailouttest", "testCyc", "testFin", "testInf", "start", "settle", "A",
                                      "sequence", "shift", "iShift", "fractaltype"};
        for (const char* name : formulaReals)
            AddParameter(block->iteration.parameters, name, DT_REAL);
        // Complex parameters have a second component, which the PARAMS test reads with component
        // 1. Declared as real, they could not show where an imaginary part went.
        const char* formulaComplex[] = {"julparm", "perturb", "iterparm2", "criticalpoint", "d"};
        for (const char* name : formulaComplex)
            AddParameter(block->iteration.parameters, name, DT_COMPLEX);
        // iColorIndex is declared here and again in the inside list below. The two are separate
        // symbols, so OUTSIDE=5 and INSIDE=12 do not share a value.
        const char* outsideReals[] = {"iOutside", "iColorIndex", "outside", "bDecomp", "iDecomp", "slope",
                                      "outsideMult", "iLogmapSetting", "rBiomorphSetting", "coding",
                                      "decompFactor"};
        for (const char* name : outsideReals)
            AddParameter(block->outside.parameters, name, DT_REAL);
        const char* insideReals[] = {"iInside", "iColorIndex", "inside", "insideMult", "bColorChaos",
                                     "chaosFactor"};
        for (const char* name : insideReals)
            AddParameter(block->inside.parameters, name, DT_REAL);
    }

    // Runs one key through ReadOldKeys on the fixture's fractal and returns its verdict: 1 for a
    // consumed key, 0 for one handed back to the caller. Effects of earlier calls stay in f, so
    // the order of calls within a test matters.
    int Read(const char* key, const char* value, int oldType)
    {
        // The value is copied because ReadOldKeys is given a writable buffer and the tests pass
        // literals. snprintf cuts a value after 599 characters, which is far beyond the values
        // used here.
        char buffer[600];
        snprintf(buffer, sizeof buffer, "%s", value);
        return ReadOldKeys(&f, nullptr, key, buffer, oldType, oldType == FRACTINT, -1);
    }

    NodeList& Formula() { return block->iteration.parameters; }
    NodeList& Inside() { return block->inside.parameters; }
    NodeList& Outside() { return block->outside.parameters; }

    Fractal f{FT_ESCAPETIME, 0};
    // Points into f and is not owned. It is set in SetUp and stays valid as long as the fixture's
    // fractal does.
    EscapetimeParameters* block = nullptr;
};

}  // namespace

// MaxIter: Julia24 and Mandel24 counted two more, Fractint one more; the
// current form hands the key to the descriptor reader.
TEST_F(OldKeys, MaxIterByEntryKind)
{
    // The same text, 150, gives 150 - 2 = 148 for Julia24, 150 - 1 = 149 for Fractint and 150 for
    // Lyapunov. The last row is handed back, so the preset 777 must survive.
    const struct {
        int oldType;
        int consumed, expected;
    } cases[] = {{OLD_JULIA24, 1, 148}, {FRACTINT, 1, 149}, {OLD_LYAPUNOV, 1, 150}, {FT_ESCAPETIME, 0, 777}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldType);
        // The preset is renewed for each row, so a key that is handed back can be told from one
        // that writes. The last row leaves 777 in place, and the checks after the loop start from
        // that value.
        block->MaxIter = 777;
        EXPECT_EQ(c.consumed, Read("MaxIter", "150", c.oldType));
        EXPECT_EQ(c.expected, block->MaxIter);
    }
    // Beyond 32 bits, or no whole number: left out, the count kept.
    EXPECT_EQ(1, Read("maxiter", "1e13", OLD_LYAPUNOV));
    EXPECT_EQ(777, block->MaxIter);
    EXPECT_EQ(1, Read("maxiter", "150.5", OLD_LYAPUNOV));
    EXPECT_EQ(777, block->MaxIter);
    EXPECT_EQ(1, Read("maxiter", "lots", OLD_LYAPUNOV));
    EXPECT_EQ(777, block->MaxIter);
}

// Which keys each entry kind consumes (1), hands back (0) or ignores.
TEST_F(OldKeys, ChainConditionsPerEntryKind)
{
    // The rows share one fractal and run in order. The two FINATTRACT rows that are handed back
    // come before the one with y, whose effect is checked after the loop.
    const struct {
        const char* key;
        const char* value;
        int oldType;
        int consumed;
    } cases[] = {
        {"RESET", "2004", FT_ESCAPETIME, 1},    // consumed without effect
        {"PERIODICITY", "1", FT_ESCAPETIME, 1},
        {"ANGLE", "30", FT_ESCAPETIME, 0},      // old entries only
        {"ANGLE", "30", OLD_MANDEL, 1},
        {"Start", "0.5", OLD_MANDEL, 0},        // Lyapunov and Bifurcation only
        {"Start", "0.5", OLD_BIFURCATION, 1},
        {"Chaos", "1", OLD_BIFURCATION, 0},     // Lyapunov only
        {"FINATTRACT", "n", FRACTINT, 0},
        {"FINATTRACT", "0", FRACTINT, 0},
        {"FINATTRACT", "y", FRACTINT, 1},
        {"FUNCTION", "sin", FT_ESCAPETIME, 0},
        {"OUTSIDE", "atan", OLD_LYAPUNOV, 0},   // no tail for Lyapunov
        {"Outsidemult", "2", OLD_JULIA24, 0},   // only the Julia/Mandel tail knows it
        {"Outsidemult", "2", OLD_JULIA, 1},
        {"Biomorphy", "1", OLD_MANDEL, 1},
        {"POTENTIAL", "255/1/200", FT_ESCAPETIME, 1},
        {"BAILOUTEST", "real", FT_ESCAPETIME, 1},
    };
    for (const auto& c : cases) {
        // The trace names key, value and old type, since several rows differ in just one of the
        // three.
        SCOPED_TRACE(std::string(c.key) + "=" + c.value + " old type " + std::to_string(c.oldType));
        EXPECT_EQ(c.consumed, Read(c.key, c.value, c.oldType));
    }
    EXPECT_EQ(1, Value(Formula(), "testCyc"));   // FINATTRACT=y
    EXPECT_EQ(1, Value(Formula(), "testFin"));

    // Other types: the escape-time keys are consumed without effect or
    // handed back.
    Fractal plasma(FT_PLASMA, 0);
    char value[32];
    // The buffer is filled anew before each call because the reader receives it as writable text.
    // Nothing here relies on its contents after a call.
    strcpy(value, "real");
    EXPECT_EQ(1, ReadOldKeys(&plasma, nullptr, "BAILOUTEST", value, FT_PLASMA, false, -1));
    strcpy(value, "atan");
    EXPECT_EQ(0, ReadOldKeys(&plasma, nullptr, "OUTSIDE", value, FT_PLASMA, false, -1));
    strcpy(value, "y");
    EXPECT_EQ(0, ReadOldKeys(&plasma, nullptr, "FINATTRACT", value, FT_PLASMA, false, -1));
}

// Fractint's keys land on the named parameters of the three slots.
TEST_F(OldKeys, FractintKeysSetFormulaParameters)
{
    // The return values are ignored in this test; what counts is where each value lands. RESET
    // must write its version into all three slots, as each formula has its own version parameter.
    Read("RESET", "2004", FRACTINT);
    EXPECT_EQ(2004, Value(Formula(), "version"));
    EXPECT_EQ(2004, Value(Inside(), "version"));
    EXPECT_EQ(2004, Value(Outside(), "version"));

    // A number selects a fixed colour: iOutside becomes 0 and the number goes to iColorIndex. A
    // name such as atan selects a colouring instead and sets iOutside to that name's code, here 6.
    Read("OUTSIDE", "5", FRACTINT);
    EXPECT_EQ(0, Value(Outside(), "iOutside"));
    EXPECT_EQ(5, Value(Outside(), "iColorIndex"));
    Read("OUTSIDE", "atan", FRACTINT);
    EXPECT_EQ(6, Value(Outside(), "iOutside"));
    Read("INSIDE", "bof60", FRACTINT);
    EXPECT_EQ(3, Value(Inside(), "iInside"));

    // One key fans out over two slots. Of 255/820/300, the third part becomes the iteration
    // formula's bailout, the second the slope, and the first arrives as outsideMult reduced by
    // two, 255 - 2 = 253. iOutside changes to 7 to select the matching colouring.
    Read("POTENTIAL", "255/820/300", FRACTINT);
    EXPECT_EQ(7, Value(Outside(), "iOutside"));
    EXPECT_EQ(300, Value(Formula(), "bailout"));
    EXPECT_EQ(820, Value(Outside(), "slope"));
    EXPECT_EQ(253, Value(Outside(), "outsideMult"));

    // Two parameters are involved: the switch bDecomp and the count iDecomp. Setting the count
    // alone would not show that the key also turns decomposition on.
    Read("DECOMP", "256", FRACTINT);
    EXPECT_EQ(1, Value(Outside(), "bDecomp"));
    EXPECT_EQ(256, Value(Outside(), "iDecomp"));
    // Words become numbers for the formula: old is stored as -1 here, and yes for BIOMORPH below
    // as 1.
    Read("LOGMAP", "old", FRACTINT);
    EXPECT_EQ(-1, Value(Outside(), "iLogmapSetting"));
    Read("BIOMORPH", "yes", FRACTINT);
    EXPECT_EQ(1, Value(Outside(), "rBiomorphSetting"));
    // Periodicity is a field of the block and not a formula parameter. The value is not copied: -1
    // is stored as 2.
    Read("PERIODICITY", "-1", FRACTINT);
    EXPECT_EQ(2, block->Periodicity);
    Read("BAILOUTEST", "manr", FRACTINT);
    EXPECT_EQ(6, Value(Formula(), "bailouttest"));
    // The check is on the inside slot, because a bailout has to reach the colouring formulas as
    // well as the iteration formula.
    Read("bailout", "16", FRACTINT);
    EXPECT_EQ(16, Value(Inside(), "bailout"));
}

// The old keyword form: colour-mode keys on the converted JulMand
// colourings or on the Lyapunov/Bifurcation slot, the Lyapunov keys and
// the Julia/Mandel tail.
TEST_F(OldKeys, OldKeywordFormKeys)
{
    // The names are set before the keys are read because the reader goes by them to decide which
    // colouring takes the colour-mode keys. With this pair, both the inside and the outside
    // colouring are written.
    block->inside.SetNames("Spiralix", "Refactor_JulMand8_I", nullptr);
    block->outside.SetNames("Spiralix", "Refactor_JulMand8_O", nullptr);
    Read("ColormodeType", "2", OLD_MANDEL);
    // The type is stored twice in different forms: translated to 9 for the colouring's Mapping,
    // and as the raw 2 in the formula parameter CMType.
    EXPECT_EQ(9, block->insideColouring.Mapping);
    EXPECT_EQ(9, block->outsideColouring.Mapping);
    EXPECT_EQ(2, Value(Inside(), "CMType"));
    Read("ColormodeSpeed", "2.5", OLD_MANDEL);
    // Speed likewise goes to two places: Density of the colouring and the parameter CMSpeed, both
    // with the value as written.
    EXPECT_EQ(2.5, block->insideColouring.Density);
    EXPECT_EQ(2.5, Value(Outside(), "CMSpeed"));

    block->inside.SetNames("Spiralix", "compLyap", nullptr);
    block->outside.SetNames("Spiralix", "compLyap", nullptr);
    // With the compLyap names just the inside colouring may take the key. The outside is preset to
    // 1 so that a stray write of 3 would be seen.
    block->outsideColouring.Accel = 1;
    Read("ColormodeAccel", "3", OLD_LYAPUNOV);
    EXPECT_EQ(3, block->insideColouring.Accel);
    EXPECT_EQ(1, block->outsideColouring.Accel);

    Read("Sequence", "AB", OLD_LYAPUNOV);
    // The letters are stored as decimal digits, A as 1 and B as 2, so AB becomes 12.
    EXPECT_EQ(12, Value(Formula(), "sequence"));
    Read("Chaos", "0.7", OLD_LYAPUNOV);
    // A value that is not zero, here 0.7, also switches bColorChaos on, so the user's factor takes
    // effect without a key of its own for the switch.
    EXPECT_EQ(1, Value(Inside(), "bColorChaos"));

    Read("DisplayDepth", "8", OLD_LYAPUNOV);
    EXPECT_EQ(0, Value(Inside(), "bSolid"));

    // In the old keyword form a name becomes a code in the parameter outside, not in iOutside as
    // for Fractint. Summ2 is read for a Mandel entry and PHASE for a Julia24 entry.
    Read("OUTSIDE", "Summ2", OLD_MANDEL);
    EXPECT_EQ(12, Value(Outside(), "outside"));
    Read("OUTSIDE", "PHASE", OLD_JULIA24);
    EXPECT_EQ(2, Value(Outside(), "outside"));
    // maxiter inside with smoothing on: black solid colour, no transfer.
    setSymbolReal(&Inside(), "smooth", 1);
    // Mapping and the red part of the solid colour start at values other than 0, so the zeros
    // expected below prove that the key wrote them.
    block->insideColouring.Mapping = 4;
    block->insideColouring.SolidColor[0] = 9;
    Read("INSIDE", "maxiter", OLD_JULIA);
    EXPECT_EQ(0, Value(Inside(), "inside"));
    EXPECT_EQ(0, block->insideColouring.Mapping);
    EXPECT_EQ(0, block->insideColouring.SolidColor[0]);
    Read("DECFACTOR", "0.5", OLD_MANDEL24);
    EXPECT_EQ(0.5, Value(Outside(), "decompFactor"));
    // Analysis sets the filter of both colourings from one value, so both slots are checked.
    Read("Analysis", "3", OLD_MANDEL);
    EXPECT_EQ(3, Value(Inside(), "filter"));
    EXPECT_EQ(3, Value(Outside(), "filter"));
}

// PARAMS: Fractint's p1, p2 take two numbers for a complex parameter and
// one for a real one; the JulMand formulas take the Julia parameter.
TEST_F(OldKeys, ParamsFillTheFormulaParameters)
{
    // The three types decide how 0.3/0.5/2 is shared out: p1 takes 0.3 and 0.5 as its two parts,
    // p2 takes 2, and nothing is left for p3, which stays 0.
    AddParameter(Formula(), "p1", DT_COMPLEX);
    AddParameter(Formula(), "p2", DT_REAL);
    AddParameter(Formula(), "p3", DT_QUATERNION);
    EXPECT_EQ(1, Read("PARAMS", "0.3/0.5/2", FRACTINT));
    EXPECT_EQ(0.3, Value(Formula(), "p1", 0));
    EXPECT_EQ(0.5, Value(Formula(), "p1", 1));
    EXPECT_EQ(2, Value(Formula(), "p2"));
    EXPECT_EQ(0, Value(Formula(), "p3"));

    // With five numbers p1 takes 1 and 2, p2 takes 3, and p3 gets the remaining 4 and 5 in its
    // first two components.
    EXPECT_EQ(1, Read("PARAMS", "1/2/3/4/5", FRACTINT));
    EXPECT_EQ(4, Value(Formula(), "p3", 0));
    EXPECT_EQ(5, Value(Formula(), "p3", 1));
    EXPECT_EQ(0, Value(Formula(), "p3", 2));   // beyond the numbers read

    // From here the formula name switches the reader to fixed targets, and p1 to p3 no longer
    // matter. Of -0.75/0.1/3/4, the first number reaches julparm's real part, the second perturb's
    // imaginary part, the third iShift and the fourth iterparm2's imaginary part.
    block->iteration.SetNames("Spiralix", "SX_JulMand8", nullptr);
    EXPECT_EQ(1, Read("PARAMS", "-0.75/0.1/3/4", OLD_JULIA));
    EXPECT_EQ(-0.75, Value(Formula(), "julparm", 0));
    EXPECT_EQ(0.1, Value(Formula(), "perturb", 1));
    EXPECT_EQ(4, Value(Formula(), "iterparm2", 1));
    EXPECT_EQ(3, Value(Formula(), "iShift"));
}

// FUNCTION hands its names to fn1, fn2 and fn3 by position, without regard to case (SQR is found
// as sqr). The fourth name, exp, has no parameter to go to and does no harm; the key still counts
// as consumed.
TEST_F(OldKeys, FunctionChoosesByName)
{
    const char* names[] = {"fn1", "fn2", "fn3"};
    for (const char* name : names) {
        FormulaFuncParameter* fp = new FormulaFuncParameter();
        fp->SetName(name);
        // The start value differs from 0, so the 0 expected for fn2 shows that an unknown name
        // resets the choice and does not keep the old one.
        fp->selected = 5;
        block->iteration.functions.Append(fp);
    }
    EXPECT_EQ(1, Read("FUNCTION", "cosh/nothing/SQR/exp", FRACTINT));
    // The result of Find is used without a null check, so this may be called just with names
    // appended above.
    auto selected = [&](const char* n) {
        return static_cast<FormulaFuncParameter*>(block->iteration.functions.Find(n))->selected;
    };
    EXPECT_EQ(5, selected("fn1"));   // cosh
    EXPECT_EQ(0, selected("fn2"));   // not a function name
    EXPECT_EQ(16, selected("fn3"));  // sqr
}

// Fractint's colour string: three 6-bit digits per colour, a gap mark for
// interpolated colours, grey 40 after the last colour.
TEST(FractintColors, DecodesDigitsGapsAndTheRest)
{
    Palette palette;
    DecodeFractintColors("000<3>zzz", &palette);
    // A digit d gives the colour value 4 * d, so z (63) gives 252 and the grey 40 gives 160. The
    // three gap colours are interpolated in digits and rounded before scaling: 63/4 = 15.75
    // becomes 16 and gives 64, 31.5 becomes 32 and gives 128, 47.25 becomes 47 and gives 188.
    const int expected[6] = {0, 64, 128, 188, 252, 160};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(expected[i], palette.colorTable[i].rgbRed) << i;
        EXPECT_EQ(expected[i], palette.colorTable[i].rgbBlue) << i;
    }
    EXPECT_EQ(160, palette.colorTable[255].rgbGreen);
    // Knots at 0..251 hold the colour table.
    EXPECT_EQ(252, palette.knots[0].Count());
    // The list has no access by index, so three steps from the head lead to the knot of colour 3.
    // Its y must equal the table's 188, which keeps curve and table in agreement.
    ListNode* knot = palette.knots[1].GetHead();
    for (int i = 0; i < 3; i++)
        knot = knot->next;
    EXPECT_EQ(188, static_cast<CurveKnot*>(knot)->y);

    Palette open;
    // The gap has no colour at its far end to interpolate towards, so it produces nothing, and the
    // rest grey starts directly at colour 1.
    DecodeFractintColors("000<3>", &open);
    EXPECT_EQ(0, open.colorTable[0].rgbRed);
    EXPECT_EQ(160, open.colorTable[1].rgbRed);
    EXPECT_EQ(160, open.colorTable[3].rgbGreen);

    // In the first four rows decoding stops at the malformed place and colour 1 is already the
    // rest grey, 40 * 4 = 160. The last row is valid and checks the digits above the capitals: 36
    // * 4 = 144.
    const struct {
        const char* text;
        int colour1Red;
    } stops[] = {
        {"<3>000", 160},      // a gap before the first colour
        {"000<1>zzz", 160},   // a gap of fewer than 2
        {"000<3zzz", 160},    // no closing '>'
        {"000!zz", 160},      // a character outside the digits
        {"000_`a", 144},      // '_' 36, '`' 37, 'a' 38
    };
    for (const auto& s : stops) {
        Palette p;
        DecodeFractintColors(s.text, &p);
        EXPECT_EQ(s.colour1Red, p.colorTable[1].rgbRed) << s.text;
    }
    // The same text again for the other two channels: the digits come in the order red, green,
    // blue, so 37 gives green 148 and 38 gives blue 152.
    Palette digits;
    DecodeFractintColors("000_`a", &digits);
    EXPECT_EQ(148, digits.colorTable[1].rgbGreen);
    EXPECT_EQ(152, digits.colorTable[1].rgbBlue);
}

// COLORS takes either the colours themselves or, after an @, the name of a map. Both forms replace
// the fractal's palette, including its smooth flag, which literal colours set to 0.
TEST_F(OldKeys, ColorsKeyReplacesThePalette)
{
    EXPECT_EQ(1, Read("COLORS", "zzz000", FRACTINT));
    EXPECT_EQ(252, f.palette.colorTable[0].rgbRed);
    EXPECT_EQ(0, f.palette.colorTable[1].rgbRed);
    EXPECT_EQ(0, f.palette.smooth);

    // Being static, the table starts as all zeros, so the single green value 99 in entry 7
    // identifies this palette. It must arrive as 99, since the factor 4 applies to the digits of a
    // colour string and not to a stored palette.
    static uint8_t rgb[256][3];
    rgb[7][1] = 99;
    Palette* named = new Palette(rgb);
    named->SetName("Default");
    named->smooth = 1;
    // The map is found among the loaded palettes: @Default.map matches the palette named Default,
    // without its extension.
    g_Palettes.Append(named);
    EXPECT_EQ(1, Read("COLORS", "@Default.map", FRACTINT));
    EXPECT_EQ(99, f.palette.colorTable[7].rgbGreen);
    EXPECT_EQ(1, f.palette.smooth);
    // g_Palettes is global and outlives the test. The palette is unlinked before it is deleted,
    // otherwise the list would keep a dangling node for later tests.
    g_Palettes.Remove(named);
    delete named;
}

// CORNERS in Fractint's order; four numbers clear the stretch, fewer leave
// the rest alone; a plain view type keeps a third corner as a stretched
// view, and so does an escape-time entry of the current form.
TEST_F(OldKeys, CornersWithAndWithoutAThirdCorner)
{
    // Stretch is preset to 1 because a fresh 0 could not show that four numbers clear it.
    block->Stretch = 1;
    EXPECT_EQ(1, Read("CORNERS", "-2/1/-1.5/1.5", FRACTINT));
    EXPECT_EQ(0, block->Stretch);
    // The order is left, right, bottom, top. The corners are compared as BigNumber values made
    // from the same text, so a detour through double would be noticed for numbers a double cannot
    // hold exactly.
    EXPECT_TRUE(block->TopLeftR == BigNumber("-2"));
    EXPECT_TRUE(block->BottomRightR == BigNumber("1"));
    EXPECT_TRUE(block->BottomRightI == BigNumber("-1.5"));
    EXPECT_TRUE(block->TopLeftI == BigNumber("1.5"));
    // A part that is no number leaves the whole item out: no corner of
    // it moves (the reader says so and the entry counts as read with
    // errors), so no view is made of two items' corners.
    Read("CORNERS", "-2.5/wide/-1.5/1.5", FRACTINT);
    EXPECT_TRUE(block->TopLeftR == BigNumber("-2"));
    EXPECT_TRUE(block->BottomRightR == BigNumber("1"));
    block->Stretch = 1;
    // Two numbers set the left and right edges. The bottom edge stays at the -1.5 of the first
    // item, because the refused item in between moved nothing.
    Read("CORNERS", "-3/2", FRACTINT);
    EXPECT_EQ(1, block->Stretch);
    EXPECT_TRUE(block->TopLeftR == BigNumber("-3"));
    EXPECT_TRUE(block->BottomRightI == BigNumber("-1.5"));

    Fractal ifs(FT_IFS, 0);
    char value[64];
    // The missing corner follows from the parallelogram: top-left (0, 2) plus bottom-right (4, 0)
    // minus bottom-left (1, 0) gives top-right (3, 2), the values expected below.
    strcpy(value, "0/4/0/2/1/0");   // bottom-left corner (1, 0): skewed right by 1
    EXPECT_EQ(1, ReadOldKeys(&ifs, nullptr, "corners", value, FT_IFS, false, -1));
    ViewParameters* v = ifs.typeParameters;
    EXPECT_EQ(1, v->Stretch);
    EXPECT_TRUE(v->TopRightR == BigNumber("3"));
    EXPECT_TRUE(v->TopRightI == BigNumber("2"));

    Fractal own(FT_ESCAPETIME, 0);
    // The same six numbers with the current type: the skew is kept in the view's own corners, and
    // the transformation list stays empty. Entries of the older kinds get a transformation
    // instead, as the OldTransformations tests show.
    strcpy(value, "0/4/0/2/1/0");
    ReadOldKeys(&own, nullptr, "Corners", value, FT_ESCAPETIME, false, -1);
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(&own);
    EXPECT_EQ(1, b->Stretch);
    EXPECT_EQ(0, b->transformations.Count());
    EXPECT_TRUE(b->TopRightR == BigNumber("3"));
}

// center-mag goes through SetCornersFromCenterMag with missing parts 0.
TEST_F(OldKeys, CenterMagSetsTheCorners)
{
    Read("center-mag", "-0.5/0.25/2", FRACTINT);
    Fractal reference(FT_ESCAPETIME, 0);
    // The expected corners come from the very function the key should call, so this checks how the
    // parts are split and passed on, not the geometry. The two inequalities below add an
    // independent check that the centre lies inside the view.
    SetCornersFromCenterMag(&reference, BigNumber("-0.5"), BigNumber("0.25"), BigNumber("2"), BigNumber(0), 0, 0);
    const ViewParameters* r = reference.typeParameters;
    EXPECT_TRUE(block->TopLeftR == r->TopLeftR);
    EXPECT_TRUE(block->TopLeftI == r->TopLeftI);
    EXPECT_TRUE(block->BottomRightR == r->BottomRightR);
    EXPECT_TRUE(block->BottomRightI == r->BottomRightI);
    EXPECT_LT(block->TopLeftR.ToDouble(), -0.5);
    EXPECT_GT(block->TopLeftI.ToDouble(), 0.25);

    // All six parts are given, with a rotation of 30. A rotated view is not fixed by two opposite
    // corners, so the top-right corner and Stretch are compared too. r still points into reference
    // and therefore sees the newly set corners.
    Read("center-mag", "0/0/1/1/30/0", FRACTINT);
    SetCornersFromCenterMag(&reference, BigNumber(0), BigNumber(0), BigNumber(1), BigNumber(1), 30, 0);
    EXPECT_TRUE(block->TopRightR == r->TopRightR);
    EXPECT_EQ(r->Stretch, block->Stretch);
}

// The transformations that old entries get for INVERT= and for a skewed
// CORNERS=, compiled from the program's own formula file.
class OldTransformations : public ::testing::Test {
protected:
    // Unlike OldKeys, these tests need real formulas, because the reader looks up and compiles the
    // transformation it adds. The application object must be in place before the folder is
    // scanned.
    void SetUp() override
    {
        PrepareDocumentModel();
        previousApp = g_App;
        g_App = &app;
        std::string data = SPIRALIX_TEST_DATA;
        // The formula folder is found by cutting /tests/data off the end of the data path:
        // root/tests/data becomes root/Formulas. The path must end in exactly that text, as the
        // length is subtracted without a comparison.
        std::string folder = data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
        // The path is built with forward slashes and turned into the Windows form before the scan.
        for (char& c : folder)
            if (c == '/')
                c = '\\';
        ScanFormulaFolder(folder.c_str(), folder.c_str());
    }
    // The formula trees and the messages are global, so they are cleared for the next test. g_App
    // is put back last, while the fixture's own application object still exists; left in place, it
    // would dangle once the fixture is destroyed.
    void TearDown() override
    {
        formulatest::ClearFormulaTrees();
        DeleteAllMessages();
        g_App = previousApp;
    }
    PApplication app{GetModuleHandleA(nullptr)};
    PApplication* previousApp = nullptr;
};

// For older entries a third corner becomes a transformation, and the view itself stays an upright
// rectangle. INVERT adds a second transformation to the same list.
TEST_F(OldTransformations, SkewedCornersBecomeASkewStretchTransformation)
{
    Fractal f(FT_ESCAPETIME, 0);
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(&f);
    // Removes what a new fractal may bring along, so the counts below cover just the
    // transformations made by the keys.
    b->transformations.DeleteAllNodes();
    char value[64];
    // The third corner (-2, -1.5) is exactly the bottom-left of the rectangle, so there is no
    // skew. The transformation is added all the same, with both magnifications 1.
    strcpy(value, "-2/1/-1.5/1.5/-2/-1.5");
    EXPECT_EQ(1, ReadOldKeys(&f, nullptr, "CORNERS", value, -1, true, -1));
    // ASSERT is used and not EXPECT, because the head of an empty list would be dereferenced in
    // the next lines.
    ASSERT_EQ(1, b->transformations.Count());
    FormulaInstance* t = static_cast<FormulaInstance*>(b->transformations.GetHead());
    EXPECT_STREQ("SkewStretchComp", t->entryName);
    EXPECT_EQ(t, b->selectedTransformation);
    EXPECT_EQ(1, Value(t->parameters, "xmag"));
    EXPECT_EQ(1, Value(t->parameters, "ymag"));
    // The transformation carries the skew, so the view must not carry it as well: Stretch is 0 and
    // the top-right corner is simply the right edge with the top edge.
    EXPECT_EQ(0, b->Stretch);
    EXPECT_TRUE(b->TopLeftR == BigNumber("-2"));
    EXPECT_TRUE(b->TopRightR == b->BottomRightR);
    EXPECT_TRUE(b->TopRightI == b->TopLeftI);

    // Third corner (1, -0.5) of the rectangle 0..4 by 0..2: the top-right
    // corner would be (3, 2.5), so xmag = 3/4 and ymag = 2.5/2.
    Fractal skewed(FT_ESCAPETIME, 0);
    EscapetimeParameters* s = TypeParameters<EscapetimeParameters>(&skewed);
    s->transformations.DeleteAllNodes();
    strcpy(value, "0/4/0/2/1/-0.5");
    // An entry of the old keyword form, type 3 without the Fractint flag, takes the same path as a
    // Fractint entry.
    ReadOldKeys(&skewed, nullptr, "CORNERS", value, 3, false, -1);
    ASSERT_EQ(1, s->transformations.Count());
    t = static_cast<FormulaInstance*>(s->transformations.GetHead());
    EXPECT_EQ(0.75, Value(t->parameters, "xmag"));
    EXPECT_EQ(1.25, Value(t->parameters, "ymag"));
    EXPECT_TRUE(s->TopRightR == BigNumber("4"));
    EXPECT_TRUE(s->TopRightI == BigNumber("2"));

    // The parts are radius, then the two coordinates of the centre: radius 0.5 around (0.25, -1).
    // The fourth number has no target, and bAuto must be 0 so that the given values are used.
    strcpy(value, "0.5/0.25/-1/2");
    EXPECT_EQ(1, ReadOldKeys(&f, nullptr, "INVERT", value, -1, true, -1));
    // f still holds the transformation from the first CORNERS, so the inversion is the second. It
    // is appended at the tail, which keeps the transformations in the order their keys were read.
    ASSERT_EQ(2, b->transformations.Count());
    t = static_cast<FormulaInstance*>(b->transformations.GetTail());
    EXPECT_STREQ("Circle_Inversion", t->entryName);
    EXPECT_EQ(0.25, Value(t->parameters, "cCenter", 0));
    EXPECT_EQ(-1, Value(t->parameters, "cCenter", 1));
    EXPECT_EQ(0.5, Value(t->parameters, "rRadius", 0));
    EXPECT_EQ(0, Value(t->parameters, "bAuto", 0));
}

namespace {

// A value of the fractal read from an entry: 'f', 'i' and 'o' a formula
// parameter of the iteration formula, the inside or the outside colouring
// (its first component); 'P', 'R', 'M' and 'L' Passes, Periodicity,
// MaxIter and the view's left edge; '-' none to look at (a compiled
// formula keeps only the parameters its code reads, so Fractint's version
// and bailout test show in the tests of OldKeys above).
double EffectOf(Fractal* f, char slot, const char* name)
{
    // A fractal without escape-time parameters, such as a plasma, gives -999, the same mark Value
    // returns for a missing parameter. The caller checks for it.
    EscapetimeParameters* b = TypeParameters<EscapetimeParameters>(f);
    if (!b)
        return -999;
    // The letters f, i and o choose a parameter list. For any other letter the list is null and
    // the switch below reads a plain field, where name is not used.
    NodeList* list = slot == 'f' ? &b->iteration.parameters : slot == 'i' ? &b->inside.parameters
                     : slot == 'o' ? &b->outside.parameters : nullptr;
    if (list)
        return Value(*list, name);
    switch (slot) {
    case 'P': return b->Passes;
    case 'R': return b->Periodicity;
    case 'M': return b->MaxIter;
    case 'L': return b->TopLeftR.ToDouble();
    }
    return -999;
}

class PeerKeys : public entrytest::EntryTest {};

}  // namespace

// Each key of Fractint's files and of the program's old keyword form, with
// the values their writers write, reads without a word and leaves the file
// unmarked; modes and colourings the program does not have (Fractint's
// guessing or tesseral passes, its fmod inside) are passed by, the
// default kept. A text that is none of what the key takes, and a number
// the number rule refuses, is said once and marks the file.
TEST_F(PeerKeys, ValuesTheirWritersWriteReadSilentlyOthersAreSaid)
{
    // Both heads end in a blank because the items are appended to them directly.
    const char* const fractint = "reset=2004 type=lambda ";
    const char* const old = "Type=Mandel ";
    // NaN can stand for the default because it is never equal to a real expected value. It must be
    // tested with isnan, since comparing it with == is false even against itself.
    const double kept = NAN;   // what the head alone gives
    // Some rows combine rules: maxiter=1e3 is accepted as the whole number 1000 and stored as 999
    // for Fractint, and decomp=2/1000 uses its first part. The row without items is the control,
    // showing that the head alone is silent. Names such as inside=fmod are known but have no
    // counterpart, so they are silent too, whereas outside=bogus is reported.
    const struct {
        const char* head;
        const char* items;
        char slot;
        const char* name;
        double expected;
        const char* said;   // null: read without a word
    } cases[] = {
        {"", "reset type=julia passes=b", 'P', "", kept, nullptr},
        {"", "reset= type=lambda", '-', "", 0, nullptr},
        {"", "reset=1960 type=lambda", '-', "", 0, nullptr},
        {fractint, "", '-', "", 0, nullptr},
        {fractint, "passes=1", 'P', "", 1, nullptr},
        {fractint, "passes=2", 'P', "", 2, nullptr},
        {fractint, "passes=3", 'P', "", 3, nullptr},
        {fractint, "passes=g", 'P', "", kept, nullptr},
        {fractint, "passes=g1", 'P', "", kept, nullptr},
        {fractint, "passes=g6", 'P', "", kept, nullptr},
        {fractint, "passes=b", 'P', "", kept, nullptr},
        {fractint, "passes=d", 'P', "", kept, nullptr},
        {fractint, "passes=o", 'P', "", kept, nullptr},
        {fractint, "passes=s", 'P', "", kept, nullptr},
        {fractint, "passes=t", 'P', "", kept, nullptr},
        {fractint, "passes=p", 'P', "", kept, nullptr},
        {"", "reset=2004 type=plasma passes=g", '-', "", 0, nullptr},
        {fractint, "maxiter=256", 'M', "", 255, nullptr},
        {fractint, "maxiter=1e3", 'M', "", 999, nullptr},
        {fractint, "inside=0", 'i', "iColorIndex", 0, nullptr},
        {fractint, "inside=12", 'i', "iColorIndex", 12, nullptr},
        {fractint, "inside=maxiter", 'i', "iInside", 1, nullptr},
        {fractint, "inside=zmag", 'i', "iInside", 2, nullptr},
        {fractint, "inside=bof60", 'i', "iInside", 3, nullptr},
        {fractint, "inside=bof61", 'i', "iInside", 4, nullptr},
        {fractint, "inside=epsiloncross", 'i', "iInside", 5, nullptr},
        {fractint, "inside=period", 'i', "iInside", 6, nullptr},
        {fractint, "inside=startrail", 'i', "iInside", kept, nullptr},
        {fractint, "inside=atan", 'i', "iInside", kept, nullptr},
        {fractint, "inside=fmod", 'i', "iInside", kept, nullptr},
        {fractint, "outside=iter", 'o', "iOutside", 1, nullptr},
        {fractint, "outside=real", 'o', "iOutside", 2, nullptr},
        {fractint, "outside=imag", 'o', "iOutside", 3, nullptr},
        {fractint, "outside=mult", 'o', "iOutside", 4, nullptr},
        {fractint, "outside=summ", 'o', "iOutside", 5, nullptr},
        {fractint, "outside=atan", 'o', "iOutside", 6, nullptr},
        {fractint, "outside=tdis", 'o', "iOutside", 8, nullptr},
        {fractint, "outside=fmod", 'o', "iOutside", kept, nullptr},
        {fractint, "outside=1e3", 'o', "iColorIndex", 1000, nullptr},
        {fractint, "periodicity=0", 'R', "", 0, nullptr},
        {fractint, "periodicity=1", 'R', "", 2, nullptr},
        {fractint, "periodicity=-256", 'R', "", 2, nullptr},
        {fractint, "periodicity=no", 'R', "", 0, nullptr},
        {fractint, "periodicity=show", 'R', "", 2, nullptr},
        {fractint, "decomp=256", 'o', "iDecomp", 256, nullptr},
        {fractint, "decomp=2/1000", 'o', "iDecomp", 2, nullptr},
        {fractint, "logmap=old", 'o', "iLogmapSetting", -1, nullptr},
        {fractint, "logmap=yes", 'o', "iLogmapSetting", 1, nullptr},
        {fractint, "logmap=-12", 'o', "iLogmapSetting", -12, nullptr},
        {fractint, "biomorph=1", 'o', "rBiomorphSetting", 1, nullptr},
        {fractint, "finattract=y", '-', "", 0, nullptr},
        {fractint, "finattract=n", '-', "", 0, nullptr},
        {fractint, "potential=255/820/300", 'o', "slope", 820, nullptr},
        {fractint, "potential=255/820/300/16bit", 'o', "outsideMult", 253, nullptr},
        {fractint, "bailoutest=mod", '-', "", 0, nullptr},
        {fractint, "bailoutest=or", '-', "", 0, nullptr},
        {fractint, "bailoutest=manr", '-', "", 0, nullptr},
        {fractint, "bailout=16", 'f', "bailout", 16, nullptr},
        {fractint, "params=.25/-.5", 'f', "p1", 0.25, nullptr},
        {fractint, "params=0/0/0/0/0/0/0/0/0/0", 'f', "p1", 0, nullptr},
        {fractint, "corners=-2.5/1.5/-1.5/1.5", 'L', "", -2.5, nullptr},
        {fractint, "center-mag=-0.5/0/1.5/1/0/0", '-', "", 0, nullptr},
        {fractint, "colors=@default.map", '-', "", 0, nullptr},
        {fractint, "colors=000zzz<3>000", '-', "", 0, nullptr},
        {fractint, "float=y ismand=n function=sin/cos invert=0.5/0/0", '-', "", 0, nullptr},
        {fractint, "symmetry=xaxis fillcolor=5 cyclerange=0/255 distest=1/71/640/480 rseed=1234 orbitdelay=0",
         '-', "", 0, nullptr},
        {fractint, "ranges=2/-1/10 olddemmcolors=y nobof=y logmode=fly", '-', "", 0, nullptr},
        {fractint, "3d=yes sphere=y latitude=180/0 longitude=180/0 radius=100 scalexyz=90/90 roughness=30",
         '-', "", 0, nullptr},
        {fractint, "waterline=0 filltype=2 perspective=0 xyshift=0/0 lightsource=1/-1/1 smoothing=0 ambient=20",
         '-', "", 0, nullptr},
        {fractint, "haze=0 randomize=0 transparent=0/0 preview=yes showbox=no coarse=25 stereo=0 ray=0 brief=no",
         '-', "", 0, nullptr},
        {old, "OUTSIDE=Summ2", 'o', "outside", 12, nullptr},
        {old, "OUTSIDE=5", 'o', "outside", 5, nullptr},
        {old, "INSIDE=bof60", '-', "", 0, nullptr},
        {old, "passes=2", 'P', "", 2, nullptr},
        {old, "MaxIter=150.000 ColCycUp=1.500 ColormodeType=2 Angle=30.000000", 'M', "", 150, nullptr},
        {"Type=Julia24 ", "OUTSIDE=PHASE", 'o', "outside", 2, nullptr},

        {fractint, "passes=x", 'P', "", kept, "Entry T: the value of passes is no number (x); the item is left out."},
        {fractint, "passes=1,5", 'P', "", kept, "Entry T: the value of passes is no number (1,5); the item is left out."},
        {fractint, "passes=gg", 'P', "", kept, "Entry T: the value of passes is no number (gg); the item is left out."},
        {"", "reset=new type=lambda", '-', "", 0,
         "Entry T: the value of reset is no number (new); the item is left out."},
        {fractint, "inside=12,5", 'i', "iColorIndex", kept,
         "Entry T: the value of inside is none of the names its key takes and no number (12,5); the item is left "
         "out."},
        {fractint, "inside=12.5", 'i', "iColorIndex", kept,
         "Entry T: the value of inside is no whole number (12.5); the item is left out."},
        {fractint, "outside=bogus", 'o', "iOutside", kept,
         "Entry T: the value of outside is none of the names its key takes and no number (bogus); the item is left "
         "out."},
        {fractint, "bailoutest=manhattan", '-', "", 0,
         "Entry T: the value of bailoutest is none of the names its key takes and no number (manhattan); the item "
         "is left out."},
        {fractint, "periodicity=maybe", 'R', "", kept,
         "Entry T: the value of periodicity is none of the names its key takes and no number (maybe); the item is "
         "left out."},
        {fractint, "decomp=2/x", 'o', "iDecomp", kept,
         "Entry T: the value of decomp (2/x) holds \"x\", which is no number; the item is left out."},
        {fractint, "ismand=maybe", '-', "", 0,
         "Entry T: the value of ismand is none of the names its key takes (maybe); the item is left out."},
        {old, "OUTSIDE=12,5", 'o', "outside", kept,
         "Entry T: the value of OUTSIDE is none of the names its key takes and no number (12,5); the item is left "
         "out."},
        {"Type=Julia24 ", "OUTSIDE=PHASES", 'o', "outside", kept,
         "Entry T: the value of OUTSIDE is none of the names its key takes (PHASES); the item is left out."},
    };
    // Wraps the text as an entry named T, which is why the messages begin with Entry T, and reads
    // it into a new fractal that the caller must delete. The reader gets a writable copy with a
    // closing zero byte, which the vector does not add by itself.
    auto read = [](const std::string& body, bool* withErrors) {
        Fractal* f = new Fractal();
        std::string entry = "T  {\n " + body + "\n}";
        std::vector<char> buffer(entry.begin(), entry.end());
        buffer.push_back(0);
        // The entry must be read successfully even when an item is refused. Refusals show just in
        // withErrors and in the messages.
        EXPECT_TRUE(ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0, withErrors)) << body;
        return f;
    };
    for (const auto& c : cases) {
        const std::string body = std::string(c.head) + c.items;
        SCOPED_TRACE(body);
        bool withErrors = false;
        // Reads the head without the items to learn the defaults. Rows with an empty head carry
        // their own type in the items, so a plain lambda entry serves as their reference.
        Fractal* alone = read(c.head[0] ? std::string(c.head) : std::string("reset type=lambda"), &withErrors);
        // Drops the messages of the reference reading and of earlier rows, so the text examined
        // below belongs to this row alone.
        DeleteAllMessages();
        Fractal* f = read(body, &withErrors);
        if (c.slot != '-') {
            const double expected = std::isnan(c.expected) ? EffectOf(alone, c.slot, c.name) : c.expected;
            // If the parameter were missing from both fractals, -999 would equal -999 and the
            // comparison below would pass without having checked anything.
            EXPECT_NE(-999, expected);
            EXPECT_DOUBLE_EQ(expected, EffectOf(f, c.slot, c.name));
        }
        const std::string messages = entrytest::Messages();
        // The error mark and the message must go together: a row with an expected text has to mark
        // the file, and a silent row must leave it unmarked.
        EXPECT_EQ(c.said != nullptr, withErrors) << messages;
        if (c.said) {
            // The line break is part of the search text, so a message that goes on after the
            // expected words does not match.
            const size_t at = messages.find(std::string(c.said) + "\n");
            EXPECT_NE(std::string::npos, at) << messages;
            // The search resumes one character after the start of the match, so it skips the
            // message just found and would meet a second one. If the text was not found at all,
            // npos + 1 wraps to 0 and the search covers everything.
            EXPECT_EQ(std::string::npos, messages.find("Entry T", at + 1)) << messages;   // said once
        } else {
            // Just messages about the entry itself count here; others, which do not contain Entry
            // T, do not fail a silent row.
            EXPECT_EQ(std::string::npos, messages.find("Entry T")) << messages;
        }
        delete f;
        delete alone;
    }
}
