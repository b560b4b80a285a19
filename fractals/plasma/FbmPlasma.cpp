// Fractional Brownian motion plasma: the built-in "zor-fBm" colouring
// formula run once per pixel, in passes of step 2^(P-1) down to 1 from the
// middle row outwards, so a coarse image shows at once and later passes
// only fill the pixels still 0.0. Rows are copied out of and back into the
// shared values under rowLock; a row is not written back when the main
// thread moved the buffers meanwhile.
#include "document/TypeParameters.h"
#include "fractals/plasma/Plasma.h"

#include <float.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "document/FractalTask.h"
#include "calc/colour/OtherColouring.h"
#include "calc/DisplayPalette.h"
#include "calc/layers/LayeredCalculation.h"
#include "calc/task/FractalThread.h"
#include "calc/task/TaskHooks.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaRun.h"
#include "document/Fractal.h"
#include "document/FractalThreads.h"
#include "document/PlasmaParameters.h"
#include "formulas/FormulaKind.h"
#include "foundation/MainFramePost.h"
#include "foundation/MainWindowMessages.h"
#include "foundation/Thread.h"

namespace {

// The built-in colouring formula "zor-fBm": fractional Brownian motion as a
// sum of octaves of gradient noise on a 256 x 256 hashed lattice, each
// octave rotated by anglestep degrees and scaled by step. Written in the
// program's formula language and compiled like any colouring formula
// (octave 0 starts unrotated at z itself).
const char* const kFbmFormulaSource =
    "zor-fBm(OUTSIDE) {\n"
    "\tparameter real anglestep;\n"
    "\tparameter real step;\n"
    "\tparameter real octaves;\n"
    "\tparameter real power;\n"
    "\tcomplex r2, p;\n"
    "\treal sum, freq, i, fx, fy, bx0, by0, bx1, by1, rx0, ry0, rx1, ry1;\n"
    "\treal b00, b10, b01, b11, n, u1, v1, u2, v2, sx, sy, a, b;\n"
    "\treal g00x, g00y, g10x, g10y, g01x, g01y, g11x, g11y;\n"
    "\tvoid final(void)\n"
    "\t{\n"
    "\t\tr2 = (0, 1) ^ (anglestep / 90.0);\n"
    "\t\tp = z;\n"
    "\t\tsum = 0;\n"
    "\t\tfreq = 1;\n"
    "\t\ti = octaves;\n"
    "\t\twhile (i > 0) {\n"
    "\t\t\tfx = floor(real(p));\n"
    "\t\t\tfy = floor(imag(p));\n"
    "\t\t\tbx0 = fx % 256;\n"
    "\t\t\tif (bx0 < 0) {\n"
    "\t\t\t\tbx0 = bx0 + 256;\n"
    "\t\t\t}\n"
    "\t\t\tby0 = fy % 256;\n"
    "\t\t\tif (by0 < 0) {\n"
    "\t\t\t\tby0 = by0 + 256;\n"
    "\t\t\t}\n"
    "\t\t\tbx1 = (bx0 + 1) % 256;\n"
    "\t\t\tby1 = (by0 + 1) % 256;\n"
    "\t\t\trx0 = real(p) - fx;\n"
    "\t\t\try0 = imag(p) - fy;\n"
    "\t\t\trx1 = rx0 - 1;\n"
    "\t\t\try1 = ry0 - 1;\n"
    "\t\t\tb00 = (bx0 ^ power % 65536 + by0) ^ power % 65536;\n"
    "\t\t\tb10 = (bx1 ^ power % 65536 + by0) ^ power % 65536;\n"
    "\t\t\tb01 = (bx0 ^ power % 65536 + by1) ^ power % 65536;\n"
    "\t\t\tb11 = (bx1 ^ power % 65536 + by1) ^ power % 65536;\n"
    "\t\t\tg00x = b00 ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tg00y = (b00 + 1) ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tn = sqrt(g00x * g00x + g00y * g00y);\n"
    "\t\t\tg00x = g00x / n;\n"
    "\t\t\tg00y = g00y / n;\n"
    "\t\t\tg10x = b10 ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tg10y = (b10 + 1) ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tn = sqrt(g10x * g10x + g10y * g10y);\n"
    "\t\t\tg10x = g10x / n;\n"
    "\t\t\tg10y = g10y / n;\n"
    "\t\t\tg01x = b01 ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tg01y = (b01 + 1) ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tn = sqrt(g01x * g01x + g01y * g01y);\n"
    "\t\t\tg01x = g01x / n;\n"
    "\t\t\tg01y = g01y / n;\n"
    "\t\t\tg11x = b11 ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tg11y = (b11 + 1) ^ power * 0.25 % 512 - 256;\n"
    "\t\t\tn = sqrt(g11x * g11x + g11y * g11y);\n"
    "\t\t\tg11x = g11x / n;\n"
    "\t\t\tg11y = g11y / n;\n"
    "\t\t\tu1 = rx0 * g00x + ry0 * g00y;\n"
    "\t\t\tv1 = rx1 * g10x + ry0 * g10y;\n"
    "\t\t\tu2 = rx0 * g01x + ry1 * g01y;\n"
    "\t\t\tv2 = rx1 * g11x + ry1 * g11y;\n"
    "\t\t\tsx = rx0 * rx0 * (3 - 2 * rx0);\n"
    "\t\t\tsy = ry0 * ry0 * (3 - 2 * ry0);\n"
    "\t\t\ta = u1 + sx * (v1 - u1);\n"
    "\t\t\tb = u2 + sx * (v2 - u2);\n"
    "\t\t\tsum = sum + (a + sy * (b - a)) * freq;\n"
    "\t\t\tfreq = freq * step;\n"
    "\t\t\tp = p * r2 / step;\n"
    "\t\t\ti = i - 1;\n"
    "\t\t}\n"
    "\t\tindex = sum * 252;\n"
    "\t\tindex = 0.001 + cabs(index);\n"
    "\t}\n"
    "}\n";

// Seventeen significant digits let the formula compiler read back exactly the same double: 0.1 is
// written as 0.10000000000000001.
std::string Number(double v)
{
    char text[40];
    snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The point of pixel (column, buffer row) in extended precision.
struct PixelGrid {
    long double blR, blI;          // bottom-left corner
    double colR, colI, rowR, rowI; // steps per column and per row
    // Multiplies from the corner instead of adding steps up, so errors do not accumulate along a
    // row, and rounds to double only once at the end.
    void Point(int c, int r, double z[2]) const
    {
        z[0] = (double)(blR + (long double)c * colR + (long double)r * rowR);
        z[1] = (double)(blI + (long double)c * colI + (long double)r * rowI);
    }
};

// The corners are top left, top right and bottom right, so the fourth is top left + bottom right -
// top right. With (-2, 1), (2, 1) and (2, -1) that gives (-2, -1). It holds for rotated views too,
// which is why a column step and a row step each have a real and an imaginary part.
PixelGrid GridOf(Fractal* fractal)
{
    BigNumber x[3], y[3];
    fractal->GetViewCorners(x, y);
    BigNumber blX = x[0] + x[2] - x[1], blY = y[0] + y[2] - y[1];
    const int w = fractal->header->Width, h = fractal->header->Height;
    PixelGrid g;
    g.blR = blX.ToExtended();
    g.blI = blY.ToExtended();
    // The subtraction is done in BigNumber and only the small difference is converted; in a deep
    // zoom the corners could round to the same double and the step would become zero.
    g.colR = (x[1] - x[0]).ToDouble() / w;
    g.colI = (y[1] - y[0]).ToDouble() / w;
    g.rowR = (x[1] - x[2]).ToDouble() / h;
    g.rowI = (y[1] - y[2]).ToDouble() / h;
    return g;
}

// 3 when a command other than a 3D redraw is waiting (a redraw is cleared).
int PollCommand(FractalTask* task)
{
    return CommandPending(task) ? 3 : 0;
}

// Carries the grid, the row copy and the progress count through the passes of one calculation. It
// borrows the fractal, its task and the compiled formula, so these must outlive it. Passes are to
// be run from the largest step down: each finer pass revisits the rows of the coarser ones and
// relies on their nonzero values to skip finished pixels.
class FbmPasses {
public:
    FbmPasses(Fractal* f, FormulaRun* run, int firstStep)
        : fractal(f), task(f->task), formula(run), grid(GridOf(f)), width(f->header->Width),
          height(f->header->Height), bufferWidth(f->GetBufferWidth()), row(bufferWidth)
    {
        // Adds up the points of all passes, so progress runs once from 0 to 1. For 100 x 100
        // pixels and a first step of 2 this is 51 * 51 + 101 * 101 = 12802; the first pass visits
        // 50 rows of 51 points, 2550 in all, and ends near 0.2.
        for (int s = firstStep; s >= 1; s /= 2)
            estimate += (double)(height / s + 1) * (width / s + 1);
    }

    // 0 done, 3 stopped.
    int Pass(int s)
    {
        // Zeroed so that a pass does not start with what the one before left in the dither rows.
        if (fractal->dither)
            for (int i = 3; i <= 8; i++)
                if (task->ditherRows[i])
                    memset(task->ditherRows[i], 0, sizeof(float) * width);
        // Downward work starts one step below the middle, so the middle row is not done twice.
        // With height 10 and step 4 the rows are 1, 5, 9; step 2 then takes 3, 5, 1, 7, 9, which
        // includes all the earlier ones. When the step exceeds half the height, down starts
        // negative and only the upper half is worked.
        int down = height / 2 - s, up = height / 2;
        // An empty range until a row is finished. The bounds move only after Row succeeds, so a
        // row that was stopped is never counted as shown.
        int shownLow = up, shownHigh = up - 1;
        StartDisplayClock(fractal);
        while (up <= height - 1 || down >= 0) {
            if (down >= 0) {
                if (Row(down, s))
                    return 3;
                shownLow = down;
                down -= s;
            }
            if (up <= height - 1) {
                if (Row(up, s))
                    return 3;
                shownHigh = up;
                up += s;
            }
            // A row's blocks reach s - 1 rows above it.
            if (NotifyLayeredParentWhenDue(fractal, (unsigned)DrawingSpeed, shownLow, shownHigh + s - 1))
                Show(shownLow, shownHigh);
        }
        NotifyLayeredParentOfImage(fractal);
        Show(0, height - 1);
        // The undithered image is already on show at this point; dithering works on the whole
        // image, so all of it is drawn again.
        if (fractal->dither && fractal->header->DisplayDepth > 8) {
            DitherFractalImage(fractal);
            Show(0, height - 1);
        }
        return 0;
    }

private:
    // Copies the row out, computes on the copy without holding the lock, then writes it back, so
    // the main thread is not blocked during the slow formula calls. Returns 0 when done and 3 when
    // a command interrupts, in which case the new values of this row are dropped.
    int Row(int r, int s)
    {
        double p = visited / estimate;
        task->progress = p < 1.0 ? p : 1.0;
        float* values = task->values + (size_t)r * bufferWidth;
        if (!TakeRowLock())
            return 3;
        memcpy(row.data(), values, sizeof(float) * bufferWidth);
        // Cleared while the lock is held, so a nonzero flag at the write-back means the buffers
        // moved after this copy was taken.
        task->rowsMoved = 0;
        ReleaseRowLock();
        // The bound includes column width itself: width 640 with step 4 gives 161 points, the last
        // at 640. The buffer row must therefore be wider than the image.
        for (int c = 0; c <= width; c += s) {
            visited += 1;
            if (PollCommand(task))
                return 3;
            // 0.0 marks a pixel not yet computed. The formula adds 0.001 to an absolute value, so
            // a computed pixel does not come out as 0.0 and is not calculated again by later
            // passes.
            if (row[c] != 0.0f)
                continue;
            double z[2];
            grid.Point(c, r, z);
            // Reads the floating-point control word without changing it. The compiled formula may
            // leave another mode or raised exception flags behind; the flags are cleared first and
            // then the saved word is restored.
            unsigned int control = _control87(0, 0);
            task->inCompiledCode = 1;
            formula->Colour(z, 0, 0);
            task->inCompiledCode = 0;
            _clearfp();
            _control87(control, 0xFFFFFFFF);
            row[c] = (float)formula->GetIndex();
        }
        if (!TakeRowLock())
            return 3;
        // The address in values dates from before the move, so after one the copy must not be
        // written through it.
        if (!task->rowsMoved)
            memcpy(values, row.data(), sizeof(float) * bufferWidth);
        task->rowsMoved = 0;
        ReleaseRowLock();
        ColorizeLine(fractal, 0, r, width, fractal->header->DisplayDepth > 8, s);
        return 0;
    }

    // True when the lock is held or the task has none. On false the lock is not held, so the
    // caller must return without ReleaseRowLock.
    bool TakeRowLock()
    {
        return !task->rowLock || WaitForLockOrCommand(fractal, task->rowLock, false) == 1;
    }
    void ReleaseRowLock()
    {
        if (task->rowLock)
            task->rowLock->Unlock();
    }

    // The progress message is posted even for an empty range; only the drawing needs rows and a
    // visible window.
    void Show(int firstRow, int lastRow)
    {
        PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
        if (firstRow <= lastRow && task->window && !task->windowHidden)

            g_TaskHooks.drawImageRows(fractal, firstRow, lastRow);
    }

    Fractal* fractal;
    FractalTask* task;
    FormulaRun* formula;
    PixelGrid grid;
    // Members are initialised in declaration order, and row takes its size from bufferWidth, so
    // bufferWidth must stay declared before it.
    int width, height, bufferWidth;
    std::vector<float> row;
    double visited = 0.0, estimate = 0.0;
};

}  // namespace

// Returns 0 when the image is complete, 2 when the formula does not compile and 3 when a command
// stopped the work.
int CalculateFbmPlasma(Fractal* fractal)
{
    const PlasmaParameters* block = TypeParameters<PlasmaParameters>(fractal);
    FractalTask* task = fractal->task;
    // Continuing starts from the task's passLimit, otherwise from the full count; the limits below
    // apply to both.
    int passes = task->lastCalculateCommand == FTC_CONTINUE ? task->passLimit : block->Passes + 1;
    if (passes > block->Passes + 1)
        passes = block->Passes + 1;
    if (passes < 1)
        passes = 1;
    // A step beyond the image gains nothing and 2^(P-1) must stay an int.
    if (passes > 24)
        passes = 24;

    FormulaRun formula;
    // Values are handed over as text, keyed by the parameter names declared in kFbmFormulaSource;
    // the two must match.
    FormulaRun::Settings settings = {
        { "anglestep", Number(block->Anglestep) },
        { "step", Number(block->Step) },
        { "octaves", Number(block->Octaves) },
        { "power", Number(block->Power) },
    };
    if (!formula.Compile(kFbmFormulaSource, FK_COLORING, SK_PLANE, settings))
        return 2;

    // Seven passes give 1 << 6 = 64 and the steps 64, 32, 16, 8, 4, 2, 1; one pass gives step 1
    // alone.
    const int firstStep = 1 << (passes - 1);
    FbmPasses run(fractal, &formula, firstStep);
    PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
    // On a stop, the rows already written stay in task->values, and progress keeps its last figure
    // instead of jumping to 1.
    for (int s = firstStep; s >= 1; s /= 2)
        if (run.Pass(s) == 3)
            return 3;
    task->progress = 1.0;
    PostToMainFrame(UM_PROGRESS, (WPARAM)fractal, 0);
    return 0;
}
