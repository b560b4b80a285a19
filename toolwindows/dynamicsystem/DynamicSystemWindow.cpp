// The dynamic-system parameter window: its layout unit, its page, whose tabs
// are all bound rows, and its row of the tool-window list.
#include "document/FractalType.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/dynamicsystem/DynamicSystemLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"

// Its binding list (DynamicSystemBindings.cpp).
extern const BindingList g_DynamicSystemBindings;

#define LAYOUT_DATA "toolwindows/dynamicsystem/DynamicSystemTables.h"
#define LAYOUT_UNIT g_DynamicSystemLayouts
#include "toolwindows/LayoutUnit.h"
#undef LAYOUT_UNIT
#undef LAYOUT_DATA

ParameterPage g_DynamicSystemPage(WID_PARM_DYNSYS, &g_DynamicSystemMain.tab, FT_DYNAMICSYSTEM, nullptr);

const ParameterWindowRow g_DynamicSystemWindow = {&g_DynamicSystemPage, &g_DynamicSystemLayouts, &g_DynamicSystemBindings, DynamicSystemAreaTable,
                                          DynamicSystemMainControls::tabId, true, nullptr};
