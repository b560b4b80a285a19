// What the request handlers read and write of a tool window's control,
// found by its control id among the controls of the open tool windows
// (pages and panels included). Each reader answers false (or -1) when no
// such control exists, so a handler whose control is gone stores nothing.
#pragma once

#include <stdint.h>

class PControl;
class PFrameWindow;

// The control with that id in the open tool windows, in table order, then
// in the main frame (the toolbar's boxes); null when none. A number slider
// answers its number field.
PControl* FindToolControl(int id);
// The same within one window.
PControl* FindControlIn(PFrameWindow* window, int id);
// The first control of a class (CT_TIP, CT_LISTVIEW ...) in the open tool
// window of windowId: for the controls that carry no id of their own.
PControl* FindControlOfType(int windowId, int typeId);

// The selected index of a combo or list box the caller holds (a row's
// variable, null while its window is closed); -1 without the control or a
// selection. The same for the state of a check box.
int ReadSelectionIn(PControl* control);
int ReadCheckIn(PControl* control);
// A clicked check box's switch: the state the box (its row's variable)
// has toggled itself to, or, without the box (a scripted click), the
// switch current toggled.
int CheckAfterClick(PControl* box, int current);

// Shows a value in a number field (the slider's thumb follows); false
// without the control.
bool WriteControlNumber(int id, double value);
bool WriteControlText(int id, const char* text);
bool WriteControlSelection(int id, int index);
bool WriteControlCheck(int id, bool checked);
// Shows page n of a tab control, as a click on its tab does (nothing when
// it shows that page already); false without the control.
bool WriteControlTab(int id, int page);
// The same on a control the caller holds (a bound row's control); false
// when the control is none of the kinds that show such a value. A number
// slider (or its field) moves its thumb with the number.
bool ShowNumberIn(PControl* control, double value);
bool ShowTextIn(PControl* control, const char* text);
bool ShowSelectionIn(PControl* control, int index);
bool ShowCheckIn(PControl* control, bool checked);
// A combo box selects the item whose text reads the number ("2x" reads 2);
// an editable one shows a number none reads as its text.
bool ShowListedNumberIn(PControl* control, double value);
bool ShowTabIn(PControl* control, int page);
// A colour selector shows the three bytes red, green, blue.
bool ShowSwatchIn(PControl* control, const uint8_t rgb[3]);
void ShowSliderLabelsIn(PControl* control, const char* left, const char* middle, const char* right);
// Enables or disables a control; false without it.
bool EnableToolControl(int id, bool enabled);
// The three labels under a number slider's bar (left, middle, right).
void WriteSliderLabels(int id, const char* left, const char* middle, const char* right);
