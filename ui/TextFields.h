// The text fields of the program's windows by kind: an edit control (a
// combo box's edit among them), a rich edit and the formula editor on
// Scintilla. What the user types into one is text there, and Undo, Redo,
// Copy and Paste act on that text. Each kind takes its own messages for
// them: Scintilla knows no EM_REDO, and a plain edit control keeps one
// step, which its undo takes back again, so it has no redo at all.
#pragma once

#include <windows.h>

enum TextFieldKind { TEXT_FIELD_NONE, TEXT_FIELD_EDIT, TEXT_FIELD_RICH_EDIT, TEXT_FIELD_FORMULA_EDITOR };
// The kind of text field a window is, by its class.
TextFieldKind TextFieldOf(HWND window);

enum TextEdit { TEXT_UNDO, TEXT_REDO, TEXT_COPY, TEXT_PASTE };
// Whether the field can make the edit now: undo and redo while it holds a
// step to take back or to make again, copy and paste always.
bool TextFieldCan(HWND field, TextEdit edit);
// Makes the edit in the field where it can.
void EditTextField(HWND field, TextEdit edit);

// Whether the window is an editor opened over a row of a list or a tree to
// rename it in place: Escape there ends the editing with the old name kept.
bool IsInPlaceEditor(HWND window);
