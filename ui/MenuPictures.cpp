// The pictures of popup menu items, drawn by the menu's owner so that a
// picture's clear pixels show the menu, highlighted or not (MenuPictures.h).
#include "ui/MenuPictures.h"

namespace {

// Attaches bitmaps to menu items and answers the owner's measure and draw requests for them.
// SetMenuPicture puts the handle in the item data, and both later steps get it back through
// PictureOf.
const int kTextGap = 2;

// The bitmap an owner-drawn menu picture carries, or null.
HBITMAP PictureOf(UINT type, ULONG_PTR data, BITMAP* info)
{
    // Item data can be anything, so the value counts as a picture only if GDI knows it as a
    // bitmap.
    HBITMAP picture = reinterpret_cast<HBITMAP>(data);
    if (type != ODT_MENU || picture == NULL || GetObjectType(picture) != OBJ_BITMAP ||
        GetObjectA(picture, sizeof *info, info) == 0)
        return NULL;
    return picture;
}

}  // namespace

void SetMenuPicture(HMENU menu, int position, HBITMAP picture)
{
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP | MIIM_DATA;
    info.hbmpItem = HBMMENU_CALLBACK;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(picture);
    SetMenuItemInfoA(menu, position, TRUE, &info);
}

bool MeasureMenuPicture(MEASUREITEMSTRUCT* item)
{
    BITMAP info;
    if (PictureOf(item->CtlType, item->itemData, &info) == NULL)
        return false;
    item->itemWidth = info.bmWidth + kTextGap;
    item->itemHeight = info.bmHeight;
    return true;
}

bool DrawMenuPicture(const DRAWITEMSTRUCT* item)
{
    BITMAP info;
    HBITMAP picture = PictureOf(item->CtlType, item->itemData, &info);
    if (picture == NULL)
        return false;
    const int x = item->rcItem.left;
    // An item from 40 to 62 with a 16-pixel picture gives (102 - 16) / 2 = 43.
    const int y = (item->rcItem.top + item->rcItem.bottom - info.bmHeight) / 2;
    HDC memory = CreateCompatibleDC(item->hDC);
    HGDIOBJ old = SelectObject(memory, picture);
    if (info.bmBitsPixel == 32) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(item->hDC, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, info.bmWidth, info.bmHeight, blend);
    } else {
        BitBlt(item->hDC, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    }
    // The bitmap is the caller's and must be deselected before the DC goes, or it could not be
    // deleted or selected elsewhere.
    SelectObject(memory, old);
    DeleteDC(memory);
    return true;
}
