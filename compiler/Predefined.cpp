// The names every formula knows without declaring them: the builtin
// functions and operators, the 21 small-integer constants and the
// predefined variables of each formula kind, which live at fixed offsets of
// the data block where the calculation writes their values. Also the
// preparation of the data block when a formula's body opens.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <array>

#include "compiler/FormulaCompiler.h"
#include "compiler/NoiseTables.h"
#include "compiler/Predefined.h"
#include "compiler/Scanners.h"
#include "compiler/CompileHost.h"
#include "foundation/Buffers.h"

// Turns fixed name lists into what a formula is compiled against, and later fills the memory it
// runs on. Builtin names are grouped by first character for lookup, while the predefined variables
// are sorted into one constant table per kind and layout. createPredefinedSymbols makes symbols
// from the table PredefinedTable picks, and moves dataTop and dataBottom clear of the reserved
// areas. prepareDataBlock sizes and zeroes the block by those two marks, so they must be final for
// the symbols being stored. It then writes values in layers and ends with one of the functions
// bound to these slots, chosen by the fractal's sub-kind.
SEAM_SLOT(g_BindPredefinedVariables);
SEAM_SLOT(g_BindQuaternionVariables);
SEAM_SLOT(g_BindAttractorVariables);

// The null entry ends the list, so a reader needs no count. Every name except "neg" is also a row
// of g_BuiltinNames; renaming one here without the other would break that match.
const char* const g_MathFunctionChoices[] = {
    "sin", "sinh", "asin", "asinh", "cos", "cosh", "acos", "acosh", "tan", "atan", "tanh",
    "acot", "acoth", "atanh", "cotan", "cotanh", "sqr", "sqrt", "log", "log10", "exp", "abs",
    "cabs", "conj", "flip", "ident", "zero", "recip", "ceil", "floor", "trunc", "round", "neg",
    nullptr,
};

// Each entry, in lower case without spaces and with "merge" in front, is a function in
// g_BuiltinNames: "Soft Light" is mergesoftlight. The position can't be turned into an element
// code by adding 118, because "Soft Light" (123) stands before "Hard Light" (122) here.
const char* const g_MergeModeChoices[] = {
    "Normal", "Multiply", "Screen", "Overlay", "Soft Light", "Hard Light", "Darken", "Lighten",
    "Difference", "Hue", "Saturation", "Color", "Luminance", "Addition", "Subtraction",
    "HSL Addition", "Red", "Green", "Blue",
    nullptr,
};

// ---------------------------------------------------------------------------
// Builtin names

// Class, name, element code, flags (bit 2: only before "("; bits 0 and 1:
// lexer state after the token), kind mask (2 plane, 4 quaternion, 8
// attractor). "-" is handled by the lexer itself.
const BuiltinName g_BuiltinNames[BUILTIN_NAME_ROWS + 1] = {
    { 7, "mergesubtraction", 132, 7, 15 },
    { 7, "mergehsladdition", 133, 7, 15 },
    { 7, "gradient_inside", 137, 5, 15 },
    { 7, "mergesaturation", 128, 7, 15 },
    { 7, "mergedifference", 126, 7, 15 },
    { 7, "mergeluminance", 130, 7, 15 },
    { 7, "mergehardlight", 122, 7, 15 },
    { 7, "mergesoftlight", 123, 7, 15 },
    { 7, "mergeaddition", 131, 7, 15 },
    { 7, "mergemultiply", 119, 7, 15 },
    { 1, "trafoHistory", 152, 7, 8 },
    { 7, "mergeoverlay", 121, 7, 15 },
    { 7, "mergelighten", 125, 7, 15 },
    { 7, "crossproduct", 145, 7, 15 },
    { 7, "perlinNoise3", 151, 7, 15 },
    { 7, "perlinNoise", 150, 7, 15 },
    { 7, "mergenormal", 118, 7, 15 },
    { 7, "mergescreen", 120, 7, 15 },
    { 7, "mergedarken", 124, 7, 15 },
    { 7, "random.real", 153, 5, 15 },
    { 7, "mergecolor", 129, 7, 15 },
    { 7, "mergegreen", 135, 7, 15 },
    { 7, "quaternion", 149, 7, 15 },
    { 7, "mergeblue", 136, 7, 15 },
    { 1, "isFinite", 140, 1, 15 },
    { 1, "isfinite", 140, 1, 15 },
    { 7, "mergered", 134, 7, 15 },
    { 7, "mergehue", 127, 7, 15 },
    { 7, "gradient", 115, 5, 15 },
    { 7, "complex", 148, 7, 15 },
    { 7, "compose", 117, 7, 15 },
    { 7, "ubound", 138, 7, 15 },
    { 7, "vector", 141, 7, 15 },
    { 7, "random", 114, 5, 15 },
    { 7, "cotanh", 22, 5, 15 },
    { 7, "hiquat", 84, 5, 15 },
    { 7, "loquat", 85, 5, 15 },
    { 1, "sincos", 154, 1, 15 },
    { 7, "part_r", 24, 7, 15 },
    { 7, "part_i", 25, 7, 15 },
    { 7, "part_j", 146, 7, 15 },
    { 7, "part_k", 147, 7, 15 },
    { 7, "partx", 142, 7, 15 },
    { 7, "party", 143, 7, 15 },
    { 7, "partz", 144, 7, 15 },
    { 1, "isnan", 139, 1, 15 },
    { 1, "isNAN", 139, 1, 15 },
    { 1, "isNaN", 139, 1, 15 },
    { 7, "blend", 116, 7, 15 },
    { 7, "array", 87, 3, 15 },
    { 7, "log10", 16, 7, 15 },
    { 7, "cotan", 21, 7, 15 },
    { 7, "alpha", 113, 7, 15 },
    { 7, "cosxx", 76, 7, 15 },
    { 7, "atan2", 51, 7, 15 },
    { 7, "asinh", 27, 7, 15 },
    { 7, "acosh", 28, 7, 15 },
    { 7, "atanh", 29, 7, 15 },
    { 7, "acoth", 30, 7, 15 },
    { 7, "srand", 41, 7, 15 },
    { 7, "floor", 54, 7, 15 },
    { 7, "green", 108, 5, 15 },
    { 7, "round", 55, 7, 15 },
    { 7, "trunc", 56, 7, 15 },
    { 7, "ident", 57, 7, 15 },
    { 7, "recip", 59, 7, 15 },
    { 7, "zero", 58, 7, 15 },
    { 7, "rgba", 104, 7, 15 },
    { 7, "hsla", 106, 7, 15 },
    { 7, "blue", 109, 5, 15 },
    { 7, "asin", 4, 7, 15 },
    { 7, "acos", 5, 7, 15 },
    { 7, "atan", 6, 7, 15 },
    { 7, "sinh", 17, 7, 15 },
    { 7, "tanh", 19, 7, 15 },
    { 7, "cosh", 20, 7, 15 },
    { 7, "acot", 26, 7, 15 },
    { 7, "sqrt", 18, 7, 15 },
    { 7, "conj", 23, 7, 15 },
    { 7, "real", 24, 7, 15 },
    { 7, "imag", 25, 7, 15 },
    { 3, "oldz", 62, 1, 7 },
    { 7, "flip", 49, 7, 15 },
    { 7, "cabs", 52, 7, 15 },
    { 7, "ceil", 53, 7, 15 },
    { 7, "sqr3", 45, 7, 15 },
    { 7, "sqr5", 46, 7, 15 },
    { 7, "sqr6", 75, 7, 15 },
    { 7, "sqr7", 47, 7, 15 },
    { 7, "rgb", 103, 7, 15 },
    { 7, "hsl", 105, 7, 15 },
    { 7, "red", 107, 5, 15 },
    { 7, "hue", 110, 5, 15 },
    { 7, "sat", 111, 5, 15 },
    { 7, "lum", 112, 5, 15 },
    { 7, "sin", 1, 7, 15 },
    { 7, "cos", 2, 7, 15 },
    { 7, "tan", 3, 7, 15 },
    { 7, "abs", 7, 7, 15 },
    { 7, "exp", 15, 7, 15 },
    { 7, "log", 14, 7, 15 },
    { 7, "arg", 31, 7, 15 },
    { 7, "sqr", 48, 7, 15 },
    { 7, "ln", 14, 7, 15 },
    { 7, "&&", 32, 1, 15 },
    { 7, "||", 33, 1, 15 },
    { 7, "==", 34, 1, 15 },
    { 7, ">=", 35, 1, 15 },
    { 7, "<=", 36, 1, 15 },
    { 7, "!=", 37, 1, 15 },
    { 7, "!", 40, 1, 15 },
    { 7, "<", 38, 1, 15 },
    { 7, ">", 39, 1, 15 },
    { 7, "+", 8, 1, 15 },
    { 7, "*", 10, 1, 15 },
    { 7, "/", 11, 1, 15 },
    { 7, "^", 12, 1, 15 },
    { 7, "%", 61, 1, 15 },
    { 7, "(", 265, 1, 15 },
    { 7, ")", 266, 0, 15 },
    { 7, "[", 265, 1, 15 },
    { 7, "]", 266, 0, 15 },
    { 7, "#", 269, 1, 15 },
    { 7, "$", 270, 0, 15 },
    { 7, "=", 43, 1, 15 },
    { 7, ",", 86, 1, 15 },
    { 0, nullptr, 0, 0, 0 },
};

// Indexed by the unsigned value of a name's first character. Each list holds pointers into
// g_BuiltinNames and ends with null pointers; a character that starts no name gets a list with
// nothing but nulls.
const BuiltinName** g_BuiltinIndex[256];

void buildBuiltinIndex()
{
    // The names never change, so one build serves every later compilation and further calls return
    // at once.
    static bool built = false;
    if (built)
        return;
    for (int c = 0; c < 256; ++c) {
        int count = 0;
        // The cast keeps a character above 127 from turning negative, which would never equal c.
        for (int r = 0; r < BUILTIN_NAME_ROWS; ++r)
            if ((unsigned char)g_BuiltinNames[r].name[0] == c)
                ++count;
        // calloc zeroes the entries, and the three beyond count stay null as the end mark.
        const BuiltinName** list =
            static_cast<const BuiltinName**>(calloc((size_t)count + 3, sizeof(BuiltinName*)));
        if (!list)
            continue;
        // Longest names first, so that "log10" is tried before "log" and
        // "<=" before "<"; equal lengths keep the table order.
        int n = 0;
        // One pass over the table per length gives the order without a sort. For "l" the result is
        // loquat, log10, lum, log, ln: "lum" precedes "log" because its row comes first. A name
        // longer than 64 characters would be counted above but never listed.
        for (int length = 64; length > 0; --length)
            for (int r = 0; r < BUILTIN_NAME_ROWS; ++r)
                if ((unsigned char)g_BuiltinNames[r].name[0] == c &&
                    (int)strlen(g_BuiltinNames[r].name) == length)
                    list[n++] = &g_BuiltinNames[r];
        g_BuiltinIndex[c] = list;
    }
    built = true;
}

// Gives a one-character code for a data type. The code can't be turned back into a type: 6 and 7
// both give "A", and 9 and 10 give the same "*" as a number out of range.
char DataTypeLetter(int type)
{
    // The position is the type's number, so a new data type needs its letter at the matching place
    // and the string must reach DATA_TYPE_COUNT.
    static const char letters[] = "CRIBQVAAF**T";
    if (type < 0 || type >= DATA_TYPE_COUNT)
        return '*';
    return letters[type];
}

// Tells whether a predefined variable's value may differ between compiling and running, so that it
// can't be taken as known from the block at compile time.
bool IsRunTimePredefined(const char* name)
{
    // The iteration limit can be raised for a running calculation; the
    // "__" slots hold the colouring settings, the seed and table addresses,
    // which change with the colouring; the attractor's per-transformation
    // arrays are filled by its task.
    static const char* const names[] = {"maxiter", "maxit", "trafoWeight", "trafoColor"};
    if (name == nullptr)
        return false;
    // The second character is read only when the first is an underscore, so an empty name never
    // reads past its end.
    if (name[0] == '_' && name[1] == '_')
        return true;
    // Whole names are compared, case included: "maxiter" matches, "maxiter2" and "MaxIter" don't.
    for (const char* n : names) {
        if (strcmp(n, name) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Predefined variables: one table per kind and layout, made at compile time
// from compiler/PredefinedList.h. Each ends with a row whose offset is the
// size of the predefined area.

namespace {

// A row of the shared list with two bit masks saying who sees it: layouts combines LAYOUT_ values,
// kinds has bit (1 << kind) set for each formula kind. One row can so serve several tables.
struct ListedVariable {
    int layouts, kinds;
    PredefinedVariable row;
};

// Separate bits, because a list row may combine them; a table is made for a single one.
enum { LAYOUT_PLANE = 1, LAYOUT_QUATERNION = 2, LAYOUT_ATTRACTOR = 4 };

// The included list is rows of PREDEFINED(...), which the macro turns into initialisers. The
// one-letter macros are shorthand for its masks and are undefined right after, since names this
// short would clash with other code.
constexpr ListedVariable kListed[] = {
#define P LAYOUT_PLANE
#define Q LAYOUT_QUATERNION
#define A LAYOUT_ATTRACTOR
#define T (1 << FK_TRANSFORMATION)
#define I (1 << FK_ITERATION)
#define C (1 << FK_COLORING)
#define FIXED 1
#define VARIES 0
#define PREDEFINED(layouts, kinds, name, type, precision, offset, input) \
    {layouts, kinds, {name, type, precision, offset, input}},
#include "compiler/PredefinedList.h"
#undef PREDEFINED
#undef VARIES
#undef FIXED
#undef C
#undef I
#undef T
#undef A
#undef Q
#undef P
};

// Both masks must match: a row for the plane layout and colouring stays out of the plane iteration
// table and out of the quaternion colouring table.
constexpr bool Sees(const ListedVariable& v, int kind, int layout)
{
    return (v.layouts & layout) != 0 && (v.kinds & (1 << kind)) != 0;
}

// The size of a std::array must be known before it is filled, so the rows are counted in a pass of
// their own. It has to use the same test as MakeTable, or the table would overflow or keep empty
// rows.
constexpr int RowCount(int kind, int layout)
{
    int n = 0;
    for (const ListedVariable& v : kListed)
        n += Sees(v, kind, layout) ? 1 : 0;
    return n;
}

// The rows a kind sees in a layout, by offset (an insertion sort, which
// keeps the list order of rows at one offset), and the end row.
template <int Kind, int Layout>
constexpr std::array<PredefinedVariable, RowCount(Kind, Layout) + 1> MakeTable()
{
    std::array<PredefinedVariable, RowCount(Kind, Layout) + 1> table{};
    int n = 0;
    for (const ListedVariable& v : kListed) {
        if (!Sees(v, Kind, Layout))
            continue;
        int at = n++;
        // Larger offsets move up one place until the new row fits. Offsets 16, 0, 8 become 16,
        // then 0 16, then 0 8 16. The strict comparison is what keeps rows at equal offsets in
        // list order.
        for (; at > 0 && table[at - 1].offset > v.row.offset; --at)
            table[at] = table[at - 1];
        table[at] = v.row;
    }
    // The null name stops loops over the table, such as the one in createPredefinedSymbols.
    table[n] = {nullptr, 0, 0, PREDEFINED_AREA_SIZE, 0};
    return table;
}

constexpr auto kT0 = MakeTable<FK_TRANSFORMATION, LAYOUT_PLANE>();
constexpr auto kT1 = MakeTable<FK_ITERATION, LAYOUT_PLANE>();
constexpr auto kT2 = MakeTable<FK_COLORING, LAYOUT_PLANE>();
constexpr auto kT0Q = MakeTable<FK_TRANSFORMATION, LAYOUT_QUATERNION>();
constexpr auto kT1Q = MakeTable<FK_ITERATION, LAYOUT_QUATERNION>();
constexpr auto kT2Q = MakeTable<FK_COLORING, LAYOUT_QUATERNION>();
constexpr auto kT1A = MakeTable<FK_ITERATION, LAYOUT_ATTRACTOR>();
constexpr auto kT2A = MakeTable<FK_COLORING, LAYOUT_ATTRACTOR>();

}  // namespace

// Returns a table that lives as long as the program and must not be freed. Null means that no
// predefined variables exist: an unknown kind, or a transformation in an attractor. A sub-kind
// other than quaternion and attractor gets the plane table.
const PredefinedVariable* PredefinedTable(int kind, int subKind)
{
    switch (kind) {
    case FK_TRANSFORMATION:
        return subKind == SK_QUATERNION ? kT0Q.data() : subKind == SK_ATTRACTOR ? nullptr : kT0.data();
    case FK_ITERATION:
        return subKind == SK_QUATERNION ? kT1Q.data() : subKind == SK_ATTRACTOR ? kT1A.data() : kT1.data();
    case FK_COLORING:
        return subKind == SK_QUATERNION ? kT2Q.data() : subKind == SK_ATTRACTOR ? kT2A.data() : kT2.data();
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------

void FormulaCompiler::createPredefinedSymbols(bool setDataTop)
{
    const PredefinedVariable* table = PredefinedTable(kind, subKind);
    // After the first pass of the first cycle the symbols already exist. They are then cleared and
    // refilled in place, so that ids given out earlier still name the same symbols.
    bool reuse = passIndex > 0 || cycle > 0;

    // The small integers 0, 1, -1, ..., 10, -10 under the ids 1 to 21.
    for (int id = 1; id <= 21; ++id) {
        FormulaSymbol* s = reuse ? findSymbolById(&symbols, id) : nullptr;
        bool isNew = s == nullptr;
        if (s) {
            // Name and id are set only for a new symbol, so this relies on clear() leaving both
            // alone.
            s->clear();
        } else {
            s = new FormulaSymbol();
            char name[40];
            snprintf(name, sizeof name, "default constant %d", id);
            s->SetName(name);
            s->id = id;
        }
        s->dataType = DT_REAL;
        s->precision = PREC_FLOAT;
        s->currentType = DT_REAL;
        s->nextType = DT_REAL;
        s->variability = 0;
        s->symbolClass = SYM_PREDEFINED;
        // A negative offset means no slot in the data block. isAssignable refuses a predefined
        // symbol with such an offset, which is how "5 = 6" is rejected.
        s->dataOffset = -1;
        s->value[0] = decodeSmallInt(id);
        s->defaultValue[0] = s->value[0];
        if (isNew)
            symbols.Append(s);
    }
    // Restarting the counter in a later pass would hand out ids that existing symbols hold.
    if (!reuse)
        symbols.nextIds[0] = SYMBOL_FIRST_GLOBAL_ID;

    // A null table skips the loop, leaving just the small integers.
    for (const PredefinedVariable* row = table; row && row->name; ++row) {
        FormulaSymbol* s = reuse ? static_cast<FormulaSymbol*>(symbols.Find(row->name)) : nullptr;
        bool isNew = s == nullptr;
        if (s) {
            s->clear();
        } else {
            s = new FormulaSymbol();
            s->SetName(row->name);
            s->id = symbols.nextIds[0]++;
        }
        // An input is written before the formula runs and not by it, so it starts as an unassigned
        // constant. Any other variable starts as assigned and varying, which keeps its value from
        // being treated as fixed.
        if (row->input) {
            s->assigned = FACT_NO;
            s->constant = FACT_YES;
            s->variability = 0;
        } else {
            s->assigned = FACT_YES;
            s->constant = FACT_NO;
            s->variability = 1;
        }
        s->dataType = row->dataType;
        s->currentType = row->dataType;
        s->nextType = row->dataType;
        s->precision = row->precision;
        s->dataOffset = row->offset;
        s->symbolClass = SYM_PREDEFINED;

        if (row->dataType == DT_PREDEFINED_ARRAY) {
            // These two replace the facts set from the row: the variable counts as assigned and
            // varying, while its elements count as constant.
            if (strcmp(row->name, "trafoWeight") == 0 || strcmp(row->name, "trafoColor") == 0) {
                // One value per transformation of the attractor.
                s->value[0] = 1;
                s->precision = DT_REAL;
                s->elementPrecision = PREC_FLOAT;
                s->dimensions[0] = 500;
                s->assigned = FACT_YES;
                s->constant = FACT_NO;
                s->variability = 1;
                s->arrayAssigned = FACT_NO;
                s->arrayConstant = FACT_YES;
                s->arrayConstantSure = FACT_YES;
            }
            // For an array, value[0] is the number of dimensions, so trafoWeight gives 1 * 500 =
            // 500 elements. The product is taken in 64 bits because several dimensions can exceed
            // an int before the limit is tested. Above the limit, or when makeElements fails, the
            // array goes without element records.
            int64_t count = 1;
            for (int d = 0; d < (int)s->value[0] && d < SYMBOL_MAX_DIMENSIONS; ++d)
                count *= s->dimensions[d];
            if (count >= 0 && count <= ARRAY_MAX_ELEMENT_RECORDS && s->makeElements((int)count)) {
                for (int i = 0; i < s->elementCount; ++i) {
                    s->elements[i].assigned = FACT_NO;
                    s->elements[i].constant = FACT_YES;
                    s->elements[i].constantSure = FACT_YES;
                    s->elements[i].runtimeRead = FACT_NO;
                }
            }
        }
        if (isNew)
            symbols.Append(s);
    }

    // Slots handed out later start above the predefined area. A repeated pass must not reset the
    // mark, since slots above it are already in use.
    if (setDataTop && !reuse) {
        dataTop = PREDEFINED_AREA_SIZE;
        // The directive symbols of this cycle already lie below -128; the
        // bottom only ever moves down, so their slots stay theirs.
        if (dataBottom > -128)
            dataBottom = -128;
    }
}

// Makes the block ready to run on. Without a block, or when it can't grow to the needed size, it
// returns silently with nothing written, so a caller learns of the failure only from the block
// itself.
void FormulaCompiler::prepareDataBlock(int storeFlag)
{
    if (!dataBlock)
        return;
    // The block extends both ways from its base: dataTop bytes above and -dataBottom below,
    // dataBottom being zero or negative.
    dataBlock->Reserve(dataTop, -dataBottom, 3000, 3000);
    uint8_t* base = dataBlock->GetBase();
    if (!base || dataBlock->GetAbove() < dataTop || dataBlock->GetBelow() < -dataBottom)
        return;
    // Zeroing comes before all the writers, as it would wipe their values. It also removes what an
    // earlier formula or run left in a reused block.
    if (dataTop > 0)
        memset(base, 0, (size_t)dataTop);
    if (dataBottom < 0)
        memset(base + dataBottom, 0, (size_t)-dataBottom);

    // Symbol values go first and parameter values second, so where both write a slot the
    // parameter's value stays.
    storeSymbolValues();
    if (inputSymbols)
        storeParameterValues(storeFlag);

    // The small integers as 16-bit values under the base, where compiled
    // code loads them with FILD.
    for (int code = 1; code <= 21; ++code) {
        // Code 1 puts 0 at base - 2, code 3 puts -1 at base - 6 and code 21 puts -10 at base - 42.
        // This needs at least 42 bytes below the base, which the 128 set aside by
        // createPredefinedSymbols cover.
        int16_t v = (int16_t)decodeSmallInt(code);
        memcpy(base - 2 * code, &v, 2);
    }

    // Every kind keeps the noise tables' addresses at the same words, and a
    // constant folded while compiling reads them as the run will.
    StoreNoiseTables(base + DATA_NOISE_TABLES);
    // Compiling without a fractal ends here, with symbols, small integers and noise tables in
    // place but no values from a calculation.
    if (!fractal)
        return;
    // Runs last, so that what the fractal supplies replaces the zeros and defaults in the
    // predefined slots. The choice follows the fractal's own sub-kind, not the compiler's subKind,
    // so the two must agree for the offsets to fit.
    switch (fractal->HostFormulaSubKind()) {
    case SK_QUATERNION: g_BindQuaternionVariables(fractal, base, &symbols); break;
    case SK_ATTRACTOR: g_BindAttractorVariables(fractal, base, &symbols); break;
    case SK_PLANE: g_BindPredefinedVariables(fractal, base, &symbols); break;
    default: break;
    }
}
