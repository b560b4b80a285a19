// A current fractal of a chosen type with a recording task (its thread
// writes down every command, new Thread( in RecordingTask.cpp), and a
// hidden parameter window whose real controls the request handlers read:
// number fields and editable combo boxes made by id. A control bound in the
// layout tables is edited as the toolkit reports it: with its value, to
// the binder.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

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
#include "toolwindows/ControlBinding.h"
#include "toolwindows/Layouts.h"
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
        ASSERT_TRUE(BuildWindowLayouts());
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

    // The first bound table row with this id, null when no bound row has it.
    static const ControlDescriptor* BoundRowOfId(int id)
    {
        for (int i = 0; i < LayoutTableCount(); i++)
            for (const ControlDescriptor* row = LayoutTableAt(i)->table; row->type != 0; row++)
                if (row->id == id && row->binding != nullptr)
                    return row;
        return nullptr;
    }
    // The binding of that row.
    static const ControlBinding* BindingOfId(int id)
    {
        const ControlDescriptor* row = BoundRowOfId(id);
        return row != nullptr ? row->binding : nullptr;
    }
    // The edit of the bound control with this id, for the current fractal.
    static void EditBound(int id, const EntryValue& value, int record = 1, int recordOnly = 0)
    {
        const ControlBinding* binding = BindingOfId(id);
        ASSERT_NE(nullptr, binding) << id;
        EditBinding(CurrentFractal(), *binding, value, record, recordOnly);
    }
    // What the controls report: a number field its number and text, an
    // editable combo box its text, a selection box the index and item
    // chosen, a check box its state.
    static EntryValue Typed(const char* text)
    {
        EntryValue v;
        v.source = REPORTED_NUMBER;
        v.number = atof(text);
        v.text = text;
        return v;
    }
    static EntryValue TypedText(const char* text)
    {
        EntryValue v;
        v.source = REPORTED_TEXT;
        v.text = text;
        return v;
    }
    static EntryValue Chosen(int index, const char* item)
    {
        EntryValue v;
        v.source = REPORTED_CHOICE;
        v.number = index;
        v.text = item;
        return v;
    }
    static EntryValue Checked(bool on)
    {
        EntryValue v;
        v.source = REPORTED_NUMBER;
        v.number = on ? 1 : 0;
        return v;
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
