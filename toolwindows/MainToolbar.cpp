// The toolbar strip of the main frame with its folder list (205) and
// fractal list (204).
#include "toolwindows/MainToolbar.h"

#include "document/DocumentHooks.h"
#include "ui/controls/ComboBox.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/StatusBar.h"
#include "ui/Toolbar.h"
#include "ui/Toolkit.h"

PComboBox* ListingCombo(int box)
{
    return box == FOLDER_LISTING ? g_FolderCombo : box == FRACTAL_LISTING ? g_FractalCombo : NULL;
}

void CreateMainToolbar()
{
    if (g_RebarWindow != NULL || g_Toolkit.mainFrame == NULL || g_Toolkit.mainFrame->hwnd == NULL)
        return;
    CreateRebar(g_Toolkit.mainFrame->hwnd);
}
