// The 3D window's and the pages' colour buttons open the chooser popup
// titled for the colour they edit and showing it (the selected light's for
// light buttons); the
// texture buttons store the chosen file under their label, start in the
// current texture's folder and refuse a path that does not fit the name
// field; Suggest makes the height curve under "3D: Transformation".
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/MessageBox.h"
#include "tests/toolwindows/EditingFixture.h"
#include "tests/toolwindows/ToolWindowEnvironment.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ColourButtons.h"
#include "toolwindows/EntryChanged.h"
#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/widgets/ColorSelector.h"
#include "ui/widgets/ColorChooser.h"
#include "document/Parameters3D.h"

namespace {

// What the open chooser popup shows: its title, the control it reports
// to and its colour (nothing while it is closed).
struct Opened {
    std::string title;
    int id = 0;
    int rgb[3] = {-1, -1, -1};
};

Opened OpenedChooser()
{
    Opened opened;
    PColorChooser* chooser = g_ColorChoosePopup.Chooser();
    if (chooser == nullptr)
        return opened;
    char title[64] = "";
    GetWindowTextA(g_ColorChoosePopup.window->hwnd, title, sizeof title);
    opened.title = title;
    opened.id = chooser->targetId;
    for (int i = 0; i < 3; i++)
        opened.rgb[i] = (int)chooser->rgba[i];
    return opened;
}

std::vector<std::string> g_Boxes;
std::string g_Chosen;
std::string g_StartFolder;

BOOL Choose(OPENFILENAMEA* request, bool)
{
    g_StartFolder = request->lpstrInitialDir != nullptr ? request->lpstrInitialDir : "";
    lstrcpynA(request->lpstrFile, g_Chosen.c_str(), request->nMaxFile);
    return TRUE;
}

class View3DButtons : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        g_Boxes.clear();
        popups.reset(new ManagedPopups());
        previousBox = g_MessageBoxAnswerer.Get();
        g_MessageBoxAnswerer = [](UINT, const char* title, const char* text) {
            g_Boxes.push_back(std::string(title) + ": " + text);
            return IDOK;
        };
        previousRunner = g_FileRequesterRunner.Get();
        g_FileRequesterRunner = &Choose;
    }
    void TearDown() override
    {
        popups.reset();
        g_MessageBoxAnswerer = previousBox;
        g_FileRequesterRunner = previousRunner;
        g_DimsSelectedLight = 0;
        g_QuaternionSelectedLight = 0;
        EditingFixture::TearDown();
    }
    std::unique_ptr<ManagedPopups> popups;
    MessageBoxAnswerer previousBox = nullptr;
    FileRequesterRunner previousRunner = nullptr;
};

TEST_F(View3DButtons, ColourButtonsOpenTheChooserOnTheirColour)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    Parameters3D* p = f->params3D;
    EscapetimeParameters* e = TypeParameters<EscapetimeParameters>(f);
    g_DimsSelectedLight = 2;
    struct {
        int id;
        const char* title;
        const uint8_t* rgb;
    } const cases[] = {
        {434, "Background Color", &p->Backgroundred},
        {1517, "Fog Color", &p->FogColorR},
        {1532, "Light Diffuse Color", &p->Light3DiffuseR},
        {1539, "General Light Ambient Color", &p->LightAmbientGenR},
        {1072, "Solid Color (Inside)", e->insideColouring.SolidColor},
        {1100, "Solid Color (Transformation)", e->SolidColorTransformation},
    };
    // Each colour its own bytes; the lights before the selected one others.
    for (int light = 0; light < 2; light++)
        (&p->Light1DiffuseR)[3 * light] = 250;
    // A press of a colour button reaches it through its bound row, with
    // the swatch that was pressed.
    PFrameWindow window("3D", 198, WT_TOOL, true, false, 0, 0, 300, 200, false, false);
    std::vector<std::unique_ptr<PColorSelector>> swatches;
    auto press = [&](int id) {
        swatches.emplace_back(new PColorSelector(&window, window.hwnd, nullptr, id, 0, 0, 20, 20, 0));
        return OpenColourButton(swatches.back().get());
    };
    int k = 0;
    for (const auto& c : cases) {
        uint8_t* rgb = const_cast<uint8_t*>(c.rgb);
        for (int i = 0; i < 3; i++)
            rgb[i] = (uint8_t)(10 * k + i + 1);
        ASSERT_TRUE(press(c.id)) << c.id;
        const Opened opened = OpenedChooser();
        EXPECT_EQ(c.title, opened.title) << c.id;
        EXPECT_EQ(c.id, opened.id);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(10 * k + i + 1, opened.rgb[i]) << c.id << " byte " << i;
        k++;
    }

    // A page's button of another type opens nothing.
    g_ColorChoosePopup.Close();
    ASSERT_TRUE(press(1316));
    EXPECT_FALSE(g_ColorChoosePopup.IsOpen());
    Fractal* q = Make(FT_QUATERNION);
    uint8_t(&colours)[8][3] = TypeParameters<QuaternionParameters>(q)->lights.colour;
    colours[0][0] = 7;
    colours[1][0] = 200;
    g_QuaternionSelectedLight = 1;
    ASSERT_TRUE(press(1316));
    const Opened light = OpenedChooser();
    EXPECT_EQ("Light Color", light.title);
    EXPECT_EQ(1316, light.id);
    EXPECT_EQ(200, light.rgb[0]) << "the selected light's colour";
    g_ColorChoosePopup.Close();  // before the swatches it reports to go
}

TEST_F(View3DButtons, TexturesAreStoredOnlyWhenTheirPathFits)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    Parameters3D* p = f->params3D;
    strcpy(p->WaterTexName, "C:\\Textures\\sea.png");
    g_Chosen = "C:\\Textures\\waves.jpg";
    ASSERT_TRUE(HandleButtonRequest(1494));
    EXPECT_EQ("C:\\Textures", g_StartFolder);
    EXPECT_STREQ("C:\\Textures\\waves.jpg", p->WaterTexName);
    EXPECT_EQ("3D: Water Texture", LastUndo(f));
    EXPECT_TRUE(g_Boxes.empty());

    // One character more than the field holds: refused with a message, the
    // name and the fields after it untouched.
    const double scale = p->SkyTexScaleX;
    strcpy(p->SkyTexName, "C:\\sky.png");
    g_Chosen = "C:\\" + std::string(sizeof p->SkyTexName - 3, 'x');
    ASSERT_EQ(sizeof p->SkyTexName, g_Chosen.size());
    ASSERT_TRUE(HandleButtonRequest(1505));
    EXPECT_STREQ("C:\\sky.png", p->SkyTexName);
    EXPECT_EQ(scale, p->SkyTexScaleX);
    EXPECT_EQ("3D: Water Texture", LastUndo(f));
    ASSERT_EQ(1u, g_Boxes.size());
    EXPECT_EQ(0u, g_Boxes[0].find("Select a texture...: The path of the texture is longer than 511 characters"));

    // The longest path that fits is taken whole.
    g_Chosen.pop_back();
    ASSERT_TRUE(HandleButtonRequest(1505));
    EXPECT_EQ(g_Chosen, p->SkyTexName);
    EXPECT_EQ("3D: Sky Texture", LastUndo(f));
}

TEST_F(View3DButtons, SuggestMakesTheHeightCurveUnderItsLabel)
{
    Fractal* f = Make(FT_ESCAPETIME, 1);
    for (int id : {426, 1561}) {
        AddUndoStep(f, "other");
        EditBound(id, Typed("1"));
        EXPECT_EQ("3D: Transformation", LastUndo(f)) << id;
    }
}

}  // namespace
