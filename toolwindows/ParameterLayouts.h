// The records of the escape-time, IFS and L-system windows' control tables
// for the code that reads the controls of several of them (the formula
// lists and slots). Each window's tables and
// layout unit belong to its type's folder (toolwindows/<type>/<Type>Layouts.h):
// code about one type includes that folder's header alone, and a new
// type's window needs no line here.
#pragma once

#include "toolwindows/escapetime/EscapeTimeLayouts.h"
#include "toolwindows/ifs/IfsLayouts.h"
#include "toolwindows/lsystem/LSystemLayouts.h"
