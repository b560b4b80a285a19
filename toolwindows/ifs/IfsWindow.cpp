// The IFS parameter window: its layout unit, its page, whose tabs
// are all bound rows, and its row of the tool-window list.
#include "document/FractalType.h"
#include "toolwindows/ControlBinding.h"
#include "toolwindows/ifs/IfsLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/ToolWindows.h"

// Its binding list (IfsBindings.cpp).
extern const BindingList g_IfsBindings;

#define LAYOUT_DATA "toolwindows/ifs/IfsTables.h"
#define LAYOUT_UNIT g_IfsLayouts
#include "toolwindows/LayoutUnit.h"
#undef LAYOUT_UNIT
#undef LAYOUT_DATA

ParameterPage g_IfsPage(WID_PARM_IFS, &g_IfsMain.tab, FT_IFS, nullptr);

const ParameterWindowRow g_IfsWindow = {&g_IfsPage, &g_IfsLayouts, &g_IfsBindings, IfsAreaTable,
                                          IfsMainControls::tabId, true, nullptr};
