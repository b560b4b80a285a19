/*
 * Tests PApplication against the real registry and file system of the current user. The registry
 * tests write with one side and read with the other: values pass through the application's setters
 * and getters, while raw Win32 helpers prepare or inspect what those can't show, such as types and
 * stored bytes. Both fixtures delete their keys after each test, so no test depends on another's.
 * The last tests check the data folders, which the constructor and InitFolders fill in, and the
 * library version query.
 */
#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "app/Application.h"
#include "tests/formulas/FormulaTestSupport.h"

namespace {

// The application's helpers take this name as it stands and resolve it below the version key. Raw
// calls need the full path from TestPath().
const char* const kTestSubKey = "TestH2Registry";

bool KeyExists(const std::string& path)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Creates the key and any missing parents, then stores exactly size bytes, so for a string the
// caller decides whether the terminating zero is included. A failed assertion here ends only this
// function; the calling test goes on.
void WriteRaw(const std::string& path, const char* name, DWORD type, const void* data,
              DWORD size)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0,
                                             KEY_WRITE, NULL, &key, NULL));
    ASSERT_EQ(ERROR_SUCCESS,
              RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
}

// Reads a value below HKCU directly, without the helpers under test.
bool ReadRaw(const std::string& path, const char* name, DWORD* type, std::string* data)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    char buffer[512];
    // In: the buffer's capacity. Out: the number of bytes stored. A value above 512 bytes makes
    // the query fail, and the function returns false.
    DWORD size = sizeof(buffer);
    LONG result = RegQueryValueExA(key, name, NULL, type, (BYTE*)buffer, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return false;
    // The explicit length keeps zero bytes inside the data and at its end, so callers can compare
    // the exact contents.
    data->assign(buffer, size);
    return true;
}

// Registry helpers work on a test-only sub-key of the version key, removed
// afterwards. The version key itself stays: other tests may be using it.
class RegistryTest : public testing::Test {
protected:
    // Clears what an aborted run may have left. Usually the key is missing and the ignored call
    // just fails.
    void SetUp() override { SHDeleteKeyA(HKEY_CURRENT_USER, TestPath().c_str()); }
    void TearDown() override { SHDeleteKeyA(HKEY_CURRENT_USER, TestPath().c_str()); }
    static std::string TestPath() { return std::string(SPIRALIX_REGISTRY_KEY "\\") + kTestSubKey; }

    PApplication app_{GetModuleHandleA(NULL)};
};

TEST_F(RegistryTest, ValuesRoundTripThroughTheirOwnTypes)
{
    // Four levels that don't exist after SetUp, so the setter has to create the whole chain of
    // keys.
    const std::string nested = std::string(kTestSubKey) + "\\Windows\\Quaternion\\Panels";
    EXPECT_EQ(0, app_.SetRegistryString(nested.c_str(), "Name", "Spiral"));
    EXPECT_EQ(0, app_.SetRegistryDword(kTestSubKey, "Count", 0xFEDCBA98u));
    // The zeros in the middle would cut the data short if it were handled as a string anywhere on
    // the way.
    const unsigned char blob[6] = {1, 0, 255, 7, 0, 9};
    EXPECT_EQ(0, app_.SetRegistryBinary(kTestSubKey, "Blob", blob, sizeof(blob)));

    char text[100];
    EXPECT_EQ(0, app_.GetRegistryString(nested.c_str(), "Name", text));
    EXPECT_STREQ("Spiral", text);
    DWORD type;
    std::string raw;
    ASSERT_TRUE(ReadRaw(TestPath() + "\\Windows\\Quaternion\\Panels", "Name", &type, &raw));
    EXPECT_EQ((DWORD)REG_SZ, type);
    // Six letters plus the literal's own zero make the seven bytes.
    EXPECT_EQ(std::string("Spiral", 7), raw) << "the terminating zero is stored";

    DWORD number = 0;
    EXPECT_EQ(0, app_.GetRegistryDword(kTestSubKey, "Count", &number));
    EXPECT_EQ(0xFEDCBA98u, number);

    unsigned char read[6] = {0};
    EXPECT_EQ(0, app_.GetRegistryBinary(kTestSubKey, "Blob", read, sizeof(read)));
    EXPECT_EQ(0, memcmp(blob, read, sizeof(blob)));
}

TEST_F(RegistryTest, StringReadFailsWithEmptyTextForLongMissingOrOtherValues)
{
    // The limit lies one below the buffer size: 99 stored bytes are read, 100 are refused although
    // text holds 100.
    std::string fits(98, 'x');  // 99 bytes with the zero
    std::string tooLong(99, 'y');  // 100 bytes with the zero
    ASSERT_EQ(0, app_.SetRegistryString(kTestSubKey, "Fits", fits.c_str()));
    ASSERT_EQ(0, app_.SetRegistryString(kTestSubKey, "TooLong", tooLong.c_str()));
    ASSERT_EQ(0, app_.SetRegistryString(kTestSubKey, "Longer", std::string(300, 'z').c_str()));
    ASSERT_EQ(0, app_.SetRegistryDword(kTestSubKey, "Number", 5));
    // Short enough and properly terminated, so only its type can cause the refusal.
    WriteRaw(TestPath(), "Expand", REG_EXPAND_SZ, "abc", 4);

    char text[100];
    EXPECT_EQ(0, app_.GetRegistryString(kTestSubKey, "Fits", text));
    EXPECT_EQ(fits, text);

    for (const char* name : {"TooLong", "Longer", "Number", "Expand", "Missing"}) {
        // Old contents make it visible that a failed read empties the buffer and doesn't merely
        // leave it alone.
        strcpy(text, "stale");
        EXPECT_EQ(1, app_.GetRegistryString(kTestSubKey, name, text)) << name;
        EXPECT_STREQ("", text) << name;
    }
    strcpy(text, "stale");
    // Here the key itself is missing, whereas "Missing" above is an absent value in an existing
    // key.
    EXPECT_EQ(1, app_.GetRegistryString("NoSuchKeyH2", "Fits", text));
    EXPECT_STREQ("", text);
}

TEST_F(RegistryTest, StringWithoutTerminatingZeroIsReadSafely)
{
    char unterminated[5] = {'a', 'b', 'c', 'd', 'e'};
    WriteRaw(TestPath(), "Raw", REG_SZ, unterminated, sizeof(unterminated));
    char text[100];
    // With the buffer full of '#', the text would run on past "abcde" unless the reader adds the
    // zero itself.
    memset(text, '#', sizeof(text));
    EXPECT_EQ(0, app_.GetRegistryString(kTestSubKey, "Raw", text));
    EXPECT_STREQ("abcde", text);
}

TEST_F(RegistryTest, DwordReadAcceptsOnlyDwordsAndOtherwiseGivesZero)
{
    ASSERT_EQ(0, app_.SetRegistryString(kTestSubKey, "Text", "1"));
    // Four bytes that would pass as the DWORD 1, so the read must judge by the stored type and not
    // by the size.
    ASSERT_EQ(0, app_.SetRegistryBinary(kTestSubKey, "Bytes", "\1\0\0\0", 4));
    for (const char* name : {"Text", "Bytes", "Missing"}) {
        DWORD value = 123;
        EXPECT_EQ(1, app_.GetRegistryDword(kTestSubKey, name, &value)) << name;
        EXPECT_EQ(0u, value) << name;
    }
}

TEST_F(RegistryTest, BinaryReadAcceptsOnlyBinaryThatFits)
{
    const unsigned char blob[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_EQ(0, app_.SetRegistryBinary(kTestSubKey, "Blob", blob, sizeof(blob)));
    ASSERT_EQ(0, app_.SetRegistryDword(kTestSubKey, "Number", 7));
    unsigned char buffer[8] = {0};
    EXPECT_EQ(1, app_.GetRegistryBinary(kTestSubKey, "Blob", buffer, 4)) << "too small";
    // The buffer has room for the four bytes of a DWORD, so this refusal comes from the type,
    // unlike the one above.
    EXPECT_EQ(1, app_.GetRegistryBinary(kTestSubKey, "Number", buffer, sizeof(buffer)));
    EXPECT_EQ(1, app_.GetRegistryBinary(kTestSubKey, "Missing", buffer, sizeof(buffer)));
}

// ------------------------------------------------- version-key migration

class VersionKeyTest : public testing::Test {
protected:
    // Runs even when an assertion ended the test early, so a key must be listed in made_ to be
    // removed.
    void TearDown() override
    {
        for (const std::string& name : made_)
            SHDeleteKeyA(HKEY_CURRENT_USER, (std::string(SPIRALIX_REGISTRY_ROOT "\\") + name).c_str());
    }
    void Make(const std::string& name)
    {
        std::string path = std::string(SPIRALIX_REGISTRY_ROOT "\\") + name;
        SHDeleteKeyA(HKEY_CURRENT_USER, path.c_str());  // left over by an aborted run
        HKEY key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0,
                                                 KEY_WRITE, NULL, &key, NULL));
        RegCloseKey(key);
        made_.push_back(name);
    }
    // Deletes the key but leaves its name in made_; the caller clears the list.
    void Drop(const std::string& name)
    {
        SHDeleteKeyA(HKEY_CURRENT_USER, (std::string(SPIRALIX_REGISTRY_ROOT "\\") + name).c_str());
    }

    PApplication app_{GetModuleHandleA(NULL)};
    std::vector<std::string> made_;
};

TEST_F(VersionKeyTest, PicksTheNewestVersionBelowTheRunningOne)
{
    // The cases fix the rules: the highest version wins whatever the order of creation, 5.0 and
    // 4.0.1 are too new, and "Beta" and "0.0" don't count as versions. With nothing left the name
    // is empty.
    struct Case {
        std::vector<std::string> keys;
        const char* expected;
    } cases[] = {
        {{"3.0", "3.3"}, "3.3"},
        {{"3.3", "3.0", "2.9"}, "3.3"},
        {{"5.0", "4.0.1"}, ""},
        {{"5.0", "4.0.1", "1.2", "Beta"}, "1.2"},
        {{"0.0", "Beta"}, ""},
    };
    for (const Case& c : cases) {
        for (const std::string& key : c.keys)
            Make(key);
        char name[60] = "stale";
        app_.FindPreviousVersionKey(name);
        EXPECT_STREQ(c.expected, name) << "first key " << c.keys[0];
        // Each case must start without the keys of the one before: a 3.3 left from the second case
        // would be found in the third, which expects none. The check above is an EXPECT, so this
        // cleanup runs even after a mismatch.
        for (const std::string& key : c.keys)
            Drop(key);
        made_.clear();
    }
}

TEST_F(VersionKeyTest, CopyRegistryKeyCopiesValuesAndSubKeys)
{
    Make("3.3");
    const std::string target = SPIRALIX_REGISTRY_ROOT "\\TestH2Copy";
    // Make would create the target, which is the copy's job, so it is listed by hand, and before
    // the copy, to be removed even if a later assertion fails.
    made_.push_back("TestH2Copy");
    SHDeleteKeyA(HKEY_CURRENT_USER, target.c_str());
    DWORD debug = 1;
    WriteRaw(SPIRALIX_REGISTRY_ROOT "\\3.3\\Properties", "Debug", REG_DWORD, &debug, 4);
    // Windows gets no value of its own, so the copy must descend through a key that holds nothing
    // but a sub-key.
    WriteRaw(SPIRALIX_REGISTRY_ROOT "\\3.3\\Windows\\Main", "Place", REG_BINARY, "\1\2\3", 3);
    WriteRaw(SPIRALIX_REGISTRY_ROOT "\\3.3", "Top", REG_SZ, "yes", 4);

    // The source is a name below the registry root, the target a full path below HKCU.
    EXPECT_EQ(0, app_.CopyRegistryKey("3.3", target.c_str()));
    DWORD type;
    std::string data;
    ASSERT_TRUE(ReadRaw(target + "\\Properties", "Debug", &type, &data));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    // The DWORD 1 lies in memory low byte first. Without the length 4 the literal would end at its
    // first zero.
    EXPECT_EQ(std::string("\1\0\0\0", 4), data);
    ASSERT_TRUE(ReadRaw(target + "\\Windows\\Main", "Place", &type, &data));
    EXPECT_EQ(std::string("\1\2\3", 3), data);
    ASSERT_TRUE(ReadRaw(target, "Top", &type, &data));
    EXPECT_EQ(std::string("yes", 4), data);
}

TEST_F(VersionKeyTest, CopyOfMissingSourceCreatesNoTarget)
{
    const std::string target = SPIRALIX_REGISTRY_ROOT "\\TestH2Copy";
    made_.push_back("TestH2Copy");
    SHDeleteKeyA(HKEY_CURRENT_USER, target.c_str());
    // Makes sure the source really is missing. It is never created here, so it needs no entry in
    // made_.
    SHDeleteKeyA(HKEY_CURRENT_USER, SPIRALIX_REGISTRY_ROOT "\\2.7");
    EXPECT_EQ(1, app_.CopyRegistryKey("2.7", target.c_str()));
    EXPECT_FALSE(KeyExists(target)) << "an empty target would block a later migration";
}

// -------------------------------------------------------------- folders

TEST(Application, ConstructorAndFoldersFollowTheApplicationDataFolder)
{
    PApplication app(GetModuleHandleA(NULL));
    EXPECT_EQ(GetModuleHandleA(NULL), app.hInstance);
    EXPECT_EQ(GetCurrentThreadId(), app.mainThreadId);
    EXPECT_EQ(nullptr, app.log);
    char appData[MAX_PATH];
    ASSERT_TRUE(PApplication::GetSpecialFolderPath(appData, CSIDL_APPDATA));
    std::string base = appData;
    // One data folder: the render jobs live in it, no second folder is made.
    EXPECT_EQ(base + "\\Spiralix 4.0\\RenderJobs", app.renderJobFolder);
    // GetFileAttributesA fails for a path that doesn't exist, which serves as the existence test
    // here and below.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(app.renderJobFolder));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((base + "\\Spiralix").c_str()));
    EXPECT_STREQ("", app.jobTempFolder);
    EXPECT_STREQ("", app.dataFolder);

    // The constructor leaves dataFolder empty; it is set only by this call.
    app.InitFolders();
    EXPECT_EQ(base + "\\Spiralix 4.0", app.dataFolder);

    // The start folder is the current folder when it holds the help file,
    // else the program's own, wherever the program was started from.
    char module[MAX_PATH];
    // Both arguments are evaluated before the string is built, so module is already filled when
    // the constructor copies from it.
    std::string programFolder(module, GetModuleFileNameA(NULL, module, MAX_PATH));
    programFolder.erase(programFolder.find_last_of('\\'));
    char current[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, current);
    formulatest::TempFolder elsewhere;
    // The order matters: the folder starts without the help file, and once written the file stays.
    for (bool withHelp : {false, true}) {
        if (withHelp)
            formulatest::WriteBytes(elsewhere / "Spiralix.chm", "");
        ASSERT_TRUE(SetCurrentDirectoryA(elsewhere.Path().c_str()));
        app.InitFolders();
        // The current folder belongs to the whole process, and Windows won't remove a folder while
        // it is current, so it is restored before the checks and before the temporary folder goes.
        SetCurrentDirectoryA(current);
        EXPECT_STREQ(withHelp ? elsewhere.Path().c_str() : programFolder.c_str(), app.startFolder) << withHelp;
    }
}

// The job files of the older render-job folder beside the data folder move
// into the data folder's, and the emptied old folders go.
TEST(Application, OldRenderJobsMoveIntoTheDataFolder)
{
    char appData[MAX_PATH];
    ASSERT_TRUE(PApplication::GetSpecialFolderPath(appData, CSIDL_APPDATA));
    const std::string old = std::string(appData) + "\\Spiralix";
    // CreateDirectoryA makes one level at a time, so the parent comes first. A folder that already
    // exists is no problem, as the result is ignored.
    CreateDirectoryA(old.c_str(), NULL);
    CreateDirectoryA((old + "\\RenderJobs").c_str(), NULL);
    FILE* f = fopen((old + "\\RenderJobs\\Job1.dat").c_str(), "w");
    ASSERT_NE(nullptr, f);
    fputs("job", f);
    // The file must be closed before the move, which an open handle could block.
    fclose(f);

    // The constructor itself does the move, so the old file has to be in place before this line.
    PApplication app(GetModuleHandleA(NULL));
    const std::string moved = std::string(app.renderJobFolder) + "\\Job1.dat";
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(moved.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(old.c_str()));
    DeleteFileA(moved.c_str());
}

// A library's DllGetVersion gives its version; a library without the
// export, or none at all, gives 0.
TEST(Application, ComctlVersionFromTheLibrarysOwnReport)
{
    const int controls = PApplication::GetComctlVersion("comctl32.dll");
    EXPECT_GE(controls, 5000) << "common controls 5.0 or later";
    EXPECT_EQ(0, PApplication::GetComctlVersion("kernel32.dll"));
    EXPECT_EQ(0, PApplication::GetComctlVersion("no-such-library.dll"));
}

}  // namespace
