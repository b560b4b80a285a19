// A current fractal of a chosen type with a recording task (its thread
// writes down every command, new Thread( in RecordingTask.cpp), and a
// hidden parameter window whose real controls the request handlers read:
// number fields and editable combo boxes made by id.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/task/RecordingTask.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Undo.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/RequestRouting.h"
#include "toolwindows/ToolWindows.h"
#include "ui/FrameWindow.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/NumberEdit.h"

class EditingFixture : public testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        PrepareDocumentModel();
        savedFolder = CurrentFolder;
        savedUndo = g_UndoSteps;
        g_UndoSteps = 50;
        savedWindow = g_ParameterWindow;
        window = new PFrameWindow("Parameters", WID_PARM_ESCAPETIME, WT_TOOL, true, false, 0, 0, 600, 400, false, false);
        g_ParameterWindow = window;
        folder = new FractalFolder("C:\\Test", "Editing.par", FOLDER_PARAMETERS, false, false);
        CurrentFolder = folder;
    }
    void TearDown() override
    {
        for (Fractal* f : fractals) {
            FreeRecordingTask(f);
            UnlinkFromFolder(f);
            delete f;
        }
        controls.clear();
        g_ParameterWindow = savedWindow;
        delete window;
        delete folder;
        CurrentFolder = savedFolder;
        g_UndoSteps = savedUndo;
    }

    // A fractal of the type with a recording task, current in the folder.
    Fractal* Make(int type, int dims = 0)
    {
        Fractal* f = new Fractal(type, 0);
        f->header->Width = 16;
        f->header->Height = 12;
        f->header->Dims = dims;
        folder->AddFractal(f, false);
        folder->currentFractal = f;
        EXPECT_TRUE(AttachRecordingTask(f));
        fractals.push_back(f);
        AddUndoStep(f, "start");
        TakeRecordedCommands(f);
        return f;
    }

    // A number field (limits wide open) showing text.
    PNumberEdit* Field(int id, const char* text)
    {
        PNumberEdit* field = new PNumberEdit(window, window->hwnd, nullptr, id, 0, 0, 0, 80, 20, -1e300, 1e300,
                                             NK_REAL, -15);
        field->SetText(text);
        controls.emplace_back(field);
        return field;
    }
    // An editable combo box showing text.
    PComboBox* Combo(int id, const char* text)
    {
        PComboBox* box = new PComboBox(window, window->hwnd, nullptr, id, 0, 0, 80, 200, CBS_DROPDOWN);
        box->SetText(text);
        controls.emplace_back(box);
        return box;
    }

    // A check box showing on.
    PCheckBox* Box(int id, bool on)
    {
        PCheckBox* box = new PCheckBox(window, window->hwnd, "", id, 0, 0, 20, 20, 0);
        box->SetCheck(on);
        controls.emplace_back(box);
        return box;
    }

    // Whether the task was sent command since the last look (the recorded
    // commands are taken).
    static bool Sent(Fractal* f, int command)
    {
        for (int c : TakeRecordedCommands(f))
            if (c == command)
                return true;
        return false;
    }

    static std::string LastUndo(Fractal* f)
    {
        ListNode* last = f->undoSteps.GetTail();
        return last != nullptr ? last->name : "";
    }

    std::vector<Fractal*> fractals;
    std::vector<std::unique_ptr<PControl>> controls;
    FractalFolder* folder = nullptr;
    FractalFolder* savedFolder = nullptr;
    PFrameWindow* window = nullptr;
    PFrameWindow* savedWindow = nullptr;
    int savedUndo = 0;
};
