// The 3D export command headless: an entry whose grid size was read beyond
// its range (stored at the limit with a warning) is refused with a box that
// names the setting, before any file is asked for; once the setting is
// given a value in the 3D settings, or the entry read again without it,
// the export asks for its file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/Export3DCommand.h"
#include "calc/task/BareTask.h"
#include "document/Fractal.h"
#include "files/entry/EntryReader.h"
#include "foundation/Messages.h"
#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"
#include "document/Parameters3D.h"

namespace {

bool g_asked;

BOOL CancelFile(OPENFILENAMEA*, bool)
{
    g_asked = true;
    return FALSE;
}

std::string Entry(const char* dims)
{
    return std::string("Grid {\n  Type=EscapeTime Width=64 Height=48 Corners=-0.7/0.35/0.15/-0.35 Dims=1\n"
                       "formula:\n  maxiter=100\ndims:\n  3DMode=1 ") +
           dims + "\n}\n";
}

Fractal* Read(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    Fractal* f = new Fractal();
    EXPECT_EQ(f, ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0)) << text;
    DeleteAllMessages();
    return f;
}

class Export3D : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        previous = g_FileRequesterRunner.Get();
        g_FileRequesterRunner = &CancelFile;
        g_asked = false;
    }
    void TearDown() override { g_FileRequesterRunner = previous; }
    FileRequesterRunner previous;
};

}  // namespace

TEST_F(Export3D, GridSizeReadBeyondItsRangeIsRefusedWithItsName)
{
    const struct {
        const char* dims;
        const char* named;
    } cases[] = {{"xSize=0 ySize=40", "xSize=0"}, {"xSize=40 ySize=-7", "ySize=-7"}, {"xSize=-1 ySize=0", "xSize=-1"}};
    for (const auto& c : cases) {
        Fractal* f = Read(Entry(c.dims));
        ASSERT_NE(nullptr, AttachBareTask(f));
        g_asked = false;
        {
            ScriptedBoxes boxes;
            ExportFractalObject(f);
            EXPECT_FALSE(g_asked) << c.dims << ": a file was asked for";
            ASSERT_EQ(1u, boxes.Count()) << c.dims;
            EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find(c.named)) << boxes.Shown()[0].text;
            EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("Nothing is exported")) << boxes.Shown()[0].text;
        }
        // A value given in the 3D settings lifts the refusal.
        f->params3D->xSize = f->params3D->ySize = 30;
        {
            ScriptedBoxes boxes;
            ExportFractalObject(f);
            EXPECT_TRUE(g_asked) << c.dims;
            EXPECT_EQ(0u, boxes.Count()) << c.dims;
        }
        FreeBareTask(f);
        delete f;
    }

    // A grid in range, and the same fractal read again without the bad
    // setting, ask for the file.
    Fractal* f = Read(Entry("xSize=0 ySize=40"));
    std::string fine = Entry("xSize=2 ySize=2");
    std::vector<char> buffer(fine.begin(), fine.end());
    buffer.push_back(0);
    ASSERT_EQ(f, ReadParameterEntry(f, buffer.data(), nullptr, false, -1, 0));
    ASSERT_NE(nullptr, AttachBareTask(f));
    g_asked = false;
    ScriptedBoxes boxes;
    ExportFractalObject(f);
    EXPECT_TRUE(g_asked);
    EXPECT_EQ(0u, boxes.Count());
    FreeBareTask(f);
    delete f;
}
