// What the tool windows other than the parameter, 3D and Zoom windows show:
// each refresh fills its window from the current fractal and the program's
// state, and returns at once when its window is not open.
#pragma once

class Fractal;

void RefreshTipWindow(Fractal* fractal);
void RefreshOptionsWindow(Fractal* fractal);
void ShowOptionsTab(int n);

// Binds the refreshes to their tool-window rows and tab pages.
void BindOtherWindowContents();
