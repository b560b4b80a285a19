// The colour cycling window's switches and what it shows of them.
#include "toolwindows/ColourCycling.h"

#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/ToolWindows.h"

ColourCycling g_ColourCycling = {0, 1, 10.0, 0};

bool HandleColourCyclingButton(int id)
{
    if (id == ColorCyclingMainControls::colorcyclingId) {
        g_ColourCycling.running = CheckAfterClick(g_ColorCyclingMain.colorcycling, g_ColourCycling.running);
        // A first step measured from the last run would jump or stand still.
        if (g_ColourCycling.running)
            g_ColourCycling.lastTick = GetTickCount();
        return true;
    }
    if (id == ColorCyclingMainControls::cycleUpwardsId) {
        g_ColourCycling.up = CheckAfterClick(g_ColorCyclingMain.cycleUpwards, g_ColourCycling.up);
        return true;
    }
    return false;
}

void RefreshColorCyclingWindow(Fractal*)
{
    if (!IsToolWindowOpen(WID_COLORCYCLE))
        return;
    ShowNumberIn(g_ColorCyclingMain.speed, g_ColourCycling.speed);
    ShowCheckIn(g_ColorCyclingMain.colorcycling, g_ColourCycling.running != 0);
    ShowCheckIn(g_ColorCyclingMain.cycleUpwards, g_ColourCycling.up != 0);
}
