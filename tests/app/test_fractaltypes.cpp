// Every fractal type of the kind rows is whole: a new fractal's entry names
// its type in Type= and reads back as that type, it has a calculator, a
// parameter window and a New command with its item in the main menu (a
// picture read from a file is neither calculated nor made new; a layered
// fractal's layers have the Layer Properties window). A type the rows do
// not hold is refused by the writer with a word, never saved under a name
// that reads back as another type. A type showing an area of the plane
// zooms it and saves the zoomed corners.
#include <windows.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "document/Fractal.h"
#include "document/FractalKinds.h"
#include "document/FractalType.h"
#include "files/entry/EntryReader.h"
#include "files/entry/EntryTypeNames.h"
#include "files/entry/EntryWriter.h"
#include "fractals/Calculators.h"
#include "foundation/List.h"
#include "foundation/Messages.h"
#include "tests/app/NewCommands.h"
#include "tests/app/ProgramResources.h"
#include "toolwindows/ParameterPages.h"

namespace {

void CollectMenuIds(HMENU menu, std::set<int>* ids)
{
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        if (HMENU sub = GetSubMenu(menu, i))
            CollectMenuIds(sub, ids);
        else
            ids->insert((int)GetMenuItemID(menu, i));
    }
}

bool MessagesHold(const std::string& text)
{
    for (ListNode* node = g_Messages.GetHead(); node; node = node->next)
        if (std::string(static_cast<MessageNode*>(node)->text).find(text) != std::string::npos)
            return true;
    return false;
}

// The Corners= item of a fractal's entry ("" when it has none): written
// with as many digits as the view's width asks for.
std::string CornersItemOf(Fractal* f)
{
    char* text = MakeParameterText(f, false, -1, true);
    if (text == nullptr)
        return "";
    std::string entry = text;
    free(text);
    size_t at = entry.find("Corners=");
    return at == std::string::npos ? "" : entry.substr(at, entry.find_first_of(" \r\n", at) - at);
}

// A type that shows an area of the plane (neither seen through a camera,
// nor made of layers, nor read from a file) says so in its row: a row
// without the flag was never zoomed, moved or saved with its view. Such a
// fractal zoomed at its centre writes its new corners and reads them back.
void ExpectViewFlagsHold(const FractalKind& kind)
{
    SCOPED_TRACE(kind.name);
    const bool plane = !kind.cameraAndLights && !kind.layered && !kind.image;
    EXPECT_EQ(plane, kind.viewArea) << "a view area is an area of the plane";
    if (!kind.viewArea)
        return;
    EXPECT_TRUE(kind.zoomBox) << "a view area zooms";
    EXPECT_TRUE(kind.moveByDragging) << "a view area moves";
    Fractal fresh(kind.code, 0), zoomed(kind.code, 0);
    zoomed.SetName("Zoomed");
    zoomed.ZoomAt(zoomed.header->Width / 2, zoomed.header->Height / 2, 4.0);
    const std::string written = CornersItemOf(&zoomed);
    ASSERT_NE("", written) << "the view is not saved";
    EXPECT_NE(CornersItemOf(&fresh), written) << "the zoom left the view as it was";
    char* text = MakeParameterText(&zoomed, false, -1, true);
    ASSERT_NE(nullptr, text);
    Fractal read(FT_ESCAPETIME, 0);
    EXPECT_EQ(&read, ReadParameterEntry(&read, text, nullptr, false, -1, 0)) << text;
    free(text);
    EXPECT_EQ(written, CornersItemOf(&read));
}

TEST(FractalTypes, EachKindRowHasItsStoredNameCalculatorWindowAndNewCommand)
{
    struct Code {
        const char* name;
        int code;
    };
    const Code codes[] = {
#define KIND_CODE(code, ...) {#code, code},
        FRACTAL_KINDS(KIND_CODE)
#undef KIND_CODE
    };
    std::set<int> windows;
    int rowCount = 0;
    const ParameterWindowRow* const* rows = ParameterWindowRows(&rowCount);
    for (int i = 0; i < rowCount; ++i)
        windows.insert(rows[i]->page->fractalType);
    std::map<std::string, int> newCommands = NewFractalCommands();
    HMODULE program = LoadProgramResources();
    ASSERT_NE((HMODULE)NULL, program);
    std::set<int> menuItems;
    HMENU menu = LoadMenuA(program, MAKEINTRESOURCEA(100));
    ASSERT_NE((HMENU)NULL, menu);
    CollectMenuIds(menu, &menuItems);
    DestroyMenu(menu);
    FreeLibrary(program);

    for (const Code& c : codes) {
        const int code = c.code;
        const FractalKind& kind = KindOf(code);
        ASSERT_EQ(code, kind.code);
        Fractal made(code, 0);
        made.SetName("Walk");
        char* text = MakeParameterText(&made, false, -1, true);
        ASSERT_NE(nullptr, text) << code;
        EXPECT_NE(nullptr, strstr(text, (std::string("Type=") + EntryTypeName(code)).c_str())) << text;
        Fractal read(FT_ESCAPETIME, 0);
        EXPECT_EQ(&read, ReadParameterEntry(&read, text, nullptr, false, -1, 0)) << text;
        EXPECT_EQ(code, read.header->Type) << text;
        free(text);
        ExpectViewFlagsHold(kind);
        if (kind.image)
            continue;
        EXPECT_NE(nullptr, CalculatorOfType(code)) << kind.name << " has no row in fractals/Calculators.cpp";
        if (!kind.layered) {
            EXPECT_TRUE(windows.count(code)) << kind.name << " has no PARAMETER_WINDOW row";
        }
        ASSERT_TRUE(newCommands.count(c.name)) << kind.name << " has no New command row";
        EXPECT_TRUE(menuItems.count(newCommands[c.name])) << kind.name << "'s New command is in no menu";
    }

    // A code of no row: refused with a word, nothing written.
    Fractal odd(FT_ESCAPETIME, 0);
    odd.SetName("Odd");
    odd.header->Type = ENTRY_TYPE_COUNT;
    EXPECT_EQ(nullptr, MakeParameterText(&odd, false, -1, true));
    odd.header->Type = FT_ESCAPETIME;
    EXPECT_TRUE(MessagesHold("The fractal \"Odd\" is of type " + std::to_string(ENTRY_TYPE_COUNT) +
                             ", which has no name to store in Type=: it is not saved."));
}

}  // namespace
