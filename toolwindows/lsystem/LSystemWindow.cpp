// The L-system parameter window: its layout unit, its page, whose tabs
// are all bound rows, and its row of the tool-window list.
#include "document/FractalType.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/lsystem/LSystemLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"

// Its binding list (LSystemBindings.cpp).
extern const BindingList g_LSystemBindings;

#define LAYOUT_DATA "toolwindows/lsystem/LSystemTables.h"
#define LAYOUT_UNIT g_LSystemLayouts
#include "toolwindows/LayoutUnit.h"
#undef LAYOUT_UNIT
#undef LAYOUT_DATA

ParameterPage g_LSystemPage(WID_PARM_LSYSTEM, &g_LSystemMain.tab, FT_LSYSTEM, nullptr);

const ParameterWindowRow g_LSystemWindow = {&g_LSystemPage, &g_LSystemLayouts, &g_LSystemBindings, LSystemAreaTable,
                                          LSystemMainControls::tabId, true, nullptr};
