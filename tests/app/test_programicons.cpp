// The icons of Spiralix.exe: every icon group (window icons, tree pictures)
// must own the images it names. Icon images are numbered per compiled
// resource script, so two scripts with icons linked side by side give groups
// that name the same image numbers, and the linker keeps only one of each:
// a window or tree item then shows another icon's picture.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/app/ProgramResources.h"

namespace {

#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD imageId;
};
struct GroupIconHeader
{
    WORD reserved, type, count;
};
#pragma pack(pop)

BOOL CALLBACK CollectGroup(HMODULE, LPCSTR, LPSTR name, LONG_PTR list)
{
    reinterpret_cast<std::vector<LPSTR> *>(list)->push_back(name);
    return TRUE;
}

} // namespace

TEST(ProgramIcons, EveryIconGroupOwnsImagesOfItsOwnSize)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE(program, nullptr);
    std::vector<LPSTR> groups;
    EnumResourceNamesA(program, RT_GROUP_ICON, CollectGroup, (LONG_PTR)&groups);
    ASSERT_GE(groups.size(), 5u);  // main, child, tool, two tree pictures at least

    std::map<WORD, int> owners;
    for (LPSTR name : groups) {
        HRSRC found = FindResourceA(program, name, RT_GROUP_ICON);
        ASSERT_NE(found, nullptr);
        auto *header = (const GroupIconHeader *)LockResource(LoadResource(program, found));
        auto *entries = (const GroupIconEntry *)(header + 1);
        for (int i = 0; i < header->count; ++i) {
            const GroupIconEntry &entry = entries[i];
            ++owners[entry.imageId];
            HRSRC image = FindResourceA(program, MAKEINTRESOURCEA(entry.imageId), RT_ICON);
            ASSERT_NE(image, nullptr) << "group " << (UINT_PTR)name << " image " << entry.imageId;
            EXPECT_EQ(SizeofResource(program, image), entry.bytes)
                << "group " << (UINT_PTR)name << " image " << entry.imageId;
            auto *bitmap = (const BITMAPINFOHEADER *)LockResource(LoadResource(program, image));
            if (bitmap->biSize == sizeof(BITMAPINFOHEADER)) {
                EXPECT_EQ(bitmap->biWidth, entry.width ? entry.width : 256)
                    << "group " << (UINT_PTR)name << " image " << entry.imageId;
            }
        }
    }
    for (const auto &owner : owners)
        EXPECT_EQ(owner.second, 1) << "icon image " << owner.first << " is named by several groups";
    FreeLibrary(program);
}
