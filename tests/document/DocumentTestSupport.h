// Shared set-up of the document tests: what start-up prepares before the
// first fractal is made (the default precision of quotients, the compiler's
// tables and templates, the built-in comment template), and the shipped
// formulas.
#pragma once
#include <string>
#include "compiler/CodeTemplate.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/Grammar.h"
#include "document/DocumentSettings.h"
#include "document/FractalFolder.h"
#include "foundation/bignum/Apm.h"
#include "formulas/FormulaLoader.h"
#include "tests/support/TestData.h"

inline void PrepareDocumentModel()
{
    PrepareDocumentEngine();
}

// Loads the formulas the program ships into the formula trees (once): a
// new fractal's formulas and defaults are the program's own.
inline void LoadShippedFormulas()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    std::string folder = SpiralixShippedFolder("Formulas");
    ScanFormulaFolder(folder.c_str(), folder.c_str());
    SetCompilerFormulaPath(folder.c_str());
}

// Makes the fractal the program's current one for the scope, through a bare
// folder of its own; the folder that was current comes back at the end.
class CurrentFractalScope {
public:
    explicit CurrentFractalScope(Fractal* fractal) : saved(CurrentFolder)
    {
        folder.currentFractal = fractal;
        CurrentFolder = &folder;
    }
    ~CurrentFractalScope()
    {
        folder.currentFractal = nullptr;
        CurrentFolder = saved;
    }
    CurrentFractalScope(const CurrentFractalScope&) = delete;
    CurrentFractalScope& operator=(const CurrentFractalScope&) = delete;

private:
    FractalFolder folder;
    FractalFolder* saved;
};
