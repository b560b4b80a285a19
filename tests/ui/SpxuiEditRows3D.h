// The parameter file the 3D window's OpenGL edit tables run on: a fractal
// shown by OpenGL; one drawn as NURBS with a positional first light, for the
// rows that act only when they change the draw mode or the light's kind; and
// one with textured water and sky and linear fog, whose rows are enabled
// only then.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/SpxuiEditRows.h"

inline const char kOpenGLEntries[] =
    "GL {\r\n  Type=EscapeTime Width=120 Height=90 Corners=-1/1/-1/1 Dims=1\r\ndims:\r\n  3DMode=1\r\n}\r\n"
    "Nurbs {\r\n  Type=EscapeTime Width=120 Height=90 Corners=-1/1/-1/1 Dims=1\r\ndims:\r\n"
    "  3DMode=1 Polygontype=1 PositionalLight1=1\r\n}\r\n"
    "Water {\r\n  Type=EscapeTime Width=120 Height=90 Corners=-1/1/-1/1 Dims=1\r\ndims:\r\n"
    "  3DMode=1 WaterType=3 SkyType=3 FogEnabled=1 FogType=0\r\n}\r\n";

// Runs every case of a table on the entry its type names, from a file of
// the given name (one per test program: their runs may overlap), through
// one spxui process.
template <size_t N>
void ExpectOpenGLEditRows(const EditCase (&cases)[N], const std::string& file)
{
    const WorkFolder folder;
    ASSERT_TRUE(WriteWholeFile(file, kOpenGLEntries));
    ExpectEditRows(cases, file);
}
