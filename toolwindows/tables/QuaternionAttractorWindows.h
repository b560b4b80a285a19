// The layout data of one unit of windows, the parameter windows of quaternion
// and attractor fractals.
// The unit reads this list once per view (toolwindows/LayoutViews.h): no
// include guard.
#include "toolwindows/quaternion/QuaternionTables.h"
#include "toolwindows/attractor/AttractorTables.h"
