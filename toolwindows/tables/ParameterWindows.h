// The layout data of one unit of windows, the parameter windows of escape-time,
// plasma, dynamic-system, IFS and L-system fractals.
// The unit reads this list once per view (toolwindows/LayoutViews.h): no
// include guard.
#include "toolwindows/tables/EscapeTimeTables.h"
#include "toolwindows/plasma/PlasmaTables.h"
#include "toolwindows/tables/DynamicSystemTables.h"
#include "toolwindows/tables/IfsTables.h"
#include "toolwindows/tables/LSystemTables.h"
