// The L-system records, their rule editing and the list's operations.
// Texts are heap copies owned by their record; every change of a formula
// that may be calculated takes g_LSystemFormulasLock so the calculation's
// copy is always whole.
#include "document/lsystem/LSystemFormula.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "document/DefinitionName.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "foundation/Messages.h"
#include "foundation/EntryTokens.h"
#include "foundation/Thread.h"

BusyLock g_LSystemFormulasLock;
LSystemFormula* g_CurrentLSystemFormula = nullptr;

namespace {

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = strlen(text);
    char* copy = (char*)malloc(n + 1);
    if (copy)
        memcpy(copy, text, n + 1);
    return copy;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Joins later rules of the same symbol into the first one, in one pass
// (a file of a million rules for one symbol must not take minutes); the
// caller holds the lock or owns the formula alone.
void MergeRulesUnlocked(NodeList& rules)
{
    LSystemRule* first[256] = {};
    std::string joined[256];
    bool merged[256] = {};
    for (ListNode* n = rules.GetHead(); n;) {
        ListNode* following = n->next;
        LSystemRule* rule = static_cast<LSystemRule*>(n);
        unsigned char s = (unsigned char)rule->symbol;
        const char* text = rule->replacement ? rule->replacement : "";
        if (!first[s]) {
            first[s] = rule;
            joined[s] = text;
        } else {
            joined[s] += text;
            merged[s] = true;
            rules.Remove(rule);
            delete rule;
        }
        n = following;
    }
    for (int s = 0; s < 256; ++s) {
        if (!merged[s])
            continue;
        char* copy = CopyText(joined[s].c_str());
        if (copy) {
            free(first[s]->replacement);
            first[s]->replacement = copy;
        }
    }
}

// Calls visit for every L-system fractal of every folder whose formula is name.
template <typename Visit>
void ForEachLSystemFractalUsing(const char* name, Visit visit)
{
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        for (ListNode* m = static_cast<FractalFolder*>(n)->fractals.GetHead(); m; m = m->next) {
            Fractal* f = static_cast<Fractal*>(m);
            if (TypeParameters<LSystemParameters>(f) != nullptr &&
                _stricmp(TypeParameters<LSystemParameters>(f)->Formula, name) == 0)
                visit(f);
        }
}

}  // namespace

LSystemRule::LSystemRule() : symbol(0), replacement(nullptr) {}

LSystemRule::~LSystemRule()
{
    free(replacement);
}

void LSystemRule::SetReplacement(const char* text)
{
    char* copy = CopyText(text);
    free(replacement);
    replacement = copy;
}

LSystemFormula::LSystemFormula(const char* name) : secondText(nullptr), axiom(nullptr), angleDivisor(8.0)
{
    SetName(name);
}

LSystemFormula::~LSystemFormula()
{
    rules.DeleteAllNodes();
    free(axiom);
    free(secondText);
}

void LSystemFormula::SetAxiom(const char* text)
{
    char* copy = CopyText(text);
    g_LSystemFormulasLock.Lock();
    free(axiom);
    axiom = copy;
    g_LSystemFormulasLock.Unlock();
}

LSystemRule* LSystemFormula::AddRule(char symbol, const char* replacement)
{
    LSystemRule* rule = new LSystemRule();
    rule->symbol = symbol;
    rule->replacement = CopyText(replacement);
    rules.Append(rule);
    return rule;
}

LSystemRule* LSystemFormula::FindRule(char symbol) const
{
    for (ListNode* n = rules.GetHead(); n; n = n->next)
        if (static_cast<LSystemRule*>(n)->symbol == symbol)
            return static_cast<LSystemRule*>(n);
    return nullptr;
}

void LSystemFormula::SetRules(const char* text)
{
    g_LSystemFormulasLock.Lock();
    ListNode* reuse = rules.GetHead();
    char token[TOKEN_CAPACITY];
    int position = 0;
    while (text && (position = NextToken(text, token, position)) >= 0) {
        if (!IsLetter(token[0]) || token[1] != '=')
            continue;
        if (reuse) {
            LSystemRule* rule = static_cast<LSystemRule*>(reuse);
            rule->symbol = token[0];
            rule->SetReplacement(token + 2);
            reuse = reuse->next;
        } else {
            AddRule(token[0], token + 2);
        }
    }
    while (reuse) {
        ListNode* following = reuse->next;
        rules.Remove(reuse);
        delete reuse;
        reuse = following;
    }
    MergeRulesUnlocked(rules);
    g_LSystemFormulasLock.Unlock();
}

void LSystemFormula::MergeRules()
{
    g_LSystemFormulasLock.Lock();
    MergeRulesUnlocked(rules);
    g_LSystemFormulasLock.Unlock();
}

LSystemFormula* SelectLSystemFormula(LSystemFormula* formula)
{
    if (!formula || g_LSystemFormulas.IndexOf(formula) < 0)
        formula = static_cast<LSystemFormula*>(g_LSystemFormulas.GetHead());
    g_CurrentLSystemFormula = formula;
    return formula;
}

std::string LSystemRuleText(const LSystemFormula& formula)
{
    std::string text;
    for (const ListNode* n = formula.rules.GetHead(); n; n = n->next) {
        const LSystemRule* r = static_cast<const LSystemRule*>(n);
        text += r->symbol;
        text += '=';
        text += r->replacement ? r->replacement : "";
        text += '\n';
    }
    return text;
}

std::vector<Fractal*> LSystemFractalsUsing(const char* name)
{
    std::vector<Fractal*> fractals;
    ForEachLSystemFractalUsing(name, [&](Fractal* f) { fractals.push_back(f); });
    return fractals;
}

bool RenameLSystemFormula(LSystemFormula* formula, const char* newName)
{
    // A name the files cannot hold is refused, not cut: the fractals that
    // name the formula would lose it on the way back.
    if (RefuseDefinitionName("L-system", formula->name, newName))
        return false;
    char oldName[ListNode::NODE_NAME_SIZE], wanted[ListNode::NODE_NAME_SIZE];
    snprintf(oldName, sizeof oldName, "%s", formula->name);
    snprintf(wanted, sizeof wanted, "%s", newName ? newName : "");
    ForEachLSystemFractalUsing(oldName, [&](Fractal* f) {
        snprintf(TypeParameters<LSystemParameters>(f)->Formula, 64, "%s", wanted);
    });
    // A calculation looks formulas up by name under the lock: the list is
    // changed under it too, taking the formula out and back in name order.
    g_LSystemFormulasLock.Lock();
    bool listed = g_LSystemFormulas.IndexOf(formula) >= 0;
    if (listed)
        g_LSystemFormulas.Remove(formula);
    char unique[ListNode::NODE_NAME_SIZE];
    g_LSystemFormulas.MakeUniqueName(wanted, unique, false);
    formula->SetName(unique);
    if (listed)
        g_LSystemFormulas.InsertSorted(formula, false);
    g_LSystemFormulasLock.Unlock();
    return true;
}
