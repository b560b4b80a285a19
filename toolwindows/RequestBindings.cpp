// The handler bodies behind the request entry points, bound in one place:
// the entry changes of the current fractal and of the settings, the list
// and popup requests, the buttons and the formula-slot controls.
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaCommands.h"
#include "toolwindows/ListRequests.h"
#include "toolwindows/RequestRouting.h"

void BindRequestHandlers()
{
    g_RequestHandlers.fractPicEntryChanged = &FractPic_EntryChanged;
    g_RequestHandlers.noFractPicEntryChanged = &NoFractPic_EntryChanged;
    g_RequestHandlers.listBoxSelected = &ListBoxSelected;
    g_RequestHandlers.listBoxDblclk = &ListBoxDblclk;
    g_RequestHandlers.handlePopup = &HandlePopup;
    g_RequestHandlers.formulaControl = &HandleFormulaControl;
    g_RequestHandlers.buttonClicked = [](int id) { HandleButtonRequest(id); };
}
