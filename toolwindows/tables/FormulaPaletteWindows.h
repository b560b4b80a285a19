// The layout data of one unit of windows, the formula, palette and colour windows.
// The unit reads this list once per view (toolwindows/LayoutViews.h): no
// include guard.
#include "toolwindows/tables/CompilerTables.h"
#include "toolwindows/tables/FormulaBrowserTables.h"
#include "toolwindows/tables/IfsEditorTables.h"
#include "toolwindows/tables/LSystemEditorTables.h"
#include "toolwindows/tables/PaletteEditorTables.h"
#include "toolwindows/tables/AlphaChannelTables.h"
#include "toolwindows/tables/ColorCyclingTables.h"
#include "toolwindows/tables/ColorChooserTables.h"
#include "toolwindows/tables/PresetPalettesTables.h"
#include "toolwindows/tables/PresetDefinitionsTables.h"
#include "toolwindows/tables/FractalTreeTables.h"
