// Number fields: the display formats, the typing filter, the digit drag (in
// doubles and, for the long values of exact fields, in decimals), the
// commit that clamps and rewrites before the handlers hear of it, and the
// in-place rename editor that goes only after its own focus loss.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "tests/support/ScriptedBoxes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/ListBox.h"
#include "ui/TextFields.h"
#include "ui/Toolkit.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/NumberText.h"

namespace {

TEST(NumberFieldText, FormatsByKindAndDecimals)
{
    struct Case {
        int kind, decimals;
        double minimum, x;
        const char* text;
    } cases[] = {
        {NK_INTEGER, 0, -10, 5, "+5"},
        {NK_INTEGER, 0, -10, -3, "-3"},
        {NK_INTEGER, 0, 0, 5, "5"},
        {NK_INTEGER, 0, 0, 7.9, "7"},
        {NK_REAL, -1, 0, 2.5, "2.5"},
        {NK_REAL, -1, 0, 2, "2"},
        {NK_REAL, -1, 0, 3.5, "3.5"},
        {NK_REAL, -1, 0, 0.000000001, "0"},
        {NK_REAL, -1, 0, 12.365, "12.365"},
        {NK_REAL, 2, 0, 2.5, "2.50"},
        {NK_REAL, 0, 0, 2.5, "2"},
        {NK_REAL, -6, 0, 1234567.8, "1.234568E6"},
        {NK_REAL, -6, 0, 999999, "999999"},
        {NK_REAL, -2, 0, 1.5e7, "1.5E7"},
        {NK_REAL, -2, 0, 1e12, "1.0E12"},
        {NK_REAL, -2, -1e20, -1.5e7, "-1.5E7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, FormatNumberFieldText(c.kind, c.decimals, c.minimum, c.x))
            << "kind " << c.kind << " decimals " << c.decimals << " x " << c.x;
}

TEST(NumberFieldText, TheFilterLetsOnlyNumberCharactersIn)
{
    struct Case {
        int kind;
        const char* allowed;
        const char* refused;
    } cases[] = {
        {NK_REAL, "0123456789.+-eE\b\x01", "a,x /"},
        {NK_INTEGER, "0123456789+-eE\b", ".a,"},
        {NK_TEXT, "a.,x /9", ""},
    };
    for (const Case& c : cases) {
        for (const char* p = c.allowed; *p; p++)
            EXPECT_TRUE(IsAllowedInNumberField(c.kind, (unsigned char)*p)) << c.kind << " '" << *p << "'";
        for (const char* p = c.refused; *p; p++)
            EXPECT_FALSE(IsAllowedInNumberField(c.kind, (unsigned char)*p)) << c.kind << " '" << *p << "'";
    }
}

TEST(NumberFieldText, ThePressedDigitAndItsPlaceValue)
{
    float widths[256];
    for (float& w : widths)
        w = 6.0f;
    struct Case {
        const char* text;
        int x, index;
        double step;
    } cases[] = {
        {"12.345", 27, 4, 0.01},  // the "4" covers 24 .. 30
        {"12.345", 15, 1, 1.0},   // on the point: the digit to its left
        {"12.345", 500, 5, 0.001},
        {"-9", 0, 1, 1.0},        // a sign steps right to the digit; 9 steps down to 8
    };
    for (const Case& c : cases) {
        const int index = DigitUnderPointer(c.text, widths, c.x);
        EXPECT_EQ(c.index, index) << c.text << " at " << c.x;
        double step = 0;
        ASSERT_TRUE(DigitPlaceValue(c.text, index, &step));
        EXPECT_NEAR(c.step, step, 1e-12) << c.text;
    }
    // Long values step in decimals: the 20th place keeps every other digit.
    const char* longText = "0.12345678901234567891";
    EXPECT_EQ("0.00000000000000000001", DigitPlaceText(longText, 21));
    EXPECT_EQ("0.12345678901234567893", DragDecimalText(longText, "0.00000000000000000001", 40));
    EXPECT_EQ("12.365", DragDecimalText("12.345", "0.01", 40));
    EXPECT_EQ("12.335", DragDecimalText("12.345", "0.01", -20));
    EXPECT_EQ(-1, CompareDecimalTexts("10000000000", "10000000000.000000000000000000001"));
}

class NumberFieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        window.reset(new PFrameWindow("fields", 2200, WT_TOOL, true, false, 0, 0, 400, 200, true, false));
    }
    void TearDown() override
    {
        field.reset();
        window.reset();
    }
    PNumberEdit* Make(double minimum, double maximum, int kind, int decimals)
    {
        field.reset(new PNumberEdit(window.get(), NULL, NULL, 77, 0, 10, 10, 200, 22, minimum, maximum, kind,
                                    decimals));
        return field.get();
    }
    std::string Text()
    {
        char text[TEXT_BUFFER_SIZE];
        field->GetText(text);
        return text;
    }
    void Type(const char* text)
    {
        for (const char* c = text; *c; c++)
            SendMessageA(field->hwnd, WM_CHAR, (unsigned char)*c, 1);
    }
    // The client x of the middle of the character at index.
    int CharacterX(int index)
    {
        const std::string text = Text();
        const int margin = LOWORD(SendMessageA(field->hwnd, EM_GETMARGINS, 0, 0));
        int sum = margin;
        for (int i = 0; i < index; i++)
            sum += (int)GuiFont()->charWidths[(unsigned char)text[i]];
        return sum + (int)GuiFont()->charWidths[(unsigned char)text[index]] / 2;
    }
    std::unique_ptr<PFrameWindow> window;
    std::unique_ptr<PNumberEdit> field;
};

// The handlers see the clamped text; an unedited field reports nothing;
// blanks around a number (a paste brings them) are passed by and taken
// away; a text that is no number gets the last value back, unreported, and
// is refused in a box (the box's own focus commits nothing more).
TEST_F(NumberFieldTest, CommitsClampedAndOnlyWhenEdited)
{
    HandlerRecorder recorder;
    ScriptedBoxes boxes;
    std::string seen;
    recorder.onEntry = [&](int) { seen = Text(); };
    Make(0, 100, NK_REAL, -1);
    field->SetValue(5);
    SetFocus(field->hwnd);
    PumpPending();
    SetFocus(window->hwnd);
    EXPECT_EQ(0, recorder.Count("entry")) << "leaving an unedited field";

    // Entered: clamped to the maximum; blanks around the number taken away.
    const struct {
        const char* typed;
        const char* seen;
        double value;
    } entered[] = {{"500", "100", 100}, {" \t40 \r\n", "40", 40}};
    int reports = 0;
    for (const auto& e : entered) {
        SetFocus(field->hwnd);
        PumpPending();
        SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)e.typed);
        SendMessageA(field->hwnd, WM_CHAR, '\r', 1);
        EXPECT_EQ(e.seen, seen) << e.typed;
        ASSERT_EQ(++reports, recorder.Count("entry")) << e.typed;
        EXPECT_EQ("entry 77 1 1 0", recorder.calls.back());
        EXPECT_DOUBLE_EQ(e.value, field->value) << e.typed;
        SetFocus(window->hwnd);
        EXPECT_EQ(reports, recorder.Count("entry")) << "Enter took the text as the value";
    }
    EXPECT_EQ(0u, boxes.Count());

    int shown = 0;
    for (const char* bad : {"-", "e", ".", "", "-0,8", "-0.5xyz", "abc", "4 0"}) {
        SetFocus(field->hwnd);
        PumpPending();
        SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)bad);
        SetFocus(window->hwnd);
        EXPECT_EQ("40", Text()) << "\"" << bad << "\" brings the last value back";
        EXPECT_EQ(2, recorder.Count("entry")) << "\"" << bad << "\" is not reported";
        ASSERT_EQ((size_t)++shown, boxes.Count()) << "\"" << bad << "\" is refused once";
        EXPECT_EQ("Not a number", boxes.Shown().back().title);
        EXPECT_EQ(0u, boxes.Shown().back().text.find("\"" + std::string(bad) + "\" is no number."))
            << boxes.Shown().back().text;
    }
}

// A whole-number field refuses a real pasted into it (its typing filter
// keeps the point out, a paste does not) with whole-number examples, where
// it cut "3.5" to 3 while showing "3.5"; a whole number spelt with an
// exponent or a zero fraction is taken.
TEST_F(NumberFieldTest, AWholeNumberFieldRefusesAFractionAndTakesWholeSpellings)
{
    HandlerRecorder recorder;
    ScriptedBoxes boxes;
    Make(1, 100000, NK_INTEGER, 0);
    field->SetValue(150);
    auto commit = [&](const char* pasted) {
        SetFocus(field->hwnd);
        PumpPending();
        SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)pasted);
        SendMessageA(field->hwnd, WM_CHAR, '\r', 1);
        SetFocus(window->hwnd);
    };
    size_t shown = 0;
    for (const char* real : {"3.5", "99.5", "2500.7", " 0.5 ", "1.5e-3"}) {
        commit(real);
        EXPECT_EQ("150", Text()) << "\"" << real << "\" brings the value in use back";
        EXPECT_EQ(150, field->value) << real;
        EXPECT_EQ(0, recorder.Count("entry")) << "\"" << real << "\" is not reported";
        ASSERT_EQ(++shown, boxes.Count()) << "\"" << real << "\" is refused once";
        EXPECT_EQ("Not a number", boxes.Shown().back().title);
        const std::string text = boxes.Shown().back().text;
        EXPECT_EQ(0u, text.find("\"" + std::string(real) + "\" is no whole number.")) << text;
        EXPECT_NE(std::string::npos, text.find("such as 12 or -400")) << text;
        EXPECT_EQ(std::string::npos, text.find("-0.75")) << "no real examples for a whole-number field";
    }
    const struct {
        const char* pasted;
        double value;
    } whole[] = {{"2500", 2500}, {"1e3", 1000}, {"40.0", 40}, {" 7 ", 7}};
    for (const auto& w : whole) {
        commit(w.pasted);
        EXPECT_DOUBLE_EQ(w.value, field->value) << w.pasted;
    }
    EXPECT_EQ(4, recorder.Count("entry"));
    EXPECT_EQ(shown, boxes.Count());
}

TEST_F(NumberFieldTest, SettingTheShownValueKeepsTheStoredOne)
{
    Make(0, 100, NK_REAL, 2);
    field->SetValue(2.5);
    EXPECT_EQ("2.50", Text());
    field->SetValue(2.501);  // shows 2.50 too, but the text reads 2.5
    EXPECT_DOUBLE_EQ(2.501, field->value);
    field->value = 7;
    field->SetValue(2.5);
    EXPECT_DOUBLE_EQ(7, field->value) << "the text already shows 2.5";
    field->SetValue(1e300);
    EXPECT_DOUBLE_EQ(1e200, field->value);
}

// A press on the 4 of 12.345 and a drag 40 pixels below the press gives
// 12.365; a move within the field's height starts nothing.
TEST_F(NumberFieldTest, DraggingADigitStepsItsPlace)
{
    HandlerRecorder recorder;
    Make(0, 100, NK_REAL, -1);
    field->SetValue(12.345);
    const int x = CharacterX(4);
    SendMessageA(field->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    ASSERT_TRUE(field->armed);
    EXPECT_EQ(4, field->digitIndex);
    SendMessageA(field->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 15));
    EXPECT_FALSE(field->dragging) << "still inside the field";
    EXPECT_EQ("12.345", Text());
    SendMessageA(field->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 45));
    EXPECT_TRUE(field->dragging);
    EXPECT_EQ("12.365", Text());
    EXPECT_EQ(1, recorder.Count("entry 77 1 1 0"));
    SendMessageA(field->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, (WORD)(short)-15));
    EXPECT_EQ("12.335", Text()) << "up is minus";
    SendMessageA(field->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    EXPECT_FALSE(field->armed);
    EXPECT_FALSE(field->dragging);
}

// A press starts a drag only from a text that spells a number whole:
// pasted or typed text that is none ("-0,8") arms nothing, where the
// press took the digits before the stray character (-0) and a drag
// stepped from there. Blanks around a number are passed by.
TEST_F(NumberFieldTest, APressStartsFromAWholeNumberOnly)
{
    const struct {
        const char* text;
        bool armed;
        double pressValue;
    } cases[] = {
        {"-0,8", false, 0}, {"12.5abc", false, 0}, {"4.5.6", false, 0}, {"-0.8", true, -0.8}, {"1.5E3", true, 1500},
    };
    Make(-1e6, 1e6, NK_REAL, -1);
    for (const auto& c : cases) {
        SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)c.text);
        const int x = CharacterX(2);
        SendMessageA(field->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
        EXPECT_EQ(c.armed, field->armed) << c.text;
        if (c.armed) {
            EXPECT_DOUBLE_EQ(c.pressValue, field->pressValue) << c.text;
        }
        SendMessageA(field->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
        EXPECT_FALSE(field->armed) << c.text;
    }
}

// Exact fields (limits +-1e10) keep every typed digit: an edit of the 20th
// place is committed, a drag steps it in decimals and the clamp compares
// decimals.
TEST_F(NumberFieldTest, ExactFieldsKeepEveryDigit)
{
    HandlerRecorder recorder;
    Make(-1e10, 1e10, NK_REAL, -1);
    ASSERT_TRUE(field->IsExact());
    SetFocus(field->hwnd);
    PumpPending();
    SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)"0.12345678901234567891");
    SetFocus(window->hwnd);
    SetFocus(field->hwnd);
    PumpPending();
    SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)"0.12345678901234567892");
    SetFocus(window->hwnd);
    EXPECT_EQ(2, recorder.Count("entry")) << "the 20th digit changed";
    EXPECT_EQ("0.12345678901234567892", Text());

    SendMessageA(field->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(CharacterX(21), 5));
    ASSERT_TRUE(field->armed);
    SendMessageA(field->hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(CharacterX(21), 45));
    EXPECT_EQ("0.12345678901234567894", Text());
    SendMessageA(field->hwnd, WM_LBUTTONUP, 0, 0);

    SendMessageA(field->hwnd, WM_SETTEXT, 0, (LPARAM)"10000000000.000000000000000000001");
    OnNumberFieldCommitted(field.get(), 1, 1, 0);
    EXPECT_EQ("10000000000", Text()) << "just above the maximum";
}

// The rename editor renames on its focus loss and goes afterwards; the list
// forgets it. Escape cancels the rename.
TEST_F(NumberFieldTest, TheRenameEditorGoesAfterItsFocusLoss)
{
    HandlerRecorder recorder;
    PListBox list(window.get(), NULL, "", PRESET_LIST_ID, 10, 40, 200, 100, 0);
    list.AddString("first");
    list.AddString("second");
    list.SetCurSel(1);
    list.EditSelectedItem();
    ASSERT_NE(nullptr, list.inPlaceEditor);
    HWND editor = list.inPlaceEditor->hwnd;
    EXPECT_EQ(editor, GetFocus());
    EXPECT_TRUE(IsInPlaceEditor(editor)) << "Escape there is the editor's";
    EXPECT_FALSE(IsInPlaceEditor(list.hwnd));
    char text[100];
    GetWindowTextA(editor, text, sizeof(text));
    EXPECT_STREQ("second", text);
    SetWindowTextA(editor, "renamed");
    SendMessageA(editor, WM_CHAR, '\r', 1);  // Enter gives the focus to the list
    EXPECT_EQ(nullptr, list.inPlaceEditor);
    EXPECT_FALSE(IsWindow(editor));
    ASSERT_EQ(1, recorder.Count("rename"));
    EXPECT_EQ("rename 2611 1 renamed", recorder.calls.back());

    // Escape ends the editing with the row's name kept and gives the list
    // the keys: it once went on to the program's control keys, the editor
    // stayed open with the typed text, and the next click renamed the row.
    list.EditSelectedItem();
    ASSERT_NE(nullptr, list.inPlaceEditor);
    editor = list.inPlaceEditor->hwnd;
    SetWindowTextA(editor, "typed");
    SendMessageA(editor, WM_KEYDOWN, VK_ESCAPE, 1);
    SendMessageA(editor, WM_CHAR, 27, 1);
    EXPECT_EQ(nullptr, list.inPlaceEditor);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(list.hwnd, GetFocus());
    EXPECT_EQ(1, recorder.Count("rename")) << "Escape renamed the row";
}

}  // namespace
