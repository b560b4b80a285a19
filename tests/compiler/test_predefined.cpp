// The names every formula knows without declaring them: builtin names, the
// small-integer constants, the predefined variables of each kind, and the
// data block prepared when the formula's body opens.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/Predefined.h"
#include "document/Fractal.h"
#include "foundation/Buffers.h"

namespace {

// Tests that compile small formulas and look at the symbols left behind. The message list is
// global, so it is emptied before and after each test, and freeResults gives back what the last
// compile left in the member compiler.
class Predefined : public ::testing::Test {
protected:
    void SetUp() override { DeleteAllMessages(); }
    void TearDown() override
    {
        compiler.freeResults();
        DeleteAllMessages();
    }

    // Compiles a formula whose body holds only body (the check of the
    // required functions may fail; the symbols are made all the same).
    void Compile(int kind, int subKind, const char* body = "", int dataTop = 0, Fractal* fractal = nullptr)
    {
        // The body is wrapped as "Pre { ... }" because the predefined symbols are made when the
        // formula's body opens; an empty body is enough to get them. The result of compile is
        // dropped on purpose: a formula without its required functions may fail and still have
        // filled the symbol list that the tests read.
        std::string text = std::string("Pre {\n") + body + "}\n";
        compiler.setKind(kind);
        compiler.compile(text.c_str(), dataTop, -128, nullptr, nullptr, fractal, "Pre", subKind, nullptr, false,
                         false);
    }

    // Gives null when no symbol has the name, so callers that go on to read the symbol assert on
    // it first.
    FormulaSymbol* Global(const char* name)
    {
        return static_cast<FormulaSymbol*>(findNodeByName(compiler.symbols.GetHead(), name));
    }

    // The symbols that are not made anew in every cycle, in list order.
    std::vector<FormulaSymbol*> Kept()
    {
        std::vector<FormulaSymbol*> out;
        for (ListNode* n = compiler.symbols.GetHead(); n; n = n->next) {
            FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
            // The id is signed; the cast makes the flag test unsigned. Symbols with this flag
            // belong to a single cycle and would upset the counts and positions the tests rely on.
            if (!((uint32_t)s->id & SYMBOL_ID_COMPILER))
                out.push_back(s);
        }
        return out;
    }

    // Constant number code is a 16-bit word at base - 2 * code, so code 1 sits at base - 2 and
    // code 21 at base - 42. memcpy reads it without any demand on the alignment of the address.
    int16_t SmallIntegerWord(int code)
    {
        int16_t v;
        memcpy(&v, compiler.dataBlock->GetBase() - 2 * code, 2);
        return v;
    }

    FormulaCompiler compiler;
};

// A table ends with a row whose name is null. The count is therefore also the index of that end
// row, which the table test uses to read its offset.
int RowCount(const PredefinedVariable* table)
{
    int n = 0;
    while (table[n].name)
        ++n;
    return n;
}

TEST_F(Predefined, EachKindAndSubKindHasItsTable)
{
    struct Case {
        int kind, subKind, rows;
        const char* first;
    } cases[] = {
        {FK_TRANSFORMATION, SK_PLANE, 51, "__SXz"},   {FK_TRANSFORMATION, SK_QUATERNION, 48, "__SXz"},
        {FK_ITERATION, SK_PLANE, 54, "z"},            {FK_ITERATION, SK_ATTRACTOR, 51, "z"},
        {FK_ITERATION, SK_QUATERNION, 50, "z"},       {FK_COLORING, SK_PLANE, 53, "z"},
        {FK_COLORING, SK_ATTRACTOR, 51, "z"},         {FK_COLORING, SK_QUATERNION, 52, "z"},
    };
    for (const Case& c : cases) {
        // Kind and sub-kind are packed into one number, so a failure inside the loop tells which
        // table it came from.
        SCOPED_TRACE(c.kind * 100 + c.subKind);
        const PredefinedVariable* table = PredefinedTable(c.kind, c.subKind);
        ASSERT_NE(nullptr, table);
        EXPECT_EQ(c.rows, RowCount(table));
        EXPECT_STREQ(c.first, table[0].name);
        // The end row is more than a terminator: its offset carries the size of the whole
        // predefined area.
        EXPECT_EQ(PREDEFINED_AREA_SIZE, table[c.rows].offset);
        std::set<std::string> names;
        for (int i = 0; i < c.rows; ++i) {
            // insert reports false in second when the name is already in the set, so a name that
            // occurs twice in one table fails here.
            EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name;
            EXPECT_LT(table[i].offset, PREDEFINED_AREA_SIZE);
            // Every slot lies clear of the end of the predefined area.
            if (table[i].dataType != DT_PREDEFINED_ARRAY) {
                // A slot may end exactly at the area's size, hence "less or equal", while its
                // start must lie strictly below it. Array rows are left out because slotSize is
                // asked about single values here.
                EXPECT_LE(table[i].offset + slotSize(table[i].dataType, table[i].precision), PREDEFINED_AREA_SIZE);
            }
        }
    }
    // A pair without variables of its own gives a null table, not an empty one, so a caller has to
    // test the pointer before it walks the rows.
    EXPECT_EQ(nullptr, PredefinedTable(FK_TRANSFORMATION, SK_ATTRACTOR));
    EXPECT_EQ(nullptr, PredefinedTable(FK_LIBRARY, SK_PLANE));
}

// Type and meaning of a slot cannot be taken from the name alone. "maxiter" lies at offset 208 in
// both iteration tables listed, but is an integer for the plane and a double real for the
// attractor; "currentRayIndex" at 1148 is an integer in one kind and a bool in another.
TEST_F(Predefined, SameNameDiffersBetweenKinds)
{
    struct Case {
        int kind, subKind;
        const char* name;
        int dataType, precision, offset, input;
    } cases[] = {
        {FK_COLORING, SK_QUATERNION, "Base2", DT_QUATERNION, PREC_FLOAT, 656, 1},
        {FK_ITERATION, SK_QUATERNION, "Base2", DT_QUATERNION, PREC_FLOAT, 656, 1},
        {FK_ITERATION, SK_PLANE, "z", DT_COMPLEX, PREC_EXTENDED, 0, 0},
        {FK_ITERATION, SK_ATTRACTOR, "z", DT_VECTOR, PREC_DOUBLE, 0, 0},
        {FK_COLORING, SK_QUATERNION, "z", DT_QUATERNION, PREC_DOUBLE, 0, 0},
        {FK_ITERATION, SK_PLANE, "maxiter", DT_INT, -1, 208, 1},
        {FK_ITERATION, SK_ATTRACTOR, "maxiter", DT_REAL, PREC_DOUBLE, 208, 1},
        {FK_ITERATION, SK_QUATERNION, "currentRayIndex", DT_INT, -1, 1148, 0},
        {FK_COLORING, SK_QUATERNION, "currentRayIndex", DT_BOOL, -1, 1148, 0},
        {FK_COLORING, SK_PLANE, "pixelcolor", DT_COLOR, -1, 672, 0},
        {FK_COLORING, SK_ATTRACTOR, "trafoColor", DT_PREDEFINED_ARRAY, PREC_FLOAT, 1096, 1},
        {FK_TRANSFORMATION, SK_PLANE, "overflowOccurred", DT_INT, -1, 1516, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PredefinedVariable* row = PredefinedTable(c.kind, c.subKind);
        // Stopping at the null name as well keeps the search inside the table, and the assert
        // after it then reports the missing name.
        while (row->name && strcmp(row->name, c.name) != 0)
            ++row;
        ASSERT_NE(nullptr, row->name);
        EXPECT_EQ(c.dataType, row->dataType);
        EXPECT_EQ(c.precision, row->precision);
        EXPECT_EQ(c.offset, row->offset);
        EXPECT_EQ(c.input, row->input);
    }
}

TEST_F(Predefined, BodyOpeningMakesConstantsThenTheKindsVariables)
{
    Compile(FK_ITERATION, SK_PLANE);
    std::vector<FormulaSymbol*> kept = Kept();
    const PredefinedVariable* table = PredefinedTable(FK_ITERATION, SK_PLANE);
    // 21 constants for the integers from -10 to 10, followed by the 54 rows of the plane iteration
    // table. The loops below index into the list with these two numbers, so a wrong size has to
    // stop the test here.
    ASSERT_EQ(21u + 54u, kept.size());
    for (int id = 1; id <= 21; ++id) {
        FormulaSymbol* s = kept[id - 1];
        char name[40];
        snprintf(name, sizeof name, "default constant %d", id);
        EXPECT_STREQ(name, s->name);
        EXPECT_EQ(id, s->id);
        // Even ids hold the positive numbers and odd ids zero and the negative ones: id 1 gives 0,
        // 2 gives 1, 3 gives -1, 20 gives 10 and 21 gives -10. For an odd id, id - 1 is even, so
        // the division leaves no remainder.
        EXPECT_EQ(id % 2 ? -(id - 1) / 2 : id / 2, (int)s->value[0]);
        EXPECT_EQ(s->value[0], s->defaultValue[0]);
        EXPECT_EQ(DT_REAL, s->dataType);
        EXPECT_EQ(PREC_FLOAT, s->precision);
        // The constants have no data offset of their own, which -1 marks. Their words are found
        // through the id, below the base of the data block.
        EXPECT_EQ(-1, s->dataOffset);
        EXPECT_EQ(SYM_PREDEFINED, s->symbolClass);
        EXPECT_EQ(0, s->variability);
    }
    for (int i = 0; i < 54; ++i) {
        FormulaSymbol* s = kept[21 + i];
        SCOPED_TRACE(table[i].name);
        EXPECT_STREQ(table[i].name, s->name);
        // Ids run on in table order from the first global id, so moving or inserting a row in the
        // table changes the ids of the rows after it.
        EXPECT_EQ(SYMBOL_FIRST_GLOBAL_ID + i, s->id);
        EXPECT_EQ(table[i].offset, s->dataOffset);
        EXPECT_EQ(table[i].dataType, s->dataType);
        EXPECT_EQ(table[i].dataType, s->currentType);
        EXPECT_EQ(SYM_PREDEFINED, s->symbolClass);
        // Input values are fixed while the code runs; the others may change.
        EXPECT_EQ(table[i].input ? FACT_NO : FACT_YES, s->assigned);
        EXPECT_EQ(table[i].input ? FACT_YES : FACT_NO, s->constant);
        EXPECT_EQ(table[i].input ? 0 : 1, s->variability);
    }
    // Starting from a data top of 0, the compile reserves the predefined area, and the empty body
    // adds nothing above it.
    EXPECT_EQ(PREDEFINED_AREA_SIZE, compiler.dataTop);
}

TEST_F(Predefined, ChainedFormulaKeepsTheDataTopItWasGiven)
{
    Compile(FK_COLORING, SK_PLANE, "", 4096);
    // A top that is not 0 comes back unchanged: the predefined area is not reserved a second time
    // on top of 4096. The variables must still be made, which the lookup of "pixelcolor" checks.
    EXPECT_EQ(4096, compiler.dataTop);
    EXPECT_NE(nullptr, Global("pixelcolor"));
}

TEST_F(Predefined, SmallIntegersStandBelowTheBase)
{
    Compile(FK_ITERATION, SK_PLANE, "  double a;\n");
    ASSERT_NE(nullptr, compiler.dataBlock);
    ASSERT_NE(nullptr, compiler.dataBlock->GetBase());
    // The code is the same number as the constant's id, so the words repeat the pattern of the
    // ids: code 10 at base - 20 holds 5, and code 11 at base - 22 holds -5.
    EXPECT_EQ(0, SmallIntegerWord(1));
    EXPECT_EQ(1, SmallIntegerWord(2));
    EXPECT_EQ(-1, SmallIntegerWord(3));
    EXPECT_EQ(5, SmallIntegerWord(10));
    EXPECT_EQ(-5, SmallIntegerWord(11));
    EXPECT_EQ(10, SmallIntegerWord(20));
    EXPECT_EQ(-10, SmallIntegerWord(21));
}

TEST_F(Predefined, DirectiveSlotsStayTheirsWhenTheBodyOpens)
{
    // The six directive symbols are made below the base before the body
    // opens; what the compile allocates later must lie beneath them.
    Compile(FK_ITERATION, SK_PLANE);
    // Slots below the base have negative offsets, so the minimum, starting from 0, ends at the
    // deepest directive slot.
    int lowest = 0;
    int directives = 0;
    for (ListNode* n = compiler.symbols.GetHead(); n; n = n->next) {
        FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
        if (strncmp(s->name, "DIRECTIVE:", 10) == 0) {
            ++directives;
            lowest = std::min(lowest, s->dataOffset);
        }
    }
    EXPECT_EQ(6, directives);
    // The bottom moves downwards as slots are taken. If it stood above the deepest directive slot
    // when the body opens, the next allocation would overwrite a directive's value.
    EXPECT_LE(compiler.dataBottom, lowest);
    // The compile was started with a bottom of -128, so slots made by it must lie below that mark.
    EXPECT_LT(lowest, -128);
}

TEST_F(Predefined, AttractorArraysHaveTheirElementFacts)
{
    Compile(FK_ITERATION, SK_ATTRACTOR);
    for (const char* name : {"trafoWeight", "trafoColor"}) {
        FormulaSymbol* s = Global(name);
        ASSERT_NE(nullptr, s) << name;
        EXPECT_EQ(DT_PREDEFINED_ARRAY, s->dataType);
        EXPECT_EQ(1.0, s->value[0]);
        EXPECT_EQ(500, s->dimensions[0]);
        // For an array symbol the precision field holds the data type of the elements; their real
        // precision is in elementPrecision.
        EXPECT_EQ(DT_REAL, s->precision);
        EXPECT_EQ(PREC_FLOAT, s->elementPrecision);
        // The facts are kept on three levels that differ: the symbol counts as assigned, while the
        // array as a whole and its single elements do not.
        EXPECT_EQ(FACT_YES, s->assigned);
        EXPECT_EQ(FACT_NO, s->arrayAssigned);
        EXPECT_EQ(FACT_YES, s->arrayConstant);
        // An assert, not an expect, because the next lines read element 499, the last one, to show
        // that the facts are filled in up to the end.
        ASSERT_EQ(500, s->elementCount);
        EXPECT_EQ(FACT_NO, s->elements[499].assigned);
        EXPECT_EQ(FACT_YES, s->elements[499].constant);
        EXPECT_EQ(FACT_YES, s->elements[0].constantSure);
        EXPECT_EQ(FACT_NO, s->elements[0].runtimeRead);
    }
}

// The counterpart of the null tables: where no table exists, the compile must pass over the
// variables and still make the 21 constants.
TEST_F(Predefined, AttractorTransformationHasOnlyTheConstants)
{
    Compile(FK_TRANSFORMATION, SK_ATTRACTOR);
    std::vector<FormulaSymbol*> kept = Kept();
    ASSERT_EQ(21u, kept.size());
    EXPECT_STREQ("default constant 21", kept[20]->name);
    // The same compiler is used again, so a count of 21 also shows that the constants of the
    // compile before do not pile up.
    Compile(FK_LIBRARY, SK_PLANE);
    EXPECT_EQ(21u, Kept().size());
}

TEST_F(Predefined, LaterPassesRefillTheSameRecords)
{
    Compile(FK_COLORING, SK_QUATERNION, "  double a;\n");
    // Names and ids of a compile without a fractal are the yardstick. They are copied out, since
    // the second compile reuses the compiler and its symbol list.
    std::vector<std::string> names;
    std::vector<int> ids;
    for (FormulaSymbol* s : Kept()) {
        names.push_back(s->name);
        ids.push_back(s->id);
    }
    int top = compiler.dataTop;

    Fractal fractal;  // a compile for a fractal runs three passes
    Compile(FK_COLORING, SK_QUATERNION, "  double a;\n", 0, &fractal);
    std::vector<FormulaSymbol*> kept = Kept();
    // A pass that added new records instead of refilling the old ones would make the list longer
    // and fail here, before the entries are compared by position.
    ASSERT_EQ(names.size(), kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(names[i], kept[i]->name);
        EXPECT_EQ(ids[i], kept[i]->id);
    }
    // The top must not grow with the number of passes either, or every pass would move the
    // formula's own variables further up.
    EXPECT_EQ(top, compiler.dataTop);
    FormulaSymbol* base2 = Global("Base2");
    ASSERT_NE(nullptr, base2);
    EXPECT_EQ(656, base2->dataOffset);
    EXPECT_EQ(FACT_YES, base2->constant);
}

// The arguments of one call to a binding hook, with the name of the recorder that took it. The
// pointers are only compared with the compiler's own, so nothing here is owned.
struct BinderCall {
    CompileHost* fractal;
    uint8_t* base;
    NodeList* symbols;
    const char* which;
};
// The recorders are free functions without a context argument, so they can reach their log only
// through a global. It has to be cleared before each run that is counted.
std::vector<BinderCall> g_BinderCalls;

// This and the next two recorders differ only in the label they store; the label tells which of
// the three hooks the compiler chose.
void RecordEscapeTime(CompileHost* f, uint8_t* base, NodeList* symbols)
{
    g_BinderCalls.push_back({f, base, symbols, "escape-time"});
}
void RecordQuaternion(CompileHost* f, uint8_t* base, NodeList* symbols)
{
    g_BinderCalls.push_back({f, base, symbols, "quaternion"});
}
void RecordAttractor(CompileHost* f, uint8_t* base, NodeList* symbols)
{
    g_BinderCalls.push_back({f, base, symbols, "attractor"});
}

TEST_F(Predefined, DataBlockIsBoundByTheFractalsType)
{
    // The hooks are globals shared with the rest of the program, so their values are kept here and
    // put back at the end.
    const auto savedEscapeTime = g_BindPredefinedVariables;
    const auto savedQuaternion = g_BindQuaternionVariables;
    const auto savedAttractor = g_BindAttractorVariables;
    g_BindPredefinedVariables = RecordEscapeTime;
    g_BindQuaternionVariables = RecordQuaternion;
    g_BindAttractorVariables = RecordAttractor;
    struct Case {
        int type;
        const char* which;
    } cases[] = {
        {FT_ESCAPETIME, "escape-time"},
        {FT_QUATERNION, "quaternion"},
        {FT_ATTRACTOR, "attractor"},
        {FT_IFS, nullptr},
    };
    for (const Case& c : cases) {
        g_BinderCalls.clear();
        Fractal fractal;
        fractal.header->Type = c.type;
        // Kind and sub-kind stay the same for all four cases, so only the fractal's type, set just
        // before, can make the choice of hook differ.
        Compile(FK_ITERATION, SK_PLANE, "", 0, &fractal);
        // A null label stands for a type without a binder: none of the three hooks may be called.
        if (!c.which) {
            EXPECT_TRUE(g_BinderCalls.empty());
            continue;
        }
        // Once per pass, each time with the data block and the symbols.
        ASSERT_EQ(3u, g_BinderCalls.size()) << c.which;
        for (const BinderCall& call : g_BinderCalls) {
            EXPECT_STREQ(c.which, call.which);
            // The cast turns the fractal into the base type the hook receives, so that both sides
            // are pointers of the same type.
            EXPECT_EQ(static_cast<CompileHost*>(&fractal), call.fractal);
            EXPECT_EQ(&compiler.symbols, call.symbols);
        }
        // Only the last call is held against the present base; nothing is claimed about the
        // address in the earlier passes.
        EXPECT_EQ(compiler.dataBlock->GetBase(), g_BinderCalls.back().base);
    }
    g_BinderCalls.clear();
    Compile(FK_ITERATION, SK_PLANE);  // without a fractal nothing is bound
    EXPECT_TRUE(g_BinderCalls.empty());
    g_BindPredefinedVariables = savedEscapeTime;
    g_BindQuaternionVariables = savedQuaternion;
    g_BindAttractorVariables = savedAttractor;
}

TEST(BuiltinNames, IndexTriesLongerNamesFirst)
{
    // The index is filled at run time and must be built before any list in it is read.
    buildBuiltinIndex();
    int rows = 0;
    while (g_BuiltinNames[rows].name)
        ++rows;
    EXPECT_EQ(BUILTIN_NAME_ROWS, rows);

    // Every row is in the list of its first character exactly once, the
    // lists run from long names to short and end with a null entry.
    std::set<const BuiltinName*> seen;
    for (int c = 0; c < 256; ++c) {
        const BuiltinName** list = g_BuiltinIndex[c];
        // Characters that begin no name have a list too, holding just the null entry, so a lookup
        // may follow the pointer for any byte without a test.
        ASSERT_NE(nullptr, list) << c;
        // Larger than the length of any name, so the first entry passes; last is compared only
        // when two lengths are equal, which cannot happen at the first entry.
        size_t previous = 1000;
        const BuiltinName* last = nullptr;
        for (; *list; ++list) {
            EXPECT_EQ(c, (unsigned char)(*list)->name[0]);
            size_t length = strlen((*list)->name);
            EXPECT_LE(length, previous) << (*list)->name;
            if (length == previous) {
                // Both pointers lead into the same table, so the lower address is the earlier row.
                EXPECT_LT(last, *list) << "table order among equal lengths: " << (*list)->name;
            }
            previous = length;
            last = *list;
            EXPECT_TRUE(seen.insert(*list).second);
        }
    }
    // No row was seen twice and the number seen equals the number of rows, so each row is in the
    // index exactly once.
    EXPECT_EQ((size_t)BUILTIN_NAME_ROWS, seen.size());

    auto position = [](const char* name) {
        const BuiltinName** list = g_BuiltinIndex[(unsigned char)name[0]];
        for (int i = 0; list[i]; ++i)
            if (strcmp(list[i]->name, name) == 0)
                return i;
        return -1;
    };
    // Whoever takes the first name that fits needs the longer one in front: with "log" first,
    // "log10" would be read as "log" followed by 10, and "<=" as "<" followed by "=".
    EXPECT_LT(position("log10"), position("log"));
    EXPECT_LT(position("<="), position("<"));
    EXPECT_LT(position("isFinite"), position("isnan"));
}

TEST(BuiltinNames, ClassesFlagsAndKindMasks)
{
    // The mask 8 of "trafoHistory" and the 7 of "oldz" share no bit, so no single kind bit admits
    // both; 15 covers the bits of both.
    struct Case {
        const char* name;
        int nameClass, element, flags, kindMask;
    } cases[] = {
        {"trafoHistory", 1, 152, 7, 8}, {"oldz", 3, 62, 1, 7},    {"isNaN", 1, 139, 1, 15},
        {"array", 7, 87, 3, 15},        {"gradient", 7, 115, 5, 15}, {"sin", 7, 1, 7, 15},
        {")", 7, 266, 0, 15},           {"$", 7, 270, 0, 15},      {"<=", 7, 36, 1, 15},
        {"ln", 7, 14, 7, 15},
    };
    for (const Case& c : cases) {
        const BuiltinName* row = g_BuiltinNames;
        while (row->name && strcmp(row->name, c.name) != 0)
            ++row;
        ASSERT_NE(nullptr, row->name) << c.name;
        EXPECT_EQ(c.nameClass, row->nameClass) << c.name;
        EXPECT_EQ(c.element, row->element) << c.name;
        EXPECT_EQ(c.flags, row->flags) << c.name;
        EXPECT_EQ(c.kindMask, row->kindMask) << c.name;
    }
    // "-" is the lexer's own.
    for (const BuiltinName* row = g_BuiltinNames; row->name; ++row)
        EXPECT_STRNE("-", row->name);
}

TEST(BuiltinNames, ResultLettersOfDecoratedNames)
{
    std::string letters;
    for (int type = 0; type < DATA_TYPE_COUNT; ++type)
        letters += DataTypeLetter(type);
    // The place in the string is the number of the data type, so this also fixes the count at 12.
    // Types 6 and 7 share the letter A, and types 9 and 10 give "*".
    EXPECT_EQ("CRIBQVAAF**T", letters);
}

}  // namespace
