// The formulas of the keys through the frames: a new key must use the same
// formulas and transformations as the others (refused otherwise) and the
// same choices where nothing can be interpolated (asked to adopt them);
// between keys every numeric formula parameter is splined over all keys
// and the function choices follow the next key.
#include "document/Animation.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "animation/KeyValues.h"
#include "document/FormulaInstance.h"
#include "compiler/FormulaSymbol.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "foundation/MessageBox.h"
#include "document/AttractorFormula.h"

namespace {

const char kVerifyTitle[] = "Verifying Keyframes";
const char kCheckTitle[] = "Checking Animation Keyframe";
const char kQuestionTitle[] = "Checking Animation Keyframe...";
const char kNoSuchParameter[] =
    "Keyframes contain different parameters and thus do not match.\nThis must not occur and is supposed to be a bug "
    "in Spiralix...";
const char kNoSuchFunction[] =
    "Keyframes contain different functions and thus do not match.\nThis must not occur and is supposed to be a bug "
    "in Spiralix...";
// Ask fills the four %s in the order name, slot text, name, slot text, so a new wording must keep
// four of them in this order.
const char kParameterQuestion[] =
    "The parameter \"%s\" of %s differs from the  parameter \"%s\" of %s of the other animation keyframes already in "
    "the list and therefore this parameter cannot be interpolated\n\nShould this parameter of the new keyframe be "
    "adjusted so that the keyframe can be added?";
const char kFunctionQuestion[] =
    "The selected function \"%s\" of %s differs from the selected function \"%s\" of %s of the other animation "
    "keyframes already in the list. Functions cannot be interpolated and must stay the same during the animation.\n\n"
    "Should this function of the new keyframe be adjusted so that the keyframe can be added?";
const char kTransformationCount[] =
    "The number of transformations of the keyframe to be inserted is not equal\nto the number of transformations of "
    "the other keyframes already in the list.\n\nSuch base data cannot be animated.";
const char kTransformationNames[] =
    "The keyframe to be inserted does not have the same transformations as the other keyframes already in the list.";
const char kSameFormula[] =
    "The keyframe to be inserted does not have the same formula as the other keyframes already in the list.";
const char kSameInside[] = "The keyframe to be inserted does not have the same inside coloring formula as the other "
                           "keyframes already in the list.";
const char kSameOutside[] = "The keyframe to be inserted does not have the same outside coloring formula as the other "
                            "keyframes already in the list.";
const char kFormulaCount[] =
    "The number of iteration formulas of the keyframe to be inserted is not equal\nto the number of iteration formulas "
    "of the other keyframes already in the list.\n\nSuch base data cannot be animated.";
// The index shown is counted from 1, unlike the indexes the list functions below take.
const char kAttractorTransformationCount[] =
    "Formula at index %d contains a different number of transformations\ncompared to the same formula which is "
    "already in the list.\n\nSuch base data cannot be animated.";
const char kAttractorHide[] = "The \"Hide\" flag of formula at index %d does not match.\n\nSuch base data cannot be "
                              "animated.";
const char kAttractorTransformationNames[] =
    "Formula at index %d:\n\nThe new key frame has different transformation formulas.\nSuch base data cannot be "
    "animated.";
// Takes a slot text in place of an index, so RefuseFormatted must be given a name for it.
const char kTransformationHide[] = "\"Hide\"-flag of %s does not match.\nSuch base data cannot be animated.";
const char kTransformationFinal[] = "\"Final\"-flag of %s does not match.\nSuch base data cannot be animated.";

// The refusal box of verification; refusing in either mode.
int Refuse(int verify, const char* text)
{
    // The box appears while a key is being checked; while a frame is built the refusal is silent
    // and just the -1 travels up to InterpolateKeys.
    if (verify)
        g_InfoBox.Show(kVerifyTitle, text);
    return -1;
}

// Fills a format that has one placeholder: with a name it must be %s and the index is ignored,
// without one it must be %d.
int RefuseFormatted(int verify, const char* format, int index, const char* name = nullptr)
{
    char text[600];
    if (name)
        snprintf(text, sizeof text, format, name);
    else
        snprintf(text, sizeof text, format, index);
    return Refuse(verify, text);
}

bool Ask(const char* format, const char* name, const char* slotText)
{
    char text[1200];
    snprintf(text, sizeof text, format, name, slotText, name, slotText);
    PMessageBox question(MB_STYLE_YESNOCANCEL);
    // No and Cancel both count as a refusal; Yes alone lets the caller change the new key.
    return question.Show(kQuestionTitle, text) == IDYES;
}

// A null buffer or one without data reads as the empty string, so callers can test the first
// character without a null check.
const char* TextOf(const GrowBuffer* buffer)
{
    return buffer && buffer->GetData() ? static_cast<const char*>(buffer->GetData()) : "";
}

// How many entries of a symbol's value array are splined, each as a curve of its own; reals and
// integers fall to the default of one.
int Components(int dataType)
{
    switch (dataType) {
    case DT_COMPLEX: return 2;
    case DT_VECTOR: return 3;
    case DT_QUATERNION: case DT_COLOR: return 4;
    default: return 1;
    }
}

// Tells values that can be splined from choices. An integer marked DT_ENUM is a choice: a value
// between two of its entries has no meaning, so it is copied from the next key instead.
bool Interpolable(const FormulaSymbol* s)
{
    switch (s->dataType) {
    case DT_COMPLEX: case DT_REAL: case DT_QUATERNION: case DT_COLOR: case DT_VECTOR: return true;
    case DT_INT: return s->precision != DT_ENUM;
    default: return false;
    }
}

FormulaSymbol* FindSymbol(NodeList* list, const char* name)
{
    return list ? static_cast<FormulaSymbol*>(list->Find(name)) : nullptr;
}

// Both the file and the entry must agree, since an entry name alone does not tell which file it
// came from; the comparison is case-sensitive.
bool SameNames(const char* fileA, const char* entryA, const char* fileB, const char* entryB)
{
    return strcmp(fileA, fileB) == 0 && strcmp(entryA, entryB) == 0;
}

// ----- Where the slots of a key are

bool SlotOut(FormulaSlot* slot, NodeList** parameters, NodeList** functions)
{
    if (!slot)
        return false;
    *parameters = &slot->parameters;
    *functions = &slot->functions;
    return true;
}

// One of three functions of the same shape that CheckFormula calls through a pointer. On false the
// two outputs are left untouched, so the caller has to null them beforehand.
bool TransformationLists(Fractal* key, int index, NodeList** parameters, NodeList** functions)
{
    NodeList* list = TransformationList(key);
    FormulaInstance* t = list ? static_cast<FormulaInstance*>(list->GetAt(index)) : nullptr;
    if (!t)
        return false;
    *parameters = &t->parameters;
    *functions = &t->functions;
    return true;
}

// Slots 0 iteration, 1 inside (quaternion and attractor: the colouring),
// 2 outside colouring; null when the key has no such slot.
FormulaSlot* SlotOf(Fractal* key, int index)
{
    return FormulaSlotAt(key, index);
}

bool FormulaSlotLists(Fractal* key, int index, NodeList** parameters, NodeList** functions)
{
    return SlotOut(SlotOf(key, index), parameters, functions);
}

// index = formula * 1000 + transformation
AttractorTransformation* AttractorTransformationAt(Fractal* key, int index)
{
    // Both parts count from 0: index 2003 is transformation 3 of formula 2. The packing holds
    // while a formula has at most 1000 transformations.
    NodeList* formulas = FormulaMapList(key);
    AttractorFormula* formula = formulas ? static_cast<AttractorFormula*>(formulas->GetAt(index / 1000)) : nullptr;
    return formula ? static_cast<AttractorTransformation*>(formula->transformations.GetAt(index % 1000)) : nullptr;
}

bool AttractorTransformationLists(Fractal* key, int index, NodeList** parameters, NodeList** functions)
{
    AttractorTransformation* t = AttractorTransformationAt(key, index);
    if (!t)
        return false;
    *parameters = &t->parameters;
    *functions = &t->functions;
    return true;
}

}  // namespace

// Compares or interpolates the parameters of one slot. The lists hold the previous key at 0, the
// next key at 1, the target at 2 and the keys in time order from 3. Returns 0 when refused, 1 when
// a target value changed and 2 when none did.
int Animation::CheckParameters(NodeList** lists, const double* gaps, double time, int keyCount, int verify,
                               const char* slotText)
{
    NodeList* previous = lists[0];
    NodeList* next = lists[1];
    NodeList* target = lists[2];
    // A slot that either key lacks has nothing to compare and counts as unchanged, not as a
    // refusal.
    if (!previous || !next)
        return 2;
    int result = 2;
    double* times = workSet->doubles[InterpolationWorkSet::TIMES];
    double* values = workSet->doubles[InterpolationWorkSet::VALUES];
    for (ListNode* n = next->GetHead(); n; n = n->next) {
        FormulaSymbol* s = static_cast<FormulaSymbol*>(n);
        if (s->symbolClass != SYM_PARAMETER || s->dataType == DT_SEPARATOR)
            continue;
        FormulaSymbol* old = FindSymbol(previous, s->name);
        // A check has no target, so its symbol is looked up, and required, only when a frame is
        // built.
        FormulaSymbol* own = verify ? nullptr : FindSymbol(target, s->name);
        if (!old || (!verify && !own)) {
            g_ErrorBox.Show(kCheckTitle, kNoSuchParameter);
            return 0;
        }
        const char* caption = *s->captionText() ? s->captionText() : s->name;
        if (!Interpolable(s)) {
            if (verify) {
                // The small tolerance keeps rounding noise in a stored value from raising a
                // question.
                if (fabs(s->value[0] - old->value[0]) > 1e-11) {
                    if (!Ask(kParameterQuestion, caption, slotText))
                        return 0;
                    // Consent is applied to the new key at once, symbol by symbol, not gathered
                    // until the check ends.
                    s->value[0] = old->value[0];
                }
            } else if (memcmp(own->value, s->value, sizeof own->value) != 0) {
                // A choice cannot lie between two keys, so the next key's value holds from the
                // first frame after the previous key. With keys at frames 1 and 11, frames 2 to 11
                // show the choice of the second.
                memcpy(own->value, s->value, sizeof own->value);
                result = 1;
            }
            continue;
        }
        // Numbers may differ between keys, as that is what gets animated, so a check has nothing
        // to ask here.
        if (verify)
            continue;
        for (int c = 0; c < Components(s->dataType); c++) {
            // The points are gathered over all keys, not just the two around the frame, so that
            // the curve runs smoothly through each key.
            for (int k = 0; k < keyCount; k++) {
                FormulaSymbol* ks = FindSymbol(lists[3 + k], s->name);
                // Each gap is the distance from the key before, and the first key's own gap is
                // ignored. Gaps of 10 and 20 on the second and third keys give times 0, 10 and 30,
                // so frame 11, at time 10, falls on the second key.
                times[k] = k == 0 ? 0.0 : times[k - 1] + gaps[k];
                // A key without this symbol contributes the next key's value, which keeps the
                // points complete.
                values[k] = ks ? ks->value[c] : s->value[c];
            }
            // The call gets only the count and the time; the points come from the work set arrays
            // just filled, so these must be refilled for each component.
            double v = SplineValue(keyCount, time);
            // The exact comparison leaves the result at 2 when the target already has this value,
            // which spares the caller a recalculation.
            if (own->value[c] != v) {
                own->value[c] = v;
                result = 1;
            }
        }
    }
    return result;
}

// Uses the same list layout as CheckParameters but needs only the first three entries, because a
// function choice is never splined.
int Animation::CheckFunctions(NodeList** lists, int verify, const char* slotText)
{
    NodeList* previous = lists[0];
    NodeList* next = lists[1];
    NodeList* target = lists[2];
    if (!previous || !next)
        return 2;
    for (ListNode* n = next->GetHead(); n; n = n->next) {
        FormulaFuncParameter* f = static_cast<FormulaFuncParameter*>(n);
        // Matched by name, so the two keys may hold their functions in a different order.
        FormulaFuncParameter* old = static_cast<FormulaFuncParameter*>(previous->Find(f->name));
        if (!old) {
            g_ErrorBox.Show(kCheckTitle, kNoSuchFunction);
            return 0;
        }
        if (verify) {
            if (f->selected != old->selected) {
                const char* caption = *TextOf(f->caption) ? TextOf(f->caption) : f->name;
                if (!Ask(kFunctionQuestion, caption, slotText))
                    return 0;
                f->selected = old->selected;
            }
        } else if (FormulaFuncParameter* own = target ? static_cast<FormulaFuncParameter*>(target->Find(f->name))
                                                      : nullptr) {
            // The next key's function applies from the first frame after the previous key; a
            // target without this function is passed over.
            own->selected = f->selected;
        }
    }
    return 2;
}

// Runs one slot through both checks. The slotLists function finds the slot's lists in a key, so
// the same code serves transformations, attractor transformations and formula slots. The result is
// that of CheckParameters, or 0 when either check refuses.
int Animation::CheckFormula(Fractal* previous, Fractal* next, Fractal* target, int verify, SlotLists slotLists,
                            int index, const char* slotText, int keyCount, double time)
{
    // The work set's pointer blocks serve as arrays of lists. InterpolateKeys makes the work set
    // for keyCount keys before this runs, and it is freed when that step ends, so no pointer to it
    // may be kept.
    NodeList** parameterLists = reinterpret_cast<NodeList**>(workSet->pointers[InterpolationWorkSet::PARAMETER_LISTS]);
    NodeList** functionLists = reinterpret_cast<NodeList**>(workSet->pointers[InterpolationWorkSet::FUNCTION_LISTS]);
    double* gaps = workSet->doubles[InterpolationWorkSet::GAPS];
    // A check passes no target on, which leaves entry 2 null in both arrays.
    Fractal* three[3] = {previous, next, verify ? nullptr : target};
    for (int i = 0; i < 3; i++) {
        // Nulled first because slotLists writes nothing when the key lacks the slot; otherwise
        // pointers of the slot handled before would remain.
        parameterLists[i] = functionLists[i] = nullptr;
        if (three[i])
            slotLists(three[i], index, &parameterLists[i], &functionLists[i]);
    }
    int k = 0;
    // The bound on k keeps the writes within the size the work set was made for. In a check
    // keyCount is 0, so no key is gathered.
    for (ListNode* n = FirstKey(keys); n && k < keyCount; n = ListNode::NextNonLayer(n), k++) {
        parameterLists[3 + k] = functionLists[3 + k] = nullptr;
        slotLists(static_cast<Fractal*>(n), index, &parameterLists[3 + k], &functionLists[3 + k]);
        gaps[k] = FrameGap(n);
    }
    // A null entry closes the lists, so the arrays need room for keyCount + 4 entries.
    parameterLists[3 + k] = functionLists[3 + k] = nullptr;
    int result = CheckParameters(parameterLists, gaps, time, k, verify, slotText);
    if (result == 0 || CheckFunctions(functionLists, verify, slotText) == 0)
        return 0;
    return result;
}

// Transformations, the formulas' names and every formula slot of the keys.
// -1 refused, else FRAME_RECALCULATE | FRAME_RECOLOUR | FRAME_REDRAW3D when
// a value changed, 0 when none did.
int Animation::InterpolateFormulas(Fractal* previous, Fractal* next, Fractal* target, int verify, double time,
                                   int keyCount)
{
    int type = next->header->Type;
    int changed = 0;
    char slotText[400];
    // Turns the 0, 1 or 2 of CheckFormula into go on or stop, and gathers changes in the mask. It
    // captures slotText by reference, so the text must be written before each call.
    auto check = [&](SlotLists lists, int index) {
        int r = CheckFormula(previous, next, target, verify, lists, index, slotText, keyCount, time);
        if (r == 1)
            changed = 7;
        return r != 0;
    };
    if (TransformationList(next) != nullptr) {
        NodeList* oldList = TransformationList(previous);
        NodeList* newList = TransformationList(next);
        // Equal counts come first: the walk below pairs the two lists by position and would end at
        // the shorter one without noticing the rest.
        if (!oldList || oldList->Count() != newList->Count())
            return Refuse(verify, kTransformationCount);
        for (ListNode *a = oldList->GetHead(), *b = newList->GetHead(); a && b; a = a->next, b = b->next) {
            FormulaInstance* x = static_cast<FormulaInstance*>(a);
            FormulaInstance* y = static_cast<FormulaInstance*>(b);
            // The order matters too: the same transformations in another sequence are refused, as
            // parameters are later fetched by position.
            if (!SameNames(x->fileName, x->entryName, y->fileName, y->entryName))
                return Refuse(verify, kTransformationNames);
        }
        int i = 0;
        for (ListNode* a = oldList->GetHead(); a; a = a->next, i++) {
            snprintf(slotText, sizeof slotText, "transformation \"%s\"", static_cast<FormulaInstance*>(a)->entryName);
            if (!check(&TransformationLists, i))
                return -1;
        }
        // Every slot the type has runs the same formula in both keys.
        static const struct {
            int place;
            const char* refusal;
        } kNamedSlots[] = {{FS_ITERATION, kSameFormula}, {FS_INSIDE, kSameInside}, {FS_OUTSIDE, kSameOutside}};
        for (const auto& slot : kNamedSlots) {
            const FormulaSlot* p = FormulaSlotAt(previous, slot.place);
            const FormulaSlot* n = FormulaSlotAt(next, slot.place);
            // A slot that one of the keys lacks is passed over here; only two existing slots with
            // different formulas are refused.
            if (p && n && !SameNames(p->fileName, p->entryName, n->fileName, n->entryName))
                return Refuse(verify, slot.refusal);
        }
    } else if (FormulaMapList(previous) && FormulaMapList(next)) {
        NodeList* oldFormulas = FormulaMapList(previous);
        NodeList* newFormulas = FormulaMapList(next);
        if (oldFormulas->Count() != newFormulas->Count())
            return Refuse(verify, kFormulaCount);
        // Counts from 1 for the messages; the packed index below goes back to 0.
        int i = 1;
        for (ListNode *a = oldFormulas->GetHead(), *b = newFormulas->GetHead(); a && b; a = a->next, b = b->next, i++) {
            AttractorFormula* x = static_cast<AttractorFormula*>(a);
            AttractorFormula* y = static_cast<AttractorFormula*>(b);
            if (x->transformations.Count() != y->transformations.Count())
                return RefuseFormatted(verify, kAttractorTransformationCount, i);
            // Only the lowest bit, the hide flag, has to agree; other differences in the flags do
            // not refuse the key.
            if ((x->flags & 1) != (y->flags & 1))
                return RefuseFormatted(verify, kAttractorHide, i);
            // The questions name a formula by the entry of its first transformation, or by an
            // empty name when it has none.
            const char* firstName =
                x->transformations.GetHead() ? static_cast<AttractorTransformation*>(x->transformations.GetHead())->entryName : "";
            int j = 1;
            for (ListNode *c = x->transformations.GetHead(), *d = y->transformations.GetHead(); c && d;
                 c = c->next, d = d->next, j++) {
                AttractorTransformation* u = static_cast<AttractorTransformation*>(c);
                AttractorTransformation* v = static_cast<AttractorTransformation*>(d);
                if (!SameNames(u->fileName, u->entryName, v->fileName, v->entryName))
                    return RefuseFormatted(verify, kAttractorTransformationNames, i);
                // Written before the flag tests because their refusals use it as the name.
                snprintf(slotText, sizeof slotText, "formula #%d, \"%s\", transformation #%d, %s\"", i, firstName, j,
                         u->entryName);
                if (u->hidden != v->hidden)
                    return RefuseFormatted(verify, kTransformationHide, 0, slotText);
                if (u->final != v->final)
                    return RefuseFormatted(verify, kTransformationFinal, 0, slotText);
                // Formula 2, transformation 3 becomes 1 * 1000 + 2 = 1002, which
                // AttractorTransformationAt splits into positions 1 and 2.
                if (!check(&AttractorTransformationLists, (i - 1) * 1000 + (j - 1)))
                    return -1;
            }
        }
    }
    // The slots whose parameters and functions are handled for each type, with the wording for
    // questions. Index 1 is the inside colouring of an escapetime fractal but the only colouring
    // of the other two types.
    static const struct {
        int type, index;
        const char* format;
    } kSlots[] = {
        {FT_ESCAPETIME, 0, "formula \"%s\""},     {FT_ESCAPETIME, 1, "inside coloring \"%s\""},
        {FT_ESCAPETIME, 2, "outside coloring \"%s\""}, {FT_QUATERNION, 0, "formula \"%s\""},
        {FT_QUATERNION, 1, "coloring \"%s\""},    {FT_ATTRACTOR, 1, "coloring \"%s\""},
    };
    for (const auto& slot : kSlots) {
        // The type is read from the next key but the slot from the previous one; this works
        // because CheckTypes has already refused keys of different types.
        const FormulaSlot* s = slot.type == type ? SlotOf(previous, slot.index) : nullptr;
        if (!s)
            continue;
        snprintf(slotText, sizeof slotText, slot.format, s->entryName);
        if (!check(&FormulaSlotLists, slot.index))
            return -1;
    }
    // Still 0 when each value already matched, so the formulas add nothing to the caller's mask.
    return changed;
}
