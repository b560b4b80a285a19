// The L-system records: a named formula (axiom, angle divisor, production
// rules) in the global list g_LSystemFormulas, the rule editing the
// formula window and the file reader share (SetRules, MergeRules), and the
// list's operations: the selected formula, renaming, recalculating users.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "foundation/List.h"

class BusyLock;
class Fractal;

// Guards the texts and rules of every formula in g_LSystemFormulas: the
// editing operations below take it, and the calculation copies a formula
// under it, so a rule replaced on the main thread is never read half freed.
extern BusyLock g_LSystemFormulasLock;

// One production rule: a symbol and the text that replaces it.
class LSystemRule : public ListNode {
public:
    LSystemRule();                 // symbol 0, no replacement
    virtual ~LSystemRule();        // frees the replacement

    // Replaces the replacement with a heap copy of text (null clears it).
    void SetReplacement(const char* text);

    char symbol;
    char* replacement;
};

class LSystemFormula : public ListNode {
public:
    // Named (cut to 63 characters), no axiom, divisor 8, no rules.
    explicit LSystemFormula(const char* name);
    virtual ~LSystemFormula();     // frees the texts and deletes the rules

    // Replaces the axiom with a heap copy of text (null clears it).
    void SetAxiom(const char* text);
    // Replaces the rules from the rule editor's text: blank-separated
    // tokens "X=text" whose first character is a letter; existing rules are
    // reused in order, new ones appended, left-overs deleted; then merged.
    void SetRules(const char* text);
    // Joins every later rule with the same symbol into the first one.
    void MergeRules();
    // Appends a rule with the symbol and a copy of the replacement (for
    // readers building a formula that no other thread sees yet).
    LSystemRule* AddRule(char symbol, const char* replacement);
    // The first rule for the symbol, null when there is none.
    LSystemRule* FindRule(char symbol) const;

    char* secondText;      // unused by the calculation, released with the formula
    char* axiom;           // null when there is none
    double angleDivisor;   // the turn step is 360 / angleDivisor degrees
    NodeList rules;        // LSystemRule nodes in order, owned
};

// The formula the formula window shows, null when none.
extern LSystemFormula* g_CurrentLSystemFormula;
// Makes the formula the current one (null or not listed: the first listed,
// null when the list is empty) and returns it.
LSystemFormula* SelectLSystemFormula(LSystemFormula* formula);
// The rules as the rule editor holds them: one "X=text" line per rule, the
// text SetRules reads back.
std::string LSystemRuleText(const LSystemFormula& formula);
// The L-system fractals of every folder whose "Formula" names it, and the
// recalculation of the open ones among them (with the calculation,
// calc/task/FormulaRecalculation.cpp).
std::vector<Fractal*> LSystemFractalsUsing(const char* name);
void RecalculateLSystemFractals(LSystemFormula* formula);
// Gives the fractals that name the formula the new name and renames it,
// kept unique and in name order. A name that the definition files or the
// parameter entries cannot hold (DefinitionNameProblem) is refused with an
// error message: false, and nothing changes.
bool RenameLSystemFormula(LSystemFormula* formula, const char* newName);
