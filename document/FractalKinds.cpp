// The rows of the fractal types, built from FRACTAL_KINDS.
#include "document/FractalKinds.h"
#include "document/TypeParameters.h"
#include <type_traits>

namespace {

// The blocks of the types with formulas know their fractal from birth.
template <class T>
ViewParameters* MakeBlock(Fractal* owner)
{
    if constexpr (std::is_constructible_v<T, Fractal*>)
        return new T(owner);
    else
        return new T();
}

// ViewParameters has no virtual destructor: a block is deleted as itself.
template <class T>
void FreeBlock(ViewParameters* block)
{
    delete static_cast<T*>(block);
}

#define FRACTAL_KIND_ROW(code, name, Block, help, capabilities)                                      \
    {code, name, help, ((capabilities) & KC_LAYERED) != 0, ((capabilities) & KC_ALPHA_CHANNEL) != 0, \
     ((capabilities) & KC_CAMERA_AND_LIGHTS) != 0, ((capabilities) & KC_OPENGL_VIEW) != 0,           \
     ((capabilities) & KC_OWN_RENDERER) != 0, ((capabilities) & KC_FORMULA_SLOTS) != 0,              \
     ((capabilities) & KC_TRANSFORMATIONS) != 0, ((capabilities) & KC_IMAGE) != 0,                   \
     ((capabilities) & KC_RECOLOUR) != 0, MakeBlock<Block>, FreeBlock<Block>},
const FractalKind kKinds[] = {FRACTAL_KINDS(FRACTAL_KIND_ROW)};
#undef FRACTAL_KIND_ROW

ViewParameters* MakeNoBlock(Fractal*) { return nullptr; }
void FreeNoBlock(ViewParameters*) {}

// The row of a code of no type: it can do nothing and has no block. Made
// at compile time, as the rows are, so a static fractal can ask it.
constexpr FractalKind NoKind()
{
    FractalKind k = {};
    k.name = "";
    k.helpTopic = "Fractalwindow";
    k.makeBlock = MakeNoBlock;
    k.freeBlock = FreeNoBlock;
    return k;
}
constexpr FractalKind kNoKind = NoKind();

}  // namespace

const FractalKind& KindOf(int type)
{
    for (const FractalKind& k : kKinds)
        if (k.code == type)
            return k;
    return kNoKind;
}

NodeList* TransformationList(Fractal* f)
{
    if (EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f))
        return &e->transformations;
    if (QuaternionParameters* q = TypeParameters<QuaternionParameters>(f))
        return &q->transformations;
    return nullptr;
}

const FractalKind& KindOf(const Fractal* f)
{
    return f != nullptr && f->header != nullptr ? KindOf(f->header->Type) : kNoKind;
}
