// Selection and activation in the formula trees. A selection first hands the
// editor's text back to the entry shown before (a library file is written
// back and its index rebuilt, since other formulas compile against it), then
// shows and test-compiles the new entry in a throw-away holder so the user
// sees at once whether it compiles and which symbols it uses.
#include "app/FormulaTreeEvents.h"

#include <windows.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "calc/escapetime/EscapeTime.h"
#include "document/FormulaInstance.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaSymbol.h"
#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/FormulaDefaults.h"
#include "document/Fractal.h"
#include "document/Selection.h"
#include "document/TypeParameters.h"
#include "document/Undo.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "formulas/FormulaKind.h"
#include "formulas/FormulaNode.h"
#include "foundation/Services.h"
#include "foundation/MessageBox.h"
#include "foundation/Util.h"
#include "toolwindows/CompilerWindow.h"
#include "toolwindows/FormulaBrowser.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/ParameterPages.h"
#include "ui/Control.h"
#include "ui/PopupHolders.h"
#include "ui/TreeView.h"

namespace {

const int kTreeIds[] = {FORMULA_TREE_ITERATION, FORMULA_TREE_COLORING, FORMULA_TREE_TRANSFORMATION,
                        FORMULA_TREE_LIBRARY};
const int kTreeKinds[] = {FK_ITERATION, FK_COLORING, FK_TRANSFORMATION, FK_LIBRARY};
FormulaNode* s_Remembered[4];
// The file whose entries are being unloaded (null: none).
FormulaNode* s_Releasing;

int TreeIndex(int controlId)
{
    for (int i = 0; i < 4; i++)
        if (kTreeIds[i] == controlId)
            return i;
    return -1;
}

std::string Format(const char* format, int value)
{
    char text[32];
    snprintf(text, sizeof text, format, value);
    return text;
}

bool HiddenFromInfo(const FormulaSymbol* symbol)
{
    return symbol->dataType == DT_SEPARATOR || StartsWith(symbol->name, "INFO:") ||
           StartsWith(symbol->name, "__O_") || StartsWith(symbol->name, "__I_");
}

// The escape-time page's tab that edits the inside colouring; a colouring
// goes where the parameter window shows one, every other page leaves it to
// the outside colouring.
const int kInsideColouringTab = 3;
const int kOutsideColouringTab = 4;

int ColouringSlotShown()
{
    return g_EscapeTimePage.currentTab == kInsideColouringTab ? kInsideColouringTab : kOutsideColouringTab;
}

// The editor text the trees take is the shown tab's (null: the Fractal
// Formulas window is closed), so an entry of another kind is never in it.
const char* EditorText()
{
    static std::string s_Text;
    char* text = CompilerEditorText(CompilerShownKind());
    if (text == NULL)
        return NULL;
    s_Text = text;
    free(text);
    return s_Text.c_str();
}

// The editor of an entry's kind holds the entry's text while the Fractal
// Formulas window is open and the entry is the one its tree showed last.
bool IsOpenInEditor(FormulaNode* entry)
{
    if (entry == NULL || CompilerWindow() == NULL || entry->formulaKind != CompilerShownKind())
        return false;
    int tree = CompilerTreeId(entry->formulaKind);
    if (tree == 0 || RememberedFormulaEntry(tree) != entry)
        return false;
    char* text = CompilerEditorText(entry->formulaKind);
    free(text);
    return text != NULL;
}

// The Fractal Formulas window's trees by their own lookup; the formula
// browser's by its row (every formula tree's items carry their nodes).
FormulaNode* SelectedItem(int controlId)
{
    if (CompilerKindOfTree(controlId) >= 0)
        return CompilerSelectedNode(controlId);
    PControl* tree = controlId == FormulaBrowserMainControls::treeId ? g_FormulaBrowserMain.tree : NULL;
    return tree != NULL ? static_cast<FormulaNode*>(SelectedTreeViewNode(tree->hwnd)) : NULL;
}

// The editor's text goes back into the entry (or file comment) it came from.
void TakeEditorText(int tree, FormulaNode* node)
{
    if (node == NULL)
        return;
    bool edited = IsFormulaEntry(node)
                      ? IsOpenInEditor(node)
                      : node->kind == FNK_FILE && g_FormulaEditorFiles[kTreeKinds[tree]] == node;
    if (!edited)
        return;
    // An empty editor gives no comment to a file that has none: the editor
    // a collapse emptied must not become the comment of the file when it
    // is loaded again.
    const char* text = EditorText();
    if (text == NULL || strcmp(node->entryText != NULL ? node->entryText : "", text) == 0)
        return;
    free(node->entryText);
    node->entryText = _strdup(text);
    node->int2 = 1;
    if (kTreeIds[tree] == FORMULA_TREE_LIBRARY) {
        FormulaNode* file = node->kind == FNK_FILE ? node : node->parent;
        if (file != NULL && file->WriteFile())
            file->WriteIndexFile();
    }
}

void ShowText(int tree, const char* text)
{
    SetCompilerEditorText(kTreeKinds[tree], text != NULL ? text : "");
}

// The status line under the shown tree, and the Status page's figures and
// symbol rows.
void ShowStatus(const char* text)
{
    ShowCompilerStatus(text);
}

void ShowInfo(const FormulaInfo& info)
{
    std::vector<std::vector<std::string>> rows;
    for (const FormulaInfoRow& row : info.rows)
        rows.push_back({row.name, row.type, row.firstCounter, row.secondCounter});
    ShowCompilerInfo(info.symbols.c_str(), info.parameters.c_str(), info.functions.c_str(), info.codeSize.c_str(),
                     rows);
}

int SubKindOf(const FormulaNode* entry)
{
    return entry->int1 == ENTRY_QUATERNION ? SK_QUATERNION : entry->int1 == ENTRY_ATTRACTOR ? SK_ATTRACTOR : SK_PLANE;
}

// The text as the editor shows it: every line end one line feed, so that
// the places the compiler's messages name are the editor's positions.
std::string WithEditorLineEnds(const char* text)
{
    std::string out;
    for (const char* c = text != NULL ? text : ""; *c != '\0'; c++) {
        if (*c == '\r' && c[1] == '\n')
            continue;
        out += *c == '\r' ? '\n' : *c;
    }
    return out;
}

void CompileAndShow(int tree, FormulaNode* entry)
{
    FormulaHolder holder(kTreeKinds[tree]);
    holder.SetSource(WithEditorLineEnds(entry->entryText).c_str());
    // The entry goes with the messages: a click on one shows its place.
    holder.word = holder.compiler->compile(holder.text, 0, -128, NULL, NULL, NULL, entry->nameText,
                                           SubKindOf(entry), entry, false, false);
    FormulaInfo info;
    if (holder.word) {
        ShowStatus("Formula has been successfully compiled");
        ShowFormulaInfo(&holder, &info);
    } else {
        ShowStatus("Formula contains errors.");
    }
    ShowInfo(info);
    holder.compiler->freeResults();
}

// True when text holds a further entry behind the one it begins with.
bool HoldsFurtherEntries(const char* text)
{
    const char* open = text != NULL ? strchr(text, '{') : NULL;
    int close = open != NULL ? FindClosingBrace(text, (int)(open - text)) : -1;
    char name[ListNode::NODE_NAME_SIZE];
    int brace = 0;
    return close >= 0 && FindEntryName(text + close + 1, name, &brace, 0) >= 0;
}

// Entries typed behind the compiled one in the editor belong to its file as
// entries of their own: the file is written and read again, as closing and
// reopening the window would do, and the compiled entry stays selected.
void SplitAppendedEntries(int tree, FormulaNode* entry)
{
    FormulaNode* file = entry->parent;
    TreeItemView* view = g_FormulaTrees[kTreeKinds[tree]];
    if (file == NULL || view == NULL || view->TreeWindow() == NULL || !HoldsFurtherEntries(entry->entryText))
        return;
    std::string name = entry->nameText != NULL ? entry->nameText : "";
    ReleaseFormulaFileEntries(file);
    bool written = file->UnloadEntries(view, 1) != 0;
    if (written)
        file->LoadEntries(view);
    FinishFormulaFileRelease();
    if (!written || file->data == NULL)
        return;
    HWND window = view->TreeWindow();
    TreeView_Expand(window, (HTREEITEM)file->data, TVE_EXPAND);
    for (ListNode* n = file->children.GetHead(); n != NULL; n = n->next) {
        FormulaNode* reread = static_cast<FormulaNode*>(n);
        if (reread->nameText != NULL && reread->data != NULL && strcmp(reread->nameText, name.c_str()) == 0) {
            TreeView_SelectItem(window, (HTREEITEM)reread->data);
            break;
        }
    }
}

// The escape-time, quaternion or attractor page shows the fractal's
// formulas again.
void RefreshTypePage(Fractal* fractal)
{
    if (ParameterPage* page = fractal != NULL ? PageOfType(fractal->header->Type) : NULL)
        page->Refresh(fractal);
}

// Shift held keeps the stored values.
bool ShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// A transformation entry becomes a new transformation of the current
// escape-time or quaternion fractal, behind the selected one.
void AddTransformation(FormulaNode* entry)
{
    Fractal* fractal = CurrentFractal();
    if (fractal == NULL || !IsFormulaEntry(entry))
        return;
    const FractalKind& kind = KindOf(fractal);
    if (!kind.transformations) {
        g_ErrorBox.Show("Not implemented", "Compiling formulas for this type not implemented.");
        return;
    }
    // The refusal of an entry marked for another kind than the fractal's
    // formulas, by the mark they need.
    static const struct {
        int entryFlag;
        const char* refusal;
    } kFits[] = {
        {ENTRY_PLANE,
         "This formula has not been written for fractal type \"Quaternion\".\nIt cannot be compiled for "
         "Escapetime and thus cannot\nbe assigned to an Escapetime fractal."},
        {ENTRY_QUATERNION,
         "This formula has not been written for fractal type \"Escapetime\".\nIt cannot be compiled for "
         "Quaternions and thus cannot\nbe assigned to a Quaternion."},
        {ENTRY_ATTRACTOR,
         "This formula has not been written for fractal type \"Attractor\".\nIt cannot be compiled for "
         "Attractors and thus cannot\nbe assigned to a Attractor."},
    };
    for (const auto& fit : kFits)
        if (fit.entryFlag == kind.formulaEntryFlag && fit.entryFlag != entry->int1) {
            g_ErrorBox.Show("Error", fit.refusal);
            return;
        }
    const char* text = entry->entryText;
    if (entry == s_Remembered[2] && IsOpenInEditor(entry))
        text = EditorText();

    FormulaInstance* instance = new FormulaInstance(
        fractal, entry->nameText, entry->parent != NULL ? entry->parent->nameText : "");
    instance->holder->SetSource(text);
    instance->holder->word = instance->holder->compiler->compile(
        instance->holder->text, 0, -128, NULL, NULL, fractal, entry->nameText,
        kind.formulaSubKind, NULL, false, false);
    // A transformation that does not compile is not added: the running
    // calculation and the list stay as they were.
    if (!instance->holder->word) {
        instance->holder->compiler->freeResults();
        delete instance;
        g_ErrorBox.Show(kFormulaErrorTitle, kFormulaErrorText);
        return;
    }
    fractal->StopCalculation();
    ApplyFormulaParameters(fractal, &instance->parameters, &instance->functions, instance->holder, ShiftDown() ? 0 : 1);
    instance->holder->compiler->freeResults();

    // The escape-time block keeps its selected transformation: the new one
    // follows it and takes the selection.
    NodeList* list = TransformationList(fractal);
    FormulaInstance* selected = NULL;
    if (FormulaInstance** selection = SelectedTransformation(fractal)) {
        selected = *selection;
        *selection = instance;
    }
    if (selected != NULL && list->IndexOf(selected) >= 0)
        list->InsertAfter(instance, selected);
    else
        list->Append(instance);
    RefreshTypePage(fractal);
    AddUndoStep(fractal, "New transformation");
    fractal->Recalculate();
}

FormulaNode* SelectedEntry(int controlId, int nodeKind)
{
    FormulaNode* node = SelectedItem(controlId);
    return node != NULL && node->kind == nodeKind ? node : NULL;
}

// The editor's text compiled into the slot for target (the sub kind
// expected, entryMark the entry flag that kind has): only a formula that
// compiles for that sub kind takes the slot (names, source, parameters);
// otherwise a box says why and the slot is left as it was.
bool AssignToSlot(Fractal* fractal, FormulaSlot* slot, FormulaNode* entry, int target, int entryMark,
                  const char* wrongFormula)
{
    const char* text = EditorText();
    if (text == NULL || slot->holder == NULL)
        return false;
    // The trial runs in a compiler of its own: a refused formula leaves
    // nothing in the slot's.
    bool ok;
    int compiledType;
    {
        FormulaCompiler trial;
        trial.setKind(slot->holder->compiler->kind);
        ok = trial.compile(text, 0, -128, NULL, NULL, fractal, entry->nameText, target, NULL, false, false);
        compiledType = trial.subKind;
        trial.freeResults();
    }
    AssignmentVerdict verdict = JudgeAssignment(ok, compiledType, target, entry->int1, entryMark, wrongFormula);
    if (!verdict.accepted) {
        g_ErrorBox.Show(verdict.title, verdict.text);
        return false;
    }
    FormulaCompiler* compiler = slot->holder->compiler;
    ok = compiler->compile(text, 0, -128, NULL, NULL, fractal, entry->nameText, target, NULL, false, false);
    compiler->freeResults();
    fractal->StopCalculation();
    slot->SetNames(entry->parent != NULL ? entry->parent->nameText : "", entry->nameText,
                   entry->fileText != NULL ? entry->fileText : entry->nameText);
    slot->holder->SetSource(text);
    slot->holder->word = ok;
    return true;
}

void RecordAndRecalculate(Fractal* fractal, const char* format, const char* name)
{
    char undo[160];
    snprintf(undo, sizeof undo, format, name);
    AddUndoStep(fractal, undo);
    fractal->Recalculate();
}

}  // namespace

void AssignFormula(Fractal* fractal, bool keepValues)
{
    if (fractal == NULL)
        return;
    FormulaNode* entry = SelectedEntry(FORMULA_TREE_ITERATION, FNK_FORMULA);
    FormulaSlot* slot = FormulaSlotAt(fractal, FS_ITERATION);
    if (entry == NULL || slot == NULL)
        return;
    const FractalKind& kind = KindOf(fractal);
    const char* refusal =
        kind.formulaSubKind == SK_PLANE
            ? "This formula has not been written for fractal type \"Escapetime\".\nIt cannot be compiled for "
              "Escapetime and thus cannot\nbe assigned to an Escapetime fractal."
            : "This formula has not been written for fractal type \"Quaternion\".\nIt cannot be compiled for "
              "Quaternions and thus cannot\nbe assigned to a Quaternion.";
    if (!AssignToSlot(fractal, slot, entry, kind.formulaSubKind, kind.formulaEntryFlag, refusal))
        return;
    // Without Shift the formula's defaults also give MaxIter and the view.
    ApplyIterationFormulaDefaults(fractal, !keepValues, !keepValues);
    RefreshTypePage(fractal);
    RecordAndRecalculate(fractal, "New formula: %s", entry->nameText);
}

void AssignColoringFormula(Fractal* fractal, bool keepValues, int slotChoice)
{
    if (fractal == NULL)
        return;
    FormulaNode* entry = SelectedEntry(FORMULA_TREE_COLORING, FNK_COLORING);
    if (entry == NULL)
        return;
    // A type with an outside colouring takes the side the page shows; one
    // with a single colouring keeps it inside.
    bool inside = FormulaSlotAt(fractal, FS_OUTSIDE) == NULL || slotChoice == 3;
    FormulaSlot* slot = FormulaSlotAt(fractal, inside ? FS_INSIDE : FS_OUTSIDE);
    if (slot == NULL)
        return;
    int target = KindOf(fractal).formulaSubKind;
    bool plane = target == SK_PLANE;
    int mark = plane ? ENTRY_PLANE : ENTRY_QUATERNION;
    const char* refusal =
        plane ? "This formula has been written for fractal type \"Quaternion\".\nIt cannot be compiled for "
                "Escapetime and thus cannot\nbe assigned to an Escapetime fractal."
              : "This formula has been written for fractal type \"Escapetime\".\nIt cannot be compiled for "
                "Quaternions and thus cannot\nbe assigned to a Quaternion.";
    if (!AssignToSlot(fractal, slot, entry, target, mark, refusal))
        return;
    ApplyFormulaParameters(fractal, &slot->parameters, &slot->functions, slot->holder, keepValues ? 0 : 1);
    RefreshTypePage(fractal);
    RecordAndRecalculate(fractal, inside ? "Inside: %s" : "Outside: %s", entry->nameText);
}

const char* FormulaInfoTypeName(int dataType)
{
    switch (dataType) {
    case DT_COMPLEX: return "complex";
    case DT_REAL: return "real";
    case DT_INT: return "int";
    case DT_BOOL: return "bool";
    case DT_QUATERNION: return "quaternion";
    case DT_ARRAY: return "dynamic array";
    case DT_PREDEFINED_ARRAY: return "static array";
    case DT_COLOR: return "color";
    case DT_VECTOR: return "vector";
    default: return "Unknown";
    }
}

void ShowFormulaInfo(FormulaHolder* holder, FormulaInfo* info)
{
    *info = FormulaInfo();
    if (holder == NULL || !holder->word)
        return;
    FormulaCompiler* compiler = holder->compiler;
    int parameters = 0, variables = 0, constants = 0, all = 0;
    for (ListNode* n = compiler->symbols.GetHead(); n != NULL; n = n->next) {
        const FormulaSymbol* symbol = static_cast<const FormulaSymbol*>(n);
        all++;
        if (symbol->symbolClass == SYM_PARAMETER && symbol->readCount > 0)
            parameters++;
        else if (symbol->symbolClass == SYM_VARIABLE)
            variables++;
        else if (symbol->symbolClass == SYM_CONSTANT)
            constants++;
    }
    int functions = 0, bytes = 0;
    for (ListNode* n = compiler->functions.GetHead(); n != NULL; n = n->next) {
        const FormulaFunction* function = static_cast<const FormulaFunction*>(n);
        if (function->codeLength == FUNCTION_NOT_COMPILED)
            continue;
        functions++;
        bytes += (int)function->codeLength;
    }
    char symbols[64];
    snprintf(symbols, sizeof symbols, "%d / %d / %d", all, variables, constants);
    info->parameters = Format("%d", parameters);
    info->symbols = symbols;
    info->functions = Format("%d", functions);
    info->codeSize = Format("%d Bytes", bytes);
    for (ListNode* n = compiler->symbols.GetHead(); n != NULL; n = n->next) {
        const FormulaSymbol* symbol = static_cast<const FormulaSymbol*>(n);
        if (HiddenFromInfo(symbol))
            continue;
        info->rows.push_back({symbol->name, FormulaInfoTypeName(symbol->dataType), Format("%d", symbol->readCount),
                              Format("%d", symbol->writeCount)});
    }
}

bool FormulaTreeSelectionChanged(int controlId, ListNode* item)
{
    int tree = TreeIndex(controlId);
    if (tree < 0)
        return false;
    TakeEditorText(tree, s_Remembered[tree]);
    FormulaNode* node = static_cast<FormulaNode*>(item);
    if (node != NULL && s_Releasing != NULL && node->parent == s_Releasing)
        node = NULL;
    s_Remembered[tree] = node;
    RememberCompilerSelection(controlId, node);
    if (node == NULL)
        return true;
    if (!IsFormulaEntry(node) && node->kind != FNK_FILE)
        return true;
    // A file shows its comment; the editor now edits that file.
    g_FormulaEditorFiles[kTreeKinds[tree]] = node->kind == FNK_FILE ? node : NULL;
    ShowText(tree, node->entryText);
    if (IsFormulaEntry(node) && node->entryText != NULL)
        CompileAndShow(tree, node);
    return true;
}

bool FormulaTreeActivated(int controlId)
{
    if (controlId != FORMULA_TREE_TRANSFORMATION && controlId != FORMULA_BROWSER_TREE &&
        controlId != FORMULA_TREE_ITERATION && controlId != FORMULA_TREE_COLORING)
        return false;
    FormulaNode* selected = SelectedItem(controlId);
    if (selected == NULL)
        return true;
    if (controlId == FORMULA_TREE_ITERATION) {
        AssignFormula(CurrentFractal(), ShiftDown());
    } else if (controlId == FORMULA_TREE_COLORING) {
        AssignColoringFormula(CurrentFractal(), ShiftDown(), ColouringSlotShown());
    } else if (controlId == FORMULA_TREE_TRANSFORMATION) {
        AddTransformation(selected);
    } else if (controlId == FORMULA_BROWSER_TREE) {
        // The browser's item goes into its formula slot and the popup closes.
        if (selected->kind != FNK_FOLDER && selected->kind != FNK_FILE) {
            AssignFormulaToSlot(&g_FormulaBrowser, ShiftDown() ? 0 : 1, selected);
            g_FormulaBrowser.Close();
        }
    }
    return true;
}

void TakeFormulaEditorText(int controlId)
{
    int tree = TreeIndex(controlId);
    FormulaNode* node = tree >= 0 ? s_Remembered[tree] : NULL;
    if (node == NULL)
        return;
    TakeEditorText(tree, node);
    if (TreeItemView* view = g_FormulaTrees[kTreeKinds[tree]])
        view->UpdateItem(node);
}

void CompileFormulaTreeEntry(int controlId)
{
    int tree = TreeIndex(controlId);
    if (tree < 0 || !IsFormulaEntry(s_Remembered[tree]))
        return;
    TakeFormulaEditorText(controlId);
    FormulaNode* entry = s_Remembered[tree];
    if (entry->entryText != NULL)
        CompileAndShow(tree, entry);
    // A library reaches fractals through the formulas that import it, from
    // its file (written back when its entry took the editor's text); every
    // other entry goes into the fractals that use it, compiled or not, so
    // their pictures show what the user has just compiled.
    if (kTreeKinds[tree] != FK_LIBRARY)
        ReapplyEditedFormula(entry);
    SplitAppendedEntries(tree, entry);
}

FormulaNode* RememberedFormulaEntry(int controlId)
{
    int tree = TreeIndex(controlId);
    return tree >= 0 ? s_Remembered[tree] : NULL;
}

void ForgetFormulaTreeEntry(FormulaNode* node)
{
    for (FormulaNode*& remembered : s_Remembered)
        if (remembered == node)
            remembered = NULL;
}

void ReleaseFormulaFileEntries(FormulaNode* file)
{
    s_Releasing = file;
    for (int tree = 0; tree < 4; tree++)
        if (s_Remembered[tree] == file) {
            // The comment typed in the editor is written with the file.
            TakeEditorText(tree, file);
        } else if (IsFormulaEntry(s_Remembered[tree]) && s_Remembered[tree]->parent == file) {
            TakeEditorText(tree, s_Remembered[tree]);
            s_Remembered[tree] = NULL;
        }
}

void FinishFormulaFileRelease()
{
    s_Releasing = NULL;
}
