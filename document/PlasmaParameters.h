// The parameter block of the plasma type: a random height field by midpoint
// displacement (Sigma, H, Seed) or by fractional Brownian motion (the rest).
// Field order is the row order of its parameter table; a copy shares the
// BigNumbers of its source until either writes them.
#pragma once
#include "document/ViewParameters.h"

#pragma pack(push, 4)
struct PlasmaParameters : ViewParameters {
    PlasmaParameters()
        : Sigma(0.4), H(0.0), Seed(1000), Method(0), Anglestep(37.0), Octaves(7.0), Power(2.0), Step(0.5), Passes(2)
    {
        SetCorners(-0.8, 0.6, 0.8, -0.6);
    }
    double Sigma, H;
    int Seed, Method;
    double Anglestep, Octaves, Power, Step;
    int Passes;
};
#pragma pack(pop)
