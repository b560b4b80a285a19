// Turns one Fractint formula entry ("name (symmetry) { init : loop,
// bailout }") into an iteration formula of the program's own language:
// init, loop and bailout functions, a description with the title and the
// properties of fn1..fn4, p1..p5 and ismand, and declarations for every
// variable the entry uses. A table-driven state machine walks the entry.
#pragma once

#include <string>
#include <vector>

#include "formulas/convert/ConvertText.h"
#include "formulas/convert/FractintExpression.h"

class FormulaCompiler;

class FractintConverter {
public:
    FractintConverter();
    ~FractintConverter();

    // Converts one entry (its name through its closing brace); true on
    // success, the text is then Output(). False with the reason in
    // Failure() (empty when an exception ended it).
    bool Convert(const char* entryText);
    const std::string& Output() const { return output.text; }
    const std::string& Failure() const { return failure; }

    // The winning rule for the text at position in state, or -1.
    int MatchRules(const char* text, int position, int state);
    // Writes the output of a rule's action for the matched text.
    void ApplyAction(const char* text, int start, int end, int row);

    // A collected variable: its name and declared type name.
    struct Variable {
        std::string name;
        const char* typeName;
    };

private:
    bool ConvertEntry(const char* entryText);
    void JoinContinuedLines(const char* entryText);
    void Statement(const std::string& text);
    void Condition(const std::string& text);
    void WriteStatements(const std::vector<std::string>& statements);
    void InitIntoLoop();
    void Finish();
    void AddDescriptionAndDeclarations();
    bool IsKnownName(const std::string& lowerName) const;
    std::string OwnVariable(const std::string& lowerName);
    std::string Temporary();
    fractint::NameSource Names();
    void Fail(const std::string& reason);

    struct Match {
        int score, start, end, next;
    };
    std::vector<Match> matches;
    int indentation = 0;
    int declarationPosition = -1;
    bool functionUsed[4] = {};
    std::string input;
    convert::ConvertOutput output;
    std::string title;
    std::string failure;
    int statementCount = 0;      // in the current section
    int totalStatements = 0;
    bool dropGroup = false;
    bool elseIfPending = false;  // "else if" waits for its condition
    bool loopStarted = false;
    int temporaries = 0;
    // The last statement: where its output starts and ends, its Fractint
    // text, the variable it assigns (empty for a bare expression) and
    // whether it stands at the top of its section, after every block.
    struct LastStatement {
        int start = 0, end = 0;
        std::string text, target;
        bool topLevel = false;
    } last;
    std::vector<Variable> variables;   // recorded by the conversion, in order
};

// Compiles the converted text once and rewrites the declaration "complex"
// of every variable that needs only a real value as "real   " (same
// length, so no offset moves). Returns false when the text did not compile.
class CompileHost;
bool NarrowComplexDeclarations(FormulaCompiler* compiler, std::string& convertedText, CompileHost* fractal = nullptr);
