// The buttons of the Fractal Size and 3D windows, each pressed through its
// row as the control reports it: the size a preset gives the picture and
// the "Size changed" step, and the renderer choice (only on a change, the
// error box when the new renderer cannot be made).
#include "document/FractalTask.h"
#include "foundation/MessageBox.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/SizeButtons.h"
#include "document/Parameters3D.h"

namespace {

std::vector<std::string> g_boxes;

int RecordBox(UINT, const char* title, const char*)
{
    g_boxes.push_back(title);
    return IDOK;
}

class ButtonRequests : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        previousBox = g_MessageBoxAnswerer.Get();
        g_MessageBoxAnswerer = &RecordBox;
        g_boxes.clear();
        savedApplyToAll = g_SizeApplyToAll;
    }
    void TearDown() override
    {
        g_MessageBoxAnswerer = previousBox;
        g_SizeApplyToAll = savedApplyToAll;
        EditingFixture::TearDown();
    }
    MessageBoxAnswerer previousBox = NULL;
    int savedApplyToAll = 0;
};

bool Has(const std::vector<int>& commands, int command)
{
    for (int c : commands)
        if (c == command)
            return true;
    return false;
}

TEST_F(ButtonRequests, PresetSizesResizeThePictureUnderOneUndoStep)
{
    struct {
        int id, width, height;
    } const cases[] = {{683, 640, 480}, {690, 160, 120}, {687, 1600, 1200}, {692, 1280, 960}};
    for (const auto& c : cases) {
        Fractal* f = Make(FT_ESCAPETIME);
        EditBound(c.id, Typed("1"));
        EXPECT_EQ(c.width, f->header->Width) << c.id;
        EXPECT_EQ(c.height, f->header->Height) << c.id;
        EXPECT_EQ("Size changed", LastUndo(f)) << c.id;
        EXPECT_TRUE(Has(TakeRecordedCommands(f), FTC_RECALCULATE)) << c.id;
    }
}

// A radio going off, "&Custom" and an Apply with no typed size leave the
// size alone; Apply gives the picture the typed size.
TEST_F(ButtonRequests, CustomOffRadiosAndApplyWithoutASizeKeepTheSize)
{
    Fractal* f = Make(FT_ESCAPETIME);
    const int width = f->header->Width, height = f->header->Height, steps = f->undoSteps.Count();
    const TypedSizes saved = g_TypedSize;
    g_TypedSize = {0, 300, 0, 0};
    EditBound(690, Typed("0"));
    EditBound(689, Typed("1"));
    EditBound(698, Typed("1"));
    EXPECT_EQ(width, f->header->Width);
    EXPECT_EQ(height, f->header->Height);
    EXPECT_EQ(steps, f->undoSteps.Count());
    g_TypedSize = {400, 300, 0, 0};
    EditBound(698, Typed("1"));
    EXPECT_EQ(400, f->header->Width);
    EXPECT_EQ(300, f->header->Height);
    EXPECT_EQ("Size changed", LastUndo(f));
    g_TypedSize = saved;
}

TEST_F(ButtonRequests, RendererRadiosActOnlyOnAChange)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    EditBound(1460, Typed("1"));
    EXPECT_EQ(0, f->params3D->Mode3D);
    EXPECT_TRUE(TakeRecordedCommands(f).empty());
    EXPECT_TRUE(g_boxes.empty());

    // A task without an OpenGL renderer cannot make its view: the error
    // box, and nothing drawn.
    EditBound(1461, Typed("1"));
    EXPECT_EQ(std::vector<std::string>{"Creating 3D image"}, g_boxes);
    EXPECT_FALSE(Has(TakeRecordedCommands(f), FTC_REDRAW3D));

    // Back to the software renderer: its buffers are made and the 3D view
    // drawn again.
    g_boxes.clear();
    EditBound(1460, Typed("1"));
    EXPECT_EQ(0, f->params3D->Mode3D);
    EXPECT_NE(nullptr, f->task->image3D);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(Has(TakeRecordedCommands(f), FTC_REDRAW3D));
}

}  // namespace
