// The formula download against a real HTTP server on loopback (a Python
// script of the tools folder, started here): what a download refuses,
// what unpacking refuses, and a whole UltraFractal update ending in
// converted twins with the archive's other files beside them.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/ScanProgressDialog.h"
#include "formulas/convert/ForeignImport.h"
#include "formulas/convert/FormulaDownload.h"
#include "formulas/ParameterClamp.h"
#include "compiler/FormulaSymbol.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/TestData.h"

using namespace formulatest;

namespace {

// The path Python on the host sees for a path of the Windows side.
std::string UnixPath(const std::string& path)
{
    typedef char*(__cdecl * ToUnix)(const wchar_t*);
    // Only Wine's kernel32 exports this function. On Windows itself the lookup gives null and the
    // path is handed back unchanged.
    ToUnix toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    wchar_t wide[MAX_PATH * 2];
    // The length -1 converts the closing zero too. A result of 0 means the conversion failed, for
    // instance because the path did not fit, and the path is then returned as it came.
    if (toUnix == nullptr || MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH * 2) == 0)
        return path;
    char* unix = toUnix(wide);
    if (unix == nullptr)
        return path;
    std::string result = unix;
    // Wine allocates the returned string on the process heap, so it is copied into result first
    // and then released with HeapFree, not free.
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// The server, serving (and first filling) a temporary folder; it stops by
// itself after two minutes.
class FormulaServer {
public:
    // Returns once the server has reported its port or the wait is over. It does not throw or fail
    // a test: callers must look at address, which stays empty when no server came up.
    explicit FormulaServer(const TempFolder& folder)
    {
        // A proxy named in the environment could take the requests meant for loopback. The
        // variables are removed for the whole test process and are not put back; the server,
        // started without an environment block of its own, inherits the same state.
        _putenv("http_proxy=");
        _putenv("https_proxy=");
        SetEnvironmentVariableA("http_proxy", nullptr);
        SetEnvironmentVariableA("https_proxy", nullptr);
        root = folder.MakeFolder("www");
        // The port file lies beside www, not in it, so it is not among the served files. Any text
        // found in it counts as the port, so it must not exist before the server starts.
        std::string portFile = folder / "port.txt";
        std::string script = UnixPath(std::string(SPIRALIX_TEST_DATA) + "\\..\\..\\tools\\formula_server.py");
        // Every path is quoted because it may hold blanks, and those the script receives go
        // through UnixPath because it runs on the host side. The last argument is the fixture
        // folder that the served files come from.
        std::string command = "\"Z:\\usr\\bin\\python3\" \"" + script + "\" \"" + UnixPath(root) + "\" \"" +
                              UnixPath(portFile) + "\" 120 \"" + UnixPath(std::string(SPIRALIX_TEST_DATA) + "\\formulas") +
                              "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        // CreateProcessA takes a non-const command line, so it gets a writable copy with its own
        // closing zero.
        std::vector<char> line(command.begin(), command.end());
        line.push_back(0);
        // Wine starts a host program by fork and exec and hands back no
        // process handle: the port file tells when the server listens.
        bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info);
        if (started && info.hProcess != nullptr) {
            process = info.hProcess;
            CloseHandle(info.hThread);
        }
        // Up to 600 rounds of 100 ms give the server about a minute to write its port. If the
        // process could not be started, the loop is not entered at all.
        for (int i = 0; i < 600 && started; i++) {
            std::string port = ReadBytes(portFile);
            if (!port.empty()) {
                address = "http://127.0.0.1:" + port;
                break;
            }
            Sleep(100);
        }
    }
    // Asks the server to quit through its own address, since under Wine there is no handle to wait
    // on. The answer is written beside www, so the temporary folder must still exist here. With a
    // handle, the wait ends after 10 seconds at the latest.
    ~FormulaServer()
    {
        if (!address.empty()) {
            std::string quit = root + "\\..\\quit.txt";
            DownloadUrl((address + "/quit").c_str(), quit.c_str());
        }
        if (process != nullptr) {
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
    }
    std::string root;
    std::string address;
    HANDLE process = nullptr;
};

// Installed as g_ScanProgressRunner by the fixture, so that the scan's progress dialog runs
// without a user in front of it.
int Headless(ScanProgressDialog* dialog)
{
    return dialog->RunHeadless(60000);
}

// Takes the place of the download window: the job reads the choice the test filled in, and the
// names of recorded updates are kept in order. The tests compare the whole list, so an extra
// record fails as much as a missing one.
class Recorder : public DownloadWindow {
public:
    FormulaDownloadChoice choice;
    std::vector<std::string> recorded;
    FormulaDownloadChoice ReadChoice() override { return choice; }
    void SetLabel(const char*, bool) override {}
    void SetProgress(int) override {}
    void SetButtonText(const char*) override {}
    void Refresh() override {}
    void RecordUpdateTime(const char* name, const SYSTEMTIME&) override { recorded.push_back(name); }
};

class FormulaDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearFormulaTrees();
        g_ScanProgressRunner = &Headless;
        // The flag is global, so a cancel left by an earlier test would otherwise reach this one.
        DownloadCancel = 0;
    }
    void TearDown() override
    {
        g_ScanProgressRunner = nullptr;
        ClearFormulaTrees();
    }
};

TEST_F(FormulaDownloadTest, DownloadsOnlyCompleteAnswersAndUnpacksSafely)
{
    TempFolder work;
    // Declared after work and therefore destroyed before it, which the server's destructor needs
    // for its quit request.
    FormulaServer server(work);
    if (server.address.empty())
        GTEST_SKIP() << "python3 could not be started from this test";

    // Refused answers leave no file behind.
    const char* const refused[] = {"/status404", "/truncated/uf.zip", "/zero", "/nolength/uf.zip"};
    for (const char* path : refused) {
        std::string out = work / "refused.bin";
        EXPECT_EQ(1, DownloadUrl((server.address + path).c_str(), out.c_str())) << path;
        EXPECT_FALSE(FileExists(out)) << path;
    }
    std::string archive = work / "uf.zip";
    ASSERT_EQ(0, DownloadUrl((server.address + "/uf.zip").c_str(), archive.c_str()));
    EXPECT_EQ(ReadBytes(server.root + "\\uf.zip"), ReadBytes(archive));

    // Subfolders are made, entries carry the archive's dates.
    std::string target = work.MakeFolder("unpacked");
    EXPECT_EQ(0, ExtractZip(archive.c_str(), target.c_str()));
    std::string banded = target + "\\sub\\banded.ucl";
    ASSERT_TRUE(FileExists(banded));
    // File times are UTC while zip entries carry a local time without a zone, so the time is
    // turned back to local before its fields are compared.
    FILETIME written = LastWriteTime(banded), local;
    SYSTEMTIME st;
    FileTimeToLocalFileTime(&written, &local);
    FileTimeToSystemTime(&local, &st);
    EXPECT_EQ(2011, st.wYear);
    EXPECT_EQ(3, st.wMonth);
    EXPECT_EQ(5, st.wDay);
    EXPECT_EQ(10, st.wHour);
    EXPECT_EQ(20, st.wMinute);

    // "../evil.txt" fails the archive and is written nowhere.
    std::string inside = work.MakeFolder("inside\\target");
    // The target lies two levels deep so that "../evil.txt" would land in inside, still within the
    // test's folder. The second check catches an entry written into the target with its ".."
    // dropped.
    EXPECT_NE(0, ExtractZip((server.root + "\\traversal.zip").c_str(), inside.c_str()));
    EXPECT_FALSE(FileExists(work / "inside\\evil.txt"));
    EXPECT_FALSE(FileExists(inside + "\\evil.txt"));
    // A file that is no archive.
    EXPECT_NE(0, ExtractZip((server.root + "\\formulas\\formulas_v4_0.txt").c_str(), inside.c_str()));
}

TEST_F(FormulaDownloadTest, UltraFractalUpdateEndsInConvertedTwins)
{
    TempFolder work;
    FormulaServer server(work);
    if (server.address.empty())
        GTEST_SKIP() << "python3 could not be started from this test";
    std::string data = work.MakeFolder("data");
    std::string temp = work.MakeFolder("tmp");
    SetImportDataFolder(data.c_str());

    Recorder window;
    window.choice.ultraFractal = true;
    window.choice.ufLine = 3;
    DownloadJob job;
    job.server = server.address;
    job.dataFolder = data;
    job.tempFolder = temp;
    // The job holds only a pointer, so the window must outlive it, and the second run below sees
    // the changed choice through the same job.
    job.window = &window;
    // The caller sets the flag before each run, and RunFormulaDownload is expected to have cleared
    // it on return.
    DownloadRunning = 1;
    DownloadResult result = RunFormulaDownload(job);
    EXPECT_EQ(0, DownloadRunning);
    EXPECT_TRUE(result.listRead);
    EXPECT_EQ(DOWNLOAD_UPDATED, result.ultraFractal);
    EXPECT_EQ(DOWNLOAD_SKIPPED, result.own);
    EXPECT_EQ(std::vector<std::string>{"UpdateUF"}, window.recorded);
    std::string uf = data + "\\Formulas\\Ultra Fractal";
    // A twin keeps its source's full name and adds the new extension, and subfolders are kept. The
    // foreign sources, the gradient and the temporary archive must not remain.
    EXPECT_NE(std::string::npos, ReadBytes(uf + "\\julia.ufm.sfm").find("JuliaUF {"));
    EXPECT_TRUE(FileExists(uf + "\\sub\\banded.ucl.scl"));
    EXPECT_TRUE(FileExists(uf + "\\readme.txt"));
    EXPECT_FALSE(FileExists(uf + "\\julia.ufm"));
    EXPECT_FALSE(FileExists(uf + "\\gradients\\one.ugr"));
    EXPECT_FALSE(FileExists(temp + "\\~wp108.zip"));

    // The month's archive holds a path outside its folder: failed, no time
    // recorded. The own collection's date fills the list's placeholders.
    window.recorded.clear();
    window.choice.ufLine = 4;
    window.choice.own = true;
    window.choice.ownLine = 2;
    window.choice.day = 5;
    window.choice.month = 3;
    window.choice.year = 2011;
    DownloadRunning = 1;
    result = RunFormulaDownload(job);
    // The two collections succeed or fail apart: the failed archive does not keep the own one from
    // being updated and recorded.
    EXPECT_EQ(DOWNLOAD_FAILED, result.ultraFractal);
    EXPECT_EQ(DOWNLOAD_UPDATED, result.own);
    EXPECT_EQ(std::vector<std::string>{"UpdateSX"}, window.recorded);
    EXPECT_TRUE(FileExists(data + "\\Formulas\\Compiler\\own.sfm"));
    EXPECT_FALSE(FileExists(temp + "\\evil.txt"));
}

// The address as the user typed it in Options: blanks and a closing '/'
// would make the list's address wrong, a bare host names no protocol.
TEST(FormulaDownloadHelpers, ServerAddressAsTyped)
{
    const struct {
        const char* typed;
        const char* url;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {" http://formulas.example.org/ ", "http://formulas.example.org"},
        {"formulas.example.org:81", "http://formulas.example.org:81"},
        {"https://example.org//", "https://example.org"},
    };
    // Blanks alone give an empty address, with no protocol put before it. An https address keeps
    // its protocol, and several closing slashes all go.
    for (const auto& c : cases)
        EXPECT_EQ(c.url, FormulaServerUrl(c.typed)) << "\"" << c.typed << "\"";
}

TEST(FormulaDownloadHelpers, PlaceholdersAndClamping)
{
    char line[200] = "http://x/[day].[month].[year]/[day].zip";
    // The line is changed in place, at every occurrence: [day] stands in it twice. Numbers get no
    // leading zero, so day 5 gives "5.zip".
    ReplaceWithNumber(line, sizeof line, "[day]", 5);
    ReplaceWithNumber(line, sizeof line, "[month]", 3);
    ReplaceWithNumber(line, sizeof line, "[year]", 2011);
    EXPECT_STREQ("http://x/5.3.2011/5.zip", line);

    FormulaSymbol symbol;
    symbol.dataType = DT_INT;
    symbol.minimum = -1e30;
    symbol.maximum = 1e30;
    // 3e9 lies within the declared limits but beyond a 32-bit int, so the type's own maximum,
    // 2147483647, decides.
    symbol.value[0] = 3e9;
    ClampParameterValue(&symbol);
    EXPECT_EQ(2147483647.0, symbol.value[0]);
    symbol.dataType = DT_COMPLEX;
    symbol.minimum = 0;
    symbol.maximum = 1;
    // Both parts of a complex value are held to the same limits separately: -2 rises to 0 and 5
    // falls to 1.
    symbol.value[0] = -2;
    symbol.value[1] = 5;
    ClampParameterValue(&symbol);
    EXPECT_EQ(0.0, symbol.value[0]);
    EXPECT_EQ(1.0, symbol.value[1]);
}

}  // namespace
