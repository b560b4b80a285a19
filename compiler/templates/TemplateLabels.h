// The code labels of the assembler sources of this folder: tpl_<name> and
// tpl_<name>_end of every template in TemplateList.h, the code as the
// program image holds it (the records point at a fixed-up copy once the
// runtime constants are written in).
#pragma once

#include <stdint.h>

#define OPERATION(number, opName, display, jumpTrue, jumpFalse)
#define TPL(name, sig, res, scratch, frame) \
    extern "C" const uint8_t tpl_##name[]; \
    extern "C" const uint8_t tpl_##name##_end[];
#define TPL_DISPLAY(name, sig, res, scratch, frame, display) TPL(name, sig, res, scratch, frame)
#define TPL_TODO(name, sig, res)
#define END_OPERATION(number)
#include "compiler/templates/TemplateList.h"
#undef OPERATION
#undef TPL
#undef TPL_DISPLAY
#undef TPL_TODO
#undef END_OPERATION
