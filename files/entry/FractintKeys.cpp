// The keys of older escape-time entries and of Fractint's parameter files
// that map onto the escape-time block and the named parameters of its three
// formula slots (iteration, inside and outside colouring), Fractint's
// packed colour string, and the transformations that stand in for an
// inversion or a skewed view of such entries.
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "document/FormulaInstance.h"
#include "document/TypeParameters.h"
#include "document/colour/Palette.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "compiler/ParameterTransfer.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaDefaults.h"
#include "document/Fractal.h"
#include "files/entry/AttractorSections.h"
#include "files/entry/BaseKeys.h"
#include "foundation/EntryTokens.h"
#include "foundation/NumberSpelling.h"
#include "files/entry/OldKeyValues.h"
#include "formulas/FormulaLookup.h"

namespace {

// The keys of this file, in the order of the reader's chain; the tail
// keys (colouring choices per entry kind) come last.
#define FORMULA_KEYS(X)                                                                                    \
    X(RESET, "RESET") X(ANGLE, "ANGLE") X(POTENTIAL, "POTENTIAL") X(BAILOUTEST, "BAILOUTEST")             \
    X(FINATTRACT, "FINATTRACT") X(PERIODICITY, "PERIODICITY") X(DECOMP, "DECOMP") X(LOGMAP, "LOGMAP")     \
    X(BIOMORPH, "BIOMORPH") X(COLORMODETYPE, "ColormodeType") X(COLORMODESPEED, "ColormodeSpeed")         \
    X(COLORMODEACCEL, "ColormodeAccel") X(START, "Start") X(CHAOS, "Chaos") X(CHAOSCOLOR, "ChaosColor")   \
    X(SEQUENCE, "Sequence") X(SETTLE, "Settle") X(A, "A") X(COLORSMOOTHING, "ColorSmoothing")             \
    X(MAXITER, "MaxIter") X(ROTATEX, "RotateX") X(ROTATEY, "RotateY") X(BAILOUT, "bailout")                \
    X(BAILIN, "bailin") X(TESTINF, "TestForInfinity") X(TESTFIN, "TestForFinite")                          \
    X(TESTCYC, "TestForCyclus") X(PASSES, "passes") X(ANALYSIS, "Analysis") X(OPERATION, "Operation")     \
    X(COLORMODE, "Colormode") X(COLORSEPARATION, "Colorseparation") X(FACTOR1, "factor1")                 \
    X(FACTOR2, "factor2") X(FACTOR3, "factor3") X(PARAMS, "PARAMS") X(FUNCTION, "FUNCTION")               \
    X(ISMAND, "ISMAND")

// The enum and kFormulaKeys expand from the same list, so an index found in the table can be used
// as an id. The seven ids from ANALYSIS to FACTOR3 must also stay together and in order, because
// ReadOldKey subtracts the first of them to index kColouringFactorNames.
enum FormulaKey {
#define KEY_ENUM(id, text) FK_KEY_##id,
    FORMULA_KEYS(KEY_ENUM)
#undef KEY_ENUM
    FK_KEY_COUNT
};

// FindFormulaKey compares these without case and takes the first match, so two keys that differ
// only in case cannot both be added.
const char* const kFormulaKeys[FK_KEY_COUNT] = {
#define KEY_TEXT(id, text) text,
    FORMULA_KEYS(KEY_TEXT)
#undef KEY_TEXT
};

// The colouring parameter names that Analysis .. factor3 set.
const char* const kColouringFactorNames[] = {"filter", "operation", "colormethod", "channel",
                                             "factor1", "factor2", "factor3"};

// The position of a name is the number stored in the bailouttest parameter: mod is 0, manr is 6.
// Reordering the list would change what entries mean.
const char* const kBailoutTests[] = {"mod", "real", "imag", "or", "and", "manh", "manr", "lauw", "P-Ring", NULL};
// Positions are the values of iOutside. Place 0 stands for a plain colour number, which
// ReadFractintTail stores apart in iColorIndex, and potential must stay at 7, the number
// ReadPotential writes directly.
const char* const kFractintOutside[] = {"dummyparam", "iter", "real", "imag", "mult",
                                        "summ", "atan", "potential", "tdis", NULL};
// Positions are the values of iInside, with place 0 again kept for a plain colour number.
const char* const kFractintInside[] = {"dummyparam", "maxiter", "zmag", "bof60", "bof61", "epsiloncross",
                                       "period", NULL};
// Fractint's colourings that the program does not have: passed by, the
// slot's default kept, as its other modes are.
const char* const kFractintInsideElsewhere[] = {"startrail", "atan", "fmod", NULL};
const char* const kFractintOutsideElsewhere[] = {"fmod", NULL};
// Positions are the values of the outside parameter. As in the Fractint list, potential must stay
// at 7 for ReadPotential.
const char* const kOldOutside[] = {"iter", "real", "imag", "mult",  "summ", "atan", "arg", "potential",
                                   "Real2", "Imag2", "Mult2", "Div2", "Summ2", "P-Dist", NULL};
// Positions are the values of the inside parameter. ReadJulMandTail treats 0, maxiter, as a
// special case, so that name has to stay first.
const char* const kOldInside[] = {"maxiter", "zmag", "Supremum", "bof60", "SupIndex", "bof61", NULL};

// What the key readers share while one item is read. It only borrows the fractal and block.
// ReadFormulaKeys sets old only when block is there, so code reached through old can use block
// without testing it.
struct Context {
    Fractal* fractal;
    EscapetimeParameters* block;   // null unless the fractal is escape-time
    int oldType;
    bool fractint;
    bool old;
};

// This accessor and the two after it use block without a test, so they may be called only for an
// escape-time fractal.
NodeList* Formula(const Context& c) { return &c.block->iteration.parameters; }
NodeList* Inside(const Context& c) { return &c.block->inside.parameters; }
NodeList* Outside(const Context& c) { return &c.block->outside.parameters; }

bool Is(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Recognises the converted colouring by its entry name, so the slot's names must be in place
// before any key that depends on this is read. The same holds for the outside test below.
bool InsideIsJulMand(const Context& c)
{
    return Is(c.block->inside.entryName, "Refactor_JulMand24_I") ||
           Is(c.block->inside.entryName, "Refactor_JulMand8_I");
}

bool OutsideIsJulMand(const Context& c)
{
    return Is(c.block->outside.entryName, "Refactor_JulMand24_O") ||
           Is(c.block->outside.entryName, "Refactor_JulMand8_O");
}

// The colouring settings that the old colour-mode keys address: the
// converted JulMand colourings, else the Bifurcation outside or the
// Lyapunov inside colouring.
void ForColourModeTargets(const Context& c, void (*apply)(ColouringSettings&, double), double v)
{
    if (InsideIsJulMand(c))
        apply(c.block->insideColouring, v);
    if (OutsideIsJulMand(c))
        apply(c.block->outsideColouring, v);
    if (c.oldType == 7)
        apply(c.block->outsideColouring, v);
    else if (c.oldType == 5)
        apply(c.block->insideColouring, v);
}

void SetInsideAndOutside(const Context& c, const char* name, double v)
{
    setSymbolReal(Inside(c), name, v);
    setSymbolReal(Outside(c), name, v);
}

// For values that the formula and both colourings each keep under the same parameter name, such as
// bailout, so that all three slots work with the same number.
void SetAllThree(const Context& c, const char* name, double v)
{
    setSymbolReal(Formula(c), name, v);
    SetInsideAndOutside(c, name, v);
}

// Whether value is one of names (without case).
bool InTable(const char* value, const char* const* names)
{
    for (int i = 0; names[i]; i++)
        if (Is(value, names[i]))
            return true;
    return false;
}

// A name of the row's table (*named set, *out its index) or a whole
// number of 32 bits (*out the number); any other text is said as the
// item's refusal and the result is false. A number that is no whole one
// is said as the number rule says it.
bool ReadNameOrWholeNumber(const char* value, const char* const* names, int* out, bool* named)
{
    // A kind of 1 means that a name matched, and any other non-zero kind a number. named is set
    // before the outcome is known, so it means something to the caller only when the result is
    // true.
    int v = 0, kind = 0;
    LookupKeywordOrNumber(value, names, &v, &kind);
    *named = kind == 1;
    if (kind != 0 && ItemNumbersHoldable()) {
        *out = v;
        return true;
    }
    double real;
    // Text that is a number after all, but one this item cannot take directly, goes to
    // ReadIntValue, which decides the result and words the message. Only text that is no number at
    // all reaches the refusal below.
    if (kind != 0 || ReadRealText(value, &real) != NUMBER_NONE || UnholdableNumber(value))
        return ReadIntValue(value, out);
    SayItemRefused("is none of the names its key takes and no number");
    return false;
}

// Fractint's calculation modes other than its passes: boundary tracing,
// diffusion, guessing (with the pass it stops at), orbits, perturbation,
// synchronous orbits and tesseral. The program has none of them.
bool IsFractintCalculationMode(const char* value)
{
    // The test for an empty value has to come first, because strchr also finds the terminating
    // zero and would accept it as a mode letter.
    if (!value[0] || !strchr("bdgopst", tolower((unsigned char)value[0])))
        return false;
    // A mode is a single letter, or g with one digit: "b" and "g2" are modes, "g12" and "b1" are
    // not.
    return value[1] == 0 || (tolower((unsigned char)value[0]) == 'g' && isdigit((unsigned char)value[1]) &&
                             value[2] == 0);
}

// Yes/no style words with their numbers, else a whole number; any other
// text is said.
bool ReadWordOrInt(const char* value, const char* const* words, const int* numbers, int* out)
{
    // words and numbers run in parallel, and words ends with a null. Words are tried before
    // numbers, so "yes" with the pair yes/1 gives 1 without any number reading.
    for (int i = 0; words[i]; i++)
        if (Is(value, words[i])) {
            *out = numbers[i];
            return true;
        }
    // An empty name table leaves ReadNameOrWholeNumber with nothing but the whole-number rule and
    // its messages.
    static const char* const noNames[] = {NULL};
    bool named;
    return ReadNameOrWholeNumber(value, noNames, out, &named);
}

// The index of value among names (without case), else -1 with the item's
// refusal said.
int LookupName(const char* value, const char* const* names)
{
    for (int i = 0; names[i]; i++)
        if (Is(value, names[i]))
            return i;
    SayItemRefused("is none of the names its key takes");
    return -1;
}

// Cuts towards zero and clamps to the int range, since converting a double outside that range is
// undefined: 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
int TruncatedInt(double v)
{
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return (int)v;
}

// An inside colouring whose smooth switch is on shows maxiter points in
// solid black without a transfer.
void ApplySmoothMaxiterInside(const Context& c)
{
    double smooth;
    // The switch is stored as a real number, so anything above 0.5 counts as on. A colouring
    // without this parameter is left as it is.
    if (getSymbolReal(Inside(c), "smooth", &smooth) && smooth > 0.5) {
        c.block->insideColouring.Mapping = 0;
        memset(c.block->insideColouring.SolidColor, 0, sizeof c.block->insideColouring.SolidColor);
    }
}

// Takes just INSIDE and OUTSIDE and gives 0 for every other key. A refused value still gives 1,
// because the key was recognised and no other reader should see it.
int ReadFractintTail(const Context& c, const char* key, const char* value)
{
    bool outside = Is(key, "OUTSIDE");
    if (!outside && !Is(key, "INSIDE"))
        return 0;
    // These names are picked out before the general lookup, which would otherwise report them as
    // refused.
    if (InTable(value, outside ? kFractintOutsideElsewhere : kFractintInsideElsewhere))
        return 1;
    int v = 0;
    bool named = false;
    if (!ReadNameOrWholeNumber(value, outside ? kFractintOutside : kFractintInside, &v, &named))
        return 1;
    NodeList* slot = outside ? Outside(c) : Inside(c);
    const char* choice = outside ? "iOutside" : "iInside";
    // A name becomes the choice itself, a number becomes choice 0 with the colour beside it:
    // OUTSIDE=real sets iOutside to 2, while OUTSIDE=5 sets iOutside to 0 and iColorIndex to 5.
    if (named) {
        setSymbolReal(slot, choice, v);
    } else {
        setSymbolReal(slot, choice, 0);
        setSymbolReal(slot, "iColorIndex", v);
    }
    return 1;
}

// Keys shared by the tails of both old forms; -1 when the key is not one.
int ReadOldDecompositionKey(const Context& c, const char* key, const char* value)
{
    double v;
    int i;
    if (Is(key, "DECOMPOSITION")) {
        if (ReadIntValue(value, &i))
            setSymbolReal(Outside(c), "bDecomp", i);
    } else if (Is(key, "CODING")) {
        if (ReadIntValue(value, &i))
            setSymbolReal(Outside(c), "coding", i);
    } else if (Is(key, "DECFACTOR")) {
        if (ReadRealValue(value, &v))
            setSymbolReal(Outside(c), "decompFactor", v);
    } else if (Is(key, "Insidemult")) {
        if (ReadRealValue(value, &v))
            setSymbolReal(Inside(c), "insideMult", v);
    } else {
        return -1;
    }
    return 1;
}

// The tail for old types 0 and 1. Unlike ReadJulMandTail it takes names alone for INSIDE and
// OUTSIDE, so a number there is refused.
int ReadJulMand24Tail(const Context& c, const char* key, const char* value)
{
    // A result of 0 or more is final; -1 means the key is not a shared one and the tests below go
    // on.
    int shared = ReadOldDecompositionKey(c, key, value);
    if (shared >= 0)
        return shared;
    if (Is(key, "OUTSIDE")) {
        static const char* const names[] = {"CPM", "DEM", "PHASE", NULL};
        int i = LookupName(value, names);
        if (i >= 0)
            setSymbolReal(Outside(c), "outside", i);
        return 1;
    }
    if (Is(key, "INSIDE")) {
        static const char* const names[] = {"maxiter", "zmag", "Supremum", "bof60", "SupIndex", "bof61", NULL};
        int i = LookupName(value, names);
        if (i >= 0) {
            setSymbolReal(Inside(c), "inside", i);
            // Choice 0 is maxiter, the one choice whose look depends on the smooth switch.
            if (i == 0)
                ApplySmoothMaxiterInside(c);
        }
        return 1;
    }
    return 0;
}

// The tail for old types 2 and 3. INSIDE and OUTSIDE take a name or its number, and the table
// further down sends the plain numeric keys to the slot that owns the parameter.
int ReadJulMandTail(const Context& c, const char* key, const char* value)
{
    int shared = ReadOldDecompositionKey(c, key, value);
    if (shared >= 0)
        return shared;
    int choice;
    bool named;
    if (Is(key, "OUTSIDE")) {
        if (ReadNameOrWholeNumber(value, kOldOutside, &choice, &named))
            setSymbolReal(Outside(c), "outside", choice);
        return 1;
    }
    if (Is(key, "INSIDE")) {
        if (!ReadNameOrWholeNumber(value, kOldInside, &choice, &named))
            return 1;
        setSymbolReal(Inside(c), "inside", choice);
        if (choice == 0)
            ApplySmoothMaxiterInside(c);
        return 1;
    }
    struct RealKey {
        const char* key;
        int slot;   // 0 formula, 1 inside, 2 outside
        const char* name;
    };
    static const RealKey reals[] = {
        {"Outsidemult", 2, "outsideMult"}, {"PotSlope", 2, "slope"},         {"BailoutVar", 0, "bailoutVar"},
        {"BiomorphVar", 2, "bioVariable"}, {"BiomorphColor", 2, "bioReturn"}, {"Biomorphy", 2, "bBiomorphy"},
    };
    for (const RealKey& r : reals)
        if (Is(key, r.key)) {
            double v;
            if (ReadRealValue(value, &v))
                setSymbolReal(r.slot == 0 ? Formula(c) : r.slot == 1 ? Inside(c) : Outside(c), r.name, v);
            return 1;
        }
    return 0;
}

// Runs for keys that kFormulaKeys does not have. The fractint flag is tested before the old type,
// so a Fractint item never reaches the JulMand tails, whatever its type number.
int ReadTail(const Context& c, const char* key, const char* value)
{
    if (!c.block)
        return 0;
    if (c.fractint)
        return ReadFractintTail(c, key, value);
    if (c.oldType == 0 || c.oldType == 1)
        return ReadJulMand24Tail(c, key, value);
    if (c.oldType == 2 || c.oldType == 3)
        return ReadJulMandTail(c, key, value);
    return 0;
}

void ReadPotential(const Context& c, const char* value)
{
    // The three numbers are multiplier, slope and bailout. Missing ones stay 0 and are stored as
    // 0, so "255" alone also sets slope and bailout to 0.
    double n[3] = {0, 0, 0};
    int count = 0;
    if (!ReadRealParts(value, n, 3, &count) || count < 1)
        return;
    double a = n[0], b = n[1], bailout = n[2];
    if (c.fractint) {
        // 7 is the place of potential in kFractintOutside, and in kOldOutside for the old types
        // below.
        setSymbolReal(Outside(c), "iOutside", 7);
        // The multiplier is lowered by 2 from 253 upwards: 255 becomes 253, while 252 stays as it
        // is.
        if (a >= 253)
            a -= 2;
    } else if (c.oldType == 2 || c.oldType == 3) {
        setSymbolReal(Outside(c), "outside", 7);
    } else {
        return;
    }
    setSymbolReal(Formula(c), "bailout", bailout);
    setSymbolReal(Outside(c), "slope", b);
    setSymbolReal(Outside(c), "outsideMult", a);
}

// Fractint's p1, p2 ... take the numbers in order: two for a complex
// parameter, four for a quaternion, one otherwise.
void ReadFractintParams(const Context& c, const double* numbers, int count)
{
    int used = 0;
    // Parameters are filled in the order of their numbers, and the first missing pN ends the loop.
    // With p1 complex and p2 real, the numbers 1, 2, 3 give p1 = (1, 2) and p2 = 3. A parameter
    // that runs out of numbers gets 0 for the rest.
    for (int i = 1; used < count; i++) {
        char name[16];
        snprintf(name, sizeof name, "p%d", i);
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(Formula(c)->Find(name));
        if (!s)
            return;
        // The width comes from the compiled parameter's type, so the formula must be compiled
        // before its PARAMS item is read.
        int width = s->dataType == DT_COMPLEX ? 2 : s->dataType == DT_QUATERNION ? 4 : 1;
        double v[4] = {0, 0, 0, 0};
        for (int k = 0; k < width && used < count; k++)
            v[k] = numbers[used++];
        if (width == 4)
            setSymbolQuaternion(Formula(c), name, v[0], v[1], v[2], v[3]);
        else if (width == 2)
            setSymbolComplex(Formula(c), name, v[0], v[1]);
        else
            setSymbolReal(Formula(c), name, v[0]);
    }
}

// Fractint's lyapunov: the order's bits from the highest set one down,
// after a leading A and before a closing B, spell the rate sequence (a set
// bit is A); then the population seed (used when in 0..1) and the filter
// cycles (0: half of maxiter).
void ReadLyapunovParams(const Context& c, const double* n, int count)
{
    long order = count >= 1 ? (long)n[0] : 0;
    // The sequence is a decimal number whose digits spell the letters, 1 for A and 2 for B. It
    // starts with the leading A. Order 2, binary 10, gives 1, 11, 112 and with the closing B 1122;
    // order 0 has no set bit and gives 12.
    double sequence = 1;
    int top = 31;
    while (top >= 0 && !(order & (1L << top)))
        top--;
    for (; top >= 0; top--)
        sequence = sequence * 10 + ((order & (1L << top)) ? 1 : 2);
    setSymbolReal(Formula(c), "sequence", sequence * 10 + 2);
    if (count >= 2 && n[1] > 0 && n[1] <= 1)
        setSymbolReal(Formula(c), "start", n[1]);
    double cycles = count >= 3 ? n[2] : 0;
    // Half of MaxIter is an integer division of the value the block holds now: 255 gives 127. A
    // maxiter item read after this one does not change the settle already stored.
    setSymbolReal(Formula(c), "settle", cycles > 0 ? cycles : c.block->MaxIter / 2);
}

void ReadParams(const Context& c, const char* value)
{
    // The array starts at zero, so numbers that the item leaves out count as 0 in the assignments
    // below.
    double n[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    int count = 0;
    if (!ReadRealParts(value, n, 8, &count))
        return;
    if (c.fractint && c.oldType == 5) {
        ReadLyapunovParams(c, n, count);
        return;
    }
    if (c.fractint) {
        ReadFractintParams(c, n, count);
        return;
    }
    const char* formula = c.block->iteration.entryName;
    // The remaining cases go by the iteration formula's entry name, since the same positions feed
    // different parameters in each formula. For any other formula the numbers are read and then
    // dropped.
    if (Is(formula, "SXTiera_Mandelbrot")) {
        setSymbolComplex(Formula(c), "criticalpoint", n[0], n[1]);
        setSymbolComplex(Formula(c), "d", n[2], n[3]);
    } else if (Is(formula, "SX_JulMand24") || Is(formula, "SX_JulMand8")) {
        // The first pair goes to julparm and perturb alike, and only when the formula has a
        // fractaltype parameter.
        if (Formula(c)->Find("fractaltype")) {
            setSymbolComplex(Formula(c), "julparm", n[0], n[1]);
            setSymbolComplex(Formula(c), "perturb", n[0], n[1]);
        }
        if (Is(formula, "SX_JulMand8")) {
            setSymbolComplex(Formula(c), "iterparm2", n[2], n[3]);
            setSymbolReal(Formula(c), "shift", n[2]);
            setSymbolReal(Formula(c), "iShift", n[2]);
        }
    }
}

void ReadFunctions(const Context& c, char* value)
{
    // Splits the list in place by ending each name at its slash, so value is changed. "sin/cos"
    // gives sin to fn1 and cos to fn2. A name whose fnN the formula lacks is skipped but still
    // uses up its place, and names after the fourth are ignored.
    char* name = value;
    for (int i = 1; i <= 4 && name; i++) {
        char* slash = strchr(name, '/');
        if (slash)
            *slash = 0;
        char fn[8];
        snprintf(fn, sizeof fn, "fn%d", i);
        FormulaFuncParameter* f = static_cast<FormulaFuncParameter*>(c.block->iteration.functions.Find(fn));
        if (f)
            f->selected = FindInNameTable(name, f->functionTable == 1 ? g_MergeFunctions : NULL);
        name = slash ? slash + 1 : NULL;
    }
}

// These three share one signature so that ForColourModeTargets can apply any of them to its
// targets; that is why the mapping also arrives as a double.
void SetDensity(ColouringSettings& s, double v) { s.Density = v; }
void SetAccel(ColouringSettings& s, double v) { s.Accel = v; }
void SetMapping(ColouringSettings& s, double v) { s.Mapping = (int32_t)v; }

// The old colour-mode keys and the Lyapunov and Bifurcation keys; -1 when
// the key's condition does not hold (it goes on down the chain).
int ReadOldKey(const Context& c, int which, char* value)
{
    double v;
    switch (which) {
    case FK_KEY_ANGLE:
        if (ReadRealValue(value, &v))
            c.block->Angle = v;
        return 1;
    case FK_KEY_COLORMODETYPE: {
        int type;
        if (!ReadIntValue(value, &type))
            return 1;
        // Further numbers keep their own value as the transfer.
        static const int mapping[4] = {1, 7, 9, 8};
        // Types 0 to 3 are translated to transfers 1, 7, 9 and 8, so type 2 sets Mapping to 9. The
        // CMType parameter below gets the number as it was written.
        ForColourModeTargets(c, SetMapping, type >= 0 && type < 4 ? mapping[type] : type);
        SetInsideAndOutside(c, "CMType", type);
        return 1;
    }
    case FK_KEY_COLORMODESPEED:
    case FK_KEY_COLORMODEACCEL:
        if (ReadRealValue(value, &v)) {
            bool speed = which == FK_KEY_COLORMODESPEED;
            // Speed is stored as the density and accel as the acceleration of the addressed
            // colourings. The parameters of both colouring slots get the value as well.
            ForColourModeTargets(c, speed ? SetDensity : SetAccel, v);
            SetInsideAndOutside(c, speed ? "CMSpeed" : "CMAccel", v);
        }
        return 1;
    case FK_KEY_START:
    case FK_KEY_SETTLE:
    case FK_KEY_A:
        // These short names mean something only for old types 5 and 7. For the others -1 makes
        // ReadFormulaKeys report the key as not taken, so that it can go on to other readers.
        if (c.oldType != 5 && c.oldType != 7)
            return -1;
        if (ReadRealValue(value, &v))
            setSymbolReal(Formula(c), which == FK_KEY_START ? "start" : which == FK_KEY_SETTLE ? "settle" : "A", v);
        return 1;
    case FK_KEY_CHAOS:
    case FK_KEY_CHAOSCOLOR:
    case FK_KEY_SEQUENCE:
        if (c.oldType != 5)
            return -1;
        if (which == FK_KEY_SEQUENCE) {
            // Uses the same digits as ReadLyapunovParams: "ABB" becomes 122. Characters that are
            // not letters are passed over.
            double sequence = 0;
            for (const char* p = value; *p; p++)
                if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z'))
                    sequence = sequence * 10 + (*p == 'A' ? 1 : 2);
            setSymbolReal(Formula(c), "sequence", sequence);
        } else if (ReadRealValue(value, &v)) {
            if (which == FK_KEY_CHAOS)
                setSymbolReal(Inside(c), "bColorChaos", v > 0.5 ? 1 : 0);
            else
                setSymbolReal(Inside(c), "chaosFactor", v);
        }
        return 1;
    case FK_KEY_COLORSMOOTHING:
        if (ReadRealValue(value, &v))
            c.block->insideColouring.Smooth = c.block->outsideColouring.Smooth = v;
        return 1;
    case FK_KEY_MAXITER: {
        int count;
        if (ReadIntValue(value, &count)) {
            // The limit is lowered by 1 for Fractint entries and by 2 for old types 0 and 1: 256
            // becomes 255 or 254, and stays 256 for the rest. The difference is taken in double,
            // so a value near the int limit cannot overflow before TruncatedInt clamps it.
            double less = c.fractint ? 1 : (c.oldType == 0 || c.oldType == 1) ? 2 : 0;
            c.block->MaxIter = TruncatedInt(count - less);
        }
        return 1;
    }
    case FK_KEY_ROTATEX:
    case FK_KEY_ROTATEY:
        if (ReadRealValue(value, &v))
            (which == FK_KEY_ROTATEX ? c.block->RotateX : c.block->RotateY) = TruncatedInt(v);
        return 1;
    case FK_KEY_BAILIN:
        if (ReadRealValue(value, &v))
            SetAllThree(c, "bailin", v);
        return 1;
    case FK_KEY_TESTINF:
    case FK_KEY_TESTFIN:
    case FK_KEY_TESTCYC:
        if (ReadRealValue(value, &v))
            setSymbolReal(Formula(c),
                          which == FK_KEY_TESTINF ? "testInf" : which == FK_KEY_TESTFIN ? "testFin" : "testCyc", v);
        return 1;
    case FK_KEY_PASSES:
        // A calculation mode is consumed and leaves Passes alone. Tested later, its letter would
        // go to the number reader below.
        if (IsFractintCalculationMode(value))
            return 1;
        if (ReadRealValue(value, &v))
            c.block->Passes = TruncatedInt(v);
        return 1;
    case FK_KEY_ANALYSIS:
    case FK_KEY_OPERATION:
    case FK_KEY_COLORMODE:
    case FK_KEY_COLORSEPARATION:
    case FK_KEY_FACTOR1:
    case FK_KEY_FACTOR2:
    case FK_KEY_FACTOR3:
        if (ReadRealValue(value, &v))
            SetInsideAndOutside(c, kColouringFactorNames[which - FK_KEY_ANALYSIS], v);
        return 1;
    case FK_KEY_FUNCTION:
        ReadFunctions(c, value);
        return 1;
    }
    return -1;
}

// The keys that hold for every escape-time entry (some only for Fractint's);
// -1 when the key's condition does not hold.
int ReadEscapeTimeKey(const Context& c, int which, char* value)
{
    static const char* const yesNo[] = {"yes", "no", NULL};
    static const int yesNoValues[] = {1, 0};
    double v;
    int i;
    // Three groups are tried in turn: keys for every escape-time entry, then those only Fractint's
    // entries have, and last the old keys. A Fractint key that the second group does not know
    // still reaches ReadOldKey when the type counts as old.
    switch (which) {
    case FK_KEY_POTENTIAL:
        ReadPotential(c, value);
        return 1;
    case FK_KEY_BAILOUTEST: {
        bool named;
        if (ReadNameOrWholeNumber(value, kBailoutTests, &i, &named))
            setSymbolReal(Formula(c), "bailouttest", i);
        return 1;
    }
    case FK_KEY_FINATTRACT: {
        static const char* const words[] = {"y", "yes", "n", "no", NULL};
        static const int numbers[] = {1, 1, 0, 0};
        if (ReadWordOrInt(value, words, numbers, &i) && i != 0) {
            setSymbolReal(Formula(c), "testCyc", 1);
            setSymbolReal(Formula(c), "testFin", 1);
            return 1;
        }
        // Reporting 0 leaves the item untaken: ReadFormulaKeys passes any result of 0 or more
        // straight back, without asking ConsumedWhenNotTaken.
        return 0;
    }
    case FK_KEY_DECOMP: {
        // Fractint writes the number of colours, then its own bailout for
        // them after a '/', which the program has no setting for.
        char* slash = strchr(value, '/');
        double bailout;
        if (slash) {
            *slash = 0;
            // The second number is read only to check it, and text that is no number there drops
            // the whole item. "16/4" goes on as 16.
            if (!ReadRealValue(slash + 1, &bailout))
                return 1;
        }
        if (!ReadWordOrInt(value, yesNo, yesNoValues, &i))
            return 1;
        // Fractint entries get a switch and a count: 16 sets bDecomp to 1 and iDecomp to 16. The
        // old entries store the number itself in bDecomp.
        if (c.fractint) {
            setSymbolReal(Outside(c), "bDecomp", i != 0);
            setSymbolReal(Outside(c), "iDecomp", i);
        } else if (c.old) {
            setSymbolReal(Outside(c), "bDecomp", i);
        }
        return 1;
    }
    case FK_KEY_PARAMS:
        ReadParams(c, value);
        return 1;
    case FK_KEY_BAILOUT:
        if (!c.old)
            return -1;
        if (ReadRealValue(value, &v))
            SetAllThree(c, "bailout", v);
        return 1;
    }
    if (c.fractint) {
        switch (which) {
        case FK_KEY_RESET:
            // Older Fractints wrote the key alone, later ones their version.
            if (value[0] && ReadRealValue(value, &v))
                SetAllThree(c, "version", v);
            return 1;
        case FK_KEY_PERIODICITY: {
            // Fractint's words: periodicity off, or on and shown.
            static const char* const words[] = {"no", "n", "yes", "y", "show", NULL};
            static const int numbers[] = {0, 0, 1, 1, 1};
            if (ReadWordOrInt(value, words, numbers, &i))
                c.block->Periodicity = i != 0 ? 2 : 0;
            return 1;
        }
        case FK_KEY_ISMAND:
            // "n": the formula's Julia form (its parameter ismand false).
            if (Is(value, "n") || Is(value, "no") || Is(value, "0"))
                setSymbolReal(Formula(c), "ismand", 0);
            else if (Is(value, "y") || Is(value, "yes") || Is(value, "1"))
                setSymbolReal(Formula(c), "ismand", 1);
            else
                SayItemRefused("is none of the names its key takes");
            return 1;
        case FK_KEY_LOGMAP: {
            static const char* const words[] = {"yes", "no", "old", "auto", NULL};
            static const int numbers[] = {1, 0, -1, 2};
            // The words stand for fixed numbers, old for -1 and auto for 2. Any other whole number
            // is stored as it is written.
            if (ReadWordOrInt(value, words, numbers, &i))
                setSymbolReal(Outside(c), "iLogmapSetting", i);
            return 1;
        }
        case FK_KEY_BIOMORPH:
            if (Is(value, "yes") || Is(value, "y"))
                v = 1;
            else if (Is(value, "no") || Is(value, "n"))
                v = 0;
            else if (!ReadRealValue(value, &v))
                return 1;
            setSymbolReal(Outside(c), "rBiomorphSetting", v);
            return 1;
        }
    }
    return c.old ? ReadOldKey(c, which, value) : -1;
}

// Keys of the chain that are consumed without effect when their condition
// fails (the rest go on to the descriptor readers).
bool ConsumedWhenNotTaken(int which)
{
    // The list has to agree with ReadEscapeTimeKey: these keys are treated as handled even for a
    // fractal without an escape-time block, while keys such as bailout or MaxIter are reported as
    // not taken.
    switch (which) {
    case FK_KEY_RESET:
    case FK_KEY_PERIODICITY:
    case FK_KEY_LOGMAP:
    case FK_KEY_BIOMORPH:
    case FK_KEY_POTENTIAL:
    case FK_KEY_BAILOUTEST:
    case FK_KEY_DECOMP:
    case FK_KEY_PARAMS:
    case FK_KEY_ISMAND:
        return true;
    }
    return false;
}

// The result is used as a FormulaKey. With -1 the key goes to ReadTail instead.
int FindFormulaKey(const char* key)
{
    for (int i = 0; i < FK_KEY_COUNT; i++)
        if (strcasecmp(key, kFormulaKeys[i]) == 0)
            return i;
    return -1;
}

// A transformation of the program's own formula file, compiled when its
// holder has not compiled yet, made current and appended to the block.
FormulaInstance* AddTransformation(Fractal* fractal, const char* entryName, const char* title)
{
    // The block is used below without a test, so callers must pass an escape-time fractal.
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(fractal);
    FormulaInstance* instance = new FormulaInstance(fractal, entryName, "Spiralix");
    char found[64] = "";
    LookupFormula(fractal, SK_PLANE, instance->fileName, sizeof instance->fileName, instance->entryName, found,
                  instance->holder);
    FormulaHolder* holder = instance->holder;
    // Compiles only a holder that has text and is not compiled yet. The compiler's results are
    // freed whether or not it succeeded, and word stays 0 after a failure, so a later use tries
    // again.
    if (holder->word == 0 && holder->text) {
        holder->compiler->setKind(FK_TRANSFORMATION);
        bool ok = holder->compiler->compile(holder->text, 0, -128, nullptr, nullptr, fractal, title, SK_PLANE,
                                            nullptr, false, false);
        holder->compiler->freeResults();
        holder->word = ok ? 1 : 0;
    }
    instance->SetName(entryName);
    block->selectedTransformation = instance;
    // Has to follow the compilation, because the parameters come from the compiled formula. The
    // two callers set theirs through the returned instance afterwards, so this call cannot
    // overwrite them.
    ApplyFormulaParameters(fractal, &instance->parameters, &instance->functions, holder, 0);
    // The new transformation goes to the end of the list, behind those already there. The list
    // then holds the instance, and callers must not delete the pointer they get back.
    block->transformations.Append(instance);
    return instance;
}

}  // namespace

// Returns 1 when the item was dealt with and 0 when another reader may have it. Known keys go
// through ReadEscapeTimeKey, all others through ReadTail. value can be changed on the way, because
// FUNCTION and DECOMP cut it at slashes.
int ReadFormulaKeys(Fractal* fractal, const char* key, char* value, int oldType, bool fractint)
{
    Context c;
    c.fractal = fractal;
    c.block = TypeParameters<EscapetimeParameters>(fractal);
    c.oldType = oldType;
    c.fractint = fractint;
    // Every type number up to 4 counts as old, and above that 5, 7, 11 and 12. Without an
    // escape-time block the entry is not old, whatever its number.
    c.old = c.block && (oldType <= 4 || oldType == 5 || oldType == 7 || oldType == 11 || oldType == 12);
    // A Fractint entry of another fractal type offers its item to the plain-key reader first. Only
    // what that reader leaves goes on to the key table.
    if (fractint && !c.block && ReadFractintPlainKey(fractal, key, value))
        return 1;
    int which = FindFormulaKey(key);
    if (which >= 0) {
        int result = c.block ? ReadEscapeTimeKey(c, which, value) : -1;
        if (result >= 0)
            return result;
        // Fractint writes its calculation mode for every type, also for
        // those the program draws without a formula.
        if (which == FK_KEY_PASSES && fractint && IsFractintCalculationMode(value))
            return 1;
        return ConsumedWhenNotTaken(which) ? 1 : 0;
    }
    return ReadTail(c, key, value);
}

void ApplyOldDisplayDepth(Fractal* fractal, int depth, int oldType)
{
    EscapetimeParameters* block = TypeParameters<EscapetimeParameters>(fractal);
    if (!block)
        return;
    Context c = {fractal, block, oldType, false, true};
    // A depth of 8 gives 0 and every other depth 1. ApplySmoothMaxiterInside reads this switch
    // while an INSIDE item is handled, so the depth counts there only if it was applied before
    // that item.
    double smooth = depth != 8;
    if (InsideIsJulMand(c))
        setSymbolReal(Inside(c), "smooth", smooth);
    if (OutsideIsJulMand(c))
        setSymbolReal(Outside(c), "smooth", smooth);
    // The bSolid switch takes the same 0 or 1, in the outside slot for type 7 and in the inside
    // slot for type 5.
    if (oldType == 7)
        setSymbolReal(Outside(c), "bSolid", smooth);
    else if (oldType == 5)
        setSymbolReal(Inside(c), "bSolid", smooth);
}

// The centre and radius are set after AddTransformation has applied the formula's defaults, so
// they replace them. bAuto is set to 0 along with them, and the radius is passed as a complex
// number without an imaginary part.
void AddInversionTransformation(Fractal* fractal, double radius, double x, double y)
{
    FormulaInstance* instance = AddTransformation(fractal, "Circle_Inversion", "Circle Inversion");
    setSymbolComplex(&instance->parameters, "cCenter", x, y);
    setSymbolComplex(&instance->parameters, "rRadius", radius, 0);
    setSymbolComplex(&instance->parameters, "bAuto", 0, 0);
}

// Works like the inversion above: the transformation is appended first, and then its two
// magnifications replace the defaults.
void AddSkewTransformation(Fractal* fractal, double xmag, double ymag)
{
    FormulaInstance* instance = AddTransformation(fractal, "SkewStretchComp", "SkewStretch");
    setSymbolReal(&instance->parameters, "xmag", xmag);
    setSymbolReal(&instance->parameters, "ymag", ymag);
}

// ---------------------------------------------------------------- COLORS

namespace {

// Maps the 64 digit characters to 0..63: 0-9 give 0 to 9, A-Z 10 to 35, the underscore 36, the
// backquote 37 and a-z 38 to 63. Any other character, the terminating zero included, gives -1.
int SixBitDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'Z')
        return ch - 'A' + 10;
    if (ch == '_')
        return 36;
    if (ch == '`')
        return 37;
    if (ch >= 'a' && ch <= 'z')
        return ch - 'a' + 38;
    return -1;
}

}  // namespace

// Reads colours of three digit characters each, red, green, blue, with "<n>" standing for n
// left-out colours that are interpolated between their neighbours. Decoding stops at the first
// thing it cannot read, keeps what came before and still fills the palette; the result is 0 in
// every case.
int DecodeFractintColors(const char* text, Palette* palette)
{
    // Every place starts as grey 40, which becomes 160 in the palette, so places the text does not
    // reach have a defined colour.
    int colours[PALETTE_TABLE_SIZE][3];
    for (int i = 0; i < PALETTE_TABLE_SIZE; i++)
        colours[i][0] = colours[i][1] = colours[i][2] = 40;
    int count = 0;       // colours decoded or left out so far
    int pending = 0;     // colours left out by the last gap mark
    bool afterGap = false;
    const char* p = text;
    while (*p && count < PALETTE_TABLE_SIZE) {
        if (*p == '<') {
            // A gap needs a colour on its left to start from, so it cannot come first or directly
            // follow another gap.
            if (count == 0 || afterGap)
                break;
            int n = atoi(p + 1);
            const char* close = strchr(p, '>');
            if (n < 2 || !close)
                break;
            pending = n;
            // The left-out colours are counted now but filled later, when the colour to their
            // right is known.
            count += n;
            afterGap = true;
            p = close + 1;
            continue;
        }
        int rgb[3];
        int k = 0;
        for (; k < 3; k++) {
            rgb[k] = SixBitDigit(p[k]);
            // Stopping at the first bad character also keeps the loop from reading past the end of
            // the text, since the terminating zero is no digit.
            if (rgb[k] < 0)
                break;
        }
        if (k < 3)
            break;
        p += 3;
        if (pending > 0) {
            // The gap begins right after the last colour read, so first - 1 is its left neighbour.
            // There are pending + 1 steps from that neighbour to the new colour.
            int first = count - pending;
            int c = pending + 1;
            for (int g = 1; g <= pending; g++) {
                int index = first + g - 1;
                if (index >= PALETTE_TABLE_SIZE)
                    break;
                // Linear interpolation in whole numbers, where c / 2 rounds to the nearest.
                // Between 0 and 30 with two colours left out, c is 3 and the values are (1 + 30) /
                // 3 = 10 and (1 + 60) / 3 = 20.
                for (int ch = 0; ch < 3; ch++)
                    colours[index][ch] = (c / 2 + (c - g) * colours[first - 1][ch] + g * rgb[ch]) / c;
            }
            pending = 0;
        }
        afterGap = false;
        if (count < PALETTE_TABLE_SIZE)
            for (int ch = 0; ch < 3; ch++)
                colours[count][ch] = rgb[ch];
        count++;
    }
    // Six-bit levels are multiplied by 4 to fit a byte, so the brightest, 63, becomes 252.
    for (int i = 0; i < PALETTE_TABLE_SIZE; i++) {
        palette->colorTable[i].rgbRed = (BYTE)(colours[i][0] * 4);
        palette->colorTable[i].rgbGreen = (BYTE)(colours[i][1] * 4);
        palette->colorTable[i].rgbBlue = (BYTE)(colours[i][2] * 4);
    }
    // Each channel also gets a knot at every index with the same values as the table, so the
    // palette's knots and its colour table agree.
    for (int ch = 0; ch < 3; ch++)
        for (int i = 0; i < PALETTE_TABLE_SIZE; i++)
            palette->InsertKnot(ch, i, colours[i][ch] * 4);
    return 0;
}
