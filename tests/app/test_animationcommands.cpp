// The animation window's requesters as the program binds them: the first
// output of a session is proposed in the data folder's Anims, and the next
// starts where the last one went; Save never writes over the file the
// animation was read from with errors.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include <string>

#include "animation/AnimationShell.h"
#include "app/AnimationCommands.h"
#include "app/MainInit.h"
#include "document/Animation.h"
#include "document/FractalFolder.h"
#include "document/Fractal.h"
#include "files/AnimationData.h"
#include "foundation/Messages.h"
#include "files/settings/Settings.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FileDialog.h"
#include "toolwindows/AnimationWindow.h"
#include "ui/MessageBox.h"

using formulatest::TempFolder;

namespace {

std::string g_shownIn;
std::string g_offered;  // the name the requester offered
std::string g_chosenPath;

BOOL ChooseFile(OPENFILENAMEA* request, bool)
{
    g_shownIn = request->lpstrInitialDir != nullptr ? request->lpstrInitialDir : "";
    g_offered = request->lpstrFile;
    if (g_chosenPath.empty())
        return FALSE;
    lstrcpynA(request->lpstrFile, g_chosenPath.c_str(), (int)request->nMaxFile);
    request->nFileOffset = (WORD)(g_chosenPath.find_last_of('\\') + 1);
    return TRUE;
}

// The requesters as the program sets them up at start, before any
// animation of the session (another test may have used them), with the
// data folder's Anims in a temporary folder and ChooseFile answering;
// put back at the end.
struct RequestersOfASession {
    RequestersOfASession() : anims(temp.MakeFolder("Anims")), savedAnimPath(AnimPath)
    {
        StartToolkitOnce();
        snprintf(AnimPath, sizeof AnimPath, "%s", anims.c_str());
        previous = g_FileRequesterRunner.Get();
        g_FileRequesterRunner = &ChooseFile;
        BindAnimationShell();
        CreateFileRequesters();
    }
    ~RequestersOfASession()
    {
        g_chosenPath.clear();
        g_FileRequesterRunner = previous;
        snprintf(AnimPath, sizeof AnimPath, "%s", savedAnimPath.c_str());
    }

    TempFolder temp;
    const std::string anims, savedAnimPath;
    FileRequesterRunner previous;
};

}  // namespace

TEST(AnimationCommands, TheOutputRequesterStartsInAnimsThenWhereTheLastOutputWent)
{
    RequestersOfASession session;
    const std::string anims = session.anims, other = session.temp.MakeFolder("Elsewhere");
    Animation animation;
    animation.Savemode = 1;
    char folder[MAX_PATH], name[MAX_PATH];

    g_chosenPath = other + "\\movie.avi";
    EXPECT_TRUE(g_AnimationShell.chooseOutput(&animation, "movie.avi", folder, sizeof folder, name, sizeof name));
    EXPECT_EQ(anims, g_shownIn);
    EXPECT_EQ(other, folder);
    g_chosenPath.clear();
    EXPECT_FALSE(g_AnimationShell.chooseOutput(&animation, "movie.avi", folder, sizeof folder, name, sizeof name));
    EXPECT_EQ(other, g_shownIn);
}

// An animation whose file read with errors (here a key of an unknown type,
// dropped) is not saved over that file, which would lose the key: the
// error box says so in the animation's words, and the file stays; saved
// elsewhere, it is written. Once, Save wrote the file over without the
// refused key, and then its box spoke of "the folder".
TEST(AnimationCommands, SaveNeverWritesOverTheFileTheAnimationReadWithErrors)
{
    StartToolkitOnce();
    TempFolder temp;
    const std::string file = temp / "broken.anim", other = temp / "other.anim";
    const std::string text = "AnimDataSpecification {\r\n Width=64 Height=48 AnimName=Broken\r\n}\r\n"
                             "$1$A {\r\n Type=Plasma\r\n}\r\n$2$B {\r\n Type=NoSuchType\r\n}\r\n"
                             "$3$C {\r\n Type=Plasma\r\n}\r\n";
    ASSERT_TRUE(formulatest::WriteBytes(file, text));
    // As the Load's worker reads it.
    FractalFolder* animation = new FractalFolder("", "Broken", FOLDER_ANIMATION, false, false);
    ASSERT_EQ(2, LoadAnimDataFile(nullptr, file.c_str(), animation));
    FileRequesterRunner previous = g_FileRequesterRunner.Get();
    g_FileRequesterRunner = &ChooseFile;
    BindAnimationShell();
    CreateFileRequesters();
    ScriptedBoxes boxes;

    g_chosenPath = file;
    EXPECT_EQ(0, g_AnimationWindowHooks.save(animation));
    ASSERT_EQ(1u, boxes.Count());
    const ShownBox box = boxes.Shown()[0];
    EXPECT_EQ("Error", box.title);
    EXPECT_EQ("The file " + file +
                  " was read with errors or only in part: the Messages window names what of it could not be read, "
                  "and the animation does not hold that text.\nSaving the animation into this file would lose it, "
                  "so the file is not written over. Please save the animation into another file.",
              box.text);
    EXPECT_EQ(text, formulatest::ReadBytes(file));

    g_chosenPath = other;
    EXPECT_EQ(1, g_AnimationWindowHooks.save(animation));
    EXPECT_EQ(1u, boxes.Count());
    const std::string written = formulatest::ReadBytes(other);
    EXPECT_NE(std::string::npos, written.find("$2$C  {")) << written;

    g_chosenPath.clear();
    g_FileRequesterRunner = previous;
    DeleteAllMessages();
    while (ListNode* key = animation->fractals.GetHead()) {
        animation->fractals.Remove(key);
        delete static_cast<Fractal*>(key);
    }
    delete animation;
}

// Save offers the file the animation came from, in its folder and with
// its extension, and after a save the file saved; a new animation offers
// its name with the extension animation files carry, in the folder the
// requester last showed (the data folder's Anims at first). Accepted as offered, each is the file written. Once, Save after
// a load offered Anims\\NAME, a name without an extension, and Enter
// wrote a file NAME there.
TEST(AnimationCommands, SaveOffersTheAnimationsOwnFileWithItsExtension)
{
    RequestersOfASession session;
    const std::string anims = session.anims, elsewhere = session.temp.MakeFolder("Elsewhere");
    const struct {
        const char* file;  // the file loaded first, in Elsewhere; null: a new animation
        const char* offered;
    } cases[] = {
        {nullptr, "Many.anim"},
        {"many.anim", "many.anim"},
        {"Many.anm", "Many.anm"},
        {"Many", "Many"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        FractalFolder* animation = new FractalFolder("", "Many", FOLDER_ANIMATION, false, false);
        std::string folder = anims;
        if (c.file) {
            folder = elsewhere;
            ASSERT_TRUE(formulatest::WriteBytes(elsewhere + "\\" + c.file,
                                                "AnimDataSpecification {\r\n AnimName=Many\r\n}\r\n"
                                                "$1$A {\r\n Type=Plasma\r\n}\r\n"));
            ASSERT_EQ(1, LoadAnimDataFile(elsewhere.c_str(), c.file, animation));
        } else {
            strcpy(animation->AnimName, "Many");
        }
        // Enter: the name as offered, in the folder the requester shows.
        g_chosenPath = "";
        EXPECT_EQ(0, g_AnimationWindowHooks.save(animation));
        EXPECT_EQ(c.offered, g_offered);
        EXPECT_EQ(folder, g_shownIn);
        g_chosenPath = folder + "\\" + g_offered;
        EXPECT_EQ(1, g_AnimationWindowHooks.save(animation));
        EXPECT_NE(std::string::npos, formulatest::ReadBytes(folder + "\\" + c.offered).find("AnimName=Many"));
        // The file saved is the one offered next.
        g_chosenPath = "";
        g_AnimationWindowHooks.save(animation);
        EXPECT_EQ(c.offered, g_offered);
        DeleteFileA((folder + "\\" + c.offered).c_str());
        while (ListNode* key = animation->fractals.GetHead()) {
            animation->fractals.Remove(key);
            delete static_cast<Fractal*>(key);
        }
        delete animation;
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((anims + "\\Many").c_str()));
    DeleteAllMessages();
}
