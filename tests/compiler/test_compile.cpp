// The whole compile: the driver's passes and cycles over the statement
// grammar and the rule actions, the required functions and every syntax and
// declaration error with its text, line and column.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "foundation/Messages.h"
#include "document/FractalTask.h"
#include "compiler/FormulaCompiler.h"
#include "document/Fractal.h"
#include "foundation/Buffers.h"
#include "foundation/Guard.h"
#include "foundation/Thread.h"
#include "formulas/FormulaNode.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/formulas/FormulaTestSupport.h"

namespace {

// Returns the texts of the global message list in list order and leaves the list empty, so two
// calls in one test each see only what was reported in between. A report can fill several entries:
// the heading with the position is an entry of its own, which NamesOfTheFormula relies on when it
// compares the first entry alone.
std::vector<std::string> TakeMessages()
{
    std::vector<std::string> out;
    // The lock covers just the walk over the nodes. It is given back before the list is emptied,
    // so the deletion below runs without this function holding it.
    LockMessageList();
    for (ListNode* n = g_Messages.GetHead(); n; n = n->next)
        out.push_back(static_cast<MessageNode*>(n)->text);
    UnlockMessageList();
    // Deleting comes after the copy because the nodes own the place the texts are read from; the
    // strings in the result are separate copies and stay valid.
    DeleteAllMessages();
    return out;
}

// Puts a line end after each entry, the last one included, which is the form the expected texts of
// this file are written in. An empty list gives "", and the entries "a" and "b" give "a\nb\n", so
// comparing with "" proves that nothing was reported.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const std::string& l : lines)
        s += l + "\n";
    return s;
}

// Fixture of the compile tests. The message list is global, so it is emptied both before and after
// a test; otherwise the reports of one test would turn up in the exact comparisons of the next.
class Compile : public ::testing::Test {
protected:
    void SetUp() override
    {
        DeleteAllMessages();
        // The higher number is in place for the whole test, since some tests run many compiles and
        // compare the complete output.
        g_NumberOfOutputMessages = 1000;
    }
    void TearDown() override
    {
        DeleteAllMessages();
        // A fixed 200 is written here, not the value found by SetUp, which does not save it. Code
        // that runs after a test of this fixture therefore starts from 200.
        g_NumberOfOutputMessages = 200;
    }

    // Compiles a text with the arguments most tests share. The name handed over, not the name in
    // the head of the text, is the one messages show: that is why texts headed "Lib1" or "A" are
    // expected to report "formula Bad1". A null fractal, null inputs and no clearing are the
    // defaults. The results stay in the holder's compiler, so the caller inspects and frees them.
    bool Run(FormulaHolder& holder, const char* text, int subKind = SK_PLANE, const char* name = "Bad1",
             Fractal* fractal = nullptr, NodeList* inputs = nullptr, bool clear = false)
    {
        // The null after the sub kind is the formula node. With no node the editor selection hook
        // is not called for a syntax error, so a test that needs the hook has to call compile
        // itself, as ExceptionsInsideACompile does.
        return holder.compiler->compile(text, 0, -128, inputs, nullptr, fractal, name, subKind, nullptr,
                                        clear, false);
    }
};

// A formula of each kind and sub kind that uses the statements its kind
// allows: options, every declaration form, user functions with reference
// and array parameters and locals, control statements, the description
// block with formula properties, separators and enumerations, and the
// preprocessor.
const char* const kIteration =
    "AllConstructs(XAXIS) {\n"
    "// comment\n"
    "#define EXTRA\n"
    "parameter complex seed;\n"
    "parameter shared real amount;\n"
    "parameter const int count;\n"
    "parameter bool flag;\n"
    "parameter color tint;\n"
    "parameter vector dir;\n"
    "parameter quaternion q;\n"
    "parameter float fl;\n"
    "parameter double db;\n"
    "parameter int mode;\n"
    "function complex fn;\n"
    "function color mix;\n"
    "shared real sh;\n"
    "const real k;\n"
    "complex a, b, c;\n"
    "array arr[2] of real;\n"
    "real grid[10, 20];\n"
    "parameter real pgrid[4, 4];\n"
    "/* block\n   comment */\n"
    "complex helper(complex x, real &y, array m[2] of double);\n"
    "complex helper(complex x, real &y, array m[2] of double)\n"
    "{\n"
    "  complex t;\n"
    "  real u, v;\n"
    "  t = x * y;\n"
    "  for (u = 0, v = 1; u < 3; u = u + 1, v = v * 2) {\n"
    "    if (u > 1) {\n"
    "      break;\n"
    "    } else if (u < 0) {\n"
    "      t = t + 1;\n"
    "    } else {\n"
    "      t = t - 1;\n"
    "    }\n"
    "  }\n"
    "  do {\n"
    "    v = v + 1;\n"
    "  } while (v < 10);\n"
    "  while (v > 0, v < 100) {\n"
    "    v = v - 1;\n"
    "  }\n"
    "  return(t);\n"
    "}\n"
    "void init(void)\n"
    "{\n"
    "#ifdef EXTRA\n"
    "  a = 1;\n"
    "#else\n"
    "  a = 2;\n"
    "#endif\n"
    "  z = 0;\n"
    "}\n"
    "void loop(void)\n"
    "{\n"
    "  z = z*z + seed;\n"
    "}\n"
    "bool bailout(void)\n"
    "{\n"
    "  return(|z| < 4);\n"
    "}\n"
    "void description(void)\n"
    "{\n"
    "  this.title = \"All constructs\";\n"
    "  this.helpfile = \"help.chm\";\n"
    "  this.helptopic = \"all\";\n"
    "  this.maxiter = 250;\n"
    "  this.periodicity = 1;\n"
    "  this.method = \"guessing\";\n"
    "  this.angle = 30;\n"
    "  this.magn = 2.5e3;\n"
    "  this.center = (0.5, -0.25);\n"
    "  this.functionorder = 1;\n"
    "  separator.main.caption = \"Main\";\n"
    "  seed.caption = \"Seed\";\n"
    "  seed.hint = \"The seed\";\n"
    "  seed.default = (0.1, 0.2);\n"
    "  amount.min = 0;\n"
    "  amount.max = 10;\n"
    "  amount.default = 2.5;\n"
    "  amount.randomizable = true;\n"
    "  amount.randomizationType = 1;\n"
    "  count.default = 3;\n"
    "  count.visible = flag;\n"
    "  flag.default = true;\n"
    "  mode.enum = \"one\\ntwo\\nthree\";\n"
    "  mode.default = 1;\n"
    "}\n"
    "}\n";

// One formula that must compile without an error, with the kind the compiler is created for and
// the sub kind handed to the compile.
struct Accepted {
    int kind;
    int subKind;
    const char* text;
};

// Compiles one formula per row, each in a fresh compiler, and checks three things after it:
// success, the exact messages, and that the parser has come back to rest. The checks do not stop
// the loop, so one bad row does not hide the others.
TEST_F(Compile, FormulasOfEveryKindAreAccepted)
{
    // The rows pair formula kinds with sub kinds, as the functions a formula must have depend on
    // both. The attractor iteration has no init and its coloring has only a loop, while the
    // library needs no particular function at all.
    const Accepted cases[] = {
        {FK_ITERATION, SK_PLANE, kIteration},
        {FK_ITERATION, SK_QUATERNION,
         "Quat(QUATERNION) {\n parameter quaternion c;\n void init(void) {\n z = 0;\n }\n"
         " void loop(void) {\n z = z*z + c;\n }\n bool bailout(void) {\n return(|z| < 4);\n }\n}\n"},
        {FK_ITERATION, SK_ATTRACTOR,
         "Attr(ATTRACTOR) {\n parameter real a;\n void loop(void) {\n z = z + a;\n }\n"
         " bool bailout(void) {\n return(numiter > 10);\n }\n}\n"},
        {FK_COLORING, SK_PLANE,
         "Col(INSIDE) {\n real sum;\n void init(void) {\n sum = 0;\n }\n void loop(void) {\n"
         " sum = sum + |z|;\n }\n void final(void) {\n index = sum;\n }\n"
         " void description(void) {\n this.title = \"Sum\";\n }\n}\n"},
        {FK_COLORING, SK_ATTRACTOR,
         "ACol {\n void loop(void) {\n pixelcolor = rgb(1, 0, 0);\n }\n}\n"},
        {FK_COLORING, SK_QUATERNION,
         "QCol(QUATERNION) {\n void final(void) {\n index = 0;\n }\n}\n"},
        {FK_TRANSFORMATION, SK_PLANE,
         "Trafo {\n parameter complex shift;\n void transform(void) {\n pixel = pixel + shift;\n }\n"
         " void description(void) {\n shift.caption = \"Shift\";\n }\n}\n"},
        {FK_TRANSFORMATION, SK_QUATERNION,
         "QTrafo(QUATERNION) {\n void transform(void) {\n pixel = pixel;\n }\n}\n"},
        {FK_LIBRARY, SK_PLANE,
         "Lib {\n complex twice(complex x) {\n return(x + x);\n }\n"
         " color tint(color c, real &f) {\n return(c);\n }\n}\n"},
    };
    for (const Accepted& c : cases) {
        FormulaHolder holder(c.kind);
        // The name "Good" differs from the names in the texts, so the expected notes below also
        // show that messages take the name from the argument.
        EXPECT_TRUE(Run(holder, c.text, c.subKind, "Good")) << c.text;
        // The one formula that declares complex variables it assigns only
        // real values (a) or none (b, c) gets the optimizer's notes.
        const char* notes = c.text == kIteration
                                ? "Tip - formula Good:\nOptimizer Info: Global variable a can be defined as real instead "
                                  "of complex\nTip - formula Good:\nOptimizer Info: Global variable b can be defined "
                                  "as real instead of complex\nTip - formula Good:\nOptimizer Info: Global variable c "
                                  "can be defined as real instead of complex\n"
                                : "";
        // The choice of the expected notes compares pointers, not characters. It works because the
        // first row stores kIteration itself; a row holding a copy of that text would be expected
        // to give no notes. The comparison on this line is by content, as its right side is a
        // string.
        EXPECT_EQ(notes, Joined(TakeMessages())) << c.text;
        // After a success no grammar state is left and no block is still open on the stack. A
        // leftover block would mean that some construct was entered and not closed by its rule
        // action.
        EXPECT_EQ(-1, holder.compiler->parseState);
        EXPECT_TRUE(holder.compiler->blockStack->isEmpty());
        holder.compiler->freeResults();
    }
}

// Compiles the large formula once and follows each group of statements to the record it leaves:
// formula properties, symbols, functions and the log of expressions. The expected values are tied
// to the text of kIteration, so a change there has to be carried over here.
TEST_F(Compile, ConstructsLeaveTheirRecords)
{
    FormulaHolder holder(FK_ITERATION);
    // This has to stop the test on failure, because the checks below read pointers and counts that
    // only a completed compile fills.
    ASSERT_TRUE(Run(holder, kIteration, SK_PLANE, "AllConstructs"));
    FormulaCompiler* c = holder.compiler;
    // The option XAXIS in the head gives 1. A formula without an option leaves 0, which
    // PropertyMarkersAreSetForEveryCompile checks.
    EXPECT_EQ(1, c->symmetry);
    EXPECT_STREQ("All constructs", c->title);
    EXPECT_EQ(250, c->maxIter);
    EXPECT_EQ(2500.0, c->magnification);   // an exponent literal, read exactly
    // A pair in brackets fills two elements in the order written: (0.5, -0.25) puts 0.5 in element
    // 0 and -0.25 in element 1. Both have exact binary forms, so plain equality is fine.
    EXPECT_EQ(0.5, c->center[0]);
    EXPECT_EQ(-0.25, c->center[1]);
    // The file and the topic are separate statements but end up under one index of two parallel
    // arrays, and the count is 1, not 2. The count is asserted first because element 0 is read
    // next.
    ASSERT_EQ(1, c->helpFileCount);
    EXPECT_STREQ("help.chm", c->helpFiles[0]);
    EXPECT_STREQ("all", c->helpTopics[0]);

    auto* seed = static_cast<FormulaSymbol*>(c->symbols.Find("seed"));
    ASSERT_NE(nullptr, seed);
    EXPECT_EQ(SYM_PARAMETER, seed->symbolClass);
    EXPECT_EQ(DT_COMPLEX, seed->dataType);
    EXPECT_STREQ("Seed", seed->captionText());
    // The default was written as (0.1, 0.2), so element 1 holds the second part, 0.2.
    EXPECT_EQ(0.2, seed->defaultValue[1]);
    auto* mode = static_cast<FormulaSymbol*>(c->symbols.Find("mode"));
    ASSERT_NE(nullptr, mode);
    // The enumeration property does not change the data type: mode stays the int it was declared
    // as, and only its precision field tells that it is an enumeration. Code that looks at the
    // data type alone cannot see the difference.
    EXPECT_EQ(DT_INT, mode->dataType);
    EXPECT_EQ(DT_ENUM, mode->precision);
    auto* amount = static_cast<FormulaSymbol*>(c->symbols.Find("amount"));
    ASSERT_NE(nullptr, amount);
    // The keyword shared, the upper limit and the randomizable flag all land in the same symbol,
    // though the first comes from the declaration and the other two from the description block.
    EXPECT_EQ(1, amount->shared);
    EXPECT_EQ(10.0, amount->maximum);
    EXPECT_EQ(1, amount->randomizable);
    // A parameter declared with the keyword function is stored under its name with two underscores
    // in front, so fn is found as "__fn" and mix as "__mix".
    EXPECT_NE(nullptr, c->symbols.Find("__fn"));
    EXPECT_NE(nullptr, c->symbols.Find("__mix"));
    EXPECT_NE(nullptr, c->symbols.Find("main"));   // the separator
    auto* grid = static_cast<FormulaSymbol*>(c->symbols.Find("grid"));
    ASSERT_NE(nullptr, grid);
    EXPECT_EQ(DT_PREDEFINED_ARRAY, grid->dataType);
    // Element 0 is 2, the number of dimensions of grid[10, 20]; the extents 10 and 20 are not what
    // is stored here.
    EXPECT_EQ(2.0, grid->value[0]);

    // Parameters follow the order of their description entries.
    std::vector<std::string> parameters;
    // Collects the parameter names in the order of the symbol list, since that order is what is
    // being tested. Symbols of other classes are passed over.
    for (ListNode* n = c->symbols.GetHead(); n; n = n->next) {
        auto* s = static_cast<FormulaSymbol*>(n);
        if (s->symbolClass == SYM_PARAMETER)
            parameters.push_back(s->name);
    }
    // Without this check, stepping back six places from the end of a shorter list would leave the
    // vector.
    ASSERT_GE(parameters.size(), 6u);
    std::vector<std::string> tail(parameters.end() - 6, parameters.end());
    // The description block first mentions main, seed, amount, count, flag and mode in this order,
    // and they close the list in this order. The separator is in it too, so it carries the
    // parameter class. Parameters without an entry, such as tint and dir, come before these six.
    EXPECT_EQ((std::vector<std::string>{"main", "seed", "amount", "count", "flag", "mode"}), tail);

    // Functions are looked up by a decorated name: the letter of the result type, the name, "@@",
    // then one letter for each parameter. For complex helper(complex x, real &y, array m[2] of
    // double) this gives C, helper, @@ and C, R, A. A function without parameters ends at the
    // "@@", as in "Vinit@@".
    FormulaFunction* helper = findFunction(&c->functions, "Chelper@@CRA");
    ASSERT_NE(nullptr, helper);
    // The text holds a prototype of helper and later its body. The body turns the record into a
    // defined one instead of adding a second, which the count of four functions at the end
    // confirms.
    EXPECT_EQ(FUNCTION_DEFINED, helper->stateWord);
    EXPECT_EQ(6, helper->locals.Count());   // three formal parameters, three locals
    EXPECT_NE(nullptr, findFunction(&c->functions, "Vinit@@"));
    EXPECT_NE(nullptr, findFunction(&c->functions, "Bbailout@@"));

    // Expression statements are matched and recorded for the statement
    // compiler, their positions those of the text.
    ASSERT_GT(c->expressionLogCount, 0);
    // The log is a flat array with three integers for each entry: a code, then the offsets of the
    // first and the last character of the expression in the source text. Entry i therefore starts
    // at index 3 * i, and the count is in entries, not integers.
    const int32_t* log = static_cast<const int32_t*>(c->expressionLog->GetData());
    bool sawLoop = false;
    for (int i = 0; i < c->expressionLogCount; i++) {
        // The end offset is that of the last character itself, so one is added to get the end of
        // the range. For "z = z*z + seed", 14 characters long, a start of s goes with an end of s
        // + 13, and the semicolon is not part of it.
        std::string expr(kIteration + log[3 * i + 1], kIteration + log[3 * i + 2] + 1);
        // The expression is found by its text and then judged by its code, so the test does not
        // depend on where in the log it stands. If the text is never found the flag stays false
        // and the check after the loop fails.
        if (expr == "z = z*z + seed")
            sawLoop = log[3 * i] == 40;
    }
    EXPECT_TRUE(sawLoop);

    // The results stay until freeResults or takeFunctions.
    NodeList taken;
    // Moves the function records out: afterwards the compiler's own list is empty and the
    // receiving list holds all four, namely helper, init, loop and bailout. The description block
    // leaves no function record. From here on the test owns the records and has to delete them.
    c->takeFunctions(&taken);
    EXPECT_TRUE(c->functions.IsEmpty());
    EXPECT_EQ(4, taken.Count());
    DeleteAllNodes(&taken);
}

struct Failing {
    int kind;
    const char* text;
    const char* messages;   // the message lines, each ended by "\n"
};

// Every syntax and declaration error, with the text, line and column the
// message window shows. Formulas that fail early name no required function.
const Failing kFailing[] = {
    // Formula head.
    {FK_ITERATION, "{\n}", "Error in formula Bad1, line 1 at char 0:\nSyntax Error perr-0400: Formula name expected\n"},
    {FK_ITERATION, "Bad1(+) {\n}", "Error in formula Bad1, line 1 at char 5:\nSyntax Error perr-0402: Formula symmetry or formula option expected\n"},
    {FK_ITERATION, "Bad1(XAXIS XAXIS) {\n}", "Error in formula Bad1, line 1 at char 11:\nSyntax Error perr-0403: Closing bracket after symmetry or formula option expected\n"},
    // Declarations.
    {FK_ITERATION, "Bad1 {\n  parameter 5;\n}", "Error in formula Bad1, line 2 at char 12:\nSyntax Error perr-0412: Variable type declaration or function return type definition expected\n"},
    {FK_ITERATION, "Bad1 {\n  complex +;\n}", "Error in formula Bad1, line 2 at char 10:\nSyntax Error perr-0413: Variable identifier or function name expected\n"},
    {FK_ITERATION, "Bad1 {\n  complex a b;\n}", "Error in formula Bad1, line 2 at char 12:\nSyntax Error perr-0415: Expected either a comma to specify further variables or a semicolon to end the variable declarations.\n"},
    {FK_ITERATION, "Bad1 {\r\n  complex a\r\n}", "Error in formula Bad1, line 3 at char 0:\nSyntax Error perr-0415: Expected either a comma to specify further variables or a semicolon to end the variable declarations.\n"},
    // A function library declares no variables.
    {FK_LIBRARY, "Bad1 {\n  complex a;\n}", "Error in formula Bad1, line 2 at char 11:\nSyntax Error perr-0415: Expected either a comma to specify further variables or a semicolon to end the variable declarations.\n"},
    {FK_ITERATION, "Bad1 {\n  array +[2] of real;\n}", "Error in formula Bad1, line 2 at char 8:\nSyntax Error perr-0420: Expected a valid identifier for an array.\n"},
    {FK_ITERATION, "Bad1 {\n  array a of real;\n}", "Error in formula Bad1, line 2 at char 10:\nSyntax Error perr-0421: Expected \"[\" to specify array dimension\n"},
    {FK_ITERATION, "Bad1 {\n  array a[x] of real;\n}", "Error in formula Bad1, line 2 at char 10:\nSyntax Error perr-0422: Expected an integer number (1 to 5) in order to specify the number of dimensions\n"},
    {FK_ITERATION, "Bad1 {\n  array a[2 of real;\n}", "Error in formula Bad1, line 2 at char 12:\nSyntax Error perr-0423: Expected \"]\" to finish specifying the array dimension\n"},
    {FK_ITERATION, "Bad1 {\n  array a[2] real;\n}", "Error in formula Bad1, line 2 at char 13:\nSyntax Error perr-0424: Expected keyword \"of\" after array definition in order to specify the type of variables the array should contain\n"},
    {FK_ITERATION, "Bad1 {\n  array a[2] of string;\n}", "Error in formula Bad1, line 2 at char 16:\nSyntax Error perr-0425: Expected a valid variable type for the array elements\n"},
    {FK_ITERATION, "Bad1 {\n  array a[2] of real\n}", "Error in formula Bad1, line 3 at char 0:\nSyntax Error perr-0426: Expected \";\" to end this array declaration.\n"},
    {FK_ITERATION, "Bad1 {\n  real a[};\n}", "Error in formula Bad1, line 2 at char 9:\nSyntax Error perr-0660: Expecting a constant expression specifying the array dimension.\n"},
    {FK_ITERATION, "Bad1 {\n  real a[2;\n}", "Error in formula Bad1, line 2 at char 10:\nSyntax Error perr-0661: Expecting either a comma to specify further array dimensions or a closing bracket ']'.\n"},
    {FK_ITERATION, "Bad1 {\n  complex a, a;\n}", "Error - formula Bad1, line 2 at char 13:\nCompiler error 020: Variable a has already been defined\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex abc, real abc);\n}", "Error - formula Bad1, line 2 at char 30:\nCompiler error 020: Parameter abc has already been defined\n"},
    {FK_ITERATION, "Bad1 {\n  parameter complex f(complex a);\n}", "Error - formula Bad1, line 2 at char 0:\nCompiler error 024: Invalid function definition: No 'parameter', 'const', 'shared' or 'function' keyword may precede the function definition.\n"},
    {FK_ITERATION, "Bad1 {\n  parameter array p[3] of real;\n}", "Error - formula Bad1, line 2 at char 18:\nCompiler error 097: Parameter arrays must have two dimensions\n"},
    {FK_ITERATION, "Bad1 {\n  parameter real p[2, 3, 4];\n}", "Error - formula Bad1, line 2 at char 17:\nCompiler error 097: Parameter arrays must have two dimensions\n"},
    {FK_ITERATION, "Bad1 {\n  array a[0] of real;\n}", "Error - formula Bad1, line 2 at char 8:\nCompiler error 616: Array dimension must be a positive integer value between 1 and 5.\n"},
    {FK_ITERATION, "Bad1 {\n  array a[6] of real;\n}", "Error - formula Bad1, line 2 at char 8:\nCompiler error 617: The maximum array dimension supported in Spiralix is 5.\n"},
    {FK_ITERATION, "Bad1 {\n  function array a[1] of real;\n}", "Error - formula Bad1, line 2 at char 11:\nCompiler error 817: Datatype for function must be complex or color.\n"},
    {FK_ITERATION, "Bad1 {\n  function real fn;\n}", "Error - formula Bad1, line 2 at char 11:\nCompiler error 819: Function datatype must be either complex or color\n"},
    // Statements.
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    z = 0;\n", "Error in formula Bad1, line 5 at char 0:\nSyntax Error perr-0510: Expecting a \"}\" in order to close the current function, or an expression or some control structures like \"for\", \"if\", \"do\", \"while\" inside the current function.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (;;) {\n      z = 0;\n", "Error in formula Bad1, line 6 at char 0:\nSyntax Error perr-0510: Expecting a \"}\" in order to close the opened for loop, or an expression or some control structures like \"for\", \"if\", \"do\", \"while\", \"break\" inside this for loop.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    z = 0, 1;\n  }\n}", "Error in formula Bad1, line 4 at char 9:\nSyntax Error perr-0511: Semicolon expected.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    if z {\n  }\n}", "Error in formula Bad1, line 4 at char 7:\nSyntax Error perr-0512: Opening bracket after if keyword expected.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    if (z;\n  }\n}", "Error in formula Bad1, line 4 at char 8:\nSyntax Error perr-0513: A boolean expression terminated by a closing bracket expected.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    if (1) z = 1;\n  }\n}", "Error in formula Bad1, line 4 at char 11:\nSyntax Error perr-0515: Expecting \"{\" to specify an expression block\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    while (1) {\n      break\n    }\n  }\n}", "Error in formula Bad1, line 6 at char 4:\nSyntax Error perr-0516: Semicolon after break keyword expected.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    if (1) {\n    } else z = 1;\n  }\n}", "Error in formula Bad1, line 5 at char 11:\nSyntax Error perr-0521: Expected either a further if statement following else or \"{\"\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for z\n  }\n}", "Error in formula Bad1, line 4 at char 8:\nSyntax Error perr-0530: Keyword \"for\" must be followed by \"(\" .\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (}\n  }\n}", "Error in formula Bad1, line 4 at char 9:\nSyntax Error perr-0531: Expecting intialization expression belonging to this for-loop.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (z = 1 }\n  }\n}", "Error in formula Bad1, line 4 at char 15:\nSyntax Error perr-0532: Expecting either a \",\" to specify further initiazitaion expressions or a semicolon to advance to the conditional part.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (z = 1; }\n  }\n}", "Error in formula Bad1, line 4 at char 16:\nSyntax Error perr-0533: Expecting a (conditional) expression.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (z = 1; 1 }\n  }\n}", "Error in formula Bad1, line 4 at char 18:\nSyntax Error perr-0534: Expecting a semicolon to terminate the (conditional) expression.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (z = 1; 1; }\n  }\n}", "Error in formula Bad1, line 4 at char 19:\nSyntax Error perr-0535: Expecting an expression evaluated after each loop.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (z = 1; 1; z = 2 }\n  }\n}", "Error in formula Bad1, line 4 at char 25:\nSyntax Error perr-0536: Expecting either a \",\" to separate another iteration expression from the current one or a closing bracket to specify the end of the for construct.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    for (z = 1; 1; z = 2) z = 3;\n  }\n}", "Error in formula Bad1, line 4 at char 26:\nSyntax Error perr-0537: Expecting \"{\" to start the loop block.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    do z = 1;\n  }\n}", "Error in formula Bad1, line 4 at char 7:\nSyntax Error perr-0550: Expecting \"{\" to start the loop block of this do-while-loop.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    do {\n    } z = 1;\n  }\n}", "Error in formula Bad1, line 5 at char 6:\nSyntax Error perr-0551: Expecting while keyword for this do-loop.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    do {\n    } while z;\n  }\n}", "Error in formula Bad1, line 5 at char 12:\nSyntax Error perr-0552: Expecting an opening bracket.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    do {\n    } while (;\n  }\n}", "Error in formula Bad1, line 5 at char 13:\nSyntax Error perr-0553: Expecting an expression inside while().\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    do {\n    } while (1)\n    z = 1;\n  }\n}", "Error in formula Bad1, line 6 at char 4:\nSyntax Error perr-0555: Semicolon expected.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    while z\n  }\n}", "Error in formula Bad1, line 4 at char 10:\nSyntax Error perr-0560: Opening bracket after while expected.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    while (}\n  }\n}", "Error in formula Bad1, line 4 at char 11:\nSyntax Error perr-0561: Expecting an expression inside while().\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    while (1 }\n  }\n}", "Error in formula Bad1, line 4 at char 13:\nSyntax Error perr-0562: Expecting either a comma to separate different expressions or a closing bracket.\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void)\n  {\n    while (1) z = 1;\n  }\n}", "Error in formula Bad1, line 4 at char 14:\nSyntax Error perr-0563: Expecting \"{\" to start the loop expressions.\n"},
    // Bailout and stop functions.
    {FK_ITERATION, "Bad1 {\n  bool bailout(x)\n}", "Error in formula Bad1, line 2 at char 15:\nSyntax Error perr-0570: Expecting \"void\" as parameter to bailout/stop function.\n"},
    {FK_ITERATION, "Bad1 {\n  bool bailout(void {\n}", "Error in formula Bad1, line 2 at char 20:\nSyntax Error perr-0571: Expecting \")\" after void.\n"},
    {FK_ITERATION, "Bad1 {\n  bool bailout(void) return(1);\n}", "Error in formula Bad1, line 2 at char 21:\nSyntax Error perr-0572: Expecting \"{\" to start the function body.\n"},
    {FK_ITERATION, "Bad1 {\n  bool bailout(void) {\n    z = 1;\n  }\n}", "Error in formula Bad1, line 3 at char 4:\nSyntax Error perr-0573: Expecting \"return\" keyword: this function body must consist of a single return(boolean expression) statement.\n"},
    {FK_ITERATION, "Bad1 {\n  bool bailout(void) {\n    return(}\n}", "Error in formula Bad1, line 3 at char 11:\nSyntax Error perr-0574: Expecting a boolean expression: bailout/stop function body must consist of a single return(boolean expression) statement.\n"},
    {FK_ITERATION, "Bad1 {\n  bool bailout(void) {\n    return(1)\n  }\n}", "Error in formula Bad1, line 4 at char 2:\nSyntax Error perr-0575: Expecting \";\"  to specify the end of the return expression.\n"},
    {FK_ITERATION, "Bad1 {\n  bool bailout(void) {\n    return(1);\n    z = 1;\n  }\n}", "Error in formula Bad1, line 4 at char 4:\nSyntax Error perr-0576: Expecting \"}\"  to specify the end of the bailout/stop function.\n"},
    {FK_ITERATION, "Bad1 {\n  bool bailout(void) {\n    return(1);\n  }\n  bool bailout(void) {\n    return(1);\n  }\n}", "Error - formula Bad1, line 4 at char 0:\nCompiler Error 091: this function has already been defined.\n"},
    // Description block.
    {FK_ITERATION, "Bad1 {\n  void description(x)\n}", "Error in formula Bad1, line 2 at char 19:\nSyntax Error perr-0600: void expected\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void {\n}", "Error in formula Bad1, line 2 at char 24:\nSyntax Error perr-0601: closing bracket expected\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) this.title = \"x\";\n}", "Error in formula Bad1, line 2 at char 25:\nSyntax Error perr-0602: Expecting \"{\" to start the description function body.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    +;\n  }\n}", "Error in formula Bad1, line 3 at char 4:\nSyntax Error perr-0603: Expecting either \"}\" to finish the description function body or a variable description expression.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    this caption;\n  }\n}", "Error in formula Bad1, line 3 at char 9:\nSyntax Error perr-0604: Expecting a '.' to separate the property from the identifier.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    this.+ = 1;\n  }\n}", "Error in formula Bad1, line 3 at char 9:\nSyntax Error perr-0605: Expecting a property name like title or caption.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    this.title \"x\";\n  }\n}", "Error in formula Bad1, line 3 at char 15:\nSyntax Error perr-0606: Expecting a '=' to assign a value to this property.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    this.title = x;\n  }\n}", "Error in formula Bad1, line 3 at char 17:\nSyntax Error perr-0607: Expecting a boolean, double, complex or string constant.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    this.title = \"x\"\n  }\n}", "Error in formula Bad1, line 4 at char 2:\nSyntax Error perr-0608: Expecting a semicolon to terminate this property assignment.\n"},
    {FK_ITERATION, "Bad1 {\n  parameter real p;\n  void description(void) {\n    p.visible true;\n  }\n}", "Error in formula Bad1, line 4 at char 14:\nSyntax Error perr-0609: Expecting a '=' to assign a value to this property.\n"},
    {FK_ITERATION, "Bad1 {\n  parameter real p;\n  void description(void) {\n    p.visible = }\n}", "Error in formula Bad1, line 4 at char 16:\nSyntax Error perr-0610: Expecting an expression for this property.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    separator main;\n  }\n}", "Error in formula Bad1, line 3 at char 14:\nSyntax Error perr-0611: Expecting a fullstop '.'\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    separator.+;\n  }\n}", "Error in formula Bad1, line 3 at char 14:\nSyntax Error perr-0612: Expecting an identifier (a label) for this separator.\n"},
    {FK_ITERATION, "Bad1 {\n  void description(void) {\n    separator.main caption = \"x\";\n  }\n}", "Error in formula Bad1, line 3 at char 19:\nSyntax Error perr-0613: Expecting a fullstop after the separator identifier.\n"},
    // Function heads and locals.
    {FK_ITERATION, "Bad1 {\n  complex f(5);\n}", "Error in formula Bad1, line 2 at char 12:\nSyntax Error perr-0620: Parameter type expected in this function declaration.\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex &+);\n}", "Error in formula Bad1, line 2 at char 21:\nSyntax Error perr-0622: Parameter identifier expected.\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(array +[2] of real);\n}", "Error in formula Bad1, line 2 at char 18:\nSyntax Error perr-0623: Valid array identifier expected.\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(array m of real);\n}", "Error in formula Bad1, line 2 at char 20:\nSyntax Error perr-0624: Expected \"[\" to specify array dimension\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(array m[x] of real);\n}", "Error in formula Bad1, line 2 at char 20:\nSyntax Error perr-0625: Expected an integer number specifying the array dimension\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(array m[2 of real);\n}", "Error in formula Bad1, line 2 at char 22:\nSyntax Error perr-0626: Expected \"]\" to finish specifying the array dimension\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(array m[2] real);\n}", "Error in formula Bad1, line 2 at char 23:\nSyntax Error perr-0627: Expected keyword \"of\" after array definition in order to specify the type of variables the array should contain\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(array m[2] of text);\n}", "Error in formula Bad1, line 2 at char 26:\nSyntax Error perr-0628: Expected a valid variable type for the array elements\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex a;\n}", "Error in formula Bad1, line 2 at char 21:\nSyntax Error perr-0630: Expected either a comma or a closing bracket after that parameter definition.\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(void;\n}", "Error in formula Bad1, line 2 at char 16:\nSyntax Error perr-0631: Expected a closing bracket after void\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex a)\n  z = 1;\n}", "Error in formula Bad1, line 3 at char 2:\nSyntax Error perr-0632: Expected either a semicolon or the start of a function definition.\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex a) {\n    complex +;\n  }\n}", "Error in formula Bad1, line 3 at char 12:\nSyntax Error perr-0638: Identifier for a local variable expected\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex a) {\n    complex b c;\n  }\n}", "Error in formula Bad1, line 3 at char 14:\nSyntax Error perr-0639: Either comma or semicolon expected\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex a) {\n    return\n  }\n}", "Error in formula Bad1, line 4 at char 2:\nSyntax Error perr-0641: Expecting a return value\n"},
    {FK_ITERATION, "Bad1 {\n  complex f(complex a) {\n    return(a) }\n}", "Error in formula Bad1, line 3 at char 14:\nSyntax Error perr-0642: Expecting a semicolon to end this return statement.\n"},
    {FK_LIBRARY, "Lib1 {\n  complex f(complex a) {\n    return(a);\n  }\n  complex f(complex a) {\n    return(a);\n  }\n}", "Error - formula Bad1, line 4 at char 0:\nCompiler Error 090: A function with the same signature has already been defined.\n"},
    // Import statements.
    {FK_ITERATION, "Bad1 {\n  import +;\n}", "Error in formula Bad1, line 2 at char 9:\nSyntax Error perr-0650: Expected an identifier for a library file.\n"},
    {FK_ITERATION, "Bad1 {\n  import lib cls;\n}", "Error in formula Bad1, line 2 at char 13:\nSyntax Error perr-0651: Expected a \".\"\n"},
    {FK_ITERATION, "Bad1 {\n  import lib.+;\n}", "Error in formula Bad1, line 2 at char 13:\nSyntax Error perr-0652: Expected an identifier for a class inside a library file.\n"},
    {FK_ITERATION, "Bad1 {\n  import lib.cls so x;\n}", "Error in formula Bad1, line 2 at char 17:\nSyntax Error perr-0653: Expected keyword \"as\" to specify an alias name for that imported class.\n"},
    {FK_ITERATION, "Bad1 {\n  import lib.cls as +;\n}", "Error in formula Bad1, line 2 at char 20:\nSyntax Error perr-0654: Expected an alias name for that imported class.\n"},
    {FK_ITERATION, "Bad1 {\n  import lib.cls as x\n}", "Error in formula Bad1, line 3 at char 0:\nSyntax Error perr-0655: Semicolon expected\n"},
    // The preprocessor; a blanked branch keeps its line ends, so the line
    // of a later error stays right.
    {FK_ITERATION, "Bad1 {\n#else\n}", "Error - formula Bad1, line 2 at char 0:\nCompiler error P-001: Found #else directive without #ifdef-directive.\n"},
    {FK_ITERATION, "Bad1 {\n  #endif\n}", "Error - formula Bad1, line 2 at char 2:\nCompiler error P-002: Found #endif directive without #ifdef-directive.\n"},
    {FK_ITERATION, "Bad1 {\n#ifdef X\n}", "Error - formula Bad1, line 2 at char 0:\nCompiler error P-003: Did not find #endif directive for this #ifdef-directive.\n"},
    {FK_ITERATION, "Bad1 {\n#ifdef NOTDEFINED\n  complex a;\n  complex b;\n#endif\n  complex c\n}", "Error in formula Bad1, line 7 at char 0:\nSyntax Error perr-0415: Expected either a comma to specify further variables or a semicolon to end the variable declarations.\n"},
    {FK_ITERATION, "Bad1 {\n/* two\n lines */ complex c\n}", "Error in formula Bad1, line 4 at char 0:\nSyntax Error perr-0415: Expected either a comma to specify further variables or a semicolon to end the variable declarations.\n"},
    // Required functions.
    {FK_ITERATION, "Bad1 {\n}", "Error - formula Bad1:\nCompiler error 910: Formula does not contain function \"void init(void)\".\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void) {\n  }\n}", "Error - formula Bad1:\nCompiler error 911: Formula does not contain function \"void loop(void)\".\n"},
    {FK_ITERATION, "Bad1 {\n  void init(void) {\n  }\n  void loop(void) {\n  }\n}", "Error - formula Bad1:\nCompiler error 912: Formula does not contain function \"bool bailout(void)\".\n"},
    {FK_TRANSFORMATION, "Bad1 {\n}", "Error - formula Bad1:\nCompiler error 913: Formula does not contain function \"void transform(void)\".\n"},
    {FK_COLORING, "Bad1 {\n  void loop(void) {\n  }\n}", "Error - formula Bad1:\nCompiler error 916: Formula does not contain function \"void final(void)\".\n"},
};

// The deepest formulas the compiler takes, compiled on a thread with a
// sixteenth of the stack a calculation thread reserves: the compiler works
// through nesting without recursing, so a calculation thread's smaller
// stack keeps a wide margin over the deepest compile (a compiler that
// recursed per level would overflow here, or fail the compile).
struct DeepCompile {
    // Filled by the test before the thread starts and only read by the thread.
    std::string text;
    // Written by the thread and read by the test once the thread has ended. It starts as false, so
    // a thread that ends without reaching the result counts as a failed compile.
    bool ok = false;
};

// Thread function of the deep compile. It takes its job from the user data of the thread and hands
// the result back through the same structure; the return value is not looked at.
DWORD CompileDeep(Thread* thread)
{
    DeepCompile* job = static_cast<DeepCompile*>(thread->userData);
    // The compiler holder and the fractal are created here and not in the test, so that they are
    // built, used and destroyed on the thread whose stack is being measured.
    FormulaHolder holder(FK_ITERATION);
    // With a fractal handed over the compile runs all of its passes, while without one it would
    // stop after the first and the later passes would go untested for depth.
    Fractal fractal;
    fractal.header->Type = FT_ESCAPETIME;
    job->ok = holder.compiler->compile(job->text.c_str(), 0, -128, nullptr, nullptr, &fractal, "Deep", SK_PLANE,
                                       nullptr, false, false);
    holder.compiler->freeResults();
    return 0;
}

// Compiles three kinds of deep nesting: plain brackets, function calls, and brackets as the right
// operand of a product. Each gets its own thread with the small stack, so the result of one cannot
// be affected by the stack use of another.
TEST_F(Compile, DeepestFormulasFitASmallPartOfACalculationStack)
{
    // One below the refused depth, so this is the largest nesting that must still succeed. If the
    // limit of the compiler changes, this number has to follow it.
    const int deepest = 199;   // the compiler refuses 200 nested parentheses
    const struct {
        // Each opening text holds exactly one opening bracket, which is what lets the same number
        // of closing brackets finish every case. A new row has to keep to this.
        const char *open, *inner;
    } cases[] = {{"(0 + ", "0"}, {"sin(", "z"}, {"z*(1 + ", "z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        std::string nested;
        for (int level = 0; level < deepest; ++level)
            nested += c.open;
        // Closes as many brackets as there are levels. With two levels the first case would read
        // "(0 + (0 + 0))" and the second "sin(sin(z))".
        nested += c.inner + std::string(deepest, ')');
        DeepCompile job;
        // Only the loop carries the nested expression. The other functions are there because an
        // iteration formula without init, loop and bailout is refused, which would look like a
        // failure of depth.
        job.text = "Deep {\n  void init(void) {\n    z = 0;\n  }\n  void loop(void) {\n    z = z*z + " + nested +
                   ";\n  }\n  bool bailout(void) {\n    return(|z| < 4);\n  }\n}\n";
        // The thread gets the address of a local variable, so the job has to stay alive and
        // untouched by this side until the wait below has returned.
        Thread* thread = new Thread(CompileDeep, &job, true, CALCULATION_STACK_BYTES / 16);
        // The wait is what makes reading the result valid, and its limit of 60000 milliseconds,
        // one minute, turns a compile that hangs into a failed test.
        ASSERT_EQ(WaitForSingleObject(thread->handle, 60000), WAIT_OBJECT_0);
        delete thread;
        // The messages are fetched only if the check fails, since the text after it is not
        // evaluated otherwise. What they hold then tells a refused formula from a thread that
        // ended early.
        EXPECT_TRUE(job.ok) << Joined(TakeMessages());
    }
}

// Runs the whole table of refused formulas. For each row the compile has to return false and the
// output has to match to the letter, so a second, follow-up message for the same mistake would
// fail the row as well.
TEST_F(Compile, SyntaxAndDeclarationErrors)
{
    // The import statements name a library that exists.
    formulatest::ScopedLibrary library("lib.lib", "cls {\n}\n");
    for (const Failing& c : kFailing) {
        // A new compiler for each row keeps the state left by one refused formula out of the next.
        FormulaHolder holder(c.kind);
        EXPECT_FALSE(Run(holder, c.text)) << c.text;
        // Taking the messages also empties the list, so the next row starts with none even when
        // this comparison fails.
        EXPECT_EQ(c.messages, Joined(TakeMessages())) << c.text;
        holder.compiler->freeResults();
    }
}

// One formula with the messages expected for it and the return value of the compile, kept as a
// separate field because messages alone do not make a compile fail.
struct Warned {
    int kind;
    const char* text;
    const char* messages;
    bool result;
};

// Covers the mistakes that are reported but do not stop the compile. The statement at fault is
// dropped and the compile still returns true.
TEST_F(Compile, WarningsLeaveTheCompileGoing)
{
    // In the first row the second prototype counts as the same function although its parameter is
    // called b and not a: names of parameters play no part in the signature. That function is then
    // never defined, which adds the second warning, without a position. The row after it declares
    // once and defines once and must be silent. A wrong property name is reported with its
    // position, a wrong type of value without one.
    const Warned cases[] = {
        {FK_LIBRARY, "Lib1 {\n  complex f(complex a);\n  complex f(complex b);\n}",
         "Warning - formula Bad1, line 3 at char 0:\nCompiler warning 089: A function with the same signature "
         "has already been declared.\nStatement will be ignored.\nWarning - formula Bad1:\nCompiler warning 709: "
         "Function f has been declared, but has not been defined\n",
         true},
        {FK_LIBRARY, "Lib1 {\n  complex f(complex a);\n  complex f(complex a) {\n    return(a);\n  }\n}", "", true},
        {FK_LIBRARY, "Lib1 {\n  void description(void) {\n    quux.caption = \"x\";\n  }\n}",
         "Warning - formula Bad1, line 3 at char 4:\nCompiler warning 601: Identifier quux specifies neither the "
         "formula nor a known parameter/user function.\nStatement will be ignored\n",
         true},
        {FK_LIBRARY, "Lib1 {\n  void description(void) {\n    this.colour = \"x\";\n  }\n}",
         "Warning - formula Bad1, line 3 at char 9:\nCompiler warning 603: formula does not have any property "
         "called colour.\nStatement will be ignored\n",
         true},
        {FK_LIBRARY, "Lib1 {\n  void description(void) {\n    this.title = 5;\n  }\n}",
         "Warning - formula Bad1:\nCompiler warning 606: The property this.title expects another type than "
         "provided.\nStatement will be ignored.\n",
         true},
        {FK_TRANSFORMATION,
         "Bad1 {\n  parameter complex a;\n  complex vee;\n  void transform(void) {\n  }\n"
         "  void description(void) {\n    a.colour = \"x\";\n    vee.caption = \"V\";\n  }\n}",
         "Warning - formula Bad1, line 7 at char 6:\nCompiler warning 605: Variables do not have a property called "
         "colour.\nStatement will be ignored.\nWarning - formula Bad1, line 8 at char 4:\nCompiler warning 602: "
         "Identifier vee specifies a known variable, but the variable has not been declared as a parameter.\nOnly "
         "parameters can have properties.\nStatement will be ignored\nTip - formula Bad1:\nOptimizer Info: "
         "Global variable vee can be defined as real instead of complex\n",
         true},
        {FK_TRANSFORMATION,
         "Bad1 {\n  parameter real a;\n  void transform(void) {\n  }\n"
         "  void description(void) {\n    a.default = \"x\";\n  }\n}",
         "Warning - formula Bad1:\nCompiler warning 606: The property a.default expects another type than "
         "provided.\nStatement will be ignored.\n",
         true},
    };
    for (const Warned& c : cases) {
        FormulaHolder holder(c.kind);
        // The result and the messages are checked separately, so a row that starts to fail as an
        // error shows up here even if its text were the same.
        EXPECT_EQ(c.result, Run(holder, c.text)) << c.text;
        EXPECT_EQ(c.messages, Joined(TakeMessages())) << c.text;
        holder.compiler->freeResults();
    }
}

// Checks which functions are demanded for each pairing of kind and sub kind. Only the first
// missing function is named: the quaternion iteration with just a loop lacks both init and
// bailout, yet the one message is about init.
TEST_F(Compile, RequiredFunctionsByKindAndSubKind)
{
    // The table holds accepted and refused formulas side by side, so the expected result is a
    // field of its own. The coloring rows show the effect of the sub kind: the same text with only
    // a final function is refused for an attractor, which wants a loop, and accepted for a
    // quaternion.
    struct Case {
        int kind, subKind;
        const char* text;
        bool result;
        const char* messages;
    } cases[] = {
        // An attractor needs only its loop; its bailout becomes "stop".
        {FK_ITERATION, SK_ATTRACTOR, "A {\n void loop(void) {\n }\n}", true, ""},
        {FK_ITERATION, SK_ATTRACTOR, "A {\n}", false,
         "Error - formula Bad1:\nCompiler error 911: Formula does not contain function \"void loop(void)\".\n"},
        {FK_ITERATION, SK_QUATERNION, "A {\n void loop(void) {\n }\n}", false,
         "Error - formula Bad1:\nCompiler error 910: Formula does not contain function \"void init(void)\".\n"},
        {FK_COLORING, SK_ATTRACTOR, "A {\n void final(void) {\n }\n}", false,
         "Error - formula Bad1:\nCompiler error 916: Formula does not contain function \"void loop(void)\".\n"},
        {FK_COLORING, SK_QUATERNION, "A {\n void final(void) {\n }\n}", true, ""},
        {FK_TRANSFORMATION, SK_ATTRACTOR, "A {\n void transform(void) {\n }\n}", true, ""},
        {FK_LIBRARY, SK_PLANE, "A {\n}", true, ""},
    };
    for (const Case& c : cases) {
        FormulaHolder holder(c.kind);
        EXPECT_EQ(c.result, Run(holder, c.text, c.subKind)) << c.text;
        EXPECT_EQ(c.messages, Joined(TakeMessages())) << c.text;
        holder.compiler->freeResults();
    }

    // The function is written as bailout but recorded as stop when the sub kind is attractor. Both
    // lookups are needed: the first shows that it is found under the new name, the second that no
    // record remains under the old one.
    FormulaHolder attractor(FK_ITERATION);
    ASSERT_TRUE(Run(attractor, "A {\n void loop(void) {\n }\n bool bailout(void) {\n return(1);\n }\n}",
                    SK_ATTRACTOR));
    EXPECT_NE(nullptr, findFunction(&attractor.compiler->functions, "Bstop@@"));
    EXPECT_EQ(nullptr, findFunction(&attractor.compiler->functions, "Bbailout@@"));

    // An option of the formula sets the sub kind for the checks.
    FormulaHolder optioned(FK_ITERATION);
    // The call passes the default sub kind, plane, which would demand init and bailout as well. It
    // succeeds because the option in the head replaces the sub kind before the required functions
    // are checked, and the compiler keeps both the new sub kind and its mask.
    EXPECT_TRUE(Run(optioned, "A(ATTRACTOR) {\n void loop(void) {\n }\n}"));
    EXPECT_EQ(SK_ATTRACTOR, optioned.compiler->subKind);
    EXPECT_EQ(SUBKIND_MASK_ATTRACTOR, optioned.compiler->subKindMask);
}

// Builds a small call graph by hand, a calls b, b calls a and c, with c declared but not defined.
// This reaches checkFunctionPresent without compiling any text. It returns 1 after reporting a
// problem and 0 when the function and everything it reaches are defined.
TEST_F(Compile, CalleesOfRequiredFunctionsMustBeDefined)
{
    FormulaCompiler compiler;
    // The messages take the formula name from this field, which a compile would otherwise have
    // filled.
    strcpy(compiler.name, "Lib1");
    FormulaFunction* a = new FormulaFunction();
    a->SetName("a");
    // The two names have different uses: the decorated one is what the lookup compares, the plain
    // one is what the message about a missing callee prints.
    strcpy(a->decoratedName, "Va@@");
    a->stateWord = FUNCTION_DEFINED;
    FormulaFunction* b = new FormulaFunction();
    b->SetName("b");
    strcpy(b->decoratedName, "Vb@@");
    b->stateWord = FUNCTION_DEFINED;
    FormulaFunction* c = new FormulaFunction();
    c->SetName("c");
    strcpy(c->decoratedName, "Vc@@");
    // Declared only, as after a prototype without a body. This single state is what the first
    // check below must find, two calls away from the function it starts at.
    c->stateWord = FUNCTION_DECLARED;
    compiler.functions.Append(a);
    compiler.functions.Append(b);
    compiler.functions.Append(c);
    a->addCallSite(b);
    b->addCallSite(a);   // a cycle ends the walk
    b->addCallSite(c);

    // The walk goes from a to b and from there to c. The message names b as the caller, not a,
    // where the walk began, so it points to the function whose body holds the call. The number 917
    // is not used here, since a itself is present.
    EXPECT_EQ(1, compiler.checkFunctionPresent("Va@@", 917, nullptr));
    EXPECT_EQ("Error - formula Lib1:\nCompiler error 708: Function b references function c, but that function "
              "has not been defined\n",
              Joined(TakeMessages()));
    // When the starting function does not exist at all, the number handed over becomes the number
    // of the error and the message shows the decorated name as it was passed.
    EXPECT_EQ(1, compiler.checkFunctionPresent("Vx@@", 917, nullptr));
    EXPECT_EQ("Error - formula Lib1:\nCompiler error 917: Function with signature \"Vx@@\" is missing.\n",
              Joined(TakeMessages()));
    // With c defined, the same walk over a, b and c has nothing left to report, and the call from
    // b back to a must still not keep it going.
    c->stateWord = FUNCTION_DEFINED;
    EXPECT_EQ(0, compiler.checkFunctionPresent("Ia@@", 917, nullptr));   // the result letter is ignored
    EXPECT_EQ("", Joined(TakeMessages()));
}

// Sets up symbols with a declared type and the type found for them, then checks which pairs earn a
// note. Of the five globals only a and q do: b needs its full type, and v gets no note even though
// its two types differ.
TEST_F(Compile, OptimizerNotesCompareTypeRanks)
{
    FormulaCompiler compiler;
    strcpy(compiler.name, "F");
    // Appends a symbol to the given list, with its declared type and the type its use has called
    // for so far. A note is about a declared type that is wider than the other.
    auto add = [](NodeList* list, const char* name, int type, int current) {
        FormulaSymbol* s = new FormulaSymbol();
        s->SetName(name);
        s->dataType = type;
        s->currentType = current;
        list->Append(s);
    };
    add(&compiler.symbols, "a", DT_COMPLEX, DT_REAL);
    add(&compiler.symbols, "b", DT_COMPLEX, DT_COMPLEX);
    // The suggestion is the type found, not always real: a quaternion that only needs complex is
    // reported as complex.
    add(&compiler.symbols, "q", DT_QUATERNION, DT_COMPLEX);
    add(&compiler.symbols, "v", DT_VECTOR, DT_REAL);
    // Has the same pair of types as a, which does get a note, so the only thing that keeps this
    // one silent is its name beginning with "INFO:".
    add(&compiler.symbols, "INFO:some constant value 3", DT_COMPLEX, DT_REAL);
    FormulaFunction* f = new FormulaFunction();
    f->SetName("helper");
    // Locals are reported after the globals and with the name of their function, as the same name
    // may occur in several functions.
    add(&f->locals, "t", DT_COMPLEX, DT_REAL);
    compiler.functions.Append(f);
    compiler.reportOptimizerNotes();
    EXPECT_EQ("Tip - formula F:\nOptimizer Info: Global variable a can be defined as real instead of complex\n"
              "Tip - formula F:\nOptimizer Info: Global variable q can be defined as complex instead of quaternion\n"
              "Tip - formula F:\nOptimizer Info: Local variable t in function \"helper\" can be defined as real "
              "instead of complex\n",
              Joined(TakeMessages()));
}

// A compile without a fractal runs the first pass of its list; with a
// fractal all three passes run, each repeating the rule actions (here a
// description warning). With handed-in parameter values pass 0 is left out.
TEST_F(Compile, PassesRunByFractalAndInputs)
{
    const char* text = "Lib1 {\n  void description(void) {\n    quux.caption = \"x\";\n  }\n}";
    // Ends with a line end, so that joining it to itself gives exactly the output of two or three
    // passes. Counting the repeated warning is how the test counts passes.
    const std::string warning = "Warning - formula Bad1, line 3 at char 4:\nCompiler warning 601: Identifier quux "
                                "specifies neither the formula nor a known parameter/user function.\nStatement "
                                "will be ignored\n";
    Fractal fractal;
    FractalTask task;
    // The fractal and its task point to each other, as the compile reaches the command word
    // through the fractal.
    fractal.task = &task;
    task.fractal = &fractal;
    NodeList inputs;

    FormulaHolder holder(FK_LIBRARY);
    // The same holder is used for all four compiles, so the counts also show that a compile does
    // not carry over the warning of the one before it.
    EXPECT_TRUE(Run(holder, text));
    EXPECT_EQ(warning, Joined(TakeMessages()));
    EXPECT_TRUE(Run(holder, text, SK_PLANE, "Bad1", &fractal));
    EXPECT_EQ(warning + warning + warning, Joined(TakeMessages()));
    // The list is empty but not null, and still one pass fewer runs: two warnings instead of
    // three. It is the presence of the list that counts, not what is in it.
    EXPECT_TRUE(Run(holder, text, SK_PLANE, "Bad1", &fractal, &inputs));
    EXPECT_EQ(warning + warning, Joined(TakeMessages()));
    // Clearing the messages at every cycle leaves the last cycle's.
    EXPECT_TRUE(Run(holder, text, SK_PLANE, "Bad1", &fractal, nullptr, true));
    // The three passes ran as before, but each started by emptying the list, so one warning is
    // left and not three.
    EXPECT_EQ(warning, Joined(TakeMessages()));
    // The task is declared after the fractal and so is destroyed before it. Without this line the
    // fractal would hold a pointer to a dead object when its own destructor runs.
    fractal.task = nullptr;
}

// Shows how a compile reacts to each sort of command word in the task of its fractal: one is
// consumed, answers are ignored, and a real request ends the compile. The command is checked after
// each run, because whether it is still pending matters as much as the result.
TEST_F(Compile, ThreadCommandsDuringACompile)
{
    Fractal fractal;
    FractalTask task;
    fractal.task = &task;
    task.fractal = &fractal;
    const char* text = "Lib1 {\n  void description(void) {\n    quux.caption = \"x\";\n  }\n}";

    // A pending 3D redraw is dropped and the compile goes on.
    FormulaHolder holder(FK_LIBRARY);
    task.command = FTC_REDRAW3D;
    EXPECT_TRUE(Run(holder, text, SK_PLANE, "Bad1", &fractal));
    // The command is set back to 0, so the redraw request is used up by the compile and is not
    // found by whoever looks at the word next.
    EXPECT_EQ(0, task.command);
    TakeMessages();

    // The thread's answers are no requests: a stopped fractal compiles.
    for (int answer : {FTC_STOPPED, FTC_QUIT_DONE}) {
        task.command = answer;
        EXPECT_TRUE(Run(holder, text, SK_PLANE, "Bad1", &fractal)) << answer;
        // The answer must still be there: the compile neither acts on it nor clears it, unlike the
        // redraw request above.
        EXPECT_EQ(answer, task.command);
        TakeMessages();
    }

    // Any other command stops it silently and stays pending.
    task.command = FTC_STOP;
    EXPECT_FALSE(Run(holder, text, SK_PLANE, "Bad1", &fractal));
    // The request has to survive, so that the code which started the compile can still see it and
    // stop as well.
    EXPECT_EQ(FTC_STOP, task.command);
    // The text would give a warning if it got as far as its description block, so an empty list
    // shows that the stop came before that.
    EXPECT_TRUE(TakeMessages().empty());

    // Without a fractal no command word is read.
    EXPECT_TRUE(Run(holder, text));
    // The stop request from the step above is deliberately still set. The compile with no fractal
    // succeeded in spite of it, and has left it alone.
    EXPECT_EQ(FTC_STOP, task.command);
    TakeMessages();
    fractal.task = nullptr;
}

TEST_F(Compile, NamesOfTheFormula)
{
    FormulaHolder holder(FK_ITERATION);
    EXPECT_FALSE(Run(holder, "X {\n  complex a\n}", SK_PLANE, ""));
    std::vector<std::string> m = TakeMessages();
    ASSERT_FALSE(m.empty());
    // Only the heading is compared, as the text of the syntax error follows as a separate entry.
    // The list was asserted not to be empty before this access.
    EXPECT_EQ("Error in formula <Unnamed>, line 3 at char 0:", m[0]);

    // A null name reports nothing at all.
    EXPECT_FALSE(Run(holder, "X {\n  complex a\n}", SK_PLANE, nullptr));
    // The same faulty text reported an error a moment ago, so the silence comes from the null
    // name. The compile still returns false, which is then the only sign of the mistake.
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_STREQ("", holder.compiler->name);

    std::string longName(150, 'n');
    EXPECT_FALSE(Run(holder, "X {\n}", SK_PLANE, longName.c_str()));
    // Of the 150 characters the first 99 are kept. The long name is cut without making the compile
    // fail for that reason; it fails because the formula has no init function.
    EXPECT_EQ(std::string(99, 'n'), holder.compiler->name);
    TakeMessages();
}

// Follows one compiler through three states: freshly created, after a formula that sets its
// properties, and after a formula that sets none. The last state must equal the first, or a
// property of one formula would leak into the next one compiled.
TEST_F(Compile, PropertyMarkersAreSetForEveryCompile)
{
    FormulaHolder holder(FK_LIBRARY);
    FormulaCompiler* c = holder.compiler;
    // Nothing has been compiled yet, so these values come from the creation of the holder and its
    // compiler.
    EXPECT_EQ(PROPERTY_NOT_GIVEN, c->maxIter);
    EXPECT_STREQ("New Formula", c->title);
    ASSERT_TRUE(Run(holder,
                    "L {\n void description(void) {\n this.maxiter = 100;\n this.periodicity = 2;\n"
                    " this.angle = 45;\n this.magn = 3;\n this.center = (1, 2);\n this.functionorder = 2;\n }\n}"));
    EXPECT_EQ(100, c->maxIter);
    EXPECT_EQ(2, c->periodicity);
    EXPECT_EQ(45.0, c->angle);
    EXPECT_EQ(2, c->functionOrder);
    // An empty library on the same compiler, with no call to free or reset anything in between.
    // The markers below can therefore only come from the start of this compile.
    ASSERT_TRUE(Run(holder, "L {\n}"));
    EXPECT_EQ(PROPERTY_NOT_GIVEN, c->maxIter);
    EXPECT_EQ(PROPERTY_NOT_GIVEN, c->periodicity);
    EXPECT_EQ(PROPERTY_NOT_GIVEN_DOUBLE, c->angle);
    EXPECT_EQ(PROPERTY_NOT_GIVEN_DOUBLE, c->magnification);
    // Element 0 alone carries the check for the center; it held 1 after the compile before.
    EXPECT_EQ(PROPERTY_NOT_GIVEN_DOUBLE, c->center[0]);
    // The function order has no marker of its own and falls back to 0, so a reader of this field
    // cannot tell an absent property from one given as 0.
    EXPECT_EQ(0, c->functionOrder);
    EXPECT_EQ(0, c->symmetry);
}

// The option in the head selects 1 for inside and 2 for outside. Writing BOTH and writing nothing
// give the same result, 3, so a coloring without an option applies to both.
TEST_F(Compile, ColoringInsideModes)
{
    struct Case {
        const char* head;
        int insideMode;
    } cases[] = {{"C", 3}, {"C(INSIDE)", 1}, {"C(OUTSIDE)", 2}, {"C(BOTH)", 3}};
    for (const Case& c : cases) {
        // A fresh holder for each head, so a mode cannot be left over from the row before.
        FormulaHolder holder(FK_COLORING);
        std::string text = std::string(c.head) + " {\n void final(void) {\n }\n}";
        EXPECT_TRUE(Run(holder, text.c_str()));
        EXPECT_EQ(c.insideMode, holder.compiler->insideMode) << c.head;
    }
    TakeMessages();
}

// Checks the holder without compiling anything: the kind it was created with reaches its compiler,
// and the source text can be set, read back and taken away again.
TEST_F(Compile, HolderOwnsItsCompilerAndSource)
{
    FormulaHolder holder(FK_COLORING);
    EXPECT_EQ(FK_COLORING, holder.compiler->kind);
    EXPECT_EQ(0, holder.compiler->insideColoring);
    holder.SetSource("C {\n}");
    EXPECT_STREQ("C {\n}", holder.GetSource());
    // Null is an allowed argument and removes the text; reading it back then gives null and not an
    // empty string.
    holder.SetSource(nullptr);
    EXPECT_EQ(nullptr, holder.GetSource());
    holder.compiler->setKind2(FK_COLORING, 1);
    EXPECT_EQ(1, holder.compiler->insideColoring);
    // Setting the kind through the plain setter also clears the inside flag that the two-argument
    // setter has just set, so the flag does not outlive a change of kind.
    holder.compiler->setKind(FK_ITERATION);
    EXPECT_EQ(0, holder.compiler->insideColoring);
}

}  // namespace

namespace {

// The hook has a fixed parameter list with no room for a code, so the test leaves the code to be
// raised here before each compile.
DWORD g_RaisedCode;

// Raises an exception from inside a compile: the editor selection hook is
// called while a syntax error is reported for a formula with a node.
void RaiseInsideCompile(int, int, int, bool)
{
    // Flags of 0 make the exception continuable, and no arguments go with it, so a handler has the
    // code alone to decide by.
    RaiseException(g_RaisedCode, 0, 0, nullptr);
}

// Raises three codes from the same place inside a compile and checks who deals with each. The
// first is reported in a box, the second ends the compile without a word, the third leaves the
// compile altogether. At the end the same compiler has to work again.
TEST_F(Compile, ExceptionsInsideACompile)
{
    FormulaNode node(FK_ITERATION, FNK_FORMULA);
    FormulaHolder holder(FK_ITERATION);
    // The missing semicolon in the text is essential: it causes the syntax error, the node makes
    // the error call the editor hook, and the hook raises the exception. A formula without a
    // mistake would never reach the hook.
    auto compile = [&] {
        return holder.compiler->compile("Bad1 {\n complex a\n}", 0, -128, nullptr, nullptr, nullptr, "Bad1",
                                        SK_PLANE, &node, false, false);
    };
    g_FormulaEditorSelectRange = &RaiseInsideCompile;

    // A software exception is reported naming the formula; the compile fails.
    {
        ScriptedBoxes boxes;
        g_RaisedCode = 0x20000001;
        EXPECT_FALSE(compile());
        auto shown = boxes.Shown();
        // The count is asserted before the first box is read, and it also makes sure that the
        // exception is reported once only.
        ASSERT_EQ(1u, shown.size());
        EXPECT_EQ("Exception", shown[0].title);
        // Finding the phrase at position 0 means that the text starts with it. The check after it
        // only asks that the formula is named somewhere in the rest.
        EXPECT_EQ(0, shown[0].text.find("Serious software failure")) << shown[0].text;
        EXPECT_NE(std::string::npos, shown[0].text.find("compile(): Tried to compile the formula \"Bad1\""));
    }
    // The stop request of a calculation thread fails it silently.
    {
        ScriptedBoxes boxes;
        g_RaisedCode = EXCEPTION_STOP_THREAD;
        EXPECT_FALSE(compile());
        EXPECT_EQ(0u, boxes.Count());
    }
    // A hardware fault is not the compile's to handle: it reaches the
    // handler outside.
    {
        ScriptedBoxes boxes;
        // The code of a real access violation, but raised by the hook, so no memory is actually
        // touched and the test can go on afterwards.
        g_RaisedCode = EXCEPTION_ACCESS_VIOLATION;
        bool returned = false;
        // Stands for the handler outside the compile and returns the code of the exception that
        // arrived there. The flag is set only if the compile comes back normally, so it tells an
        // exception that passed through from one that was swallowed.
        DWORD outer = Guarded([&] {
            compile();
            returned = true;
        });
        EXPECT_EQ((DWORD)EXCEPTION_ACCESS_VIOLATION, outer);
        EXPECT_FALSE(returned);
        EXPECT_EQ(0u, boxes.Count());
    }
    // The hook is global, so it has to be removed before other code reports a syntax error, or
    // that code would raise an exception too.
    g_FormulaEditorSelectRange = nullptr;
    // Drops what the three interrupted compiles left in the list, so the last check sees the
    // messages of the final compile alone.
    TakeMessages();

    // The compiler that an exception left is whole again for the next compile.
    holder.compiler->setKind(FK_LIBRARY);
    // An empty formula is enough after the change to the library kind, which demands no functions.
    // Any state left behind by the exceptions, such as an open block, would have to show up as a
    // failure or a message here.
    EXPECT_TRUE(holder.compiler->compile("L {\n}", 0, -128, nullptr, nullptr, nullptr, "L", SK_PLANE, nullptr,
                                         false, false));
    EXPECT_EQ("", Joined(TakeMessages()));
}

}  // namespace
