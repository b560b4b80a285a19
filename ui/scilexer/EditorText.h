// The text of one editor window: the bytes, the index of line starts, a
// style byte per character and the undo history. Positions are byte
// offsets; a line ends after LF, after CR LF, or after a CR not followed
// by LF. Every change goes through Insert and Delete, which keep the line
// index and the styles in step and record the undo steps.
#pragma once

#include <string>
#include <vector>

class EditorText {
public:
    EditorText();

    const std::string& Text() const { return text; }
    int Length() const { return (int)text.size(); }
    char CharAt(int position) const;

    int LineCount() const { return (int)lineStarts.size(); }
    int LineStart(int line) const;
    // The position just before the line's end of line.
    int LineEnd(int line) const;
    int LineFromPosition(int position) const;
    // Keeps a position inside the text and off the middle of a CR LF.
    int ClampPosition(int position) const;

    // Changes recorded as one undo step each unless coalesced: single
    // characters typed one after the other join the step before.
    void Insert(int position, const std::string& bytes, bool coalesce = false);
    void Delete(int position, int length);
    void ReplaceAll(const std::string& bytes);
    // Every line end becomes the mode's (SC_EOL_*); not recorded for undo:
    // it normalises the text as a whole.
    void ConvertLineEnds(int mode);

    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }
    // Each answers the caret position after the step, -1 when there was none.
    int Undo();
    int Redo();
    void EmptyUndo();
    // Ends coalescing: the next typed character starts a step of its own.
    void SealUndoStep() { sealed = true; }

    std::vector<unsigned char> styles;  // one per character
    // Bumped on every change; the lexer restyles when it differs.
    unsigned version;

private:
    struct Action {
        bool inserted;
        int position;
        std::string bytes;
    };
    typedef std::vector<Action> Step;

    void Apply(const Action& action, bool forward);
    void RawInsert(int position, const std::string& bytes);
    void RawDelete(int position, int length);
    void IndexLines();

    std::string text;
    std::vector<int> lineStarts;
    std::vector<Step> undo;
    std::vector<Step> redo;
    bool sealed;
};
