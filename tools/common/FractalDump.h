// The dump of a fractal that spxpar and spxanim print: one "key=value"
// line per header field, parameter row (arbitrary-precision numbers with
// every digit), formula slot, gradient, alpha channel and layer.
#pragma once

#include <stdio.h>

#include <string>
#include <vector>

#include "foundation/bignum/BigNumber.h"

class Fractal;
struct ParameterDescriptor;

// A double as "%.10g" (the C runtime's way), and a decimal with all its
// digits.
std::string Number(double v);
std::string FullDecimal(const BigNumber& v);
// Line ends as \n, carriage returns dropped.
std::string Escaped(const char* text);

// Lines of one fractal, each "key=value"; prefixes are added by the caller.
class Dump {
public:
    void Line(const std::string& key, const std::string& value) { lines.push_back(key + "=" + value); }
    void Int(const std::string& key, int v) { Line(key, std::to_string(v)); }
    void Double(const std::string& key, double v) { Line(key, Number(v)); }
    void Add(const Dump& other, const std::string& prefix)
    {
        for (const std::string& l : other.lines)
            lines.push_back(prefix + l);
    }
    std::vector<std::string> lines;
};

// The rows of a table that hold a value (the first rowLimit rows, all with
// -1), keys prefixed; a repeated key gets #2, #3.
void DumpTable(Dump& d, const ParameterDescriptor* table, const void* block, const std::string& prefix,
               int rowLimit = -1);
Dump DumpFractal(const Fractal* f);
void Print(const Dump& d, FILE* out = stdout);

// The entry's type name ("Escapetime", "Quaternion" ...), or the number
// for one that has none. (FindEntryType reads a name back.)
std::string TypeName(int type);
