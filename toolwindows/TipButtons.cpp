// Next and Previous of the Tip of the Day window step the remembered tip
// round the table.
#include "files/settings/Settings.h"
#include "toolwindows/OtherWindowContents.h"

bool HandleTipButton(int id)
{
    if (id != 1442 && id != 1443)
        return false;
    Tipnum += id == 1442 ? 1 : -1;
    RefreshTipWindow(nullptr);
    return true;
}
