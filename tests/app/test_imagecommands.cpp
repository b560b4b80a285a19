// The image commands headless: the save dialog's file type decides the
// writer (BMP chosen under a ".png" name gives a BMP), a cancelled dialog
// writes nothing, "&Options" is offered only where the type has options,
// the loader refuses a ".png" without the PNG signature with its box, and
// every command that opens an image gives back the fractal it carries.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "app/ImageCommands.h"
#include "app/ImageSaveDialogs.h"
#include "app/FractalWindowOps.h"
#include "app/LoadCommands.h"
#include "document/DocumentHooks.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "files/entry/EntryWriter.h"
#include "files/image/ImageWorkers.h"
#include "foundation/FileUtil.h"
#include "foundation/Messages.h"
#include "tests/calc/TaskTestSupport.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/MessageText.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using formulatest::TempFolder;

namespace {

std::string g_chosenPath;
std::vector<std::string> g_opened;
DWORD g_chosenType;
bool g_asked;

BOOL ChooseFile(OPENFILENAMEA* request, bool)
{
    g_asked = true;
    if (g_chosenPath.empty())
        return FALSE;
    lstrcpynA(request->lpstrFile, g_chosenPath.c_str(), (int)request->nMaxFile);
    request->nFileOffset = (WORD)(g_chosenPath.find_last_of('\\') + 1);
    request->nFilterIndex = g_chosenType;
    return TRUE;
}

std::string Head(const std::string& path, size_t length)
{
    std::string bytes(length, '\0');
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return "";
    bytes.resize(fread(&bytes[0], 1, length, file));
    fclose(file);
    return bytes;
}

std::string EntryOf(Fractal* fractal)
{
    char* text = MakeParameterText(fractal, false, -1, true);
    std::string entry = text ? text : "";
    free(text);
    return entry;
}

FractalFolder* FolderNamed(const char* name)
{
    for (ListNode* n = FolderList.GetHead(); n; n = n->next)
        if (strcmp(n->name, name) == 0)
            return static_cast<FractalFolder*>(n);
    return nullptr;
}

void DeleteAllFolders()
{
    while (ListNode* head = FolderList.GetHead())
        DeleteFolder(static_cast<FractalFolder*>(head), false, false);
}

class ImageCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        previous = g_FileRequesterRunner.Get();
        g_FileRequesterRunner = &ChooseFile;
        g_asked = false;
    }
    void TearDown() override
    {
        g_FileRequesterRunner = previous;
    }
    FileRequesterRunner previous;
    TempFolder temp;
};

}  // namespace

TEST_F(ImageCommands, TheChosenFileTypeDecidesTheWriter)
{
    TestTask picture(6, 4, 24, 24, FT_PLASMA);
    struct Case {
        DWORD type;
        std::string signature;
    } cases[] = {{IMAGE_TYPE_BMP, "BM"}, {IMAGE_TYPE_JPEG, "\xFF\xD8"}, {IMAGE_TYPE_PNG, "\x89PNG"}};
    for (const Case& c : cases) {
        g_chosenPath = temp / "picture.png";
        g_chosenType = c.type;
        DeleteFileA(g_chosenPath.c_str());
        ScriptedBoxes boxes;
        SaveFractalImage(picture.fractal);
        EXPECT_EQ(0u, boxes.Count()) << c.type;
        EXPECT_EQ(c.signature, Head(g_chosenPath, c.signature.size())) << c.type;
        EXPECT_EQ(nullptr, WorkerThread);
    }
    EXPECT_EQ(temp.Path(), g_FileRequesters[FR_SAVE_IMAGES].initialDir);

    // Cancel writes nothing.
    std::string kept = g_chosenPath;
    DeleteFileA(kept.c_str());
    g_chosenPath.clear();
    SaveFractalImage(picture.fractal);
    EXPECT_TRUE(g_asked);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(kept.c_str()));
}

// A folder that cannot be written gives the open-failure box with its name.
TEST_F(ImageCommands, AnUnwritablePathShowsItsBox)
{
    TestTask picture(4, 4, 24, 24, FT_PLASMA);
    g_chosenPath = temp / "missing\\folder\\picture.bmp";
    g_chosenType = IMAGE_TYPE_BMP;
    ScriptedBoxes boxes;
    SaveFractalImage(picture.fractal);
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Animation system", boxes.Shown()[0].title);
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("Could not open file for writing\nFilename: " + g_chosenPath))
        << boxes.Shown()[0].text;
}

// A picture the system refuses to put in place (a file another program
// holds) is told by the write-failure box alone: the writer's "Could not
// save" line once stood in the message window beside it.
TEST_F(ImageCommands, ARefusedPictureIsToldByItsBoxAlone)
{
    TestTask picture(4, 4, 24, 24, FT_PLASMA);
    g_chosenPath = temp / "held.png";
    g_chosenType = IMAGE_TYPE_PNG;
    DeleteAllMessages();
    ScriptedBoxes boxes;
    g_RefusedSaveBuffer = 0;
    SaveFractalImage(picture.fractal);
    g_RefusedSaveBuffer = -1;
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Animation system", boxes.Shown()[0].title);
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("Could not write data to file")) << boxes.Shown()[0].text;
    const std::string messages = AllMessageText();
    EXPECT_EQ(std::string::npos, messages.find("Could not save")) << messages;
    EXPECT_TRUE(WorkerSaveFailures.empty());
    DeleteAllMessages();
}

TEST_F(ImageCommands, OptionsOnlyWhereTheTypeHasThem)
{
    struct Case {
        int fileType;
        int fractalType;
        bool offered;
    } cases[] = {
        {IMAGE_TYPE_JPEG, FT_PLASMA, true},       {IMAGE_TYPE_PNG, FT_PLASMA, false},
        {IMAGE_TYPE_PNG, FT_QUATERNION, true},    {IMAGE_TYPE_PNG, FT_ATTRACTOR, true},
        {IMAGE_TYPE_BMP, FT_QUATERNION, false},   {IMAGE_TYPE_BMP, FT_ESCAPETIME, false},
    };
    for (const Case& c : cases) {
        Fractal fractal(c.fractalType, 0);
        EXPECT_EQ(c.offered, ImageOptionsAvailable(c.fileType, &fractal)) << c.fileType << " " << c.fractalType;
    }
    EXPECT_FALSE(ImageOptionsAvailable(IMAGE_TYPE_PNG, nullptr));
    EXPECT_EQ(-1, ShowImageOptions(NULL, IMAGE_TYPE_BMP));
}

TEST_F(ImageCommands, APngNameWithoutTheSignatureIsRefused)
{
    std::string fake = temp / "fake.png";
    FILE* file = fopen(fake.c_str(), "wb");
    fputs("\xFF\xD8 not a png", file);
    fclose(file);
    ScriptedBoxes boxes;
    EXPECT_EQ(1, LoadFractalImage(fake.c_str(), "fake.png"));
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("Dialog Subsystem", boxes.Shown()[0].title);
    EXPECT_EQ("The file " + fake + " is not a valid PNG file.\nPNG signature not correct...", boxes.Shown()[0].text);
}

// The fractal an image carries comes back, exactly as it was saved, in a
// folder named after the image and left unmodified, through every command
// that opens images:
// File > Load and the general Load... (by the file's content, whatever it
// is called) and Import Image. Read as text, a JPEG made a fractal of its
// own bytes and a PNG nothing at all.
TEST_F(ImageCommands, EveryLoadGivesBackTheFractalTheImageCarries)
{
    TestTask picture(8, 6, 24, 24, FT_PLASMA);
    picture.fractal->SetName("Round trip");
    std::string saved = EntryOf(picture.fractal);
    ASSERT_FALSE(saved.empty());
    auto fileLoad = [] { LoadParameterFiles(); };
    auto generalLoad = [] { LoadFileByExtension(); };
    auto importImage = [] { LoadFractalImage(nullptr, nullptr); };
    struct Case {
        DWORD type;
        const char* file;
        void (*load)();
    } cases[] = {
        {IMAGE_TYPE_PNG, "mypic.png", fileLoad},     {IMAGE_TYPE_JPEG, "mypic.jpg", fileLoad},
        {IMAGE_TYPE_JPEG, "mypic.par", fileLoad},    {IMAGE_TYPE_JPEG, "mypic.jpeg", generalLoad},
        {IMAGE_TYPE_PNG, "mypic.dat", generalLoad},  {IMAGE_TYPE_JPEG, "mypic.jpg", importImage},
    };
    const auto savedOpen = g_OpenTask.Get();
    g_OpenTask = [](Fractal* f, int, int, int show, int, int, int) {
        g_opened.push_back(std::string(f->name) + (show ? " shown" : " hidden"));
        return 0;
    };
    for (const Case& c : cases) {
        g_chosenPath = temp / c.file;
        g_chosenType = c.type;
        ScriptedBoxes boxes;
        SaveFractalImage(picture.fractal);
        g_chosenType = 1;
        // New fractals go into the current folder until the first New.
        FractalFolder* before = new FractalFolder(temp.Path().c_str(), "Before", FOLDER_PARAMETERS, true, true);
        before->MakeCurrent(false);
        g_NewFractalFolder = nullptr;
        g_opened.clear();
        c.load();
        EXPECT_EQ(0u, boxes.Count()) << c.file;
        FractalFolder* folder = FolderNamed("Mypic");
        ASSERT_NE(nullptr, folder) << c.file;
        EXPECT_EQ(1, folder->fractals.Count()) << c.file;
        // The image in its window under the file's name, over the window
        // of the fractal it carries; a New still goes where it went.
        ASSERT_NE(nullptr, CurrentFractal()) << c.file;
        EXPECT_STREQ("Mypic", CurrentFractal()->name) << c.file;
        EXPECT_EQ(FT_IMAGE, CurrentFractal()->header->Type) << c.file;
        EXPECT_NE(folder, CurrentFolder) << c.file;
        EXPECT_EQ(before, FolderForNewFractals()) << c.file;
        EXPECT_EQ(std::vector<std::string>{"Round trip shown"}, g_opened) << c.file;
        EXPECT_EQ(0, folder->int2) << c.file << ": just loaded, nothing to save";
        Fractal* loaded = static_cast<Fractal*>(folder->fractals.GetHead());
        ASSERT_NE(nullptr, loaded) << c.file;
        EXPECT_EQ(saved, EntryOf(loaded)) << c.file;
        EXPECT_EQ(0, FractalModified(loaded)) << c.file;
        DeleteAllFolders();
    }
    g_OpenTask = savedOpen;
}

// A file that holds no entry is said by name, not made into a fractal.
TEST_F(ImageCommands, AFileWithoutAnEntryIsRefusedByName)
{
    std::string binary = temp / "noise.bin";
    FILE* file = fopen(binary.c_str(), "wb");
    const unsigned char bytes[] = {'B', 'M', 0, 0, 0x7F, 1, 2, 3, 0, 0, 0xFE, 0x80, '\n'};
    fwrite(bytes, 1, sizeof bytes, file);
    fclose(file);
    g_chosenPath = binary;
    ScriptedBoxes boxes;
    LoadParameterFiles();
    ASSERT_EQ(1u, boxes.Count());
    EXPECT_EQ("The file " + binary + " holds no fractal entry: it was not loaded.", boxes.Shown()[0].text);
    EXPECT_EQ(nullptr, FolderList.GetHead());
    DeleteAllFolders();
}
