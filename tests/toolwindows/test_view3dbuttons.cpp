// The 3D window's and the pages' colour buttons open the chooser titled
// for the colour they edit (the selected light's for light buttons); the
// texture buttons store the chosen file under their label, start in the
// current texture's folder and refuse a path that does not fit the name
// field; Suggest makes the height curve under "3D: Transformation".
#include <string.h>

#include <string>

#include "document/EscapetimeParameters.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "foundation/MessageBox.h"
#include "tests/toolwindows/EditingFixture.h"
#include "toolwindows/ButtonRequests.h"
#include "toolwindows/ColourButtons.h"
#include "toolwindows/EntryChanged.h"
#include "ui/MessageBox.h"
#include "document/Parameters3D.h"

namespace {

struct Opened {
    std::string title;
    int id = 0;
    const uint8_t* rgb = nullptr;
} g_Opened;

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
        g_Opened = Opened();
        g_Boxes.clear();
        savedHooks = g_ColourButtonHooks;
        g_ColourButtonHooks.openChooser = [](Fractal*, const char* title, int id, const uint8_t rgb[3]) {
            g_Opened = {title, id, rgb};
        };
        previousBox = SetMessageBoxAnswerer([](UINT, const char* title, const char* text) {
            g_Boxes.push_back(std::string(title) + ": " + text);
            return IDOK;
        });
        previousRunner = SetFileRequesterRunner(&Choose);
    }
    void TearDown() override
    {
        g_ColourButtonHooks = savedHooks;
        SetMessageBoxAnswerer(previousBox);
        SetFileRequesterRunner(previousRunner);
        g_DimsSelectedLight = 0;
        g_QuaternionSelectedLight = 0;
        EditingFixture::TearDown();
    }
    ColourButtonHooks savedHooks;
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
    for (const auto& c : cases) {
        g_Opened = Opened();
        ASSERT_TRUE(HandleButtonRequest(c.id)) << c.id;
        EXPECT_EQ(c.title, g_Opened.title) << c.id;
        EXPECT_EQ(c.id, g_Opened.id);
        EXPECT_EQ(c.rgb, g_Opened.rgb) << c.id;
    }

    // A page's button of another type opens nothing.
    g_Opened = Opened();
    ASSERT_TRUE(HandleButtonRequest(1316));
    EXPECT_EQ(0, g_Opened.id);
    Fractal* q = Make(FT_QUATERNION);
    g_QuaternionSelectedLight = 1;
    ASSERT_TRUE(HandleButtonRequest(1316));
    EXPECT_EQ("Light Color", g_Opened.title);
    EXPECT_EQ(TypeParameters<QuaternionParameters>(q)->lights.colour[1], g_Opened.rgb);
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
