// The rich edit's RTF, byte for byte: escapes, strings with their "\n"
// escape, line and block comments, empty text, long text; the line-end
// normalisation, the text limit, the text streamed into the control and
// the indent after Enter.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>

#include <string>

#include "tests/ui/UiTestSupport.h"
#include "ui/FrameWindow.h"
#include "ui/controls/Edit.h"
#include "ui/widgets/RichEdit.h"

namespace {

// Compares the RTF made from short and long texts with a fixed head, the expected body and a fixed
// tail, so a single changed byte fails. Texts pass through ToCrLf before BuildRtf, and the last
// test sends some to a live control and reads back its limit, its plain text and the line Enter
// makes. The head's colour table opens with an empty entry 0, so \cf09 is dark blue, \cf11 dark
// green and \cf13 dark red.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\uc1 \\deff1\\deflang1033\\deflangfe1031{\\fonttbl{\\f0\\fmodern\\fcharset0\\fprq1"
    "{\\*\\panose 02070309020205020404}Courier;}}{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;"
    "\\red0\\green255\\blue255;\\red0\\green255\\blue0;\\red255\\green0\\blue255;\\red255\\green0\\blue0;"
    "\\red255\\green255\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue128;\\red0\\green128\\blue128;"
    "\\red0\\green128\\blue0;\\red128\\green0\\blue128;\\red128\\green0\\blue0;\\red128\\green128\\blue0;"
    "\\red128\\green128\\blue128;\\red192\\green192\\blue192;}{\\stylesheet{\\widctlpar\\adjustrightNormal;}"
    "{\\*\\cs10 \\additive Default Paragraph Font;}}\\f0\\fs20\\lang1031\\cgrid{";
const std::string kTail = "\\par}\n}";

std::string Rtf(const char* text, int size = 20)
{
    // Ten bytes cannot hold even the head, so the buffer has to grow in each call. The result is
    // cut by the returned length, not at a terminator.
    GrowBuffer out(10);
    const int length = BuildRtf(ToCrLf(text).c_str(), size, &out);
    return std::string(static_cast<const char*>(out.GetData()), length);
}

TEST(RichEditRtf, Rules)
{
    // A body starts in the group the head leaves open and ends in the one the tail closes. A
    // colour change therefore reads }{ and the quotes of a string stay in the plain groups around
    // it.
    const struct {
        const char* what;
        const char* text;
        std::string body;
    } kCases[] = {
        {"empty text", "", ""},
        {"braces, backslash, tab", "{a}\\\tb", "\\{a\\}\\\\\\tab b"},
        {"a string with \\n and a line comment", "s=\"x\\ny\" // c",
         "s=\"}{\\cf13 x}{\\cf09 \\\\n}{\\cf13 y}{\" }{\\cf11 // c"},
        {"\\n outside a string", "a\\nb", "a\\\\nb"},
        {"a block comment over three lines", "/* a\nb\nc */ d",
         "}{\\cf11 /* a\\par}\n{\\cf11 b\\par}\n{\\cf11 c */}{ d"},
        {"a line comment ends at the line end", "x // c\ny", "x }{\\cf11 // c\\par}\n{y"},
        {"quotes inside a comment are plain", "// \"q\"", "}{\\cf11 // \"q\""},
        {"a string ends at the line end", "\"open\nnext", "\"}{\\cf13 open\\par}\n{next"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(kHead + c.body + kTail, Rtf(c.text)) << c.what;
    // The size goes into \fs as it is, in half-points: 24 is 12 point.
    EXPECT_EQ(kHead.substr(0, kHead.find("\\fs20")) + "\\fs24\\lang1031\\cgrid{" + kTail, Rtf("", 24));
}

TEST(RichEditRtf, LongTextsAndLineEnds)
{
    const std::string braces(20000, '{');
    std::string escaped;
    for (int i = 0; i < 20000; i++)
        escaped += "\\{";
    EXPECT_EQ(kHead + escaped + kTail, Rtf(braces.c_str()));
    // A line feed followed by a carriage return is one line end too, so no blank line appears
    // between d and e.
    EXPECT_EQ("a\r\nb\r\nc\r\nd\r\ne\r\n", ToCrLf("a\rb\nc\r\nd\n\re\n"));
    // 0 leaves the control's own limit in place, as the control test below checks; one character
    // more gives 75537.
    EXPECT_EQ(0, RichEditTextLimit(9998));
    EXPECT_EQ(9999 + 65538, RichEditTextLimit(9999));
}

TEST(RichEditControl, TextLimitStreamingAndIndent)
{
    StartToolkitOnce();
    PFrameWindow window("rich", 4247, WT_TOOL, false, false, 0, 0, 400, 300, false, false);
    PRichEdit edit(&window, window.hwnd, NULL, 733, 0, 0, 380, 280, false, false);
    const LRESULT ownLimit = SendMessageA(edit.hwnd, EM_GETLIMITTEXT, 0, 0);
    edit.SetText(std::string(9998, 'x').c_str(), 20);
    EXPECT_EQ(ownLimit, SendMessageA(edit.hwnd, EM_GETLIMITTEXT, 0, 0));
    edit.SetText(std::string(9999, 'x').c_str(), 20);
    EXPECT_EQ(9999 + 65538, SendMessageA(edit.hwnd, EM_GETLIMITTEXT, 0, 0));

    edit.SetText("a = \"s\" // c", 20);
    char text[64] = "";
    GetWindowTextA(edit.hwnd, text, sizeof text);
    EXPECT_STREQ("a = \"s\" // c", text);
    EXPECT_TRUE(SendMessageA(edit.hwnd, EM_GETMODIFY, 0, 0));

    // A line indented by a tab and a blank gives the next one the same.
    edit.SetText("\t x", 20);
    SendMessageA(edit.hwnd, EM_SETSEL, 3, 3);
    // No message loop turns the key into a character here, so both messages of an Enter are sent
    // by hand.
    SendMessageA(edit.hwnd, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageA(edit.hwnd, WM_CHAR, '\r', 1);
    GetWindowTextA(edit.hwnd, text, sizeof text);
    std::string shown = text;
    // Reduces CR LF to CR, so the comparison holds for either form of line end in the text read
    // back.
    for (std::string::size_type at; (at = shown.find("\r\n")) != std::string::npos;)
        shown.replace(at, 2, "\r");
    EXPECT_EQ("\t x\r\t ", shown);
}

}  // namespace
