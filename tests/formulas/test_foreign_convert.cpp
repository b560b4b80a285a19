// The Fractint and UltraFractal converters on single entries: whole
// conversions compared as exact text, and tables of the edge cases that
// went wrong before (keywords inside names, exponents taken for names,
// groups the compiler does not know, the imaginary unit, reserved names).
#include <gtest/gtest.h>

#include <string>

#include "formulas/convert/FractintConverter.h"
#include "formulas/convert/UltraFractalConverter.h"

namespace {

// Runs one conversion and folds both outcomes into one string, so that a test needs a single
// comparison: the converted text, or the word FAILED when Convert returns false. The reason for a
// failure is lost here, which is why NamesWhyAnEntryDoesNotConvert drives a converter itself. The
// entry is the whole text of one formula, from its name to the closing brace.
std::string Fractint(const char* entry)
{
    // A new converter for each call keeps names, output and failure text of one table row from
    // reaching the next.
    FractintConverter converter;
    // The result is returned by value, so it outlives the local converter. Output() is asked for
    // only after a successful conversion.
    return converter.Convert(entry) ? converter.Output() : "FAILED";
}

// The counterpart of Fractint() for the other converter, with the kind of entry as an extra
// argument. In the tables below, mode 0 yields a transform section, mode 1 takes iteration
// formulas with init, loop and bailout, and mode 2 takes colourings with a final section.
std::string Ultra(int mode, const char* entry)
{
    UltraFractalConverter converter;
    // The mode has to be in place before Convert, because the same text converts differently under
    // it: a plain z stays z in mode 1 but becomes the declared variable Var_z in mode 2.
    converter.mode = mode;
    return converter.Convert(entry) ? converter.Output() : "FAILED";
}

// An exact, case-sensitive search in which tabs and line ends count. An empty part is found in
// every text, so a row with an empty expected text would check nothing.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Compares the complete output, so a change in order, indentation or blank lines fails here even
// where the table rows, which look for fragments, still pass.
TEST(FractintConverter, ConvertsAWholeEntry)
{
    // The comma splits the first line into two init statements, and the colon ends that section.
    // The last expression becomes the return value of bailout, joined with the overflow test. Only
    // c is declared, since z and pixel are predefined. Both notes move along with their code: one
    // stays behind the opening brace, the other follows the return statement.
    EXPECT_EQ("Mandel (XAXIS) { //the set\n"
              "complex c;\n"
              "\n"
              "\tvoid init(void)\n"
              "\t{\n"
              "\t\tz = pixel;\n"
              "\t\tc = pixel;\n"
              "\t}\n"
              "\tvoid loop(void)\n"
              "\t{\n"
              "\t\tz = z*z + c;\n"
              "\t}\n"
              "\tbool bailout(void)\n"
              "\t{\n"
              "\t\treturn(|z| <= 4 && !overflowOccurred);\t\t//radius 2\n"
              "\t}\n"
              "\tvoid description(void)\n"
              "\t{\n"
              "\t\tthis.title=\"Mandel\";\n"
              "\n"
              "\t}\n"
              "}",
              Fractint("Mandel (XAXIS) { ;the set\n  z = pixel, c = pixel:\n  z = z*z + c\n  |z| <= 4 ;radius 2\n}"));
}

// Checks the two places where a parameter shows up, the declarations at the top and the
// description at the end, without fixing the sections between them.
TEST(FractintConverter, DescribesParametersAndFunctions)
{
    // p1 and fn1 are used but never assigned, which is what makes them settings of the formula
    // instead of variables.
    std::string out = Fractint("J {\n  z = pixel:\n  z = fn1(z) + p1, |z| < 4\n}");
    // The fragment runs from the header to init without a gap, so it also proves that p1 is the
    // only declaration and that fn1 gets none.
    EXPECT_TRUE(Has(out, "J {\nparameter complex p1;\n\n\tvoid init(void)")) << out;
    // One unbroken fragment, so the order is fixed as well: the title, then p1, then fn1, then the
    // closing braces.
    EXPECT_TRUE(Has(out, "\t\tthis.title=\"J\";\n\n"
                         "\t\tp1.caption=\"p1\";\n\t\tp1.default=(0,0);\n"
                         "\t\tp1.hint=\"Parameter for formula. Change it and watch the result.\";\n\n"
                         "\t\tfn1.caption=\"Function 1\";\n\t\tfn1.default=\"sin\";\n"
                         "\t\tfn1.hint=\"Choose a function and watch the result.\";\n\n\t}\n}"))
        << out;
}

// Each row: an entry, a text its conversion must hold (or "FAILED").
struct Case {
    // Printed when the row fails; it is the only thing that tells which row of the table it was.
    const char* what;
    const char* entry;
    // What this is searched in depends on the table: the converted text for kFractintCases, the
    // text of Failure() for the tables of entries that do not convert.
    const char* expected;
};

// Rows with value__1 guard the order of evaluation. For w = z + (z = z*z + pixel) with z = 2 and
// pixel = 1, the old z is saved as 2, z becomes 5 and w is 2 + 5 = 7; without the saved value w
// would be 5 + 5 = 10. Other rows pin how far a store reaches: it takes everything after it, even
// past its closing parenthesis, so (z=z*z)*(pixel) stores z*z*pixel.
const Case kFractintCases[] = {
    {"a name beginning with a keyword is a variable", "F {\n  iffy = 1:\n  z = z + iffy\n  |z| < 4\n}",
     "\t\tiffy = 1;\n"},
    {"a condition with its own parentheses is not wrapped again", "F {\n  z = 0:\n  if (z == 0)\n  z = 1\n  endif\n  |z| < 4\n}",
     "if (z == 0)\n\t\t{"},
    {"two parenthesised parts get an outer pair", "F {\n  z = 0:\n  if (z == 0) && (1 < 2)\n  z = 1\n  endif\n  |z| < 4\n}",
     "if (z == 0 && 1 < 2)"},
    {"an exponent is part of its number", "F {\n  z = 1e5:\n  z = z*z + pixel, |z| < 2.5e3\n}", "z = 1e5;"},
    {"x is renamed", "F {\n  x = pixel:\n  z = x*x, |z| < 4\n}", "complex var_x;\n"},
    {"own words and predefined values are renamed",
     "F {\n  while = pixel, shared_var = 2, pi = 3:\n  z = while*shared_var + pi, |z| < 4\n}",
     "z = var_while*var_shared_var + pi;"},
    {"one loop statement bails out on z", "F {\n  z = 0:\n  z = z*z + pixel\n}",
     "\t\treturn(z!=0 && !overflowOccurred);"},
    {"without a colon every statement runs in the loop", "F {\n  z = pixel, z = z*z, |z| < 4\n}",
     "\tvoid init(void)\n\t{\n\t}\n\tvoid loop(void)\n\t{\n\t\tz = pixel;\n\t\tz = z*z;\n\t}\n"
     "\tbool bailout(void)\n\t{\n\t\treturn(|z| < 4 && "},
    {"without a colon one statement is the loop", "F {\n  z = z*z + pixel\n}",
     "\tvoid loop(void)\n\t{\n\t\tz = z*z + pixel;\n\t}\n\tbool bailout(void)\n\t{\n\t\treturn(z!=0 && "},
    {"continued lines are joined", "F {\n  z = 0:\n  z = z*z \\  \n    + pixel, |z| < 4\n}", "z = z*z + pixel;"},
    {"a _NOPARM group is dropped", "F (XAXIS_NOPARM) {\n  z = 0:\n  z = z*z + pixel, |z| < 4\n}", "F  {"},
    {"a group the compiler does not know is dropped", "F (PI_SYM) {\n  z = 0:\n  z = z*z, |z| < 4\n}", "F  {"},
    {"symmetry words in any case", "F (xyAxis) {\n  z = 0:\n  z = z*z, |z| < 4\n}", "F (XYAXIS) {"},
    {"a short statement without effect stays as a comment", "F {\n  z = 0:\n  z\n  |z| < 4\n}", "\t\t// z\n"},
    {"an assignment inside a product runs", "F {\n  z = 0:\n  (real(z)<0)*(z=sqr(z)+pixel)\n  |z| < 4\n}",
     "\t\tz = sqr(z) + pixel;\n\t}"},
    {"the left operand is read before the right one assigns", "F {\n  z = 0:\n  w = z + (z = z*z + pixel)\n  |w| < 4\n}",
     "\t\tvalue__1 = z;\n\t\tz = z*z + pixel;\n\t\tw = value__1 + z;\n"},
    {"an assignment inside the bailout test runs in the loop; the comparison after it falls into the modulus",
     "F {\n  z = 0:\n  |z = z*z + pixel| < 4\n}", "\t\tz = z*z + pixel;\n\t}\n\tbool bailout(void)\n\t{\n\t\treturn(|z < 4| && "},
    {"a store takes a comparison after it", "F {\n  z = 0:\n  t = real(z) > 0, z = z*z + t, |z| < 4\n}",
     "\t\tt = real(z) > 0;\n"},
    {"a store takes all after it, across \")\"", "F {\n  z = 0:\n  (z=z*z)*(pixel)\n  |z| < 4\n}",
     "\t\tz = z*z*pixel;\n\t}"},
    {"a store inside a sum takes the rest of the sum", "F {\n  z = 0:\n  w = 1 + (z=z*z)*(2) + pixel, |w| < 4\n}",
     "\t\tz = z*z*2 + pixel;\n\t\tw = 1 + z;\n"},
    {"each store of an if-then idiom takes its product", "F {\n  z = pixel:\n"
     "  (z = fn1(z))*(real(z) < 0) + (z = fn2(z))*(real(z) >= 0)\n  |z| < 4\n}",
     "\t\tvalue__1 = fn1(z)*(real(z) < 0);\n\t\tz = fn2(z)*(real(z) >= 0);\n\t\tz = value__1 + z;\n"},
    {"a sign before a number belongs to it", "F {\n  z = 0:\n  z = z^-2 - -1, |z| < 4\n}",
     "z = z^(-2) - -1;"},
    {"an assignment as the last statement is tested in place", "F {\n  z = 0:\n  z = z*z + pixel, c = z\n}",
     "\t\tc = z;\n\t}\n\tbool bailout(void)\n\t{\n\t\treturn(c!=0 && "},
    {"a complex condition tests its real part", "F {\n  z = 0:\n  if (z)\n  z = 1\n  endif\n  |z| < 4\n}",
     "if (z != 0)"},
    {"complex constants, also as an argument", "F {\n  z = exp(1.,-2.) + (3, 4):\n  z = z*z, |z| < 4\n}",
     "z = exp((1.,-2.)) + (3,4);"},
    {"blanks inside operators and before a call", "F {\n  z = 0:\n  z = fn1 (z), | z | < = 4\n}",
     "z = fn1(z);"},
    {"one() is 1", "F {\n  z = 0:\n  z = one(z) + pixel, |z| < 4\n}", "z = 1 + pixel;"},
    {"a part of a variable", "F {\n  z = 0:\n  imag(z) = 2, |z| < 4\n}", "z = complex(real(z), real(2));"},
    {"-a^2 is (-a)^2 and a^-b stays", "F {\n  z = 0:\n  z = -z^2 + z^-1, |z| < 4\n}", "z = -z^2 + z^(-1);"},
    {"else and else-if blocks", "F {\n  z = 0:\n  if (z == 0)\n  z = 1\n  elseif (z == 1)\n  z = 2\n  else\n  z = 3\n  endif\n  |z| < 4\n}",
     "\t\t}\n\t\telse if (z == 1)\n\t\t{\n\t\t\tz = 2;\n\t\t}\n\t\telse\n\t\t{\n\t\t\tz = 3;\n\t\t}"},
};

// Each row: an entry that does not convert and the reason it gives.
const Case kFractintFailures[] = {
    {"an entry that is only a note", "Note {\n ; nothing but words\n}", "it holds no formula"},
    {"an empty loop", "F {\n  z = pixel:\n}", "its loop section is empty"},
    {"a function Fractint does not have", "F {\n  z = 0:\n  z = foo(z), |z| < 4\n}",
     "\"z = foo(z)\": the function \"foo\" is not one of Fractint's"},
    {"an assignment in an elseif condition",
     "F {\n  z = 0:\n  if (z == 0)\n  z = 1\n  elseif (z = 2)\n  z = 3\n  endif\n  |z| < 4\n}",
     "an assignment inside an elseif condition"},
    {"a bailout inside a block", "F {\n  z = 0:\n  if (z == 0)\n  |z| < 4\n  endif\n}",
     "its last statement, the bailout test, stands inside an if block"},
    {"an unclosed parenthesis", "F {\n  z = 0:\n  z = (z*z\n  |z| < 4\n}", "a missing \")\""},
    {"a comma inside parentheses", "F {\n  z = 0:\n  z = (z*z, z), |z| < 4\n}", "a \",\" inside parentheses"},
};

// Goes past the Fractint() helper because it needs the converter after the call, to read the
// reason it kept.
TEST(FractintConverter, NamesWhyAnEntryDoesNotConvert)
{
    for (const Case& c : kFractintFailures) {
        FractintConverter converter;
        // EXPECT instead of ASSERT lets the remaining rows run after one has failed.
        EXPECT_FALSE(converter.Convert(c.entry)) << c.what;
        // Only a part of the reason has to match, so the wording around it may change freely. The
        // actual reason is printed when the part is not found.
        EXPECT_NE(std::string::npos, converter.Failure().find(c.expected)) << c.what << ": " << converter.Failure();
    }
}

// Runs every row of kFractintCases through the helper and prints the whole conversion when the
// expected fragment is not in it.
TEST(FractintConverter, EdgeCases)
{
    for (const Case& c : kFractintCases) {
        std::string out = Fractint(c.entry);
        // Wrapped in std::string to compare the characters; == on two char pointers would compare
        // addresses. FAILED is matched as the entire result, any other text as a fragment.
        if (std::string(c.expected) == "FAILED")
            EXPECT_EQ("FAILED", out) << c.what;
        else
            EXPECT_TRUE(Has(out, c.expected)) << c.what << "\n" << out;
    }
}

// Follows one entry through all its labelled sections: init, loop and bailout become functions,
// and the default section becomes description. #pixel loses its sign, and @seed turns into a
// declared complex parameter. Unlike the Fractint conversion, bailout gets no overflow test added.
TEST(UltraFractalConverter, ConvertsAWholeIterationFormula)
{
    // The two blanks after "seed.default =" belong to the expected text; tidying them up would
    // break the exact comparison.
    EXPECT_EQ("Julia {\n"
              "parameter complex seed;\n"
              "\n"
              "\tvoid init(void)\n"
              "\t{\n"
              "\t\tz = pixel;\n"
              "\t}\n"
              "\tvoid loop(void)\n"
              "\t{\n"
              "\t\tz = z^2 + seed;\n"
              "\t}\n"
              "\tbool bailout(void)\n"
              "\t{\n"
              "\t\treturn(|z| < 4);\n"
              "\t}\n"
              "\tvoid description(void)\n"
              "\t{\n"
              "\t\tthis.title = \"Julia\";\n"
              "\t\tseed.caption = \"Seed\";\n"
              "\t\tseed.default =  (0.5, 0);\n"
              "\t}\n"
              "}",
              Ultra(1, "Julia {\ninit:\n  z = #pixel\nloop:\n  z = z^2 + @seed\nbailout:\n  |z| < 4\n"
                       "default:\n  title = \"Julia\"\n  param seed\n    caption = \"Seed\"\n"
                       "    default = (0.5, 0)\n  endparam\n}"));
}

// The same row as Case with the mode added, since the expected text depends on it. Rows are filled
// by position, so a new field has to go at the end or every row must change.
struct UfCase {
    const char* what;
    // Handed to Ultra() unchanged; 0, 1 and 2 occur in the table.
    int mode;
    const char* entry;
    const char* expected;
};

// Several rows come in pairs that differ in one detail. i is the constant (0,1) unless the entry
// declares it, and a clashing name gets Var_ as a variable but Parm_ as a parameter (the Fractint
// converter writes var_ in lower case). The repeat row turns its end test around: until x > 3
// becomes while (! (Var_x > 3)). Starting at 0, the body runs for 1, 2, 3 and 4 and then stops,
// the same four passes as before.
const UfCase kUltraCases[] = {
    {"continued lines join", 1, "F {\nloop:\n  a = 1 \\\n  + 2\n  z = a\n}", "a = 1 + 2;"},
    {"a comment line keeps the indentation", 1, "F {\nloop:\n  a = 1\n;note\n  z = a ; after\n}",
     "\t\ta = 1;\n\t\t//note\n"},
    {"a comment after a statement follows it", 1, "F {\ninit:\n  a = 1 ; after\nloop:\n  z = a\n  |z| < 4\n}",
     "a = 1;  // after"},
    {"version symbols get their prefix", 1, "F {\ninit:\n$IFDEF ver20\n  a = 1\n$endif\nloop:\n  z = a\n}",
     "#ifdef UF_ver20"},
    {"define directives", 1, "F {\ninit:\n$define DEBUG\nloop:\n  z = 1\n}", "#define DEBUG"},
    {"parameters group by type and name length", 1,
     "F {\ninit:\n  c = @a + @b + @bb\nloop:\n  z = c\n}", "complex c;\nparameter complex a,b;\nparameter complex bb;\n"},
    {"pixel adds no declaration", 1, "F {\ninit:\n  z = pixel\nloop:\n  z = z\n}", "F {\n\n\tvoid init"},
    {"z of a colouring is a variable", 2, "F {\nfinal:\n  z = 1\n  #index = cabs(z)\n}",
     "complex Var_z;\n"},
    {"#z is the predefined z", 2, "F {\nfinal:\n  #index = cabs(#z)\n}", "index = cabs(z);"},
    {"a parameter named like a predefined value", 1, "F {\ninit:\n  a = @angle\nloop:\n  z = a\n}",
     "a = Parm_angle;"},
    {"a variable named like a predefined value", 1, "F {\ninit:\n  angle = 1\nloop:\n  z = angle\n}",
     "Var_angle = 1;"},
    {"i is the imaginary unit", 1, "F {\ninit:\n  z = 2*i\nloop:\n  z = z\n}", "z = 2*(0,1);"},
    {"i is the counter when one is declared", 1, "F {\ninit:\n  int i = 0\nloop:\n  i = i + 1\n  z = i\n}",
     "i = i + 1;"},
    {"a default of 3 makes an int parameter", 1,
     "F {\nloop:\n  z = z^@n\ndefault:\n  param n\n    default = 3\n  endparam\n}", "parameter int n;"},
    {"an XAXIS group stays", 1, "F (XAXIS) {\nloop:\n  z = z\n}", "F (XAXIS) {"},
    {"an XAXIS_NOPARM group goes", 1, "F (XAXIS_NOPARM) {\nloop:\n  z = z\n}", "F  {"},
    {"a colouring's group goes", 2, "F (INSIDE) {\nfinal:\n  #index = 1\n}", "F  {"},
    {"old-style iteration formula", 1, "F {\n  z = 0:\n  z = z*z + #pixel, |z| < 4\n}",
     "\tvoid loop(void)\n\t{\n\t\tz = z*z + pixel;\n\t}\n\tbool bailout(void)\n\t{\n\t\treturn(|z| < 4);\n\t}\n"},
    {"a loop without bailout takes its last statement", 1, "F {\nloop:\n  z = z*z\n  |z| < 9\ndefault:\n}",
     "\tbool bailout(void)\n\t{\n\t\treturn(|z| < 9);\n\t}\n"},
    {"a colouring without labels is final", 2, "F {\n  #index = 1\n}", "\tvoid final(void)\n\t{\n\t\tindex = 1;"},
    {"repeat until", 1, "F {\ninit:\n  x = 0\n  repeat\n    x = x + 1\n  until x > 3\nloop:\n  z = 1\n}",
     "\t\tdo\n\t\t{\n\n\t\t\tVar_x = Var_x + 1;\n\t\t} while (! (Var_x > 3));\n"},
    {"an empty entry gets the mode's sections", 0, "F {\n}",
     "F {\n\n\tvoid transform(void)\n\t{\n\t}\n}"},
    {"enum strings join", 2,
     "F {\nfinal:\n  #index = @m\ndefault:\n  param m\n    enum = \"One\" \"Two\"\n  endparam\n}",
     "m.enum = \"One\\nTwo\";"},
    {"method values are quoted", 2, "F {\nfinal:\n  #index = 1\ndefault:\n  method = multipass\n}",
     "this.method = \"multipass\";"},
    {"an unknown line in a param block", 1,
     "F {\nloop:\n  z = @p\ndefault:\n  param p\n    strange things\nendparam\n  title = \"T\"\n}",
     "this.title = \"T\";"},
    {"a builtin section fails", 1, "F {\nbuiltin:\n  type = 1\n}", "FAILED"},
    {"a later builtin section fails too", 1, "F {\ninit:\n  z = 0\nbuiltin:\n  type = 1\n}", "FAILED"},
    {"a bailout section runs its statements, its last expression is the test", 1,
     "F {\nloop:\n  z = z*z + #pixel\nbailout:\n  float r = |z|\n  r < @limit\ndefault:\n}",
     "\t\tr = |z|;\n\t}\n\tbool bailout(void)\n\t{\n\t\treturn(r < limit);\n\t}\n"},
    {"a fixed array size", 1, "F {\ninit:\n  float a[3, 4]\nloop:\n  z = z\n}", "double a[3, 4];"},
    {"an entry without description ends plainly", 2, "F {\nfinal:\n  #index = 1\n}",
     "\t\tindex = 1;\n\t}\n}"},
};

// Checks the reasons, which Ultra() hides behind FAILED. The builtin entry also stands in
// kUltraCases, where only the fact that it fails is tested.
TEST(UltraFractalConverter, NamesWhatItCannotConvert)
{
    // Case has no field for the mode, so every entry here has to be one that mode 1 reads.
    const Case cases[] = {
        {"an array sized by a parameter", "F {\ninit:\n  float a[@n]\nloop:\n  z = z\n}",
         "the array a is sized while the formula runs"},
        {"a dynamic array", "F {\ninit:\n  complex a[]\n  setLength(a, 4)\nloop:\n  z = z\n}",
         "the array a is sized while the formula runs"},
        {"a builtin section", "F {\nbuiltin:\n  type = 1\n}", "builtin: section"},
    };
    for (const Case& c : cases) {
        UltraFractalConverter converter;
        // Set on each new converter, before Convert, as in Ultra().
        converter.mode = 1;
        EXPECT_FALSE(converter.Convert(c.entry)) << c.what;
        EXPECT_NE(std::string::npos, converter.Failure().find(c.expected)) << c.what << ": " << converter.Failure();
    }
}

// The same scheme as the Fractint edge cases, with the mode of each row passed on.
TEST(UltraFractalConverter, EdgeCases)
{
    for (const UfCase& c : kUltraCases) {
        std::string out = Ultra(c.mode, c.entry);
        // The two builtin rows take this branch. One has the section first, the other after a
        // complete init section, so a failure must still win when earlier parts of the entry were
        // fine.
        if (std::string(c.expected) == "FAILED")
            EXPECT_EQ("FAILED", out) << c.what;
        else
            EXPECT_TRUE(Has(out, c.expected)) << c.what << "\n" << out;
    }
}

}  // namespace
