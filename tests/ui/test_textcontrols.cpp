// Static and text controls and the shared procedure conventions: labels and
// their limits, owner labels shortened to their room, group-frame edges,
// section headers, text fields, multi-line texts, list items, the list
// procedure's check painting and delayed rename, the editors' indentation,
// list-view sorting, Escape and Tab in every control.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "tests/ui/UiTestSupport.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/PaintedPanels.h"
#include "ui/TimerTable.h"
#include "ui/Toolkit.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ControlProcs.h"
#include "ui/controls/Edit.h"
#include "ui/controls/GroupFrame.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/Label.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/OwnerDraw.h"
#include "ui/controls/PaintBox.h"
#include "ui/controls/SectionHeader.h"
#include "ui/controls/TextField.h"
#include "ui/controls/TrackBar.h"

namespace {

// The rectangle is in the coordinates the controls are created with, not in screen pixels, and
// right and bottom lie one past the last pixel.
RECT Placed(HWND hwnd)
{
    RECT r;
    GetWindowPlacementRect(hwnd, &r);
    return r;
}

// The buffer holds 999 characters, more than the longest text used here (400), so a shortened
// result shows the control's own limit. A failed read gives an empty string.
std::string WindowText(HWND hwnd)
{
    char text[1000] = "";
    GetWindowTextA(hwnd, text, sizeof(text));
    return text;
}

TEST(MultilineText, LineBreaksBecomeCrLfAndComeBackAsLf)
{
    // text goes in, shown is the form for the edit control, read is what comes back. A pair of
    // different characters is one break, two equal ones are two: "\n\r" gives one CR LF, "\n\n"
    // gives two.
    struct Case {
        const char* text;
        const char* shown;
        const char* read;
    } cases[] = {
        {"one\ntwo\rthree\r\nfour", "one\r\ntwo\r\nthree\r\nfour", "one\ntwo\nthree\nfour"},
        {"a\n\rb", "a\r\nb", "a\nb"},   // LF CR is one break
        {"a\n\nb", "a\r\n\r\nb", "a\n\nb"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shown, ToCrLf(c.text));
        // The way back starts from the converted text, so a lone CR or a CR LF returns as LF and
        // not as it was written.
        EXPECT_EQ(c.read, WithoutCr(ToCrLf(c.text).c_str()));
    }
}

TEST(EditorIndentation, NewLinesTakeThePreviousIndentation)
{
    char out[64];
    // The rich edit: a tab is 3 wide, one tab and one blank give 4.
    EXPECT_EQ(2, RichEditIndentation("x = 1\r\n\t y\r\n", out, sizeof(out)));
    // The result 2 counts the characters copied, a tab and a blank, not their width. It comes from
    // the line that was just ended; the line "x = 1" before it has no indentation.
    EXPECT_STREQ("\t ", out);
    // Here CR alone ends the lines. Two tabs and two blanks are four characters, though they are 8
    // wide.
    EXPECT_EQ(4, RichEditIndentation("x\r\t\t  y = 2\r", out, sizeof(out)));
    EXPECT_STREQ("\t\t  ", out) << "two tabs and two blanks: 8 wide";
    EXPECT_EQ(0, RichEditIndentation("flat\r", out, sizeof(out)));
    // The formula editor with tab width 4.
    EXPECT_EQ(6, IndentationWidth("\t  z = 2", 4));
    // The reverse of the measurement above: 6 = 4 + 2 becomes one tab and two blanks.
    BuildIndentation(6, 4, out, sizeof(out));
    EXPECT_STREQ("\t  ", out);
    // One step back takes a full tab width, 8 to 4, and stops at 0 when less than that is left.
    EXPECT_EQ(4, OutdentedWidth(8, 4));
    EXPECT_EQ(0, OutdentedWidth(3, 4));
}

TEST(ListViewSort, NumbersInColumnsTwoAndThreeTextElsewhere)
{
    // Column 0 orders these rows the other way round from columns 1 and 2, so the negative results
    // cannot come from the tie-break. Only column 3, where both hold "1", falls back to "b" after
    // "a" and turns positive.
    const char* ten[] = {"b", "10", "10", "1"};
    const char* nine[] = {"a", "9", "9", "1"};
    EXPECT_LT(CompareListViewRows(ten, nine, 2), 0) << "10 before 9, larger first";
    EXPECT_LT(CompareListViewRows(ten, nine, 1), 0) << "\"10\" before \"9\" as text";
    EXPECT_GT(CompareListViewRows(ten, nine, 3), 0) << "equal: by column 0";
}

// One shown window for all the tests (showing a window takes Wine a while);
// each test's controls go with the test.
class ControlTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The toolkit is started before the first window is created.
        StartToolkitOnce();
        shown = new PFrameWindow("controls", 2200, WT_TOOL, true, false, 0, 0, 500, 300, true, false);
        shown->Show(true);
    }
    static void TearDownTestSuite()
    {
        // The controls are locals or held by unique_ptr, so they are gone before their window is
        // deleted here.
        delete shown;
        shown = nullptr;
    }
    void SetUp() override { window = shown; }
    static PFrameWindow* shown;
    PFrameWindow* window = nullptr;
};
// A static data member that is not inline needs this one definition outside its class.
PFrameWindow* ControlTest::shown = nullptr;

TEST_F(ControlTest, LabelsKeep199CharactersAndOwnerLabelsFitTheirRoom)
{
    // 199 characters is the longest text that must survive whole; the 300 below are cut to their
    // first 199.
    const std::string long199(199, 'x');
    PLabel whole(window, window->hwnd, long199.c_str(), 0, 0, 100, 20, 0, 0);
    EXPECT_EQ(long199, WindowText(whole.hwnd));
    const std::string long300(300, 'y');
    PLabel cut(window, window->hwnd, long300.c_str(), 0, 0, 100, 20, 0, 0);
    EXPECT_EQ(std::string(199, 'y'), WindowText(cut.hwnd));

    // 200 is the x the label must stay left of: it ends 2 pixels before it, so its left edge
    // depends on the measured text. The caller owns the returned label.
    std::unique_ptr<PLabel> fits(CreateOwnerLabel(window, window->hwnd, "Bailout", 200, 10, 20, 1));
    const int width = MeasureText("Bailout", 1);
    EXPECT_EQ(200 - width - 2, Placed(fits->hwnd).left);
    EXPECT_EQ(14, Placed(fits->hwnd).top);
    // With x at 40 the label starts at 1 and has 40 - 2 - 1 = 37 pixels. The text is shortened
    // until it fits them together with its three dots.
    std::unique_ptr<PLabel> shortened(CreateOwnerLabel(window, window->hwnd, "Maximum iterations", 40, 0, 20, 1));
    const std::string text = WindowText(shortened->hwnd);
    EXPECT_EQ(1, Placed(shortened->hwnd).left);
    EXPECT_EQ(37, Placed(shortened->hwnd).right - 1);
    EXPECT_EQ("...", text.substr(text.size() - 3));
    EXPECT_LE(MeasureText(text.c_str(), 1), 37);
    // With 4000 pixels the width is no limit, so this shows the limit on length: 151 characters,
    // and no dots.
    std::unique_ptr<PLabel> overlong(CreateOwnerLabel(window, window->hwnd, std::string(400, 'z').c_str(),
                                                      4000, 0, 20, 1));
    EXPECT_EQ(std::string(151, 'z'), WindowText(overlong->hwnd));
}

TEST_F(ControlTest, TextOperationsOfEveryControl)
{
    PLabel label(window, window->hwnd, "", 0, 0, 100, 20, 0, 0);
    // With -1 decimals the number gets its sign and at least one decimal, so -3 becomes "-3.0".
    // With a fixed count there is no plus sign, and 2.5 with none gives "2", since the exact half
    // goes to the even digit.
    struct Case {
        double x;
        int decimals;
        const char* text;
    } cases[] = {{2.5, -1, "+2.5"}, {-3, -1, "-3.0"}, {2.5, 2, "2.50"}, {2.5, 0, "2"}};
    for (const Case& c : cases) {
        label.SetTextFixed(c.x, c.decimals);
        EXPECT_EQ(c.text, WindowText(label.hwnd));
    }
    label.SetTextInt(-42);
    EXPECT_EQ(-42, label.GetTextInt());
    label.SetText("no number");
    // A text without a number reads as 0, so the result cannot tell it from a real "0".
    EXPECT_EQ(0, label.GetTextInt());
    // The copy belongs to the caller, who releases it with free.
    char* copy = label.GetTextCopy();
    EXPECT_STREQ("no number", copy);
    free(copy);
}

TEST_F(ControlTest, GroupFramesHaveTheEdgesTheyAskFor)
{
    // Flags of 0 ask for all four edges. Given flags create only the edges they name, and the
    // other pointers stay NULL, so code that uses an edge must test it first.
    PGroupFrame all(window, window->hwnd, "Frame", 10, 10, 200, 100, 0);
    EXPECT_TRUE(all.topEdge && all.leftEdge && all.rightEdge && all.bottomEdge);
    EXPECT_EQ("Frame", WindowText(all.topEdge->hwnd));
    PGroupFrame top(window, window->hwnd, "Frame", 10, 10, 200, 100, GROUP_EDGE_TOP);
    EXPECT_TRUE(top.topEdge != NULL && top.leftEdge == NULL && top.rightEdge == NULL && top.bottomEdge == NULL);
    PGroupFrame plain(window, window->hwnd, NULL, 10, 20, 200, 100, 0);
    // The frame covers x 10 to 210 and y 20 to 120. The top edge is inset by 2 at both ends, 12 to
    // 208, and the bottom edge is 2 pixels above the end: 20 + 100 - 2 = 118.
    RECT t = Placed(plain.topEdge->hwnd), l = Placed(plain.leftEdge->hwnd), b = Placed(plain.bottomEdge->hwnd);
    EXPECT_EQ(12, t.left);
    EXPECT_EQ(208, t.right);
    EXPECT_EQ(2, t.bottom - t.top);
    EXPECT_EQ(20, l.top) << "without a title the sides start at the top";
    EXPECT_EQ(118, b.top);
    // Only y changes. The kept x has to be the frame's 10, not the edge's 12, or the top edge
    // would move right by 2. The kept height gives 30 + 100 - 2 = 128.
    plain.SetBounds(KEEP_CURRENT, 30, KEEP_CURRENT, KEEP_CURRENT, KEEP_CURRENT, KEEP_CURRENT, NULL);
    EXPECT_EQ(12, Placed(plain.topEdge->hwnd).left) << "a kept x stays";
    EXPECT_EQ(128, Placed(plain.bottomEdge->hwnd).top) << "a kept height stays";
}

TEST_F(ControlTest, SectionHeadersAndTextFieldsPlaceTheirParts)
{
    PSectionHeader header(window, window->hwnd, "Colouring", 90, 0, 0, 300, 20, 1);
    // The button is dereferenced below, so a missing one must end the test here.
    ASSERT_NE(nullptr, header.button);
    const int captionWidth = MeasureText("Colouring", 2);
    EXPECT_EQ(19, Placed(header.caption->hwnd).left);
    // The rule takes the room the caption leaves: it begins 2 pixels after the measured text and
    // runs to the header's right end at 300.
    EXPECT_EQ(19 + captionWidth + 2, Placed(header.rule->hwnd).left);
    EXPECT_EQ(300, Placed(header.rule->hwnd).right);
    header.SetExpanded(false);
    // The collapsed state shows in the picture of the button.
    EXPECT_EQ(6038, header.button->imageId);

    PTextField field(window, window->hwnd, "Size", 100, 50, 80, 20, TEXT_LEFT, 0, WS_EX_CLIENTEDGE);
    // Moving the field takes its label along. The label's right end stays 3 pixels before the
    // field, at 117 for x = 120.
    field.SetBounds(120, 60, 80, 20, KEEP_CURRENT, KEEP_CURRENT, NULL);
    RECT label = Placed(field.label->hwnd);
    EXPECT_EQ(63, label.top) << "3 pixels lower beside a sunken field";
    EXPECT_EQ(120 - 3, label.left + field.label->width);
}

// Escape in a control gives the owner window the focus; Tab walks the
// owner's controls in creation order.
TEST_F(ControlTest, EscapeAndTabFollowTheOwner)
{
    PNumberEdit number(window, NULL, "Number", 1, 0, 100, 10, 80, 20, 0, 10, NK_REAL, -1);
    PButton button(window, NULL, "Press", 2, 100, 40, 80, 20);
    PCheckBox check(window, NULL, "Check", 3, 100, 70, 80, 20, 0);
    // AddStrings gets no count; the closing NULL ends the list and is not added, so the combo box
    // holds two entries.
    const char* items[] = {"a", "b", NULL};
    PComboBox combo(window, NULL, "Choice", 4, 100, 100, 80, 200, CBS_DROPDOWNLIST);
    combo.AddStrings(items);
    PTrackBar bar(window, NULL, "Bar", 5, 100, 130, 120, 24, 0);
    // The first control stands at the end again, so five Tabs through the five controls also check
    // the way round.
    const HWND order[] = {number.hwnd, button.hwnd, check.hwnd, combo.hwnd, bar.hwnd, number.hwnd};
    SetFocus(number.hwnd);
    for (int i = 0; i + 1 < 6; i++) {
        ASSERT_EQ(order[i], GetFocus()) << "step " << i;
        // SendMessage returns after the control has handled the character, so the focus can be
        // checked at once without a message loop.
        SendMessageA(order[i], WM_CHAR, '\t', 1);
    }
    EXPECT_EQ(number.hwnd, GetFocus()) << "round to the first";
    for (HWND control : {number.hwnd, button.hwnd, combo.hwnd, bar.hwnd}) {
        SetFocus(control);
        SendMessageA(control, WM_CHAR, 27, 1);
        EXPECT_EQ(window->hwnd, GetFocus());
    }
    // A result of 1 tells Windows that the background is done.
    EXPECT_EQ(1, (int)SendMessageA(bar.hwnd, WM_ERASEBKGND, 0, 0)) << "a trackbar does not erase";
    EXPECT_EQ(2, SendMessageA(combo.hwnd, CB_GETCOUNT, 0, 0));
}

TEST_F(ControlTest, ListsKeepTheirItemsAndPaintTheCheckList)
{
    const char* items[] = {"one", "two", "three", NULL};
    PListBox list(window, NULL, "", LIST_CHECKS, 10, 10, 200, 120, LBS_OWNERDRAWFIXED);
    list.AddStrings(items);
    ASSERT_EQ(3, list.GetCount());
    // LB_GETTEXT takes no buffer size, so the buffer must hold the longest item and its
    // terminator; "three" needs 6 bytes.
    char text[10];
    SendMessageA(list.hwnd, LB_GETTEXT, 2, (LPARAM)text);
    EXPECT_STREQ("three", text);
    // A press on a switch sets it; moving over the next rows paints them
    // the same; the release ends the painting.
    const int row = (int)SendMessageA(list.hwnd, LB_GETITEMHEIGHT, 0, 0);
    // x = 5 is on the switch, and y = 2 and row + 2 lie in rows 0 and 1. The last move reaches row
    // 2 only after the release, so that row must stay off.
    SendMessageA(list.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2));
    SendMessageA(list.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, row + 2));
    SendMessageA(list.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, row + 2));
    SendMessageA(list.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 2 * row + 2));
    // The item data of a row holds its switch, 1 for on.
    EXPECT_EQ(1, SendMessageA(list.hwnd, LB_GETITEMDATA, 0, 0));
    EXPECT_EQ(1, SendMessageA(list.hwnd, LB_GETITEMDATA, 1, 0));
    EXPECT_EQ(0, SendMessageA(list.hwnd, LB_GETITEMDATA, 2, 0));

    // A selected row of the check list shows its own background.
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    // Made for the screen, because a fresh memory DC holds a monochrome bitmap and would give one
    // without colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 24);
    ReleaseDC(NULL, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Filled in as Windows would for a drawn row, so the drawing code runs without a visible
    // repaint.
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_LISTBOX;
    item.CtlID = LIST_CHECKS;
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_SELECTED;
    item.hwndItem = list.hwnd;
    item.hDC = dc;
    item.itemData = 1;
    SetRect(&item.rcItem, 0, 0, 200, 24);
    EXPECT_EQ(0, DrawOwnerDrawButton(window->hwnd, WM_DRAWITEM, LIST_CHECKS, (LPARAM)&item));
    // x = 150 lies well to the right of the short text "one", so the pixel shows the row's
    // background.
    EXPECT_EQ(SELECTED_BOXED_ROW, GetPixel(dc, 150, 12) & 0xFFFFFF);
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A click on the already selected preset row waits for the double-click
// time before the rename editor opens; a double click cancels it.
TEST_F(ControlTest, TheDelayedRenameOpensOnlyAfterTheDoubleClickTime)
{
    // The toolkit points to a local table during the test, so the saved pointer must be put back
    // before the table goes out of scope.
    PTimerTable* savedTimers = g_Toolkit.timerTable;
    PTimerTable timers;
    g_Toolkit.timerTable = &timers;
    PListBox list(window, NULL, "", PRESET_LIST_ID, 10, 10, 200, 120, 0);
    list.AddString("Preset");
    // The row has to be selected before the press, since only a click on the selected row starts
    // the wait.
    list.SetCurSel(0);
    SendMessageA(list.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 2));
    EXPECT_EQ(&list, timers.pendingClickControl);
    // Called directly, right after the press, when the double-click time has not yet passed.
    OpenPendingListRename();
    EXPECT_EQ(nullptr, list.inPlaceEditor) << "too early";
    SendMessageA(list.hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, 2));
    EXPECT_EQ(nullptr, timers.pendingClickControl);
    SendMessageA(list.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 2));
    // Moves the press into the past instead of waiting: with a double-click time of 500 ms it is
    // now at least 501 ms old.
    timers.pendingClickTick -= GetDoubleClickTime() + 1;
    OpenPendingListRename();
    EXPECT_NE(nullptr, list.inPlaceEditor);
    // Opening the editor also uses up the pending click, so it cannot open a second one.
    EXPECT_EQ(nullptr, timers.pendingClickControl);
    g_Toolkit.timerTable = savedTimers;
}

}  // namespace
