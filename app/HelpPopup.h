// The text popup of the context help (HtmlHelp's HH_DISPLAY_TEXT_POPUP),
// drawn by the program itself: a bordered window in the tooltip colours
// at a screen point, titled with its text, gone at the next click, key or
// loss of activation.
#pragma once

#include <windows.h>
#include <htmlhelp.h>

// Shows the popup's text (pszText; idString and hinst are not read) with
// its top-left at pt, kept on the screen, replacing a popup already shown.
// Answers the popup's window, or null without text.
HWND ShowHelpTextPopup(HWND caller, const HH_POPUP* popup);

// The popup while it is shown, else null.
HWND HelpTextPopupWindow();
