// A current 120 x 80 escape-time fractal in a listed folder, with a task
// whose window object (no window) is what the fractal-window input and the
// menu commands act on.
#pragma once

#include <gtest/gtest.h>

#include "document/FractalTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "ui/FrameWindow.h"

class CurrentFractalFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFolder = CurrentFolder;
        folder = new FractalFolder("C:\\Test", "Current.par", FOLDER_PARAMETERS, true, false);
        fractal = new Fractal(FT_ESCAPETIME, 0);
        fractal->header->Width = 120;
        fractal->header->Height = 80;
        folder->AddFractal(fractal, false);
        folder->currentFractal = fractal;
        CurrentFolder = folder;
        window.windowId = WID_FRACTAL;
        task.window = &window;
        task.fractal = fractal;
        fractal->task = &task;
    }
    void TearDown() override
    {
        fractal->task = nullptr;
        task.window = nullptr;
        DeleteFolder(folder, false, false);
        CurrentFolder = savedFolder;
    }

    // A fractal of type of the fixture's size in the folder, made the
    // current one with the fixture's task (the fixture's fractal lends it
    // until GiveTaskBack).
    Fractal* LendTaskTo(int type)
    {
        Fractal* other = new Fractal(type, 0);
        other->header->Width = fractal->header->Width;
        other->header->Height = fractal->header->Height;
        folder->AddFractal(other, false);
        folder->currentFractal = other;
        fractal->task = nullptr;
        other->task = &task;
        task.fractal = other;
        return other;
    }
    void GiveTaskBack(Fractal* other)
    {
        other->task = nullptr;
        fractal->task = &task;
        task.fractal = fractal;
        folder->currentFractal = fractal;
    }

    FractalFolder* folder = nullptr;
    FractalFolder* savedFolder = nullptr;
    Fractal* fractal = nullptr;
    FractalTask task;
    PFrameWindow window;
};
