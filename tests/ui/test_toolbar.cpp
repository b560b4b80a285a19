// The toolbar strip in a main frame: the buttons in their order without
// text, the lists beside the buttons, clicks and list choices reaching the
// request handlers, the tooltip texts and the customisation answers, and
// the owner-drawn entries of the fractal and folder lists.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/ComboBox.h"
#include "ui/FrameWindow.h"
#include "ui/Toolbar.h"
#include "ui/Toolkit.h"

namespace {

class ToolbarTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartToolkitOnce();
        frame = new PFrameWindow("toolbar test", WID_MAIN, WT_MAIN, true, false, 0, 0, 900, 400, true, false);
        g_Toolkit.mainFrame = frame;
        ASSERT_NE(nullptr, CreateRebar(frame->hwnd));
        // The toolbar's notification window (the rebar has become the
        // toolbar's parent; its notifications still go there).
        notify = FindWindowExA(frame->hwnd, NULL, "vuzaz_defwindow", "My own NOP window");
        ASSERT_NE((HWND)NULL, notify);
    }
    static void TearDownTestSuite()
    {
        delete frame;
        g_Toolkit.mainFrame = nullptr;
    }
    LRESULT Notify(HWND target, NMHDR* header) { return SendMessageA(target, WM_NOTIFY, header->idFrom, (LPARAM)header); }

public:
    static PFrameWindow* frame;
    static HWND notify;
};
PFrameWindow* ToolbarTest::frame = nullptr;
HWND ToolbarTest::notify = NULL;

// New, Open, Save, SaveAll, Print, a separator, Calculate, StopPic,
// DeletePic, Size, a separator, Undo, Redo, Presets; Copy and the four
// calculation buttons are defined but not placed.
TEST_F(ToolbarTest, ButtonsInTheirOrderWithoutText)
{
    const int kCommands[] = {212, 213, 214, 218, 215, 0, 206, 220, 207, 219, 0, 210, 211, 744};
    ASSERT_EQ(14, SendMessageA(g_ToolbarWindow, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < 14; i++) {
        TBBUTTON button;
        SendMessageA(g_ToolbarWindow, TB_GETBUTTON, i, (LPARAM)&button);
        EXPECT_EQ(kCommands[i], button.idCommand) << i;
        EXPECT_EQ(kCommands[i] == 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON, button.fsStyle & TBSTYLE_SEP) << i;
        EXPECT_EQ(-1, (int)button.iString) << i;
    }
    // The own images follow the standard ones: SaveAll is own 0, Presets own 9.
    TBBUTTON saveAll, presets, save;
    SendMessageA(g_ToolbarWindow, TB_GETBUTTON, 3, (LPARAM)&saveAll);
    SendMessageA(g_ToolbarWindow, TB_GETBUTTON, 13, (LPARAM)&presets);
    SendMessageA(g_ToolbarWindow, TB_GETBUTTON, 2, (LPARAM)&save);
    EXPECT_EQ(8, save.iBitmap);
    EXPECT_EQ(9, presets.iBitmap - saveAll.iBitmap);
    EXPECT_GE(saveAll.iBitmap, 15);
    // The string list holds all 17 names, each at the index kept in its row.
    for (int row = 0; row < TOOLBAR_ROW_COUNT; row++)
        EXPECT_EQ(row, ToolbarButtons()[row].stringIndex) << row;
}

TEST_F(ToolbarTest, ListsSitRightOfTheButtons)
{
    SIZE size;
    SendMessageA(g_ToolbarWindow, TB_GETMAXSIZE, 0, (LPARAM)&size);
    RECT folder, fractal;
    GetWindowRect(g_FolderCombo->hwnd, &folder);
    GetWindowRect(g_FractalCombo->hwnd, &fractal);
    MapWindowPoints(NULL, g_ToolbarWindow, (POINT*)&folder, 2);
    MapWindowPoints(NULL, g_ToolbarWindow, (POINT*)&fractal, 2);
    EXPECT_EQ(size.cx + 15, folder.left);
    EXPECT_EQ(size.cx + 167, fractal.left);
    EXPECT_EQ(150, fractal.right - fractal.left);
    EXPECT_EQ(205, GetDlgCtrlID(g_FolderCombo->hwnd));
    EXPECT_EQ(204, GetDlgCtrlID(g_FractalCombo->hwnd));
}

TEST_F(ToolbarTest, ClicksAndListChoicesReachTheRequestHandlers)
{
    HandlerRecorder recorder;
    // A real click on the Calculate button (the seventh entry).
    RECT button;
    SendMessageA(g_ToolbarWindow, TB_GETITEMRECT, 6, (LPARAM)&button);
    const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    SendMessageA(g_ToolbarWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(g_ToolbarWindow, WM_LBUTTONUP, 0, at);
    PumpPending();
    // The lists' choices travel through the toolbar to its parent; a
    // double click is no request.
    SendMessageA(g_ToolbarWindow, WM_COMMAND, MAKEWPARAM(204, CBN_SELCHANGE), (LPARAM)g_FractalCombo->hwnd);
    SendMessageA(g_ToolbarWindow, WM_COMMAND, MAKEWPARAM(205, CBN_DBLCLK), (LPARAM)g_FolderCombo->hwnd);
    SendMessageA(g_ToolbarWindow, WM_COMMAND, MAKEWPARAM(205, CBN_SELCHANGE), (LPARAM)g_FolderCombo->hwnd);
    EXPECT_EQ((std::vector<std::string>{"button 206", "selected 204", "selected 205"}), recorder.calls);
}

TEST_F(ToolbarTest, TooltipsAndCustomisationAnswers)
{
    struct Tip {
        UINT_PTR id;
        const char* text;
    } tips[] = {
        {744, "Opens the preset palette window"},
        {212, "Opens a window to let you choose a new fractal type"},
        {216, "Copy - not implemented"},
        {12345, "No hint has been defined"},
    };
    for (HWND target : {notify, frame->hwnd}) {
        for (const Tip& t : tips) {
            NMTTDISPINFOA info = {};
            info.hdr.code = TTN_NEEDTEXTA;
            info.hdr.idFrom = t.id;
            info.hinst = (HINSTANCE)1;
            EXPECT_EQ(1, Notify(target, &info.hdr));
            EXPECT_EQ(nullptr, info.hinst);
            EXPECT_STREQ(t.text, info.lpszText) << t.id;
        }
    }
    // The window without an object (the toolbar's parent) answers the
    // customisation codes with 0; the frame with its object answers them.
    struct Code {
        UINT code;
        LRESULT atNotify, atFrame;
    } codes[] = {{TBN_QUERYDELETE, 0, 1}, {TBN_QUERYINSERT, 0, 1}, {TBN_BEGINADJUST, 0, 1}, {TBN_ENDADJUST, 0, 1}};
    for (const Code& c : codes) {
        NMTOOLBARA bar = {};
        bar.hdr.code = c.code;
        EXPECT_EQ(c.atNotify, Notify(notify, &bar.hdr)) << c.code;
        EXPECT_EQ(c.atFrame, Notify(frame->hwnd, &bar.hdr)) << c.code;
    }
    NMTOOLBARA info = {};
    info.hdr.code = (UINT)TBN_GETBUTTONINFOA;
    info.iItem = 16;
    EXPECT_EQ(1, Notify(frame->hwnd, &info.hdr));
    EXPECT_EQ(744, info.tbButton.idCommand);
    EXPECT_EQ(16, info.tbButton.iString);
    info.iItem = 17;
    EXPECT_EQ(0, Notify(frame->hwnd, &info.hdr));
}

// Draws entry index of a list into a white memory bitmap and answers the
// colour of each pixel of its top row.
std::vector<COLORREF> DrawEntryRow(PComboBox* combo, int index, bool selected, LRESULT* result)
{
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 150, 18);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 150, 18};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_COMBOBOX;
    item.CtlID = (UINT)combo->controlId;
    item.itemID = (UINT)index;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = selected ? ODS_SELECTED : 0;
    item.hwndItem = combo->hwnd;
    item.hDC = dc;
    item.rcItem = all;
    *result = SendMessageA(ToolbarTest::notify, WM_DRAWITEM, item.CtlID, (LPARAM)&item);
    std::vector<COLORREF> row;
    for (int x = 0; x < 150; x++)
        row.push_back(GetPixel(dc, x, 1) & 0xFFFFFF);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return row;
}

// The type picture's tile has a dark edge (70, 70, 80, tools/gen_ui_resources.py):
// it marks where the picture was drawn. A layer's entry is indented by 26 pixels.
TEST_F(ToolbarTest, EntriesShowTypePictureIndentAndSelection)
{
    PrepareDocumentModel();
    FractalFolder* folder = new FractalFolder("C:\\params", "draw.par", FOLDER_PARAMETERS, true, true);
    Fractal* layered = new Fractal(FT_LAYERED, 0);
    layered->SetName("Stack");
    folder->AddFractal(layered, false);
    Fractal* layer = new Fractal(FT_PLASMA, 0);
    layer->SetName("Cloud");
    AddLayer(layered, layer, true, false);
    CurrentFolder = folder;
    const COLORREF edge = RGB(70, 70, 80);
    struct Case {
        PComboBox* combo;
        int index;
        bool selected;
        int pictureX;
    } cases[] = {
        {g_FractalCombo, 0, false, 0},
        {g_FractalCombo, 1, false, 26},   // the layer
        {g_FractalCombo, 1, true, 26},
        {g_FolderCombo, 0, true, 0},
    };
    for (const Case& c : cases) {
        LRESULT result = -1;
        std::vector<COLORREF> row = DrawEntryRow(c.combo, c.index, c.selected, &result);
        EXPECT_EQ(0, result);
        EXPECT_EQ(edge, row[c.pictureX]) << c.combo->controlId << " " << c.index;
        EXPECT_EQ(edge, row[c.pictureX + 15]);
        // Selected entries get the selection colour behind their text.
        const bool selectionShown = std::find(row.begin(), row.end(), RGB(160, 181, 208)) != row.end();
        EXPECT_EQ(c.selected, selectionShown) << c.index;
    }
    LRESULT result = -1;
    std::vector<COLORREF> none = DrawEntryRow(g_FractalCombo, 5, false, &result);
    EXPECT_EQ(0, result);
    EXPECT_EQ(RGB(255, 255, 255), none[0]);  // no such fractal: nothing drawn
    CurrentFolder = nullptr;
    DeleteFolder(folder, false, false);
}

}  // namespace
