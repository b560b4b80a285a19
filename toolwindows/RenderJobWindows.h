// The Render Jobs window (the job list with the selected job's progress,
// times and places) and the Render Job window (a new job being set up:
// source, entries, destination, size, format, anti-aliasing). The job list
// g_RenderJobs is read and changed only under g_RenderJobsLock.
#pragma once

#include "foundation/Seam.h"

#include <string>
#include <vector>

#include "files/image/ImageWrite.h"

class Fractal;
class ListNode;
class RenderJob;

// ----- Render Jobs window (2700)

// The five texts of a job: the elapsed and remaining time, "%d x %d", "%s in
// %s" (fractal, project) and the destination; "- - -" each without a job.
// An ended job shows its calculation time, "Done" or "Failed" and the
// picture it wrote (or why there is none: a job that failed at its start
// "Not started: " and why).
struct RenderJobTexts {
    char elapsed[32], remaining[32], size[32], source[200], destination[700];
    int percent;
};
void MakeRenderJobTexts(const RenderJob* job, unsigned elapsedMs, double progress, RenderJobTexts* out);

// Refills the list from g_RenderJobs and shows the selected job.
void RefreshRenderJobsWindow(Fractal* fractal);
// Shows the selected job's state, times and texts again (the list stays).
void RepaintRenderJobList();
// Shows the selected job's state, progress and texts again.
void ShowRenderJobProgress();
// Shows the selected job's progress and times again, nothing without a
// job (the status timer: the job's other texts and its state are shown
// anew when they change).
void ShowRenderJobTimes();
// The job the list has selected, or null (still listed when answered);
// a row of the list becomes the selection.
RenderJob* SelectedRenderJob();
void SelectRenderJobRow(int index);
bool IsRenderJobListed(RenderJob* job);
// Takes in the end of a finished, listed job: its runner stops and its
// files go, but it stays listed, showing how it ended, until the user
// deletes it (or the program ends). Nothing for a job already ended. A
// job refused at its start (a path too long) says why in a box, "Render
// Jobs", over the refreshed list.
void EndRenderJob(RenderJob* job);
// Removes a job whatever its state: its runner is stopped first.
void DeleteRenderJob(RenderJob* job);
// At the end of the program: every job leaves the list and is deleted
// (its files stay for the next run), a running one stopped first.
void DeleteAllRenderJobs();
// Pauses a running job, resumes a paused one, starts a waiting one.
void ToggleRenderJob(RenderJob* job);
// The switch that shuts the computer down after the last job.
extern int g_ShutdownAfterRenderJobs;

// ----- Render Job window (2500)

// The job being set up. Source 0 takes the fractals of a listed project,
// 1 the entries of a parameter file.
struct RenderJobSetup {
    int source = 0;
    std::string project;            // the listed folder's name
    char fileName[MAX_PATH] = "";   // the parameter file (source 1)
    char destination[310] = "";     // fits RenderJob::destination
    std::vector<std::string> entries;
    std::vector<std::string> texts; // a file entry's braced text, as listed
    std::vector<char> chosen;       // one per entry
    int width = 800, height = 600;
    bool keepAspect = true;
    int format = 0;                 // 0 PNG, 1 JPEG
    int antiAliasing = 0;           // 0 off, 1 standard, 2 deep, 3 custom
    int depth = 0;
    double threshold = 0.0;
    int subdivision = 0;            // 0 2x2, 1 3x3
    ImageSaveOptions options;
};
extern RenderJobSetup g_RenderJobSetup;
// The setup a new run starts with: 1024 x 768 keeping the aspect ratio,
// the parameter file "Spiralix.par" of the fractal folder and the fractal
// folder as destination, no entries, PNG, standard anti-aliasing
// (threshold 0.3).
void InitRenderJobDefaults(const char* fractalFolder);
// The anti-aliasing presets: off, standard and deep fix depth and
// threshold; custom (3) leaves them to their boxes.
void ApplyRenderJobAntiAliasing(RenderJobSetup& setup, int mode);
// A listed folder of parameters: a project the jobs can render.
bool IsRenderJobProject(const ListNode* folder);

// Lists the setup's entries again: the non-layer fractals of the project
// (a folder no longer listed is replaced by the first listed one), or the
// entries of the file with their texts (a file read only in part is named
// in a warning); every entry is chosen. only names the one entry to
// choose (null: all). An open Render Job window lists them at once.
void ListRenderJobEntries(RenderJobSetup& setup, const char* only);
// Stores a path in a fixed field: false, said in an error box, when it
// does not fit (the field is left as it was).
bool StoreRenderJobPath(char* field, size_t size, const char* path);
// A parameter file or a destination folder, chosen with its Browse button
// or typed into its field (blanks around it dropped, and a folder's
// closing backslash but for a drive's root): stored as above, a file
// then listed as the source. The open window shows what is stored, so a
// path that does not fit leaves the one the jobs take in sight.
void TakeRenderJobFile(RenderJobSetup& setup, const char* path);
void TakeRenderJobDestination(RenderJobSetup& setup, const char* folder);
// Why the jobs cannot write into the destination ("" when they can): it
// must be an existing folder named from its drive or share, as a
// relative one would follow whatever the current folder is. Add refuses
// a job then, in a box, rather than write its picture anywhere else.
std::string RenderJobDestinationProblem(const char* folder);
// Makes one job per chosen entry, a file's entry from the text it was
// listed with, a project's fractal read first when its entry is still
// unread, appends it under the lock and writes its job file; images
// loaded as fractals are refused with a warning, and so is a file entry
// that does not read; a project's entry that does not read is deleted as
// opening it deletes it, and leaves the list.
// Answers the number of jobs made.
int CreateRenderJobs(RenderJobSetup& setup);
// Takes the ticks of the window's entry list into the setup.
void ReadRenderJobTicks(RenderJobSetup& setup);
// The picture size of the fractal the first ticked entry renders (the
// list's ticks taken first): the project's fractal (its entry read first
// when still unread, as for Add), or the file entry as its text reads.
// False when nothing is ticked, or the entry is no longer there or does
// not read.
bool TickedFractalSize(RenderJobSetup& setup, int* width, int* height);

void RefreshRenderJobWindow(Fractal* fractal);
// Opens the Render Job window: 1 the current fractal, 2 its project, 3 a
// parameter file.
void OpenRenderJobWindow(int choice);
// The popup beside "Add a Render Job".
void ShowAddJobMenu();
// The image options of the chosen format (0 PNG, 1 JPEG); true on OK, when
// g_ImageSaveOptions holds the new options. Bound by the application.
extern Required<bool(int format)> g_ChooseRenderJobImageOptions;

// Binds both windows' refreshes, the list hooks and the worker-message
// handlers of the job list.
void BindRenderJobWindows();
