// A render job: one fractal calculated in the background at a chosen
// output size, supersampled, written as a PNG or JPEG with its entry
// embedded. Jobs are stored as job files (".dat") in the render-job folder
// and survive a restart; escape-time jobs continue from a checkpoint. The
// members are split by topic: the record and its file (RenderJob.cpp), the
// raw rows and checkpoint (JobRows.cpp), the output (JobOutput.cpp), and
// starting, running and stopping (JobRunner.cpp).
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <windows.h>

#include <string>

#include "files/image/ImageWrite.h"
#include "foundation/List.h"
#include "foundation/Seam.h"

class Fractal;
class ImageStore;
class RenderJob;
class Thread;
struct SolidOpacities;

enum { RENDER_JOB_VERSION = 35 };
const uint32_t RENDER_JOB_MAGIC = 0x1A2B3C4Du;
// Byte offsets of the job file.
enum {
    JOB_FILE_NAME_OFFSET = 515,   // the fractal's name (64 bytes)
    JOB_FILE_ENTRY_OFFSET = 579,  // the parameter entry to the end
};

// What RenderJob::runState holds.
enum RenderJobState { RJ_IDLE = 0, RJ_RUNNING = 1, RJ_FINISHED = 2 };
// How a finished job ended (RenderJob::outcome): RJO_NOT_STARTED failed at
// its start, before anything of it ran (RenderJob::failure says why).
enum RenderJobOutcome {
    RJO_NONE = 0,
    RJO_WRITTEN = 1,
    RJO_NOT_CALCULATED = 2,
    RJO_NOT_WRITTEN = 3,
    RJO_NOT_STARTED = 4,
};
// The free names a job tries beside a picture that is there already
// ("name (2).png" up to this number) before it gives up.
enum { MAX_FREE_NAMES = 9999 };

// The thread that starts a job's calculation, waits for it and writes the
// output image.
class RenderJobRunner {
public:
    // Sizes the job's fractal for the output, opens its calculation and
    // starts RenderJobThread (nothing more when the fractal cannot be opened).
    explicit RenderJobRunner(RenderJob* job);
    // Tells the thread to end and waits for it (never kills it while it
    // writes the image), then closes the fractal's calculation.
    void Stop();

    Thread* thread = nullptr;
    RenderJob* job;
};

DWORD RenderJobThread(Thread* thread);

// How the rows of a 2D escape-time job are calculated into the image store:
// the source computes and colours every sample of the request that lacks
// PF_CALCULATED (sub-rows firstSubRow..endSubRow-1 and columns from
// firstColumn, both in steps of step; sub-row i is supersampled image line
// firstLine + i, counted from the bottom). False when it was interrupted.
struct SampleRequest {
    ImageStore* store;
    int firstSubRow, endSubRow, firstColumn, step;
    int firstLine;
};
// Calculates the samples of a request into the store (the render-job road
// of the escape-time calculation hands one to CalculateRows).
typedef bool (*JobSampleSource)(void* context, const SampleRequest& request);

// The time a job has run, in milliseconds of the tick count: it runs while
// the job calculates and holds while the job is paused, so that a pause
// adds nothing to the job's elapsed time. Kept by the main thread.
class JobClock {
public:
    void Run(DWORD now)
    {
        if (running)
            return;
        since = now;
        running = true;
    }
    void Hold(DWORD now)
    {
        if (!running)
            return;
        banked += now - since;
        running = false;
    }
    unsigned Elapsed(DWORD now) const { return banked + (running ? now - since : 0); }

private:
    unsigned banked = 0;  // the runs before the current one
    DWORD since = 0;
    bool running = false;
};

// The result of RenderJob::CalculateRows.
enum { JR_DONE = 0, JR_INTERRUPTED = 1, JR_FILE_FAILED = 2 };

class RenderJob : public ListNode {
public:
    // Version 35, idle, no runner, sizes 0, depth 1, empty project, a new
    // random id, threshold 0, flags 0, the saved image options.
    RenderJob();
    // Stops a runner; a top-level job deletes its fractal (with the layers'
    // jobs); layer jobs never do (the layered fractal owns it).
    ~RenderJob() override;

    // ----- The record and its file (RenderJob.cpp)
    bool Save();
    // Reads a job file's bytes; the fractal is made with its name and the
    // entry kept unparsed. False on a wrong magic, version or size.
    bool Load(const unsigned char* file, size_t size);
    // The job file's bytes (what Save writes).
    bool MakeFileBytes(unsigned char** bytes, size_t* size);
    // Removes the job file and the four files of the temporary folder; a
    // layered fractal's layer jobs' files too.
    void DeleteFiles();
    RenderJob* CreateLayerJob(int layerNumber);
    // A job for every layer of layered (and of a layered layer's own, at
    // every depth); previous: the fractal after which a layer without a
    // folder goes into the folder; layerFilter set when a layer's image
    // filter was dropped.
    void AddLayerJobs(Fractal* layered, bool* layerFilter);
    int GetEffectiveDepth(Fractal* fractal) const;
    int GetSupersampling(Fractal* fractal) const;
    void SetDepth(int newDepth) { depth = newDepth; }
    // Fits width x height to the fractal's aspect once (keep aspect).
    void FitSize();
    // The temporary folder's "id.extension" into path (MAX_PATH bytes);
    // false, with path empty, when that path is longer than Windows allows:
    // it is never cut to another file's name.
    bool RawFilePath(const char* extension, char* path) const;
    // Why the job cannot run where its files would be: the first of its
    // temporary files, its layer jobs' at every depth, and its picture,
    // whose path is too long to be saved (SavedPathTooLong: a save's new
    // file beside it too must fit), as a sentence; empty when every file
    // can be saved.
    std::string PathThatDoesNotFit() const;
    // The output path: destination\project (cut at its first '.')\name.png
    // or .jpg, the name cleaned of path characters; a project or name that
    // Windows takes for a device ("nul.txt") gets a '_' behind its first
    // word.
    void OutputPath(char* path, size_t size) const;
    // The output path, or where a picture is there already, the first free
    // "name (2).png", "name (3).png", ... up to MAX_FREE_NAMES: a job never
    // replaces a picture. False (path the output path) when none is free.
    bool FreeOutputPath(char* path, size_t size) const;
    // The entry as images carry it (heap, free()); null when none was made.
    char* GetParameterText();

    // ----- Raw rows and checkpoint (JobRows.cpp)
    // Calculates the rows of a 2D escape-time job through source into the
    // raw files, from the checkpoint when there is one. interrupted is
    // polled before every row; it ends the calculation with a checkpoint.
    int CalculateRows(Fractal* fractal, JobSampleSource source, void* context, bool (*interrupted)(void*),
                      void* interruptContext);
    // Replaces the checkpoint whole; false (the old one stays, the message
    // window says why and that the rows since it are calculated again)
    // when it could not be written. Without a store the
    // checkpoint is the head alone (version and row): that of a job whose
    // picture is calculated whole and stored row by row (StoreResult).
    bool SaveHistory(ImageStore* store, int row);
    // Cuts the three raw files to rows rows (0 when negative).
    void CutRawFiles(const ImageStore& store, int rows);
    // Reads the checkpoint into store and *row: none, one of this job's
    // size restored, or one of another version, size or cut short (the
    // store is cleared again). The file stays until the job is done.
    enum HistoryState { NO_HISTORY, HISTORY_RESTORED, HISTORY_REFUSED };
    HistoryState RestoreHistory(ImageStore* store, int* row);
    // The row a stopped StoreResult goes on from: its checkpoint's when the
    // raw files hold exactly the rows before it (alpha rows too when
    // withAlpha), else 0; a checkpoint that does not fit is deleted with a
    // warning.
    int RestoreStoredRow(bool withAlpha);

    // ----- Output (JobOutput.cpp)
    // Averages a calculated non-escape-time image down into the raw files,
    // row by row from a checkpoint's row. A command that arrives before a
    // row ends it with a checkpoint at that row (the rows before it stay):
    // false then, true once every row is stored (or nothing was there to
    // store).
    static bool StoreResult(Fractal* fractal, RenderJob* job);
    bool WriteImage(const char* path);
    bool WritePng(const char* text, FILE* colours, FILE* alpha, const char* path);
    bool WriteJpeg(const char* text, FILE* colours, FILE* alpha, const char* path);

    // ----- Running (JobRunner.cpp)
    // Reads the fractal, adjusts what jobs cannot do and starts the runner:
    // 0 when the calculation runs. 1 when the entry does not read, the
    // fractal cannot be opened, or a path of the job does not fit (then
    // finished as RJO_NOT_STARTED, its failure said in the message window
    // and its end message posted).
    int Start();
    void Pause();
    void Resume();
    // The share of the job's work done, 0..1: the pictures its fractal is
    // composed of at every depth (the fractal's own without layers), each
    // weighing its samples, one not yet calculating none done.
    double GetProgress() const;

    int version = RENDER_JOB_VERSION;
    RenderJobRunner* runner = nullptr;
    volatile int runState = RJ_IDLE;
    int width = 0, height = 0;
    int fittedWidth = 0, fittedHeight = 0;
    uint8_t keepAspect = 0;
    Fractal* fractal = nullptr;
    char id[64];
    char project[64];
    char destination[310];
    double threshold = 0.0;
    int32_t antiAliasing = 0;
    int32_t base3 = 0;
    int32_t jpeg = 0;
    ImageSaveOptions options;
    int32_t depth = 1;
    // The layer jobs of a layered fractal, made at each start.
    NodeList layerJobs;

    // The time the job has run in this program's run (never stored).
    JobClock clock;
    // The end of a finished job, kept while it stays listed (never stored):
    // how it ended and the picture it wrote (or meant to write), set by
    // RenderJobThread before it reports; the time the job ran, taken when
    // the main thread takes its end in.
    int outcome = RJO_NONE;
    char outputFile[MAX_PATH + 400] = "";
    // Why a job that did not start failed (RJO_NOT_STARTED), as a sentence.
    std::string failure;
    unsigned calculationMs = 0;
    // The main thread has taken the end in: runner stopped, files deleted.
    bool ended = false;
};

// The opacity of a solid-coloured pixel (its flags have PF_SOLID): the
// fractal's solid opacity (SolidOpacitiesOf) chosen by the flags, as the
// layer compositing takes it; -1 for other pixels.
double SolidPixelAlpha(const SolidOpacities& opacities, uint8_t flags);

// Called on the calculation thread before each row a job calculates or
// stores, with the row (counted from the bottom; unbound, as in the
// program: nothing), before the job looks for a command; the test tools
// hold a job there to stop it at a chosen row.
extern Optional<void(Fractal* fractal, int row)> g_RenderJobRowGate;

// The render-job folder (job files) and the temporary folder ("jobTempDir";
// checkpoint and raw rows), set by the application at start. An empty
// temporary folder means the render-job folder.
extern char g_RenderJobFolder[260];
extern char g_RenderJobTempFolder[260];
// Seeds the id generator (the tick count at program start).
void SeedRenderJobIds(unsigned seed);
// Whether id is one a job may have: letters, digits and '_' (a layer job's
// number and '_' before its layered job's id), and no device's name. The
// id names the job's files, which must stay in their folder and be files;
// a job file of another id does not load.
bool IsRenderJobId(const char* id);

// Folder-scan callback for "*.dat" at start: loads and lists the job, or
// deletes a file that does not load. Names not starting with a letter
// (layer jobs) are skipped.
void LoadRenderJobFile(const char* folder, const char* fileName);
// Starts the next idle job after job (from the first when null), once
// round; jobs that cannot start are removed with their files, except a
// job whose paths do not fit (RJO_NOT_STARTED), which stays listed as
// failed.
RenderJob* StartNextRenderJob(RenderJob* job);
bool IsAnyRenderJobActive();
