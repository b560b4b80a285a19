// The Fractal Tree window: every listed folder with its fractals, the
// layers of a layered fractal under it, each fractal with the picture of
// its type. The document keeps the tree in step through the listing hooks
// (an item per new folder or fractal, renames, deletions, the selection),
// which the application binds to the window's tree view.
#include "document/DocumentHooks.h"
#include "document/DocumentSettings.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/Layers.h"
#include "document/Selection.h"
#include "toolwindows/ControlValues.h"
#include "toolwindows/OtherWindowContents.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Toolkit.h"
#include "ui/TreeView.h"
#include "document/FractalKinds.h"

PTreeView* FractalTreeView()
{
    PControl* control = FindControlOfType(WID_FRACTALTREE, CT_TREEVIEW);
    return control != nullptr && control->hwnd != NULL ? static_cast<PTreeView*>(control) : nullptr;
}

int FractalTypeImage(const Fractal* fractal)
{
    const int type = fractal->header != nullptr ? fractal->header->Type : -1;
    return type >= 0 && type < TYPE_PICTURE_COUNT && g_Toolkit.typeBitmaps[type] != NULL ? TI_FIRST_TYPE + type : -1;
}

namespace {

// A fractal's item under its folder, a layer's under its layered fractal,
// which may be a layer itself.
void InsertFolderItems(PTreeView* tree, FractalFolder* folder, ListNode* previousFolder)
{
    tree->InsertItem(folder, nullptr, previousFolder, TREE_FOLDER, folder->Kind(), -1);
    Fractal* base = nullptr;
    ListNode* previous = nullptr;
    for (ListNode* n = folder->fractals.GetHead(); n != nullptr; n = n->next) {
        Fractal* fractal = static_cast<Fractal*>(n);
        if (fractal->kind == NODE_KIND_LAYER && base != nullptr) {
            Fractal* layered = fractal->baseFractal != nullptr ? fractal->baseFractal : base;
            tree->InsertItem(fractal, layered, PreviousSiblingLayer(fractal, layered), TREE_THIRD, fractal->kind,
                             FractalTypeImage(fractal));
            continue;
        }
        tree->InsertItem(fractal, folder, previous, TREE_CHILD, fractal->kind, FractalTypeImage(fractal));
        previous = base = fractal;
    }
    if (folder->treeExpanded || folder == CurrentFolder)
        tree->Expand(folder);
    for (ListNode* n = folder->fractals.GetHead(); n != nullptr; n = n->next) {
        Fractal* fractal = static_cast<Fractal*>(n);
        if (fractal->treeExpanded && IsLayered(fractal))
            tree->Expand(fractal);
    }
}

}  // namespace

void RefreshFractalTree(Fractal*)
{
    PTreeView* tree = FractalTreeView();
    if (tree == nullptr)
        return;
    tree->DeleteAll();
    // DeleteAll leaves the nodes their old handles: clear them, so that no
    // insertion places an item behind one that is gone.
    for (ListNode* f = FolderList.GetHead(); f != nullptr; f = f->next) {
        f->data = nullptr;
        for (ListNode* n = static_cast<FractalFolder*>(f)->fractals.GetHead(); n != nullptr; n = n->next)
            n->data = nullptr;
    }
    ListNode* previous = nullptr;
    for (ListNode* f = FolderList.GetHead(); f != nullptr; f = f->next) {
        FractalFolder* folder = static_cast<FractalFolder*>(f);
        if (!folder->IsListed())
            continue;
        InsertFolderItems(tree, folder, previous);
        previous = folder;
    }
    Fractal* current = CurrentFractal();
    if (current != nullptr && current->data != nullptr)
        tree->SelectItem(current);
    else if (CurrentFolder != nullptr && CurrentFolder->data != nullptr)
        tree->SelectItem(CurrentFolder);
}
