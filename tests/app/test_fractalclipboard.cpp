// Fractals on the clipboard: a copied fractal pasted back is an equal
// fractal under a name of its own; a text that names no fractal adds none.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <string>

#include "app/FractalClipboard.h"
#include "app/MenuCommands.h"
#include "document/DocumentHooks.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "files/entry/EntryWriter.h"
#include "tests/app/CurrentFractalFixture.h"
#include "tests/support/ScriptedBoxes.h"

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

// Another program's hold on the clipboard: a thread of its own opens it,
// keeps it open for the given time, then closes it.
struct ClipboardHolder {
    DWORD holdMs;
    HANDLE opened = CreateEventA(NULL, TRUE, FALSE, NULL);
    HANDLE thread = NULL;

    explicit ClipboardHolder(DWORD ms) : holdMs(ms)
    {
        thread = CreateThread(NULL, 0, &Hold, this, 0, NULL);
        WaitForSingleObject(opened, 30000);
    }
    ~ClipboardHolder()
    {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(opened);
    }
    static DWORD WINAPI Hold(void* self)
    {
        ClipboardHolder* holder = static_cast<ClipboardHolder*>(self);
        const BOOL open = OpenClipboard(NULL);
        SetEvent(holder->opened);
        Sleep(holder->holdMs);
        if (open)
            CloseClipboard();
        return 0;
    }
};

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

// A clipboard held open a moment by another program is waited for; one
// held past the waiting gets no copy, and the user is told so.
TEST_F(Clipboard, ACopyWaitsForAHeldClipboardAndSaysWhenItStaysHeld)
{
    fractal->SetName("Held");
    ScriptedBoxes boxes;
    {
        ClipboardHolder holder(300);
        HandleMenuCommand(CMD_COPY_FRACTAL);
    }
    EXPECT_EQ(0u, ClipboardText().find("Held  {\r\n"));
    EXPECT_EQ(0u, boxes.Count());

    fractal->SetName("Late");
    {
        ClipboardHolder holder(CLIPBOARD_PATIENCE_MS + 1500);
        HandleMenuCommand(CMD_COPY_FRACTAL);
    }
    EXPECT_EQ(0u, ClipboardText().find("Held  {\r\n")) << "the earlier copy stays";
    const std::vector<ShownBox> shown = boxes.Shown();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("Copy Fractal", shown[0].title);
    EXPECT_NE(std::string::npos, shown[0].text.find("could not be copied")) << shown[0].text;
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
