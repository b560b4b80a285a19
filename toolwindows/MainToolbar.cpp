// The toolbar strip of the main frame and the listing hooks that fill its
// folder list (205) and fractal list (204).
#include "toolwindows/MainToolbar.h"

#include "document/DocumentHooks.h"
#include "ui/controls/ComboBox.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/StatusBar.h"
#include "ui/Toolbar.h"
#include "ui/Toolkit.h"

namespace {

PComboBox* ComboOf(int control)
{
    return control == FOLDER_COMBO_ID ? g_FolderCombo : control == FRACTAL_COMBO_ID ? g_FractalCombo : NULL;
}

}  // namespace

void CreateMainToolbar()
{
    if (g_RebarWindow != NULL || g_Toolkit.mainFrame == NULL || g_Toolkit.mainFrame->hwnd == NULL)
        return;
    CreateRebar(g_Toolkit.mainFrame->hwnd);
}

void BindToolbarListings()
{
    g_Listings.comboReset = [](int control) {
        if (PComboBox* combo = ComboOf(control))
            combo->ResetContent();
    };
    g_Listings.comboAdd = [](int control, const char* text) {
        if (PComboBox* combo = ComboOf(control))
            combo->AddString(text);
    };
    g_Listings.comboSelect = [](int control, int index) {
        if (PComboBox* combo = ComboOf(control))
            combo->SetCurSel(index);
    };
    g_Listings.comboRedraw = [](int control) {
        if (PComboBox* combo = ComboOf(control))
            InvalidateRect(combo->hwnd, NULL, TRUE);
    };
}
