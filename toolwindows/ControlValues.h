// What the request handlers read and write of a tool window's control: the
// control a bound row holds, or one found in an open window. Each reader
// answers false (or -1) without the control, so a handler whose control is
// gone stores nothing.
#pragma once

#include <stdint.h>

class PControl;
class PFrameWindow;

// The control with that id in one window (pages and panels included); null
// when none. A number slider answers its number field.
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

// Shows a value in a control the caller holds (a bound row's control);
// false without the control, or when it is none of the kinds that show
// such a value. A number slider (or its field) moves its thumb with the
// number. A tab control shows page n as a click on its tab does.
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
// The three labels under a number slider's bar (left, middle, right).
void ShowSliderLabelsIn(PControl* control, const char* left, const char* middle, const char* right);
