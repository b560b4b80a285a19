// Picking a row of the preset palette list: the current fractal takes a
// copy of that palette, remembers the row and records "Palette changed";
// a row past the list's end changes nothing. "Create Preset" asks for a
// name, writes NAME.map into the palette folder and lists it at once; an
// existing name is replaced only when the user agrees; a name that is no
// file name inside the palette folder is refused.
#include <gtest/gtest.h>

#include <string.h>
#include <vector>

#include "app/MenuCommands.h"
#include "app/PresetPalettes.h"
#include "document/colour/Palette.h"
#include "files/PaletteFile.h"
#include "foundation/Messages.h"
#include "files/settings/Settings.h"
#include "foundation/MessageBox.h"
#include "tests/formulas/FormulaTestSupport.h"
#include "ui/MessageBox.h"
#include "ui/TextInputDialog.h"
#include "tests/app/CurrentFractalFixture.h"
#include "toolwindows/ListRequests.h"

namespace {

class PresetPalettes : public CurrentFractalFixture {
protected:
    void SetUp() override
    {
        CurrentFractalFixture::SetUp();
        BindPresetPalettes();
        for (int i = 0; i < 2; i++) {
            uint8_t rgb[256][3];
            for (int e = 0; e < 256; e++) {
                rgb[e][0] = (uint8_t)(i == 0 ? e : 255 - e);
                rgb[e][1] = 40;
                rgb[e][2] = (uint8_t)(i * 200);
            }
            Palette* palette = new Palette(rgb);
            strcpy(palette->name, i == 0 ? "Rising" : "Falling");
            g_Palettes.Append(palette);
        }
    }
    void TearDown() override
    {
        g_Palettes.DeleteAllNodes();
        CurrentFractalFixture::TearDown();
    }
    std::string LastUndo() const
    {
        ListNode* last = fractal->undoSteps.GetTail();
        return last != nullptr ? last->name : "";
    }
};

TEST_F(PresetPalettes, PickedRowBecomesTheFractalsPalette)
{
    const Palette* falling = static_cast<const Palette*>(g_Palettes.GetAt(1));
    g_ListWindowHooks.applyPresetPalette(1);
    EXPECT_EQ(1, fractal->presetPaletteIndex);
    for (int e : {0, 100, 251}) {
        EXPECT_EQ(falling->colorTable[e].rgbRed, fractal->palette.colorTable[e].rgbRed) << e;
        EXPECT_EQ(falling->colorTable[e].rgbBlue, fractal->palette.colorTable[e].rgbBlue) << e;
    }
    EXPECT_STRNE(falling->name, fractal->palette.name);   // the fractal's palette keeps its name
    EXPECT_EQ("Palette changed", LastUndo());

    const int steps = fractal->undoSteps.Count();
    g_ListWindowHooks.applyPresetPalette(2);
    EXPECT_EQ(1, fractal->presetPaletteIndex);
    EXPECT_EQ(steps, fractal->undoSteps.Count());
}

std::string g_PresetName;
std::vector<std::string> g_Asked;
int g_Answer;

INT_PTR TypePresetName(int, HWND, DLGPROC, LPARAM param)
{
    PTextInputDialog* input = reinterpret_cast<PTextInputDialog*>(param);
    g_Asked.push_back(std::string(input->title) + ": " + input->line1 + " [" + input->initialText + "]");
    free(input->result);
    input->result = _strdup(g_PresetName.c_str());
    return 0;
}

// The palette path set to paths, the name dialog typing g_PresetName and
// every box answered with g_Answer (its words kept in g_Asked), all put
// back at the end.
class PresetSession {
public:
    explicit PresetSession(const std::string& paths) : savedRunner(g_DialogRunner.Get()),
                                                       savedAnswerer(g_MessageBoxAnswerer.Get())
    {
        strcpy(savedPath, PalettePath);
        snprintf(PalettePath, sizeof PalettePath, "%s", paths.c_str());
        g_DialogRunner = &TypePresetName;
        g_MessageBoxAnswerer = [](UINT, const char* title, const char* text) {
            g_Asked.push_back(std::string(title) + ": " + text);
            return g_Answer;
        };
    }
    ~PresetSession()
    {
        g_MessageBoxAnswerer = savedAnswerer;
        g_DialogRunner = savedRunner;
        strcpy(PalettePath, savedPath);
    }

private:
    char savedPath[sizeof PalettePath];
    DialogRunner savedRunner;
    MessageBoxAnswerer savedAnswerer;
};

TEST_F(PresetPalettes, CreatePresetSavesTheFractalsPaletteAndListsIt)
{
    formulatest::TempFolder temp;
    PresetSession session(temp.Path() + ";C:\\elsewhere");
    g_ListWindowHooks.applyPresetPalette(1);   // the fractal now shows "Falling"'s colours

    g_PresetName = "Sunset";
    HandleMenuCommand(29237);
    ASSERT_EQ(1u, g_Asked.size());
    EXPECT_EQ("Create Preset Palette: Please enter a name for the preset [palette]", g_Asked[0]);
    ASSERT_EQ(3, g_Palettes.Count());
    EXPECT_STREQ("Sunset", g_Palettes.GetAt(2)->name);   // in name order, at once
    const Palette* sunset = static_cast<const Palette*>(g_Palettes.GetAt(2));
    EXPECT_EQ(fractal->palette.colorTable[100].rgbRed, sunset->colorTable[100].rgbRed);
    ASSERT_EQ(0u, GetFileAttributesA((temp / "Sunset.map").c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    FILE* file = fopen((temp / "Sunset.map").c_str(), "rb");
    ASSERT_NE(nullptr, file);
    char head[8] = "";
    fread(head, 1, 7, file);
    fclose(file);
    EXPECT_STREQ("version", head);   // the gradient text

    // The same name again: asked, and kept unless the user agrees.
    g_Asked.clear();
    fractal->palette.CopyFrom(*static_cast<const Palette*>(g_Palettes.GetAt(0)));
    g_Answer = IDNO;
    HandleMenuCommand(29237);
    ASSERT_EQ(2u, g_Asked.size());
    EXPECT_EQ(0u, g_Asked[1].find("Updating Preset Palette: ")) << g_Asked[1];
    EXPECT_EQ(3, g_Palettes.Count());
    EXPECT_NE(fractal->palette.colorTable[0].rgbRed,
              static_cast<const Palette*>(g_Palettes.Find("Sunset"))->colorTable[0].rgbRed);
    g_Answer = IDYES;
    HandleMenuCommand(29237);
    EXPECT_EQ(3, g_Palettes.Count());
    EXPECT_EQ(fractal->palette.colorTable[0].rgbRed,
              static_cast<const Palette*>(g_Palettes.Find("Sunset"))->colorTable[0].rgbRed);

    // A name that would leave the palette folder, name a device or not be
    // a file name is refused with a word, and nothing is written or listed.
    for (const char* refused : {"..\\Escaped", "sub/Escaped", "C:Escaped", "NUL", "com1", "Star*", ".."}) {
        g_Asked.clear();
        g_PresetName = refused;
        HandleMenuCommand(29237);
        ASSERT_EQ(2u, g_Asked.size()) << refused;
        const std::string said = "Create Preset Palette: \"" + g_PresetName + "\" cannot be the name of a palette file.";
        EXPECT_EQ(0u, g_Asked[1].find(said)) << g_Asked[1];
        EXPECT_EQ(3, g_Palettes.Count()) << refused;
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((temp.Path() + "\\..\\Escaped.map").c_str()));
}

// A palette file whose reading refused an item holds what the palette does
// not: "Create Preset" of its name refuses with a box and writes nothing
// over it, nor drops the loaded palette. Once, the update wrote the
// fractal's palette over the file, the refused knot's text gone.
TEST_F(PresetPalettes, CreatePresetKeepsAPaletteFileReadInPart)
{
    formulatest::TempFolder temp;
    PresetSession session(temp.Path());
    g_Answer = IDYES;
    const std::string text = "version=4.0\r\n  knotmode=each knotr=(0,10) knotr=(5,99999)\r\n";
    const std::string path = temp / "Part.map";
    formulatest::WriteBytes(path, text);
    EXPECT_FALSE(LoadPaletteFile(path.c_str(), nullptr));
    ASSERT_EQ(3, g_Palettes.Count());

    g_Asked.clear();
    g_PresetName = "Part";
    HandleMenuCommand(29237);
    ASSERT_EQ(2u, g_Asked.size());
    EXPECT_EQ(0u, g_Asked[1].find("Create Preset Palette: The palette file " + path +
                                  " was read with errors or only in part"))
        << g_Asked[1];
    EXPECT_EQ(text, formulatest::ReadBytes(path));
    EXPECT_EQ(3, g_Palettes.Count());
    DeleteAllMessages();
}

}  // namespace
