// The settings behind the Options window's switches. Compiler warnings and
// hints are also stored in the registry, where the compiler's next run
// reads them before the settings file.
#include "toolwindows/OptionSwitches.h"

#include "calc/task/FractalThread.h"
#include "document/DocumentSettings.h"
#include "document/ParameterTables.h"
#include "files/settings/Settings.h"
#include "formulas/FormulaEdit.h"
#include "foundation/Messages.h"

namespace {

// Ties control ids to the settings behind them, so that a caller can look up a row and read or
// write its variable without a case per control. The switch table pairs an id with a getter and a
// setter; the setters for compiler warnings and hints also pass the new value to StoreProperty.
// The radio groups instead give the address of a modifier variable, and two functions convert
// between a radio's position and the value stored there.
void StoreProperty(const char* name, int value)
{
    g_SettingsRegistry.setDword("Properties", name, static_cast<DWORD>(value));
}

// The flag is a constant, so the lambdas capture nothing and convert to the plain function
// pointers of OptionSwitch.
#define CONFIRM_SWITCH(id, flag)                                              \
    {id, [] { return FractalTypeFlags[flag]; }, [](int on) { FractalTypeFlags[flag] = on; }}

const OptionSwitch g_Switches[] = {
    CONFIRM_SWITCH(2209, CNF_CvtFormula),
    CONFIRM_SWITCH(2210, CNF_DelTask),
    CONFIRM_SWITCH(2211, CNF_DelProj),
    CONFIRM_SWITCH(2212, CNF_DelPic),
    CONFIRM_SWITCH(2213, CNF_DelPal),
    {2214, [] { return FractalTypeFlags[CNF_DelFrm]; },
     [](int on) { FractalTypeFlags[CNF_DelFrm] = g_ConfirmDeleteFormula = on; }},
    CONFIRM_SWITCH(2215, CNF_DelAnm),
    CONFIRM_SWITCH(2216, CNF_End),
    {2226, [] { return static_cast<int>(g_AnimatedZoom); }, [](int on) { g_AnimatedZoom = on != 0; }},
    {2237, [] { return AutoSave; }, [](int on) { AutoSave = on; }},
    {2240, [] { return g_ProduceCompilerWarnings; },
     [](int on) { StoreProperty("ProduceCompilerWarnings", g_ProduceCompilerWarnings = on); }},
    {2241, [] { return g_ProduceCompilerHints; },
     [](int on) { StoreProperty("ProduceCompilerHints", g_ProduceCompilerHints = on); }},
    {2242, [] { return RedrawOnResize; }, [](int on) { RedrawOnResize = on; }},
    {2267, [] { return RedrawOnMouseWheel; }, [](int on) { RedrawOnMouseWheel = on; }},
    {2268, [] { return static_cast<int>(SoundOnFinish); }, [](int on) { SoundOnFinish = on != 0; }},
    {0, nullptr, nullptr},
};
#undef CONFIRM_SWITCH

// Each group takes four consecutive ids, so the radio at position 2 of the first group is 2243 + 2
// = 2245.
const KeyOptionGroup g_KeyGroups[] = {
    {2243, &keyboardMouseMove}, {2247, &keyboardMouseWheel}, {2251, &keyboardZoomRect},
    {2255, &keyboardZoomIn},    {2259, &keyboardZoomOut},    {2263, &keyboardContext},
};

// Indexed by radio position: position 3 stores 4, not 3. A combination such as 3 has no entry, so
// PositionOfModifier answers 0 for it.
const int g_Modifiers[4] = {0, 1, 2, 4};

}  // namespace

const OptionSwitch* OptionSwitches()
{
    return g_Switches;
}

bool IsConfirmationSwitch(int id)
{
    return id >= 2209 && id <= 2216;
}

const KeyOptionGroup* KeyOptionGroups(int* count)
{
    *count = static_cast<int>(sizeof g_KeyGroups / sizeof g_KeyGroups[0]);
    return g_KeyGroups;
}

int ModifierOfPosition(int position)
{
    return g_Modifiers[position >= 0 && position < 4 ? position : 0];
}

int PositionOfModifier(int modifier)
{
    for (int i = 0; i < 4; i++)
        if (g_Modifiers[i] == modifier)
            return i;
    return 0;
}
