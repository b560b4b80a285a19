// Reports of the calculation thread (invalid results, lack of memory), the
// release of the arrays compiled formulas allocate, and the opacity cells
// a layered parent composes its layers from.
#include "calc/task/Reports.h"
#include "calc/task/LayerCellHold.h"
#include <stdio.h>
#include <stdint.h>
#include <string.h>
#include <string>
#include "foundation/Messages.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "document/AttractorFormula.h"
#include "document/FormulaInstance.h"
#include "document/FormulaSlot.h"
#include "document/FractalKinds.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "document/Layers.h"
#include "document/MemoryBudget.h"
#include "files/image/ImageRead.h"
#include "formulas/FormulaLookup.h"

namespace {

bool IsLayer(const Fractal* f)
{
    return f->baseFractal != nullptr && f->baseFractal != f;
}

// The first line of a report: "Fractal "B" <what>", "Layer "A" of Fractal
// "B" <what>" for a layer of it. A layer further down is named by its place
// in the fractal of its entry, as a finished calculation's failure names it
// ("Layer 2.1 ("A") of Fractal "B""): the layered layers between have
// captions of their own, and two of them may share one.
void FirstLine(char* out, size_t size, Fractal* f, const char* what)
{
    int depth = 0;
    const Fractal* entry = IsLayer(f) ? OutermostFractal(f, &depth) : f;
    std::string place;
    if (depth >= 2)
        ForEachLayerFractalInOrder(entry, [&](Fractal* layer, const std::string& at) {
            if (layer == f)
                place = at;
        });
    if (!place.empty())
        snprintf(out, size, "Layer %s (\"%s\") of Fractal \"%s\" %s", place.c_str(), f->name, entry->name, what);
    else if (IsLayer(f))
        snprintf(out, size, "Layer \"%s\" of Fractal \"%s\" %s", f->name, f->baseFractal->name, what);
    else
        snprintf(out, size, "Fractal \"%s\" %s", f->name, what);
}

// The layered parent that composes its image from a layer's opacity
// cells. It is held whether its task is open yet or not: a parent whose
// thread reads nothing during the hold is neither kept waiting by it nor
// restarted after it.
Fractal* ComposingParent(const Fractal* f)
{
    return IsLayer(f) ? f->baseFractal : nullptr;
}

const char* FormulaName(const char* found, const char* entry)
{
    return found[0] && !FormulaNotFound(found) ? found : entry;
}

// The formula of the fractal whose holder is key, as a user knows it:
// "transformation "Shift"", "outside colouring "Smooth"".
std::string FormulaWithHolder(const Fractal* f, const void* key)
{
    auto named = [](const char* role, const char* name) { return std::string(role) + " \"" + name + "\""; };
    if (NodeList* transformations = TransformationList(f))
        for (ListNode* n = transformations->GetHead(); n; n = n->next) {
            const FormulaInstance* t = static_cast<const FormulaInstance*>(n);
            if (t->holder == key)
                return named("transformation", FormulaName(t->foundName, t->entryName));
        }
    if (NodeList* maps = FormulaMapList(f))
        for (ListNode* m = maps->GetHead(); m; m = m->next)
            for (ListNode* n = static_cast<AttractorFormula*>(m)->transformations.GetHead(); n; n = n->next) {
                const AttractorTransformation* t = static_cast<const AttractorTransformation*>(n);
                if (t->holder == key)
                    return named("formula", FormulaName(t->foundName, t->entryName));
            }
    // A type with one colouring keeps it at the inside place.
    const bool twoColourings = FormulaSlotAt(f, FS_OUTSIDE) != nullptr;
    const struct {
        int place;
        const char* role;
    } places[] = {{FS_ITERATION, "formula"},
                  {FS_INSIDE, twoColourings ? "inside colouring" : "colouring"},
                  {FS_OUTSIDE, "outside colouring"}};
    for (const auto& p : places) {
        const FormulaSlot* slot = FormulaSlotAt(f, p.place);
        if (slot && slot->holder == key)
            return named(p.role, FormulaName(slot->foundName, slot->entryName));
    }
    return "formula";
}

// A file name short enough for a line of the message list: a name of
// hundreds of characters keeps its start and its end.
std::string ShownFileName(const char* name)
{
    const size_t most = 160, head = 100, tail = 40;
    size_t length = strlen(name);
    if (length <= most)
        return name;
    return std::string(name, head) + "..." + std::string(name + length - tail) + " (" + std::to_string(length) +
           " characters)";
}

}  // namespace

void ReportUnreadableImage(Fractal* fractal, const void* key, const char* parameter, const char* fileName,
                           int error, bool blackPixel)
{
    std::string what = "cannot read the image of parameter \"" + std::string(parameter) + "\" of its " +
                       FormulaWithHolder(fractal, key) + (blackPixel ? ":" : " whole:");
    char first[400];
    FirstLine(first, sizeof first, fractal, what.c_str());
    std::string second = "\"" + ShownFileName(fileName ? fileName : "") + "\": " + ImageReadErrorText(error) +
                         (blackPixel ? ". A black pixel stands in for the image."
                                     : ". What could be read is used; the rest of the picture is grey.");
    PostThreadMessageText(fractal, first, second.c_str(), MSG_ERROR);
}

void CheckInvalidOp(Fractal* fractal, int count)
{
    if (count == 0)
        return;
    double cells = (double)fractal->GetBufferWidth() * fractal->header->Height;
    double percent = cells > 0 ? count * 100.0 / cells : 100.0;
    if (percent > 100.0)
        percent = 100.0;
    char first[200], second[200];
    FirstLine(first, sizeof first, fractal, "may be the result of arithmetic exceptions");
    snprintf(second, sizeof second, "The calculation function produced invalid results for at least %d pixels (%.1f %%).",
             count, percent);
    const char* lines[] = {first, second, nullptr};
    AddMessage(lines, MSG_WARNING, 0, 0, 0, 0, 0, 0, false);
    PostToMainFrame(UM_NEW_MESSAGE, 0, 0);
}

void ReportNotEnoughMemory(Fractal* fractal)
{
    char first[200];
    FirstLine(first, sizeof first, fractal, "cannot be calculated:");
    PostThreadMessageText(fractal, first, "Not enough memory available in order to initialize the arrays.", MSG_ERROR);
}

void ReportMissingFormula(Fractal* fractal, const char* kind, const char* formulaName)
{
    char first[200], second[300];
    FirstLine(first, sizeof first, fractal, "cannot be calculated:");
    snprintf(second, sizeof second, "The %s formula \"%s\" is not loaded.", kind, formulaName);
    PostThreadMessageText(fractal, first, second, MSG_ERROR);
}

void FreeArrays_Normal(const void* arrayTable, void* firstBlock, void* secondBlock)
{
    if (!arrayTable)
        return;
    const int32_t* entry = static_cast<const int32_t*>(arrayTable);
    for (; entry[0] > 0; entry += 2) {
        char* block = entry[0] == 1 ? static_cast<char*>(firstBlock)
                    : entry[0] == 2 ? static_cast<char*>(secondBlock) : nullptr;
        if (!block)
            continue;
        void** slot = reinterpret_cast<void**>(block + entry[1]);
        void* memory = *slot;
        *slot = nullptr;
        if (memory)
            VirtualFree(memory, 0, MEM_RELEASE);
    }
}

bool SetupOldzBuffer(Fractal* fractal, FractalTask* task, int on)
{
    Array2D* cells = task->oldz;
    if (!on) {
        if (cells->IsAllocated())
            cells->Free();
        task->oldzRows = task->oldzRows2 = 0;
        return true;
    }
    const bool stale = cells->IsAllocated() && (task->oldzRows != cells->width || task->oldzRows2 != cells->height);
    if (!stale && cells->IsAllocated())
        return true;
    // The parent's thread leaves the cells alone until the hold ends; a
    // layer stopped while it waits for that ends its work as stopped.
    LayerCellHold hold(ComposingParent(fractal));
    if (!hold.WaitForReader(fractal))
        return false;
    if (stale)
        cells->Free();
    // The open estimate counts the cells by the same row.
    const TaskBlock block = TaskLayoutOf(fractal)[TB_OPACITY_CELLS];
    if (cells->Allocate((int)block.count1, (int)block.count2, (int)block.cellSize)) {
        task->oldzRows = cells->width;
        task->oldzRows2 = cells->height;
    } else {
        task->oldzRows = task->oldzRows2 = 0;
    }
    return true;
}
