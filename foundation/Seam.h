// The seams through which a lower layer reaches up to the windows and the
// application. A seam is a function slot that app/ binds at start-up; its
// declaration says whether the program must bind it (Required) or what
// serves while nothing is bound (Optional, with its fallback). Callers call
// a slot as a function and never test it.
//
// A table of slots is declared once as an X-macro list:
//
//   #define PLOT_WINDOW_HOOKS(REQUIRED, OPTIONAL)  [a backslash ends each line]
//       /* Repaints rows first..last of the fractal's window. */
//       REQUIRED(invalidate, void(Fractal* f, int first, int last))
//       OPTIONAL(scrollPosition, int(Fractal* f))
//       REQUIRED(dataFolder, const char*(), &NoDataFolder)
//   SEAM_TABLE(PlotWindowHooks, PLOT_WINDOW_HOOKS)
//
// and its one global is defined with SEAM_GLOBAL(PlotWindowHooks,
// g_PlotWindow), which also enters it in the list that CheckSeams walks:
// after the program's own bindings, every required slot of every table must
// be bound, and the completeness test fails naming each one that is not.
// A single slot outside a table is declared Required<Sig> or Optional<Sig,
// fallback> and defined with SEAM_SLOT.
//
// Either kind may name a fallback that serves while nothing is bound (a
// test or a tool); without one, an unbound required slot does nothing,
// answers a value-initialised result and says so once in the debug output
// with its name. The program never reaches that case.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Says once per name, in the debug output, that an unbound slot was called.
void ReportUnboundSeam(const char* name);

// What both kinds of slot share: the bound function, and the call that
// runs Fallback (or does nothing and answers a value-initialised result)
// while nothing is bound. unboundName_ is said in the debug output then,
// when there is no fallback; optional slots leave it null.
template <class Sig, Sig* Fallback>
class SeamSlot;

template <class R, class... A, R (*Fallback)(A...)>
class SeamSlot<R(A...), Fallback> {
public:
    using Function = R (*)(A...);

    R operator()(A... arguments) const
    {
        if (function_ != nullptr)
            return function_(std::forward<A>(arguments)...);
        if constexpr (Fallback != nullptr) {
            return Fallback(std::forward<A>(arguments)...);
        } else {
            if (unboundName_ != nullptr)
                ReportUnboundSeam(unboundName_);
            if constexpr (!std::is_void_v<R>)
                return R();
        }
    }

    // For the completeness check and for tests that save and restore a slot.
    bool IsBound() const { return function_ != nullptr; }
    Function Get() const { return function_; }

protected:
    constexpr SeamSlot(Function function, const char* unboundName) : function_(function), unboundName_(unboundName) {}

    Function function_;
    const char* unboundName_;
};

// A slot the program must bind. Unbound (in a test or a tool), it runs
// Fallback, or does nothing, answers a value-initialised result and says so.
template <class Sig, Sig* Fallback = nullptr>
class Required : public SeamSlot<Sig, Fallback> {
    using Slot = SeamSlot<Sig, Fallback>;

public:
    using typename Slot::Function;

    constexpr Required() : Slot(nullptr, "unnamed seam") {}
    constexpr explicit Required(const char* name) : Slot(nullptr, name) {}
    constexpr Required(Function function) : Slot(function, "unnamed seam") {}

    Required& operator=(Function function)
    {
        this->function_ = function;
        return *this;
    }
};

// A slot the program may leave unbound: Fallback serves then (and when
// null is assigned); a null Fallback does nothing and answers a
// value-initialised result.
template <class Sig, Sig* Fallback = nullptr>
class Optional : public SeamSlot<Sig, Fallback> {
    using Slot = SeamSlot<Sig, Fallback>;

public:
    using typename Slot::Function;

    constexpr Optional() : Slot(nullptr, nullptr) {}
    constexpr explicit Optional(const char*) : Slot(nullptr, nullptr) {}
    constexpr Optional(Function function) : Slot(function, nullptr) {}

    Optional& operator=(Function function)
    {
        this->function_ = function;
        return *this;
    }
};

// ----- Declaring tables

#define SEAM_DECLARE_REQUIRED(name, ...) Required<__VA_ARGS__> name{#name};
#define SEAM_DECLARE_OPTIONAL(name, ...) Optional<__VA_ARGS__> name;
#define SEAM_VISIT_REQUIRED(name, ...) visit(#name, name.IsBound());
#define SEAM_VISIT_OPTIONAL(name, ...)

// The struct of a table: one member per row of LIST, and a walk over the
// required ones for the completeness check.
#define SEAM_TABLE(Type, LIST)                                              \
    struct Type {                                                           \
        LIST(SEAM_DECLARE_REQUIRED, SEAM_DECLARE_OPTIONAL)                  \
        template <class Visit>                                              \
        void VisitRequired(Visit&& visit) const                             \
        {                                                                   \
            LIST(SEAM_VISIT_REQUIRED, SEAM_VISIT_OPTIONAL)                  \
        }                                                                   \
    }

// ----- The list of seams the completeness check walks

class SeamRegistration {
public:
    using Lister = void (*)(std::vector<std::string>& unbound);
    SeamRegistration(Lister lister);
};

// "table.slot" (or the single slot's name) of every required slot that is
// not bound, in the order the seams were entered.
std::vector<std::string> UnboundRequiredSeams();

template <class Table>
void ListUnboundSeams(const char* name, const Table& table, std::vector<std::string>& unbound)
{
    table.VisitRequired([&](const char* slot, bool bound) {
        if (!bound)
            unbound.push_back(std::string(name) + "." + slot);
    });
}

template <class Sig, Sig* Fallback>
void ListUnboundSeams(const char* name, const Required<Sig, Fallback>& slot, std::vector<std::string>& unbound)
{
    if (!slot.IsBound())
        unbound.push_back(name);
}

template <class Sig, Sig* Fallback>
void ListUnboundSeams(const char*, const Optional<Sig, Fallback>&, std::vector<std::string>&)
{
}

#define SEAM_REGISTER_(object)                                                              \
    static const SeamRegistration seamRegistration_##object(                               \
        [](std::vector<std::string>& unbound) { ListUnboundSeams(#object, object, unbound); })

// Defines a table's one global and enters it in the check.
#define SEAM_GLOBAL(Type, object) \
    Type object;                  \
    SEAM_REGISTER_(object)

// Defines a single slot and enters it in the check.
#define SEAM_SLOT(object) \
    decltype(object) object{#object}; \
    SEAM_REGISTER_(object)
