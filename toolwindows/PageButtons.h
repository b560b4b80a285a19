// The work the parameter pages' list and colouring buttons share, whether
// a bound row's hook or a page's own button asks for it. The caller shows
// the page again and records the change.
#pragma once

class Fractal;
class FormulaInstance;
class NodeList;
struct FormulaSlot;

// The selected transformation deleted from its list; false (nothing done)
// without one in the list.
bool RemoveTransformation(Fractal* fractal, NodeList& list, FormulaInstance* selected);
// The selected transformation one place up or down; false without one, or
// at the end it would move past.
bool MoveTransformation(Fractal* fractal, NodeList& list, FormulaInstance* selected, bool up);
// A colouring slot emptied: an escape-time colouring goes, a quaternion's
// or an attractor's falls back to the default colouring formula. The
// calculation stops first.
void RemoveColouringFormula(Fractal* fractal, FormulaSlot& slot);
// A colouring slot emptied as above, the page shown again and the change
// recorded (null: nothing done).
void RemoveColouringAndRecord(Fractal* fractal, FormulaSlot* slot);
// A section header folds or unfolds its part of the page.
void ToggleSection(class PControl* header);
