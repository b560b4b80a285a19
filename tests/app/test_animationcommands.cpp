// The animation window's output requester as the program binds it: the
// first output of a session is proposed in the data folder's Anims, and
// the next starts where the last one went.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "animation/AnimationShell.h"
#include "app/AnimationCommands.h"
#include "app/MainInit.h"
#include "document/Animation.h"
#include "files/settings/Settings.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

using formulatest::TempFolder;

namespace {

std::string g_shownIn;
std::string g_chosenPath;

BOOL ChooseFile(OPENFILENAMEA* request, bool)
{
    g_shownIn = request->lpstrInitialDir != nullptr ? request->lpstrInitialDir : "";
    if (g_chosenPath.empty())
        return FALSE;
    lstrcpynA(request->lpstrFile, g_chosenPath.c_str(), (int)request->nMaxFile);
    request->nFileOffset = (WORD)(g_chosenPath.find_last_of('\\') + 1);
    return TRUE;
}

}  // namespace

TEST(AnimationCommands, TheOutputRequesterStartsInAnimsThenWhereTheLastOutputWent)
{
    StartToolkitOnce();
    TempFolder temp;
    const std::string anims = temp.MakeFolder("Anims"), other = temp.MakeFolder("Elsewhere");
    const std::string savedAnimPath = AnimPath;
    snprintf(AnimPath, sizeof AnimPath, "%s", anims.c_str());
    FileRequesterRunner previous = g_FileRequesterRunner.Get();
    g_FileRequesterRunner = &ChooseFile;
    BindAnimationShell();
    // As the program sets the requesters up at start, before any animation
    // of the session (another test may have used it).
    CreateFileRequesters();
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

    g_FileRequesterRunner = previous;
    snprintf(AnimPath, sizeof AnimPath, "%s", savedAnimPath.c_str());
}
