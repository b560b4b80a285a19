// The formulas of the compiler's run tests give the same results whether
// the compiler optimizes or not and whether the parameters are compiled as
// fixed values or not: each run-test program is started again in each of
// the four combinations (chosen through SPIRALIX_FORMULA_VARIANT, which
// every FormulaRun and so "spxfc run" follows) and must pass its own
// expectations in each.
#include <gtest/gtest.h>
#include "tests/support/ToolRunner.h"
#include <windows.h>

#include <string>

namespace {

// A test file of the compiler's test program.
struct Program {
    const char* source;
    const char* filter;   // the tests that check results, not code shape
};

const char kExecutable[] = "tests_compiler.exe";

const Program kPrograms[] = {
    {"test_controlflow.cpp", "*"},
    {"test_userfunctions.cpp", "-Linking.*"},
    {"test_arrays.cpp", "*"},
    {"test_codegen_run.cpp",
     "EscapeTimeFormulas.*:FormulaValues.ParametersTakeTheirDefaultsOrTheValuesGiven:"
     "FormulaValues.SelectableFunctionsRunTheFunctionChosen:FormulaValues.PredefinedValuesAreBound:"
     "ColouringFormulas.*:SpxfcRun.PrintsIterationsAndZ:SpxfcRun.PrintsIndexAndPixelColor"},
    {"test_paramtransfer.cpp", "WriteBack.*"},
};

const char* const kVariants[] = {"opt", "opt,constparams", "noopt", "noopt,constparams"};

struct Outcome {
    bool started;
    DWORD exitCode;
    std::string output;
};

// Runs the program with the gtest filter and the variant in its
// environment; its output (stdout and stderr) is kept.
Outcome RunVariant(const Program& program, const char* variant)
{
    Outcome outcome{false, ~0u, ""};
    std::string executable = SiblingProgram(kExecutable);
    if (GetFileAttributesA(executable.c_str()) == INVALID_FILE_ATTRIBUTES) {
        outcome.output = executable + " is missing";
        return outcome;
    }
    SetEnvironmentVariableA("SPIRALIX_FORMULA_VARIANT", variant);
    ToolRun run = RunSibling(kExecutable,
                            std::string("--gtest_brief=1 --source=") + program.source + " \"--gtest_filter=" +
                                program.filter + "\"",
                            600000);
    SetEnvironmentVariableA("SPIRALIX_FORMULA_VARIANT", nullptr);
    outcome.started = run.started;
    outcome.exitCode = run.exitCode;
    outcome.output = run.output + run.errors;
    return outcome;
}

class RunVariants : public ::testing::TestWithParam<Program> {};

TEST_P(RunVariants, GiveTheSameResultsInEachCombination)
{
    const Program& program = GetParam();
    for (const char* variant : kVariants) {
        Outcome o = RunVariant(program, variant);
        ASSERT_TRUE(o.started) << program.source << ": " << o.output;
        EXPECT_EQ(0u, o.exitCode) << program.source << " with " << variant << ":\n" << o.output;
        // A filter that selects nothing would pass without running a formula.
        EXPECT_EQ(std::string::npos, o.output.find("] 0 tests from")) << program.source << " ran no tests";
    }
}

INSTANTIATE_TEST_SUITE_P(RunTests, RunVariants, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             std::string name = info.param.source;
                             return name.substr(5, name.size() - 9);   // between "test_" and ".cpp"
                         });

}  // namespace
