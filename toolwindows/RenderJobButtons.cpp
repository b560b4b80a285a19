// The buttons of the Render Job and Render Jobs windows: choosing the
// source, the parameter file, the destination and the image options, adding
// the set-up jobs, and deleting, pausing and resuming the listed ones.
#include <stdio.h>

#include "files/renderjob/RenderJob.h"
#include "foundation/MessageBox.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowLayouts.h"
#include "toolwindows/RenderJobWindows.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FileDialog.h"
#include "ui/FolderBrowser.h"

// The buttons of both windows; the job list's under its lock (held inside
// the functions they call).
bool HandleRenderJobButton(int id)
{
    RenderJobSetup& s = g_RenderJobSetup;
    switch (id) {
    case 2504: {
        FileDialog& requester = g_FileRequesters[FR_RENDER_JOB_FILE];
        if (!requester.Show(true))
            return true;
        char folder[FILE_DIALOG_TEXT_SIZE], name[FILE_DIALOG_TEXT_SIZE], path[2 * FILE_DIALOG_TEXT_SIZE];
        if (requester.GetDirectory(folder, 0, sizeof folder) == nullptr ||
            requester.GetFileName(name, 0, sizeof name) == nullptr)
            return true;
        snprintf(path, sizeof path, "%s\\%s", folder, name);
        TakeRenderJobFile(s, path);
        return true;
    }
    case 2508: {
        char folder[2 * MAX_PATH] = "";
        if (BrowseForFolder("Render Jobs - Please choose a directory for the rendered images. Subfolders having "
                            "the name of the project will be created containing the images.",
                            folder, sizeof folder))
            TakeRenderJobDestination(s, folder);
        return true;
    }
    case 2510:
        if (g_ChooseRenderJobImageOptions(s.format))
            s.options = g_ImageSaveOptions;
        return true;
    case 2520: {
        ReadRenderJobTicks(s);
        // The folder shown is the one the pictures go to, or none is made.
        const std::string problem = RenderJobDestinationProblem(s.destination);
        if (!problem.empty()) {
            g_ErrorBox.Show("Render Job", (problem + " No render job was added: type or choose (Browse...) the "
                                                     "folder the pictures are to go to.").c_str());
            return true;
        }
        if (CreateRenderJobs(s) > 0) {
            RefreshRenderJobsWindow(nullptr);
            CloseToolWindow(WID_RENDERJOB, true);
            if (!IsAnyRenderJobActive())
                StartNextRenderJob(nullptr);
            RepaintRenderJobList();
        }
        return true;
    }
    case 2523:
        CloseToolWindow(WID_RENDERJOB, true);
        return true;
    case 2702:
        OpenRenderJobWindow(2);
        return true;
    case 2703:
        if (RenderJob* job = SelectedRenderJob()) {
            DeleteRenderJob(job);
            RefreshRenderJobsWindow(nullptr);
            if (!IsAnyRenderJobActive())
                StartNextRenderJob(nullptr);
        }
        return true;
    case 2704:
        if (RenderJob* job = SelectedRenderJob())
            ToggleRenderJob(job);
        RepaintRenderJobList();
        return true;
    case 2706: {
        int shown = ReadCheckIn(g_RenderJobsMain.shutdown);
        g_ShutdownAfterRenderJobs = shown >= 0 ? shown : !g_ShutdownAfterRenderJobs;
        return true;
    }
    default:
        return false;
    }
}
