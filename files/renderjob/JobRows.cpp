// The rows of a 2D escape-time render job: each pixel row is sampled level
// by level through the image store, refined where colours differ, averaged
// and appended to the three raw files; an interruption leaves a checkpoint
// (".hist") that the next start continues from. The raw files always hold
// exactly the rows finished: a fresh start empties them, a resumed one cuts
// them to the checkpoint's row before appending. A checkpoint that does not
// fit the job, or whose row number disagrees with the rows the raw files
// hold, is not resumed: the job is calculated again with a warning.
#include "files/renderjob/RenderJob.h"

#include <errno.h>
#include <io.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include <windows.h>

#include "document/EscapetimeParameters.h"
#include "document/FractalTask.h"
#include "document/Fractal.h"
#include "files/renderjob/ImageStore.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "foundation/Util.h"


namespace {

struct RawFiles {
    FILE* bits = nullptr;
    FILE* alpha = nullptr;
    FILE* flags = nullptr;

    ~RawFiles() { Close(); }
    void Close()
    {
        if (bits) fclose(bits);
        if (alpha) fclose(alpha);
        if (flags) fclose(flags);
        bits = alpha = flags = nullptr;
    }
};

// Cuts one raw file to exactly bytes bytes, making it when it is missing.
// Cutting takes no room on the disk: it succeeds on a full one too.
bool CutRawFile(const char* path, long bytes)
{
    FILE* file = fopen(path, bytes == 0 ? "wb" : "r+b");
    if (!file && bytes > 0)
        file = fopen(path, "w+b");
    if (!file)
        return false;
    bool ok = bytes == 0 || _chsize(_fileno(file), bytes) == 0;
    return fclose(file) == 0 && ok;
}

// Opens one raw file holding exactly rows rows of rowBytes bytes, the
// stream appending to it.
FILE* OpenRawFile(const char* path, int rows, long rowBytes)
{
    if (!CutRawFile(path, (long)rows * rowBytes))
        return nullptr;
    return OpenInPlace(path, "ab");
}

// Where a row could not be written: the file and the system's reason.
struct WriteFailure {
    const char* path = nullptr;
    std::string reason;

    // Runs write (true when all its bytes went out) and notes the first
    // failure, with file; false when this or an earlier write failed. The
    // error codes are cleared first: the C runtime reads the system's last
    // error after a short write, which an earlier call may have left. A
    // write cut short without an error code met a full disk.
    template <class Write>
    bool Check(Write write, const char* file)
    {
        errno = 0;
        SetLastError(0);
        if (!write() && !path) {
            path = file;
            reason = strerror(errno ? errno : ENOSPC);
        }
        return path == nullptr;
    }
};

// The opacity of the sample from its first value and opacity cell: the
// alpha table interpolated at first value x 399, times third / 65535.
float SampleAlpha(const Fractal* fractal, float first, uint32_t third)
{
    double a = 1.0;
    if (first != -1.0f) {
        double t = first * 399.0;
        int i = (int)t;
        double fraction = t - i;
        auto entry = [&](int index) -> double {
            if (index == 400) index = 0;
            if (index == 401) index = 1;
            if (index < 0 || index >= 400) index = ((index % 400) + 400) % 400;
            return fractal->alphaChannel.alphaTable[index];
        };
        a = (entry(i) + (entry(i + 1) - entry(i)) * fraction) / 255.0;
    }
    return (float)(a * third / 65535.0);
}

long FileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || data.nFileSizeHigh)
        return -1;
    return (long)data.nFileSizeLow;
}

// A checkpoint at row is whole when it lies inside the image and each raw
// file holds exactly its rows before it (the alpha file only where the job
// writes one): the rows are written as they are finished, so more rows
// than that mean the checkpoint's row was changed.
bool CheckpointMatchesRows(const RenderJob& job, int row, int width, int height, bool withAlpha)
{
    if (row < 0 || row > height)
        return false;
    const struct {
        const char* extension;
        long rowBytes;
    } files[] = {{"bits", 3L * width}, {"alpha", 4L * width}, {"flags", (long)width}};
    for (const auto& file : files) {
        if (!withAlpha && strcmp(file.extension, "alpha") == 0)
            continue;
        char path[260];
        job.RawFilePath(file.extension, path);
        if (FileSize(path) != (long)row * file.rowBytes)
            return false;
    }
    return true;
}

// Rows that were never calculated must not go out as black ones: a
// checkpoint that does not fit is dropped and the job starts again from
// its first row, with a warning.
void DropCheckpoint(const char* histPath, const char* name)
{
    DeleteFileA(histPath);
    char first[300];
    snprintf(first, sizeof first, "Renderjob \"%s\": its checkpoint does not match its rows", name);
    const char* lines[] = {first, "The job is calculated again from the first row.", nullptr};
    AddMessage(lines, MSG_WARNING, 0, 0, 0, 0, 0, 0, false);
}

}  // namespace

SEAM_SLOT(g_RenderJobRowGate);

int RenderJob::CalculateRows(Fractal* f, JobSampleSource source, void* context, bool (*interrupted)(void*),
                             void* interruptContext)
{
    int b = base3 ? 3 : 2;
    int e = antiAliasing ? GetEffectiveDepth(f) : 0;
    int width = f->header->Width, height = f->header->Height;
    ImageStore store(this, f);
    if (!store.Allocate(width, e, b))
        return JR_FILE_FAILED;
    int ss = store.ss;
    int row = 0;
    HistoryState history = RestoreHistory(&store, &row);
    char histPath[260];
    RawFilePath("hist", histPath);
    if (history == HISTORY_REFUSED ||
        (history == HISTORY_RESTORED && !CheckpointMatchesRows(*this, row, width, height, true))) {
        DropCheckpoint(histPath, f->name);
        history = HISTORY_REFUSED;
        store.Allocate(width, e, b);
        row = 0;
    }
    // Until the job is done, its checkpoint stays on the disk: rows that
    // cannot be written, or a newer checkpoint that cannot, take the job
    // back to it.
    int checkpointRow = history == HISTORY_RESTORED ? row : -1;
    RawFiles files;
    files.bits = OpenRawFile(store.bitsPath, row, 3L * width);
    files.alpha = OpenRawFile(store.alphaPath, row, 4L * width);
    files.flags = OpenRawFile(store.flagsPath, row, width);
    if (!files.bits || !files.alpha || !files.flags) {
        const char* lines[] = {"Renderjob cannot write its rows", store.bitsPath, nullptr};
        AddMessage(lines, MSG_ERROR, 0, 0, 0, 0, 0, 0, false);
        return JR_FILE_FAILED;
    }
    int ox = store.origin, oy = store.OutputSubRow();
    const SolidOpacities opacities = SolidOpacitiesOf(f);
    std::vector<uint8_t> scratch((size_t)width * 4);
    WriteFailure failure;
    int stoppedAt = -1;   // the row before which a stop arrived
    for (int r = row; r < height; r++) {
        if (f->task)
            f->task->progress = (double)r / height;
        g_RenderJobRowGate(f, r);
        if (interrupted && interrupted(interruptContext)) {
            stoppedAt = r;
            break;
        }
        int firstLine = b == 2 ? r * ss : (r - 1) * ss;
        for (int level = 0; level <= e; level++) {
            int s = (int)floor(ss / IntPower(b, level) + 0.5);
            int firstColumn = b == 2 ? 0 : (s - 1) / 2;
            SampleRequest request;
            request.store = &store;
            request.firstSubRow = b == 2 ? 0 : ss + firstColumn;
            request.endSubRow = level == 0 ? b * ss : (b - 1) * ss;
            request.firstColumn = firstColumn;
            request.step = s;
            request.firstLine = firstLine;
            if (source && !source(context, request)) {
                stoppedAt = r;
                break;
            }
            store.RefineBlocks(b, width * ss, s, threshold, ss, r);
        }
        if (stoppedAt >= 0)
            break;
        for (int x = 0; x < width; x++) {
            int column = ox + x * ss;
            double solid = SolidPixelAlpha(opacities, store.flags[oy][column]);
            float alpha = solid >= 0.0 ? (float)solid
                                       : SampleAlpha(f, store.firstValues[oy][column], store.thirdValues[oy][column]);
            memcpy(&store.rowBuffer[x], &alpha, 4);
        }
        store.RefineRows(b, width * ss, ss);
        bool ok = failure.Check([&] { return fwrite(store.rowBuffer, 4, width, files.alpha) == (size_t)width; },
                                store.alphaPath);
        for (int x = 0; ok && x < width; x++)
            memcpy(&scratch[3 * x], &store.colours[oy][3 * (ox + x * ss)], 3);
        ok = ok && failure.Check([&] { return fwrite(scratch.data(), 3, width, files.bits) == (size_t)width; },
                                 store.bitsPath);
        for (int x = 0; ok && x < width; x++)
            scratch[x] = store.flags[oy][ox + x * ss] & 0x77;
        ok = ok && failure.Check([&] { return fwrite(scratch.data(), 1, width, files.flags) == (size_t)width; },
                                 store.flagsPath);
        if (!ok)
            break;
        store.ScrollUp();
    }
    // The last rows wait in the streams' buffers: a full disk may show
    // only now.
    failure.Check([&] { return fflush(files.alpha) == 0; }, store.alphaPath);
    failure.Check([&] { return fflush(files.bits) == 0; }, store.bitsPath);
    failure.Check([&] { return fflush(files.flags) == 0; }, store.flagsPath);
    files.Close();
    if (stoppedAt >= 0 && !failure.path) {
        if (SaveHistory(&store, stoppedAt))
            return JR_INTERRUPTED;
        // The older checkpoint stays, and the rows go back to it: the stop
        // ends as a failure, not as a stop that kept them.
        CutRawFiles(store, checkpointRow);
        return JR_FILE_FAILED;
    }
    if (failure.path) {
        // After a buffered write the C runtime's error code is not always
        // the system's reason: a folder without room for another row is.
        std::string folder = failure.path;
        folder.erase(folder.find_last_of("\\/") == std::string::npos ? 0 : folder.find_last_of("\\/") + 1);
        ULARGE_INTEGER room;
        if (!folder.empty() && GetDiskFreeSpaceExA(folder.c_str(), &room, nullptr, nullptr) &&
            room.QuadPart < 8ULL * (unsigned)width)
            failure.reason = strerror(ENOSPC);
        // Rows of which the disk took part would be read as finished ones.
        CutRawFiles(store, checkpointRow);
        char first[700], second[200];
        snprintf(first, sizeof first, "Renderjob \"%s\" cannot write %s: %s", f->name, failure.path,
                 failure.reason.c_str());
        if (checkpointRow >= 0)
            snprintf(second, sizeof second, "Its checkpoint stays: the job continues from row %d.", checkpointRow + 1);
        else
            snprintf(second, sizeof second, "The job starts again from its first row.");
        PostThreadMessageText(first, second, MSG_ERROR);
        return JR_FILE_FAILED;
    }
    DeleteFileA(histPath);
    return JR_DONE;
}

void RenderJob::CutRawFiles(const ImageStore& store, int rows)
{
    if (rows < 0)
        rows = 0;
    CutRawFile(store.bitsPath, rows * 3L * width);
    CutRawFile(store.alphaPath, rows * 4L * width);
    CutRawFile(store.flagsPath, (long)rows * width);
}

bool RenderJob::SaveHistory(ImageStore* store, int row)
{
    // The checkpoint is replaced whole: a failed write leaves no cut one
    // behind, and the next start judges the old one against the rows.
    char path[260];
    RawFilePath("hist", path);
    FILE* file = OpenReplacement(path, "wb");
    int32_t head[2] = {version, row};
    bool ok = file && fwrite(head, 4, 2, file) == 2;
    size_t n = store ? (size_t)store->ss * store->width : 0;
    for (int i = 0; ok && store && i < store->ss; i++) {
        ok = fwrite(store->flags[i], 1, n, file) == n && fwrite(store->colours[i], 3, n, file) == n &&
             fwrite(store->firstValues[i], 4, n, file) == n && fwrite(store->secondValues[i], 4, n, file) == n &&
             fwrite(store->thirdValues[i], 4, n, file) == n;
    }
    if (file && FinishReplacement(file, path, ok))
        return true;
    // The rows after the older checkpoint are dropped with it: a stop
    // never loses them without a word.
    char first[300];
    snprintf(first, sizeof first, "Renderjob \"%s\" was stopped after row %d, but its checkpoint could not be written",
             fractal ? fractal->name : id, row);
    PostThreadMessageText(first, "The rows calculated since its last checkpoint are calculated again at its next start.",
                          MSG_ERROR);
    return false;
}

RenderJob::HistoryState RenderJob::RestoreHistory(ImageStore* store, int* row)
{
    char path[260];
    RawFilePath("hist", path);
    FILE* file = fopen(path, "rb");
    if (!file)
        return NO_HISTORY;
    int32_t head[2] = {0, 0};
    bool ok = fread(head, 4, 2, file) == 2 && head[0] == version;
    size_t n = (size_t)store->ss * store->width;
    // A checkpoint of another job size (or a cut one) is not this job's.
    ok = ok && FileSize(path) == (long)(8 + (size_t)store->ss * n * 16);
    for (int i = 0; ok && i < store->ss; i++) {
        ok = fread(store->flags[i], 1, n, file) == n && fread(store->colours[i], 3, n, file) == n &&
             fread(store->firstValues[i], 4, n, file) == n && fread(store->secondValues[i], 4, n, file) == n &&
             fread(store->thirdValues[i], 4, n, file) == n;
    }
    fclose(file);
    if (!ok) {
        // A checkpoint of another version or a cut one: start again from row 0.
        store->Allocate(store->width, store->depth, store->base);
        return HISTORY_REFUSED;
    }
    *row = head[1];
    return HISTORY_RESTORED;
}

int RenderJob::RestoreStoredRow(bool withAlpha)
{
    char path[260];
    RawFilePath("hist", path);
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    int32_t head[2] = {0, 0};
    bool ok = fread(head, 4, 2, file) == 2 && head[0] == version;
    fclose(file);
    // A stored job's checkpoint is its head alone: one with sample rows
    // (or cut short) is not this job's.
    ok = ok && FileSize(path) == (long)sizeof head && CheckpointMatchesRows(*this, head[1], width, height, withAlpha);
    if (!ok) {
        DropCheckpoint(path, fractal ? fractal->name : id);
        return 0;
    }
    return head[1];
}
