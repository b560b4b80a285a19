// The run-wide unit cube: looked up, compiled once under a small spin lock
// (the first caller compiles, the others wait for its result).
#include "foundation/Util.h"
#include "fractals/attractor/UnitCube.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "compiler/FormulaCompiler.h"
#include "foundation/List.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaLookup.h"

// Supplies the compiled functions of a map that scatters points over the faces of a cube from -1
// to 1. A request takes the lock and runs the bound maker if no result is recorded; the default
// maker tries the looked-up source, then this text. Callers share one list, which they must not
// delete. In this text n picks the face: n = 3.4 fails the first three tests and gives (h, 1, v).
const char kBuiltInUnitCube[] =
    "unitcube(ATTRACTOR)\n"
    "{\n"
    "\treal n, h, v;\n"
    "\tvoid loop(void)\n"
    "\t{\n"
    "\t\tn = random.real() * 6;\n"
    "\t\th = random.real() * 2 - 1;\n"
    "\t\tv = random.real() * 2 - 1;\n"
    "\t\tif (n < 1) {\n\t\t\tz = vector(-1, h, v);\n"
    "\t\t} else if (n < 2) {\n\t\t\tz = vector(1, h, v);\n"
    "\t\t} else if (n < 3) {\n\t\t\tz = vector(h, -1, v);\n"
    "\t\t} else if (n < 4) {\n\t\t\tz = vector(h, 1, v);\n"
    "\t\t} else if (n < 5) {\n\t\t\tz = vector(h, v, -1);\n"
    "\t\t} else {\n\t\t\tz = vector(h, v, 1);\n"
    "\t\t}\n"
    "\t}\n"
    "\tvoid description(void)\n"
    "\t{\n"
    "\t\tthis.title = \"Unit Cube\";\n"
    "\t}\n"
    "}\n";

namespace {

NodeList* Compile(const char* text)
{
    FormulaHolder holder(FK_ITERATION);
    AttractorCompileHost host;
    NodeList parameters, functionSlots;
    if (!holder.compiler->compile(text, 4096, -128, &parameters, &functionSlots, &host, "Unit Cube", 11, nullptr,
                                  false, false))
        return nullptr;
    // The functions are moved into a list of their own because the holder, and its compiler, end
    // with this call.
    NodeList* functions = new NodeList;
    holder.compiler->takeFunctions(functions);
    return functions;
}

volatile LONG g_Lock = 0;
NodeList* g_UnitCube = nullptr;
bool g_Made = false;

void Lock()
{
    // The exchange returns the old value, so 0 means this caller took the lock. It is not
    // reentrant: a maker that asked for the list would wait forever.
    while (InterlockedCompareExchange(&g_Lock, 1, 0) != 0)
        Sleep(1);
}

void Unlock()
{
    InterlockedExchange(&g_Lock, 0);
}

}  // namespace

NodeList* CompileAttractorUnitCube()
{
    FormulaHolder holder(FK_ITERATION);
    char fileName[64] = "AttractorConstructor.sfm";
    char foundName[64] = "";
    LookupFormula(nullptr, SK_ATTRACTOR, fileName, sizeof fileName, "unitcube", foundName, &holder);
    NodeList* functions = nullptr;
    if (!StartsWith(foundName, "Not Found") && holder.GetSource())
        functions = Compile(holder.GetSource());
    // The built-in text also serves when an entry was found but does not compile.
    return functions ? functions : Compile(kBuiltInUnitCube);
}

SEAM_SLOT(g_UnitCubeMaker);

NodeList* AttractorUnitCubeFunctions()
{
    Lock();
    if (!g_Made) {
        g_UnitCube = g_UnitCubeMaker();
        // Set even for a null result, so a failed making is not repeated until the list is
        // forgotten.
        g_Made = true;
    }
    NodeList* functions = g_UnitCube;
    Unlock();
    return functions;
}

void ForgetAttractorUnitCubeFunctions()
{
    Lock();
    // Pointers handed out earlier dangle from here on, so no caller may still be using the list.
    if (g_UnitCube) {
        g_UnitCube->DeleteAllNodes();
        delete g_UnitCube;
    }
    g_UnitCube = nullptr;
    g_Made = false;
    Unlock();
}
