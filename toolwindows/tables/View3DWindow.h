// The layout data of one unit of windows, the 3D window.
// The unit reads this list once per view (toolwindows/LayoutViews.h): no
// include guard.
#include "toolwindows/tables/View3DTables.h"
