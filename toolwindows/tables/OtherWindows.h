// The layout data of one unit of windows, the options, size, layer, animation,
// render-job and other tool windows.
// The unit reads this list once per view (toolwindows/LayoutViews.h): no
// include guard.
#include "toolwindows/tables/OptionsTables.h"
#include "toolwindows/tables/SizeTables.h"
#include "toolwindows/tables/LayersTables.h"
#include "toolwindows/tables/AnimationTables.h"
#include "toolwindows/tables/RenderJobsTables.h"
#include "toolwindows/tables/RenderJobTables.h"
#include "toolwindows/tables/ZoomTables.h"
#include "toolwindows/tables/CommentTables.h"
#include "toolwindows/tables/DownloadTables.h"
#include "toolwindows/tables/TipTables.h"
#include "toolwindows/tables/MessageTables.h"
