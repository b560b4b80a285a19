// The status-bar hints and the keys the menus show: every key a menu item
// shows after a tab is in the accelerator table with that item's command,
// and the table has no key that no menu shows; hints are found by kind.
// Every picture button of the tool windows finds its picture in the
// program.
#include <gtest/gtest.h>

#include <windows.h>
#include <string.h>

#include <map>
#include <string>

#include "app/ControlHints.h"
#include "app/MenuCommands.h"
#include "tests/app/ProgramResources.h"
#include "toolwindows/Layouts.h"
#include "ui/Control.h"
#include "ui/PanelBuilder.h"

namespace {

// Checks the hint tables, the accelerators and the tool window pictures against each other and
// against the program's resources. The hint test looks texts up by id and kind. The key test
// gathers the keys of two menus into one map, using ParseKey and CollectMenuKeys, and compares
// that map with the accelerator table. The picture test walks the layout tables and loads the
// picture of each bitmap button.
TEST(ControlHints, EachKindHasItsOwnTableAndNoHintIsEmpty)
{
    struct Case {
        int id, kind;
        const char* text;
    } const cases[] = {
        {CMD_NEW_PROJECT, 1, "Creates a new folder in which you can store fractals"},
        {CMD_NEW_ANIMATION, 1, "Creates a new animation in which you can store key frames"},
        {CMD_LOAD, 1, "Loads a parameter file"},
        {CMD_DELETE_FOLDER, 1, "Deletes a project"},
        {CMD_OPTIONS, 1, "Opens the options of Spiralix"},  // the last row
        {212, 2, "Creates a new default Escapetime fractal."},
        {743, 2, "Restores the default values for the current type/subtype combination"},
        {212, 1, ""},
        {CMD_NEW_PROJECT, 2, ""},
        {CMD_CLEAR_MESSAGES, 1, ""},
        {0, 1, ""},
        {CMD_NEW_PROJECT, 3, ""},
    };
    // Id 212 has a text under kind 2 but gives "" under kind 1, so the kind really selects the
    // table. EXPECT_STREQ tells "" from a null pointer, so a failed lookup must return an empty
    // string.
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, ControlHintText(c.id, c.kind)) << c.id << " kind " << c.kind;
}

// The key a menu text shows after its tab, in the accelerator's terms.
struct Key {
    bool control;
    int virtualKey;
    bool operator<(const Key& o) const
    {
        // Orders keys without Ctrl before those with it, then by key code, so that S and Ctrl+S
        // stay separate entries in the map.
        return control != o.control ? control < o.control : virtualKey < o.virtualKey;
    }
};

// Turns "Ctrl+S" into control and 'S', and "F12" into VK_F1 + 12 - 1, which is VK_F12. A single
// character stands for itself, because the virtual key codes of capital letters and digits equal
// their ASCII codes. Other texts return false.
bool ParseKey(const char* text, Key* key)
{
    key->control = _strnicmp(text, "Ctrl+", 5) == 0;
    if (key->control)
        text += 5;
    if (strcmp(text, "Esc") == 0)
        key->virtualKey = VK_ESCAPE;
    else if (text[0] == 'F' && text[1] >= '1' && text[1] <= '9')
        key->virtualKey = VK_F1 + atoi(text + 1) - 1;
    else if (text[0] != '\0' && text[1] == '\0')
        key->virtualKey = text[0];
    else
        return false;
    return true;
}

// Goes down into submenus and records the command of each item that shows a key. A key met twice
// keeps the later item's command. The result goes out through the pointer because ASSERT_TRUE
// needs a function that returns void.
void CollectMenuKeys(HMENU menu, std::map<Key, int>* keys)
{
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        if (HMENU sub = GetSubMenu(menu, i)) {
            CollectMenuKeys(sub, keys);
            continue;
        }
        char text[200] = "";
        GetMenuStringA(menu, i, text, sizeof(text), MF_BYPOSITION);
        const char* tab = strchr(text, '\t');
        // Separators and items without a key have no tab in their text.
        if (tab == nullptr)
            continue;
        Key key;
        ASSERT_TRUE(ParseKey(tab + 1, &key)) << text;
        (*keys)[key] = (int)GetMenuItemID(menu, i);
    }
}

TEST(MenuKeys, TheAcceleratorsAreTheKeysTheMenusShow)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE((HMODULE)NULL, program);
    std::map<Key, int> shown;
    for (int menuId : {100, 29500}) {
        HMENU menu = LoadMenuA(program, MAKEINTRESOURCEA(menuId));
        ASSERT_NE((HMENU)NULL, menu) << menuId;
        CollectMenuKeys(menu, &shown);
        DestroyMenu(menu);
    }
    const std::vector<ACCEL> entries = ProgramAccelerators(program);
    ASSERT_FALSE(entries.empty());
    const int count = (int)entries.size();
    // Together with the lookups below, equal counts show that no menu key is missing from the
    // table, provided the table repeats no key.
    EXPECT_EQ((int)shown.size(), count);
    for (int i = 0; i < count; i++) {
        const Key key = {(entries[i].fVirt & FCONTROL) != 0, entries[i].key};
        auto item = shown.find(key);
        // This must stop the test, since the next line dereferences the iterator.
        ASSERT_NE(shown.end(), item) << "key " << entries[i].key << " is in no menu text";
        // The accelerator's command goes through MenuItemOfKey first, so it need not be the menu
        // item's id itself.
        EXPECT_EQ(item->second, MenuItemOfKey(entries[i].cmd)) << "key " << entries[i].key;
    }
    FreeLibrary(program);
}

TEST(ToolWindowPictures, EveryPictureButtonFindsItsPicture)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE((HMODULE)NULL, program);
    int buttons = 0;
    for (int i = 0; i < LayoutTableCount(); i++) {
        const LayoutTable* table = LayoutTableAt(i);
        // A row of type 0 ends each table.
        for (const ControlDescriptor* row = table->table; row->type != 0; row++) {
            if (row->type != CT_BITMAPBUTTON)
                continue;
            buttons++;
            HBITMAP bitmap = LoadBitmapA(program, MAKEINTRESOURCEA(row->secondId));
            // The id may name a bitmap or an icon; the icon is tried only when no bitmap loads.
            HICON icon = bitmap == NULL ? LoadIconA(program, MAKEINTRESOURCEA(row->secondId)) : NULL;
            EXPECT_TRUE(bitmap != NULL || icon != NULL) << table->name << " button " << row->id << " picture "
                                                        << row->secondId;
            // The bitmap belongs to the caller and must be deleted, while LoadIconA returns a
            // shared icon that must not be destroyed.
            if (bitmap != NULL)
                DeleteObject(bitmap);
        }
    }
    // Without this count the loop would pass even if it met no buttons at all.
    EXPECT_GT(buttons, 20) << "the palette editor's, the lights' and the adjustment buttons";
    // The lights switched off show a picture of their own.
    EXPECT_TRUE(LoadBitmapA(program, MAKEINTRESOURCEA(28017)) != NULL);
    FreeLibrary(program);
}

}  // namespace
