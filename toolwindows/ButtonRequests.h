// The clicks of the tool windows' buttons, check boxes, radio buttons and
// picture buttons that no row binds (formula-slot ids never come here): the
// families of toolwindows/ButtonRequestList.h, then the handlers the
// program adds for windows above this layer.
#pragma once

// True when a handler took the id.
bool HandleButtonRequest(int id);

// A handler asked after the families (true when it took the id); the
// program adds its own at start-up.
void AddButtonHandler(bool (*handler)(int id));
