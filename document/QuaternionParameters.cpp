// Quaternion and attractor blocks: defaults, construction with their
// formulas, copies for a new owner and release; the quaternion's surface
// cache, whose shadow maps are counted while they are held.
#include "document/QuaternionParameters.h"
#include <string.h>
#include <new>
#include <windows.h>
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "document/FormulaInstance.h"
#include "document/FormulaDefaults.h"
#include "document/Fractal.h"
#include "document/FractalTask.h"
#include "document/AttractorFormula.h"
#include "formulas/FormulaLookup.h"

// Sets up, copies and tears down the two formula-driven 3D blocks. A new block gets its plain
// values, then named formula slots with fresh holders, and compiled formulas supply their
// parameter defaults. A copy moves a contiguous range of plain fields in one go, duplicates lists
// and slots separately, and starts its run state afresh. Destruction releases textures first,
// because that needs the holders the slots still own. The surface cache creates shadow maps on
// demand and keeps one count across all caches.
SEAM_SLOT(g_DeleteAttractorDisplay);

#define ATTRACTOR_RENDER_MODE(code, name) name,
// Only the names are kept, not the codes, so a name's index is its position in the mode list. The
// null entry ends the array.
const char* const g_AttractorRenderModeNames[] = {ATTRACTOR_RENDER_MODES(ATTRACTOR_RENDER_MODE) nullptr};
#undef ATTRACTOR_RENDER_MODE

namespace {

// These are the eight corners of a cube. The attractor's set has the same corners in the same
// order with the sign of z reversed, so light 0 stands at z -1000 here and at z 1000 there.
const double kQuaternionLights[8][3] = {
    {1000, 1000, -1000}, {-1000, 1000, -1000}, {-1000, 1000, 1000}, {1000, 1000, 1000},
    {1000, -1000, -1000}, {-1000, -1000, -1000}, {-1000, -1000, 1000}, {1000, -1000, 1000},
};
const double kAttractorLights[8][3] = {
    {1000, 1000, 1000}, {-1000, 1000, 1000}, {-1000, 1000, -1000}, {1000, 1000, -1000},
    {1000, -1000, 1000}, {-1000, -1000, 1000}, {-1000, -1000, -1000}, {1000, -1000, -1000},
};

// The rows of a block from its first field after ViewParameters up to the
// end of its descriptor rows are plain values apart from the lists and
// slots, which the copies handle themselves.
template <class Block>
void CopyPlainRange(Block* to, const Block& from, const void* first, const void* end)
{
    // Both pointers must lie inside the source; the offset found there is applied to the target.
    // The end is exclusive: a first field at offset 200 and an end at 500 copy 300 bytes. The
    // bytes are copied raw, so a field that owns memory must not be placed within the range, or
    // both blocks would hold the same pointer.
    size_t offset = (const char*)first - (const char*)&from;
    size_t size = (const char*)end - (const char*)first;
    memcpy((char*)to + offset, first, size);
}

// The colouring settings both 3D blocks share.
template <class Block>
void SetColouringDefaults(Block* b)
{
    b->Density = 1.0;
    b->Accel = 1.0;
    b->Smooth = 0.0;
    b->Offset = 0.0;
    b->Transfer = 1;
    b->WrapAround = 1;
    memset(b->SolidColor, 0, sizeof b->SolidColor);
    memset(b->BackgroundColor, 0, sizeof b->BackgroundColor);
}

}  // namespace

void LightBlock::SetDefaults(const double positions[8][3])
{
    for (int i = 0; i < 8; ++i) {
        for (int k = 0; k < 3; ++k)
            position[i][k] = positions[i][k];
        enabled[i] = shadow[i] = relative[i] = 0;
        intensity[i] = 1.0;
        memset(colour[i], 255, 3);
        memset(specular[i], 255, 3);
        ambient[i] = 0.25;
        diffuse[i] = 0.55;
        shiny[i] = 0.2;
        specularStrength[i] = 0.8;
        reflection[i] = 0.0;
    }
    // Each light has complete values, but only the first one starts switched on.
    enabled[0] = 1;
}

// ---------------------------------------------------------------------------
// Quaternion

namespace {
// Shared by all caches, hence the interlocked changes: a plain increment could lose a count when
// two threads work on different caches.
volatile LONG g_ShadowMapsHeld = 0;
}

// Returns the light's map, making an empty one on first use; light must be 0 to 7. When memory
// runs out the result is null, the count is unchanged and the slot stays empty, so a later call
// tries again.
Array2D* QuaternionSurfaceCache::MapRecord(int light)
{
    Array2D*& map = shadowMaps[light];
    if (!map) {
        map = new (std::nothrow) Array2D;
        if (map)
            InterlockedIncrement(&g_ShadowMapsHeld);
    }
    return map;
}

// The slot is taken by reference so that it can be set to null; a second call then returns early
// and the count drops just once per map.
void QuaternionSurfaceCache::DropMap(int light)
{
    Array2D*& map = shadowMaps[light];
    if (!map)
        return;
    map->Free();
    delete map;
    map = nullptr;
    InterlockedDecrement(&g_ShadowMapsHeld);
}

// Can be called repeatedly, since empty slots are skipped. The state values are reset along with
// the maps, so they do not describe maps that are gone.
void QuaternionSurfaceCache::Release()
{
    for (int i = 0; i < 8; ++i)
        DropMap(i);
    aoCacheRadius = -1.0;
    shadowsPending = 1;
    shadowsDrawnFor = 0;
}

long QuaternionSurfaceCache::MapsHeld()
{
    return g_ShadowMapsHeld;
}

QuaternionParameters::QuaternionParameters(Fractal* ownerIn)
    : Delimiter(0), owner(ownerIn)
{
    SetColouringDefaults(this);
    BackgroundDetect = 1;
    aspectRatio = 1.0;
    Normal_r = Normal_i = Normal_j = 0.0;
    Normal_k = 1.0;
    Base_r = Base_i = Base_j = Base_k = 0.0;
    Viewpoint_x = Viewpoint_y = Viewpoint_z = 0.0;
    HighresMult = 2.0;
    Backtrace = 5.0;
    Maxjump = 2.0;
    MaxIter = 15;
    precision = 10;
    calculationMode = 1;
    insideOut = 0;
    frontClippingPlane = 0.0;
    backClippingPlane = 3.4;
    relativeToViewpoint = 0;
    Viewangle = 30.0;
    lights.SetDefaults(kQuaternionLights);
    // These per-light arrays belong to the quaternion block itself, not to LightBlock, so
    // SetDefaults does not reach them.
    for (int i = 0; i < 8; ++i) {
        saturation[i] = 0.5;
        luminance[i] = 1.0;
        saturation2[i] = 1.0;
        luminance2[i] = 1.0;
    }
    LightModel = 1;
    gamma = 1.0;
    contrast = 1.0;
    roughness = 0.01;
    POR = 0;
    // The observer starts three units from the viewpoint at the origin, on the negative z side,
    // where light 0 also stands.
    Obs_x = Obs_y = 0.0;
    Obs_z = -3.0;
    top_x = top_z = 0.0;
    top_y = 1.0;
    shadowMapMultiplier = 3.0;
    shadowDepth = 1.0;
    fudge = 1.0;
    softShadow = 4;
    flipObject = 0;
    FogRed = FogGreen = FogBlue = Dummy = 0;
    memset(savedCamera, 0, sizeof savedCamera);
    memset(zoomTarget, 0, sizeof zoomTarget);
    zoomTargetTime = 0;
    memset(rendererGroups, 0, sizeof rendererGroups);
    rendererSingle = 0;
    memset(trailing, 0, sizeof trailing);
    runFlag = 0;
    runInt = 0;
    memset(runValues, 0, sizeof runValues);
    lightAngleH = lightAngleV = 0.0;

    colouring.SetNames("Quaternions.scl", "SX_None", "None");
    // The holder has to exist before the lookup below, which is handed it together with the names.
    colouring.holder = new FormulaHolder(FK_COLORING);
    iteration.SetNames("Spiralix.sfm", "Hybrid", "Hybrid");
    iteration.holder = new FormulaHolder(FK_ITERATION);
    // The colouring is found first but compiled with the calculation: only
    // the iteration formula gives defaults here.
    LookupFormula(owner, SK_QUATERNION, colouring.fileName, sizeof colouring.fileName, colouring.entryName,
                  colouring.foundName, colouring.holder);
    LookupAndCompile(iteration, owner, FT_QUATERNION, FK_ITERATION, SK_QUATERNION);
    // Must follow the compilation, because the defaults come from the compiled iteration formula.
    ApplyQuaternionFormulaDefaults(this, owner, 1, 1);

    // Assigned after the formula defaults, so these values win over anything that step may have
    // put in the same fields.
    AOEnabled = 1;
    AOOnly = 0;
    AORadius = 1.0;
    AOStrength = 2.0;
    AOIntensity = 0.3;
    AOSamples = 50;
    AOConeRadius = 150.0;
    DOFEnabled = 0;
    DOFAutoAdjust = 1;
    DOFAperture = 5.0;
    DOFFocalLength = 0.4;
    DOFPlaneDistance = 0.75;
    FogEnabled = 0;
    FogAutoAdjust = 1;
    FogFront = 0.5;
    FogBack = 2.5;
    FogDensity = 0.5;
    FogLinear = 0.2;
    FogSquare = 0.2;
    FogExp = 0.8;
}

QuaternionParameters::QuaternionParameters(Fractal* ownerIn, const QuaternionParameters& source)
    : Delimiter(source.Delimiter), owner(ownerIn)
{
    CopyViewFrom(source);
    // A plain field added between Density and savedCamera is copied without further work; one
    // added from savedCamera onwards needs its own line below.
    CopyPlainRange(this, source, &source.Density, &source.savedCamera);
    memcpy(savedCamera, source.savedCamera, sizeof savedCamera);
    memcpy(zoomTarget, source.zoomTarget, sizeof zoomTarget);
    zoomTargetTime = source.zoomTargetTime;
    memcpy(rendererGroups, source.rendererGroups, sizeof rendererGroups);
    // Run state is not taken from the source; the copy starts with it cleared, as a new block
    // does.
    rendererSingle = 0;
    memset(trailing, 0, sizeof trailing);
    runFlag = 0;
    runInt = 0;
    memset(runValues, 0, sizeof runValues);
    lightAngleH = source.lightAngleH;
    lightAngleV = source.lightAngleV;
    // The new owner is passed along, so the copied instances are made for this fractal and not for
    // the source's.
    CopyFormulaInstanceList(owner, &source.transformations, &transformations);
    iteration.CopyFrom(source.iteration, FK_ITERATION, SK_QUATERNION);
    colouring.CopyFrom(source.colouring, FK_COLORING, SK_QUATERNION);
}

QuaternionParameters::~QuaternionParameters()
{
    // Textures are released through the holders, so this has to come before the slots let go of
    // them. The number goes with the slot: 1 for iteration, 2 for colouring, as in the attractor's
    // destructor.
    ReleaseTextures(owner, 1, iteration.holder);
    ReleaseTextures(owner, 2, colouring.holder);
    iteration.Release();
    colouring.Release();
    transformations.DeleteAllNodes();
}

// Empties the formulas while the block lives on, so the slots are cleared here and not released as
// in the destructor.
void QuaternionParameters::FreeFormulas()
{
    transformations.DeleteAllNodes();
    iteration.Clear();
    colouring.Clear();
}

// ---------------------------------------------------------------------------
// Attractor

namespace {

// Does nothing when the name is missing or is not a real-valued parameter, so formulas without it
// are left as they are.
void SetRealParameter(NodeList* parameters, const char* name, double value)
{
    FormulaSymbol* s = static_cast<FormulaSymbol*>(parameters->Find(name));
    if (s != nullptr && s->symbolClass == SYM_PARAMETER && s->dataType == DT_REAL)
        s->value[0] = value;
}

}  // namespace

AttractorParameters::AttractorParameters(Fractal* ownerIn)
    : Delimiter(0), currentFormula(nullptr), owner(ownerIn), rebuildPoints(1), displayList(0), quadric(nullptr)
{
    Randomness = 100.0;
    Maxiter = 50.0;
    FieldOfView = 30.0;
    Viewpoint_x = Viewpoint_y = Viewpoint_z = 0.0;
    pointScale[0] = pointScale[1] = 1.0;
    shadowScaleX = shadowScaleY = 1.0;
    lights.SetDefaults(kAttractorLights);
    opacity = 20.0;
    Gamma = Contrast = Brightness = 1.0;
    WhiteLevel = 255.0;
    Roughness = 0.05;
    POR = 0;
    Oversample = 0;
    FilterRadius = 0.0;
    memset(dummy, 0, sizeof dummy);
    memset(rendererGroups, 0, sizeof rendererGroups);
    rendererSingle = 0;
    memset(trailing, 0, sizeof trailing);

    colouring.SetNames("Attractors.scl", "Attractor_Default", "Attractor Def Coloring");
    colouring.holder = new FormulaHolder(FK_COLORING);
    SetColouringDefaults(this);
    // This camera is 5 units from the viewpoint at the origin (0.02 + 12.01 + 12.97 = 25), and the
    // top vector has length 1 and is perpendicular to the line of sight. Changing one component
    // alone breaks that.
    Obs_x = 0.1415029;
    Obs_y = 3.46543681;
    Obs_z = -3.60148922;
    top_x = -0.02721048;
    top_y = 0.7208536;
    top_z = 0.69255302;

    // Unlike the quaternion's, this colouring is compiled at once, so its parameter defaults can
    // be applied on the next line.
    LookupAndCompile(colouring, owner, FT_ATTRACTOR, FK_COLORING, SK_ATTRACTOR);
    ApplyFormulaParameters(owner, &colouring.parameters, &colouring.functions, colouring.holder, 1);

    AttractorFormula* formula = new AttractorFormula(owner, "AttractorConstructor.sfm", "geometry");
    formulas.Append(formula);
    // Points at the node held by the list and owns nothing, so it must be reset whenever the list
    // is emptied.
    currentFormula = formula;
    for (ListNode* n = formula->transformations.GetHead(); n; n = n->next) {
        AttractorTransformation* t = static_cast<AttractorTransformation*>(n);
        // A zero word means not compiled yet; a holder that already has its code, or has no text,
        // is left alone. The kind must be set before compiling, and the compiler's results are
        // freed once the word is stored.
        if (t->holder->word == 0 && t->holder->text) {
            t->holder->compiler->setKind(FK_ITERATION);
            t->holder->word = t->holder->compiler->compile(t->holder->text, 0, -128, nullptr, nullptr, owner,
                                                           t->foundName, SK_ATTRACTOR, nullptr, false, false);
            t->holder->compiler->freeResults();
        }
        // Runs for every transformation, including those that needed no compiling here.
        ApplyFormulaParameters(owner, &t->parameters, &t->functions, t->holder, 1);
    }
    // The map's own defaults (a cube of size 1) fill the picture edge to edge
    // from this camera; a new attractor starts as a sphere that lies wholly
    // inside it. The values are written with the entry, and an entry without
    // them still loads the map's own defaults, as it always did.
    if (AttractorTransformation* first = static_cast<AttractorTransformation*>(formula->transformations.GetHead())) {
        // Has to come after the loop, which would otherwise overwrite both values with the map's
        // defaults. Only the first transformation is changed.
        SetRealParameter(&first->parameters, "shape", 1.0);
        SetRealParameter(&first->parameters, "size", 0.75);
    }

    weightThreshold = 0.0;
    PreviewPixels = 20000;
    followObject = 0;
    weightRadius = 0;
    RenderMode = 3;
}

// The display list and quadric start empty because the destructor deletes them: shared ones would
// be deleted twice. The points are marked for rebuilding for the new block.
AttractorParameters::AttractorParameters(Fractal* ownerIn, const AttractorParameters& source)
    : Delimiter(source.Delimiter), currentFormula(nullptr), owner(ownerIn), rebuildPoints(1), displayList(0),
      quadric(nullptr)
{
    CopyViewFrom(source);
    // Lies outside the plain range that starts at Density, so it is copied on its own, like the
    // scales below.
    Randomness = source.Randomness;
    CopyPlainRange(this, source, &source.Density, &source.rendererGroups);
    memcpy(rendererGroups, source.rendererGroups, sizeof rendererGroups);
    rendererSingle = 0;
    memcpy(pointScale, source.pointScale, sizeof pointScale);
    shadowScaleX = source.shadowScaleX;
    shadowScaleY = source.shadowScaleY;
    memset(trailing, 0, sizeof trailing);
    colouring.CopyFrom(source.colouring, FK_COLORING, SK_ATTRACTOR);
    CopyAttractorFormulas(&source.formulas, &formulas);
    // The copied transformations belong to this fractal: the source may be
    // deleted long before them.
    for (ListNode* f = formulas.GetHead(); f; f = f->next)
        for (ListNode* t = static_cast<AttractorFormula*>(f)->transformations.GetHead(); t; t = t->next)
            static_cast<AttractorTransformation*>(t)->owner = owner;
    // The first copied formula becomes current, whichever one was current in the source; null when
    // the source has none.
    currentFormula = static_cast<AttractorFormula*>(formulas.GetHead());
}

AttractorParameters::~AttractorParameters()
{
    ReleaseTextures(owner, 2, colouring.holder);
    colouring.Release();
    formulas.DeleteAllNodes();
    // The hook is called only when there is something to delete, so a block that was never
    // displayed does not need it.
    if (displayList || quadric) {
        g_DeleteAttractorDisplay(displayList, quadric);
        displayList = 0;
        quadric = nullptr;
    }
}

void AttractorParameters::FreeFormulas()
{
    formulas.DeleteAllNodes();
    // The formula it pointed to has just been deleted with the list.
    currentFormula = nullptr;
    colouring.Clear();
}

void CopyAttractorFormulas(const NodeList* source, NodeList* destination)
{
    // The destination is emptied first, so it must not be the source list: nothing would be left
    // to copy.
    destination->DeleteAllNodes();
    for (ListNode* n = source->GetHead(); n; n = n->next) {
        const AttractorFormula* from = static_cast<const AttractorFormula*>(n);
        // Made without an owner, so a caller copying for another fractal has to set the owner of
        // the transformations afterwards, as the attractor's copy constructor does.
        AttractorFormula* copy = new AttractorFormula();
        copy->weight = from->weight;
        copy->colour = from->colour;
        copy->flags = from->flags;
        CopyAttractorTransformations(&from->transformations, copy, &copy->transformations);
        copy->SetName(from->name);
        destination->Append(copy);
    }
}
