// The rows of the fractal types, built from FRACTAL_KINDS.
#include "document/FractalKinds.h"
#include "document/TypeParameters.h"
#include <type_traits>

namespace {

// The blocks of the types with formulas know their fractal from birth.
template <class T>
ViewParameters* MakeBlock(Fractal* owner)
{
    // The choice is made at compile time, so a block type without a constructor from Fractal*
    // still compiles; the branch not taken is discarded for that type.
    if constexpr (std::is_constructible_v<T, Fractal*>)
        return new T(owner);
    else
        return new T();
}

// The blocks of the types with formulas belong to their fractal: a copy is
// made for the copy's fractal.
template <class T>
ViewParameters* CopyBlock(Fractal* owner, const ViewParameters* source)
{
    // The cast is unchecked: source must be a non-null block of exactly the row's type, so take
    // copyBlock from the row of the source's own type.
    const T& block = *static_cast<const T*>(source);
    // Constructors that take the owner are tried first, in either argument order. The plain copy
    // comes last because a type offering both would otherwise be copied without learning its new
    // fractal.
    if constexpr (std::is_constructible_v<T, Fractal*, const T&>)
        return new T(owner, block);
    else if constexpr (std::is_constructible_v<T, const T&, Fractal*>)
        return new T(block, owner);
    else
        return new T(block);
}

// Unlike CopyBlock it never touches source, so a null source is fine here.
ViewParameters* CopyNoBlock(Fractal*, const ViewParameters*) { return nullptr; }

// True only when calling FreeFormulas() on a T compiles, otherwise the false default above
// applies. Renaming the method in a block raises no error: the test turns false and the release
// quietly stops.
template <class T, class = void>
struct HoldsFormulas : std::false_type {};
template <class T>
struct HoldsFormulas<T, std::void_t<decltype(std::declval<T&>().FreeFormulas())>> : std::true_type {};
template <class T, class = void>
struct HoldsLayers : std::false_type {};
template <class T>
struct HoldsLayers<T, std::void_t<decltype(std::declval<T&>().RemoveAllLayers())>> : std::true_type {};

template <class T>
void ReleaseFormulas(ViewParameters* block)
{
    // FreeFormulas wins if a block has both methods. With neither, the function does nothing but
    // still exists, so the row's pointer can be called without a test. The block itself stays
    // allocated until FreeBlock.
    if constexpr (HoldsFormulas<T>::value)
        static_cast<T*>(block)->FreeFormulas();
    else if constexpr (HoldsLayers<T>::value)
        static_cast<T*>(block)->RemoveAllLayers();
}

template <class T, class = void>
struct HoldsWorkArrays : std::false_type {};
template <class T>
struct HoldsWorkArrays<T, std::void_t<decltype(std::declval<T&>().FreeWorkArrays())>> : std::true_type {};

template <class T>
void FreeWorkArrays(ViewParameters* block)
{
    if constexpr (HoldsWorkArrays<T>::value)
        static_cast<T*>(block)->FreeWorkArrays();
}

// ViewParameters has no virtual destructor: a block is deleted as itself.
template <class T>
void FreeBlock(ViewParameters* block)
{
    // T must be the type the block was created as, which holds when the same row made or copied
    // it. A null block is harmless to delete.
    delete static_cast<T*>(block);
}

// The library marks a formula's entry by the kind it is written for.
constexpr int EntryFlagOf(int subKind)
{
    // Any other subkind falls to ENTRY_PLANE, including that of a type without formula slots.
    return subKind == SK_QUATERNION ? ENTRY_QUATERNION : subKind == SK_ATTRACTOR ? ENTRY_ATTRACTOR : ENTRY_PLANE;
}

// The values are positional and must follow the member order of FractalKind; two swapped flags
// would still compile. The parentheses around capabilities matter because & binds tighter than |.
// For example KC_LAYERED | KC_IMAGE is 1 | 128 = 129: layered and image become true, the other
// flags false, and the copy function is CopyNoBlock.
#define FRACTAL_KIND_ROW(code, name, defaultName, storedName, Block, help, table, subKind, capabilities) \
    {code,                                                                                   \
     name,                                                                                   \
     defaultName,                                                                            \
     help,                                                                                   \
     subKind,                                                                                \
     EntryFlagOf(subKind),                                                                   \
     ((capabilities) & KC_LAYERED) != 0,                                            \
     ((capabilities) & KC_ALPHA_CHANNEL) != 0,                                      \
     ((capabilities) & KC_CAMERA_AND_LIGHTS) != 0,                                  \
     ((capabilities) & KC_OPENGL_VIEW) != 0,                                        \
     ((capabilities) & KC_OWN_RENDERER) != 0,                                       \
     ((capabilities) & KC_FORMULA_SLOTS) != 0,                                      \
     ((capabilities) & KC_TRANSFORMATIONS) != 0,                                    \
     ((capabilities) & KC_IMAGE) != 0,                                              \
     ((capabilities) & KC_RECOLOUR) != 0,                                           \
     ((capabilities) & KC_HEIGHT_FIELD) != 0,                                       \
     ((capabilities) & KC_TRUE_COLOUR) != 0,                                        \
     ((capabilities) & KC_LANDSCAPE) != 0,                                          \
     ((capabilities) & KC_DRAWN) != 0,                                              \
     ((capabilities) & KC_OWN_FORMULA) != 0,                                        \
     ((capabilities) & KC_PIXELWISE) != 0,                                          \
     ((capabilities) & KC_COMPLEX_PLANE) != 0,                                      \
     ((capabilities) & KC_REFINED_ROWS) != 0,                                       \
     ((capabilities) & KC_COLOURING_SECTIONS) != 0,                                 \
     ((capabilities) & KC_WORKERS) != 0,                                            \
     ((capabilities) & KC_RECTANGLE_KEYS) != 0,                                     \
     ((capabilities) & KC_VIEW_AREA) != 0,                                          \
     ((capabilities) & KC_ZOOM_BOX) != 0,                                           \
     ((capabilities) & KC_MOVE_BY_DRAGGING) != 0,                                   \
     ((capabilities) & KC_IMAGE_FILTER) != 0,                                       \
     MakeBlock<Block>,                                                              \
     ((capabilities) & KC_IMAGE) ? CopyNoBlock : CopyBlock<Block>,                  \
     ReleaseFormulas<Block>,                                                        \
     FreeBlock<Block>,                                                              \
     FreeWorkArrays<Block>},
const FractalKind kKinds[] = {FRACTAL_KINDS(FRACTAL_KIND_ROW)};
#undef FRACTAL_KIND_ROW

// These stand in the row of no type, so callers can call through its pointers as through those of
// a real row.
ViewParameters* MakeNoBlock(Fractal*) { return nullptr; }
void ReleaseNoFormulas(ViewParameters*) {}
void FreeNoBlock(ViewParameters*) {}
void FreeNoWorkArrays(ViewParameters*) {}

// The row of a code of no type: it can do nothing and has no block. Made
// at compile time, as the rows are, so a static fractal can ask it.
constexpr FractalKind NoKind()
{
    // Zeroing gives code 0, a null defaultName and false for every capability. Only the members
    // that must not stay zero or null are set below, so a new function pointer in FractalKind
    // needs a line here too.
    FractalKind k = {};
    k.name = "";
    k.helpTopic = "Fractalwindow";
    k.formulaSubKind = SK_PLANE;
    k.formulaEntryFlag = ENTRY_PLANE;
    k.makeBlock = MakeNoBlock;
    k.copyBlock = CopyNoBlock;
    k.releaseFormulas = ReleaseNoFormulas;
    k.freeBlock = FreeNoBlock;
    k.freeWorkArrays = FreeNoWorkArrays;
    return k;
}
constexpr FractalKind kNoKind = NoKind();

}  // namespace

// The reference points into a static table, so it stays valid for the whole run and nothing has to
// be released.
const FractalKind& KindOf(int type)
{
    for (const FractalKind& k : kKinds)
        if (k.code == type)
            return k;
    return kNoKind;
}

int TypeOfFormulaKind(int subKind)
{
    // Rows without slots carry a subkind too, so formulaSlots has to be tested as well. If several
    // rows share a subkind, the first in table order wins, which makes the order of FRACTAL_KINDS
    // significant.
    for (const FractalKind& k : kKinds)
        if (k.formulaSlots && k.formulaSubKind == subKind)
            return k.code;
    return 0;
}

// The slot returned lies inside the fractal's block: it is not a copy, the caller doesn't own it,
// and it is gone once the block is freed. It can be changed although the fractal is const.
FormulaSlot* FormulaSlotAt(const Fractal* f, int place)
{
    if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))
        return place == FS_ITERATION ? &e->iteration
               : place == FS_INSIDE  ? &e->inside
               : place == FS_OUTSIDE ? &e->outside
                                     : nullptr;
    // The single colouring formula answers for FS_INSIDE, so place 1 gives colouring while place 2
    // gives null.
    if (QuaternionParameters* q = TypeParameters<QuaternionParameters>(f))
        return place == FS_ITERATION ? &q->iteration : place == FS_INSIDE ? &q->colouring : nullptr;
    // FS_ITERATION gives null here because the attractor's formulas are in a list, reached through
    // FormulaMapList.
    if (AttractorParameters* a = TypeParameters<AttractorParameters>(f))
        return place == FS_INSIDE ? &a->colouring : nullptr;
    return nullptr;
}

// A list that is returned may still be empty; null means that there is no list at all.
NodeList* TransformationList(const Fractal* f)
{
    if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))
        return &e->transformations;
    if (QuaternionParameters* q = TypeParameters<QuaternionParameters>(f))
        return &q->transformations;
    return nullptr;
}

NodeList* FormulaMapList(const Fractal* f)
{
    if (AttractorParameters* a = TypeParameters<AttractorParameters>(f))
        return &a->formulas;
    return nullptr;
}

// The characters are the block's own, so writing through the pointer changes the fractal's
// definition name.
char* DefinitionName(const Fractal* f)
{
    if (IFSParameters* ifs = TypeParameters<IFSParameters>(f))
        return ifs->Formula;
    if (LSystemParameters* lsystem = TypeParameters<LSystemParameters>(f))
        return lsystem->Formula;
    return nullptr;
}

// The double pointer lets the caller replace the selection as well as read it. Having
// transformations is not enough to get one: a quaternion fractal has a list in TransformationList
// but gives null here.
FormulaInstance** SelectedTransformation(const Fractal* f)
{
    if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))
        return &e->selectedTransformation;
    return nullptr;
}

const FractalKind& KindOf(const Fractal* f)
{
    // The block is not looked at, so a fractal with a header but no block yet still gets its
    // type's row. A null fractal or a missing header gives kNoKind, which is why
    // IsLayered(nullptr) is simply false.
    return f != nullptr && f->header != nullptr ? KindOf(f->header->Type) : kNoKind;
}
