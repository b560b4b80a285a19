// IFS formulas: named lists of affine 3D maps whose thirteen coefficients
// are expressions, compiled to opcode streams when loaded or edited and
// evaluated once per calculation (fractals/ifs/CalculateIfs.h). Also the
// operations on the list (the selected formula and map, an edited
// coefficient, renaming, recalculating users).
#pragma once

#include <stdint.h>

#include <vector>

#include "foundation/List.h"
#include "document/ifs/IfsMachine.h"

class Fractal;

enum { IFS_COEFFICIENTS = 13, IFS_MATRIX = 9, IFS_VECTOR = 3 };
// Coefficient indexes: m11 m12 m13 m21 m22 m23 m31 m32 m33, t1 t2 t3, p.
enum { IFS_M11 = 0, IFS_M12, IFS_M13, IFS_M21, IFS_M22, IFS_M23, IFS_M31, IFS_M32, IFS_M33, IFS_T1, IFS_T2,
       IFS_T3, IFS_PROBABILITY };

class IfsTransformation : public ListNode {
public:
    IfsTransformation();
    virtual ~IfsTransformation();

    // Coefficient i (0..12) as one of the record's slots.
    char*& Text(int i);
    int32_t& TextSize(int i);
    uint32_t*& Stream(int i);
    int32_t& StreamSize(int i);
    const char* Text(int i) const;
    // Replaces coefficient i's text by a copy (capacity length + 10); null
    // or empty clears it.
    void SetText(int i, const char* text);

    char* matrixTexts[IFS_MATRIX];
    int32_t matrixTextSizes[IFS_MATRIX];
    char* vectorTexts[IFS_VECTOR];
    int32_t vectorTextSizes[IFS_VECTOR];
    char* probabilityText;
    int32_t probabilityTextSize;
    uint32_t* matrixStreams[IFS_MATRIX];
    int32_t matrixStreamSizes[IFS_MATRIX];
    uint32_t* vectorStreams[IFS_VECTOR];
    int32_t vectorStreamSizes[IFS_VECTOR];
    uint32_t* probabilityStream;
    int32_t probabilityStreamSize;
};

class IfsFormula : public ListNode {
public:
    explicit IfsFormula(const char* name);
    virtual ~IfsFormula();

    char* text;                     // null when created
    NodeList transformations;       // IfsTransformation, in file order; owned
};

// Guards the formula records against a calculation reading them while the
// main thread edits, renames or loads: every writer and CalculateIfs's
// evaluation of the coefficients hold it.
void LockIfsFormulas();
void UnlockIfsFormulas();

// The element descriptions of the thirteen coefficients in error reports.
extern const char* const IfsElementDescription[IFS_COEFFICIENTS];

// Compiles one coefficient: 0, or 1 when the text does not parse (reported
// unless quiet; the stream is then null). An absent or empty text gives a
// null stream. User variables are refused (code 9): the calculation
// provides no variable slots.
int CompileIfsExpression(const char* formulaName, const char* elementDescription, const char* text,
                         uint32_t** stream, int32_t* size, int quiet);
// Compiles all thirteen coefficients; a failing one does not stop the others.
void CompileIfsTransformation(IfsTransformation* transformation, const char* formulaName, int quiet);

// The formula window's current formula and transformation index.
extern IfsFormula* g_CurrentIfsFormula;
extern int g_CurrentIfsTransformation;

// Makes the formula and its map index current and returns the formula:
// null means the first formula, one that is not (or no longer) listed the
// first with its first map; the index is kept within the maps, or one past
// the last (a map about to be added). Null, the index unchanged, when the
// list is empty.
IfsFormula* SelectIfsFormula(IfsFormula* formula, int index);
// An edited coefficient (0..12; others change nothing): the text is kept
// in any case, the stream is replaced only when the text parses (a parse
// error is reported).
void SetIfsCoefficient(IfsTransformation* transformation, int coefficient, const char* text);
// The IFS fractals of every folder whose "Formula" names it, and the
// recalculation of the open ones among them (with the calculation,
// calc/task/FormulaRecalculation.cpp).
std::vector<Fractal*> IfsFractalsUsing(const char* name);
void RecalculateIfsFractals(IfsFormula* formula);
// Gives the fractals that name the formula the new name and renames it,
// kept unique and in name order. A name that the definition files or the
// parameter entries cannot hold (DefinitionNameProblem) is refused with an
// error message: false, and nothing changes.
bool RenameIfsFormula(IfsFormula* formula, const char* newName);

// The formula of g_IfsFormulas named name (ignoring case), or null.
IfsFormula* FindIfsFormula(const char* name);
