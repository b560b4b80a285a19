// The editor's text with its line index and undo history. The line index
// is rebuilt after each change: formula files are small, and one plain
// pass keeps every query exact.
#include "EditorText.h"

#include <algorithm>

#include "SciMessages.h"

EditorText::EditorText() : version(0), sealed(true)
{
    IndexLines();
}

char EditorText::CharAt(int position) const
{
    return position >= 0 && position < Length() ? text[position] : '\0';
}

int EditorText::LineStart(int line) const
{
    if (line < 0)
        return 0;
    if (line >= LineCount())
        return Length();
    return lineStarts[line];
}

int EditorText::LineEnd(int line) const
{
    if (line < 0)
        return 0;
    // The last line never has an end of line: a final CR or LF starts an
    // empty line after it.
    if (line + 1 >= LineCount())
        return Length();
    int end = lineStarts[line + 1];
    if (text[end - 1] == '\n')
        end--;
    if (end > lineStarts[line] && text[end - 1] == '\r')
        end--;
    return end;
}

int EditorText::LineFromPosition(int position) const
{
    if (position <= 0)
        return 0;
    auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), position);
    return (int)(it - lineStarts.begin()) - 1;
}

int EditorText::ClampPosition(int position) const
{
    if (position < 0)
        return 0;
    if (position > Length())
        return Length();
    if (position > 0 && position < Length() && text[position - 1] == '\r' && text[position] == '\n')
        return position - 1;
    return position;
}

void EditorText::IndexLines()
{
    lineStarts.clear();
    lineStarts.push_back(0);
    const int n = Length();
    for (int i = 0; i < n; i++) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= n || text[i + 1] != '\n')))
            lineStarts.push_back(i + 1);
    }
}

void EditorText::RawInsert(int position, const std::string& bytes)
{
    text.insert((size_t)position, bytes);
    styles.insert(styles.begin() + position, bytes.size(), (unsigned char)0);
    IndexLines();
    version++;
}

void EditorText::RawDelete(int position, int length)
{
    text.erase((size_t)position, (size_t)length);
    styles.erase(styles.begin() + position, styles.begin() + position + length);
    IndexLines();
    version++;
}

void EditorText::Insert(int position, const std::string& bytes, bool coalesce)
{
    if (bytes.empty())
        return;
    position = std::max(0, std::min(position, Length()));
    RawInsert(position, bytes);
    redo.clear();
    if (coalesce && !sealed && !undo.empty() && undo.back().size() == 1) {
        Action& last = undo.back().back();
        if (last.inserted && last.position + (int)last.bytes.size() == position) {
            last.bytes += bytes;
            return;
        }
    }
    undo.push_back(Step(1, Action{true, position, bytes}));
    sealed = !coalesce;
}

void EditorText::Delete(int position, int length)
{
    position = std::max(0, std::min(position, Length()));
    length = std::min(length, Length() - position);
    if (length <= 0)
        return;
    Action action{false, position, text.substr((size_t)position, (size_t)length)};
    RawDelete(position, length);
    redo.clear();
    undo.push_back(Step(1, action));
    sealed = true;
}

void EditorText::ReplaceAll(const std::string& bytes)
{
    Step step;
    if (!text.empty())
        step.push_back(Action{false, 0, text});
    if (!bytes.empty())
        step.push_back(Action{true, 0, bytes});
    text.clear();
    styles.clear();
    RawInsert(0, bytes);
    redo.clear();
    if (!step.empty())
        undo.push_back(step);
    sealed = true;
}

void EditorText::ConvertLineEnds(int mode)
{
    const char* eol = mode == SC_EOL_CRLF ? "\r\n" : mode == SC_EOL_CR ? "\r" : "\n";
    std::string converted;
    converted.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                i++;
            converted += eol;
        } else if (text[i] == '\n') {
            converted += eol;
        } else {
            converted += text[i];
        }
    }
    if (converted == text)
        return;
    text.clear();
    styles.clear();
    RawInsert(0, converted);
    // Positions inside the old text no longer hold: the history goes.
    EmptyUndo();
}

void EditorText::Apply(const Action& action, bool forward)
{
    if (action.inserted == forward)
        RawInsert(action.position, action.bytes);
    else
        RawDelete(action.position, (int)action.bytes.size());
}

int EditorText::Undo()
{
    if (undo.empty())
        return -1;
    Step step = undo.back();
    undo.pop_back();
    int caret = 0;
    for (auto it = step.rbegin(); it != step.rend(); ++it) {
        Apply(*it, false);
        caret = it->inserted ? it->position : it->position + (int)it->bytes.size();
    }
    redo.push_back(step);
    sealed = true;
    return caret;
}

int EditorText::Redo()
{
    if (redo.empty())
        return -1;
    Step step = redo.back();
    redo.pop_back();
    int caret = 0;
    for (const Action& action : step) {
        Apply(action, true);
        caret = action.inserted ? action.position + (int)action.bytes.size() : action.position;
    }
    undo.push_back(step);
    sealed = true;
    return caret;
}

void EditorText::EmptyUndo()
{
    undo.clear();
    redo.clear();
    sealed = true;
}
