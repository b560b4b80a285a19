// The quaternion calculator on the fractal's calculation thread: the slice
// basis, the compiles (transformations per worker, then the colouring and
// the iteration formula into one data block), the binding of every worker's
// blocks, the workers' threads around the tile loop, and after a finished
// run the automatic values, the occlusion and shadow passes and the full
// recolouring. Workers are joined before anything they use is freed, and
// every wait reads the command word.
#include "fractals/quaternion/CalculateQuaternion.h"

#include <windows.h>
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <new>
#include <vector>

#include "calc/DisplayPalette.h"
#include "document/FormulaInstance.h"
#include "calc/Textures.h"
#include "document/FractalTask.h"
#include "calc/escapetime/EscapeTimeRun.h"
#include "calc/escapetime/PixelRoutine.h"
#include "calc/task/FractalThread.h"
#include "calc/task/Plot.h"
#include "calc/task/Reports.h"
#include "calc/task/TaskBuffers.h"
#include "calc/task/TaskHooks.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/ParameterTransfer.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/MemoryBudget.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"
#include "foundation/FailureReport.h"
#include "foundation/Guard.h"
#include "foundation/LogFile.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Services.h"
#include "foundation/Thread.h"
#include "fractals/quaternion/QuaternionCamera.h"
#include "fractals/quaternion/QuaternionCode.h"
#include "fractals/quaternion/QuaternionMarch.h"
#include "fractals/quaternion/QuaternionOcclusion.h"
#include "fractals/quaternion/QuaternionPost.h"
#include "fractals/quaternion/QuaternionProgress.h"
#include "fractals/quaternion/QuaternionRecolour.h"
#include "fractals/quaternion/QuaternionRun.h"
#include "fractals/quaternion/QuaternionShading.h"
#include "fractals/quaternion/QuaternionTiles.h"
#include "formulas/FormulaLookup.h"

// Read once per calculation, when CalculateQuaternion hands it to CalculationWorkers; a change
// made during a run does not alter the count that run has already taken.
int g_QuaternionWorkers = 0;
// Cleared at the start of each calculation. The ray and guess counts are added in CleanUp, after
// the workers have been stopped, so a run that fails in its compiles leaves them at zero.
QuaternionStatistics g_QuaternionStatistics = {0, 0, 0, 0};

int QuaternionWorkerCount(int processors, int injected)
{
    // The same index k addresses run->workers and task->workers throughout, so the two limits have
    // to be equal.
    static_assert((int)QUATERNION_MAX_WORKERS == (int)WORKER_SLOTS, "a worker a slot");
    return WorkersFor(processors, injected);
}

// Row 0 of the result is the slice normal at unit length; rows 1 to 3 are the r, i and j axes with
// their parts along the earlier rows taken out. A normal of (0,0,0,1) gives the rows (0,0,0,1),
// (1,0,0,0), (0,1,0,0), (0,0,1,0).
void BuildSliceBasis(double normalR, double normalI, double normalJ, double normalK, double basis[4][4])
{
    // a slice normal without k component would leave the rows below
    // dependent on the axes chosen as sources
    if (fabs(normalK) < 1e-7)
        normalK = 1e-8;
    // These four rows are independent exactly when normalK is not zero. With the normal (1,0,0,0),
    // k becomes 1e-8, row 1 is left with only (0,0,0,-1e-8), and scaling turns that into
    // (0,0,0,-1). A normal of all zeros ends up as (0,0,0,1).
    const double source[4][4] = {
        {normalR, normalI, normalJ, normalK}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    double u[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 4; ++c)
            u[i][c] = source[i][c];
        // classical Gram-Schmidt: dot products with the source row itself
        for (int j = 0; j < i; ++j) {
            // The rows of u are not yet of unit length, so each projection is divided by uu, the
            // squared length of row j. It cannot be left out unless the rows are normalised inside
            // this loop.
            double su = 0, uu = 0;
            for (int c = 0; c < 4; ++c) {
                su += source[i][c] * u[j][c];
                uu += u[j][c] * u[j][c];
            }
            for (int c = 0; c < 4; ++c)
                u[i][c] -= su / uu * u[j][c];
        }
    }
    for (int i = 0; i < 4; ++i) {
        double length = sqrt(u[i][0] * u[i][0] + u[i][1] * u[i][1] + u[i][2] * u[i][2] + u[i][3] * u[i][3]);
        for (int c = 0; c < 4; ++c) {
            double v = u[i][c] / length;
            // Rounding residue is set to an exact zero, so a slice along the axes gets clean
            // zeros. The row is not scaled again; a dropped component is below 1e-6 and changes
            // the squared length by less than 1e-12.
            basis[i][c] = fabs(v) < 1e-6 ? 0.0 : v;
        }
    }
}

namespace {

// The RESULT_ values are what CalculateQuaternion returns, with 0 for a finished run. The Driver's
// steps use the same codes, so a nonzero value can be handed straight up.
enum { SPARE = 3000, WRITEBACK_MS = 1500, RESULT_FAILED = 1, RESULT_MEMORY = 2, RESULT_STOPPED = 3 };

// The share of the march in a quaternion's progress, and where its last
// pass ends: the thread makes it 100 % once the run's time is taken, so
// that the title and the status bar say done only when the clock stops.
const double kMarchShare = 0.85;
const double kLastPassEnd = 0.99;

// Does nothing when the services have no log.
void Log(const char* text)
{
    if (LogFile* log = Services().log())
        log->Write(text);
}

// One calculation's set-up and end; the tile loop is the run's.
struct Driver {
    // CalculateQuaternion sets these pointers, the worker count and the size before the first
    // method is called. The Driver owns none of the objects: run is deleted by the finish lambda
    // there, which must come after the last use of the Driver.
    Fractal* fractal;
    FractalTask* task;
    QuaternionParameters* block;
    QuaternionRun* run;
    int workers;
    int width, height;
    // The parts hold functions taken out of the compiler, so the colouring's survive the compile
    // of the iteration formula. colouringSymbols is a copy that the iteration compile sees as
    // shared variables.
    NodeList colouringParts, colouringSymbols, formulaParts;
    // orbitFlag and numiterInLoop are true if either the colouring or the iteration formula needs
    // them. usesLastsqr comes from the iteration formula alone and directColour from the colouring
    // alone.
    bool orbitFlag = false, numiterInLoop = false, usesLastsqr = false, directColour = false;
    bool colouringCompiled = false;
    // the write-back lists: per worker the block bases and their snapshots
    std::vector<AlignedBuffer*> snapshots;
    // Entry k of each list belongs to worker k. TakeSnapshots fills all four together, and they
    // must stay in step.
    std::vector<uint8_t*> transformBases, transformShadows, formulaBases, formulaShadows;

    // The format must hold exactly one %s. Text beyond 199 characters is cut, and without an image
    // nothing is written.
    void Stamp(const char* format, const char* name)
    {
        if (!task->image3D)
            return;
        char text[200];
        snprintf(text, sizeof text, format, name);
        StampTextIntoImage(fractal, task->image3D, text, width, height);
    }

    // Frees the arrays the formulas of workers 0..count-1 allocated.
    void FreeArrays(int count)
    {
        // Needs the blocks still in place, because their base addresses are passed along with the
        // table. Calling it again is harmless: a table without data is skipped and the count is
        // simply zeroed once more.
        for (int k = 0; k < count; ++k) {
            WorkerSlot& w = task->workers[k];
            if (w.arrayTable && w.arrayTable->GetData()) {
                FreeArrays_Normal(w.arrayTable->GetData(), w.transformBlock->GetBase(), w.dataBlock->GetBase());
                // Emptied: the next calculation's blocks hold other
                // values at these places, which nothing may free.
                w.arrayTable->Reset(100);
            }
            w.arrayCount = 0;
        }
    }

    void FreeOrbitBuffers()
    {
        // orbitBuffer and ray.oldzBuffer are the same memory, so it is freed once and both
        // pointers are cleared. Workers that never got a buffer hold null, which free accepts.
        for (int k = 0; k < workers; ++k) {
            free(run->workers[k].orbitBuffer);
            run->workers[k].orbitBuffer = nullptr;
            run->workers[k].ray.oldzBuffer = nullptr;
        }
    }

    void DropCompiled()
    {
        // Covers both places where compiled pieces can be: results and symbols still in the
        // compiler, and the lists already taken from it.
        FormulaCompiler* c = task->formulaCompiler;
        c->freeResults();
        c->symbols.DeleteAllNodes();
        colouringParts.DeleteAllNodes();
        colouringSymbols.DeleteAllNodes();
        formulaParts.DeleteAllNodes();
    }

    // Steps of a failure after the compiles began: everything compiled is
    // dropped and every worker's arrays freed.
    int Fail(int result)
    {
        // Meant for failures after Transformations has succeeded, when every worker may own
        // arrays. It returns its argument so that a caller can clean up and leave in one
        // statement.
        DropCompiled();
        FreeArrays(workers);
        FreeOrbitBuffers();
        return result;
    }

    void PointExtraAt(int k)
    {
        // Passes the ray to the compiler and the transform assembly through a task field. Each
        // caller sets the field back to 0 as soon as that call returns, so the address is not left
        // behind.
        task->dataBlockExtra = (int)(intptr_t)&run->workers[k].ray;
    }

    int Transformations()
    {
        // The assembly is repeated for each worker because each has its own transform block and
        // array table to fill. The code goes to the one codeBuffer3, which all the rays share
        // afterwards.
        for (int k = 0; k < workers; ++k) {
            QuaternionRay& ray = run->workers[k].ray;
            memcpy(ray.basis, run->basis, sizeof ray.basis);
            ray.basePoint[0] = block->Base_r;
            ray.basePoint[1] = block->Base_i;
            ray.basePoint[2] = block->Base_j;
            ray.basePoint[3] = block->Base_k;
            PointExtraAt(k);
            int alphaUsed = 0;
            WorkerSlot& w = task->workers[k];
            int result = AssembleQuaternionTransforms(block, fractal, task->formulaCompiler, w.transformBlock,
                                                      task->codeBuffer3, &alphaUsed, w.arrayTable, &w.arrayCount);
            task->dataBlockExtra = 0;
            // 1 means the values did not fit in memory, any other positive result is a failure,
            // and -1 is a stop. Only the first cause found is stamped into the image.
            bool failed = result >= 1;
            if (result == 1)
                Stamp("%s", "Not enough memory");
            // Runs even when the assembly gave 0, since a transformation that did not compile or
            // was not found shows only in its own entry. Inactive entries cannot fail the
            // calculation.
            for (ListNode* n = block->transformations.GetHead(); n && !failed; n = n->next) {
                FormulaInstance* t = static_cast<FormulaInstance*>(n);
                if (!t->active)
                    continue;
                if (t->holder && t->holder->word == -1) {
                    Stamp("Cannot compile %s", t->foundName);
                    failed = true;
                } else if (FormulaNotFound(t->foundName)) {
                    Stamp("%s", t->foundName);
                    failed = true;
                }
            }
            bool stopped = result == -1 || CommandPending(task);
            if (stopped || failed) {
                // Workers after k have not been assembled yet, so only the first k + 1 are freed.
                // A stop outranks a failure in the code returned.
                FreeArrays(k + 1);
                // Values that could not be stored (an image's array beyond
                // memory) are the lack of memory they were said to be, as
                // for the iteration formula's own.
                return stopped ? RESULT_STOPPED : result == 1 ? RESULT_MEMORY : RESULT_FAILED;
            }
        }
        return 0;
    }

    // Reserves worker k's formula block and writes the compiled symbols and
    // the slot's parameters into it; false on a failure.
    bool StoreValues(int k, FormulaSlot& slot, int textureSlot)
    {
        FormulaCompiler* c = task->formulaCompiler;
        WorkerSlot& w = task->workers[k];
        // The block reaches in both directions from its base. dataBottom is negative, so it is
        // negated to give a size: -128 asks for 128 below the base. The upper side is never
        // smaller than the predefined area, even for a formula with little data of its own.
        int top = c->dataTop > PREDEFINED_AREA_SIZE ? c->dataTop : PREDEFINED_AREA_SIZE;
        w.dataBlock->Reserve(top, -c->dataBottom, SPARE, SPARE);
        // The base is read only after Reserve, and a null base is how a failed reservation shows.
        uint8_t* base = w.dataBlock->GetBase();
        if (!base)
            return false;
        if (storeSymbolValues(base, &c->symbols, w.arrayTable, &w.arrayCount, true, 2) != 0)
            return false;
        // The texture slot is 2 for the colouring and 1 for the iteration formula, the same
        // numbers that ReleaseTextureUser is called with before each compile.
        return storeParameterValues(base, &slot.parameters, &c->symbols, fractal, textureSlot, slot.holder, true, true) == 0;
    }

    // The colouring formula (a slot without text is allowed). 0 to go on.
    int Colouring(bool* transferFailed)
    {
        FormulaCompiler* c = task->formulaCompiler;
        FormulaSlot& slot = block->colouring;
        c->setKind(FK_COLORING);
        // Only the colouring step resets these limits. The iteration compile continues from where
        // they stand, so the two formulas get separate places in the one data block of each
        // worker. Resetting them there would make the formulas overlap.
        c->dataTop = 0;
        c->dataBottom = -128;
        ReleaseTextureUser(fractal, 2, slot.holder);
        colouringSymbols.DeleteAllNodes();
        // Without text the whole part is skipped: colouringCompiled stays false, the shared
        // symbols stay empty, and the iteration formula is compiled without them.
        if (slot.holder && slot.holder->GetSource()) {
            // The formula is compiled once, with worker 0's ray standing in for all; BindRays
            // later binds each worker's blocks to its own ray.
            PointExtraAt(0);
            c->setSharedVariables(nullptr);
            bool ok = c->compile(slot.holder->GetSource(), c->dataTop, c->dataBottom, &slot.parameters,
                                 &slot.functions, fractal, nullptr, SK_QUATERNION, nullptr, false, true);
            task->dataBlockExtra = 0;
            if (CommandPending(task))
                return Fail(RESULT_STOPPED);
            // The copy is taken now because the compiler's own symbols are replaced by the next
            // compile. If the outcome is a failure, Fail empties the copy again.
            FormulaCompiler::copySymbols(&c->symbols, &colouringSymbols, 2);
            if (int r = CompileOutcome(slot, ok); r >= 0)
                return r;
            // The functions have to be taken before freeResults below.
            c->takeFunctions(&colouringParts);
            orbitFlag = NamesOldz(slot.holder->GetSource());
            numiterInLoop = c->usageFlags[1] != 0;
            directColour = c->usageFlags[3] != 0;
            colouringCompiled = true;
            c->freeResults();
            // Each block takes the images of image parameters in full: a
            // stop is answered between them.
            for (int k = 0; k < workers && !*transferFailed && !CommandPending(task); ++k)
                if (!StoreValues(k, slot, 2))
                    *transferFailed = true;
        }
        // Also written when there is no colouring formula; directColour is then still false and a
        // mark left by an earlier calculation is cleared.
        task->insideColouringMark = directColour ? 1 : 0;
        PurgeUnusedTextures();
        return 0;
    }

    // Marks the slot's formula compiled or failed. A failure, or a formula
    // that was not found, stamps its text and gives the failure code;
    // -1 when the formula compiled.
    int CompileOutcome(FormulaSlot& slot, bool ok)
    {
        // The mark outlives this run. A holder with -1 makes Compile refuse an iteration formula
        // before compiling, and Transformations treat an active transformation as failed.
        slot.holder->word = ok ? 1 : -1;
        if (!ok) {
            Stamp("Cannot compile %s", slot.foundName);
            return Fail(RESULT_FAILED);
        }
        if (FormulaNotFound(slot.foundName)) {
            Stamp("%s", slot.foundName);
            return Fail(RESULT_FAILED);
        }
        return -1;
    }

    int Iteration(bool transferFailed)
    {
        // A lack of memory met while storing the colouring's values is passed in as transferFailed
        // and answered here, after the compile, where it outranks a stop.
        FormulaCompiler* c = task->formulaCompiler;
        FormulaSlot& slot = block->iteration;
        c->setKind(FK_ITERATION);
        PointExtraAt(0);
        ReleaseTextureUser(fractal, 1, slot.holder);
        c->setSharedVariables(&colouringSymbols);
        bool ok = c->compile(slot.holder->GetSource(), c->dataTop, c->dataBottom, &slot.parameters, &slot.functions,
                             fractal, nullptr, SK_QUATERNION, nullptr, false, true);
        // The compiler lets go of the shared list before its nodes are deleted two lines on; the
        // other order would leave it pointing at freed symbols.
        c->setSharedVariables(nullptr);
        task->dataBlockExtra = 0;
        colouringSymbols.DeleteAllNodes();
        if (CommandPending(task) || transferFailed) {
            if (transferFailed)
                ReportNotEnoughMemory(fractal);
            return Fail(transferFailed ? RESULT_MEMORY : RESULT_STOPPED);
        }
        if (int r = CompileOutcome(slot, ok); r >= 0)
            return r;
        orbitFlag = orbitFlag || NamesOldz(slot.holder->GetSource());
        numiterInLoop = numiterInLoop || c->usageFlags[1] != 0;
        usesLastsqr = c->usageFlags[0] != 0;
        // A layer stopped while its parent still read the old cells.
        if (!SetupOldzBuffer(fractal, task, 1))
            return Fail(RESULT_STOPPED);
        // The iteration compile has set this flag for its own formula only. The merged value is
        // put back so that a use found only in the colouring still counts.
        c->usageFlags[1] = numiterInLoop ? 1 : 0;

        // Each worker's orbit history, as the task's layout counts it.
        const TaskBlock orbitHistory = TaskLayoutOf(fractal)[TB_ORBIT_HISTORY];
        // One program is assembled for all workers from both formulas' parts, which can be deleted
        // straight after. What differs between workers is the data block, filled in the loop
        // below.
        c->takeFunctions(&formulaParts);
        QuaternionProgramInput input;
        input.orbit = orbitFlag;
        input.usesLastsqr = usesLastsqr;
        input.numiterInLoop = numiterInLoop;
        input.colouringCompiled = colouringCompiled && block->colouring.holder->word == 1;
        bool assembled = AssembleQuaternionProgram(task->codeBuffer, task->codeBuffer2, input, &formulaParts,
                                                   &colouringParts);
        colouringParts.DeleteAllNodes();
        formulaParts.DeleteAllNodes();
        bool failed = !assembled;
        // A stop ends the loop without setting failed, so it is not reported as a lack of memory;
        // the last line of the method answers it.
        for (int k = 0; k < workers && !failed && !CommandPending(task); ++k) {
            if (!StoreValues(k, slot, 1)) {
                failed = true;
                break;
            }
            // Has to follow StoreValues, which reserves the block this base belongs to.
            WriteSmallIntConstants(task->workers[k].dataBlock->GetBase());
            if (orbitFlag) {
                void* orbit = ZeroedBlock(orbitHistory);
                if (!orbit) {
                    failed = true;
                    break;
                }
                // The worker's orbitBuffer is the pointer that gets freed; the ray only borrows
                // it. Setting it at once lets Fail release the buffers of earlier workers when a
                // later one cannot be had.
                run->workers[k].orbitBuffer = orbit;
                run->workers[k].ray.oldzBuffer = orbit;
            }
        }
        c->freeResults();
        PurgeUnusedTextures();
        if (failed) {
            ReportNotEnoughMemory(fractal);
            return Fail(RESULT_MEMORY);
        }
        return CommandPending(task) ? Fail(RESULT_STOPPED) : 0;
    }

    // Everything from the compiles to the bound rays. 0 when the workers
    // can start, else the result.
    int Compile()
    {
        // Transformations has already freed its arrays when it fails, so its result is returned as
        // it is.
        int result = Transformations();
        if (result)
            return result;
        FormulaSlot& iteration = block->iteration;
        // The two checks here free the arrays directly instead of calling Fail, since neither
        // formula has been compiled and no orbit buffer exists yet.
        if (!iteration.holder || !iteration.holder->GetSource()) {
            FreeArrays(workers);
            return RESULT_FAILED;
        }
        if (iteration.holder->word == -1) {
            FreeArrays(workers);
            Stamp("Cannot compile %s", iteration.foundName);
            return RESULT_FAILED;
        }
        bool transferFailed = false;
        if ((result = Colouring(&transferFailed)) != 0)
            return result;
        if ((result = Iteration(transferFailed)) != 0)
            return result;
        task->formulaCompiler->symbols.DeleteAllNodes();
        return 0;
    }

    // Runs after Compile, when code and data are at their final addresses, and after the view
    // plane is in run, because corner and steps are copied from there.
    void BindRays()
    {
        double observer[3] = {block->Obs_x, block->Obs_y, block->Obs_z};
        double dir[3] = {block->Viewpoint_x - observer[0], block->Viewpoint_y - observer[1],
                         block->Viewpoint_z - observer[2]};
        // The length is kept as viewDistance before the direction is scaled to 1. An observer at
        // (0,0,5) looking at the origin gives the distance 5 and the direction (0,0,-1).
        double dist = sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        for (double& d : dir)
            d /= dist;
        for (int k = 0; k < workers; ++k) {
            WorkerSlot& slot = task->workers[k];
            QuaternionRay& ray = run->workers[k].ray;
            ray.transformCode = static_cast<const uint8_t*>(task->codeBuffer3->GetData());
            ray.colourCode = static_cast<const uint8_t*>(task->codeBuffer->GetData());
            ray.iterateCode = static_cast<const uint8_t*>(task->codeBuffer2->GetData());
            ray.formulaData = slot.dataBlock->GetBase();
            ray.transformData = slot.transformBlock->GetBase();
            ray.width = width;
            ray.height = height;
            ray.invalidCount = 0;
            memcpy(ray.stepX, run->stepX, sizeof ray.stepX);
            memcpy(ray.stepY, run->stepY, sizeof ray.stepY);
            memcpy(ray.corner, run->corner, sizeof ray.corner);
            memcpy(ray.observer, observer, sizeof ray.observer);
            memcpy(ray.viewDir, dir, sizeof ray.viewDir);
            ray.viewDistance = dist;
            ray.workerIndex = k;
            ray.directColour = directColour ? 1 : 0;
            // Both of the worker's blocks are bound to the same ray, so transformations and
            // formulas work on one set of variables.
            BindQuaternionVariables(fractal, block, ray.formulaData, &ray, nullptr);
            BindQuaternionVariables(fractal, block, ray.transformData, &ray, nullptr);
            // Stores the address itself, not the history, in the formula's data. The buffer must
            // therefore stay allocated until the worker has been stopped.
            if (ray.oldzBuffer)
                memcpy(ray.formulaData + QD_ORBIT_BUFFER, &ray.oldzBuffer, sizeof(void*));
            slot.fractal = fractal;
        }
    }

    bool TakeSnapshots()
    {
        // Called after BindRays and before the workers start, so the copies show the blocks as the
        // calculation begins with them.
        for (int k = 0; k < workers; ++k) {
            WorkerSlot& slot = task->workers[k];
            AlignedBuffer* t = new (std::nothrow) AlignedBuffer(*slot.transformBlock);
            AlignedBuffer* f = new (std::nothrow) AlignedBuffer(*slot.dataBlock);
            // Each copy is listed before the checks, so CleanUp deletes it even when its partner
            // could not be made.
            if (t)
                snapshots.push_back(t);
            if (f)
                snapshots.push_back(f);
            if (!t || !f || !t->GetBase() || !f->GetBase())
                return false;
            transformBases.push_back(slot.transformBlock->GetBase());
            transformShadows.push_back(t->GetBase());
            formulaBases.push_back(slot.dataBlock->GetBase());
            formulaShadows.push_back(f->GetBase());
        }
        // HandleWritebackParametersQuat is given no count; a null pointer closes each list.
        for (auto* list : {&transformBases, &transformShadows, &formulaBases, &formulaShadows})
            list->push_back(nullptr);
        return true;
    }

    void Writeback()
    {
        if (formulaBases.empty())
            return;
        HandleWritebackParametersQuat(transformBases.data(), transformShadows.data(), formulaBases.data(),
                                      formulaShadows.data(), (WPARAM)fractal, fractal);
    }

    // The tile loop's hook is a plain function pointer, so the Driver travels as its context.
    static void WritebackHook(void* context) { static_cast<Driver*>(context)->Writeback(); }

    // Call only after the workers are stopped, since it sums their counters and frees their
    // memory. The last Writeback must come before it: the shadow lists keep the addresses of the
    // snapshots deleted here.
    void CleanUp()
    {
        int invalid = 0;
        for (int k = 0; k < workers; ++k) {
            invalid += run->workers[k].ray.invalidCount;
            g_QuaternionStatistics.rays += run->workers[k].raysMarched;
            g_QuaternionStatistics.guessed += run->workers[k].pixelsGuessed;
        }
        Log("Stop thread: CheckInvalidOp");
        CheckInvalidOp(fractal, invalid);
        Log("Stop thread: FreeArrays_Normal");
        FreeArrays(workers);
        Log("Stop thread: OldzBuf");
        FreeOrbitBuffers();
        for (AlignedBuffer* b : snapshots)
            delete b;
        snapshots.clear();
        Log("free renderParts");
        FreeTileSchedule(run);
        Log("Finished cleaning up");
    }
};

bool TaskCanCalculate(FractalTask* t)
{
    // Collects the tests for buffers that the rest of the calculation uses without checking. Every
    // slot of the task is tested, not just those this run will use.
    if (!t->codeBuffer || !t->codeBuffer2 || !t->codeBuffer3 || !t->rowWorkBuffer || !t->workerDoneEvent ||
        !t->rowLock || !t->values || !t->flags || !t->imageBits || !t->image3D || !t->plane0->IsAllocated())
        return false;
    for (const WorkerSlot& w : t->workers)
        if (!w.dataBlock || !w.transformBlock || !w.arrayTable || !w.wakeEvent)
            return false;
    return true;
}

void RecolourGuarded(void* fractal)
{
    RecolourQuaternion(static_cast<Fractal*>(fractal));
}

}  // namespace

void RethinkQuat(Fractal* fractal)
{
    // A stop passes silently and other software exceptions are reported and logged. Neither
    // reaches the caller, so CalculateQuaternion still returns 0 when this last pass is cut short.
    DWORD code = RunGuarded(&RecolourGuarded, fractal, &IsSoftwareException);
    if (code == 0 || code == EXCEPTION_STOP_THREAD)
        return;
    char text[200];
    snprintf(text, sizeof text, "RethinkQuat Type=%d Name=%s", fractal->header->Type, fractal->HostName());
    ReportSoftwareFailure(code, text);
    Log(text);
}

int CalculateQuaternion(Fractal* fractal, int left, int top, int right, int bottom)
{
    FractalTask* task = fractal ? fractal->task : nullptr;
    if (!task || !fractal->typeParameters || fractal->header->Type != FT_QUATERNION)
        return RESULT_FAILED;
    QuaternionParameters* block = TypeParameters<QuaternionParameters>(fractal);
    PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
    g_QuaternionStatistics = {0, 0, 0, 0};
    if (!task->formulaCompiler)
        return RESULT_FAILED;
    QuaternionSurfaceCache* cache = QuaternionCacheOf(block);
    if (!TaskCanCalculate(task) || !cache) {
        ReportNotEnoughMemory(fractal);
        return RESULT_MEMORY;
    }

    // As many as the task's layout counts orbit histories for, unless a
    // tool asks for another count.
    int workers = CalculationWorkers(g_QuaternionWorkers);
    g_QuaternionStatistics.workers = workers;
    // What the cache holds belongs to the previous picture. Shadows are marked as still to do, and
    // -1 is a radius that no real occlusion setting matches.
    cache->shadowsPending = 1;
    cache->aoCacheRadius = -1.0;
    if (!block->AOEnabled && task->plane2->IsAllocated())
        task->plane2->Free();

    QuaternionRun* run = new (std::nothrow) QuaternionRun();
    QuaternionRenderState* preview = new (std::nothrow) QuaternionRenderState();
    if (!run || !preview) {
        delete run;
        delete preview;
        ReportNotEnoughMemory(fractal);
        return RESULT_MEMORY;
    }
    Driver d;
    d.fractal = fractal;
    d.task = task;
    d.block = block;
    d.run = run;
    d.workers = workers;
    d.width = fractal->header->Width;
    d.height = fractal->header->Height;
    run->fractal = fractal;
    run->task = task;
    run->block = block;
    run->workerCount = workers;
    run->width = d.width;
    run->height = d.height;
    run->left = left;
    run->top = top;
    run->right = right;
    run->bottom = bottom;
    run->hasTransforms = block->transformations.GetHead() != nullptr;
    run->preview = preview;
    BuildSliceBasis(block->Normal_r, block->Normal_i, block->Normal_j, block->Normal_k, run->basis);

    // The march makes most of the picture; the shading and colouring
    // passes after it the rest.
    BeginQuaternionPass(0.0, kMarchShare);
    // From here on every return must go through this lambda, which deletes run and preview and
    // gives progress its full range back. It frees none of the Driver's memory; that has to be
    // done first.
    auto finish = [&](int result) {
        BeginQuaternionPass(0.0, 1.0);
        delete preview;
        delete run;
        return result;
    };
    int result = d.Compile();
    if (result)
        return finish(result);
    // The Driver's flags are known only after both compiles, so they are copied into run now,
    // before any worker starts.
    run->orbitFlag = d.orbitFlag;
    run->numiterInLoop = d.numiterInLoop;
    run->directColour = d.directColour;

    ComputeViewPlane(block, d.width, d.height, run->corner, run->stepX, run->stepY);
    ComputePixelSteps(block, d.width, d.height, run->cornerCam, run->stepXCam, run->stepYCam);
    preview->fractal = fractal;
    PrepareCameraBasis(&preview->camera, block);
    PrepareLights(preview->lights, fractal, block);
    if (!BuildTileSchedule(run)) {
        // Compile succeeded, so arrays and orbit buffers exist and are released by hand. Snapshots
        // do not exist yet.
        d.FreeArrays(workers);
        d.FreeOrbitBuffers();
        ReportNotEnoughMemory(fractal);
        return finish(RESULT_MEMORY);
    }
    if (fractal->dither)
        ZeroDitherErrors(fractal);
    task->lastDisplayTick = GetTickCount();
    d.BindRays();
    bool aborted = !d.TakeSnapshots();
    if (aborted)
        ReportNotEnoughMemory(fractal);
    run->lastWriteback = GetTickCount();

    DWORD marchStart = GetTickCount();
    // Each stage runs only if the one before it succeeded. All failures from here on meet in
    // aborted, and the shared ending below still stops the workers and cleans up.
    if (!aborted)
        aborted = !StartQuaternionWorkers(run);
    if (!aborted) {
        QuaternionLoopHooks hooks;
        hooks.context = &d;
        hooks.writeback = &Driver::WritebackHook;
        aborted = !RunTileLoop(run, hooks);
    }
    if (aborted)
        run->aborted = 1;
    g_QuaternionStatistics.marchMs = GetTickCount() - marchStart;

    if (!aborted && task->window && !task->windowHidden)

        g_TaskHooks.drawImageRows(fractal, top, bottom);
    // Called for aborted runs too. Everything after it relies on no worker still writing to the
    // image, the blocks or the counters.
    StopQuaternionWorkers(run);
    if (!aborted && fractal->dither)
        ZeroDitherErrors(fractal);
    if (!aborted)
        ClearOpacityEdges(run);
    // a stopped run claims no completion
    if (!aborted)
        SetQuaternionProgress(task, 1.0);
    PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
    Log("Finished calculating Quaternion");
    if (!aborted && fractal->dither && task->image3D8) {
        Log("Dithering image");
        DitherImage(fractal, task->image3D, task->image3D8);
    }
    Log("About to stop threads");
    Log("Stop thread: HandleWritebackParameters");
    // Takes over the values changed since the loop's last write-back, while blocks and snapshots
    // are both still there.
    d.Writeback();
    d.CleanUp();
    if (aborted)
        return finish(RESULT_STOPPED);

    // Focus and fog are derived from the finished march and must be set before the passes below
    // colour the image with them.
    if (block->DOFAutoAdjust && block->DOFEnabled)
        AutoFocus(block, fractal, 1);
    if (block->FogAutoAdjust && block->FogEnabled)
        AutoAdjustFog(block, fractal, 1);
    // The three passes share 0.99 - 0.85 = 0.14, about 0.047 each, and so begin at 0.85, 0.897 and
    // 0.943.
    const double shadingShare = (kLastPassEnd - kMarchShare) / 3;
    BeginQuaternionPass(kMarchShare, shadingShare);
    Log("rendering ambient occlusion");
    RenderAmbientOcclusion(fractal);
    BeginQuaternionPass(kMarchShare + shadingShare, shadingShare);
    Log("rendering shadows");
    RenderShadows(fractal);
    BeginQuaternionPass(kMarchShare + 2 * shadingShare, shadingShare);
    Log("Adjusting colors");
    RethinkQuat(fractal);
    Log("Finished");
    return finish(0);
}

int CalculateQuaternionGuarded(Fractal* fractal, int left, int top, int right, int bottom)
{
    int result = RESULT_MEMORY;
    // If an exception ends the call, the assignment inside the lambda never happens and code is
    // not 0; result is therefore used only when code is 0.
    DWORD code = GuardedReport("CalculateQuaternion", true,
                               [&] { result = CalculateQuaternion(fractal, left, top, right, bottom); });
    // A run cut short inside a pass leaves the next recolouring the whole range.
    BeginQuaternionPass(0.0, 1.0);
    if (code == 0)
        return result;
    // the run was abandoned with its workers still marching: they are
    // stopped and joined before the task's buffers can go
    if (fractal && fractal->task)
        EndWorkersLeftRunning(fractal->task);
    // A stop raised as an exception gives the same code as one noticed by polling; any other
    // exception is returned as a lack of memory.
    return code == EXCEPTION_STOP_THREAD ? RESULT_STOPPED : RESULT_MEMORY;
}
