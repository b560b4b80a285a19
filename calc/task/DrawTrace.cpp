// The drawing-step trace hook; null unless a tool sets it.
#include "calc/task/DrawTrace.h"

SEAM_SLOT(g_DrawTrace);
