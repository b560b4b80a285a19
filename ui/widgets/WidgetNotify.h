// The notifications of the common-control widgets that the tool windows and
// the tab pages handle: a list-view header click sorts by that column, a
// tab change goes to the request handlers, and the tree views' label
// edits, expansions and selection changes go to the application.
#pragma once

#include <windows.h>

// True when the notification was one of them; *result is its answer.
bool RouteWidgetNotification(const NMHDR* header, LRESULT* result);
