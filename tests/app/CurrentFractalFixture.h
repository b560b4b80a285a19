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

    FractalFolder* folder = nullptr;
    FractalFolder* savedFolder = nullptr;
    Fractal* fractal = nullptr;
    FractalTask task;
    PFrameWindow window;
};
