// The operand-type signatures and result types that the template list
// (TemplateList.h) names by letter in its signature and result columns:
// kTypes_<signature> with kCount_<signature>, and kResult_<result>. Read by
// both files that make records from the template list (CodeTemplate.cpp:
// the templates; OperationTypes.cpp: each operation's type lists).
#pragma once

#include <stdint.h>

#include "compiler/FormulaSymbol.h"

// SIGNATURE(id, count, types): the operand types, first (deepest) to last.
#define SIGNATURE(id, count, ...) \
    const int32_t kTypes_##id[] = {__VA_ARGS__}; \
    enum { kCount_##id = count };

SIGNATURE(none, 0, 0)
SIGNATURE(r, 1, DT_REAL)
SIGNATURE(c, 1, DT_COMPLEX)
SIGNATURE(q, 1, DT_QUATERNION)
SIGNATURE(v, 1, DT_VECTOR)
SIGNATURE(col, 1, DT_COLOR)
SIGNATURE(rr, 2, DT_REAL, DT_REAL)
SIGNATURE(rc, 2, DT_REAL, DT_COMPLEX)
SIGNATURE(rv, 2, DT_REAL, DT_VECTOR)
SIGNATURE(rq, 2, DT_REAL, DT_QUATERNION)
SIGNATURE(cr, 2, DT_COMPLEX, DT_REAL)
SIGNATURE(cc, 2, DT_COMPLEX, DT_COMPLEX)
SIGNATURE(cq, 2, DT_COMPLEX, DT_QUATERNION)
SIGNATURE(vr, 2, DT_VECTOR, DT_REAL)
SIGNATURE(vv, 2, DT_VECTOR, DT_VECTOR)
SIGNATURE(qr, 2, DT_QUATERNION, DT_REAL)
SIGNATURE(qc, 2, DT_QUATERNION, DT_COMPLEX)
SIGNATURE(qq, 2, DT_QUATERNION, DT_QUATERNION)
SIGNATURE(rcol, 2, DT_REAL, DT_COLOR)
SIGNATURE(colr, 2, DT_COLOR, DT_REAL)
SIGNATURE(colcol, 2, DT_COLOR, DT_COLOR)
SIGNATURE(rrr, 3, DT_REAL, DT_REAL, DT_REAL)
SIGNATURE(rrrr, 4, DT_REAL, DT_REAL, DT_REAL, DT_REAL)
SIGNATURE(colcolr, 3, DT_COLOR, DT_COLOR, DT_REAL)
SIGNATURE(ar, 2, DT_ARRAY, DT_REAL)

#undef SIGNATURE

enum {
    kResult_c = DT_COMPLEX,
    kResult_r = DT_REAL,
    kResult_q = DT_QUATERNION,
    kResult_v = DT_VECTOR,
    kResult_col = DT_COLOR,
    kResult_b = DT_BOOL,
    kResult_i = DT_INT,
};
