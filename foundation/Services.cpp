// The table of window and shell services (see Services.h).
#include "foundation/Services.h"

SEAM_GLOBAL(ShellServices, g_ShellServices);

ShellServices& Services()
{
    return g_ShellServices;
}

bool IsCalculationThread()
{
    return Services().isFractalThread();
}
