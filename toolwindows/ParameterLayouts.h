// The records of the parameter windows' control tables for the code that
// reads the controls of several types' windows. Each window's tables and
// layout unit belong to its type's folder (toolwindows/<type>/<Type>Layouts.h):
// code about one type includes that folder's header alone, and a new
// type's window needs no line here.
#pragma once

#include "toolwindows/dynamicsystem/DynamicSystemLayouts.h"
#include "toolwindows/escapetime/EscapeTimeLayouts.h"
#include "toolwindows/ifs/IfsLayouts.h"
#include "toolwindows/lsystem/LSystemLayouts.h"
#include "toolwindows/plasma/PlasmaLayouts.h"
