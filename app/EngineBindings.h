// Binds the seams by which the document model and the calculation reach
// the layers above them: the calculation tasks, the entry reader and the
// 3D views. Part of the program's start-up bindings; the command-line
// tools that calculate without the application's services call it alone.
#pragma once

void BindCalculationEngine();
