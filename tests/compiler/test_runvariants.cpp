// The formulas of the compiler's run tests give the same results whether
// the compiler optimizes or not and whether the parameters are compiled as
// fixed values or not: the run tests are started again in each of the four
// combinations (chosen through SPIRALIX_FORMULA_VARIANT, which every
// FormulaRun and so "spxfc run" follows) and must pass their own
// expectations in each. One program start runs all the files of a
// combination: a start costs seconds under the emulator.
#include <gtest/gtest.h>
#include "tests/support/TestFilter.h"
#include "tests/support/ToolRunner.h"
#include <windows.h>

#include <string.h>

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

// The tests of this very program that each file's filter selects, named
// one by one: one filter for all the files, each file's tests as its own
// filter picks them. Each file must have some.
std::string SelectedTests()
{
    std::string names;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (const Program& program : kPrograms) {
        int count = 0;
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t) {
                const testing::TestInfo& test = *suite.GetTestInfo(t);
                const std::string name = std::string(suite.name()) + "." + test.name();
                if (strcmp(BaseName(test.file()), program.source) != 0 || !FilterSelects(program.filter, name))
                    continue;
                names += (names.empty() ? "" : ":") + name;
                count++;
            }
        }
        // A filter that selects nothing would pass without running a formula.
        EXPECT_LT(0, count) << program.source << " has no test its filter selects";
    }
    return names;
}

std::string SourceList()
{
    std::string list;
    for (const Program& program : kPrograms)
        list += (list.empty() ? "" : ",") + std::string(program.source);
    return list;
}

class RunVariants : public ::testing::TestWithParam<const char*> {};

TEST_P(RunVariants, GiveTheSameResultsInEachCombination)
{
    const char* variant = GetParam();
    const std::string executable = SiblingProgram(kExecutable);
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(executable.c_str())) << executable << " is missing";
    SetEnvironmentVariableA("SPIRALIX_FORMULA_VARIANT", variant);
    // The test program serves no commands: it is not asked to.
    ToolRun run = RunSiblingDriven(kExecutable,
                                   "--gtest_brief=1 --sources=" + SourceList() + " \"--gtest_filter=" +
                                       SelectedTests() + "\"",
                                   nullptr, 600000);
    SetEnvironmentVariableA("SPIRALIX_FORMULA_VARIANT", nullptr);
    const std::string output = run.output + run.errors;
    ASSERT_TRUE(run.started) << output;
    // The program refuses a listed file none of whose tests the filter lets
    // through ("no test of FILE is selected"): every file ran.
    EXPECT_EQ(0u, run.exitCode) << "with " << variant << ":\n" << output;
    EXPECT_EQ(std::string::npos, output.find("] 0 tests from")) << "ran no tests";
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ]")) << output;
}

INSTANTIATE_TEST_SUITE_P(RunTests, RunVariants, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ',')
                                     c = '_';
                             return name;
                         });

}  // namespace
