// Binds the compiler's reach into the fractal types: the data-block binding
// of each calculating type, the image parameters filled from the texture
// cache, and the parameter lists that written-back values return to. The
// compiler sits below the document model, so it can only call up through
// these slots.
#include "app/EngineBindings.h"

#include <string.h>

#include "document/FormulaInstance.h"
#include "calc/Textures.h"
#include "calc/escapetime/PredefinedVariables.h"
#include "compiler/ParameterTransfer.h"
#include "compiler/Predefined.h"
#include "document/FormulaSlot.h"
#include "document/FractalKinds.h"
#include "document/Fractal.h"
#include "document/AttractorFormula.h"
#include "document/TypeParameters.h"
#include "fractals/attractor/CalculateAttractor.h"
#include "fractals/quaternion/QuaternionCode.h"

namespace {

void AddList(NodeList* list, NodeList** lists, int* count)
{
    if (*count < FormulaParameterLists::MAX_LISTS)
        lists[(*count)++] = list;
}

void AddActiveTransformations(NodeList* transformations, FormulaParameterLists* lists)
{
    for (ListNode* n = transformations->GetHead(); n; n = n->next) {
        FormulaInstance* instance = static_cast<FormulaInstance*>(n);
        if (instance->active)
            AddList(&instance->parameters, lists->transformations, &lists->transformationCount);
    }
}

// The calculation threads hand over the fractal, or for an attractor its
// parameter block: the colouring formula and every transformation of every
// attractor formula, all read from the workers' blocks.
void ListFormulaParameters(void* owner, bool attractor, FormulaParameterLists* lists)
{
    if (attractor) {
        AttractorParameters* block = static_cast<AttractorParameters*>(owner);
        AddList(&block->colouring.parameters, lists->slots, &lists->slotCount);
        for (ListNode* f = block->formulas.GetHead(); f; f = f->next) {
            NodeList& transformations = static_cast<AttractorFormula*>(f)->transformations;
            for (ListNode* t = transformations.GetHead(); t; t = t->next)
                AddList(&static_cast<AttractorTransformation*>(t)->parameters, lists->slots, &lists->slotCount);
        }
        return;
    }
    // The types whose threads hand over the fractal itself are those with
    // transformations: their slots first, then the active transformations.
    Fractal* fractal = static_cast<Fractal*>(owner);
    NodeList* transformations = TransformationList(fractal);
    if (transformations == nullptr)
        return;
    for (int place : {FS_ITERATION, FS_INSIDE, FS_OUTSIDE})
        if (FormulaSlot* slot = FormulaSlotAt(fractal, place))
            AddList(&slot->parameters, lists->slots, &lists->slotCount);
    AddActiveTransformations(transformations, lists);
}

}  // namespace

void BindCompilerHooks()
{
    g_BindPredefinedVariables = &BindPredefinedVariablesForCompiler;
    g_BindQuaternionVariables = &BindQuaternionVariablesForCompiler;
    g_BindAttractorVariables = &BindAttractorVariablesForCompiler;
    g_FillImageParameter = &FillImageParameter;
    g_FormulaParameterLists = &ListFormulaParameters;
}
