// The capability flags of the fractal types as one table indexed by type
// code. The kind rows (FractalKinds.h) are where a type says what it can
// do: the columns read by the program take the real types' entries from
// them, so a new row fills its column entries itself. The old type codes,
// which have no row, and the columns nothing reads keep their entries as
// listed.
#include "document/ParameterTables.h"
#include "document/FractalKinds.h"
#include "document/FractalType.h"
#include <initializer_list>

// Each column holds TYPE_FLAG_CODES codes: a type's code must fall inside.
#define KIND_CODE_FITS(code, ...) \
    static_assert(int(code) >= 0 && int(code) < int(TYPE_FLAG_CODES), "a type code must lie below TYPE_FLAG_CODES");
FRACTAL_KINDS(KIND_CODE_FITS)
#undef KIND_CODE_FITS

namespace {

// The columns a kind row answers.
struct RowColumn {
    int column;
    bool FractalKind::*can;
};
const RowColumn kRowColumns[] = {
    {TF_VIEW_AREA, &FractalKind::viewArea},   {TF_HEIGHT_FIELD, &FractalKind::heightField},
    {TF_ZOOM_BOX, &FractalKind::zoomBox},     {TF_MOVE, &FractalKind::moveByDragging},
    {TF_IMAGE_FILTER, &FractalKind::imageFilter},
};

const int kRowCodes[] = {
#define KIND_CODE(code, ...) code,
    FRACTAL_KINDS(KIND_CODE)
#undef KIND_CODE
};

struct ColumnCodes {
    int column;
    std::initializer_list<int> codes;
};

// The old type codes' entries in every column; the real types' entries in
// the columns no row answers.
const ColumnCodes kListedCodes[] = {
    {TF_VIEW_AREA, {0, 1, 2, 3, 4, 5, 7, 11, 12}},
    {TF_COLUMN2, {0, 1, 2, 3, 4, 5, 6, 11, 12, 14}},
    {TF_HEIGHT_FIELD, {0, 1, 2, 3, 4, 5, 11, 12, 13}},
    {TF_COLUMN4, {0, 1, 2, 3, 4, 11, 12, 14}},
    {TF_ZOOM_BOX, {0, 1, 2, 3, 4, 5, 7, 11, 12}},
    {TF_MOVE, {0, 1, 2, 3, 4, 5, 7, 11, 12}},
    {TF_COLUMN7, {0, 1, 2, 3, 4, 11, 12, 14}},
    {TF_IMAGE_FILTER, {0, 1, 2, 3, 4, 11, 12}},
};

struct FlagsInit {
    FlagsInit()
    {
        for (int i = CNF_DelProj; i <= CNF_CvtFormula; ++i)
            FractalTypeFlags[i] = 1;
        for (const ColumnCodes& c : kListedCodes)
            for (int code : c.codes)
                TypeFlag(c.column, code) = 1;
        for (int code : kRowCodes)
            for (const RowColumn& c : kRowColumns)
                TypeFlag(c.column, code) = KindOf(code).*c.can ? 1 : 0;
        TypeFlag(TF_IMAGE_FILTER, 25) = 2;   // never read
    }
};

}  // namespace

int FractalTypeFlags[TYPE_FLAG_OPTIONS + TYPE_FLAG_COLUMNS * TYPE_FLAG_CODES];
static FlagsInit s_flagsInit;
