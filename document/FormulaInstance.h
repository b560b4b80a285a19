// One formula of a fractal beside its fixed slots: a transformation of an
// escape-time or quaternion fractal. It names its entry and file, keeps the
// stored values of the formula's parameters and owns the compiled formula.
// The textures its image parameters use are in the cache of calc/Textures.h.
#pragma once
#include <stdint.h>
#include "foundation/List.h"

class Fractal;
class FormulaHolder;

class FormulaInstance : public ListNode {
public:
    // Empty lists, a fresh holder of the transformation kind, active. Names
    // longer than 63 characters are cut.
    FormulaInstance(Fractal* owner, const char* entryName, const char* fileName);
    // Releases the instance's texture users (slot 0) and purges the unused
    // textures (through ReleaseTextures of FormulaSlot.h) before the holder
    // goes.
    virtual ~FormulaInstance();

    // Fills the holder's source from the formula files by fileName and
    // entryName (or a built-in default), writing foundName ("Not Found:
    // ..." when the lookup failed).
    void Lookup();

    Fractal* owner;             // not owned
    char entryName[64];
    char fileName[64];
    char foundName[64];         // the entry the lookup found
    NodeList parameters;        // FormulaSymbol nodes: the stored values
    NodeList functions;         // FormulaFuncParameter nodes
    FormulaHolder* holder;      // owned
    int32_t active;             // only active instances are compiled and run
};
