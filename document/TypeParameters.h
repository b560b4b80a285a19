// The one way to reach a fractal's type parameter block as its own type:
// TypeParameters<EscapetimeParameters>(f). The type code follows from the
// block type, so a caller cannot pair a block with the wrong code; a
// fractal of another type (or none, or one without a block) gives null.
#pragma once
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/QuaternionParameters.h"

// The fractal type whose block T is.
template <class T>
struct BlockTypeOf;
#define BLOCK_TYPES(X)                         \
    X(EscapetimeParameters, FT_ESCAPETIME)     \
    X(LayeredParameters, FT_LAYERED)           \
    X(QuaternionParameters, FT_QUATERNION)     \
    X(AttractorParameters, FT_ATTRACTOR)       \
    X(PlasmaParameters, FT_PLASMA)             \
    X(DynamicSystemParameters, FT_DYNAMICSYSTEM) \
    X(IFSParameters, FT_IFS)                   \
    X(LSystemParameters, FT_LSYSTEM)           \
    X(ImageParameters, FT_IMAGE)
#define BLOCK_TYPE_ROW(T, code)      \
    template <>                      \
    struct BlockTypeOf<T> {          \
        static constexpr int type = code; \
    };
BLOCK_TYPES(BLOCK_TYPE_ROW)
#undef BLOCK_TYPE_ROW
#undef BLOCK_TYPES

template <class T>
T* TypeParameters(const Fractal* f)
{
    if (f == nullptr || f->header == nullptr || f->header->Type != BlockTypeOf<T>::type)
        return nullptr;
    return static_cast<T*>(f->typeParameters);
}
