// Reading and writing L-system files. An entry's body is prepared (comments
// out, upper case) and read line by line: ANGLE and AXIOM statements in
// either the "WORD value" or the "WORD=value" form, and "X=text" rules,
// merged by symbol after reading.
#include "files/formulafiles/LSystemFile.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include "files/entry/EntryFormat.h"
#include "foundation/EntryTokens.h"
#include "files/formulafiles/FormulaBody.h"
#include "formulas/FormulaEdit.h"
#include "formulas/FormulaNode.h"
#include "formulas/ScanProgress.h"
#include "foundation/FileUtil.h"
#include "foundation/LogFile.h"
#include "foundation/Messages.h"
#include "foundation/NumberSpelling.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"
#include "document/lsystem/LSystemFormula.h"
#include "foundation/Util.h"

namespace {

// The value of an ANGLE or AXIOM statement: the rest of the first token
// after "WORD=", or else the line's next token. False when there is none.
bool StatementValue(const char* line, const char* first, int afterFirst, std::string* value)
{
    if (first[5] == '=') {
        *value = first + 6;
        return true;
    }
    char* next = nullptr;
    int end = NextWholeToken(line, &next, afterFirst);
    bool found = end >= 0 && next;
    if (found)
        *value = next;
    free(next);
    return found;
}

void ReadStatement(LSystemFormula* formula, const char* line)
{
    char* first = nullptr;
    int afterFirst = NextWholeToken(line, &first, 0);
    if (afterFirst < 0 || !first) {
        free(first);
        return;
    }
    std::string value;
    if (StartsWith(first, "ANGLE")) {
        double divisor = 0;
        if (StatementValue(line, first, afterFirst, &value)) {
            // NaN or an infinity would turn the turtle into nowhere, and so
            // would 0 or a divisor so small that the turn step, 360 /
            // divisor degrees, overflows; "12,5" is no number, not 12. Each
            // statement left out leaves the file read in part.
            char message[300] = "";
            if (HoldsNonFiniteNumber(value.c_str())) {
                snprintf(message, sizeof message,
                         "L-system %s: the value of Angle is no finite number (%.40s); the statement is left out.",
                         formula->name, value.c_str());
            } else if (ReadRealText(value.c_str(), &divisor) != NUMBER_READ) {
                snprintf(message, sizeof message,
                         "L-system %s: the value of Angle is no number (%.40s); the statement is left out.",
                         formula->name, value.c_str());
            } else if (divisor == 0) {
                snprintf(message, sizeof message,
                         "L-system %s: the value of Angle is 0, which gives no turn step (360 / 0); the statement "
                         "is left out.",
                         formula->name);
            } else if (!isfinite(360 / divisor)) {
                snprintf(message, sizeof message,
                         "L-system %s: the value of Angle is %.40s, which gives no finite turn step (360 / %.40s); "
                         "the statement is left out.",
                         formula->name, value.c_str(), value.c_str());
            } else {
                formula->angleDivisor = divisor;
            }
            if (message[0])
                RefuseEntryItem(message);
        }
    } else if (StartsWith(first, "AXIOM")) {
        if (StatementValue(line, first, afterFirst, &value))
            formula->SetAxiom(value.c_str());
    } else if (first[0] && first[1] == '=') {
        formula->AddRule(first[0], first + 2);
    }
    free(first);
}

}  // namespace

void ReadLSystemFormula(LSystemFormula* formula, const char* body)
{
    if (!formula || !body)
        return;
    ForEachFormulaLine(body, [formula](const char* line) { ReadStatement(formula, line); });
}

LSystemFormula* ReadLSystemEntry(const char* text, UniqueNameSet* names)
{
    char name[ListNode::NODE_NAME_SIZE];
    std::string body;
    if (!SplitFormulaEntry(text, name, &body))
        return nullptr;
    LSystemFormula* formula = new LSystemFormula(name);
    ReadLSystemFormula(formula, body.c_str());
    formula->MergeRules();
    // A calculation may be looking a formula up meanwhile.
    g_LSystemFormulasLock.Lock();
    if (names) {
        char unique[ListNode::NODE_NAME_SIZE];
        names->Take(formula->name, unique);
        formula->SetName(unique);
    }
    g_LSystemFormulas.InsertSorted(formula, names == nullptr);
    g_LSystemFormulasLock.Unlock();
    return formula;
}

int LoadLSystemFile(const char* directory, const char* fileName)
{
    return LoadFormulaFile(directory, fileName, "Loading LSystem formula from file ", "L-system",
                           g_LSystemFormulas, [](const char* text, UniqueNameSet* names, std::string* empty) {
                               auto* formula = ReadLSystemEntry(text, names);
                               if (formula && !formula->axiom && formula->rules.Count() == 0)
                                   *empty = "L-system " + std::string(formula->name) + ", which has neither axiom nor rule";
                               return formula != nullptr;
                           });
}

void WriteLSystemFormula(const LSystemFormula* formula, const char* directory, const char* fileName, FILE* file)
{
    if (!formula)
        return;
    FILE* out = OpenFormulaOutput(directory, fileName, file);
    if (!out)
        return;
    // Everything is written as it reads back into the same drawing: the
    // divisor with all the digits it needs, no made-up axiom or rule text
    // for empty ones (a symbol in them could have a rule of its own).
    fprintf(out, "%s  {\n", formula->name);
    fprintf(out, "Angle %s\n", ExactNumber("%.3lf", formula->angleDivisor).c_str());
    if (formula->axiom && *formula->axiom)
        fprintf(out, "Axiom %s\n", formula->axiom);
    else
        fputs("Axiom\n", out);
    for (const ListNode* n = formula->rules.GetHead(); n; n = n->next) {
        const LSystemRule* r = static_cast<const LSystemRule*>(n);
        fprintf(out, " %c=%s\n", r->symbol, r->replacement ? r->replacement : "");
    }
    fputs("}", out);
    FinishFormulaOutput(out, directory, fileName, file);
}
