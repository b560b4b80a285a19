// The markers of the jump stack: the control statements push each open
// place as a (value, marker) pair, and the statement compiler looks for
// them when a condition or a loop closes (ControlStatements.cpp,
// Statements.cpp).
#pragma once

#include <stdint.h>

enum : int32_t {
    MARK_FOR = 10000000,
    MARK_IF_CHAIN = 10000029,
    MARK_BREAK_FOR = 10000032,
    MARK_BREAK_DO = 10000033,
    MARK_BREAK_WHILE = 10000034,
    MARK_IF_CONDITION = -43,
    MARK_BLOCK_END = -35,
    MARK_FOR_CONDITION = -56,
    MARK_FOR_EXIT = 10000056,
    MARK_FOR_ITERATION_START = 10000058,
    MARK_FOR_ITERATION_END = 10000158,
    MARK_DO_BODY = 70,
    MARK_WHILE_CONDITION = -86,
    MARK_WHILE_EXIT = 10000086,
};
