// The IFS and L-system formula windows: their refreshes (what they show is
// FormulaListWindow's), their file requesters, and their buttons.
#pragma once

#include <string>
#include <vector>

class Fractal;

void RefreshIfsFormulaWindow(Fractal* fractal);
void RefreshLSystemFormulaWindow(Fractal* fractal);

// The requesters of formula files (kind FORMULA_KIND_IFS or the L-system
// kind): the files to load, false when none was chosen; the file to save
// to, false when the user cancelled.
bool ChooseFormulaFilesToOpen(int kind, std::vector<std::string>* paths);
bool ChooseFormulaFileToSave(int kind, const char* title, bool confirmOverwrite, std::string* path);

// The new formula of Add: "Basic" (IFS: one identity map, chosen always).
class IfsFormula;
class LSystemFormula;
IfsFormula* NewBasicIfsFormula();
LSystemFormula* NewBasicLSystemFormula();
// A copy named "Copy of " + the name (cut to 63 characters) with copies of
// every map (its thirteen texts, compiled) or rule.
IfsFormula* CopyIfsFormula(const IfsFormula* formula);
LSystemFormula* CopyLSystemFormula(const LSystemFormula* formula);

// The buttons of both windows (920-926, 943, 1701-1706, 1712); false for
// every other id.
bool HandleFormulaEditorButton(int id);
