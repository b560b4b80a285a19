// The Presets window's buttons: a preset made of the current fractal or of
// its formula slot of the listed kind, and removing, moving and renaming
// the listed presets. Every change is saved at once.
#include "toolwindows/PresetButtons.h"

#include <stdio.h>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "files/PresetLibrary.h"
#include "files/entry/EntryWriter.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "ui/Control.h"
#include "ui/ListBox.h"
#include "ui/controls/OwnerDraw.h"

SEAM_SLOT(g_SavePresetLibrary);

namespace {

void Save()
{
    if (!g_SavePresetLibrary())
        AddErrorMessage("The presets could not be saved.");
}

// Shows the listed presets again with row selected (kept in range; -1
// when the list is empty).
void ShowList(int row)
{
    int count = (int)g_PresetLibrary.FillList(g_PresetLibrary.GetListedType(), g_PresetLibrary.GetListedKind()).size();
    if (row >= count)
        row = count - 1;
    ShowSelectionIn(g_PresetDefinitionsMain.plusP, row);
}

}  // namespace

Preset* AddPresetOf(Fractal* fractal, bool whole)
{
    if (fractal == nullptr)
        return nullptr;
    const int kind = whole ? PRESET_FULL : g_PresetLibrary.GetListedKind();
    if (kind == 0)
        return nullptr;
    // A stream of this process alone, which the system deletes on closing:
    // no fixed name in a folder others write to as well.
    FILE* file = OpenScratchFile();
    if (file == nullptr) {
        AddErrorMessage("No temporary file could be made for the preset.");
        return nullptr;
    }
    WriteParameterEntry(file, fractal, nullptr, nullptr, false, false, whole ? -1 : (kind & 0xF) << 6, kind, true);
    rewind(file);
    Preset* preset = g_PresetLibrary.LoadStream(file);
    fclose(file);
    return preset;
}

bool MovePreset(int row, bool up)
{
    Preset* preset = g_PresetLibrary.GetListedPreset(row);
    Preset* neighbour = g_PresetLibrary.GetListedPreset(up ? row - 1 : row + 1);
    if (preset == nullptr || neighbour == nullptr || row + (up ? -1 : 1) < 0)
        return false;
    NodeList& list = g_PresetLibrary.GetList();
    list.Remove(preset);
    if (up)
        list.InsertBefore(preset, neighbour);
    else
        list.InsertAfter(preset, neighbour);
    return true;
}

bool HandlePresetButton(int id)
{
    if (id < 2612 || id > 2617)
        return false;
    const int row = ReadSelectionIn(g_PresetDefinitionsMain.plusP);
    Fractal* current = CurrentFractal();
    switch (id) {
    case 2612:
    case 2613:
        if (AddPresetOf(current, id == 2612) != nullptr) {
            ShowList(row);
            Save();
        }
        return true;
    case 2614:
        if (Preset* preset = g_PresetLibrary.GetListedPreset(row)) {
            g_PresetLibrary.GetList().Remove(preset);
            delete preset;
            ShowList(row);
            Save();
        }
        return true;
    case 2615:
    case 2616:
        if (MovePreset(row, id == 2615)) {
            ShowList(row + (id == 2615 ? -1 : 1));
            Save();
        }
        return true;
    case 2617:
        if (PControl* list = g_PresetDefinitionsMain.plusP)
            static_cast<PListBox*>(list)->EditSelectedItem();
        return true;
    default:
        return true;
    }
}

void RefreshPresetDefinitionWindow(Fractal*)
{
    if (PControl* list = g_PresetDefinitionsMain.plusP)
        SendMessageA(list->hwnd, LB_RESETCONTENT, 0, 0);
}
