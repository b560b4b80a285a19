// The common view part of every block, the blocks of the types without
// formulas; a block is made and released by its type's row (FractalKinds.h).
#include "document/Fractal.h"
#include <string.h>
#include "document/FractalKinds.h"

ViewParameters::ViewParameters()
    : Stretch(0), RotateX(50.0), RotateY(50.0), Angle(0.0), InvRadius(1.0), Inversion(0), ColormodeType(0),
      ColormodeSpeed(1.0), ColormodeAccel(1.0), ColorSmoothing(0.0)
{
}

void ViewParameters::SetCorners(double left, double top, double right, double bottom)
{
    TopLeftR = left;
    TopLeftI = top;
    BottomRightR = right;
    BottomRightI = bottom;
    // New corners drop any turn of the old view: these fields go back to the constructor's 50, 50
    // and 0, while Stretch and the inversion fields stay as they were.
    RotateX = RotateY = 50.0;
    Angle = 0.0;
}

// Assigns only the ViewParameters part, so a block of a derived type keeps its own fields, such as
// Formula or MaxIter.
void ViewParameters::CopyViewFrom(const ViewParameters& other)
{
    *this = other;
}

DynamicSystemParameters::DynamicSystemParameters()
    : A(10.0), B(28.0), C(2.666), X(1.0), Y(1.0), Z(1.0), Time(100.0), Delta(0.1), Alpha(0.0), Beta(0.0),
      Drawmode(0), Coloring(0), ColMult(1.0), WrapAround(1)
{
    SetCorners(-25, 54, 25, 3);
}

LSystemParameters::LSystemParameters() : MaxIter(3)
{
    SetCorners(-5, 5, 5, -5);
    // Clears the whole array first, so the bytes behind the short name are zero too.
    memset(Formula, 0, sizeof Formula);
    strcpy(Formula, "Koch1");
}

IFSParameters::IFSParameters()
    : Alpha(0), Beta(0), Parm1(0), Parm2(0), Parm3(0), Parm4(0), MaxIter(10000), Colormode(2), WrapAround(1),
      ColorMult(1.0), Reserved(0)
{
    SetCorners(-5, 11, 5, -1);
    memset(Formula, 0, sizeof Formula);
    strcpy(Formula, "Fern");
}

ImageParameters::ImageParameters() : Reserved(0)
{
}

ViewParameters* Fractal::CreateTypeParameters(int type, int subtype)
{
    return KindOf(type).makeBlock(this);
}

void Fractal::FreeTypeParameters(ViewParameters* block)
{
    // The row follows the header's present type, so a block must be freed before that type
    // changes, as DeleteFractal does before setting -1.
    if (block)
        KindOf(header->Type).freeBlock(block);
}
