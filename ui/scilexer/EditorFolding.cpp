// Styling on demand and the fold blocks: the lexer restyles the whole text
// when it changed since the last pass; a contracted header hides its block
// (the lines after it whose fold level is deeper, with the blank lines among
// and, with "fold.compact", after them).
#include "Editor.h"

namespace {

bool PropertyOn(const std::map<std::string, std::string>& properties, const char* name)
{
    auto found = properties.find(name);
    return found != properties.end() && found->second != "" && found->second != "0";
}

}  // namespace

void Editor::EnsureStyled()
{
    if (styledVersion == text.version)
        return;
    styledVersion = text.version;
    if (lexer == SCLEX_CPP)
        StyleCText(text.Text(), words, text.styles);
    else
        text.styles.assign((size_t)text.Length(), (unsigned char)0);
    if (lexer == SCLEX_CPP && PropertyOn(properties, "fold"))
        FoldCText(text, PropertyOn(properties, "fold.comment"), PropertyOn(properties, "fold.compact"),
                  foldLevels);
    else
        foldLevels.assign((size_t)text.LineCount(), SC_FOLDLEVELBASE);
    if (expanded.size() != (size_t)text.LineCount())
        expanded.resize((size_t)text.LineCount(), (char)1);
    displayDirty = true;
}

bool Editor::IsFoldHeader(int line)
{
    EnsureStyled();
    return line >= 0 && line < (int)foldLevels.size() && (foldLevels[line] & SC_FOLDLEVELHEADERFLAG) != 0;
}

int Editor::LastChildOf(int line)
{
    EnsureStyled();
    const int count = (int)foldLevels.size();
    if (line < 0 || line >= count)
        return line;
    const int level = foldLevels[line] & SC_FOLDLEVELNUMBERMASK;
    int last = line + 1;
    while (last < count && ((foldLevels[last] & SC_FOLDLEVELWHITEFLAG) ||
                            (foldLevels[last] & SC_FOLDLEVELNUMBERMASK) > level))
        last++;
    return last - 1;
}

void Editor::ToggleFold(int line)
{
    if (!IsFoldHeader(line))
        return;
    expanded[line] = !expanded[line];
    displayDirty = true;
    // The caret may not hide in a contracted block: it moves to the header.
    const int caretLine = text.LineFromPosition(caret);
    if (!expanded[line] && caretLine > line && caretLine <= LastChildOf(line))
        SetSelection(text.LineStart(line), text.LineStart(line), false);
    UpdateScrollBars();
    InvalidateRect(hwnd, NULL, FALSE);
}

const std::vector<int>& Editor::DisplayLines()
{
    EnsureStyled();
    if (!displayDirty)
        return displayLines;
    displayDirty = false;
    displayLines.clear();
    const int count = text.LineCount();
    for (int line = 0; line < count;) {
        displayLines.push_back(line);
        if (IsFoldHeader(line) && !expanded[line])
            line = LastChildOf(line) + 1;
        else
            line++;
    }
    if (topDisplay >= (int)displayLines.size())
        topDisplay = (int)displayLines.size() - 1;
    if (topDisplay < 0)
        topDisplay = 0;
    return displayLines;
}

int Editor::DisplayIndexOf(int line)
{
    const std::vector<int>& shown = DisplayLines();
    int index = 0;
    while (index + 1 < (int)shown.size() && shown[index + 1] <= line)
        index++;
    return index;
}

bool Editor::IsLineVisible(int line)
{
    const std::vector<int>& shown = DisplayLines();
    for (int l : shown)
        if (l == line)
            return true;
    return false;
}
