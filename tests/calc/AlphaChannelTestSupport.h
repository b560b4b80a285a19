// Shared by the alpha channel tests: setting a channel's points from a
// list and reading them back as one.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "document/colour/AlphaChannel.h"

typedef std::vector<std::pair<double, double>> PointList;

// Replaces the channel's points (x, alpha), clearing its selection.
inline void SetPoints(AlphaChannel& a, std::initializer_list<std::pair<double, double>> points)
{
    a.Clear();
    for (const auto& p : points)
        a.points.Append(new CurveKnot(p.first, p.second));
}

inline PointList Points(const AlphaChannel& a)
{
    PointList out;
    for (const ListNode* n = a.points.GetHead(); n; n = n->next)
        out.push_back({ AsKnot(n)->x, AsKnot(n)->y });
    return out;
}
