// The progress seam (see Progress.h).
#include "foundation/Progress.h"

SEAM_GLOBAL(ProgressHooks, g_Progress);
