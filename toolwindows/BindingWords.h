// The words of the BIND lines that every family's binding list shares; a
// family's *Bindings.cpp adds the field words of its own blocks, defines
// the hooks its rows name, then reads its table file through the bindings
// view of toolwindows/LayoutViews.h.
#pragma once

#include <stddef.h>

#include "toolwindows/ControlBinding.h"

#define NO_LABEL nullptr
#define NO_SETTING nullptr
#define NO_HOOK nullptr
#define NO_FIELD nullptr
// A row's own hook: a BindingHook named k<name>Hook in the family's file.
#define HOOK(name) &k##name##Hook
// The hook of a push button whose press runs the statement (the fractal
// and the binding are at hand as fractal and binding); nothing is stored.
#define PRESS_HOOK(name, ...)                                                                                  \
    const BindingHook k##name##Hook = {                                                                        \
        #name, [](Fractal* fractal, const ControlBinding& binding, const EntryValue&, int, int) { __VA_ARGS__; }, \
        nullptr}
// The hook of a list whose choice acts (BV_PICK): the statement runs with
// the row chosen as row (the current fractal at hand as fractal); a double
// click does nothing.
#define PICK_HOOK(name, ...)                                                                                  \
    const BindingHook k##name##Hook = {                                                                        \
        #name,                                                                                                 \
        [](Fractal* fractal, const ControlBinding&, const EntryValue& value, int, int) {                      \
            int row = -1;                                                                                      \
            if (PickedRow(value, &row)) {                                                                      \
                __VA_ARGS__;                                                                                   \
            }                                                                                                  \
        },                                                                                                     \
        nullptr}
// The colouring mapping of the types with a formula colouring: a mapping
// chosen again changes nothing, and one leaving None calculates anew
// (the side is the row's commit, inside or outside).
extern const BindingHook kColouringMappingHook;
// The row's value shown as the row without its hook shows it, and stored
// under its conversion with its flags but without the commit: a hook's
// own show and edit add to these. False: nothing was stored.
void ShowPlain(Fractal* f, const ControlBinding& b, PControl* control);
bool StorePlain(Fractal* f, const ControlBinding& b, const EntryValue& value, int record, int recordOnly);
// A switch that changes what the page offers: stored, committed, and the
// page shown again.
extern const BindingHook kPageAgainHook;
// An angle's slider turning a quarter each way: its scale reads -90 0 +90.
extern const BindingHook kTurnSliderHook;
// The formula of an IFS or L-system is a definition of the formula lists,
// kept by name; its box lists them all.
struct NamedFormulas {
    class NodeList* list;
    void (*refresh)();
    class ListNode* (*find)(const char* name);
};
void EditNamedFormula(const NamedFormulas& formulas, Fractal* f, const ControlBinding& b, const EntryValue& value);
void ShowNamedFormula(const NamedFormulas& formulas, Fractal* f, const ControlBinding& b, PControl* control);
// A name typed in a formula editor renames the definition shown, kept
// unique and in name order by the rename; a name the files cannot hold (a
// long one among them) is refused there whole, never cut here.
template <class F, F** current, void (*rename)(F*, const char*)>
void EditEditorName(Fractal*, const ControlBinding&, const EntryValue& value, int, int)
{
    if (*current == nullptr || value.text == nullptr)
        return;
    rename(*current, value.text);
}
// A setting of the program (not of a fractal): a global variable.
#define SETTING(variable) [](Fractal*) -> void* { return &(variable); }
// A field of the fractal's type block (null for fractals of other types).
#define TYPE_FIELD(T, member)                                                            \
    [](Fractal* f) -> void* {                                                            \
        T* block = f != nullptr ? TypeParameters<T>(f) : nullptr;                        \
        return block != nullptr ? static_cast<void*>(&block->member) : nullptr;          \
    }
