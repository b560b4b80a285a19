// The one way to reach a fractal's type parameter block as its own type:
// TypeParameters<EscapetimeParameters>(f). The type code follows from the
// block type, so a caller cannot pair a block with the wrong code; a
// fractal of another type (or none, or one without a block) gives null.
#pragma once
#include "document/FractalKinds.h"

template <class T>
T* TypeParameters(const Fractal* f)
{
    if (f == nullptr || f->header == nullptr || f->header->Type != BlockTypeOf<T>::type)
        return nullptr;
    return static_cast<T*>(f->typeParameters);
}
