// The L-system formula window opened for real: its rule editor shows the
// rules with every kind of line break (a lone CR among them) as CR LF.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "app/HandlerBindings.h"
#include "toolwindows/FormulaEditorWindows.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/ToolWindows.h"

namespace {

TEST(LSystemEditorWindow, RuleLinesEndInCrLfWhateverTheirBreak)
{
    StartToolWindowEnvironment();
    BindFormulaEditorWindows();
    ASSERT_EQ(2, OpenToolWindow(WID_FORMULA_LSYSTEM));
    WriteLSystemRuleText("A=B\rC=D\nE=F\r\nG=H\n\rI=J");
    PControl* rules = g_LSystemEditorMain.rules;
    ASSERT_NE(nullptr, rules);
    char text[100] = "";
    GetWindowTextA(rules->hwnd, text, sizeof text);
    EXPECT_EQ(std::string("A=B\r\nC=D\r\nE=F\r\nG=H\r\nI=J"), text);
    CloseToolWindow(WID_FORMULA_LSYSTEM, true);
    EndToolWindowEnvironment();
}

}  // namespace
