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

PComboBox* ComboOf(int box)
{
    return box == FOLDER_LISTING ? g_FolderCombo : box == FRACTAL_LISTING ? g_FractalCombo : NULL;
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
    g_Listings.comboReset = [](int box) {
        if (PComboBox* combo = ComboOf(box))
            combo->ResetContent();
    };
    g_Listings.comboAdd = [](int box, const char* text) {
        if (PComboBox* combo = ComboOf(box))
            combo->AddString(text);
    };
    g_Listings.comboSelect = [](int box, int index) {
        if (PComboBox* combo = ComboOf(box))
            combo->SetCurSel(index);
    };
    g_Listings.comboRedraw = [](int box) {
        if (PComboBox* combo = ComboOf(box))
            InvalidateRect(combo->hwnd, NULL, TRUE);
    };
}
