// Every seam the program calls is bound by the program's own start-up
// bindings: this runs BindApplicationServices and BindApplicationHandlers
// as WinMain and RunApplication do, then walks every table and slot that
// the library declares. The program is linked whole into this test, so a
// table no caller of the test reaches is checked too. A binding removed
// from app/ fails here, naming the table and the slot.
#include <gtest/gtest.h>

#include <string>

#include "app/Application.h"
#include "app/HandlerBindings.h"
#include "app/ServiceBindings.h"
#include "calc/task/TaskHooks.h"
#include "files/ParameterLoad.h"
#include "foundation/Seam.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "ui/ProgressDialog.h"

namespace {

int Twice(int value)
{
    return 2 * value;
}

#define SAMPLE_SLOTS(REQUIRED, OPTIONAL)          \
    REQUIRED(plain, int(int value))              \
    REQUIRED(withFallback, int(int value), &Twice) \
    OPTIONAL(optional, int(int value))           \
    OPTIONAL(optionalWithFallback, int(int value), &Twice)
SEAM_TABLE(SampleSlots, SAMPLE_SLOTS);

TEST(Seams, UnboundSlotsAnswerTheirDeclaredFallback)
{
    SampleSlots slots;
    EXPECT_EQ(slots.plain(5), 0);
    EXPECT_EQ(slots.withFallback(5), 10);
    EXPECT_EQ(slots.optional(5), 0);
    EXPECT_EQ(slots.optionalWithFallback(5), 10);
    slots.withFallback = [](int value) { return value + 1; };
    EXPECT_EQ(slots.withFallback(5), 6);
    slots.withFallback = nullptr;
    EXPECT_EQ(slots.withFallback(5), 10);

    std::vector<std::string> unbound;
    ListUnboundSeams("slots", slots, unbound);
    EXPECT_EQ(unbound, (std::vector<std::string>{"slots.plain", "slots.withFallback"}));
}

TEST(Seams, TheProgramBindsEveryRequiredSlot)
{
    // A slot the check does not know is no slot at all: the tables it walks
    // include the calculation thread's.
    TaskHooks saved = g_TaskHooks;
    g_TaskHooks = TaskHooks();
    bool found = false;
    for (const std::string& name : UnboundRequiredSeams())
        found = found || name == "g_TaskHooks.createWindow";
    g_TaskHooks = saved;
    ASSERT_TRUE(found) << "the check does not walk g_TaskHooks";

    g_App = new PApplication(GetModuleHandleA(nullptr));
    BindApplicationServices();
    BindApplicationHandlers();
    std::vector<std::string> unbound = UnboundRequiredSeams();
    std::string list;
    for (const std::string& name : unbound)
        list += "  " + name + "\n";
    EXPECT_TRUE(unbound.empty()) << unbound.size() << " required slots are not bound by the program:\n" << list;
}

// The start-up bindings alone join a worker's reports to the program's
// progress dialog: a parameter file read before any load command ran shows
// its action and how far it got there.
TEST(Seams, ReportsOfAWorkerReachTheProgressDialog)
{
    BindApplicationServices();
    formulatest::TempFolder temp;
    FILE* f = fopen((temp / "two.par").c_str(), "w");
    fputs("A {\n}\nB {\n}\n", f);
    fclose(f);
    g_ProgressDialog.SetAction("");
    g_ProgressDialog.fraction = 0;
    ParameterFileEntries file;
    ASSERT_TRUE(ReadParameterFile(temp.Path().c_str(), "two.par", &file));
    EXPECT_STREQ("Loading file Two.Par", g_ProgressDialog.actionText);
    EXPECT_GT(g_ProgressDialog.fraction, 0.5);
}

}  // namespace
