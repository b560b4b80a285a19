// The formula editor widget on Scintilla's SciLexer.DLL, driven by
// window messages as the program drives it: text in and out with LF line
// ends, the word for context help, fold markers and margins, the styles of
// the formula language, folding by a click in the fold margin, the
// indentation of new lines and closing braces, Find and Find Next, and a
// missing editor window.
#include <gtest/gtest.h>
#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <scintilla/SciLexer.h>
#include <scintilla/Scintilla.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/FormulaEditor.h"
#include "ui/FrameWindow.h"
#include "ui/MessageBox.h"
#include "ui/PanelBuilder.h"
#include "ui/ScrollPane.h"
#include "ui/TextInputDialog.h"

namespace {

class FormulaEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        window = new PFrameWindow("editor test", 1800, WT_TOOL, true, false, 0, 0, 500, 400, false, false);
        // A page of the kind the editors sit on: it folds on margin clicks.
        pane = new PScrollPane(window->hwnd, 7772, 0);
        pane->SetBounds(0, 0, 480, 360, NULL);
        editor = Make();
    }
    void TearDown() override
    {
        delete editor;
        delete pane;
        delete window;
        FoldingStyle = 1;
        ShowLineNumbers = 0;
    }
    PFormulaEditor* Make()
    {
        return new PFormulaEditor(window, pane->hwnd, "", 1804, 0, 0, 460, 340, 0, false);
    }
    LRESULT Sci(UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(editor->hwnd, message, w, l); }
    std::string Text()
    {
        char* text = editor->GetText();
        std::string s = text != nullptr ? text : "(null)";
        free(text);
        return s;
    }
    std::vector<int> Styles(int from, int to)
    {
        std::vector<int> styles;
        for (int p = from; p < to; p++)
            styles.push_back((int)Sci(SCI_GETSTYLEAT, p));
        return styles;
    }

    PFrameWindow* window = nullptr;
    PScrollPane* pane = nullptr;
    PFormulaEditor* editor = nullptr;
};

TEST_F(FormulaEditorTest, SetTextTakesCrLfAsLfAndCannotBeUndone)
{
    ASSERT_NE(nullptr, editor->hwnd) << "SciLexer.DLL did not give the class \"Scintilla\"";
    editor->SetText("a {\r\n\tb;\r\n}\r\n");
    EXPECT_EQ("a {\n\tb;\n}\n", Text());
    EXPECT_EQ(0, Sci(SCI_CANUNDO));
    Sci(SCI_UNDO);
    EXPECT_EQ("a {\n\tb;\n}\n", Text());
    // Positions count the LF line ends: line 2 starts at 8.
    EXPECT_EQ(8, Sci(SCI_POSITIONFROMLINE, 2));
    EXPECT_EQ(2, Sci(SCI_LINEFROMPOSITION, 8));

    // Typing is undone as one step and redone.
    Sci(SCI_GOTOPOS, 1);
    for (char c : std::string("xy"))
        SendMessageA(editor->hwnd, WM_CHAR, c, 0);
    EXPECT_EQ("axy {\n\tb;\n}\n", Text());
    EXPECT_EQ(1, Sci(SCI_CANUNDO));
    Sci(SCI_UNDO);
    EXPECT_EQ("a {\n\tb;\n}\n", Text());
    Sci(SCI_REDO);
    EXPECT_EQ("axy {\n\tb;\n}\n", Text());
}

TEST_F(FormulaEditorTest, WordAtCaretForContextHelp)
{
    editor->SetText("x = abc_1 + 2");
    struct Case {
        int anchor, caret;
        const char* word;
    } cases[] = {
        {6, 6, "abc_1"},   // between b and c
        {4, 4, "abc_1"},   // on the first letter
        {9, 9, ""},        // just after the word
        {0, 0, ""},        // before the lone x: one character is no word
        {12, 12, ""},      // before the lone 2
        {4, 7, "abc"},     // a selection is taken as it is
    };
    for (const Case& c : cases) {
        Sci(SCI_SETSEL, c.anchor, c.caret);
        char word[FORMULA_WORD_SIZE];
        editor->GetWordAtCaret(word);
        EXPECT_STREQ(c.word, word) << c.anchor << "," << c.caret;
    }
    std::string longText(100, 'q');
    editor->SetText(longText.c_str());
    editor->SelectRange(0, 100, false);
    char word[FORMULA_WORD_SIZE];
    editor->GetWordAtCaret(word);
    EXPECT_EQ(std::string(60, 'q'), word);
    // Without a selection a run longer than 60 is cut as well.
    Sci(SCI_GOTOPOS, 50);
    editor->GetWordAtCaret(word);
    EXPECT_EQ(std::string(60, 'q'), word);
}

TEST_F(FormulaEditorTest, FoldStylesDefineTheSevenMarkersAndLineNumbersTheirMargin)
{
    const int kMarkers[7] = {30, 31, 25, 27, 26, 29, 28};
    struct Case {
        int style;
        int symbols[7];
    } cases[] = {
        {1, {2, 6, 5, 5, 5, 5, 5}},
        {2, {8, 7, 5, 5, 5, 5, 5}},
        {3, {18, 20, 19, 17, 21, 9, 16}},
        {4, {12, 14, 13, 11, 15, 9, 10}},
        {5, {0, 0, 0, 0, 0, 0, 0}},  // none defined: the class's default circle
    };
    for (const Case& c : cases) {
        FoldingStyle = c.style;
        PFormulaEditor* made = Make();
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(c.symbols[i], SendMessageA(made->hwnd, SCI_MARKERSYMBOLDEFINED, kMarkers[i], 0))
                << "style " << c.style << " marker " << kMarkers[i];
        EXPECT_EQ(20, SendMessageA(made->hwnd, SCI_GETMARGINWIDTHN, 1, 0));
        EXPECT_EQ((LRESULT)SC_MASK_FOLDERS, SendMessageA(made->hwnd, SCI_GETMARGINMASKN, 1, 0));
        EXPECT_EQ(8, SendMessageA(made->hwnd, SCI_STYLEGETSIZE, STYLE_LINENUMBER, 0));
        delete made;
    }

    EXPECT_EQ(0, Sci(SCI_GETMARGINWIDTHN, 0));
    editor->ShowLineNumbers(true);
    EXPECT_EQ(30, Sci(SCI_GETMARGINWIDTHN, 0));
    EXPECT_EQ(SC_MARGIN_NUMBER, Sci(SCI_GETMARGINTYPEN, 0));
    editor->ShowLineNumbers(false);
    EXPECT_EQ(0, Sci(SCI_GETMARGINWIDTHN, 0));
    EXPECT_EQ(SC_MARGIN_SYMBOL, Sci(SCI_GETMARGINTYPEN, 0));
    editor->SetZoom(3);
    EXPECT_EQ(3, Sci(SCI_GETZOOM));
}

TEST_F(FormulaEditorTest, TheFormulaLanguageIsColouredByItsStyles)
{
    editor->SetText("bool q = sin(z) /* c */ + 1.5e-3; // end\n\"str\" 'c' \"open");
    struct Case {
        int from, to, style;
    } cases[] = {
        {0, 4, SCE_C_GLOBALCLASS},   // bool: set 3
        {5, 6, SCE_C_IDENTIFIER},    // q
        {7, 8, SCE_C_OPERATOR},
        {9, 12, SCE_C_WORD},         // sin: set 0
        {13, 14, SCE_C_WORD2},       // z: set 1
        {16, 23, SCE_C_COMMENT},
        {26, 32, SCE_C_NUMBER},      // 1.5e-3 with its sign
        {34, 40, SCE_C_COMMENTLINE},
        {41, 46, SCE_C_STRING},
        {47, 50, SCE_C_CHARACTER},
        {51, 56, SCE_C_STRINGEOL},   // a string without its closing quote
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::vector<int>(c.to - c.from, c.style), Styles(c.from, c.to)) << c.from;
    // The styles' colours: comments green, literals red, keywords navy.
    EXPECT_EQ(0x2D9D12, Sci(SCI_STYLEGETFORE, SCE_C_COMMENTLINE));
    EXPECT_EQ(0x2D129D, Sci(SCI_STYLEGETFORE, SCE_C_STRINGEOL));
    EXPECT_EQ(0x800000, Sci(SCI_STYLEGETFORE, SCE_C_GLOBALCLASS));
    EXPECT_EQ(10, Sci(SCI_STYLEGETSIZE, 0));
}

TEST_F(FormulaEditorTest, AClickInTheFoldMarginClosesAndOpensABlock)
{
    editor->SetText("f {\n\ta;\n\tg {\n\t\tb;\n\t}\n}\nh;\n");
    auto visible = [&] {
        std::string lines;
        for (int line = 0; line < (int)Sci(SCI_GETLINECOUNT); line++)
            lines += Sci(SCI_GETLINEVISIBLE, line) ? '1' : '0';
        return lines;
    };
    EXPECT_EQ("11111111", visible());
    EXPECT_NE(0, Sci(SCI_GETFOLDLEVEL, 0) & SC_FOLDLEVELHEADERFLAG);
    // The inner block by message, the outer one by a click in the fold
    // margin of its first row, which the page answers.
    Sci(SCI_TOGGLEFOLD, 2);
    EXPECT_EQ("11100111", visible());
    Sci(SCI_TOGGLEFOLD, 2);
    const int x = 5 + (int)Sci(SCI_GETMARGINWIDTHN, 0);
    SendMessageA(editor->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 2));
    SendMessageA(editor->hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 2));
    EXPECT_EQ("10000011", visible());
    EXPECT_EQ(0, Sci(SCI_GETFOLDEXPANDED, 0));
    SendMessageA(editor->hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 2));
    EXPECT_EQ("11111111", visible());
}

TEST_F(FormulaEditorTest, EnterKeepsTheIndentationAndABraceGoesOneStopLeft)
{
    Sci(SCI_SETTABWIDTH, 4);
    struct Case {
        const char* text;
        char typed;
        const char* expected;
    } cases[] = {
        {"\t  x", '\r', "\t  x\n\t  "},       // one tab and two blanks
        {"        x\n", '}', "        x\n\t}"},  // 8 columns: the brace gets 4
        {"\tx\n", '}', "\tx\n}"},
        {"x\n  a", '}', "x\n  a}"},           // text before the brace: untouched
    };
    for (const Case& c : cases) {
        editor->SetText(c.text);
        Sci(SCI_GOTOPOS, (WPARAM)strlen(c.text));
        // Enter as the keyboard gives it: the key makes the new line, its
        // character is then left to the indentation.
        if (c.typed == '\r')
            SendMessageA(editor->hwnd, WM_KEYDOWN, VK_RETURN, 0);
        SendMessageA(editor->hwnd, WM_CHAR, (WPARAM)c.typed, 0);
        EXPECT_EQ(c.expected, Text()) << c.text;
        EXPECT_EQ((LRESULT)strlen(c.expected), Sci(SCI_GETCURRENTPOS)) << c.text;
    }
}

// The search goes on from the end of the selection, ignores case, goes once
// round from the start (also to a hit the search began inside of), and a
// miss leaves the selection alone.
TEST_F(FormulaEditorTest, FindSelectsTheNextHitFromTheSelection)
{
    const char* kText = "f {\n\tzz = pixel;\n\tZz = 1;\n}\nq = zz;\n";
    struct Case {
        const char* text;
        int anchor, caret;
        const char* what;
        bool found;
        int start, end;
    } cases[] = {
        {kText, 0, 0, "zz", true, 5, 7},
        {kText, 5, 7, "zz", true, 18, 20},    // after the selected hit; "Zz" too
        {kText, 18, 20, "zz", true, 32, 34},
        {kText, 32, 34, "zz", true, 5, 7},    // round from the start
        {kText, 0, 0, "= 1;", true, 21, 25},
        {kText, 2, 9, "nothing", false, 2, 9},
        {"xxabyy", 3, 3, "ab", true, 2, 4},   // the caret inside the only hit
        {"ab", 0, 2, "ab", true, 0, 2},       // the only hit, selected, again
        {"", 0, 0, "ab", false, 0, 0},
    };
    for (const Case& c : cases) {
        editor->SetText(c.text);
        Sci(SCI_SETSEL, c.anchor, c.caret);
        EXPECT_EQ(c.found, editor->SearchText(c.what)) << c.what << " from " << c.caret;
        EXPECT_EQ(c.start, Sci(SCI_GETSELECTIONSTART)) << c.what << " from " << c.caret;
        EXPECT_EQ(c.end, Sci(SCI_GETSELECTIONEND)) << c.what << " from " << c.caret;
    }
    // A hit inside a folded block opens the block.
    editor->SetText(kText);
    Sci(SCI_TOGGLEFOLD, 0);
    ASSERT_EQ(0, Sci(SCI_GETLINEVISIBLE, 1));
    EXPECT_TRUE(editor->SearchText("pixel"));
    EXPECT_NE(0, Sci(SCI_GETLINEVISIBLE, 1));
}

std::string g_FindAnswer, g_FindOffered, g_BoxSeen;

INT_PTR AnswerFind(int resourceId, HWND, DLGPROC, LPARAM param)
{
    PTextInputDialog* input = reinterpret_cast<PTextInputDialog*>(param);
    g_FindOffered = std::string(input->title) + "|" + input->line1 + "|" + input->initialText;
    if (resourceId != IDD_TEXT_INPUT || g_FindAnswer.empty())
        return 2;
    free(input->result);
    input->result = _strdup(g_FindAnswer.c_str());
    return 0;
}

// Ctrl+F asks for the text with the word at the caret offered and selects
// the hit; F3 finds the same text again and says a miss in a box; Ctrl+F
// is never typed into the text. Cancelling the question finds nothing.
TEST_F(FormulaEditorTest, CtrlFAsksAndF3FindsAgain)
{
    DialogRunner savedRunner = g_DialogRunner.Get();
    g_DialogRunner = &AnswerFind;
    MessageBoxAnswerer savedAnswerer = g_MessageBoxAnswerer.Get();
    g_MessageBoxAnswerer = [](UINT, const char* title, const char* text) {
        g_BoxSeen = std::string(title) + "|" + text;
        return IDOK;
    };
    FormulaFindText[0] = 0;
    editor->SetText("pixel = z;\nz = pixel + pixel;\n");
    Sci(SCI_GOTOPOS, 2);
    auto key = [&](WPARAM vk, bool control) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(editor->hwnd, WM_KEYDOWN, vk, 0);
        if (control && vk == 'F')
            SendMessageA(editor->hwnd, WM_CHAR, 6, 0);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    };
    auto selection = [&] { return std::make_pair((int)Sci(SCI_GETSELECTIONSTART), (int)Sci(SCI_GETSELECTIONEND)); };

    g_FindAnswer = "Pixel";
    key('F', true);
    EXPECT_EQ("Find|Find what:|pixel", g_FindOffered);
    EXPECT_EQ(std::make_pair(15, 20), selection());
    key(VK_F3, false);
    EXPECT_EQ(std::make_pair(23, 28), selection());
    key(VK_F3, false);
    EXPECT_EQ(std::make_pair(0, 5), selection()) << "round from the start";
    EXPECT_EQ("", g_BoxSeen);

    Sci(SCI_GOTOPOS, 7);   // on no word: the last text is offered
    g_FindAnswer = "";
    key('F', true);
    EXPECT_EQ("Find|Find what:|Pixel", g_FindOffered);
    EXPECT_EQ(std::make_pair(7, 7), selection()) << "a cancelled question finds nothing";

    g_FindAnswer = "qq";
    key('F', true);
    EXPECT_EQ("Find|Cannot find \"qq\".", g_BoxSeen);
    g_BoxSeen.clear();
    key(VK_F3, false);
    EXPECT_EQ("Find|Cannot find \"qq\".", g_BoxSeen);
    EXPECT_EQ(std::make_pair(7, 7), selection());
    EXPECT_EQ("pixel = z;\nz = pixel + pixel;\n", Text());

    g_DialogRunner = savedRunner;
    g_MessageBoxAnswerer = savedAnswerer;
    FormulaFindText[0] = 0;
}

TEST_F(FormulaEditorTest, WithoutItsWindowGetTextFailsRatherThanGivingAnEmptyFormula)
{
    editor->SetText("kept");
    DestroyWindow(editor->hwnd);
    EXPECT_EQ(nullptr, editor->GetText());
    char word[FORMULA_WORD_SIZE] = "stale";
    editor->GetWordAtCaret(word);
    EXPECT_STREQ("", word);
}


// The editor as a control table row makes it: in its cell, once, below
// the caption of a docked window.
TEST(FormulaEditorRow, BuiltOnceInItsCell)
{
    StartToolkitOnce();
    static const GridLineSpec kBorder = {4, 0.0f, 0}, kFill = {0, 0.0f, 1};
    static const GridLineSpec* const kLines[] = {&kBorder, &kFill, &kBorder, nullptr};
    static GridLayout grid(kLines, kLines);
    PControl* variable = nullptr;
    ControlDescriptor table[2] = {};
    table[0].type = CT_FORMULAEDITOR;
    table[0].id = 1804;
    table[0].caption = "";
    table[0].cell = GridCell(1, 1, 1, 1);
    table[0].variable = &variable;
    table[0].grid = &grid;
    PFrameWindow* window = new PFrameWindow("rows", 1800, WT_TOOL, true, false, 0, 0, 400, 300, false, false);
    window->layoutWidth = 300;
    window->layoutHeight = 200;
    BuildControls(table, window, NULL);
    ASSERT_NE(nullptr, variable);
    EXPECT_EQ(CT_FORMULAEDITOR, variable->typeId);
    RECT r;
    GetWindowRect(variable->hwnd, &r);
    MapWindowPoints(NULL, window->hwnd, (POINT*)&r, 2);
    EXPECT_EQ(4, r.left);
    EXPECT_EQ(4, r.top);
    EXPECT_EQ(292, r.right - r.left);
    EXPECT_EQ(192, r.bottom - r.top);
    PControl* first = variable;
    BuildControls(table, window, NULL);
    EXPECT_EQ(first, variable);  // a built table is not built again
    DestroyControlTable(table);
    EXPECT_EQ(nullptr, variable);
    delete window;
}

}  // namespace
