// One Fractint statement or condition, parsed by Fractint's own rules and
// written in the own language. Fractint evaluates left to right, an
// assignment anywhere in an expression runs and yields the assigned value,
// comparisons give 1 or 0 and look at real parts, and "=" binds tighter
// than comparisons. The own language runs only whole assignments as
// statements, so assignments inside an expression become statements of
// their own, in Fractint's order, with the values read before them kept
// in temporaries.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fractint {

// What the converter supplies: the own name of a Fractint variable (which
// it records for declaration), and a fresh temporary variable.
struct NameSource {
    std::function<std::string(const std::string& lowerName)> variable;
    std::function<void(const std::string& lowerName)> function;
    std::function<std::string()> temporary;
};

struct Lowered {
    std::vector<std::string> statements;  // own statements (without ";"), in order
    std::string value;                    // the statement's value, when asked for
    std::string target;                   // the variable a top-level assignment sets
    bool boolean = false;                 // value is a comparison or logical expression
    bool topLevelOr = false;              // value's outermost operation is "||"
};

// Translates one Fractint statement (blanks anywhere are dropped, as
// Fractint drops them). With valueNeeded the value is computed into
// out.value; otherwise only the statements that have an effect are made.
// False with the reason in error when the text is not a formula Fractint
// would run.
bool TranslateStatement(const std::string& text, bool valueNeeded, const NameSource& names, Lowered& out,
                        std::string& error);

// True when name is one of Fractint's formula functions.
bool IsFractintFunction(const std::string& lowerName);

}  // namespace fractint
