// Two layer trees walked side by side, as a copy is matched with its source
// and an animation's keys with its first key: one walk, so that what pairs
// up is the same question wherever it is asked.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "document/Layers.h"

// Calls visit(a, b, place) for the two fractals given (place "") and, while
// it answers true, for the layer fractals at the same place below them,
// each before its own layers (place as ForEachLayerFractalInOrder names
// it). False when a visit answered false or two fractals hold different
// numbers of layer fractals.
template <class T, class F>
bool PairLayerTrees(T a, T b, F&& visit, const std::string& place = std::string())
{
    if (!visit(a, b, place))
        return false;
    std::vector<Fractal*> as, bs;
    ForEachLayerFractal(a, [&](Fractal* layer) { as.push_back(layer); });
    ForEachLayerFractal(b, [&](Fractal* layer) { bs.push_back(layer); });
    if (as.size() != bs.size())
        return false;
    for (size_t i = 0; i < as.size(); i++)
        if (!PairLayerTrees<T>(as[i], bs[i], visit, place + (place.empty() ? "" : ".") + std::to_string(i + 1)))
            return false;
    return true;
}
