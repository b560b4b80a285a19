// A layered fractal merges the rows its calculating layers report. The
// program's binding takes each notice off the fractal's in-flight count, so
// that its layers may post the next one, and the main frame recolours
// (re-merges) the fractal at once and then on every sixth notice.
#include <gtest/gtest.h>

#include <vector>

#include "app/HandlerBindings.h"
#include "document/FractalTask.h"
#include "calc/task/RecordingTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "foundation/MainWindowMessages.h"
#include "ui/UiHandlers.h"
#include "ui/WindowProcs.h"

namespace {

TEST(LayerNotices, EachNoticeLetsTheNextComeAndEverySixthMerges)
{
    PrepareDocumentEngine();
    const UiHandlers saved = g_UiHandlers;
    BindApplicationHandlers();
    FractalFolder folder("C:\\Test", "Notices.par", FOLDER_PARAMETERS, false, false);
    Fractal* layered = new Fractal(FT_LAYERED, 0);
    layered->header->Width = 16;
    layered->header->Height = 12;
    folder.AddFractal(layered, false);
    ASSERT_TRUE(AttachRecordingTask(layered));
    TakeRecordedCommands(layered);
    auto notice = [&] {
        layered->pendingLayerNotices = 1;
        HandleWorkerMessage(UM_LAYER_LINES_DONE, reinterpret_cast<WPARAM>(layered), 0);
        EXPECT_EQ(0, layered->pendingLayerNotices) << "the next notice may come";
    };
    notice();
    EXPECT_EQ(std::vector<int>{FTC_RECOLOUR}, TakeRecordedCommands(layered)) << "the first merges at once";
    for (int i = 0; i < 5; i++)
        notice();
    EXPECT_TRUE(TakeRecordedCommands(layered).empty());
    notice();
    EXPECT_EQ(std::vector<int>{FTC_RECOLOUR}, TakeRecordedCommands(layered)) << "the sixth merges";

    FreeRecordingTask(layered);
    UnlinkFromFolder(layered);
    delete layered;
    g_UiHandlers = saved;
}

}  // namespace
