// The program's own help viewer: it takes the HtmlHelpA commands the help
// sends (g_HelpCalls.htmlHelp) and shows the plain-text pages of the "Help"
// folder beside the help file in one window of class "SpiralixHelp".
#pragma once

#include <windows.h>

// HtmlHelpA's commands: HH_DISPLAY_TOPIC (a page after "::/", else the
// first page), HH_DISPLAY_TOC and HH_DISPLAY_INDEX (the list of pages),
// HH_KEYWORD_LOOKUP and HH_ALINK_LOOKUP (the page of the first keyword
// that has one, else the list when the link record asks for it),
// HH_DISPLAY_TEXT_POPUP (app/HelpPopup.h), HH_GET_LAST_ERROR and
// HH_CLOSE_ALL. Answers the viewer window, or null
// with the reason kept for HH_GET_LAST_ERROR.
HWND HelpViewerCommand(HWND caller, const char* file, UINT command, DWORD_PTR data);

// The viewer window while it is open, else null.
HWND HelpViewerWindow();

// What the help sends (g_HelpCalls.htmlHelp): HTML Help (HtmlHelpA of
// hhctrl.ocx, loaded on first use) shows the help file; where it cannot
// show a page (no HTML engine, as under Wine without one) or a call fails,
// the program's own viewer above takes the call.
HWND HelpCommand(HWND caller, const char* file, UINT command, DWORD_PTR data);
