// The Render Jobs and Render Job windows without their windows: the texts
// of a job, jobs made from the ticked entries of a parameter file and of a
// project (images refused, unread entries read as opening them reads
// them), a job's progress over its layers and its time held by a pause
// in the open Render Jobs window,
// paths that do not fit their fields, typed paths taken as chosen ones
// and a destination that is no folder refused, a typed side with the
// aspect ratio of the ticked fractal kept; a job whose paths do not fit
// failing at its start; the Update
// Formulas window's choices by age; the Options window's folder lists; and
// presets made of the current fractal through a scratch stream.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/task/BareTask.h"
#include "document/DocumentHooks.h"
#include "document/FractalKinds.h"
#include "document/FractalTask.h"
#include "document/FractalType.h"
#include "document/Layer.h"
#include "document/Layers.h"
#include "files/ParameterLoad.h"
#include "files/PresetLibrary.h"
#include "files/renderjob/RenderJob.h"
#include "files/settings/Settings.h"
#include "formulas/convert/ForeignImport.h"
#include "formulas/convert/FormulaDownload.h"
#include "foundation/Thread.h"
#include "tests/support/MessageText.h"
#include "tests/support/ScriptedBoxes.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ControlValues.h"
#include "ui/FolderBrowser.h"
#include "ui/ListBox.h"
#include "ui/MessageBox.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/DownloadWindow.h"
#include "toolwindows/FormulaPaletteLayouts.h"
#include "toolwindows/OptionsFolders.h"
#include "toolwindows/PresetButtons.h"
#include "toolwindows/RenderJobWindows.h"
#include "toolwindows/OtherWindowLayouts.h"

namespace {

std::string TempFolder(const char* name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    std::string path = std::string(folder) + name;
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(RenderJobTexts, ShowDashesWithoutAJobAndUnknownBelowTwoPercent)
{
    RenderJobTexts t;
    MakeRenderJobTexts(nullptr, 5000, 0.5, &t);
    for (const char* text : {t.elapsed, t.remaining, t.size, t.source, t.destination})
        EXPECT_STREQ("- - -", text);
    EXPECT_EQ(0, t.percent);

    RenderJob job;
    job.fractal = new Fractal(FT_ESCAPETIME, 0);
    job.fractal->SetName("Spiral");
    job.width = 1024;
    job.height = 768;
    snprintf(job.project, sizeof job.project, "Demo.par");
    snprintf(job.destination, sizeof job.destination, "C:\\Pictures");
    MakeRenderJobTexts(&job, 61000, 0.01, &t);
    EXPECT_STREQ("0:01:01.000", t.elapsed);
    EXPECT_STREQ("unknown", t.remaining);
    EXPECT_STREQ("1024 x 768", t.size);
    EXPECT_STREQ("Spiral in Demo.par", t.source);
    EXPECT_STREQ("C:\\Pictures", t.destination);
    EXPECT_EQ(1, t.percent);
    MakeRenderJobTexts(&job, 60000, 0.25, &t);
    EXPECT_STREQ("0:03:00.000", t.remaining);
}

class RenderJobSetupTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        folderPath = TempFolder("spx_jobwindows");
        snprintf(savedFolder, sizeof savedFolder, "%s", g_RenderJobFolder);
        snprintf(g_RenderJobFolder, sizeof g_RenderJobFolder, "%s", folderPath.c_str());
    }
    void TearDown() override
    {
        g_RenderJobsLock.Lock();
        while (ListNode* n = g_RenderJobs.GetHead()) {
            g_RenderJobs.Remove(n);
            static_cast<RenderJob*>(n)->DeleteFiles();
            delete n;
        }
        g_RenderJobsLock.Unlock();
        snprintf(g_RenderJobFolder, sizeof g_RenderJobFolder, "%s", savedFolder);
        EditingFixture::TearDown();
    }
    std::string folderPath;
    char savedFolder[260];
};

TEST_F(RenderJobSetupTest, MakesOneJobPerTickedEntryOfAFileWithItsJobFile)
{
    std::string file = folderPath + "\\Two.par";
    FILE* out = fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    // A comment entry and Fractint's formula definitions are no fractals:
    // the list passes over them.
    fputs("comment {\r\n  made for the test\r\n}\r\nFirst {\r\n  Type=EscapeTime Width=64 Height=48\r\n}\r\n\r\n"
          "frm:Spiral {\r\n  z=pixel: z=z*z+c, |z|<4\r\n}\r\nSecond {\r\n  Type=EscapeTime Width=64 Height=48\r\n}\r\n"
          "ifs:Fern {\r\n  0 0 0 .16 0 0 .01\r\n}\r\n",
          out);
    fclose(out);

    RenderJobSetup setup;
    setup.source = 1;
    snprintf(setup.fileName, sizeof setup.fileName, "%s", file.c_str());
    snprintf(setup.destination, sizeof setup.destination, "C:\\Out");
    setup.width = 640;
    setup.height = 480;
    ListRenderJobEntries(setup, "Second");
    EXPECT_EQ((std::vector<std::string>{"First", "Second"}), setup.entries);
    ASSERT_EQ(2u, setup.chosen.size());
    EXPECT_EQ(0, setup.chosen[0]) << "only the named entry is ticked";

    EXPECT_EQ(1, CreateRenderJobs(setup));
    ASSERT_EQ(1, g_RenderJobs.Count());
    RenderJob* job = static_cast<RenderJob*>(g_RenderJobs.GetHead());
    EXPECT_STREQ("Second", job->fractal->name);
    EXPECT_STREQ("Two.par", job->project);
    EXPECT_STREQ("C:\\Out", job->destination);
    EXPECT_EQ(640, job->width);
    EXPECT_TRUE(Exists(folderPath + "\\" + job->id + ".dat")) << "the job survives a restart";
    EXPECT_TRUE(IsRenderJobListed(job));

    DeleteRenderJob(job);
    EXPECT_EQ(0, g_RenderJobs.Count());
}

// The list and the jobs come from one reading of the file: an entry whose
// name line is indented gets its job under the name the list shows, and an
// entry that does not read is named in the message window instead of
// vanishing without a word.
TEST_F(RenderJobSetupTest, MakesTheJobOfEveryListedEntryOrSaysWhyNot)
{
    std::string file = folderPath + "\\Indented.par";
    FILE* out = fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fputs("First {\r\n  Type=EscapeTime Width=64 Height=48\r\n}\r\n"
          "  Indented {\r\n  Type=EscapeTime Width=32 Height=24\r\n}\r\n"
          "Unknown {\r\n  Type=NoSuchType\r\n}\r\n"
          "Second {\r\n  Type=EscapeTime Width=64 Height=48\r\n}\r\n",
          out);
    fclose(out);

    RenderJobSetup setup;
    setup.source = 1;
    snprintf(setup.fileName, sizeof setup.fileName, "%s", file.c_str());
    ListRenderJobEntries(setup, nullptr);
    ASSERT_EQ((std::vector<std::string>{"First", "Indented", "Unknown", "Second"}), setup.entries);
    // The file changes after the listing: the jobs are those of the list.
    DeleteFileA(file.c_str());

    EXPECT_EQ(3, CreateRenderJobs(setup));
    std::vector<std::string> names;
    int indentedWidth = 0;
    for (ListNode* n = g_RenderJobs.GetHead(); n != nullptr; n = n->next) {
        const Fractal* f = static_cast<RenderJob*>(n)->fractal;
        names.push_back(f->name);
        if (names.back() == "Indented")
            indentedWidth = f->header->Width;
    }
    EXPECT_EQ((std::vector<std::string>{"First", "Indented", "Second"}), names);
    EXPECT_EQ(32, indentedWidth) << "the indented entry's own parameters";
    EXPECT_NE(std::string::npos,
              AllMessageText().find("The entry Unknown could not be read: no render job was made for it."));
}

TEST_F(RenderJobSetupTest, RendersTheProjectsFractalsButRefusesImages)
{
    FractalFolder* project = new FractalFolder("C:\\Test", "Jobs.par", FOLDER_PARAMETERS, true, true);
    Fractal* fractal = new Fractal(FT_ESCAPETIME, 0);
    fractal->SetName("Plain");
    project->AddFractal(fractal, false);
    Fractal* image = new Fractal(FT_IMAGE, 0);
    image->SetName("Photo");
    project->AddFractal(image, false);

    RenderJobSetup setup;
    setup.project = project->name;
    ListRenderJobEntries(setup, nullptr);
    EXPECT_EQ(2u, setup.entries.size());
    EXPECT_EQ(1, CreateRenderJobs(setup));
    ASSERT_EQ(1, g_RenderJobs.Count());
    RenderJob* job = static_cast<RenderJob*>(g_RenderJobs.GetHead());
    EXPECT_STREQ("Plain", job->fractal->name);
    EXPECT_NE(fractal, job->fractal) << "the job renders a copy";
    EXPECT_NE(std::string::npos, AllMessageText().find("Photo is an image which you have loaded."));

    DeleteFolder(project, false, false);
}

// An edit of the Render Job window's bound row id as the toolkit reports
// a typed text.
void TypeIntoRenderJob(int id, const char* text)
{
    EntryValue v;
    v.source = REPORTED_TEXT;
    v.text = text;
    for (const ControlDescriptor* row = RenderJobMainTable; row->type != 0; row++)
        if (row->id == id && row->binding != nullptr)
            return EditBinding(nullptr, *row->binding, v, 1, 0);
    ADD_FAILURE() << "no bound row " << id;
}

// A project loaded from a file lists its entries unread until one is
// opened. The job of such an entry is made of the entry as opening it
// reads it: it was a blank fractal of no type, whose job file held no
// entry ("... is of type -1, which has no name to store in Type=") and
// whose kept aspect followed a default size. An entry that does not read
// is refused as opening it is, and leaves the list.
TEST_F(RenderJobSetupTest, AnUnopenedEntryOfALoadedProjectIsReadAsOpeningItReadsIt)
{
    const std::string name = "Unopened.par";
    FILE* out = fopen((folderPath + "\\" + name).c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fputs("QNest {\r\n Type=Layered_Fractal Width=200 Height=100\r\nlayer:\r\n caption=\"Q\" opacity=100\r\n"
          "layerfractal:\r\n Type=Quaternion Width=200 Height=100\r\n}\r\n"
          "Refused {\r\n Type=NoSuchType\r\n}\r\n"
          "Second {\r\n Type=EscapeTime Width=64 Height=48\r\n}\r\n",
          out);
    fclose(out);
    LoadParameterFile(folderPath.c_str(), name.c_str());
    FractalFolder* project = LastLoadedFolder;
    ASSERT_NE(nullptr, project);
    ASSERT_NE(nullptr, static_cast<Fractal*>(project->fractals.GetHead())->pendingEntryText)
        << "the load leaves its entries unread";

    RenderJobSetup saved = g_RenderJobSetup;
    RenderJobSetup& s = g_RenderJobSetup;
    s = RenderJobSetup();
    s.project = project->name;
    ListRenderJobEntries(s, nullptr);
    ASSERT_EQ((std::vector<std::string>{"QNest", "Refused", "Second"}), s.entries);
    s.keepAspect = true;
    TypeIntoRenderJob(2511, "400");
    EXPECT_EQ(200, s.height) << "the kept aspect follows the entry's own size";

    EXPECT_EQ(2, CreateRenderJobs(s));
    EXPECT_EQ((std::vector<std::string>{"QNest", "Second"}), s.entries) << "the refused entry leaves the list";
    const std::string said = AllMessageText();
    EXPECT_NE(std::string::npos, said.find("Fractal Refused could not be read and has been removed from the folder; "
                                           "the file " + folderPath + "\\" + name + " still holds its entry."))
        << said;
    EXPECT_EQ(std::string::npos, said.find("which has no name to store")) << said;
    ASSERT_EQ(2, g_RenderJobs.Count());
    RenderJob* job = static_cast<RenderJob*>(g_RenderJobs.GetHead());
    EXPECT_STREQ("QNest", job->fractal->name);
    EXPECT_TRUE(IsLayered(job->fractal));
    EXPECT_EQ(200, job->fractal->header->Width);

    // A restart finds the job in its file, with the entry it renders.
    const std::string file = std::string(job->id) + ".dat";
    LoadRenderJobFile(g_RenderJobFolder, file.c_str());
    ASSERT_EQ(3, g_RenderJobs.Count()) << "the job file does not load";
    const RenderJob* reloaded = static_cast<RenderJob*>(g_RenderJobs.GetAt(2));
    EXPECT_STREQ("QNest", reloaded->fractal->name);
    EXPECT_TRUE(IsLayered(reloaded->fractal));
    ASSERT_NE(nullptr, reloaded->fractal->pendingEntryText);
    EXPECT_NE(nullptr, strstr(reloaded->fractal->pendingEntryText, "Type=Quaternion"))
        << reloaded->fractal->pendingEntryText;

    DeleteFolder(project, false, false);
    g_RenderJobSetup = saved;
}

DWORD g_Now = 0;
DWORD Now() { return g_Now; }

// The Render Jobs window shows the share of all the pictures a job
// calculates, at every depth of its layers, each by its samples, and the
// job's own time, which a pause holds. A nested layered job whose small
// escape-time layer was done and whose quaternion layer had not begun
// showed a full bar and "0:00:00.000" remaining, and a paused job's time
// counted on.
TEST_F(RenderJobSetupTest, TheJobsWindowShowsWhatTheWholeJobHasDoneInItsOwnTime)
{
    // Nest[A, Mid[B, C]]: A done (in a second), the quaternion B not begun,
    // C half done; each picture of 64 x 32 samples.
    Fractal* nest = new Fractal(FT_LAYERED, 0);
    Fractal* mid = new Fractal(FT_LAYERED, 0);
    Fractal* a = new Fractal(FT_ESCAPETIME, 0);
    Fractal* b = new Fractal(FT_QUATERNION, 0);
    Fractal* c = new Fractal(FT_ESCAPETIME, 0);
    nest->SetName("Nest");
    auto attach = [](Fractal* layered, Fractal* layer) {
        Layer* record = new Layer();
        record->fractal = layer;
        layer->layer = record;
        layer->baseFractal = layered;
        LayersOf(layered)->layers.Append(record);
    };
    attach(nest, a);
    attach(nest, mid);
    attach(mid, b);
    attach(mid, c);
    const double progress[] = {0.0, 0.0, 1.0, 0.0, 0.5};
    Fractal* const all[] = {nest, mid, a, b, c};
    for (int i = 0; i < 5; i++) {
        all[i]->header->Width = 64;
        all[i]->header->Height = 32;
        ASSERT_NE(nullptr, AttachBareTask(all[i]));
        all[i]->task->progress = progress[i];
    }
    a->header->CalcStart = 0;
    a->header->CalcEnd = 1000;

    RenderJob* job = new RenderJob();
    job->fractal = nest;
    g_RenderJobsLock.Lock();
    g_RenderJobs.Append(job);
    g_RenderJobsLock.Unlock();
    auto savedClock = g_TickCount.Get();
    g_TickCount = &Now;
    ASSERT_EQ(2, OpenToolWindow(WID_RENDERJOBS));
    SelectRenderJobRow(0);
    auto text = [](PControl* control) {
        char shown[64] = "";
        GetWindowTextA(control->hwnd, shown, sizeof shown);
        return std::string(shown);
    };
    RenderJobsMainControls& shown = g_RenderJobsMain;
    ASSERT_TRUE(shown.progress != nullptr && shown.elapsed != nullptr && shown.remaining != nullptr);

    g_Now = 1000;
    job->runState = RJ_RUNNING;
    job->clock.Run(g_Now);
    g_Now = 61000;
    ShowRenderJobTimes();
    EXPECT_EQ(500, (int)SendMessageA(shown.progress->hwnd, PBM_GETPOS, 0, 0)) << "half of the samples are done";
    EXPECT_EQ("0:01:00.000", text(shown.elapsed));
    EXPECT_EQ("0:01:00.000", text(shown.remaining));

    job->Pause();
    g_Now = 71000;
    ShowRenderJobTimes();
    EXPECT_EQ("0:01:00.000", text(shown.elapsed)) << "a pause adds nothing";
    job->clock.Run(g_Now);  // as Resume runs it
    g_Now = 72000;
    b->task->progress = 1.0;
    ShowRenderJobTimes();
    EXPECT_EQ(830, (int)SendMessageA(shown.progress->hwnd, PBM_GETPOS, 0, 0));
    EXPECT_EQ("0:01:01.000", text(shown.elapsed));

    CloseToolWindow(WID_RENDERJOBS, true);
    g_TickCount = savedClock;
    g_RenderJobsLock.Lock();
    g_RenderJobs.Remove(job);
    g_RenderJobsLock.Unlock();
    job->fractal = nullptr;
    delete job;
    for (Fractal* f : {c, b, a, mid, nest}) {
        FreeBareTask(f);
        delete f;
    }
}

// A job whose files' paths are too long to be saved fails at its start and
// stays in the list as failed, saying why in a box, in its destination and
// in the message window; nothing of it runs. Once, its paths were cut (a
// layer's three raw files became one) and the job said Done over a wrong
// picture; later the refusal was only a line of a window that may be
// rolled up.
TEST_F(RenderJobSetupTest, AJobWhosePathsDoNotFitFailsAtItsStartAndSaysWhy)
{
    std::string file = folderPath + "\\Far.par";
    FILE* out = fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fputs("Far {\r\n  Type=EscapeTime Width=64 Height=48\r\n}\r\n", out);
    fclose(out);
    char savedTemp[sizeof g_RenderJobTempFolder];
    snprintf(savedTemp, sizeof savedTemp, "%s", g_RenderJobTempFolder);
    const std::string temp = folderPath + "\\" + std::string(250 - folderPath.size(), 't');
    snprintf(g_RenderJobTempFolder, sizeof g_RenderJobTempFolder, "%s", temp.c_str());

    RenderJobSetup setup;
    setup.source = 1;
    snprintf(setup.fileName, sizeof setup.fileName, "%s", file.c_str());
    snprintf(setup.destination, sizeof setup.destination, "%s", folderPath.c_str());
    ListRenderJobEntries(setup, nullptr);
    ASSERT_EQ(1, CreateRenderJobs(setup));
    RenderJob* job = static_cast<RenderJob*>(g_RenderJobs.GetHead());
    DeleteAllMessages();
    EXPECT_EQ(nullptr, StartNextRenderJob(nullptr));
    ASSERT_TRUE(IsRenderJobListed(job));
    EXPECT_EQ(RJ_FINISHED, job->runState);
    EXPECT_EQ(nullptr, job->runner);
    EXPECT_EQ(nullptr, job->fractal->task);
    const std::string why = "The path of its temporary file " + temp + "\\" + job->id +
                            ".hist is too long to be saved: it has " + std::to_string(temp.size() + 14) +
                            " characters, and a file that is saved may have at most 250 (its save writes a new "
                            "file beside it first, whose name is 9 characters longer, and Windows allows 259).";
    EXPECT_NE(std::string::npos, AllMessageText().find("Renderjob \"Far\" cannot be rendered\n" + why))
        << AllMessageText();

    ScriptedBoxes boxes;
    EndRenderJob(job);   // as the job's end message takes it in
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Render Jobs", boxes.Shown()[0].title);
    // The box breaks its lines at spaces alone: its long path is broken
    // into lines the screen can show.
    std::string shown = boxes.Shown()[0].text;
    for (size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = shown.find_first_of(" \n", start);
        EXPECT_LE(shown.substr(start, end - start).size(), 80u) << shown;
    }
    std::string expected = "Renderjob \"Far\" cannot be rendered." + why;
    shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
    EXPECT_EQ(expected, shown);
    EndRenderJob(job);   // a repeated end message shows no second box
    EXPECT_EQ(1u, boxes.Count());
    EXPECT_FALSE(IsAnyRenderJobActive());
    RenderJobTexts texts;
    MakeRenderJobTexts(job, 0, 0.0, &texts);
    EXPECT_STREQ("Failed", texts.remaining);
    EXPECT_EQ("Not started: " + why, std::string(texts.destination));
    ASSERT_EQ(2, OpenToolWindow(WID_RENDERJOBS));
    RefreshRenderJobsWindow(nullptr);
    char row[100] = "";
    SendMessageA(g_RenderJobsMain.jobs->hwnd, LB_GETTEXT, 0, (LPARAM)row);
    EXPECT_STREQ("Far (failed)", row);
    CloseToolWindow(WID_RENDERJOBS, true);
    snprintf(g_RenderJobTempFolder, sizeof g_RenderJobTempFolder, "%s", savedTemp);
    DeleteAllMessages();
}

TEST(RenderJobPaths, RefuseWhatDoesNotFitAndKeepTheField)
{
    char field[16] = "C:\\Old";
    ScriptedBoxes boxes;
    EXPECT_FALSE(StoreRenderJobPath(field, sizeof field, "C:\\A folder far too long"));
    EXPECT_STREQ("C:\\Old", field);
    ASSERT_EQ(1u, boxes.Count()) << "the refusal is said where it is seen";
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("The path is too long"));
    EXPECT_TRUE(StoreRenderJobPath(field, sizeof field, "C:\\Exactly15chr"));
    EXPECT_STREQ("C:\\Exactly15chr", field);
}

std::string g_Chosen;
bool ChooseFolder(const char*, char* folder, int size)
{
    snprintf(folder, size, "%s", g_Chosen.c_str());
    return true;
}
BOOL ChooseFile(OPENFILENAMEA* request, bool)
{
    if (g_Chosen.size() >= request->nMaxFile)
        return FALSE;
    lstrcpyA(request->lpstrFile, g_Chosen.c_str());
    return TRUE;
}

// The end of the program empties the job list; the selection goes with it.
TEST(RenderJobList, AllJobsLeaveAtTheEnd)
{
    g_RenderJobsLock.Lock();
    for (int i = 0; i < 3; i++)
        g_RenderJobs.Append(new RenderJob());
    g_RenderJobsLock.Unlock();
    SelectRenderJobRow(1);
    DeleteAllRenderJobs();
    EXPECT_EQ(0, g_RenderJobs.Count());
    EXPECT_EQ(nullptr, SelectedRenderJob());
}

// A new run's job: 1024 x 768, the fractal folder's Spiralix.par, pictures
// into the fractal folder, standard anti-aliasing at threshold 0.3.
TEST(RenderJobDefaults, FractalFolderAndStandardAntiAliasing)
{
    RenderJobSetup saved = g_RenderJobSetup;
    g_RenderJobSetup.entries = {"old"};
    InitRenderJobDefaults("C:\\Data\\Fractals");
    const RenderJobSetup& s = g_RenderJobSetup;
    EXPECT_EQ(1024, s.width);
    EXPECT_EQ(768, s.height);
    EXPECT_TRUE(s.keepAspect);
    EXPECT_STREQ("C:\\Data\\Fractals\\Spiralix.par", s.fileName);
    EXPECT_STREQ("C:\\Data\\Fractals", s.destination);
    EXPECT_TRUE(s.entries.empty());
    EXPECT_EQ(1, s.antiAliasing);
    EXPECT_DOUBLE_EQ(0.3, s.threshold);
    EXPECT_EQ(0, s.format);
    EXPECT_EQ(0, s.subdivision);
    g_RenderJobSetup = saved;
}

// The buttons without their windows, as a scripted click reaches them: the
// switches toggle, the dialogs' paths are taken only when they fit.
TEST(RenderJobButtons, SwitchesAndChosenPathsThatMustFit)
{
    RenderJobSetup saved = g_RenderJobSetup;
    FolderBrowserRunner previousBrowser = g_FolderBrowserRunner.Get();
    g_FolderBrowserRunner = &ChooseFolder;
    FileRequesterRunner previousRequester = g_FileRequesterRunner.Get();
    g_FileRequesterRunner = &ChooseFile;
    RenderJobSetup& s = g_RenderJobSetup;

    const int shutdown = g_ShutdownAfterRenderJobs;
    EXPECT_TRUE(HandleButtonRequest(2706));
    EXPECT_EQ(!shutdown, g_ShutdownAfterRenderJobs);
    g_ShutdownAfterRenderJobs = shutdown;
    // The source radios are bound rows: the one clicked on chooses.
    StartToolkitOnce();
    ASSERT_TRUE(BuildWindowLayouts());
    auto radio = [](int id, bool on) {
        EntryValue v;
        v.source = REPORTED_NUMBER;
        v.number = on ? 1 : 0;
        for (const ControlDescriptor* row = RenderJobMainTable; row->type != 0; row++)
            if (row->id == id && row->binding != nullptr)
                return EditBinding(nullptr, *row->binding, v, 1, 0);
        ADD_FAILURE() << "no bound row " << id;
    };
    radio(2521, true);
    EXPECT_EQ(1, s.source);
    radio(2521, false);
    EXPECT_EQ(1, s.source) << "a radio that goes off leaves the source to the other";
    radio(2522, true);
    EXPECT_EQ(0, s.source);

    ScriptedBoxes boxes;
    snprintf(s.destination, sizeof s.destination, "C:\\Old");
    g_Chosen = "C:\\" + std::string(400, 'd');
    EXPECT_TRUE(HandleButtonRequest(2508));
    EXPECT_STREQ("C:\\Old", s.destination) << "a folder longer than the field is refused";
    EXPECT_EQ(1u, boxes.Count()) << "and the refusal is said in a box";
    g_Chosen = "D:\\Renders";
    EXPECT_TRUE(HandleButtonRequest(2508));
    EXPECT_STREQ("D:\\Renders", s.destination);

    snprintf(s.fileName, sizeof s.fileName, "C:\\Old.par");
    g_Chosen = "C:\\" + std::string(300, 'f') + "\\Long.par";
    EXPECT_TRUE(HandleButtonRequest(2504));
    EXPECT_STREQ("C:\\Old.par", s.fileName);
    EXPECT_EQ(2u, boxes.Count());
    EXPECT_EQ(0, s.source);
    g_Chosen = "C:\\Jobs\\New.par";
    EXPECT_TRUE(HandleButtonRequest(2504));
    EXPECT_STREQ("C:\\Jobs\\New.par", s.fileName);
    EXPECT_EQ(1, s.source) << "a chosen file renders the file's entries";

    // The Options window's Add appends to the shown search path.
    char path[SETTINGS_PATH_SIZE];
    snprintf(path, sizeof path, "%s", ProjectPath);
    snprintf(ProjectPath, sizeof ProjectPath, "C:\\P");
    ShowOptionsSetting(0);
    g_Chosen = "C:\\Q";
    EXPECT_TRUE(HandleButtonRequest(2222));
    EXPECT_STREQ("C:\\P;C:\\Q", ProjectPath);
    snprintf(ProjectPath, sizeof ProjectPath, "%s", path);

    g_FolderBrowserRunner = previousBrowser;
    g_FileRequesterRunner = previousRequester;
    g_RenderJobSetup = saved;
}

// A side typed with the aspect ratio kept sets the other side from the
// ratio of the fractal the job is for, the first ticked one, not the
// current fractal's (a current layer of 1600 x 1185 gave Startup's job of
// width 320 the height 237); without the lock the other side stays. A
// file's entry is read for its size.
TEST_F(RenderJobSetupTest, TypedSideWithTheAspectKeptFollowsTheTickedFractal)
{
    RenderJobSetup saved = g_RenderJobSetup;
    RenderJobSetup& s = g_RenderJobSetup;
    FractalFolder* project = new FractalFolder("C:\\Test", "Aspect.par", FOLDER_PARAMETERS, true, true);
    Fractal* current = new Fractal(FT_ESCAPETIME, 0);
    current->SetName("Layer");
    current->header->Width = 1600;
    current->header->Height = 1185;
    project->AddFractal(current, false);
    Fractal* startup = new Fractal(FT_ESCAPETIME, 0);
    startup->SetName("Startup");
    startup->header->Width = 640;
    startup->header->Height = 480;
    project->AddFractal(startup, false);
    const std::string file = folderPath + "\\Wide.par";
    FILE* out = fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fputs("Square {\r\n  Type=EscapeTime Width=64 Height=64\r\n}\r\n"
          "Wide {\r\n  Type=EscapeTime Width=200 Height=100\r\n}\r\n",
          out);
    fclose(out);
    snprintf(s.fileName, sizeof s.fileName, "%s", file.c_str());

    const struct {
        int source;          // 0 the project, 1 the file
        const char* ticked;  // one character per entry
        bool keep;
        int id;
        const char* typed;
        int width, height;
    } cases[] = {
        {0, "01", true, 2511, "320", 320, 240},   // Startup alone ticked
        {0, "01", true, 2512, "240", 320, 240},
        {0, "01", true, 2511, "1000", 1000, 750},
        {0, "01", true, 2512, "300", 400, 300},
        {0, "01", true, 2511, "321", 321, 241},   // rounded to the nearest pixel
        {0, "01", false, 2511, "500", 500, 241},
        {0, "11", true, 2511, "1600", 1600, 1185},  // several ticked: the first
        {0, "00", true, 2511, "700", 700, 1185},    // none ticked: nothing to follow
        {1, "01", true, 2511, "300", 300, 150},     // the file's entry Wide
        {1, "11", true, 2512, "50", 50, 50},
    };
    int listed = -1;
    for (const auto& c : cases) {
        if (listed != c.source) {
            s.source = listed = c.source;
            s.project = project->name;
            ListRenderJobEntries(s, nullptr);
            ASSERT_EQ(2u, s.entries.size()) << c.source;
        }
        for (size_t i = 0; i < 2; i++)
            s.chosen[i] = c.ticked[i] == '1';
        s.keepAspect = c.keep;
        TypeIntoRenderJob(c.id, c.typed);
        EXPECT_EQ(c.width, s.width) << c.source << " " << c.ticked << " " << c.typed;
        EXPECT_EQ(c.height, s.height) << c.source << " " << c.ticked << " " << c.typed;
    }
    DeleteFolder(project, false, false);
    g_RenderJobSetup = saved;
}

// A typed destination or parameter file is the one the jobs take, as a
// chosen one is: the destination typed was shown while the pictures went
// to the folder chosen before, and Done was said. Add refuses, in a box,
// a destination that is no existing folder named from its drive.
TEST_F(RenderJobSetupTest, TypedPathsAreTheJobsAndAddRefusesWhatIsNoFolder)
{
    RenderJobSetup saved = g_RenderJobSetup;
    RenderJobSetup& s = g_RenderJobSetup;
    const std::string file = folderPath + "\\Typed.par";
    FILE* out = fopen(file.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    fputs("Typed {\r\n  Type=EscapeTime Width=64 Height=48\r\n}\r\n", out);
    fclose(out);
    snprintf(s.fileName, sizeof s.fileName, "C:\\Old.par");
    s.source = 1;
    TypeIntoRenderJob(2503, ("  " + file + " ").c_str());
    EXPECT_EQ(file, s.fileName);
    EXPECT_EQ((std::vector<std::string>{"Typed"}), s.entries) << "the typed file's entries are listed";

    const struct {
        const char* typed;  // "%s": the test's folder
        const char* stored;
    } typings[] = {
        {"%s", "%s"},
        {" %s\\ ", "%s"},  // blanks and the closing backslash dropped
        {"C:\\", "C:\\"}, // a drive's root keeps its own
        {"%s", "%s"},
    };
    for (const auto& t : typings) {
        char typed[400], stored[400];
        snprintf(typed, sizeof typed, t.typed, folderPath.c_str());
        snprintf(stored, sizeof stored, t.stored, folderPath.c_str());
        TypeIntoRenderJob(2507, typed);
        EXPECT_STREQ(stored, s.destination) << typed;
    }
    {
        ScriptedBoxes boxes;
        TypeIntoRenderJob(2507, ("C:\\" + std::string(400, 'd')).c_str());
        EXPECT_EQ(folderPath, s.destination) << "a folder longer than the field leaves the one shown before";
        ASSERT_EQ(1u, boxes.Count());
        EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("The path is too long"));
    }

    const struct {
        std::string folder, said;
    } refused[] = {
        {"Pictures", "is no full path"},
        {"C:Pictures", "is no full path"},
        {folderPath + "\\missing", "does not exist"},
        {file, "is a file, not a folder"},
        {"", "No destination folder is given"},
    };
    for (const auto& r : refused) {
        snprintf(s.destination, sizeof s.destination, "%s", r.folder.c_str());
        ScriptedBoxes boxes;
        EXPECT_TRUE(HandleButtonRequest(2520));
        ASSERT_EQ(1u, boxes.Count()) << r.folder;
        const std::string text = boxes.Shown()[0].text;
        EXPECT_NE(std::string::npos, text.find(r.said)) << text;
        EXPECT_NE(std::string::npos, text.find("No render job was added")) << text;
        EXPECT_EQ(0, g_RenderJobs.Count()) << r.folder;
    }
    EXPECT_EQ("", RenderJobDestinationProblem(folderPath.c_str()));
    EXPECT_EQ("", RenderJobDestinationProblem("C:\\"));
    g_RenderJobSetup = saved;
}

SYSTEMTIME Day(int year, int month, int day)
{
    SYSTEMTIME t = {};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = 12;
    return t;
}

TEST(DownloadChoices, FollowTheAgeOfEachCollection)
{
    const SYSTEMTIME now = Day(2026, 12, 11);
    DownloadChoices never = ChooseDownloads(nullptr, nullptr, &now);
    EXPECT_TRUE(never.own);
    EXPECT_EQ(2307, never.ownRadio);
    EXPECT_EQ(1970, never.date.wYear);
    EXPECT_TRUE(never.ultraFractal);
    EXPECT_EQ(2305, never.ufRadio);

    struct Case {
        SYSTEMTIME last;
        bool own, uf;
        int ufRadio;
    } cases[] = {
        {Day(2026, 12, 10), false, false, 2303},
        {Day(2026, 12, 9), true, true, 2303},
        {Day(2026, 12, 5), true, true, 2304},
        {Day(2026, 11, 14), true, true, 2304},
        {Day(2026, 11, 1), true, true, 2305},
    };
    for (const Case& c : cases) {
        DownloadChoices got = ChooseDownloads(&c.last, &c.last, &now);
        EXPECT_EQ(c.own, got.own) << c.last.wDay;
        EXPECT_EQ(2308, got.ownRadio);
        EXPECT_EQ(c.last.wDay, got.date.wDay);
        EXPECT_EQ(c.uf, got.ultraFractal) << c.last.wDay;
        EXPECT_EQ(c.ufRadio, got.ufRadio) << c.last.wDay;
    }
}

// While the user has set no formula server (or only blanks), Start asks
// nothing and starts no download, where it once fetched from an empty name.
TEST(DownloadWindow, StartWithoutAServerSetStartsNothing)
{
    ScriptedBoxes boxes(IDYES);
    std::string saved = FormulaServerAddress;
    for (const char* address : {"", "  \t"}) {
        FormulaServerAddress = address;
        EXPECT_TRUE(HandleButtonRequest(2309));
        EXPECT_EQ(0, DownloadRunning) << "\"" << address << "\"";
        EXPECT_EQ(0u, boxes.Count()) << "no question about the connection";
    }
    FormulaServerAddress = saved;
}

TEST(DownloadWindow, StartWithAnUnreachableServerEndsCleanly)
{
    ScriptedBoxes boxes(IDYES);
    std::string saved = FormulaServerAddress;
    // A port nobody listens on: the list cannot be fetched.
    FormulaServerAddress = "http://127.0.0.1:9";
    EXPECT_TRUE(HandleButtonRequest(2309));
    for (int i = 0; i < 500 && DownloadRunning != 0; i++)
        Sleep(20);
    EXPECT_EQ(0, DownloadRunning) << "the download ended by itself";
    FormulaServerAddress = saved;
}

TEST(OptionsFolders, ListsAppendRefuseOverflowAndMove)
{
    char saved[SETTINGS_PATH_SIZE];
    snprintf(saved, sizeof saved, "%s", PalettePath);
    snprintf(PalettePath, sizeof PalettePath, "C:\\A;C:\\B");

    char entry[8];
    struct Case {
        int n;
        bool found;
        const char* text;
    } cases[] = {{0, true, "C:\\A"}, {1, true, "C:\\B"}, {2, false, ""}, {-1, false, ""}};
    for (const Case& c : cases) {
        entry[0] = 0;
        EXPECT_EQ(c.found, GetPathEntry(PalettePath, c.n, entry, sizeof entry)) << c.n;
        EXPECT_STREQ(c.text, entry) << c.n;
    }

    EXPECT_TRUE(AddFolderToKind(1, "C:\\C"));
    EXPECT_STREQ("C:\\A;C:\\B;C:\\C", PalettePath);
    std::string huge(SETTINGS_PATH_SIZE, 'x');
    EXPECT_FALSE(AddFolderToKind(1, huge.c_str()));
    EXPECT_STREQ("C:\\A;C:\\B;C:\\C", PalettePath) << "a folder that does not fit leaves the path as it was";
    EXPECT_TRUE(MoveFolderOfKind(1, 2, true));
    EXPECT_STREQ("C:\\A;C:\\C;C:\\B", PalettePath);
    EXPECT_FALSE(MoveFolderOfKind(1, 0, true));
    EXPECT_TRUE(RemoveFolderOfKind(1, 0));
    EXPECT_STREQ("C:\\C;C:\\B", PalettePath);
    snprintf(PalettePath, sizeof PalettePath, "%s", saved);
}

TEST(OptionsFolders, TheJobTemporaryFolderIsReplacedAndStored)
{
    char saved[260];
    snprintf(saved, sizeof saved, "%s", g_RenderJobTempFolder);
    static std::string stored;
    g_StoreJobTempFolder = [](const char* folder) { stored = folder; };
    snprintf(g_RenderJobTempFolder, sizeof g_RenderJobTempFolder, "C:\\Old");
    EXPECT_TRUE(AddFolderToKind(FOLDER_KIND_JOB_TEMP, "D:\\Temp"));
    EXPECT_STREQ("D:\\Temp", g_RenderJobTempFolder);
    EXPECT_EQ("D:\\Temp", stored);
    g_StoreJobTempFolder = nullptr;
    snprintf(g_RenderJobTempFolder, sizeof g_RenderJobTempFolder, "%s", saved);
}

class PresetButtonsTest : public EditingFixture {};

TEST_F(PresetButtonsTest, AddsTheListedSlotAndTheWholeFractalWithoutANamedFile)
{
    Fractal* f = Make(FT_ESCAPETIME);
    f->SetName("Mine");
    NodeList& list = g_PresetLibrary.GetList();
    const int before = list.Count();
    DeleteFileA("~spiralix.tmp");
    g_PresetLibrary.FillList(FT_ESCAPETIME, PRESET_FORMULA);

    Preset* slot = AddPresetOf(f, false);
    ASSERT_NE(nullptr, slot);
    EXPECT_STREQ("Mine", slot->name);
    EXPECT_EQ(PRESET_FORMULA, slot->kind);
    EXPECT_EQ(FT_ESCAPETIME, slot->type);
    EXPECT_NE(std::string::npos, slot->text.find("formula:"));
    EXPECT_EQ(std::string::npos, slot->text.find("inside:")) << "only the listed kind's section";
    EXPECT_EQ(std::string::npos, slot->text.find('\r'));
    Preset* whole = AddPresetOf(f, true);
    ASSERT_NE(nullptr, whole);
    EXPECT_EQ(PRESET_FULL, whole->kind);
    EXPECT_NE(std::string::npos, whole->text.find("inside:"));
    EXPECT_FALSE(Exists("~spiralix.tmp")) << "no file of a fixed name is left behind";

    std::vector<std::string> names = g_PresetLibrary.FillList(FT_ESCAPETIME, PRESET_FORMULA);
    int row = (int)names.size() - 1;
    EXPECT_TRUE(MovePreset(row, true));
    EXPECT_EQ(whole, g_PresetLibrary.GetListedPreset(row - 1));
    EXPECT_FALSE(MovePreset(row, false)) << "the last has no successor";

    list.Remove(slot);
    list.Remove(whole);
    delete slot;
    delete whole;
    EXPECT_EQ(before, list.Count());
}

int g_Saves = 0;

TEST_F(PresetButtonsTest, ButtonsAddRemoveAndKeepTheSelectionInRange)
{
    Fractal* f = Make(FT_ESCAPETIME);
    f->SetName("Mine");
    PListBox* list = new PListBox(window, window->hwnd, nullptr, 2611, 0, 0, 100, 100, LBS_NOTIFY);
    controls.emplace_back(list);
    // The list stands in the definition window's row.
    g_PresetDefinitionsMain.plusP = list;
    g_PresetLibrary.fillListBox = [](const std::vector<std::string>& names) {
        PControl* shown = g_PresetDefinitionsMain.plusP;
        SendMessageA(shown->hwnd, LB_RESETCONTENT, 0, 0);
        for (const std::string& name : names)
            SendMessageA(shown->hwnd, LB_ADDSTRING, 0, (LPARAM)name.c_str());
    };
    g_SavePresetLibrary = [] { return ++g_Saves > 0; };
    g_Saves = 0;
    const int before = g_PresetLibrary.GetList().Count();
    g_PresetLibrary.FillList(FT_ESCAPETIME, PRESET_FORMULA);
    const int listed = list->GetCount();
    ASSERT_EQ(0, listed) << "the other tests leave no preset behind";

    EXPECT_TRUE(HandleButtonRequest(2613));
    EXPECT_TRUE(HandleButtonRequest(2612));
    EXPECT_EQ(listed + 2, list->GetCount());
    EXPECT_EQ(2, g_Saves) << "every change is saved at once";

    list->SetCurSel(listed + 1);
    EXPECT_TRUE(HandleButtonRequest(2614));
    EXPECT_EQ(listed + 1, list->GetCount());
    EXPECT_EQ(listed, list->GetCurSel()) << "the selection stays in the list";
    EXPECT_TRUE(HandleButtonRequest(2614));
    EXPECT_EQ(listed, list->GetCount());
    EXPECT_EQ(before, g_PresetLibrary.GetList().Count());
    EXPECT_EQ(4, g_Saves);
    EXPECT_EQ(-1, list->GetCurSel()) << "removing the last leaves no selection";

    g_PresetLibrary.fillListBox = nullptr;
    g_SavePresetLibrary = nullptr;
    g_PresetDefinitionsMain.plusP = nullptr;
}

}  // namespace
