// Expands an L-system on the calculation thread. The formula is copied
// under the formulas' lock first; the expansion keeps its levels on a heap
// stack instead of recursing, so MaxIter in the hundred thousands cannot
// overflow the thread's stack. The stack is sized from the rules before it
// starts (bounded), and it polls the command word per character; each
// character costs the same whatever the length of its text.
#include "fractals/lsystem/LSystemCalculator.h"

#include <algorithm>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <new>
#include <vector>

#include "document/FractalTask.h"
#include "calc/layers/LayeredCalculation.h"
#include "calc/task/FractalThread.h"
#include "calc/task/Plot.h"
#include "calc/task/Reports.h"
#include "calc/task/TaskHooks.h"
#include "document/Fractal.h"
#include "document/PlainBlocks.h"
#include "document/TypeParameters.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Thread.h"
#include "document/lsystem/LSystemFormula.h"
#include "fractals/lsystem/LSystemTurtle.h"

namespace {

char* CopyOrEmpty(const char* text)
{
    size_t n = text ? strlen(text) : 0;
    char* copy = (char*)malloc(n + 1);
    if (copy) {
        if (n)
            memcpy(copy, text, n);
        copy[n] = 0;
    }
    return copy;
}

// Copies the formula named name (ignoring case) under the lock; false when
// there is none.
bool CopyFormula(const char* name, LSystemCopy* copy)
{
    memset(copy, 0, sizeof(*copy));
    g_LSystemFormulasLock.Lock();
    const LSystemFormula* f = static_cast<const LSystemFormula*>(g_LSystemFormulas.FindNoCase(name));
    if (f) {
        copy->axiom = CopyOrEmpty(f->axiom);
        copy->angleDivisor = f->angleDivisor;
        for (const ListNode* n = f->rules.GetHead(); n; n = n->next) {
            const LSystemRule* r = static_cast<const LSystemRule*>(n);
            unsigned char s = (unsigned char)r->symbol;
            if (!copy->rules[s]) {
                copy->rules[s] = CopyOrEmpty(r->replacement);
                copy->ruleLength[s] = copy->rules[s] ? (int)strlen(copy->rules[s]) : 0;
            }
        }
    }
    g_LSystemFormulasLock.Unlock();
    return f != nullptr;
}

void FreeCopy(LSystemCopy* copy)
{
    free(copy->axiom);
    for (char* r : copy->rules)
        free(r);
}

// The image as the window shows it; the rows are redrawn through the
// application's hook (nothing without a window).
void ShowImage(Fractal* fractal)
{
    if (fractal->task->window)

        g_TaskHooks.drawImageRows(fractal, 0, fractal->header->Height - 1);
}

// The share of the expanded string drawn so far, for the window's caption.
void ShowProgress(Fractal* fractal, double share)
{
    fractal->task->progress = share < 1.0 ? share : 1.0;
    PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
}

// 3 when a command other than a 3D redraw is waiting (a redraw is cleared).
int PollCommand(FractalTask* task)
{
    return CommandPending(task) ? 3 : 0;
}

struct Level {
    const char* text;
    int position;
    int length;
};

const long long kUnbounded = 1LL << 40;

// How many rules can nest below symbol s: 0 without a rule, kUnbounded
// when a rule leads back to s. state: 0 unknown, 1 being walked, 2 known.
long long RuleChain(const LSystemCopy* formula, unsigned char s, unsigned char* state, long long* chain)
{
    if (!formula->rules[s])
        return 0;
    if (state[s] == 2)
        return chain[s];
    if (state[s] == 1)
        return kUnbounded;
    state[s] = 1;
    long long deepest = 0;
    const char* r = formula->rules[s];
    for (int i = 0; i < formula->ruleLength[s] && deepest < kUnbounded; ++i) {
        long long below = RuleChain(formula, (unsigned char)r[i], state, chain);
        if (below > deepest)
            deepest = below;
    }
    state[s] = 2;
    chain[s] = deepest >= kUnbounded ? kUnbounded : deepest + 1;
    return chain[s];
}

// The levels the expansion of string holds at most: one per rule that can
// nest below it, and never more than the depths that remain.
long long LevelsNeeded(const LSystemCopy* formula, const char* string, int length, long long remaining)
{
    unsigned char state[256] = {};
    long long chain[256] = {};
    long long deepest = 0;
    bool seen[256] = {};
    for (int i = 0; i < length && deepest < remaining; ++i) {
        unsigned char c = (unsigned char)string[i];
        if (seen[c])
            continue;
        seen[c] = true;
        long long below = RuleChain(formula, c, state, chain);
        if (below > deepest)
            deepest = below;
    }
    return 1 + (deepest < remaining ? deepest : remaining);
}

// The length of string expanded over levels levels, counted level by level
// for the symbols the string can reach (a character without rule, or at
// the last level, counts one) and held at MAX_LSYSTEM_LENGTH + 1 once
// beyond it. levels is the level count LevelsNeeded gives: past it the
// counts of the string's symbols no longer change.
long long ExpandedLength(const LSystemCopy* formula, const char* string, int length, long long levels)
{
    const long long beyond = (long long)MAX_LSYSTEM_LENGTH + 1;
    bool reached[256] = {};
    std::vector<unsigned char> symbols;
    auto reach = [&](unsigned char c) {
        if (!reached[c] && formula->rules[c]) {
            reached[c] = true;
            symbols.push_back(c);
        }
    };
    for (int i = 0; i < length; ++i)
        reach((unsigned char)string[i]);
    for (size_t k = 0; k < symbols.size(); ++k)
        for (int i = 0; i < formula->ruleLength[symbols[k]]; ++i)
            reach((unsigned char)formula->rules[symbols[k]][i]);
    std::vector<long long> counts(256, 1), next(256, 1);
    for (long long level = 0; level < levels; ++level) {
        bool changed = false;
        for (unsigned char s : symbols) {
            long long sum = 0;
            const char* r = formula->rules[s];
            for (int i = 0; i < formula->ruleLength[s] && sum < beyond; ++i)
                sum += counts[(unsigned char)r[i]];
            next[s] = sum < beyond ? sum : beyond;
            changed = changed || next[s] != counts[s];
        }
        if (!changed)
            break;
        counts.swap(next);
    }
    long long total = 0;
    for (int i = 0; i < length && total < beyond; ++i)
        total += counts[(unsigned char)string[i]];
    return total;
}

}  // namespace

int ExpandLSystem(LSystemDrawContext* cx, const char* string, int depth)
{
    int length = (int)strlen(string);
    if (depth >= cx->maxDepth) {
        DrawLSystemString(cx, string, length);
        return 0;
    }
    // The stack of levels is sized before the expansion starts: a depth
    // that would take more than the limit fails at once instead of
    // growing until memory runs out.
    long long needed = LevelsNeeded(cx->formula, string, length, (long long)cx->maxDepth - depth - 1);
    if (needed > MAX_LSYSTEM_LEVELS)
        return 2;
    const long long expanded = ExpandedLength(cx->formula, string, length, needed);
    if (expanded > MAX_LSYSTEM_LENGTH)
        return 2;
    long long drawn = 0;
    std::vector<Level> levels;
    try {
        levels.reserve((size_t)needed);
    } catch (const std::bad_alloc&) {
        return 2;
    }
    FractalTask* task = cx->fractal->task;
    levels.push_back(Level{ string, 0, length });
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.position >= level.length) {
            levels.pop_back();
            continue;
        }
        char c = level.text[level.position];
        if (NotifyLayeredParentWhenDue(cx->fractal, LAYER_DISPLAY_MS, 0, cx->fractal->header->Height - 1)) {
            ShowImage(cx->fractal);
            ShowProgress(cx->fractal, expanded > 0 ? (double)drawn / expanded : 0.0);
        }
        if (PollCommand(task))
            return 3;
        unsigned char symbol = (unsigned char)c;
        const char* replacement = cx->formula->rules[symbol];
        int replacementLength = cx->formula->ruleLength[symbol];
        int levelDepth = depth + (int)levels.size() - 1;
        if (replacement) {
            level.position++;
            if (levelDepth + 1 >= cx->maxDepth) {
                DrawLSystemString(cx, replacement, replacementLength);
                drawn += replacementLength;
            } else
                levels.push_back(Level{ replacement, 0, replacementLength });
        } else {
            ++drawn;
            level.position += 1 + DrawLSystemString(cx, level.text + level.position, 1);
            // A number may have run to the end of the text: never step past it.
            if (level.position > level.length)
                level.position = level.length;
        }
    }
    return 0;
}

namespace {

// The fractals whose next calculation fits their view: asked for on the
// main thread, taken on the fractal's own.
class ViewFits {
public:
    ViewFits() { InitializeCriticalSection(&section); }
    void Ask(Fractal* fractal)
    {
        EnterCriticalSection(&section);
        if (std::find(asked.begin(), asked.end(), fractal) == asked.end())
            asked.push_back(fractal);
        LeaveCriticalSection(&section);
    }
    bool Take(Fractal* fractal)
    {
        EnterCriticalSection(&section);
        auto it = std::find(asked.begin(), asked.end(), fractal);
        const bool found = it != asked.end();
        if (found)
            asked.erase(it);
        LeaveCriticalSection(&section);
        return found;
    }

private:
    CRITICAL_SECTION section;
    std::vector<Fractal*> asked;
};

ViewFits& Fits()
{
    static ViewFits fits;
    return fits;
}

bool TakeViewFit(Fractal* fractal)
{
    return Fits().Take(fractal);
}

// A new fractal, or one whose depth changed, shows its whole drawing:
// a pass that draws nothing measures the lines, and the view becomes their
// bounds with a small margin, widened to the image's shape and centred.
// The result of the pass (0, or 2 or 3 as the expansion's).
int FitViewToDrawing(Fractal* fractal, LSystemDrawContext* cx)
{
    const LSystemDrawContext start = *cx;
    cx->measuring = true;
    int result = ExpandLSystem(cx, cx->formula->axiom ? cx->formula->axiom : "", 0);
    const bool measured = cx->measured;
    const double lowX = cx->lowX, highX = cx->highX, lowY = cx->lowY, highY = cx->highY;
    *cx = start;
    if (result != 0 || !measured)
        return result;
    const FractalHeader* h = fractal->header;
    const double aspect = h->Height > 0 ? (double)h->Width / h->Height : 1.0;
    double width = (highX - lowX) * 1.1, height = (highY - lowY) * 1.1;
    if (!(width > 0) && !(height > 0))
        width = height = 1.0;
    if (width < height * aspect)
        width = height * aspect;
    else
        height = width / aspect;
    const double centreX = (lowX + highX) / 2, centreY = (lowY + highY) / 2;
    cx->left = centreX - width / 2;
    cx->right = centreX + width / 2;
    cx->top = centreY + height / 2;
    cx->bottom = centreY - height / 2;
    LSystemParameters* block = TypeParameters<LSystemParameters>(fractal);
    block->TopLeftR = cx->left;
    block->TopLeftI = cx->top;
    block->BottomRightR = cx->right;
    block->BottomRightI = cx->bottom;
    PostToMainFrame(UM_PARAMETERS_WRITTEN_BACK, (WPARAM)fractal, 0);
    return 0;
}

}  // namespace

void FitViewOnNextCalculation(Fractal* fractal)
{
    Fits().Ask(fractal);
}

int CalculateLSystem(Fractal* fractal)
{
    const LSystemParameters* block = TypeParameters<LSystemParameters>(fractal);
    FractalTask* task = fractal->task;
    LSystemCopy formula;
    if (!CopyFormula(block->Formula, &formula)) {
        FreeCopy(&formula);
        ReportMissingFormula(fractal, "L-system", block->Formula);
        return 1;
    }
    HDC dc = nullptr;
    SelectPaletteColor(fractal, dc, 0);
    const int stride = fractal->GetImageStride(), h = fractal->header->Height;
    if (fractal->dither && task->shadowBits)
        memset(task->shadowBits, 0, (size_t)fractal->GetImageStride() * h);
    if (task->imageBits) {
        if (fractal->header->DisplayDepth == 8)
            memset(task->imageBits, 252, (size_t)stride * h);
        else
            memset(task->imageBits, 0, (size_t)stride * h * 3);
    }
    if (task->values)
        memset(task->values, 0, sizeof(float) * fractal->GetBufferWidth() * h);

    LSystemDrawContext cx;
    memset(&cx, 0, sizeof(cx));
    cx.fractal = fractal;
    cx.maxDepth = block->MaxIter;
    cx.left = block->TopLeftR.ToDouble();
    cx.top = block->TopLeftI.ToDouble();
    cx.right = block->BottomRightR.ToDouble();
    cx.bottom = block->BottomRightI.ToDouble();
    cx.dc = dc;
    cx.formula = &formula;
    cx.turtle.length = 1.0 / pow(2.0, (double)block->MaxIter);
    cx.turtle.angleStep = 6.283185307179586 / formula.angleDivisor;
    std::vector<TurtleState> stack(TURTLE_STACK_ROOM);
    cx.stack = stack.data();
    StartDisplayClock(fractal);
    if (TakeViewFit(fractal)) {
        int measured = FitViewToDrawing(fractal, &cx);
        if (measured != 0) {
            // A stopped measure is taken up again by the next calculation.
            if (measured == 3)
                FitViewOnNextCalculation(fractal);
            FreeCopy(&formula);
            return measured;
        }
    }

    int result = ExpandLSystem(&cx, formula.axiom ? formula.axiom : "", 0);
    if (result == 2)
        ReportNotEnoughMemory(fractal);
    NotifyLayeredParentOfImage(fractal);
    ShowImage(fractal);
    FreeCopy(&formula);
    return result;
}

int CalculateLSystemArea(Fractal* fractal, int, int, int, int)
{
    return CalculateLSystem(fractal);
}
