// The colour cycling window's switches and what it shows of them.
#include "toolwindows/ColourCycling.h"

#include "toolwindows/ControlValues.h"
#include "toolwindows/ToolWindows.h"

ColourCycling g_ColourCycling = {0, 1, 10.0, 0};

bool HandleColourCyclingButton(int id)
{
    if (id == 665) {
        g_ColourCycling.running = CheckAfterClick(id, g_ColourCycling.running);
        // A first step measured from the last run would jump or stand still.
        if (g_ColourCycling.running)
            g_ColourCycling.lastTick = GetTickCount();
        return true;
    }
    if (id == 666) {
        g_ColourCycling.up = CheckAfterClick(id, g_ColourCycling.up);
        return true;
    }
    return false;
}

void RefreshColorCyclingWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_COLORCYCLE))
        return;
    WriteControlNumber(661, g_ColourCycling.speed);
    WriteControlCheck(665, g_ColourCycling.running != 0);
    WriteControlCheck(666, g_ColourCycling.up != 0);
}
