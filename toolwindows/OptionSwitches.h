// The check boxes and radio groups of the Options window and the settings
// they show and set: one place that both the window's contents and its
// buttons read.
#pragma once

// A check box: its id, the setting's current value, and storing a new one.
struct OptionSwitch {
    int id;
    int (*get)();
    void (*set)(int on);
};
// The switches, ending with a zero id.
const OptionSwitch* OptionSwitches();
// The eight confirmation check boxes (2209..2216).
bool IsConfirmationSwitch(int id);

// One radio group of the Keys tab: the first of its four ids and the
// modifier it sets (0 none, 1 Shift, 2 Ctrl, 4 Alt).
struct KeyOptionGroup {
    int firstId;
    int* modifier;
};
const KeyOptionGroup* KeyOptionGroups(int* count);
// The modifier value of the radio at position 0..3 of its group.
int ModifierOfPosition(int position);
// The radio position of a modifier value (unknown values: the first).
int PositionOfModifier(int modifier);
