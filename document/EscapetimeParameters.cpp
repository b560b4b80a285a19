// Escape-time and layered blocks: construction with the default formulas,
// copying for a new owner (every holder compiles its own copy, layers are
// copied whole) and release.
#include "document/EscapetimeParameters.h"
#include <string.h>
#include "compiler/FormulaCompiler.h"
#include "document/FormulaInstance.h"
#include "document/Fractal.h"
#include "document/FormulaDefaults.h"
#include "document/Layer.h"
#include "document/TypeParameters.h"

// Builds, copies and tears down the escape-time and layered blocks. A new escape-time block gets
// plain field values and three holders, then its iteration formula is looked up and compiled, and
// that formula's own defaults go over the values last. A copy takes the fields over group by
// group, so that its lists and holders belong to the new block, while the selection and the view
// state start afresh. Layered blocks nest the same idea: each layer record is rebuilt around a
// copy of its whole fractal. Textures are released while the holders that identify their users
// still exist.
const char* const g_PassNames[] = {"1 Pass", "2 Passes", "3 Passes", "4 Passes", nullptr};
const char* const g_PeriodicityNames[] = {"Off", "Rigid", "Quite Rigid", "Normal", "Soft", "Very Soft", nullptr};
const char* const g_EliminateNames[] = {"Off", "Final Pass", "Each Pass", nullptr};

EscapetimeParameters::EscapetimeParameters(Fractal* ownerIn)
    : Delimiter(0), selectedTransformation(nullptr), owner(ownerIn)
{
    // These corners, MaxIter and Periodicity are provisional: ApplyFormulaDefaults at the end of
    // the constructor sets them again. For a formula that gives no properties they become -2 to 2
    // by 1.5 to -1.5, 150 and 3. Passes and Eliminate keep the values set here.
    SetCorners(-2.5, 1.5, 1.5, -1.5);
    MaxIter = 150;
    Passes = 2;
    Periodicity = 3;
    Eliminate = 2;
    inside.SetNames(nullptr, nullptr, nullptr);
    outside.SetNames(nullptr, nullptr, nullptr);
    inside.holder = new FormulaHolder(FK_COLORING);
    outside.holder = new FormulaHolder(FK_COLORING);
    insideColouring.SetDefaults(0);
    outsideColouring.SetDefaults(1);
    memset(SolidColorTransformation, 0, sizeof SolidColorTransformation);
    SolidOpacityTransformation = 255;
    memset(panelState, 0, sizeof panelState);

    iteration.SetNames("Spiralix.sfm", "Mandelbrot", "Mandelbrot");
    iteration.holder = new FormulaHolder(FK_ITERATION);
    // Needs the holder made just above, and must precede ApplyFormulaDefaults, which reads the
    // symbols and properties this compile leaves in the holder's compiler.
    LookupAndCompile(iteration, owner, FT_ESCAPETIME, FK_ITERATION, SK_PLANE);

    ResetViewState();
    ApplyFormulaDefaults(this, owner, 1, 1);
}

EscapetimeParameters::EscapetimeParameters(Fractal* ownerIn, const EscapetimeParameters& source)
    : Delimiter(source.Delimiter), selectedTransformation(nullptr), owner(ownerIn)
{
    CopyViewFrom(source);
    MaxIter = source.MaxIter;
    Eliminate = source.Eliminate;
    Periodicity = source.Periodicity;
    Passes = source.Passes;
    // The new owner's header must already carry its type, because the list copy reads it to choose
    // the sub kind the transformations are compiled for.
    CopyFormulaInstanceList(owner, &source.transformations, &transformations);
    inside.CopyFrom(source.inside, FK_COLORING, SK_PLANE);
    outside.CopyFrom(source.outside, FK_COLORING, SK_PLANE);
    memcpy(panelState, source.panelState, sizeof panelState);
    insideColouring = source.insideColouring;
    outsideColouring = source.outsideColouring;
    memcpy(SolidColorTransformation, source.SolidColorTransformation, sizeof SolidColorTransformation);
    SolidOpacityTransformation = source.SolidOpacityTransformation;
    // The stored values come from the source slot, and no ApplyFormulaDefaults follows: it would
    // replace the copied limits and corners with the formula's own.
    iteration.CopyFrom(source.iteration, FK_ITERATION, SK_PLANE);
    FormulaCompiler::copySymbols(&source.extraParameters, &extraParameters, 1);
    ResetViewState();
}

EscapetimeParameters::~EscapetimeParameters()
{
    // Must come before the slots' Release, which deletes each holder and nulls the pointer that is
    // passed here.
    ReleaseTextures(owner, 1, iteration.holder);
    ReleaseTextures(owner, 2, outside.holder);
    ReleaseTextures(owner, 3, inside.holder);
    iteration.Release();
    inside.Release();
    outside.Release();
    extraParameters.DeleteAllNodes();
    transformations.DeleteAllNodes();
}

void EscapetimeParameters::FreeFormulas()
{
    transformations.DeleteAllNodes();
    extraParameters.DeleteAllNodes();
    // Clear instead of Release keeps the holder pointers valid, so the destructor can still pass
    // them to ReleaseTextures.
    iteration.Clear();
    inside.Clear();
    outside.Clear();
}

void EscapetimeParameters::ResetViewState()
{
    // The length must match the second dimension of viewState, since the array is copied whole
    // into both rows.
    static const int initial[6] = {0, -1, 0, 0, 0, 2};
    memcpy(viewState[0], initial, sizeof initial);
    memcpy(viewState[1], initial, sizeof initial);
    memset(viewTexts, 0, sizeof viewTexts);
}

// ---------------------------------------------------------------------------
// Layered block

LayeredParameters::LayeredParameters() : currentLayer(-1)
{
}

LayeredParameters::LayeredParameters(const LayeredParameters& source, Fractal* owner) : currentLayer(-1)
{
    // The corners and the rotation are the layers' business: a layered
    // view keeps its constructed ones.
    TopRightR = source.TopRightR;
    TopRightI = source.TopRightI;
    Stretch = source.Stretch;
    InvRadius = source.InvRadius;
    InvCenterX = source.InvCenterX;
    InvCenterY = source.InvCenterY;
    Inversion = source.Inversion;
    ColormodeType = source.ColormodeType;
    ColormodeSpeed = source.ColormodeSpeed;
    ColormodeAccel = source.ColormodeAccel;
    ColorSmoothing = source.ColorSmoothing;
    for (ListNode* n = source.layers.GetHead(); n; n = n->next) {
        const Layer* from = static_cast<const Layer*>(n);
        Layer* copy = new Layer();
        copy->CopyFieldsFrom(*from);
        // Cleared after the field copy, so a record whose source has no fractal ends with null
        // whatever CopyFieldsFrom put there.
        copy->fractal = nullptr;
        if (from->fractal) {
            copy->fractal = new Fractal(*from->fractal);
            // The copied fractal is tied to the new base and the new record; links to the source's
            // would dangle once the source goes.
            copy->fractal->kind = NODE_KIND_LAYER;
            copy->fractal->baseFractal = owner;
            copy->fractal->layer = copy;
        }
        copy->SetName(from->name);
        layers.Append(copy);
    }
}

LayeredParameters::~LayeredParameters()
{
    RemoveAllLayers();
}

void LayeredParameters::RemoveAllLayers()
{
    // Takes the head anew each round, because RemoveLayer unlinks and deletes the record; the loop
    // ends only through that unlinking.
    while (ListNode* first = layers.GetHead())
        RemoveLayer(this, static_cast<Layer*>(first), 1);
}

SolidOpacities SolidOpacitiesOf(const Fractal* f)
{
    // The values fill the struct by position, so they must follow its field order: outside,
    // inside, transformation.
    if (const EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))
        return {e->outsideColouring.SolidOpacity, e->insideColouring.SolidOpacity, e->SolidOpacityTransformation};
    return {255, 255, 255};
}
