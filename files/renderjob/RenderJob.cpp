// The render-job record: its id, its job file (fixed little-endian layout,
// text fields written whole), the fit of the output to the fractal's
// aspect, effective depth and supersampling, layer jobs, file names and
// deletion. The fractal's entry is kept unparsed after loading; the job's
// start parses it.
#include "files/renderjob/RenderJob.h"

#include <ctype.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "document/EscapetimeParameters.h"
#include "document/FractalKinds.h"
#include "document/Fractal.h"
#include "document/Layer.h"
#include "foundation/FileUtil.h"
#include "foundation/Util.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "files/entry/EntryHead.h"
#include "files/entry/EntryWriter.h"
#include "document/Parameters3D.h"

char g_RenderJobFolder[260] = "";
char g_RenderJobTempFolder[260] = "";

namespace {

unsigned g_IdState = 1;

int NextIdRandom()
{
    // The C runtime's generator, kept per module so tests can seed it.
    g_IdState = g_IdState * 214013u + 2531011u;
    return (g_IdState >> 16) & 0x7FFF;
}

void CopyText(char* field, size_t size, const char* text)
{
    memset(field, 0, size);
    if (text)
        memcpy(field, text, strnlen(text, size - 1));
}

void Put32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((unsigned char)(v >> (8 * i)));
}

uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

const char* TemporaryFolder()
{
    return g_RenderJobTempFolder[0] ? g_RenderJobTempFolder : g_RenderJobFolder;
}

bool IsSupersampledByTask(int type)
{
    const FractalKind& kind = KindOf(type);
    return kind.drawn || kind.cameraAndLights;
}

// The files a job keeps in the temporary folder: its checkpoint and its
// raw rows.
const char* const kRawExtensions[] = {"hist", "bits", "alpha", "flags"};

std::string JoinedName(const char* folder, const char* name, const char* extension)
{
    return std::string(folder) + "\\" + name + "." + extension;
}

// folder\name.extension into path (MAX_PATH bytes); false, with path empty,
// when it is longer than Windows allows: a path cut short would name
// another file (a layer job's raw files all one).
bool FolderFilePath(const char* folder, const char* name, const char* extension, char* path)
{
    const std::string joined = JoinedName(folder, name, extension);
    const bool fits = joined.size() < MAX_PATH;
    snprintf(path, MAX_PATH, "%s", fits ? joined.c_str() : "");
    return fits;
}

}  // namespace

bool IsRenderJobId(const char* id)
{
    size_t length = strlen(id);
    if (length == 0 || IsDeviceName(id, length))
        return false;
    for (const char* p = id; *p; p++)
        if (!isalnum((unsigned char)*p) && *p != '_')
            return false;
    return true;
}

void SeedRenderJobIds(unsigned seed) { g_IdState = seed; }

RenderJob::RenderJob()
{
    for (int i = 0; i < 8; i++)
        id[i] = (char)('A' + NextIdRandom() % 26);
    memset(id + 8, 0, sizeof(id) - 8);
    memset(project, 0, sizeof(project));
    memset(destination, 0, sizeof(destination));
    options = g_ImageSaveOptions;
}

// ----- The job file

bool RenderJob::MakeFileBytes(unsigned char** bytes, size_t* size)
{
    std::vector<unsigned char> out;
    Put32(out, RENDER_JOB_MAGIC);
    Put32(out, version);
    Put32(out, width);
    Put32(out, height);
    Put32(out, fittedWidth);
    Put32(out, fittedHeight);
    out.push_back(keepAspect);
    out.insert(out.end(), id, id + sizeof(id));
    out.insert(out.end(), project, project + sizeof(project));
    out.insert(out.end(), destination, destination + sizeof(destination));
    unsigned char number[8];
    memcpy(number, &threshold, 8);
    out.insert(out.end(), number, number + 8);
    Put32(out, antiAliasing);
    Put32(out, base3);
    Put32(out, depth);
    Put32(out, jpeg);
    const int32_t* words = &options.jpegQuality;
    for (int i = 0; i < 6; i++)
        Put32(out, words[i]);
    Put32(out, RENDER_JOB_MAGIC);
    char name[64];
    CopyText(name, sizeof(name), fractal ? fractal->name : "");
    out.insert(out.end(), name, name + sizeof(name));
    if (fractal) {
        char* entry = MakeParameterText(fractal, false, -1, true);
        if (entry)
            out.insert(out.end(), entry, entry + strlen(entry));
        free(entry);
    }
    *size = out.size();
    *bytes = static_cast<unsigned char*>(malloc(out.size()));
    if (!*bytes)
        return false;
    memcpy(*bytes, out.data(), out.size());
    return true;
}

bool RenderJob::Save()
{
    char path[MAX_PATH];
    if (!FolderFilePath(g_RenderJobFolder, id, "dat", path))
        return false;
    unsigned char* bytes = nullptr;
    size_t size = 0;
    if (!MakeFileBytes(&bytes, &size))
        return false;
    FILE* file = OpenReplacement(path, "wb");
    bool ok = file && FinishReplacement(file, path, fwrite(bytes, 1, size, file) == size);
    free(bytes);
    return ok;
}

bool RenderJob::Load(const unsigned char* file, size_t size)
{
    if (size < JOB_FILE_ENTRY_OFFSET || Get32(file) != RENDER_JOB_MAGIC || Get32(file + 4) != RENDER_JOB_VERSION ||
        Get32(file + 511) != RENDER_JOB_MAGIC)
        return false;
    version = Get32(file + 4);
    width = Get32(file + 8);
    height = Get32(file + 12);
    fittedWidth = Get32(file + 16);
    fittedHeight = Get32(file + 20);
    keepAspect = file[24];
    memcpy(id, file + 25, 64);
    memcpy(project, file + 89, 64);
    memcpy(destination, file + 153, 310);
    id[63] = project[63] = destination[309] = 0;
    if (!IsRenderJobId(id))
        return false;
    memcpy(&threshold, file + 463, 8);
    antiAliasing = Get32(file + 471);
    base3 = Get32(file + 475);
    depth = Get32(file + 479);
    jpeg = Get32(file + 483);
    int32_t* words = &options.jpegQuality;
    for (int i = 0; i < 6; i++)
        words[i] = Get32(file + 487 + 4 * i);

    Fractal* made = new Fractal();
    char name[65] = "";
    memcpy(name, file + JOB_FILE_NAME_OFFSET, 64);
    made->SetName(name);
    size_t entryLength = size - JOB_FILE_ENTRY_OFFSET;
    made->pendingEntryText = static_cast<char*>(calloc(entryLength + 1, 1));
    memcpy(made->pendingEntryText, file + JOB_FILE_ENTRY_OFFSET, entryLength);
    const char* brace = strchr(made->pendingEntryText, '{');
    if (brace) {
        EntryTypeScan scan = ScanEntryType(brace);
        if (scan.type >= 0 && !scan.unknownType)
            made->header->Type = scan.type, made->header->Subtype = scan.subtype;
    }
    made->renderJob = this;
    fractal = made;
    return true;
}

// ----- Names and files

bool RenderJob::RawFilePath(const char* extension, char* path) const
{
    return FolderFilePath(TemporaryFolder(), id, extension, path);
}

namespace {

// Why the job's file at path cannot be saved, as a sentence; empty when
// it can. Every file of a job is saved through a new file beside it (the
// raw rows of a stored picture, the checkpoint, the picture): a path that
// leaves no room for that name would fail at the job's first save, and a
// stop would lose its rows.
std::string TooLong(const char* what, const std::string& path)
{
    const std::string why = SavedPathTooLong(path);
    return why.empty() ? why : "The path of its " + std::string(what) + " " + path + " is too long to be saved: " + why;
}

// The first temporary file of the job and its layer jobs, at every depth,
// that cannot be saved, as PathThatDoesNotFit says it.
std::string RawPathThatDoesNotFit(const RenderJob& job)
{
    for (const char* extension : kRawExtensions) {
        std::string why = TooLong("temporary file", JoinedName(TemporaryFolder(), job.id, extension));
        if (!why.empty())
            return why;
    }
    for (ListNode* n = job.layerJobs.GetHead(); n; n = n->next) {
        std::string why = RawPathThatDoesNotFit(*static_cast<RenderJob*>(n));
        if (!why.empty())
            return why;
    }
    return std::string();
}

}  // namespace

std::string RenderJob::PathThatDoesNotFit() const
{
    std::string why = RawPathThatDoesNotFit(*this);
    if (!why.empty())
        return why;
    char picture[MAX_PATH + 400];
    OutputPath(picture, sizeof(picture));
    return TooLong("picture", picture);
}

void RenderJob::OutputPath(char* path, size_t size) const
{
    std::string folder = project;
    size_t dot = folder.find('.');
    if (dot != std::string::npos)
        folder.resize(dot);
    // The fractal's name becomes a file name: no folder may be named by it.
    std::string name = fractal ? fractal->name : "";
    std::string clean;
    for (size_t i = 0; i < name.size(); i++) {
        char c = name[i];
        if (c == '.' && i + 1 < name.size() && name[i + 1] == '.') {
            clean += '_';
            i++;
        } else {
            clean += (c == '\\' || c == '/' || c == ':') ? '_' : c;
        }
    }
    if (clean.empty())
        clean = "Unnamed";
    // A device's name would write the picture nowhere (and every free
    // name beside it would be the device again).
    snprintf(path, size, "%s\\%s\\%s.%s", destination, NameBesideDevices(folder).c_str(),
             NameBesideDevices(clean).c_str(), jpeg ? "jpg" : "png");
}

bool RenderJob::FreeOutputPath(char* path, size_t size) const
{
    OutputPath(path, size);
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return true;
    std::string wanted = path;
    size_t dot = wanted.rfind('.');
    std::string stem = wanted.substr(0, dot), extension = wanted.substr(dot);
    for (int n = 2; n <= MAX_FREE_NAMES; n++) {
        snprintf(path, size, "%s (%d)%s", stem.c_str(), n, extension.c_str());
        if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
            return true;
    }
    snprintf(path, size, "%s", wanted.c_str());
    return false;
}

void RenderJob::DeleteFiles()
{
    char path[MAX_PATH];
    if (FolderFilePath(g_RenderJobFolder, id, "dat", path))
        DeleteFileA(path);
    for (const char* extension : kRawExtensions)
        if (RawFilePath(extension, path))
            DeleteFileA(path);
    for (ListNode* n = layerJobs.GetHead(); n; n = n->next)
        static_cast<RenderJob*>(n)->DeleteFiles();
}

RenderJob* RenderJob::CreateLayerJob(int layerNumber)
{
    RenderJob* job = new RenderJob();
    snprintf(job->id, sizeof(job->id), "%d_%s", layerNumber, id);
    job->runState = runState;
    job->width = width;
    job->height = height;
    job->keepAspect = keepAspect;
    memcpy(job->project, project, sizeof(project));
    memcpy(job->destination, destination, sizeof(destination));
    job->threshold = threshold;
    job->antiAliasing = antiAliasing;
    job->base3 = base3;
    job->jpeg = jpeg;
    job->options = options;
    job->depth = depth;
    return job;
}

// ----- Size and sampling

int RenderJob::GetEffectiveDepth(Fractal* f) const
{
    int type = f->header->Type;
    if (IsLayered(f))
        return 0;
    if (f->header->Dims && !KindOf(type).cameraAndLights)
        return 0;
    if (IsSupersampledByTask(type))
        return depth > 1 ? 1 : depth;
    return depth;
}

int RenderJob::GetSupersampling(Fractal* f) const
{
    if ((KindOf(f).refinedRows && !f->header->Dims) || IsLayered(f))
        return 1;
    return (int)floor(IntPower(base3 ? 3.0 : 2.0, GetEffectiveDepth(f)) + 0.5);
}

void RenderJob::FitSize()
{
    if (fittedWidth != 0 || !keepAspect || !fractal || fractal->header->Width <= 0)
        return;
    double ratio = (double)fractal->header->Height / fractal->header->Width;
    int m = (int)floor(width * ratio + 0.5);
    if (height < m)
        width = (int)floor(height / ratio + 0.5);
    else
        height = m;
    fittedWidth = width;
    fittedHeight = height;
}

char* RenderJob::GetParameterText()
{
    std::string text;
    if (!fractal || !MakeEmbeddedEntryText(fractal, text))
        return nullptr;
    return strdup(text.c_str());
}

RenderJob::~RenderJob()
{
    if (runner) {
        runner->Stop();
        delete runner;
        runner = nullptr;
    }
    layerJobs.DeleteAllNodes();
    // Layer jobs (ids beginning with a digit) share their layered fractal's layers.
    if (fractal && id[0] >= 'A') {
        fractal->renderJob = nullptr;
        if (fractal->folder)
            DeleteFractal(fractal, false, false);
        else
            delete fractal;
    }
}
