// Assigning a library entry to a formula slot. The entry is compiled first
// in a compiler of its own: only a formula that compiles, for the sub kind
// the slot needs, replaces the slot's formula; otherwise the slot and the
// running calculation are left exactly as they were.
#include "document/TypeParameters.h"
#include "toolwindows/FormulaBrowser.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "document/FormulaInstance.h"
#include "document/FractalTask.h"
#include "compiler/FormulaCompiler.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaDefaults.h"
#include "document/Fractal.h"
#include "document/Undo.h"
#include "formulas/FormulaNode.h"
#include "foundation/MessageBox.h"
#include "document/AttractorFormula.h"
#include "toolwindows/FormulaSlots.h"
#include "toolwindows/ParameterPages.h"

const char* const kWrongFormulaTitle = "Wrong Formula";
const char* const kFormulaErrorTitle = "Formula contains an error";
const char* const kFormulaErrorText = "The formula contains an error and cannot be compiled.";
const char* const kWrongFormulaText =
    "This formula has not been written for this fractal type.\nIt cannot be compiled for this type and thus "
    "cannot\nbe assigned to your fractal.";

namespace {

const char* const kQuaternionEntryText =
    "This formula has been written for fractal type \"Quaternion\".\nIt cannot be compiled for Escapetime and "
    "thus cannot\nbe assigned to an Escapetime fractal.";
const char* const kEscapeTimeEntryText =
    "This formula has been written for fractal type \"Escapetime\".\nIt cannot be compiled for Quaternions and "
    "thus cannot\nbe assigned to a Quaternion.";

// The file nodes of that name in a tree, depth first.
void CollectFiles(const NodeList& nodes, const char* fileName, std::vector<FormulaNode*>* out)
{
    for (ListNode* n = nodes.GetHead(); n != nullptr; n = n->next) {
        FormulaNode* node = static_cast<FormulaNode*>(n);
        if (node->kind == FNK_FILE && node->nameText != nullptr && _stricmp(node->nameText, fileName) == 0)
            out->push_back(node);
        else if (node->kind == FNK_FOLDER)
            CollectFiles(node->children, fileName, out);
    }
}

// The entry's text from the first file of its name that holds it, looking
// in the iteration, transformation and colouring trees in turn; its title
// (empty when it has none) goes to title.
char* FindLibraryEntryText(const char* fileName, const char* entryName, char* title)
{
    for (int kind : {FK_ITERATION, FK_TRANSFORMATION, FK_COLORING}) {
        NodeList* root = FormulaRoot(kind);
        if (root == nullptr)
            continue;
        std::vector<FormulaNode*> files;
        CollectFiles(*root, fileName, &files);
        for (FormulaNode* file : files)
            if (char* text = file->FindEntryText(entryName, title))
                return text;
    }
    return nullptr;
}

// Where an assigned formula goes.
struct Target {
    int kind = FK_ITERATION;
    int subKind = SK_PLANE;
    int flag = ENTRY_PLANE;
    FormulaHolder* holder = nullptr;
    FormulaSlot* slot = nullptr;                  // a fixed slot of the block
    FormulaInstance* instance = nullptr;          // a new transformation (made here)
    AttractorFormula* formula = nullptr;          // a new attractor formula (made here)
    AttractorTransformation* transformation = nullptr;
    bool newTransformation = false;               // transformation made here
    const char* label = "New formula: %s";
};

bool ChooseTarget(PFormulaBrowserPopup* browser, Fractal* f, const char* entryName, Target* t)
{
    const FractalKind& kind = KindOf(f);
    t->subKind = kind.formulaSubKind;
    t->flag = kind.formulaEntryFlag;
    switch (browser->formulaKind) {
    case BROWSE_ITERATION:
        t->kind = FK_ITERATION;
        t->slot = FormulaSlotAt(f, FS_ITERATION);
        if (t->slot != nullptr)
            break;
        // An attractor's iteration formulas are rows of transformations.
        if (TypeParameters<AttractorParameters>(f) == nullptr)
            return false;
        if (browser->action == BROWSE_NEW_FORMULA) {
            t->formula = new AttractorFormula();
            t->transformation = new AttractorTransformation(t->formula);
            t->newTransformation = true;
        } else if (browser->action == BROWSE_INSERT_AFTER && browser->target != nullptr) {
            t->transformation = new AttractorTransformation(browser->target->parent);
            t->newTransformation = true;
        } else if (browser->action == BROWSE_REPLACE && browser->target != nullptr) {
            t->transformation = browser->target;
        } else {
            return false;
        }
        if (t->newTransformation) {
            t->transformation->owner = f;
            t->transformation->holder = new FormulaHolder(FK_ITERATION);
        }
        t->holder = t->transformation->holder;
        break;
    case BROWSE_TRANSFORMATION:
        if (!kind.transformations)
            return false;
        t->kind = FK_TRANSFORMATION;
        t->instance = new FormulaInstance(f, entryName, "");
        t->holder = t->instance->holder;
        t->label = "New transformation";
        break;
    case BROWSE_COLOURING:
        t->kind = FK_COLORING;
        // A type with an outside colouring chooses the side; one with a
        // single colouring keeps it inside.
        if (FormulaSlotAt(f, FS_OUTSIDE) != nullptr) {
            bool inside = browser->colouringSide == 0;
            t->slot = FormulaSlotAt(f, inside ? FS_INSIDE : FS_OUTSIDE);
            t->label = inside ? "Inside Coloring: %s" : "Outside Coloring: %s";
        } else {
            t->slot = FormulaSlotAt(f, FS_INSIDE);
            t->label = "Coloring Formula: %s";
        }
        if (t->slot == nullptr)
            return false;
        break;
    default:
        return false;
    }
    if (t->slot != nullptr)
        t->holder = t->slot->holder;
    return t->holder != nullptr;
}

void Discard(Target* t)
{
    delete t->instance;
    if (t->formula != nullptr) {
        delete t->transformation;  // not yet in the formula's list
        delete t->formula;
    } else if (t->newTransformation) {
        delete t->transformation;
    }
}

// The refusal of a failed trial.
void Refuse(const Target& t, bool compiled, int subKind, int entryFlag)
{
    if (t.kind == FK_TRANSFORMATION) {
        // A transformation written for the other kind says so; one that
        // merely fails to compile is refused silently.
        if (entryFlag != t.flag)
            g_ErrorBox.Show(kWrongFormulaTitle, t.flag == ENTRY_PLANE ? kQuaternionEntryText : kEscapeTimeEntryText);
        return;
    }
    AssignmentVerdict v = JudgeAssignment(compiled, subKind, t.subKind, entryFlag, t.flag, kWrongFormulaText);
    if (!v.accepted)
        g_ErrorBox.Show(v.title, v.text);
}

// The entry name finds the formula again; the found name is what the
// panels show, the title when the entry has one (as a lookup leaves it).
void StoreNames(Target* t, const char* fileName, const char* entryName, const char* foundName)
{
    if (t->slot != nullptr) {
        t->slot->SetNames(fileName, entryName, foundName);
    } else if (t->instance != nullptr) {
        lstrcpynA(t->instance->fileName, fileName, sizeof t->instance->fileName);
        lstrcpynA(t->instance->entryName, entryName, sizeof t->instance->entryName);
        lstrcpynA(t->instance->foundName, foundName, sizeof t->instance->foundName);
        t->instance->SetName(entryName);
    } else if (t->transformation != nullptr) {
        AttractorTransformation* a = t->transformation;
        lstrcpynA(a->fileName, fileName, sizeof a->fileName);
        lstrcpynA(a->entryName, entryName, sizeof a->entryName);
        lstrcpynA(a->foundName, foundName, sizeof a->foundName);
        a->SetName(entryName);
    }
}

void ApplyParameters(Target* t, Fractal* f, int reset)
{
    // An iteration slot's formula also gives its block's defaults.
    if (t->slot != nullptr && t->kind == FK_ITERATION) {
        ApplyIterationFormulaDefaults(f, reset, reset);
    } else if (t->transformation != nullptr) {
        ApplyFormulaParameters(f, &t->transformation->parameters, &t->transformation->functions, t->holder, 1);
    } else if (t->instance != nullptr) {
        ApplyFormulaParameters(f, &t->instance->parameters, &t->instance->functions, t->holder, reset);
    } else if (t->slot != nullptr) {
        ApplyFormulaParameters(f, &t->slot->parameters, &t->slot->functions, t->holder, reset);
    }
}

// New transformations and attractor formulas join their lists.
void Insert(Target* t, PFormulaBrowserPopup* browser, Fractal* f)
{
    if (t->instance != nullptr) {
        // The escape-time block keeps its selected transformation; the
        // quaternion page keeps the quaternion's.
        NodeList* list = TransformationList(f);
        EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
        FormulaInstance* selected = e != nullptr ? e->selectedTransformation : SelectedQuaternionTransformation(f);
        if (list->IndexOf(selected) >= 0)
            list->InsertAfter(t->instance, selected);
        else
            list->Append(t->instance);
        if (e != nullptr)
            e->selectedTransformation = t->instance;
        else
            SelectQuaternionTransformation(t->instance);
    } else if (t->formula != nullptr) {
        AttractorParameters* a = TypeParameters<AttractorParameters>(f);
        t->formula->transformations.Append(t->transformation);
        t->formula->SetName(t->transformation->entryName);
        a->formulas.Append(t->formula);
        a->currentFormula = t->formula;
    } else if (t->newTransformation && browser->targetList != nullptr) {
        if (browser->targetList->IndexOf(browser->target) >= 0)
            browser->targetList->InsertAfter(t->transformation, browser->target);
        else
            browser->targetList->Append(t->transformation);
    }
    // A changed formula rebuilds the points its OpenGL view draws.
    if (HasOpenGLView(f)) {
        AttractorParameters* a = TypeParameters<AttractorParameters>(f);
        a->rebuildPoints = 1;
        if (f->task != nullptr && f->task->renderer != nullptr)
            f->task->renderer->rebuild[1] = 1;
    }
}

}  // namespace

AssignmentVerdict JudgeAssignment(bool compiled, int compiledSubKind, int expectedSubKind, int entryFlag,
                                  int expectedFlag, const char* wrongFormulaText)
{
    if (compiled && compiledSubKind == expectedSubKind)
        return {true, nullptr, nullptr};
    if (entryFlag == expectedFlag && compiledSubKind == expectedSubKind)
        return {false, kFormulaErrorTitle, kFormulaErrorText};
    return {false, kWrongFormulaTitle, wrongFormulaText};
}

bool AssignFormulaToSlot(PFormulaBrowserPopup* browser, int resetParameters, FormulaNode* node)
{
    Fractal* f = browser != nullptr ? browser->fractal : nullptr;
    if (f == nullptr || node == nullptr || node->kind < FNK_TRANSFORMATION || node->kind > FNK_LIBRARY ||
        node->parent == nullptr || node->nameText == nullptr)
        return false;
    const char* fileName = node->parent->nameText != nullptr ? node->parent->nameText : "";
    const char* entryName = node->nameText;
    char title[ListNode::NODE_NAME_SIZE] = "";
    char* text = FindLibraryEntryText(fileName, entryName, title);
    const char* shownName = title[0] != 0 ? title : entryName;
    if (text == nullptr)
        return false;
    Target target;
    if (!ChooseTarget(browser, f, entryName, &target)) {
        Discard(&target);
        free(text);
        return false;
    }
    // The trial: a compiler of its own, so a failure leaves the slot's.
    bool compiled;
    int subKind;
    {
        FormulaCompiler trial;
        trial.setKind(target.kind);
        compiled = trial.compile(text, 0, -128, nullptr, nullptr, f, entryName, target.subKind, nullptr, false, false);
        subKind = trial.subKind;
        trial.freeResults();
    }
    if (!compiled || subKind != target.subKind) {
        Refuse(target, compiled, subKind, node->int1);
        Discard(&target);
        free(text);
        return false;
    }
    FormulaHolder* holder = target.holder;
    int result = holder->compiler->compile(text, 0, -128, nullptr, nullptr, f, entryName, target.subKind, nullptr,
                                           false, false) ? 1 : 0;
    f->StopCalculation();
    StoreNames(&target, fileName, entryName, shownName);
    holder->SetSource(text);
    holder->word = result;
    free(text);
    ApplyParameters(&target, f, resetParameters);
    holder->compiler->freeResults();
    Insert(&target, browser, f);

    if (ParameterPage* page = PageOfType(f->header->Type))
        page->Refresh(f);
    // An iteration formula's label names the entry, as an assignment from
    // the Fractal Formulas window does; a colouring's names it as the
    // browser showed it.
    char label[160];
    snprintf(label, sizeof label, target.label, target.kind == FK_ITERATION ? entryName : shownName);
    AddUndoStep(f, label);
    f->Recalculate();
    return true;
}
