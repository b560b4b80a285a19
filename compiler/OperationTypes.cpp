// Signature lists made from the template list, every template included
// whether its code is written or not.
#include "compiler/OperationTypes.h"

#include <stddef.h>

#include "compiler/FormulaSymbol.h"
#include "compiler/templates/Signatures.h"

namespace {

enum { OPERATION_COUNT = 164 };

// One list per operation, ended by a record with a null name.
#define OPERATION(number, opName, display, jumpTrue, jumpFalse) \
    namespace types_##number { \
    static const char* const displayName = display; \
    const OperationType list[] = {
#define TPL_DISPLAY(name, sig, res, scratch, frame, display) \
    {kCount_##sig, kTypes_##sig, kResult_##res, #name, display},
#define TPL(name, sig, res, scratch, frame) TPL_DISPLAY(name, sig, res, scratch, frame, displayName)
#define TPL_TODO(name, sig, res) TPL_DISPLAY(name, sig, res, 0, 0, displayName)
#define END_OPERATION(number) \
    {0, nullptr, 0, nullptr, nullptr} }; }
#include "compiler/templates/TemplateList.h"
#undef OPERATION
#undef TPL
#undef TPL_DISPLAY
#undef TPL_TODO
#undef END_OPERATION

struct Table {
    const OperationType* lists[OPERATION_COUNT] = {};
    Table()
    {
#define OPERATION(number, opName, display, jumpTrue, jumpFalse) lists[number] = types_##number::list;
#define TPL(name, sig, res, scratch, frame)
#define TPL_DISPLAY(name, sig, res, scratch, frame, display)
#define TPL_TODO(name, sig, res)
#define END_OPERATION(number)
#include "compiler/templates/TemplateList.h"
#undef OPERATION
#undef TPL
#undef TPL_DISPLAY
#undef TPL_TODO
#undef END_OPERATION
    }
};

const Table& Lists()
{
    static const Table table;
    return table;
}

}  // namespace

const OperationType* FindOperationType(int operation, const int32_t* types, int count)
{
    if (operation < 0 || operation >= OPERATION_COUNT)
        return nullptr;
    for (const OperationType* t = Lists().lists[operation]; t && t->name; t++) {
        if (t->operandCount < count)
            continue;
        int i = 0;
        while (i < count && t->operandTypes[i] == types[i])
            i++;
        if (i == count)
            return t;
    }
    return nullptr;
}

const char* OperationDisplayName(int operation)
{
    if (operation < 0 || operation >= OPERATION_COUNT || !Lists().lists[operation])
        return "?";
    return Lists().lists[operation]->displayName;
}
