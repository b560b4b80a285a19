// The formula-slot buttons of the parameter pages: a click opens the
// formula browser on the button's slot, the button's drop-down arrow (or a
// right click) the slot's preset menu, whose "Browse..." opens the same.
// Kind mask as the preset library counts it: 1 transformation, 2 iteration
// formula, 4 inside or only colouring, 8 outside colouring; mode 1 adds an
// attractor formula.
// SLOT_BUTTON(id, fractalType, kindMask, mode)
SLOT_BUTTON(1001, FT_ESCAPETIME, 2, 0)
SLOT_BUTTON(1045, FT_ESCAPETIME, 1, 0)
SLOT_BUTTON(1102, FT_ESCAPETIME, 4, 0)
SLOT_BUTTON(1103, FT_ESCAPETIME, 8, 0)
SLOT_BUTTON(1244, FT_QUATERNION, 1, 0)
SLOT_BUTTON(1260, FT_QUATERNION, 2, 0)
SLOT_BUTTON(1299, FT_QUATERNION, 4, 0)
SLOT_BUTTON(2436, FT_ATTRACTOR, 4, 0)
SLOT_BUTTON(2485, FT_ATTRACTOR, 2, 1)
