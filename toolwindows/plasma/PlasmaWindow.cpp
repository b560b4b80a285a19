// The plasma parameter window: its layout unit, its page, whose tabs
// are all bound rows, and its row of the tool-window list.
#include "document/FractalType.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/plasma/PlasmaLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"

// Its binding list (PlasmaBindings.cpp).
extern const BindingList g_PlasmaBindings;

#define LAYOUT_DATA "toolwindows/plasma/PlasmaTables.h"
#define LAYOUT_UNIT g_PlasmaLayouts
#include "toolwindows/LayoutUnit.h"
#undef LAYOUT_UNIT
#undef LAYOUT_DATA

ParameterPage g_PlasmaPage(WID_PARM_PLASMA, &g_PlasmaMain.tab, FT_PLASMA, nullptr);

const ParameterWindowRow g_PlasmaWindow = {&g_PlasmaPage, &g_PlasmaLayouts, &g_PlasmaBindings, PlasmaAreaTable,
                                          PlasmaMainControls::tabId, true, nullptr};
