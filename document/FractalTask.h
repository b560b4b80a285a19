// The calculation context of one open fractal window: its thread and command
// word, the per-pixel buffers, images and bitmap headers, the compiled-code
// buffers and the worker slots of the multi-threaded calculators. The task
// is built and torn down by calc/task/TaskLifecycle.cpp, its buffers are
// sized by calc/task/TaskBuffers.cpp and its thread runs calc/task/FractalThread.cpp.
#pragma once
#include <windows.h>
#include <stdint.h>
#include <string>
#include "foundation/List.h"
#include "compiler/CompileHost.h"

class Fractal;
class PFrameWindow;
class Thread;
class ImageSnapshot;
class GrowBuffer;
class AlignedBuffer;
class BusyLock;
class Spline;
class FormulaCompiler;
class CameraWidget;

// What the calculation has done so far.
enum CalculationState { CS_NONE = 0, CS_IMAGE_DONE = 1, CS_3D_DONE = 2, CS_COMPLETE = 3 };

// One byte per pixel in the task's flags buffer.
enum PixelFlag {
    PF_INSIDE = 0x01,      // did not escape: inside colouring
    PF_SOLID = 0x02,       // the value cell holds a packed solid colour
    PF_ELIMINATED = 0x04,  // filled from its block's corners
    PF_COLORED = 0x08,     // the colour mapping has coloured the cell
    PF_CALCULATED = 0x10,  // the cell has its result
    PF_MAPSOLID = 0x20,    // the transformation chain's solid colour
    PF_DIRECT = 0x40       // a packed colour computed by the colouring formula
};

// A 2D work array of the calculation: width x height cells of cellSize
// bytes, row-major. The block is freed by the array only when it owns it.
struct Array2D {
    bool IsAllocated() const { return data != nullptr; }
    // Forgets the block without freeing it.
    void Clear();
    // Frees an owned block, then allocates width x height zeroed cells;
    // the data, or null (and a cleared array) when the size is not positive,
    // overflows or cannot be had.
    void* Allocate(int width, int height, int cellSize);
    // Writes value into every 4-byte cell.
    void Fill(uint32_t value);
    // Frees an owned block and clears.
    void Free();

    int owns = 0;
    void* data = nullptr;
    int width = 0, height = 0, cellSize = 0;
};

// What the calculation and the document model touch of the task's OpenGL
// renderer (view3d/OpenGLRenderer, which the task owns).
struct RendererLink {
    virtual ~RendererLink() = default;   // the task deletes its OpenGLRenderer through this
    // Builds the view's context for an image of width x height: on window,
    // or offscreen when window is null. False (nothing made) on failure.
    virtual bool CreateView(int width, int height, HWND window) { return false; }
    // Gives back the context and everything made in it.
    virtual void ReleaseView() {}
    // Takes what a calculation left in another renderer of a picture of
    // the same size, as a duplicate takes its source's picture: what a
    // composition of the picture reads besides the task's planes.
    virtual void TakeCalculated(const RendererLink& /*other*/) {}
    // What the renderer must rebuild: [0] recolour the 2D image before the
    // next frame, [1] the mesh (an attractor's points), [2] the mesh for
    // the observer (new colours or a new viewing side).
    uint8_t rebuild[3] = {0, 0, 0};
    char loadedTexture[512] = "";     // name of its loaded terrain texture
    void* data = nullptr;             // non-null once it holds an image
    int imageWidth = 0, imageHeight = 0;
    // The read-back image is a bottom-up 24-bit DIB of the window's layout:
    // rows of (width + 4) & ~3 pixels, so every reader must step by these
    // rows, not by the width rounded to four bytes.
    static int PaddedWidth(int width) { return (width + 4) & ~3; }
    size_t RowBytes() const { return (size_t)PaddedWidth(imageWidth) * 3; }
};

// A device-independent bitmap header followed by its 256 colours.
struct TaskBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// One worker thread of the attractor or quaternion calculator.
struct WorkerSlot {
    Fractal* fractal;
    int calculatorArea[16];           // owned by the calculator using the slot
    AlignedBuffer* dataBlock;         // the worker's copy of the variable block
    AlignedBuffer* dataBlockCopy;
    AlignedBuffer* transformBlock;
    GrowBuffer* workBuffer;
    int calculatorArea2[16];
    GrowBuffer* arrayTable;           // array table of the worker's compiled formulas
    int arrayCount;
    HANDLE doneEvent;                 // the task's workerDoneEvent
    HANDLE wakeEvent;                 // own auto-reset event
    Thread* thread;
    int workerIndex;
    volatile int workerState;         // 1 work, 2 quit, 3 and 4 acknowledge
    volatile int workerDone;
};

// One pixel worker of the attractor.
struct RowWorkerSlot {
    Fractal* fractal;
    int firstRow;
    int lastRow;
    void* renderRecord;
    HANDLE doneEvent;                 // the task's rowWorkerDoneEvent
    HANDLE wakeEvent;
    Thread* thread;
    volatile int workerState;         // 1 acknowledge, 2 quit, 3 shade, 4 compose
    volatile int workerDone;
};

enum { WORKER_SLOTS = 32, WORKER_QUIT = 2 };

// The work a worker slot's thread does when its state asks for work.
typedef void (*WorkerRoutine)(WorkerSlot* slot);
// The loop of a worker thread: masks the x87 exceptions, sets 64-bit
// precision, then works whenever workerDone is 0 and the state is not 2
// (setting workerDone and signalling doneEvent after each piece), waiting
// on wakeEvent for at most 1 ms between checks. State 2 ends it, again
// with workerDone set and doneEvent signalled.
void RunWorkerLoop(WorkerSlot* slot, WorkerRoutine work);
class FractalTask;
// Sends the thread on a worker slot out of the task's compiled formula code
// when it stands there: suspended meanwhile, it raises the stop request
// (EXCEPTION_STOP_THREAD) once it resumes, which the guard around its work
// takes. A thread anywhere else (a Windows call, the runtime) is left
// alone. True when it was sent out.
bool InterruptWorkerInTaskCode(FractalTask* task, WorkerSlot& slot);
// Sends a calculation's helpers still in compiled code out of it while they
// are joined; the calculator knows which of them may be there.
struct WorkerInterrupt {
    void (*call)(void* context) = nullptr;
    void* context = nullptr;
};
// Tells the helper threads of count worker slots to quit (workerState 2),
// joins them and gives them back to the allowance: each is woken every 1 ms
// poll, and every 50 polls interrupt (when given) sends those in a formula
// that never ends out of it. A thread still running after about 10 s in
// all (one stuck outside compiled code) is ended by force, so that neither
// a calculation's end nor a window's close waits for good.
void EndWorkers(WorkerSlot* slots, int count, const WorkerInterrupt& interrupt);
// The same for the attractor's pixel workers.
void EndWorkers(RowWorkerSlot* slots, int count, const WorkerInterrupt& interrupt);
// Ends every helper thread still on the task's worker slots before what
// they use goes: a calculation normally ends its own, but one abandoned by
// an exception, or whose thread was ended from outside (a thread that
// never answered its command is terminated), leaves them running, maybe in
// a formula that never ends. Joined as above, every one still in the
// task's compiled code sent out of it.
void EndWorkersLeftRunning(FractalTask* task);

// The calculation context of an open fractal window. Buffers hold rows of
// Fractal::GetBufferWidth cells (values, flags, planes) or of
// Fractal::GetImageStride pixels (images); all rows are stored bottom-up.
// The task frees none of its members itself: DeleteFractalTask does.
class FractalTask : public ListNode {
public:
    // A bare record with every start value (no thread, no window, no
    // buffers): what CreateFractalTask fills, and what tests build.
    FractalTask();

    Fractal* fractal;         // owner
    PFrameWindow* window;     // the fractal window, null for a task without one
    int windowHidden;         // 1 until the window is shown
    Thread* thread;           // the calculation thread, null while there is none
    RendererLink* renderer;   // the OpenGL view of the 3D image, null = none
    CameraWidget* cameraWidget;
    Spline* heightSpline;     // evaluator of the height-field curve
    uint8_t attractorDataInvalid;   // attractor points must be rebuilt
    void* attractorKernel;          // 32 x 32 float splat kernel
    void* attractorKernelMask;      // 32 x 32 byte mask
    double attractorPointCount;
    // The attractor's colour plane holds the points' own colours (its
    // colouring writes pixelcolor), not indexes into the palette.
    uint8_t attractorOwnColours;
    // The attractor's own calculation compiled its program and bound its
    // point workers' blocks: its accumulation can go on. Cleared by
    // Recalculate and Calculate; a duplicate's task never takes it.
    uint8_t stateByte;
    uint8_t attractorResume;
    uint8_t attractorProgramSaved;
    FormulaCompiler* formulaCompiler;
    GrowBuffer* codeBuffer;
    GrowBuffer* codeBuffer2;
    int outsideColouringMark; // the outside colouring computes its own colour: a palette change recalculates
    int insideColouringMark;  // the same for the inside colouring
    WorkerSlot workers[WORKER_SLOTS];
    RowWorkerSlot rowWorkers[WORKER_SLOTS];
    HANDLE workerDoneEvent;
    HANDLE rowWorkerDoneEvent;
    volatile uint8_t inCompiledCode;   // 1 while the thread runs compiled formula code
    volatile double progress;          // 0..1 while calculating; -1 in a new task
    double progressShown;
    volatile int calculationState;     // CalculationState
    int recolourOnLeaving3D;
    int lastCalculateCommand;
    // Milliseconds the runs on the picture spent before a command
    // interrupted them, handed to the run that carries the picture on; they
    // count only while no restart came since the runs began (restarts is
    // the count of restarts when they did, carriedRestarts).
    int carriedTime;
    LONG carriedRestarts;
    volatile LONG restarts;           // every fresh start of the picture counts one
    volatile int passLimit;            // passes an FTC_CONTINUE runs at most; 1000 = all
    int dragX, dragY, dragValue;
    // The layered fractal whose layer the drag in progress has moved, null
    // while it has moved none: the whole drag is one undo step, recorded
    // there when the button goes up.
    Fractal* layerDragOwner;
    DWORD lastDisplayTick;
    int layerUpdateCount;
    int randomState;                   // the state of a drawing calculator's random generator
    GrowBuffer* rowWorkBuffer;
    GrowBuffer* filterRows;
    GrowBuffer* filterRows2;
    AlignedBuffer* varBlock;
    AlignedBuffer* varBlock2;
    AlignedBuffer* varBlock3;
    AlignedBuffer* varBlock4;
    GrowBuffer* codeBuffer3;
    GrowBuffer* codeBuffer4;
    GrowBuffer* smallBuffer;          // array table of the compiled formulas
    // The point history of each worker, WORKER_HISTORY_INTS int32 cells,
    // made by WorkerHistory on the first calculation that runs the worker.
    void* workerBlocks[WORKER_SLOTS];
    enum { WORKER_HISTORY_INTS = 65536 };
    // A calculation runs as many workers as the machine has processors, and
    // a task that never calculates (a layer of an entry being opened)
    // needs none: 256 kB each were 8 MB per task made at once. Null when
    // the block cannot be had.
    void* WorkerHistory(int worker);
    void* attractorWeights;
    void* attractorColours;
    int penX, penY;
    double penDepth;
    int oldzRows, oldzRows2;          // size the oldz cells were made for
    int heightSplineKnots;
    int dataBlockExtra;
    HBRUSH backgroundBrush;
    HPEN pen;
    int penColour[3];
    volatile int command;             // FractalThreadCommand; 0 = nothing pending
    enum { SEARCH_FROM_DEFAULTS = 4 };
    int commandArgument;              // argument of FTC_SEARCH: bit 0 measure only, bit 1 the current
                                      // formula only, bit 2 from the defaults, second byte the count
    float* values;                    // one float per cell; 0.0 = not calculated
    float* heights;                   // 3D heights while the 3D flag is on
    // The ten 2D work planes. Each points at its record in arrays[], which
    // the task keeps for its whole life (empty records cost nothing).
    Array2D* plane0;
    Array2D* plane1;
    Array2D* plane2;
    Array2D* oldz;                    // per-pixel opacity cells
    Array2D* planes[4];
    Array2D* plane7;
    Array2D* plane8;
    Array2D arrays[10];
    unsigned char* flags;             // one PixelFlag byte per cell
    float gammaTable[256];
    BusyLock* rowLock;
    BusyLock* rowLock2;
    volatile int rowsMoved;
    int heightsValid;
    unsigned char* imageBits;         // the image, 8 or 24 bits per pixel
    // The text last stamped into the task's picture in place of what
    // could not be shown (StampTextIntoImage), so that a picture made of
    // it at another size is stamped with the same words.
    std::string stampedText;
    unsigned char* shadowBits;        // 8-bit shadow of a 24-bit image on an 8-bit display
    ImageSnapshot* snapshot;          // preview shown while a moved or zoomed view is recalculated
    unsigned char* image3D;           // 24-bit image of the 3D view (a quaternion's shaded picture)
    unsigned char* image3D8;          // 8-bit image of the 3D view on 8-bit displays
    int size3DWidth, size3DHeight;
    void* work3D[6];
    int selectionBox[4];              // x0, x1, y0, y1; -10000 = none
    int dragRect[4];
    int mouseMode;
    double dragScale;
    int markerX[4], markerY[4];       // -10000 = none
    int markerCount;
    TaskBitmapInfo dib;               // header and colours of imageBits
    TaskBitmapInfo dib8;              // header of shadowBits
    TaskBitmapInfo dib3D;             // header of the 3D images
    float* ditherRows[9];             // three sets of three error rows

    // ----- Buffers (TaskBuffers.cpp)
    // Invalidates the 10 x 10 area of each set marker in the window and
    // clears the four markers.
    void ClearMarkers();

    // ----- Zoom and move (document/Zoom.cpp)
    int selectionBoxShown = 0;        // the selection box is drawn in the window
};
