// The per-pixel routine's tests share this: a windowless escape-time
// fractal with a task whose formulas are compiled into one main data block
// as a calculation compiles them, assembled, and run point by point.
#pragma once

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "document/FractalTask.h"
#include "calc/escapetime/PixelRoutine.h"
#include "calc/escapetime/PredefinedVariables.h"
#include "compiler/CodeTemplate.h"
#include "compiler/FormulaCompiler.h"
#include "compiler/FormulaRun.h"
#include "compiler/FormulaSymbol.h"
#include "compiler/ParameterTransfer.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/TypeParameters.h"
#include "foundation/Buffers.h"

class PixelRoutineFixture : public ::testing::Test {
protected:
    PixelRoutineFixture() : fractal(FT_ESCAPETIME, 0)
    {
        fixupTemplates();   // compiled code reaches the runtime constants
        fractal.header->Width = 64;
        fractal.header->Height = 48;
        block = TypeParameters<EscapetimeParameters>(&fractal);
        block->SetCorners(-2.5, 1.5, 1.5, -1.5);
        block->MaxIter = 100;
        block->inside.holder->SetSource(nullptr);
        block->outside.holder->SetSource(nullptr);
        task.fractal = &fractal;
    }
    ~PixelRoutineFixture() override
    {
        ForgetParameters();
        DeleteAllNodes(&formula);
        DeleteAllNodes(&outside);
        DeleteAllNodes(&inside);
        delete task.codeBuffer;
        delete task.varBlock;
        g_PixelRoutineHandOver = true;
        g_PixelRoutineStoreEachStep = false;
    }

    // Compiles text in the holder with the running offsets and keeps its
    // pieces; false (with a failure) when it does not compile. Parameters
    // take their defaults: a first compile makes them known, the second
    // gets their values as a calculation hands them over.
    bool Compile(FormulaHolder* holder, const char* text, const char* name, NodeList* pieces,
                 bool mustCompile = true)
    {
        holder->SetSource(text);
        FormulaCompiler* c = holder->compiler;
        bool ok = c->compile(holder->text, top, bottom, nullptr, nullptr, &fractal, name, SK_PLANE, nullptr, false,
                             false);
        if (ok && (c->symbols.Count() || c->funcParameters.Count())) {
            NodeList* values = new NodeList();
            NodeList* functions = new NodeList();
            DefaultParameterValues(c, values, functions);
            parameterLists.push_back(values);
            parameterLists.push_back(functions);
            parameterOwners.push_back(c);
            c->freeResults();
            ok = c->compile(holder->text, top, bottom, values, functions, &fractal, name, SK_PLANE, nullptr, false,
                            false);
        }
        if (!ok) {
            holder->word = -1;
            EXPECT_FALSE(mustCompile) << name << " does not compile";
            return false;
        }
        holder->word = 1;
        top = c->dataTop;
        bottom = c->dataBottom;
        c->takeFunctions(pieces);
        compiled.push_back(c);
        return true;
    }

    // The main block with every compiled value and the predefined values.
    void MakeBlock()
    {
        task.varBlock = new AlignedBuffer(top + 3000, -bottom + 3000);
        for (FormulaCompiler* c : compiled) {
            AlignedBuffer* own = c->dataBlock;
            c->dataBlock = task.varBlock;
            c->storeSymbolValues();
            c->dataBlock = own;
        }
        // The parameter values as a calculation writes them.
        for (size_t k = 0; k < parameterLists.size(); k += 2)
            storeParameterValues(Base(), parameterLists[k], &parameterOwners[k / 2]->symbols, &fractal, 1, nullptr,
                                 false, false);
        BindPredefinedVariables(&fractal, block, Base(), nullptr);
    }

    // Assembles with or without the register hand-over (handOver), its
    // stores made where the pieces make them or only where read
    // (storeEachStep).
    void Assemble(int oldz = 0, int lastsqr = 0, int numiter = 0)
    {
        const int32_t usage[2] = {lastsqr, numiter};
        g_PixelRoutineHandOver = handOver;
        g_PixelRoutineStoreEachStep = storeEachStep;
        bool assembled = AssemblePixelRoutine(&task, block, oldz, usage, &formula, &outside, &inside);
        g_PixelRoutineHandOver = true;
        g_PixelRoutineStoreEachStep = false;
        ASSERT_TRUE(assembled);
    }

    void ForgetParameters()
    {
        for (NodeList* list : parameterLists) {
            DeleteAllNodes(list);
            delete list;
        }
        parameterLists.clear();
        parameterOwners.clear();
    }

    // Drops the compiled formulas and the block for a new compile.
    void Restart()
    {
        ForgetParameters();
        DeleteAllNodes(&formula);
        DeleteAllNodes(&outside);
        DeleteAllNodes(&inside);
        compiled.clear();
        top = 0;
        bottom = -128;
        delete task.varBlock;
        task.varBlock = nullptr;
        block->inside.holder->SetSource(nullptr);
        block->outside.holder->SetSource(nullptr);
    }

    void Prepare(const char* text, const char* name)
    {
        ASSERT_NE('\0', text[0]) << "no text for " << name;
        strcpy(block->iteration.entryName, name);
        Compile(block->iteration.holder, text, name, &formula);
        MakeBlock();
    }

    uint8_t* Base() const { return task.varBlock->GetBase(); }
    const uint8_t* Code() const { return static_cast<const uint8_t*>(task.codeBuffer->GetData()); }
    FormulaFunction* Piece(NodeList* list, const char* name) const { return findFunction(list, name); }

    // Runs the routine for the point from the x87's initial state;
    // periodicity off unless slots are given. The routine must leave the
    // x87 stack empty.
    uint32_t Run(double re, double im, uint32_t budget, const PeriodicitySlots* slots = nullptr,
                 uint16_t* status = nullptr)
    {
        SetRuntimeExtended(Base(), RT_PIXEL, re);
        SetRuntimeExtended(Base(), RT_PIXEL + 16, im);
        PeriodicitySlots off = {0, 0, 0, 0, 0.0f};
        WritePeriodicitySlots(Base(), slots ? *slots : off);
        uint16_t word = 0;
        __asm__ volatile("fninit" : : : "memory");
        uint32_t remaining = CallPixelRoutine(Code(), Base(), budget, &word);
        if (expectEmptyStack) {
            EXPECT_EQ(0xFFFF, X87Tags()) << "the routine left values on the x87 stack";
        }
        if (status)
            *status = word;
        return remaining;
    }

    // The x87 tag word: FFFFh when every register is empty.
    static uint16_t X87Tags()
    {
        uint16_t environment[14];
        __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment) : : "memory");
        return environment[4];
    }

    Fractal fractal;
    FractalTask task;
    EscapetimeParameters* block;
    NodeList formula, outside, inside;
    std::vector<FormulaCompiler*> compiled;
    int top = 0, bottom = -128;
    bool handOver = true;
    bool storeEachStep = false;
    bool expectEmptyStack = true;
    std::vector<NodeList*> parameterLists;   // the parameter values handed to the compiles, two a compile
    std::vector<FormulaCompiler*> parameterOwners;
};
