// The one path every save takes: a new file beside the destination that
// takes its place whole. Two saves of one file at once must each write a
// file of their own, and a write-protected destination stays unless the
// user removes the protection when asked.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "tests/support/MessageText.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/support/ToolRunner.h"

namespace {

// A folder under the temporary folder, removed with what it holds.
struct SaveFolder {
    std::string root;
    SaveFolder()
    {
        char temp[MAX_PATH], name[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        GetTempFileNameA(temp, "sav", 0, name);
        DeleteFileA(name);
        root = name;
        CreateDirectoryA(root.c_str(), nullptr);
    }
    ~SaveFolder()
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((root + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::string path = root + "\\" + data.cFileName;
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(path.c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        RemoveDirectoryA(root.c_str());
    }
};

bool Save(const std::string& path, const std::string& text)
{
    FILE* file = OpenReplacement(path.c_str(), "wb");
    return file && FinishReplacement(file, path.c_str(), fwrite(text.data(), 1, text.size(), file) == text.size());
}

bool ReadOnly(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// One of two saves of the same file that start together: both open their
// new file, wait for each other, then write in pieces and finish.
struct ConcurrentSave {
    std::string path;
    std::string text;
    volatile LONG* opened;
    bool saved = false;

    static DWORD WINAPI Run(void* self)
    {
        ConcurrentSave& s = *static_cast<ConcurrentSave*>(self);
        FILE* file = OpenReplacement(s.path.c_str(), "wb");
        InterlockedIncrement(s.opened);
        while (*s.opened < 2)
            Sleep(0);
        bool ok = file != nullptr;
        for (size_t at = 0; ok && at < s.text.size(); at += 512) {
            ok = fwrite(s.text.data() + at, 1, std::min<size_t>(512, s.text.size() - at), file) > 0 &&
                 fflush(file) == 0;
            Sleep(0);
        }
        s.saved = file && FinishReplacement(file, s.path.c_str(), ok);
        return 0;
    }
};

}  // namespace

// Two programs saving one file together once shared one new file beside
// it: the second truncated and wrote into the first's, the file became a
// mix of both, and one of them reported failure while the other said
// nothing. Each save now has its own: whichever finishes last leaves its
// text whole, and both report success truthfully.
TEST(Replacement, TwoSavesOfOneFileAtOnceLeaveOneWholeText)
{
    SaveFolder folder;
    const std::string path = folder.root + "\\out.par";
    // Different lengths: a mix shows as one text's head and the other's tail.
    const std::string texts[2] = {std::string(3000, 'a') + "\n", std::string(1700, 'b') + "\n"};
    DeleteAllMessages();
    for (int round = 0; round < 20; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        volatile LONG opened = 0;
        ConcurrentSave saves[2] = {{path, texts[0], &opened}, {path, texts[1], &opened}};
        HANDLE threads[2];
        for (int i = 0; i < 2; i++)
            threads[i] = CreateThread(nullptr, 0, &ConcurrentSave::Run, &saves[i], 0, nullptr);
        WaitForMultipleObjects(2, threads, TRUE, INFINITE);
        for (HANDLE t : threads)
            CloseHandle(t);
        std::string now = ReadWholeFile(path);
        EXPECT_TRUE(now == texts[0] || now == texts[1]) << now.size() << " bytes";
        EXPECT_TRUE(saves[0].saved);
        EXPECT_TRUE(saves[1].saved);
        EXPECT_TRUE(NewFilesBeside(path).empty());
        if (HasFailure())
            break;
    }
    EXPECT_EQ("", AllMessageText());
    DeleteAllMessages();
}

// A killed save leaves its new file behind; the next saves pass it by and
// never write into it.
TEST(Replacement, ANewFileLeftBehindIsNeverReused)
{
    SaveFolder folder;
    const std::string path = folder.root + "\\out.par";
    for (int n = 1; n <= 3; n++)
        ASSERT_TRUE(WriteWholeFile(path + ".~new" + std::to_string(n), "left by a killed save"));
    ASSERT_TRUE(Save(path, "first"));
    ASSERT_TRUE(Save(path, "second"));
    EXPECT_EQ("second", ReadWholeFile(path));
    for (int n = 1; n <= 3; n++)
        EXPECT_EQ("left by a killed save", ReadWholeFile(path + ".~new" + std::to_string(n)));
}

// A write-protected destination: Wine's rename replaces it where Windows
// refuses, so the save path itself must keep it. Asked, No keeps the file
// and its protection; Yes removes the protection and saves; without a
// question (ask 0) it is refused; a protection set while the new file is
// written still keeps the file.
TEST(Replacement, AWriteProtectedFileIsReplacedOnlyWhenTheUserSaysSo)
{
    SaveFolder folder;
    const std::string path = folder.root + "\\kept.par";
    const std::string question = "Unable to write to file " + path +
                                 ":\nThe file is write protected.\n\nShould the write protection be removed?";
    struct Case {
        const char* name;
        int ask;
        int answer;            // 0: no question expected
        bool protectLate;      // the protection comes after the new file is opened
        bool replaced;
    };
    const Case cases[] = {
        {"asked, No", 1, IDNO, false, false},
        {"asked, Cancel", 1, IDCANCEL, false, false},
        {"asked, Yes", 1, IDYES, false, true},
        {"not asked", 0, 0, false, false},
        {"removed without asking", 2, 0, false, true},
        {"protected while writing", 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteWholeFile(path, "old"));
        if (!c.protectLate)
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
        DeleteAllMessages();
        ScriptedBoxes boxes(c.answer ? c.answer : IDOK);
        FILE* file = OpenWritableFile(path.c_str(), "wb", c.ask);
        bool saved = false;
        if (file) {
            fputs("new", file);
            if (c.protectLate)
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
            saved = FinishReplacement(file, path.c_str(), true);
        }
        EXPECT_EQ(c.replaced, saved);
        EXPECT_EQ(c.replaced ? "new" : "old", ReadWholeFile(path));
        EXPECT_EQ(!c.replaced, ReadOnly(path));
        EXPECT_TRUE(NewFilesBeside(path).empty());
        std::vector<ShownBox> shown = boxes.Shown();
        ASSERT_EQ(c.answer ? 1u : 0u, shown.size());
        if (c.answer) {
            EXPECT_EQ("File Access Error", shown[0].title);
            EXPECT_EQ(question, shown[0].text);
            EXPECT_EQ(0x2023u, shown[0].style);
        }
        std::string messages = AllMessageText();
        if (c.replaced) {
            EXPECT_EQ("", messages);
        } else {
            EXPECT_NE(std::string::npos,
                      messages.find("Could not save " + path + ": The file is write protected; the file on disk is unchanged"))
                << messages;
        }
    }
    DeleteAllMessages();
}

// An appending save starts from the whole old file (copied into its own
// new file), and from nothing where there is no file yet.
TEST(Replacement, AppendingKeepsTheOldTextInFront)
{
    SaveFolder folder;
    const std::string path = folder.root + "\\entries.par";
    for (const char* old : {"one\r\n", ""}) {
        SCOPED_TRACE(old);
        DeleteFileA(path.c_str());
        if (*old) {
            ASSERT_TRUE(WriteWholeFile(path, old));
        }
        FILE* file = OpenReplacement(path.c_str(), "ab");
        ASSERT_NE(nullptr, file);
        fputs("two\r\n", file);
        EXPECT_TRUE(FinishReplacement(file, path.c_str(), true));
        EXPECT_EQ(std::string(old) + "two\r\n", ReadWholeFile(path));
    }
}
