// Stored formula parameters against the compiled formula, and the formula
// default section. A parameter the formula never reads is not offered:
// only separators and parameters read at least once are kept or added.
#include "document/FormulaDefaults.h"
#include <string.h>
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/Fractal.h"
#include "document/FormulaSlot.h"
#include "document/TypeParameters.h"

namespace {

// Brings stored parameter lists into line with a compiled formula and applies the properties the
// formula states for its block. Stale entries are dropped first; then the compiled lists are
// walked in order and each match is moved to the end of the stored list, which leaves that list in
// the formula's order. The iteration slot goes through this step first, and the compiler it hands
// back supplies the iteration limit and, for escape-time blocks, the periodicity and the view. A
// table keyed by fractal type picks the matching routine.
bool IsOfferedParameter(const FormulaSymbol* s)
{
    return s->symbolClass == SYM_PARAMETER && (s->dataType == DT_SEPARATOR || s->readCount > 0);
}

// Names are compared exactly, case included. A parameter that is still declared but no longer read
// is not found, so DropStale treats it as gone and its stored value is lost.
const FormulaSymbol* FindOffered(const NodeList& compiled, const char* name)
{
    for (ListNode* n = compiled.GetHead(); n; n = n->next) {
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(n);
        if (IsOfferedParameter(s) && strcmp(s->name, name) == 0)
            return s;
    }
    return nullptr;
}

// Removes the stored entries the compiled formula no longer has.
void DropStale(NodeList* symbols, NodeList* functions, const FormulaCompiler* compiler)
{
    for (ListNode* n = symbols->GetHead(); n;) {
        // The successor is fetched before the node may be deleted.
        ListNode* next = n->next;
        // Without a compiler every entry counts as stale, so both lists end empty.
        if (!compiler || !FindOffered(compiler->symbols, n->name)) {
            symbols->Remove(n);
            delete n;
        }
        n = next;
    }
    for (ListNode* n = functions->GetHead(); n;) {
        ListNode* next = n->next;
        // A function parameter needs only its name to survive; no read count is asked for.
        if (!compiler || !compiler->funcParameters.Find(n->name)) {
            functions->Remove(n);
            delete n;
        }
        n = next;
    }
}

// The iteration slot's parameters. True when the default section is to be
// applied; *compiler is then the slot's compiler (null without a holder).
bool ApplyIterationSlot(FormulaSlot* slot, Fractal* fractal, int reset, int applyView,
                        const FormulaCompiler** compiler);

}  // namespace

void ApplyFormulaParameters(Fractal* fractal, NodeList* symbols, NodeList* functions, FormulaHolder* holder,
                            int reset)
{
    // Must come before DropStale: a compiler whose tables were released has empty symbol lists,
    // and every stored entry would look stale against them.
    FormulaCompiler* compiler = CompileTables(holder, fractal);
    if (reset) {
        symbols->DeleteAllNodes();
        functions->DeleteAllNodes();
    } else {
        DropStale(symbols, functions, compiler);
    }
    // Both lists are empty by now, through the reset or through DropStale.
    if (!compiler)
        return;
    // Readies the compiler for the loop below, where new entries evaluate their default and
    // randomization expressions against this holder.
    compiler->reset();
    compiler->fractal = fractal;
    if (fractal && fractal->typeParameters)
        compiler->prepareDataBlock(0);

    for (ListNode* n = compiler->symbols.GetHead(); n; n = n->next) {
        const FormulaSymbol* compiled = static_cast<const FormulaSymbol*>(n);
        if (!IsOfferedParameter(compiled))
            continue;
        FormulaSymbol* stored = static_cast<FormulaSymbol*>(symbols->Find(compiled->name));
        if (stored) {
            // The four doubles of the value are set aside because copyTo fills the entry from the
            // compiled symbol, and the stored value has to outlast that.
            double kept[4];
            memcpy(kept, stored->value, sizeof kept);
            compiled->copyTo(stored);
            memcpy(stored->value, kept, sizeof kept);
            // Taking the entry out and appending it again sorts the list. With A, B stored and B,
            // A in the formula, moving B leaves A, B and moving A then gives B, A.
            symbols->Remove(stored);
        } else {
            stored = new FormulaSymbol();
            compiled->copyTo(stored);
            // The default expression has to be evaluated before defaultValue is copied into value,
            // and the randomization follows once the value is set. Kept entries skip all of this,
            // so their values are not randomized again.
            if (stored->defaultExpr)
                stored->evaluateDefault(holder);
            memcpy(stored->value, stored->defaultValue, sizeof stored->value);
            stored->evaluateRandomization(holder);
        }
        symbols->Append(stored);
    }
    // Freed only after the symbol loop; the function loop below just copies fields.
    compiler->freeWorkBuffers();

    for (ListNode* n = compiler->funcParameters.GetHead(); n; n = n->next) {
        const FormulaFuncParameter* compiled = static_cast<const FormulaFuncParameter*>(n);
        FormulaFuncParameter* stored = static_cast<FormulaFuncParameter*>(functions->Find(compiled->name));
        if (stored) {
            int chosen = stored->selected;
            compiled->copyTo(stored);
            stored->selected = chosen;
            functions->Remove(stored);
        } else {
            stored = new FormulaFuncParameter();
            compiled->copyTo(stored);
            stored->selected = compiled->defaultFunction;
        }
        functions->Append(stored);
    }
}

namespace {

// The stored lists are updated even when applyView is 0; the flag decides only the result. For a
// null slot *compiler is not written, so callers set it to null beforehand.
bool ApplyIterationSlot(FormulaSlot* slot, Fractal* fractal, int reset, int applyView,
                        const FormulaCompiler** compiler)
{
    if (!slot)
        return false;
    ApplyFormulaParameters(fractal, &slot->parameters, &slot->functions, slot->holder, reset);
    *compiler = slot->holder ? slot->holder->compiler : nullptr;
    return applyView != 0;
}

}  // namespace

void ApplyFormulaDefaults(EscapetimeParameters* block, Fractal* fractal, int reset, int applyView)
{
    const FormulaCompiler* c = nullptr;
    if (!ApplyIterationSlot(block ? &block->iteration : nullptr, fractal, reset, applyView, &c))
        return;
    // PROPERTY_NOT_GIVEN marks a property the formula leaves out; c is null when the slot has no
    // holder. Both cases take the fallback.
    block->MaxIter = c && c->maxIter != PROPERTY_NOT_GIVEN ? c->maxIter : 150;
    block->Periodicity = c && c->periodicity != PROPERTY_NOT_GIVEN ? c->periodicity : 3;
    double angle = c && c->angle != PROPERTY_NOT_GIVEN_DOUBLE ? c->angle : 0.0;
    double cx = 0.0, cy = 0.0;
    // The real part decides for the pair: when it is given, both parts are taken.
    if (c && c->center[0] != PROPERTY_NOT_GIVEN_DOUBLE) {
        cx = c->center[0];
        cy = c->center[1];
    }
    double m = c && c->magnification != PROPERTY_NOT_GIVEN_DOUBLE ? c->magnification : 1.0;
    // A magnification of 0 would divide by zero: it counts as none.
    if (m == 0.0)
        m = 1.0;
    // A centre of -0.5, 0 with magnification 4 gives half sizes 2/4 = 0.5 and 1.5/4 = 0.375, so
    // the view runs from -1 to 0 and from 0.375 down to -0.375.
    BigNumber bm(m), centreRe(cx), centreIm(cy);
    BigNumber halfWidth = BigNumber(2) / bm;
    BigNumber halfHeight = BigNumber("1.5") / bm;
    block->TopLeftR = centreRe - halfWidth;
    block->BottomRightR = centreRe + halfWidth;
    block->TopLeftI = centreIm + halfHeight;
    block->BottomRightI = centreIm - halfHeight;
    block->Stretch = 0;
    block->Angle = angle;
}

void ApplyQuaternionFormulaDefaults(QuaternionParameters* block, Fractal* fractal, int reset, int applyView)
{
    const FormulaCompiler* c = nullptr;
    if (!ApplyIterationSlot(block ? &block->iteration : nullptr, fractal, reset, applyView, &c))
        return;
    // Nothing else is taken from the compiler here, so a view or periodicity stated by the formula
    // does not reach a quaternion block.
    block->MaxIter = c && c->maxIter != PROPERTY_NOT_GIVEN ? c->maxIter : 10;
}

namespace {

// Gives the typed routine the signature the table needs. A null block is accepted: it becomes a
// null slot and nothing is changed.
void ApplyEscapetimeDefaults(Fractal* fractal, int reset, int applyView)
{
    ApplyFormulaDefaults(TypeParameters<EscapetimeParameters>(fractal), fractal, reset, applyView);
}

void ApplyQuaternionDefaults(Fractal* fractal, int reset, int applyView)
{
    ApplyQuaternionFormulaDefaults(TypeParameters<QuaternionParameters>(fractal), fractal, reset, applyView);
}

// The types whose iteration formula brings defaults for their blocks.
const struct {
    // The key TypeRowOf matches against the fractal. A further type needs a row here and a wrapper
    // of the same signature.
    int type;
    void (*apply)(Fractal* fractal, int reset, int applyView);
} kIterationDefaults[] = {
    {FT_ESCAPETIME, ApplyEscapetimeDefaults},
    {FT_QUATERNION, ApplyQuaternionDefaults},
};

}  // namespace

void ApplyIterationFormulaDefaults(Fractal* fractal, int reset, int applyView)
{
    // Without a row even the stored parameter lists stay as they are.
    if (const auto* defaults = TypeRowOf(kIterationDefaults, fractal))
        defaults->apply(fractal, reset, applyView);
}
