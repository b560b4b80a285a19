// The formula help buttons of the parameter pages and the slot whose
// formula each explains (0 the selected transformation, 1 the iteration
// formula, 2 the inside or only colouring, 3 the outside colouring), with
// the library kind its formula comes from, and what the "no help" box
// names when the slot has no formula (the outside page's button has always
// said "transformation").
// HELP_BUTTON(id, fractalType, slot, formulaKind, missing)
HELP_BUTTON(1084, FT_ESCAPETIME, 1, FK_ITERATION, "formula")
HELP_BUTTON(1085, FT_ESCAPETIME, 0, FK_TRANSFORMATION, "transformation")
HELP_BUTTON(1087, FT_ESCAPETIME, 2, FK_COLORING, "formula")
HELP_BUTTON(1086, FT_ESCAPETIME, 3, FK_COLORING, "transformation")
HELP_BUTTON(1296, FT_QUATERNION, 1, FK_ITERATION, "formula")
HELP_BUTTON(1297, FT_QUATERNION, 0, FK_TRANSFORMATION, "transformation")
HELP_BUTTON(1298, FT_QUATERNION, 2, FK_COLORING, "formula")
HELP_BUTTON(2435, FT_ATTRACTOR, 2, FK_COLORING, "formula")
