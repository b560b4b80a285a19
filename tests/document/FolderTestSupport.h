// Shared set-up of the folder, selection and layer tests: recorders bound
// to the listing and clipboard hooks, a fixture that empties
// FolderList after each test, and a check of a folder list's own links.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Selection.h"
#include "tests/document/DocumentTestSupport.h"

// What the hooks were told: combo-box entries, tree items, captions and
// tool-window refreshes.
struct HookRecorder {
    std::vector<std::string> combo[2];   // 0: fractals (204), 1: folders (205)
    // -2 is neither an index nor the customary -1 for no selection, so a test can tell that
    // comboSelect was not called.
    int comboSelection[2] = {-2, -2};
    // What treeExists answers; a test sets it to true to play a program with an open tree.
    bool tree = false;
    std::vector<std::string> treeInserts;   // "name<parent"
    std::vector<std::string> treeDeletes;
    std::string title;
    std::vector<int> toolWindows;
    // Kept apart from the text, so that an empty clipboard text differs from none at all, for
    // which the hook returns null.
    bool clipboardSet = false;
    std::string clipboard;

    // The hooks capture nothing, so they find their recorder through this one static pointer. One
    // recorder can be installed at a time.
    static HookRecorder*& Current()
    {
        static HookRecorder* current = nullptr;
        return current;
    }
    // Any box other than FOLDER_LISTING lands in slot 0.
    static int Slot(int box) { return box == FOLDER_LISTING ? 1 : 0; }

    void Install()
    {
        Current() = this;
        // Starts from an empty set, so hooks not assigned below stay unset.
        g_Listings = ListingHooks{};
        g_Listings.comboReset = [](int c) { Current()->combo[Slot(c)].clear(); };
        g_Listings.comboAdd = [](int c, const char* t) { Current()->combo[Slot(c)].push_back(t); };
        g_Listings.comboSelect = [](int c, int i) { Current()->comboSelection[Slot(c)] = i; };
        g_Listings.treeExists = []() { return Current()->tree; };
        // The node's own address stands in for a tree item: data is non-null from here until
        // treeDelete clears it.
        g_Listings.treeInsert = [](ListNode* n, ListNode* parent, ListNode*, int, int, int) {
            Current()->treeInserts.push_back(std::string(n->name) + "<" + (parent ? parent->name : ""));
            n->data = n;
        };
        g_Listings.treeDelete = [](ListNode* n) {
            Current()->treeDeletes.push_back(n->name);
            n->data = nullptr;
        };
        g_Listings.setWindowTitle = [](PFrameWindow*, const char* t) { Current()->title = t; };
        g_Listings.updateToolWindow = [](int id) { Current()->toolWindows.push_back(id); };
        // Hands out a copy made by _strdup, which has to be released with free.
        g_ClipboardText = []() -> char* {
            HookRecorder* r = Current();
            return r->clipboardSet ? _strdup(r->clipboard.c_str()) : nullptr;
        };
    }
    void Uninstall()
    {
        // The hooks go first, because they dereference Current() without a check.
        g_Listings = ListingHooks{};
        g_ClipboardText = nullptr;
        Current() = nullptr;
    }
};

// The names of a folder's fractals in list order, "|"-joined, after
// checking the list's links both ways and its count.
inline std::string FolderOrder(FractalFolder* folder)
{
    std::string names;
    int count = 0;
    ListNode* previous = nullptr;
    for (ListNode* n = folder->fractals.GetHead(); n; n = n->next) {
        EXPECT_EQ(previous, n->prev) << n->name;
        EXPECT_EQ(folder, static_cast<Fractal*>(n)->folder) << n->name;
        EXPECT_TRUE(IsLiveFractal(n)) << "dangling node in the folder";
        if (!IsLiveFractal(n))
            break;
        names += (count++ ? "|" : "") + std::string(n->name);
        previous = n;
    }
    // previous is now the last node, or null for an empty folder, whose tail must then be null
    // too.
    EXPECT_EQ(previous, folder->fractals.GetTail());
    EXPECT_EQ(count, folder->fractals.Count());
    return names;
}

class FolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        PrepareDocumentModel();
        hooks.Install();
    }
    void TearDown() override
    {
        // Ends only because DeleteFolder takes the folder off the list. The hooks are still
        // installed meanwhile, so whatever the deletions report reaches the recorder.
        while (ListNode* head = FolderList.GetHead())
            DeleteFolder(static_cast<FractalFolder*>(head), false, false);
        CurrentFolder = nullptr;
        ParameterPickActive = 0;
        ParameterPickFractal = nullptr;
        hooks.Uninstall();
    }
    // TearDown deletes what FolderList holds; a folder outside that list is the test's own to
    // delete.
    FractalFolder* NewFolder(const char* name, int kind = FOLDER_PARAMETERS, bool listed = true)
    {
        return new FractalFolder("C:\\params", name, kind, true, listed);
    }
    // The new fractal is in no folder yet; the test has to put it into one or delete it.
    static Fractal* Named(const char* name, int type = FT_PLASMA)
    {
        Fractal* f = new Fractal(type, 0);
        f->SetName(name);
        return f;
    }

    // GoogleTest builds a new fixture for each test, so the recordings start out empty.
    HookRecorder hooks;
};
