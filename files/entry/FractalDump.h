// A fractal as lines of "key=value": the header under its entry keys,
// Creator, credits, the comments, every parameter-table row that holds a
// value under its key (a repeated key gets #2, #3), the 3D settings as
// dims.KEY, the formula slots with their p_ and f_ items, gradient and alpha
// channel, and the layers with their fractals' lines prefixed layerN.
// Numbers print with %.10g, arbitrary-precision numbers in full. The tools
// print it to show what a command did to a fractal.
#pragma once

#include <string>
#include <vector>

class Fractal;

// The lines of one fractal, in a fixed order.
std::vector<std::string> DumpFractalLines(const Fractal* fractal);
// The name the dump gives a fractal type ("Escapetime"), or its number.
std::string FractalTypeName(int type);
// The fractal type of a name the dump gives (case ignored), or -1.
int FractalTypeOfName(const char* name);
// The view rows of the fractal's block (the first 18 rows of its table).
std::vector<std::string> DumpViewLines(const Fractal* fractal);
// An arbitrary-precision number with all its digits.
std::string FullDecimalText(const class BigNumber& value);
