// spxcalc job and the image outputs of spxcalc render, run as a user runs
// them: a render job's raw rows against the plain calculation of the same
// entry (also across a stop and resume, and over stale files of an earlier
// run), its anti-aliased pixels against a calculation at twice the size,
// a layered entry (rendered and as a job) against a hand merge of its
// layers rendered alone, names Windows keeps for devices and paths that do
// not fit, image filters loaded with --filters, and the PNG, JPEG and BMP
// outputs of render read back.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/entry/CompressedBlock.h"
#include "files/image/ImageRead.h"
#include "tests/support/ToolRunner.h"
#include "tests/support/TestData.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const std::string kData = SPIRALIX_TEST_DATA;

std::string EntryFile()
{
    return std::string(kData) + "/files/renderjob.par";
}

std::string TempPath(const std::string& name)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

Bytes ReadAll(const std::string& path)
{
    Bytes bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    unsigned char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(file);
    return bytes;
}

void WriteAll(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

// The program's shipped formulas (the default Mandelbrot formula).
std::string FormulaPath()
{
    std::string data = kData;
    return data.substr(0, data.size() - strlen("/tests/data")) + "/Formulas";
}

// The picture a finished job reports on its "output=" line: its pixels
// (blue, green, red), its size and its path; empty pixels where there is
// none.
struct JobPicture {
    Bytes rgb;
    int width = 0, height = 0;
    std::string path;
};

JobPicture PictureOfJob(const ToolRun& job)
{
    JobPicture picture;
    size_t at = job.output.find("output=");
    if (at == std::string::npos)
        return picture;
    picture.path = job.output.substr(at + 7);
    picture.path.erase(picture.path.find_last_not_of("\r\n") + 1);
    if (unsigned char* rgb = ReadPngFile(picture.path.c_str(), &picture.width, &picture.height)) {
        picture.rgb.assign(rgb, rgb + 3 * picture.width * picture.height);
        delete[] rgb;
    }
    return picture;
}

// Runs spxcalc COMMAND ARGUMENTS with the shipped formulas.
ToolRun Spxcalc(const std::string& command, const std::string& arguments)
{
    return RunSibling("spxcalc.exe", command + " --path \"" + FormulaPath() + "\" " + arguments);
}

// The plain calculation: one pass, no elimination, no periodicity check;
// 24-bit rows bottom-up.
Bytes BruteForceRows(const char* size, const std::string& entryFile = EntryFile(), const char* entry = "Plain")
{
    std::string out = TempPath("spx_job_reference.bgr");
    DeleteFileA(out.c_str());
    ToolRun run = Spxcalc("render", "\"" + entryFile + "\" --entry " + entry + " --size " + size +
                          " --passes 0 --eliminate 0 --periodicity 0 --dump-bgr \"" + out + "\"");
    EXPECT_EQ(0u, run.exitCode) << run.errors;
    return ReadAll(out);
}

class JobTest : public testing::Test {
protected:
    void SetUp() override
    {
        temp = TempPath("spx_job_temp");
        dest = TempPath("spx_job_dest");
        for (const char* ext : {"bits", "alpha", "flags", "hist"})
            DeleteFileA((temp + "\\JOBT." + ext).c_str());
        CreateDirectoryA(temp.c_str(), nullptr);
    }
    ToolRun Job(const std::string& options)
    {
        return Spxcalc("job", "\"" + EntryFile() + "\" --entry Plain --temp \"" + temp + "\" --dest \"" + dest +
                       "\" --id JOBT " + options);
    }
    std::string Raw(const char* ext) const { return temp + "\\JOBT." + ext; }

    // The 16 x 12 rows of a layered entry through spxcalc render.
    Bytes RenderedRows(const std::string& file, const char* entry)
    {
        std::string out = TempPath("spx_layered.bgr");
        DeleteFileA(out.c_str());
        ToolRun render = Spxcalc("render", "\"" + file + "\" --entry " + entry + " --size 16x12 --dump-bgr \"" + out +
                                               "\"");
        EXPECT_EQ(0u, render.exitCode) << render.errors;
        return ReadAll(out);
    }
    // A 16 x 12 render job of a layered entry under id, with no raw files
    // of the job or its layers left from before.
    ToolRun LayeredJob(const std::string& file, const char* entry, const std::string& id)
    {
        for (const std::string& job : {id, "1_" + id, "2_" + id})
            for (const char* ext : {"bits", "alpha", "flags"})
                DeleteFileA((temp + "\\" + job + "." + ext).c_str());
        return Spxcalc("job", "\"" + file + "\" --entry " + entry + " --size 16x12 --temp \"" + temp + "\" --dest \"" +
                                  dest + "\" --id " + id);
    }

    std::string temp, dest;
};

TEST_F(JobTest, PlainJobWritesTheBruteForceRowsAndAPngWithTheEntry)
{
    // Rows of an earlier run without a checkpoint must not survive.
    WriteAll(Raw("bits"), std::string(300, 'x'));
    ToolRun run = Job("--size 16x12");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    std::string output = dest + "\\renderjob\\Plain.png";
    EXPECT_NE(std::string::npos, run.output.find("id=JOBT result=0 output=" + output)) << run.output;

    Bytes reference = BruteForceRows("16x12");
    ASSERT_EQ(16u * 12 * 3, reference.size());
    // A view of several colours, so that equal rows mean something.
    int changes = 0;
    for (size_t i = 3; i < reference.size(); i += 3)
        changes += memcmp(&reference[i], &reference[i - 3], 3) != 0;
    EXPECT_GT(changes, 10);
    Bytes bits = ReadAll(Raw("bits"));
    EXPECT_TRUE(bits == reference);
    // Every pixel is solid-coloured: each takes its colour's full opacity
    // (the inside must not become transparent).
    Bytes alpha = ReadAll(Raw("alpha"));
    ASSERT_EQ(16u * 12 * 4, alpha.size());
    int transparent = 0;
    for (size_t i = 0; i < alpha.size(); i += 4) {
        float a;
        memcpy(&a, &alpha[i], 4);
        transparent += a != 1.0f;
    }
    EXPECT_EQ(0, transparent);

    // The PNG: red, green, blue top row first; the raw rows are blue,
    // green, red bottom row first.
    int w = 0, h = 0;
    unsigned char* rgb = ReadPngFile(output.c_str(), &w, &h);
    ASSERT_TRUE(rgb);
    ASSERT_EQ(16, w);
    ASSERT_EQ(12, h);
    int wrong = 0;
    for (int line = 0; line < h; line++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < 3; c++)
                wrong += rgb[(line * w + x) * 3 + c] != bits[((h - 1 - line) * w + x) * 3 + 2 - c];
    delete[] rgb;
    EXPECT_EQ(0, wrong);

    ToolRun load = Spxcalc("load", "\"" + output + "\"");
    EXPECT_EQ(0u, load.exitCode) << load.errors;
    EXPECT_NE(std::string::npos, load.output.find("image=16x12 linked=Plain")) << load.output;
}

TEST_F(JobTest, StoppedJobResumesFromItsCheckpointWithoutDuplicatedRows)
{
    ToolRun first = Job("--size 24x18 --stop-after-rows 5");
    ASSERT_EQ(0u, first.exitCode) << first.errors;
    EXPECT_NE(std::string::npos, first.output.find("result=3")) << first.output;
    EXPECT_EQ(5u * 24 * 3, ReadAll(Raw("bits")).size());
    EXPECT_EQ(5u * 24, ReadAll(Raw("flags")).size());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(Raw("hist").c_str()));

    ToolRun second = Job("--size 24x18");
    ASSERT_EQ(0u, second.exitCode) << second.errors;
    EXPECT_NE(std::string::npos, second.output.find("result=0")) << second.output;
    EXPECT_TRUE(ReadAll(Raw("bits")) == BruteForceRows("24x18"));
    EXPECT_EQ(24u * 18, ReadAll(Raw("flags")).size());
}

// The same command with --stop-after-rows N run again goes on from the
// checkpoint and stops N rows further, until a run with N rows or fewer
// left ends the job with the rows of a straight run: an escape-time job,
// a layered one (each layer job steps on its own) and a plasma, whose
// picture is calculated whole and stored from the checkpoint's row. The
// tool held every run again at row N, so a job stepped that way never
// ended.
TEST_F(JobTest, RepeatedStopAfterRowsStepsTheJobToTheRowsOfAStraightRun)
{
    const std::string plasma = TempPath("spx_job_plasma.par");
    ASSERT_TRUE(WriteWholeFile(plasma, "Clouds {\r\n Type=Plasma Width=16 Height=12\r\n}\r\n"));
    const struct {
        std::string file;
        const char* entry;
        const char* size;
        int width, height;
        std::vector<std::string> rowJobs;   // the jobs that store rows, as prefixes of the job's id
    } cases[] = {{EntryFile(), "Plain", "24x18", 24, 18, {""}},
                 {std::string(kData) + "/files/layered.par", "Layered", "16x12", 16, 12, {"1_", "2_"}},
                 {plasma, "Clouds", "16x12", 16, 12, {""}}};
    const int step = 5;
    // Pictures of their own: a job never writes over one, and other tests
    // read theirs by name.
    const std::string pictures = TempPath("spx_job_steps");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        auto job = [&](const std::string& id, const std::string& more) {
            return Spxcalc("job", "\"" + c.file + "\" --entry " + c.entry + " --size " + c.size + " --temp \"" +
                                      temp + "\" --dest \"" + pictures + "\" --id " + id + more);
        };
        std::vector<std::string> prefixes = c.rowJobs;
        prefixes.push_back("");   // a layered job's own rows
        for (const std::string& id : {std::string("STEPS"), std::string("STEPT")})
            for (const std::string& prefix : prefixes)
                for (const char* ext : {"bits", "alpha", "flags", "hist"})
                    DeleteFileA((temp + "\\" + prefix + id + "." + ext).c_str());
        ToolRun straight = job("STEPS", "");
        ASSERT_NE(std::string::npos, straight.output.find("id=STEPS result=0 ")) << straight.output << straight.errors;
        const Bytes rows = ReadAll(temp + "\\STEPS.bits");
        ASSERT_EQ((size_t)c.width * c.height * 3, rows.size());

        for (int held = step; held < c.height; held += step) {
            ToolRun run = job("STEPT", " --stop-after-rows " + std::to_string(step));
            ASSERT_EQ(0u, run.exitCode) << held << "\n" << run.errors;
            ASSERT_NE(std::string::npos, run.output.find("id=STEPT result=3")) << held << "\n" << run.output;
            // A stopped job wrote no picture and names none.
            EXPECT_EQ(std::string::npos, run.output.find("output=")) << held << "\n" << run.output;
            for (const std::string& prefix : c.rowJobs) {
                const Bytes whole = ReadAll(temp + "\\" + prefix + "STEPS.bits"),
                            made = ReadAll(temp + "\\" + prefix + "STEPT.bits");
                const size_t heldBytes = (size_t)held * c.width * 3;
                ASSERT_GE(whole.size(), heldBytes) << prefix;
                EXPECT_TRUE(made == Bytes(whole.begin(), whole.begin() + heldBytes))
                    << prefix << " held at row " << held << ": " << made.size() / (c.width * 3) << " rows";
            }
        }
        ToolRun last = job("STEPT", " --stop-after-rows " + std::to_string(step));
        ASSERT_EQ(0u, last.exitCode) << last.errors;
        EXPECT_NE(std::string::npos, last.output.find("id=STEPT result=0 ")) << last.output << last.errors;
        EXPECT_TRUE(ReadAll(temp + "\\STEPT.bits") == rows);
        for (const std::string& prefix : c.rowJobs)
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((temp + "\\" + prefix + "STEPT.hist").c_str()))
                << prefix;
    }
}

// A damaged checkpoint is never resumed into wrong rows reported as
// success: raw rows cut or deleted, a checkpoint row beyond or below what
// the raw files hold, or a checkpoint cut short or of another size make
// the job start again from its first row with the warning, and its rows
// are the plain calculation's.
TEST_F(JobTest, DamagedCheckpointIsCalculatedAgain)
{
    // Each damage gets the raw files' common path, up to the extension.
    const struct {
        const char* what;
        void (*damage)(const std::string& raw);
    } cases[] = {
        {"raw rows cut", [](const std::string& raw) { WriteAll(raw + "bits", std::string(2 * 24 * 3, '\x7f')); }},
        {"raw rows deleted", [](const std::string& raw) { DeleteFileA((raw + "alpha").c_str()); }},
        {"checkpoint beyond the rows", [](const std::string& raw) {
             Bytes hist = ReadAll(raw + "hist");
             ASSERT_GT(hist.size(), 8u);
             hist[4] = 17;
             WriteAll(raw + "hist", std::string(hist.begin(), hist.end()));
         }},
        {"checkpoint row lowered", [](const std::string& raw) {
             Bytes hist = ReadAll(raw + "hist");
             ASSERT_GT(hist.size(), 8u);
             hist[4] = 0;
             WriteAll(raw + "hist", std::string(hist.begin(), hist.end()));
         }},
        {"checkpoint cut", [](const std::string& raw) {
             Bytes hist = ReadAll(raw + "hist");
             WriteAll(raw + "hist", std::string(hist.begin(), hist.begin() + hist.size() / 2));
         }},
        {"checkpoint of another size", [](const std::string& raw) {
             Bytes hist = ReadAll(raw + "hist");
             WriteAll(raw + "hist", std::string(hist.begin(), hist.end()) + "more");
         }},
    };
    Bytes plain = BruteForceRows("24x18");
    for (const auto& c : cases) {
        ToolRun first = Job("--size 24x18 --stop-after-rows 5");
        ASSERT_NE(std::string::npos, first.output.find("result=3")) << c.what << first.output;
        c.damage(Raw(""));
        ToolRun second = Job("--size 24x18");
        ASSERT_EQ(0u, second.exitCode) << c.what << second.errors;
        EXPECT_NE(std::string::npos, second.output.find("result=0")) << c.what << second.output;
        EXPECT_TRUE(ReadAll(Raw("bits")) == plain) << c.what;
        EXPECT_EQ(24u * 18 * 4, ReadAll(Raw("alpha")).size()) << c.what;
        EXPECT_NE(std::string::npos, second.errors.find("its checkpoint does not match its rows"))
            << c.what << second.errors;
    }
}

// A temporary folder that fills up ends the job with the file and the
// reason in the message window, and leaves its checkpoint and the rows
// before it as they were: the next start continues from there. The disk
// refuses the rows at once, or only when the last of them leave the
// stream's buffer at the end.
TEST_F(JobTest, FullTemporaryFolderNamesTheFileAndKeepsTheCheckpoint)
{
    Bytes plain = BruteForceRows("24x18");
    for (const char* buffered : {"0", "100000"}) {
        ToolRun first = Job("--size 24x18 --stop-after-rows 5");
        ASSERT_NE(std::string::npos, first.output.find("result=3")) << first.output;
        SetEnvironmentVariableA("SPIRALIX_REFUSED_SAVE_BUFFER", buffered);
        ToolRun full = Job("--size 24x18");
        SetEnvironmentVariableA("SPIRALIX_REFUSED_SAVE_BUFFER", nullptr);
        EXPECT_NE(std::string::npos, full.output.find("result=2")) << buffered << full.output;
        EXPECT_NE(std::string::npos, full.errors.find("Renderjob \"Plain\" cannot write " + Raw("alpha") + ": "))
            << buffered << full.errors;
        EXPECT_NE(std::string::npos, full.errors.find("Its checkpoint stays: the job continues from row 6."))
            << buffered << full.errors;
        EXPECT_EQ(5u * 24 * 3, ReadAll(Raw("bits")).size()) << buffered;
        EXPECT_EQ(5u * 24 * 4, ReadAll(Raw("alpha")).size()) << buffered;

        ToolRun again = Job("--size 24x18");
        EXPECT_NE(std::string::npos, again.output.find("result=0")) << buffered << again.output;
        EXPECT_EQ(std::string::npos, again.errors.find("does not match")) << buffered << again.errors;
        EXPECT_TRUE(ReadAll(Raw("bits")) == plain) << buffered;
    }
}

// Raw files that cannot be opened fail the calculation: a message, result
// 2, no image and no output named, and the job's failure in its exit code.
TEST_F(JobTest, UnwritableRawFilesFailWithoutAnImage)
{
    std::string blocker = TempPath("spx_job_blocker");
    WriteAll(blocker, "a file where the temporary folder should be");
    DeleteFileA((dest + "\\renderjob\\Plain.png").c_str());
    temp = blocker + "\\sub";
    ToolRun run = Job("--size 8x6");
    ASSERT_EQ(1u, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("result=2")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("output=")) << run.output;
    EXPECT_NE(std::string::npos, run.errors.find("Renderjob cannot write its rows")) << run.errors;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((dest + "\\renderjob\\Plain.png").c_str()));
    DeleteFileA(blocker.c_str());
}

// An output image that cannot be written is reported; the job still ends,
// failed, and names no picture.
TEST_F(JobTest, UnwritableOutputImageIsReported)
{
    std::string blocker = TempPath("spx_job_dest_blocker");
    WriteAll(blocker, "a file where the destination folder should be");
    dest = blocker + "\\sub";
    ToolRun run = Job("--size 8x6");
    ASSERT_EQ(1u, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("result=0")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("output=")) << run.output;
    EXPECT_NE(std::string::npos, run.errors.find("Renderjob \"Plain\" could not write its image")) << run.errors;
    DeleteFileA(blocker.c_str());
}

// A name Windows keeps for a device, with any extension, never becomes a
// picture's name, and the search for a free name beside the pictures there
// ends: the jobs of entries named "nul.txt" and "COM1" write their
// pictures with a '_' behind the device's word, the second run of each
// beside the first. Once, such a job never ended: every "nul.txt (N).png"
// was the NUL device, which always exists.
TEST_F(JobTest, DeviceNamesNeverBecomePictureNames)
{
    const std::string file = TempPath("spx_job_devices.par"), pictures = TempPath("spx_job_devices_out");
    const std::string plain = " Type=Escapetime\r\nformula:\r\n maxiter=20\r\n";
    ASSERT_TRUE(WriteWholeFile(file, "nul.txt  {\r\n" + plain + "}\r\nCOM1  {\r\n" + plain + "}\r\n"));
    const struct {
        const char* entry;
        const char* first;
        const char* second;
    } cases[] = {{"nul.txt", "nul_.txt.png", "nul_.txt (2).png"}, {"COM1", "COM1_.png", "COM1_ (2).png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string folder = pictures + "\\spx_job_devices\\";
        for (const char* name : {c.first, c.second})
            DeleteFileA((folder + name).c_str());
        for (const char* name : {c.first, c.second}) {
            const ToolRun run = RunSibling("spxcalc.exe", "job \"" + file + "\" --entry " + c.entry +
                                                              " --size 8x6 --temp \"" + temp + "\" --dest \"" +
                                                              pictures + "\" --id DEVICE --path \"" + FormulaPath() +
                                                              "\"",
                                           60000);
            ASSERT_EQ(0u, run.exitCode) << run.output << run.errors;
            EXPECT_NE(std::string::npos, run.output.find("result=0 output=" + folder + name)) << run.output;
            int width = 0, height = 0;
            unsigned char* rgb = ReadPngFile((folder + name).c_str(), &width, &height);
            EXPECT_TRUE(rgb && width == 8 && height == 6) << name;
            delete[] rgb;
        }
    }
}

// A folder under the temporary folder whose path has length characters,
// made of parts short enough for Windows.
std::string FolderOfLength(const std::string& name, size_t length)
{
    std::string folder = TempPath(name);
    CreateDirectoryA(folder.c_str(), nullptr);
    while (folder.size() + 101 < length) {
        folder += "\\" + std::string(99, 'd');
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    folder += "\\" + std::string(length - folder.size() - 1, 'e');
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A path that does not fit is never cut, and every file of a job is saved
// through a new file beside it ("PATH.~newN", N of at most 4 digits): a
// job one of whose files (its temporary files, a layer's too, or its
// picture) has a path longer than 250 characters fails at its start,
// names the path, and writes no picture. Once, the cut paths made a
// layer's .bits, .alpha and .flags one file, and the job wrote a wrong
// picture with exit 0; later, a temporary folder of 250 characters let
// the job start, each stop's checkpoint failed and took its rows with it
// (every run "result=3", exit 0, never past row 0), and a picture of 256
// characters was refused only after the whole calculation. A picture of
// 250 characters is written. A --temp longer than the job's folder may be
// is refused.
TEST_F(JobTest, PathsThatCannotBeSavedFailTheJobAtItsStart)
{
    const std::string folder = FolderOfLength("spx_job_long", 254), tight = FolderOfLength("spx_job_near", 250),
                      distant = FolderOfLength("spx_job_far", 236), fits = FolderOfLength("spx_job_fits", 230);
    const std::string picture = fits + "\\renderjob\\Plain.png";
    for (const char* ext : {"bits", "alpha", "flags", "hist"})
        DeleteFileA((tight + "\\J." + ext).c_str());
    const std::string pictures = TempPath("spx_job_long_out");
    const std::string layered = "\"" + std::string(kData) + "/files/layered.par\" --entry Layered --size 16x12";
    const std::string plain = "\"" + EntryFile() + "\" --entry Plain --size 8x6";
    const std::string why = " is too long to be saved: it has ";
    const struct {
        const char* name;
        std::string arguments;
        std::string reason;   // empty: the job writes its picture
    } cases[] = {
        {"a layered job's temporary folder", layered + " --temp \"" + folder + "\" --dest \"" + pictures + "\" --id LONG",
         "The path of its temporary file " + folder + "\\LONG.hist" + why + "264 characters"},
        {"a temporary folder of 250 characters", plain + " --temp \"" + tight + "\" --dest \"" + pictures +
                                                     "\" --id J --stop-after-rows 3",
         "The path of its temporary file " + tight + "\\J.hist" + why + "257 characters, and a file that is saved "
         "may have at most 250 (its save writes a new file beside it first, whose name is 9 characters longer, and "
         "Windows allows 259)."},
        {"a picture of 256 characters", plain + " --temp \"" + temp + "\" --dest \"" + distant + "\" --id JOBT",
         "The path of its picture " + distant + "\\renderjob\\Plain.png" + why +
             "256 characters"},
        {"a picture of 250 characters", plain + " --temp \"" + temp + "\" --dest \"" + fits + "\" --id JOBT",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(picture.c_str());
        const ToolRun run = Spxcalc("job", c.arguments);
        if (c.reason.empty()) {
            EXPECT_EQ(0u, run.exitCode) << run.output << run.errors;
            EXPECT_NE(std::string::npos, run.output.find("result=0 output=" + picture + "\n")) << run.output;
            continue;
        }
        EXPECT_EQ(1u, run.exitCode) << run.output << run.errors;
        EXPECT_NE(std::string::npos, run.output.find(" result=1\n")) << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("output=")) << run.output;
        EXPECT_NE(std::string::npos, run.errors.find("cannot be rendered\n" + c.reason)) << run.errors;
        // Nothing of it ran: no rows were made, no picture was tried.
        EXPECT_EQ(std::string::npos, run.errors.find("could not write its image")) << run.errors;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((tight + "\\J.bits").c_str()));
    }

    const ToolRun longer = Spxcalc("job", layered + " --temp \"" + folder + "\\" + std::string(10, 'd') +
                                              "\" --dest \"" + pictures + "\" --id LONG");
    EXPECT_EQ(2u, longer.exitCode) << longer.output << longer.errors;
    EXPECT_NE(std::string::npos, longer.errors.find("job: the temporary folder's path is longer than 259 characters"))
        << longer.errors;
}

// A stop whose checkpoint cannot be written (here a folder stands in its
// place) takes the job's rows back to the checkpoint before it: it says so
// and ends as a failure, not as a stop that kept them. Once it printed
// "result=3" with exit 0, and the next run began again at row 0.
TEST_F(JobTest, AStopWhoseCheckpointCannotBeWrittenSaysItsRowsAreLost)
{
    ASSERT_TRUE(CreateDirectoryA(Raw("hist").c_str(), nullptr));
    const ToolRun run = Job("--size 24x18 --stop-after-rows 3");
    RemoveDirectoryA(Raw("hist").c_str());
    EXPECT_EQ(1u, run.exitCode) << run.output << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("id=JOBT result=2\n")) << run.output;
    EXPECT_NE(std::string::npos,
              run.errors.find("Renderjob \"Plain\" was stopped after row 3, but its checkpoint could not be written\n"
                              "The rows calculated since its last checkpoint are calculated again at its next start."))
        << run.errors;
    EXPECT_EQ(0u, ReadAll(Raw("bits")).size());
}

// Base 2, depth 1, threshold 0: the samples of pixel (x, y) are the points
// (2x + i, 2y + j) of the image at twice the size; a pixel whose four block
// corners (i, j in {0, 2}) agree takes that colour, any other the mean of
// its 2 x 2 samples. The last column and row are left out: their right and
// upper corners lie outside the doubled image.
TEST_F(JobTest, AntiAliasedPixelIsItsCornerColourOrTheMeanOfItsSamples)
{
    const int w = 12, h = 9;
    ToolRun run = Job("--size 12x9 --aa --base 2 --depth 1 --threshold 0");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    EXPECT_NE(std::string::npos, run.output.find("result=0")) << run.output;
    Bytes bits = ReadAll(Raw("bits"));
    ASSERT_EQ((size_t)w * h * 3, bits.size());
    Bytes fine = BruteForceRows("24x18");
    ASSERT_EQ((size_t)4 * w * h * 3, fine.size());
    auto sample = [&](int sx, int sy, int c) { return (int)fine[((size_t)sy * 2 * w + sx) * 3 + c]; };

    int uniform = 0, mixed = 0, wrong = 0;
    for (int y = 0; y < h - 1; y++)
        for (int x = 0; x < w - 1; x++) {
            bool agree = true;
            for (int c = 0; c < 3; c++) {
                int corner = sample(2 * x, 2 * y, c);
                agree = agree && sample(2 * x + 2, 2 * y, c) == corner && sample(2 * x, 2 * y + 2, c) == corner &&
                        sample(2 * x + 2, 2 * y + 2, c) == corner;
            }
            (agree ? uniform : mixed)++;
            for (int c = 0; c < 3; c++) {
                int expected = agree ? sample(2 * x, 2 * y, c)
                                     : (sample(2 * x, 2 * y, c) + sample(2 * x + 1, 2 * y, c) +
                                        sample(2 * x, 2 * y + 1, c) + sample(2 * x + 1, 2 * y + 1, c)) / 4;
                if (bits[((size_t)y * w + x) * 3 + c] != expected) {
                    wrong++;
                    ADD_FAILURE() << "pixel " << x << "," << y << " channel " << c << ": "
                                  << (int)bits[((size_t)y * w + x) * 3 + c] << " != " << expected;
                }
            }
        }
    // The view holds both kinds of block, so both rules were exercised.
    EXPECT_GT(uniform, 0);
    EXPECT_GT(mixed, 0);
    EXPECT_EQ(0, wrong);
}

// A threshold no colour spread reaches settles every block at its first
// level: a pixel is then its block's first sample (base 2: the lower left
// corner, base 3: the centre), except the blocks at the row's ends, which
// the store always refines (base 2 the last, base 3 the first and the
// last): they are the mean of their b x b samples.
TEST_F(JobTest, SettledBlocksTakeTheirFirstSampleForBothBases)
{
    const int w = 8, h = 6;
    struct Case {
        int base;
        const char* fineSize;
    };
    for (const Case& c : {Case{2, "16x12"}, Case{3, "24x18"}}) {
        SCOPED_TRACE(c.base);
        DeleteFileA(Raw("hist").c_str());
        ToolRun run = Job("--size 8x6 --aa --depth 1 --threshold 1e9 --base " + std::to_string(c.base));
        ASSERT_EQ(0u, run.exitCode) << run.errors;
        Bytes bits = ReadAll(Raw("bits"));
        ASSERT_EQ((size_t)w * h * 3, bits.size());
        Bytes fine = BruteForceRows(c.fineSize);
        const int b = c.base, fw = b * w, first = b == 2 ? 0 : 1;
        ASSERT_EQ((size_t)fw * b * h * 3, fine.size());
        int wrong = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                bool edge = x == w - 1 || (b == 3 && x == 0);
                for (int ch = 0; ch < 3; ch++) {
                    int expected = fine[((size_t)(b * y + first) * fw + b * x + first) * 3 + ch];
                    if (edge) {
                        int sum = 0;
                        for (int j = 0; j < b; j++)
                            for (int i = 0; i < b; i++)
                                sum += fine[((size_t)(b * y + j) * fw + b * x + i) * 3 + ch];
                        expected = sum / (b * b);
                    }
                    wrong += bits[((size_t)y * w + x) * 3 + ch] != expected;
                }
            }
        EXPECT_EQ(0, wrong);
    }
}

// The layered entry: an opaque bottom layer and a top layer at half
// opacity shifted right by 4 and up by 3 pixels (a quarter of the image).
// Its image is the merge of the two views rendered alone as entries of
// their own, whether spxcalc render composes it from the layers' images or
// a layered render job from the raw rows its layer jobs write into the
// temporary folder.
TEST_F(JobTest, LayeredEntryRendersToTheMergeOfItsLayersOwnImages)
{
    const std::string file = std::string(kData) + "/files/layered.par";
    const int w = 16, h = 12, dx = 4, dy = 3;
    Bytes top = BruteForceRows("16x12", file, "Top"), bottom = BruteForceRows("16x12", file, "Bottom");
    ASSERT_EQ((size_t)w * h * 3, top.size());
    ASSERT_EQ((size_t)w * h * 3, bottom.size());
    Bytes merged = bottom;
    for (int y = dy; y < h; y++)
        for (int x = dx; x < w; x++)
            for (int c = 0; c < 3; c++) {
                unsigned char& d = merged[((size_t)y * w + x) * 3 + c];
                d = (unsigned char)(int)(top[((size_t)(y - dy) * w + x - dx) * 3 + c] * 0.5 + d * 0.5);
            }
    EXPECT_FALSE(merged == bottom);   // the top layer shows

    EXPECT_TRUE(RenderedRows(file, "Layered") == merged);
    ToolRun job = LayeredJob(file, "Layered", "LAYT");
    ASSERT_EQ(0u, job.exitCode) << job.errors;
    std::string output = dest + "\\layered\\Layered.png";
    EXPECT_NE(std::string::npos, job.output.find("id=LAYT result=0 output=" + output)) << job.output;
    // The layer jobs' rows, where the layered job read them.
    EXPECT_TRUE(ReadAll(temp + "\\2_LAYT.bits") == bottom);
    EXPECT_TRUE(ReadAll(temp + "\\1_LAYT.bits") == top);
    EXPECT_TRUE(ReadAll(temp + "\\LAYT.bits") == merged);
    int pw = 0, ph = 0;
    unsigned char* rgb = ReadPngFile(output.c_str(), &pw, &ph);
    ASSERT_TRUE(rgb);
    ASSERT_EQ(w, pw);
    ASSERT_EQ(h, ph);
    int wrong = 0;
    for (int line = 0; line < h; line++)
        for (int x = 0; x < w; x++)
            for (int c = 0; c < 3; c++)
                wrong += rgb[(line * w + x) * 3 + c] != merged[((h - 1 - line) * w + x) * 3 + 2 - c];
    delete[] rgb;
    EXPECT_EQ(0, wrong);
}

// A job of an entry shown as a 3D view writes the 3D picture, with either
// renderer: the tool's windowless task draws it after the calculation as
// the program's does (it wrote the untouched, black 3D buffer).
TEST_F(JobTest, ThreeDViewJobWritesTheDrawnPicture)
{
    const std::string data = kData;
    const std::string fixture = data.substr(0, data.size() - strlen("/data")) + "/gui/fixtures/View3D.par";
    std::string text = ReadWholeFile(fixture);
    for (const char* mode : {"3DMode=0", "3DMode=1"}) {
        std::string entry = text;
        entry.replace(entry.find("3DMode=0"), 8, mode);
        const std::string file = TempPath("spx_job_3d.par");
        ASSERT_TRUE(WriteWholeFile(file, entry));
        DeleteFileA((temp + "\\J3D.bits").c_str());
        ToolRun job = RunSibling("spxcalc.exe", "job \"" + file + "\" --entry Startup --size 21x15 --temp \"" + temp +
                                                    "\" --dest \"" + dest + "\" --id J3D --path \"" + data +
                                                    "/view3d;" + FormulaPath() + "\"");
        ASSERT_EQ(0u, job.exitCode) << job.errors;
        const JobPicture picture = PictureOfJob(job);
        ASSERT_FALSE(picture.rgb.empty()) << job.output;
        EXPECT_EQ(21, picture.width);
        EXPECT_EQ(15, picture.height);
        std::set<int> colours;
        for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
            colours.insert(picture.rgb[i] << 16 | picture.rgb[i + 1] << 8 | picture.rgb[i + 2]);
        EXPECT_GT(colours.size(), 10u) << mode;
    }
}

// A job of an OpenGL 3D view is the view rendered at the job's size: its
// height field keeps the fractal's size. A plasma's heights grow with the
// image they are made in, so a job that made its field at its own size
// showed another, flatter landscape (at 320 x 240 the tall "curtain" of a
// 640 x 480 plasma was gone). Here the job at half the size must look like
// the job at the fractal's own size, block by block.
TEST_F(JobTest, OpenGLViewJobIsTheViewAtTheJobsSize)
{
    const std::string file = TempPath("spx_job_gl.par");
    ASSERT_TRUE(WriteWholeFile(file, "Curtain {\r\n  Type=Plasma Width=160 Height=120 Dims=1\r\nformula:\r\n"
                                     "  Sigma=4\r\ndims:\r\n  3DMode=1\r\n}\r\n"));
    std::vector<unsigned char> pictures[2];
    const int widths[2] = {160, 80};
    for (int i = 0; i < 2; i++) {
        const std::string size = std::to_string(widths[i]) + "x" + std::to_string(widths[i] * 3 / 4);
        ToolRun job = Spxcalc("job", "\"" + file + "\" --entry Curtain --size " + size + " --temp \"" + temp +
                                         "\" --dest \"" + dest + "\" --id JGL" + std::to_string(i));
        ASSERT_EQ(0u, job.exitCode) << job.errors;
        const JobPicture picture = PictureOfJob(job);
        ASSERT_FALSE(picture.rgb.empty()) << job.output;
        ASSERT_EQ(widths[i], picture.width);
        ASSERT_EQ(widths[i] * 3 / 4, picture.height);
        pictures[i] = picture.rgb;
        // The next job writes under the same name.
        DeleteFileA(picture.path.c_str());
    }
    // Mean colours of 20 x 15 blocks of each picture.
    auto blockMeans = [](const std::vector<unsigned char>& rgb, int width) {
        const int side = width / 20;
        std::vector<double> means(20 * 15 * 3, 0.0);
        for (int y = 0; y < 15 * side; y++)
            for (int x = 0; x < width; x++)
                for (int c = 0; c < 3; c++)
                    means[((y / side) * 20 + x / side) * 3 + c] += rgb[(y * width + x) * 3 + c] / double(side * side);
        return means;
    };
    std::vector<double> full = blockMeans(pictures[0], 160), half = blockMeans(pictures[1], 80);
    int alike = 0, coloured = 0;
    for (int b = 0; b < 20 * 15; b++) {
        bool same = true;
        for (int c = 0; c < 3; c++)
            same = same && fabs(full[b * 3 + c] - half[b * 3 + c]) < 40;
        alike += same;
        // The curtain's blocks: neither the sky's grey-blue nor the water's.
        coloured += fabs(full[b * 3] - full[b * 3 + 1]) > 40 && full[b * 3 + 2] > full[b * 3 + 1];
    }
    EXPECT_GT(coloured, 5) << "the fractal's own view shows no curtain";
    EXPECT_GE(alike, 20 * 15 * 95 / 100);
}

// Every program that composes layers has the product table the merge
// modes work with: a "Multiply" layer gives floor(255 * floor(s * d / 256)
// / 256) per channel through spxcalc render and through a render job, not
// black.
TEST_F(JobTest, MultiplyLayersComposeInEveryProgram)
{
    const std::string file = std::string(kData) + "/files/layered.par";
    Bytes top = BruteForceRows("16x12", file, "Grey"), bottom = BruteForceRows("16x12", file, "Bottom");
    ASSERT_EQ(16u * 12 * 3, top.size());
    ASSERT_EQ(16u * 12 * 3, bottom.size());
    Bytes expected(top.size());
    for (size_t i = 0; i < top.size(); i++)
        expected[i] = (unsigned char)(255 * (top[i] * bottom[i] / 256) / 256);
    EXPECT_NE(Bytes(top.size(), 0), expected);

    EXPECT_TRUE(RenderedRows(file, "Multiplied") == expected);
    ToolRun job = LayeredJob(file, "Multiplied", "MULT");
    ASSERT_EQ(0u, job.exitCode) << job.errors;
    EXPECT_TRUE(ReadAll(temp + "\\MULT.bits") == expected);
}

// A map whose every orbit escapes to infinity: an attractor of it draws no
// point, and its finished picture (result 4) says so.
const char kAwayFormula[] =
    "away(ATTRACTOR)\r\n{\r\n\treal big;\r\n\tvoid loop(void)\r\n\t{\r\n\t\tbig = 1e300;\r\n"
    "\t\tz = (z + vector(1, 1, 1)) * big * big;\r\n\t}\r\n}\r\n";

// A job writes every finished picture, judged with its layers at every
// depth, and names only the picture it wrote, the picture spxcalc render
// writes of the entry: the attractor whose every orbit escapes alone
// (result 4: its message stamped at the picture's size, as the render and
// the window stamp it; once, stamped at the job's supersampled size and
// averaged down, three small rows against one large line), and beside an
// escape-time layer and one level deeper. A
// layered job whose own rows cannot be written (a folder stands at its
// .bits path) failed: exit 1, the reason on stderr, no output named and no
// picture. The job wrote nothing for the attractor at the first two
// depths, and claimed a picture for the folder with exit 0.
TEST_F(JobTest, JobWritesEveryFinishedPictureAndNamesNoOtherOutput)
{
    const std::string formulas = TempPath("spx_job_away"), pictures = TempPath("spx_job_away_out");
    CreateDirectoryA(formulas.c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(formulas + "\\Away.sfm", kAwayFormula));
    const std::string away =
        " Type=Attractor Width=64 Height=48 DisplayDepth=24\r\nformula:\r\n maxiter=0.02\r\n"
        "iteration:\r\n weight=1.00 color=0.00 hide=no\r\npixeltransformation:\r\n"
        " filename=\"Away.sfm\" entry=\"away\"\r\n";
    const std::string beside =
        " Type=Layered_Fractal Width=64 Height=48\r\nlayer:\r\n caption=\"Away\" opacity=50\r\nlayerfractal:\r\n" +
        away + "layer:\r\n caption=\"Plane\" opacity=100\r\nlayerfractal:\r\n"
               " Type=Escapetime Width=64 Height=48\r\nformula:\r\n maxiter=40 percheck=\"off\"\r\n";
    const std::string deeper = " Type=Layered_Fractal Width=64 Height=48\r\nlayer:\r\n caption=\"Inner\" opacity=100\r\n"
                               "layerfractal:\r\n" +
                               EncodeCompressedBlock(beside) + "\r\n";
    const std::string file = formulas + "\\away.par";
    ASSERT_TRUE(WriteWholeFile(file, "Away {\r\n" + away + "}\r\nBeside {\r\n" + beside + "}\r\nDeeper {\r\n" +
                                         deeper + "}\r\n"));
    auto job = [&](const std::string& entryFile, const char* entry, const std::string& id) {
        for (const char* prefix : {"", "1_", "2_", "1_1_", "1_2_"})
            for (const char* ext : {"bits", "alpha", "flags", "hist"})
                DeleteFileA((temp + "\\" + prefix + id + "." + ext).c_str());
        return RunSibling("spxcalc.exe", "job \"" + entryFile + "\" --entry " + entry + " --size 64x48 --temp \"" +
                                             temp + "\" --dest \"" + pictures + "\" --id " + id + " --path \"" +
                                             formulas + ";" + FormulaPath() + "\"");
    };
    const struct {
        const char* entry;
        const char* result;
    } cases[] = {{"Away", "result=4 "}, {"Beside", "result=0 "}, {"Deeper", "result=0 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::string picture = pictures + "\\away\\" + c.entry + ".png";
        DeleteFileA(picture.c_str());
        const ToolRun run = job(file, c.entry, std::string("AWAY") + c.entry[0]);
        EXPECT_EQ(0u, run.exitCode) << run.errors;
        EXPECT_NE(std::string::npos, run.output.find(c.result + std::string("output=") + picture))
            << run.output << run.errors;
        const JobPicture written = PictureOfJob(run);
        ASSERT_FALSE(written.rgb.empty()) << run.output;
        EXPECT_EQ(64, written.width);
        EXPECT_EQ(48, written.height);
        // Not a black picture: the message, or the layers.
        EXPECT_GT(written.rgb.size() - std::count(written.rgb.begin(), written.rgb.end(), 0), 50u);
        const std::string rendered = TempPath("spx_job_away_render.png");
        DeleteFileA(rendered.c_str());
        const ToolRun render = RunSibling("spxcalc.exe", "render \"" + file + "\" --entry " + c.entry +
                                                             " --size 64x48 --png \"" + rendered + "\" --path \"" +
                                                             formulas + ";" + FormulaPath() + "\"");
        ASSERT_EQ(0u, render.exitCode) << render.output << render.errors;
        int width = 0, height = 0;
        unsigned char* rgb = ReadPngFile(rendered.c_str(), &width, &height);
        ASSERT_TRUE(rgb);
        ASSERT_EQ(64, width);
        ASSERT_EQ(48, height);
        EXPECT_TRUE(written.rgb == Bytes(rgb, rgb + 3 * width * height));
        delete[] rgb;
    }

    const std::string layered = std::string(kData) + "/files/layered.par",
                      picture = pictures + "\\layered\\Layered.png", bits = temp + "\\BITSF.bits";
    DeleteFileA(picture.c_str());
    DeleteFileA(bits.c_str());
    ASSERT_TRUE(CreateDirectoryA(bits.c_str(), nullptr));
    const ToolRun failed = job(layered, "Layered", "BITSF");
    RemoveDirectoryA(bits.c_str());
    EXPECT_EQ(1u, failed.exitCode) << failed.output << failed.errors;
    EXPECT_NE(std::string::npos, failed.output.find("id=BITSF result=1")) << failed.output;
    EXPECT_EQ(std::string::npos, failed.output.find("output=")) << failed.output;
    for (const char* line : {"Renderjob \"Layered\" could not be calculated",
                             "Its render job's file cannot take the composed rows."})
        EXPECT_NE(std::string::npos, failed.errors.find(line)) << failed.errors;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(picture.c_str()));
}

// --filters loads the filters before the entry is read, so that the
// entry's ImageFilter= finds its filter: the identity (one weight of 1)
// leaves the plain image as it is, a weight of 1 over DIVISOR=2 halves it.
TEST(RenderFilters, IdentityChangesNothingAndAHalvingFilterHalves)
{
    const std::string filters = std::string(kData) + "/files/filters.flt";
    Bytes plain = BruteForceRows("16x12");
    ASSERT_EQ(16u * 12 * 3, plain.size());
    std::map<std::string, Bytes> images;
    for (const char* entry : {"IdentityFiltered", "HalveFiltered"}) {
        std::string out = TempPath("spx_filtered.bgr");
        DeleteFileA(out.c_str());
        ToolRun run = Spxcalc("render", "\"" + EntryFile() + "\" --entry " + entry + " --size 16x12 --filters \"" +
                              filters + "\" --dump-bgr \"" + out + "\"");
        ASSERT_EQ(0u, run.exitCode) << run.errors;
        images[entry] = ReadAll(out);
    }
    EXPECT_TRUE(images["IdentityFiltered"] == plain);
    const Bytes& halved = images["HalveFiltered"];
    ASSERT_EQ(plain.size(), halved.size());
    int wrong = 0;
    for (size_t i = 0; i < plain.size(); i++)
        wrong += halved[i] != plain[i] / 2;
    EXPECT_EQ(0, wrong);
}

// spxcalc render's image outputs: the PNG's and the JPEG's embedded entry
// reads back as the same fractal, the BMP is padded to whole words.
TEST(RenderImageOutput, PngEntryReadsBackAsTheSameFractal)
{
    std::string png = TempPath("spx_render_out.png"), entry = TempPath("spx_render_out.par");
    DeleteFileA(png.c_str());
    DeleteFileA(entry.c_str());
    ToolRun run = Spxcalc("render", "\"" + EntryFile() + "\" --entry Plain --size 10x8 --png \"" + png + "\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    ToolRun load = Spxcalc("load", "\"" + png + "\" --entry-out \"" + entry + "\"");
    ASSERT_EQ(0u, load.exitCode) << load.errors;
    EXPECT_NE(std::string::npos, load.output.find("image=10x8 linked=Plain")) << load.output;
    // The written entry calculates the same image as the original.
    EXPECT_TRUE(BruteForceRows("10x8", entry, "Plain") == BruteForceRows("10x8"));
}

TEST(RenderImageOutput, JpegCarriesTheEntryAndBmpIsPadded)
{
    std::string jpeg = TempPath("spx_render_out.jpg"), bmp = TempPath("spx_render_out.bmp");
    DeleteFileA(jpeg.c_str());
    DeleteFileA(bmp.c_str());
    ToolRun run = Spxcalc("render", "\"" + EntryFile() + "\" --entry Plain --size 3x2 --jpeg \"" + jpeg + "\" --bmp \"" +
                          bmp + "\"");
    ASSERT_EQ(0u, run.exitCode) << run.errors;
    ToolRun load = Spxcalc("load", "\"" + jpeg + "\"");
    EXPECT_EQ(0u, load.exitCode) << load.errors;
    EXPECT_NE(std::string::npos, load.output.find("image=3x2 linked=Plain")) << load.output;
    // 54 header bytes and two rows of 3 x 3 bytes padded to 12.
    Bytes file = ReadAll(bmp);
    ASSERT_EQ(54u + 2 * 12, file.size());
    EXPECT_EQ(file.size(), (size_t)(file[2] | file[3] << 8 | file[4] << 16 | file[5] << 24));
}

// An entry its reader refuses is refused by job as by render, with the
// reader's reason before the command's own line. Once, job said only
// "entry B not read".
TEST_F(JobTest, RefusedEntriesGiveTheReadersReason)
{
    const std::string file = TempPath("spx_job_refused.par");
    ASSERT_TRUE(WriteWholeFile(file, "A {\r\n Type=Plasma\r\n}\r\nB {\r\n Type=NoSuchType\r\n}\r\n"));
    const ToolRun runs[] = {
        Spxcalc("render", "\"" + file + "\" --entry B --size 8x6 --png \"" + TempPath("spx_job_refused.png") + "\""),
        Spxcalc("job", "\"" + file + "\" --entry B --size 8x6 --temp \"" + temp + "\" --dest \"" + dest +
                           "\" --id JOBT"),
    };
    for (const ToolRun& run : runs) {
        EXPECT_EQ(2u, run.exitCode) << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find("Unknown type in entry B: NOSUCHTYPE  (Fractal not loaded)\n"))
            << run.errors;
        EXPECT_NE(std::string::npos, run.errors.find("entry B not read")) << run.errors;
    }
    DeleteFileA(file.c_str());
}

TEST(RenderImageOutput, UnreadableFilterFileIsRefused)
{
    ToolRun run = Spxcalc("render", "\"" + EntryFile() + "\" --entry Plain --size 3x2 --filters \"" +
                          TempPath("spx_no_such_filters.flt") + "\"");
    EXPECT_EQ(2u, run.exitCode);
}

}  // namespace
