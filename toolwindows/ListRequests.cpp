// The selections of list and combo boxes and the double click of the layer
// list. A choice that changes the fractal is recorded under its label and
// brought to the image as its row says: recalculated, recoloured, or for
// the colourings recoloured unless the task computes that colouring while
// it calculates.
#include "toolwindows/ListRequests.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "animation/CurrentAnimation.h"
#include "document/FormulaInstance.h"
#include "calc/Textures.h"
#include "document/FractalTask.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskLifecycle.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layer.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"
#include "document/Selection.h"
#include "document/Undo.h"
#include "document/TypeParameters.h"
#include "foundation/Messages.h"
#include "document/AttractorFormula.h"
#include "document/ifs/IfsFormula.h"
#include "foundation/Thread.h"
#include "document/lsystem/LSystemFormula.h"
#include "calc/task/FractalThread.h"
#include "files/settings/Settings.h"
#include "toolwindows/AnimationWindow.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/EntryChanged.h"
#include "toolwindows/FormulaListWindow.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/LayerWindow.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/ParameterPages.h"
#include "toolwindows/RenderJobWindows.h"
#include "toolwindows/ToolWindows.h"
#include "ui/PopupHolders.h"
#include "ui/FrameWindow.h"
#include "ui/controls/LabeledSlider.h"
#include "ui/controls/NumberEdit.h"
#include "document/Parameters3D.h"

namespace {

const char* const kSpeedValues[] = {"0.01", "0.1", "0.2", "0.5", "1", "2", "5", "10", "20", "50", nullptr};
const char* const kSmoothValues[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", nullptr};
const char* const kOffsetValues[] = {"0", "50", "100", "150", "200", "250", nullptr};

Fractal* Base(Fractal* f)
{
    return f != nullptr && f->baseFractal != nullptr ? f->baseFractal : f;
}

// The value of a fixed list at index; false for -1 or past its end.
bool ListValue(const char* const* list, int index, double* value)
{
    for (int i = 0; list[i] != nullptr; i++)
        if (i == index)
            return sscanf(list[i], "%lf", value) == 1;
    return false;
}

// The colouring values of the quaternion page, with the ids
// of their Speed, Accel, Smooth, Offset and Mapping boxes (the escape-time
// boxes are bound rows).
struct ColouringBoxes {
    int type, first, mappingId, side;
    const char* suffix;  // label ending ("" for the single colouring)
};
const ColouringBoxes kColouringBoxes[] = {
    {FT_QUATERNION, 1284, 1288, COLOURING_INSIDE, ""},
};

// The four values and the mapping of one colouring box set.
struct ColouringFields {
    double* values[4];  // density, acceleration, smoothing, offset
    int32_t* mapping;
};

bool FieldsOf(Fractal* f, const ColouringBoxes& boxes, ColouringFields* out)
{
    if (QuaternionParameters* q = TypeParameters<QuaternionParameters>(f)) {
        *out = {{&q->Density, &q->Accel, &q->Smooth, &q->Offset}, &q->Transfer};
    } else {
        return false;
    }
    return true;
}

bool ColouringList(Fractal* f, int id)
{
    static const char* const kNames[] = {"Density", "Acceleration", "Smooth", "Offset", "Mapping"};
    for (const ColouringBoxes& boxes : kColouringBoxes) {
        if (id < boxes.first || id > boxes.mappingId)
            continue;
        ColouringFields fields;
        if (f == nullptr || f->header->Type != boxes.type || !FieldsOf(f, boxes, &fields))
            return true;
        int part = id - boxes.first;
        int index = ReadControlSelection(id);
        if (index < 0)
            return true;
        bool alwaysRecalculate = false;
        if (part == 4) {
            // A mapping chosen again changes nothing; leaving None needs
            // values the recolour has not got.
            int old = *fields.mapping;
            if (old == index)
                return true;
            alwaysRecalculate = old == 0;
            *fields.mapping = index;
        } else {
            const char* const* list = part < 2 ? kSpeedValues : part == 2 ? kSmoothValues : kOffsetValues;
            double value;
            if (!ListValue(list, index, &value))
                return true;
            *fields.values[part] = value;
        }
        char label[64];
        snprintf(label, sizeof label, "%s%s", kNames[part], boxes.suffix);
        CommitColouring(f, label, boxes.side, alwaysRecalculate);
        return true;
    }
    return false;
}

void RefreshPage(Fractal* f)
{
    if (ParameterPage* page = PageOfType(f->header->Type))
        page->Refresh(f);
}

// A choice stored in an int field: (id, type, field, label, commit).
struct ChoiceRow {
    int id;
    int type;  // fractal type whose block holds the field
    int32_t* (*field)(Fractal* f);
    const char* label;
    int commit;  // EntryCommit
    int flags;   // EntryFlags (stop, reloads)
};

#define CHOICE(T, member) \
    [](Fractal* f) -> int32_t* { T* b = TypeParameters<T>(f); return b ? &b->member : nullptr; }

const ChoiceRow kChoices[] = {
    {1300, FT_QUATERNION, CHOICE(QuaternionParameters, BackgroundDetect), "Background Detect",
     EC_RECORD_THEN_RECALCULATE, 0},
    {1356, FT_QUATERNION, CHOICE(QuaternionParameters, POR), "Rotate around", EC_RECORD_ONLY, 0},
    {2491, FT_ATTRACTOR, CHOICE(AttractorParameters, POR), "Rotate around", EC_RECORD_ONLY, 0},
};

#undef CHOICE

bool Choice(Fractal* f, int id)
{
    for (const ChoiceRow& row : kChoices) {
        if (row.id != id)
            continue;
        int32_t* field = f != nullptr ? row.field(f) : nullptr;
        int index = ReadControlSelection(id);
        if (field == nullptr || index < 0)
            return true;
        if (row.flags & EF_STOP)
            f->StopCalculation();
        *field = index;
        if (row.flags & (EF_RELOAD_TEXTURE | EF_RELOAD_WATER | EF_RELOAD_SKY)) {
            if (f->task != nullptr && f->task->renderer != nullptr && (row.flags & EF_RELOAD_TEXTURE))
                f->task->renderer->loadedTexture[0] = 0;
            g_EntryWindowHooks.reloadRenderer(f, row.flags);
        }
        CommitEntry(f, row.commit, row.label, 1, 0);
        return true;
    }
    return false;
}

// The toolbar's fractal box: the chosen fractal of the current folder.
void FractalBox(int index)
{
    if (CurrentFolder == nullptr)
        return;
    Fractal* f = static_cast<Fractal*>(CurrentFolder->fractals.GetAt(index));
    if (f == nullptr)
        return;
    PFrameWindow* window = f->task != nullptr ? f->task->window : nullptr;
    if (window == nullptr || window->hwnd == nullptr) {
        if (SelectFractal(f, false))
            PictureToTask(f, 0, 1, 1, 0, 1, 1);
        return;
    }
    HWND client = GetParent(window->hwnd);
    HWND active = client != nullptr ? (HWND)SendMessageA(client, WM_MDIGETACTIVE, 0, 0) : nullptr;
    if (active == window->hwnd)
        SelectFractal(f, false);
    else if (client != nullptr)
        SendMessageA(client, WM_MDIACTIVATE, (WPARAM)window->hwnd, 0);
}

void FolderBox(int index)
{
    FractalFolder* folder = GetFolderByIndex(index);
    if (folder == nullptr)
        return;
    SetCurrentFolder(folder);
    Fractal* f = folder->currentFractal != nullptr ? folder->currentFractal
                                                    : static_cast<Fractal*>(folder->fractals.GetHead());
    SelectFractal(f, false);
    folder->MakeCurrent(false);
}

void LayerChoice(int id, int index)
{
    Fractal* base = Base(CurrentFractal());
    LayeredParameters* block = TypeParameters<LayeredParameters>(base);
    if (block == nullptr)
        return;
    if (id == 1152) {
        Layer* layer = static_cast<Layer*>(block->layers.GetAt(index));
        if (layer == nullptr)
            return;
        block->currentLayer = index;
        RefreshLayerList(base);
        if (layer->fractal != nullptr)
            SetCurrentFractal(layer->fractal, false);
        return;
    }
    Layer* layer = block->currentLayer >= 0 ? static_cast<Layer*>(block->layers.GetAt(block->currentLayer)) : nullptr;
    if (layer == nullptr)
        return;
    layer->mergeMode = index;
    base->Recalculate();
    AddUndoStep(base, "Layer Merge Type");
}

// The key chosen in the timeline.
void AnimationChoice(int index)
{
    FractalFolder* animation = CurrentAnimationFolder;
    if (animation == nullptr)
        return;
    animation->currentKey = static_cast<Fractal*>(animation->keys.GetAt(index));
    RefreshAnimationWindow(nullptr);
}

// The Options window's list of folder kinds (its other lists are bound
// rows).
bool OptionsChoice(int id, int index)
{
    if (id != 2220)
        return false;
    if (index >= 0)
        ShowOptionsSetting(index);
    return true;
}

}  // namespace

const char* const* ColouringValueList(int kind)
{
    return kind == 0 ? kSpeedValues : kind == 1 ? kSmoothValues : kOffsetValues;
}

void ListBoxSelected(int id)
{
    Fractal* f = CurrentFractal();
    if (ColouringList(f, id) || Choice(f, id) || OptionsChoice(id, ReadControlSelection(id)))
        return;
    int index = ReadControlSelection(id);
    switch (id) {
    case 204: FractalBox(index); return;
    case 205: FolderBox(index); return;
    case 505: AnimationChoice(index); return;
    case 1152: case 1159: LayerChoice(id, index); return;
    case 2701:
        RenderJobListChanged(id, index);
        return;
    case 927:
        if (index >= 0)
            ShowIfsFormula(static_cast<IfsFormula*>(g_IfsFormulas.GetAt(index)), 0);
        return;
    case 1707:
        if (index >= 0)
            ShowLSystemFormula(static_cast<LSystemFormula*>(g_LSystemFormulas.GetAt(index)));
        return;
    case 1911:
        // The popup is no tool window of the table: its holder knows the row.
        if (index < 0)
            index = g_PresetPalettePopup.SelectedRow();
        if (index >= 0)
            g_ListWindowHooks.applyPresetPalette(index);
        return;
    default: break;
    }
    if (f == nullptr || index < 0)
        return;
    switch (id) {
    case 1044:
        if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f)) {
            e->selectedTransformation = static_cast<FormulaInstance*>(e->transformations.GetAt(index));
            RefreshPage(f);
        }
        break;
    case 1259:
        if (QuaternionParameters* q = TypeParameters<QuaternionParameters>(f)) {
            SelectQuaternionTransformation(static_cast<FormulaInstance*>(q->transformations.GetAt(index)));
            RefreshPage(f);
        }
        break;
    default: break;
    }
}

void ListBoxDblclk(int id)
{
    if (id != 1152)
        return;
    Fractal* base = Base(CurrentFractal());
    LayeredParameters* block = TypeParameters<LayeredParameters>(base);
    if (block == nullptr)
        return;
    Layer* layer = block->currentLayer >= 0 ? static_cast<Layer*>(block->layers.GetAt(block->currentLayer)) : nullptr;
    if (layer == nullptr || layer->fractal == nullptr || layer->fractal->task != nullptr)
        return;
    PictureToTask(layer->fractal, 0, 1, 1, 0, 1, 1);
    layer->windowShown = 1;
    RefreshLayerList(base);
    base->Recalculate();
}
