// The set-up of an escape-time calculation, everything before the first
// pixel: refactor modes, start pass, the view mapped from the arbitrary-
// precision corners, the transformations, the outside colouring, the inside
// colouring and the iteration formula compiled in this order into one
// shared runtime block, the decisions their usage imposes, the routine
// assembled and the values bound. A failure shows its text in the image.
#include "calc/escapetime/EscapeTimeRun.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "document/FormulaInstance.h"
#include "calc/Textures.h"
#include "document/FractalTask.h"
#include "calc/escapetime/PixelRoutine.h"
#include "calc/escapetime/PredefinedVariables.h"
#include "calc/escapetime/RenderJobRoad.h"
#include "calc/task/Plot.h"
#include "calc/task/Reports.h"
#include "calc/task/TaskBuffers.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/ParameterTransfer.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/MemoryBudget.h"
#include "foundation/Buffers.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "formulas/FormulaLookup.h"

namespace {

// Turns a fractal's settings and formula texts into a LineContext that a road can run row by row.
// SetUpEscapeTime keeps its state in a Setup object whose methods handle one stage each. The
// compiled programs are stacked in one block through the compiler's dataTop and dataBottom and see
// earlier variables through a shared list. Symmetry, opacity and oldz use are settled only after
// the iteration formula, so the buffers, orbit history and routine come after it. Memory failures
// while storing values are collected in a flag and tested later; other failures leave through
// Fail.
enum { BLOCK_SLACK = 3000 };

// The text stands in for the fractal. The stamp writes 24-bit pixels: an
// 8-bit image gets a third of its row length, so it never writes past it.
void ShowText(Fractal* f, const char* format, const char* name)
{
    FractalTask* task = f->task;
    char* text = g_EscapeTimeStatistics.shownText;
    // The name is passed as an argument, never as the format, so a percent sign in it does no
    // harm. The text is cut to fit shownText and is kept there even when the task has no image.
    snprintf(text, sizeof g_EscapeTimeStatistics.shownText, format, name);
    if (!task->imageBits)
        return;
    int stride = f->GetImageStride();
    // With a row length of 640 bytes an 8-bit image gets 213 stamp pixels, which fill 639 bytes.
    int width = f->header->DisplayDepth == 24 ? stride : stride / 3;
    StampTextIntoImage(f, task->imageBits, text, width, f->header->Height);
}

// Any command, a 3D redraw included, ends the set-up.
bool AnyCommandWaiting(FractalTask* task)
{
    return task->command != 0;
}

// What the compiles of one calculation make and the set-up releases.
struct SetupLists {
    NodeList shared;           // variables of the colourings compiled so far
    NodeList formulaPieces, outsidePieces, insidePieces;
    // Runs on every way out of SetUpEscapeTime, so the early returns need not empty these lists.
    // Some are emptied sooner as well, once their last user is done.
    ~SetupLists()
    {
        DeleteAllNodes(&shared);
        DeleteAllNodes(&formulaPieces);
        DeleteAllNodes(&outsidePieces);
        DeleteAllNodes(&insidePieces);
    }
};

// Appends copies of the symbols that are no constants and not yet in the
// list (the shared list keeps what the outside colouring put there).
void AppendSharedSymbols(const NodeList* from, NodeList* to)
{
    for (ListNode* n = from->GetHead(); n; n = n->next) {
        const FormulaSymbol* s = static_cast<const FormulaSymbol*>(n);
        if (s->symbolClass == SYM_CONSTANT || findNodeByName(to->GetHead(), s->name))
            continue;
        // The list gets its own copies, so deleting it leaves the compiler's symbols alone.
        FormulaSymbol* copy = new FormulaSymbol();
        s->copyTo(copy);
        to->Append(copy);
    }
}

bool ReadsSymbol(const FormulaCompiler* compiler, const char* name)
{
    const FormulaSymbol* s = static_cast<const FormulaSymbol*>(findNodeByName(compiler->symbols.GetHead(), name));
    // A symbol that is only assigned does not count as read, nor does one the formula lacks.
    return s && s->readCount > 0;
}

}  // namespace

namespace {

// The running state of the set-up.
struct Setup {
    EscapeTimeRun* run;
    Fractal* f;
    FractalTask* task;
    EscapetimeParameters* block;
    FormulaCompiler* compiler;
    SetupLists lists;
    // -1 means undecided. A colouring may force 0, and the iteration formula's own symmetry counts
    // only if nothing has.
    int symmetry = -1;
    // These are gathered over several compiles, so a need found in one formula is not lost when
    // the next one does not share it.
    int alphaUsed = 0, oldzUsed = 0, numiterUsed = 0, lastsqrUsed = 0;
    int insideDirect = 0, outsideDirect = 0;
    int memoryFailure = 0;
    int periodicity = 0;

    // Releases what the set-up made so far and returns the given result, so callers can leave with
    // one statement. The arrays are released only when both runtime blocks exist, since
    // FreeArrays_Normal is given the base of each.
    int Fail(int result)
    {
        if (compiler)
            DeleteAllNodes(&compiler->symbols);
        if (task->smallBuffer && task->varBlock && task->varBlock2)
            FreeArrays_Normal(task->smallBuffer->GetData(), task->varBlock2->GetBase(), task->varBlock->GetBase());
        free(run->orbit);
        run->orbit = nullptr;
        return result;
    }

    int NotEnoughMemory()
    {
        ReportNotEnoughMemory(f);
        ShowText(f, "%s", "Not enough memory");
        return Fail(2);
    }

    void ReserveMainBlock()
    {
        // The block is never smaller than the predefined variables' area, even if the formulas
        // need less. dataBottom is negative and is passed as a size: -128 asks for 128 bytes below
        // the base.
        int top = compiler->dataTop > PREDEFINED_AREA_SIZE ? compiler->dataTop : PREDEFINED_AREA_SIZE;
        task->varBlock->Reserve(top, -compiler->dataBottom, BLOCK_SLACK, BLOCK_SLACK);
        if (!task->varBlock->GetBase())
            memoryFailure = 1;
    }

    void StoreValues(FormulaSlot& slot, int textureSlot)
    {
        // Reserving comes first because the compile just done may have raised dataTop, and the
        // base is read afterwards, so it does not matter whether growing moved the block.
        ReserveMainBlock();
        uint8_t* base = task->varBlock->GetBase();
        if (!base)
            return;
        // A failure is only noted, and SetUpEscapeTime tests the flag after all compiles. Storing
        // happens here because the next compile works on the same compiler symbols.
        if (storeSymbolValues(base, &compiler->symbols, task->smallBuffer, &run->arrayPairs, true, 2) != 0)
            memoryFailure = 1;
        if (storeParameterValues(base, &slot.parameters, &compiler->symbols, f, textureSlot, slot.holder, true,
                                 true) != 0)
            memoryFailure = 1;
    }

    // Marks the slot's text compiled (1) or failed (-1, never compiled
    // again until it changes); a failure or a formula that was not found
    // shows its text and ends the set-up with 1. 0 to go on.
    int CompileOutcome(FormulaSlot& slot, bool ok)
    {
        slot.holder->word = ok ? 1 : -1;
        if (!ok) {
            ShowText(f, "Cannot compile %s", slot.foundName);
            return Fail(1);
        }
        // A formula that was not found can still compile, so the name is tested even after
        // success; in that case foundName itself is the message.
        if (FormulaNotFound(slot.foundName)) {
            ShowText(f, "%s", slot.foundName);
            return Fail(1);
        }
        return 0;
    }

    // Compiles one colouring slot (steps of the outside and the inside
    // colouring). 0 to go on, else the result.
    int CompileColouring(FormulaSlot& slot, int textureSlot, bool inside)
    {
        compiler->setKind2(FK_COLORING, inside ? 1 : 0);
        ReleaseTextureUser(f, textureSlot, slot.holder);
        // The outside colouring starts the shared block afresh. The inside colouring and the
        // iteration formula go on from where the previous compile left dataTop and dataBottom, so
        // the outside has to come first.
        if (!inside) {
            compiler->dataTop = 0;
            compiler->dataBottom = -128;
            DeleteAllNodes(&lists.shared);
        }
        // An empty colouring slot is no error. It leaves the symmetry and usage flags alone, and
        // an empty outside slot has still reset the block limits for the compiles that follow.
        if (!slot.holder || !slot.holder->text) {
            PurgeUnusedTextures();
            return 0;
        }
        compiler->setSharedVariables(inside ? &lists.shared : nullptr);
        bool ok = compiler->compile(slot.holder->text, compiler->dataTop, compiler->dataBottom, &slot.parameters,
                                    &slot.functions, f, slot.foundName, SK_PLANE, nullptr, false, false);
        compiler->setSharedVariables(nullptr);
        // Tested before CompileOutcome, so a compile that ends without success while a command
        // waits does not mark the text as failed.
        if (AnyCommandWaiting(task))
            return Fail(3);
        if (inside)
            AppendSharedSymbols(&compiler->symbols, &lists.shared);
        else
            FormulaCompiler::copySymbols(&compiler->symbols, &lists.shared, 2);
        if (int failed = CompileOutcome(slot, ok))
            return failed;
        // With symmetry a pixel may be calculated at its mirror point, and a colouring that reads
        // z would then see the mirror point's z.
        if (ReadsSymbol(compiler, "z"))
            symmetry = 0;
        oldzUsed |= NamesOldz(slot.holder->text);
        numiterUsed |= compiler->usageFlags[1] != 0;
        alphaUsed |= compiler->usageFlags[2] != 0;
        bool direct = compiler->usageFlags[3] != 0;
        // A colouring that writes the pixel colour itself counts as using opacity, whatever its
        // own flag says.
        if (direct)
            alphaUsed = 1;
        if (inside) {
            insideDirect = direct;
            task->insideColouringMark = direct;
        } else {
            outsideDirect = direct;
            task->outsideColouringMark = direct;
        }
        // The pieces move to a list that lives until the routine is assembled; they have to be
        // taken before freeResults.
        compiler->takeFunctions(inside ? &lists.insidePieces : &lists.outsidePieces);
        compiler->freeResults();
        StoreValues(slot, textureSlot);
        PurgeUnusedTextures();
        return 0;
    }

    // The transformations: a chain out of memory, or the first enabled
    // instance that failed or was not found, ends the set-up.
    int Transformations()
    {
        int result = AssembleTransformChain(block, task, &alphaUsed, &run->arrayPairs);
        // Lack of memory for the chain ends with 1, not with the 2 of the later memory failures.
        if (result == 1) {
            ShowText(f, "%s", "Not enough memory");
            return Fail(1);
        }
        for (ListNode* n = block->transformations.GetHead(); n; n = n->next) {
            FormulaInstance* t = static_cast<FormulaInstance*>(n);
            // A disabled instance may have a broken or missing formula without stopping the
            // calculation.
            if (!t->active)
                continue;
            if (t->holder && t->holder->word == -1) {
                ShowText(f, "Cannot compile %s", t->foundName);
                return Fail(1);
            }
            if (FormulaNotFound(t->foundName)) {
                ShowText(f, "%s", t->foundName);
                return Fail(1);
            }
        }
        return 0;
    }

    // Compiled last, so it sees the variables of both colourings. The caller must have checked
    // that the slot has a holder with text, and it takes the compiled pieces afterwards.
    int Formula()
    {
        FormulaSlot& slot = block->iteration;
        ReleaseTextureUser(f, 1, slot.holder);
        compiler->setKind(FK_ITERATION);
        compiler->setSharedVariables(&lists.shared);
        bool ok = compiler->compile(slot.holder->text, compiler->dataTop, compiler->dataBottom, &slot.parameters,
                                    &slot.functions, f, slot.foundName, SK_PLANE, nullptr, false, false);
        compiler->setSharedVariables(nullptr);
        if (AnyCommandWaiting(task))
            return Fail(3);
        // The iteration formula is the last reader of the shared variables.
        DeleteAllNodes(&lists.shared);
        if (int failed = CompileOutcome(slot, ok))
            return failed;
        oldzUsed |= NamesOldz(slot.holder->text);
        numiterUsed |= compiler->usageFlags[1] != 0;
        lastsqrUsed = compiler->usageFlags[0] != 0;
        // A formula that never reads z turns the periodicity check off, whatever level the user
        // set.
        if (!ReadsSymbol(compiler, "z"))
            periodicity = 0;
        if (symmetry == -1)
            symmetry = compiler->symmetry > 0 ? compiler->symmetry : 0;
        // A view with an Angle gets no symmetry, even if the formula declares one.
        if (block->Angle != 0.0)
            symmetry = 0;
        alphaUsed |= compiler->usageFlags[2] != 0;
        return 0;
    }
};

bool AnyAlphaBelowOpaque(const Fractal* f)
{
    // One entry below 255 is enough to make opacity count as used before any formula is looked at.
    for (int i = 0; i < ALPHA_TABLE_SIZE; ++i)
        if (f->alphaChannel.alphaTable[i] < 255)
            return true;
    return false;
}

// Supersampling factor of a render job with anti-aliasing, else 1.
double SupersamplingFactor(const Fractal* f)
{
    // The factor divides the steps in MapView: a factor of 3 on a width of 640 spreads the same
    // view over 1920 columns.
    int threeByThree = 0, depth = 0;
    if (RenderJobAntiAliasing(f, &threeByThree, &depth))
        return AntiAliasingScale(threeByThree, depth);
    return 1.0;
}

void MapView(EscapeTimeRun* run, double s)
{
    Fractal* f = run->fractal;
    BigNumber x[3], y[3];
    f->GetViewCorners(x, y);
    // The corners run along the top edge from 0 to 1 and down to 2, and the fourth corner
    // completes the parallelogram, also for a rotated or skewed view. Corners (-2, 1), (2, 1) and
    // (2, -1) give the origin (-2, -1); with 400 columns and factor 1 the column step is 4 / 400 =
    // 0.01.
    BigNumber originRe = x[0] + x[2] - x[1];
    BigNumber originIm = y[0] + y[2] - y[1];
    LineContext& c = run->context;
    c.origin[0] = originRe.ToExtended();
    c.origin[1] = originIm.ToExtended();
    double across = f->header->Width * s, up = f->header->Height * s;
    // Subtracting before the conversion matters in deep zooms, where the corners agree in all the
    // digits a double can hold and their difference would become 0.
    c.columnStep[0] = (x[1] - x[0]).ToDouble() / across;
    c.columnStep[1] = (y[1] - y[0]).ToDouble() / across;
    c.rowStep[0] = (x[1] - x[2]).ToDouble() / up;
    c.rowStep[1] = (y[1] - y[2]).ToDouble() / up;
}

}  // namespace

int RefactorMode(const char* name, const NodeList* parameters, bool inside)
{
    static const char* const kOutside[] = {"Refactor_JulMand24_O", "Refactor_JulMand8_O", "compBif", "compLyap"};
    static const char* const kInside[] = {"Refactor_JulMand24_I", "Refactor_JulMand8_I", "compBif", "compLyap"};
    const char* const* names = inside ? kInside : kOutside;
    bool refactoring = false;
    // A null name matches nothing and gives mode 0.
    for (int i = 0; i < 4 && name; ++i)
        refactoring |= strcmp(name, names[i]) == 0;
    if (!refactoring)
        return 0;
    const FormulaSymbol* smooth =
        parameters ? static_cast<const FormulaSymbol*>(findNodeByName(parameters->GetHead(), "smooth")) : nullptr;
    if (!smooth)
        return 1;
    double v = smooth->value[0];
    // v != v is true only for NaN. A smooth of 0.5 gives 2 and 0.25 gives 1.
    return (v >= 0.5 || v != v) ? 2 : 1;
}

int SetUpEscapeTime(EscapeTimeRun* run)
{
    Fractal* f = run->fractal;
    FractalTask* task = f->task;
    EscapetimeParameters* block = run->block;
    PostToMainFrame(UM_PROGRESS, reinterpret_cast<WPARAM>(f), 0);

    block->refactorOutside = RefactorMode(block->outside.entryName, &block->outside.parameters, false);
    block->refactorInside = RefactorMode(block->inside.entryName, &block->inside.parameters, true);
    run->startPass = StartPass(task->lastCalculateCommand, task->passLimit, block->Passes);
    MapView(run, SupersamplingFactor(f));

    Setup s;
    s.run = run;
    s.f = f;
    s.task = task;
    s.block = block;
    s.compiler = task->formulaCompiler;
    s.alphaUsed = AnyAlphaBelowOpaque(f) ? 1 : 0;
    s.periodicity = block->Periodicity;
    // Nothing has been made yet, so this returns without Fail.
    if (!s.compiler || !task->varBlock || !task->smallBuffer)
        return 1;
    // Both start empty before the transformations, because the chain and the formulas after it
    // count their arrays in the same pair counter.
    task->smallBuffer->Reset(100);
    run->arrayPairs = 0;

    int result = s.Transformations();
    if (result)
        return result;
    if (AnyCommandWaiting(task))
        return s.Fail(3);
    FormulaHolder* holder = block->iteration.holder;
    if (!holder || !holder->text)
        return s.Fail(1);
    // A text that failed before is not compiled again. Testing it here also spares the colourings'
    // compiles.
    if (holder->word == -1) {
        ShowText(f, "Cannot compile %s", block->iteration.foundName);
        return s.Fail(1);
    }
    if ((result = s.CompileColouring(block->outside, 2, false)) != 0)
        return result;
    if ((result = s.CompileColouring(block->inside, 3, true)) != 0)
        return result;
    if ((result = s.Formula()) != 0)
        return result;

    // A layer stopped while its parent still read the old cells.
    if (!SetupOldzBuffer(f, task, s.alphaUsed))
        return s.Fail(3);
    // Catches the failures noted while the colourings stored their values.
    if (s.memoryFailure)
        return s.NotEnoughMemory();

    // Reserved again because the iteration formula may have raised dataTop since the colourings.
    s.ReserveMainBlock();
    if (s.oldzUsed) {
        // Allocated only if some formula names oldz. Fail releases it when the set-up breaks off,
        // Finish after a calculation.
        run->orbit = ZeroedBlock(TaskLayoutOf(f)[TB_ORBIT_HISTORY]);
        if (!run->orbit)
            return s.NotEnoughMemory();
    }
    s.compiler->takeFunctions(&s.lists.formulaPieces);
    // The compiler's flag covers the iteration formula alone; this widens it to a use in either
    // colouring.
    s.compiler->usageFlags[1] = s.numiterUsed;
    const int32_t usage[2] = {s.lastsqrUsed, s.numiterUsed};
    bool assembled = AssemblePixelRoutine(task, block, s.oldzUsed, usage, &s.lists.formulaPieces,
                                          &s.lists.outsidePieces, &s.lists.insidePieces);
    DeleteAllNodes(&s.lists.formulaPieces);
    DeleteAllNodes(&s.lists.outsidePieces);
    DeleteAllNodes(&s.lists.insidePieces);
    s.compiler->freeResults();
    // Also catches a failed ReserveMainBlock above, whose flag has not been tested since.
    if (!assembled || !task->varBlock->GetBase())
        return s.NotEnoughMemory();

    LineContext& c = run->context;
    int saveCount = 4;
    double tolerance = 0;
    ComputePeriodicityParameters(block->MaxIter, c.columnStep[0], c.columnStep[1], c.rowStep[0], c.rowStep[1],
                                 s.periodicity, &saveCount, &tolerance);

    // Read after the last reserve and the assembly, since the pointers kept in the context must
    // stay valid for the whole calculation.
    uint8_t* base = task->varBlock->GetBase();
    if (storeSymbolValues(base, &s.compiler->symbols, task->smallBuffer, &run->arrayPairs, true, 2) != 0)
        s.memoryFailure = 1;
    WriteSmallIntConstants(base);
    if (storeParameterValues(base, &block->iteration.parameters, &s.compiler->symbols, f, 1, block->iteration.holder,
                             true, true) != 0)
        s.memoryFailure = 1;
    // Both store calls above look up the symbols, so they can go only now.
    DeleteAllNodes(&s.compiler->symbols);
    PurgeUnusedTextures();
    if (s.memoryFailure)
        return s.NotEnoughMemory();

    BindPredefinedVariables(f, block, base, nullptr);
    // The transformation chain runs on its own block, so it needs its own copy of the predefined
    // variables.
    if (task->varBlock2 && task->varBlock2->GetBase())
        BindPredefinedVariables(f, block, task->varBlock2->GetBase(), nullptr);

    run->progressTotal = ProgressTotal(run->startPass, f->header->Height, run->x0, run->y0, run->x1, run->y1);
    void* orbit = run->orbit;
    // Four bytes are a whole pointer in a 32-bit build. Without oldz the slot gets null.
    memcpy(base + RT_ORBIT_BUFFER, &orbit, 4);

    // The row number and the value, flag and cell pointers are not set here; on the interactive
    // road CalculateRow sets them for each row.
    c.fractal = f;
    c.x0 = run->x0;
    c.x1 = run->x1;
    c.height = f->header->Height;
    c.step = 1;
    c.pixelCounter = 0;
    c.invalidCounter = 0;
    c.mainBlock = base;
    c.chainBlock = task->varBlock2 ? task->varBlock2->GetBase() : nullptr;
    c.periodicityLevel = s.periodicity;
    c.startThreshold = FirstStartThreshold(block->MaxIter, s.periodicity);
    // Sum and count start as if one pixel had already escaped at 100, so the count is not 0 at the
    // first pixel.
    c.escapeSum = 100;
    c.escapeCount = 1;
    c.tolerance = (float)tolerance;
    c.saveCount = saveCount;
    // A save count of 4 gives 9, and 5 gives 11.
    c.mask = 2 * saveCount + 1;
    c.symmetry = s.symmetry < 0 ? 0 : s.symmetry;
    c.maxiter = block->MaxIter;
    c.insideDirect = s.insideDirect;
    c.outsideDirect = s.outsideDirect;
    c.routine = task->codeBuffer->GetData();
    // A chain without an active transformation does nothing: it is not called.
    int transformations = 0;
    for (ListNode* n = block->transformations.GetHead(); n; n = n->next) {
        const FormulaInstance* t = static_cast<FormulaInstance*>(n);
        transformations += t->active && t->holder ? 1 : 0;
    }
    c.chain = task->codeBuffer3 && transformations ? task->codeBuffer3->GetData() : nullptr;
    c.readsRandom = s.compiler->randomRead;
    c.evaluations = 0;
    TakeColouringSettings(&c, block);
    return 0;
}
