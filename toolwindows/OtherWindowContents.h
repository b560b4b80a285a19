// What the tool windows other than the parameter, 3D and Zoom windows show:
// each refresh fills its window from the current fractal and the program's
// state, and returns at once when its window is not open.
#pragma once

class Fractal;
class PTreeView;

void RefreshTipWindow(Fractal* fractal);
// The palette after an edit of its curves: the open editor draws it again
// (while closed, the fractal takes the new colours) and its fields show the
// selected knots.
void ShowPaletteEdited(Fractal* fractal);
void RefreshOptionsWindow(Fractal* fractal);
// The Options window's page shown.
extern int g_OptionsTab;
void ShowOptionsTab(int n);
// How the Font tab names a font's style: "Bold", "Italic", both joined by
// a plus sign, or "Standard".
const char* OptionsFontStyle(bool bold, bool italic);
// The Options window's font buttons (the GUI font or the small font): the
// font dialog starts at the setting; a chosen font's face,
// size and weight are stored and made, every control-table layout is
// reset and every open tool window is closed and opened again in the new
// font. False when the dialog was cancelled (nothing changes).
bool ChooseOptionsFont(bool guiFont);
// Select All and Select None of the confirmations: the eight at once.
void SetAllConfirmations(bool on);

// The Fractal Tree: every listed folder with its fractals and layers.
void RefreshFractalTree(Fractal* fractal);
// The window's tree view, null while the window is closed.
PTreeView* FractalTreeView();
// The tree's picture of the fractal's type, or -1 (the images of the
// item's level) for a type without one.
int FractalTypeImage(const Fractal* fractal);

// The Comments window of the fractal's base: the page shown (0 text,
// 1 template, 2 credits), then the comment expanded again.
void RefreshCommentWindow(Fractal* fractal);
// The page shown.
extern int g_CommentTab;
void ShowCommentTab(Fractal* fractal, int n);
// The expanded comment alone.
void ShowCommentText(Fractal* fractal);
// True while the template page holds text the user typed that the
// fractal has not taken yet (a page shown from the fractal is not edited).
bool CommentTemplateEdited();
// An edited template page hands its text to its bound row (before the page
// shows another text); nothing when it is not edited.
void CommitEditedCommentTemplate();
// The text (lines ended by CR LF or LF) becomes the base fractal's comment
// template, expanded at once and recorded under label; the page is marked
// unedited.
void TakeCommentTemplate(Fractal* fractal, const char* text, const char* label);
// Insert Default Template (735) and Reset Creditlist (737); false for
// other ids.
bool HandleCommentButton(int id);

// The Fractal Size window: the page shown (0 the fractal, 1 the work area).
void RefreshSizeWindow(Fractal* fractal);
void ShowSizeTab(Fractal* fractal, int n);

// Binds the refreshes to their tool-window rows and tab pages.
void BindOtherWindowContents();
