// Fractals on the clipboard: a copied fractal pasted back is an equal
// fractal under a name of its own; a text that names no fractal adds none.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>

#include "app/FractalClipboard.h"
#include "app/MenuCommands.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryWriter.h"
#include "tests/app/CurrentFractalFixture.h"

namespace {

std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(NULL))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = (const char*)GlobalLock(data);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// The entry without its name line: what two equal fractals share.
std::string Body(Fractal* fractal)
{
    char* text = MakeParameterText(fractal, false, -1, false);
    std::string body = text != nullptr ? text : "";
    free(text);
    return body;
}

class Clipboard : public CurrentFractalFixture {};

TEST_F(Clipboard, CopyThenPasteAddsAnEqualFractal)
{
    fractal->SetName("Spiral");
    fractal->header->Width = 200;
    DeleteFileA("~spiralix.tmp");
    HandleMenuCommand(CMD_COPY_FRACTAL);
    // The entry is made in memory: no scratch file lands in the current folder.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA("~spiralix.tmp"));
    const std::string text = ClipboardText();
    EXPECT_EQ(0u, text.find("Spiral  {\r\n")) << text;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ('\r', text[at - 1]) << "a bare line feed at " << at;
    Fractal* pasted = PasteFractalText(text.c_str(), nullptr);
    ASSERT_NE(nullptr, pasted);
    EXPECT_STREQ("Spiral.1", pasted->name);
    EXPECT_EQ(folder, pasted->folder);
    EXPECT_EQ(Body(fractal), Body(pasted));
}

TEST_F(Clipboard, OnlyTextsNamingAFractalArePasted)
{
    const int before = folder->fractals.Count();
    for (const char* text : {"", "just some words", "Spiral { width=3 }"})
        EXPECT_EQ(nullptr, PasteFractalText(text, nullptr)) << text;
    EXPECT_EQ(before, folder->fractals.Count());
    // The program writes "Type=": the check ignores case.
    EXPECT_TRUE(IsFractalText("x { Type=EscapeTime }"));
    EXPECT_TRUE(IsFractalText("; FRACTAL: old"));
}

}  // namespace
