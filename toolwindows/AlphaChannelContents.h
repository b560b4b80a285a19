// The alpha channel window (2030): its curve bound to the current
// escape-time fractal's alpha channel, the offset and the smooth box, and
// the window as the alpha operations see it.
#pragma once

class AlphaChannelViews;
class Fractal;

// Binds the curve to the fractal's channel and shows its offset and smooth
// mode; nothing while the window is closed or for other types.
void RefreshAlphaWindow(Fractal* fractal);
// The open window's views for the alpha operations; null while closed.
AlphaChannelViews* OpenAlphaChannelViews();
// The blend preview of the open window shows the opacity (0 to 255).
void ShowAlphaBlend(int opacity);
