// The icons of Spiralix.exe: every icon group (window icons, tree pictures)
// must own the images it names. Icon images are numbered per compiled
// resource script, so two scripts with icons linked side by side give groups
// that name the same image numbers, and the linker keeps only one of each:
// a window or tree item then shows another icon's picture. Its finish
// sound: the WAVE resource the calculation's end plays. And its pictures.
#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include <map>
#include <vector>

#include "app/Application.h"
#include "calc/task/TaskHooks.h"
#include "document/FractalType.h"
#include "tests/app/ProgramResources.h"
#include "ui/PaintedPanels.h"
#include "ui/Toolkit.h"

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

// The sound a long calculation ends with is in the program, as the resource
// the finish sound plays, and winmm's own reader takes it for a short PCM
// wave (the reader PlaySound uses; there is no sound device here to play it).
TEST(ProgramSound, TheFinishSoundIsAShortWaveResource)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE(program, nullptr);
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(FINISH_SOUND_RESOURCE), "WAVE");
    ASSERT_NE(found, nullptr) << "no WAVE resource " << FINISH_SOUND_RESOURCE;
    const DWORD size = SizeofResource(program, found);
    EXPECT_LT(size, 20000u) << "a chime, not a recording";
    void* data = LockResource(LoadResource(program, found));
    ASSERT_NE(data, nullptr);

    MMIOINFO memory = {};
    memory.fccIOProc = FOURCC_MEM;
    memory.pchBuffer = static_cast<HPSTR>(data);
    memory.cchBuffer = (LONG)size;
    HMMIO wave = mmioOpenA(NULL, &memory, MMIO_READ);
    ASSERT_NE(wave, nullptr);
    MMCKINFO riff = {}, format = {}, samples = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(wave, &riff, NULL, MMIO_FINDRIFF));
    format.ckid = mmioFOURCC('f', 'm', 't', ' ');
    ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(wave, &format, &riff, MMIO_FINDCHUNK));
    PCMWAVEFORMAT pcm = {};
    ASSERT_EQ((LONG)sizeof pcm, mmioRead(wave, reinterpret_cast<HPSTR>(&pcm), sizeof pcm));
    mmioAscend(wave, &format, 0);
    samples.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(MMSYSERR_NOERROR, mmioDescend(wave, &samples, &riff, MMIO_FINDCHUNK));
    mmioClose(wave, 0);
    EXPECT_EQ(WAVE_FORMAT_PCM, pcm.wf.wFormatTag);
    ASSERT_GT(pcm.wf.nAvgBytesPerSec, 0u);
    const double seconds = (double)samples.cksize / pcm.wf.nAvgBytesPerSec;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.0);
    FreeLibrary(program);
}

// The pictures the program draws from its own resources: each loads from
// Spiralix.exe at the size its drawing code copies and keeps its colours (a
// missing one left an empty band above every tip and a preset menu of plain
// text); the tip's logo and help link reach the toolkit that paints them;
// and every fractal type the program makes has a picture of its own in the
// tree.
TEST(ProgramPictures, EveryPictureLoadsAtItsSizeInColour)
{
    HMODULE program = LoadProgramResources();
    ASSERT_NE(program, nullptr);
    const ToolkitState savedToolkit = g_Toolkit;
    PApplication app(program);
    app.LoadBitmaps();
    const struct {
        int id, width, height;
    } cases[] = {
        {LOGO_BITMAP, 154, 48}, {LINK_BITMAP, 85, 26}, {28073, 27, 23},
        {28074, 20, 20},        {28075, 20, 20},       {FULL_PRESET_PICTURE, 16, 16},
    };
    for (const auto& c : cases) {
        HBITMAP bitmap = app.InterfaceBitmap(c.id);
        ASSERT_NE(bitmap, nullptr) << c.id;
        BITMAP info = {};
        ASSERT_NE(0, GetObjectA(bitmap, sizeof info, &info)) << c.id;
        EXPECT_EQ(c.width, info.bmWidth) << c.id;
        EXPECT_EQ(c.height, info.bmHeight) << c.id;
        EXPECT_GE(info.bmBitsPixel, 24) << c.id << " lost its colours";
    }
    EXPECT_EQ(app.InterfaceBitmap(LOGO_BITMAP), g_Toolkit.logoBitmap);
    EXPECT_EQ(app.InterfaceBitmap(LINK_BITMAP), g_Toolkit.linkBitmap);

    // The menu blends the full-preset picture: clear at its corners, solid
    // in its first tile (rows bottom-up).
    DIBSECTION full = {};
    ASSERT_EQ((int)sizeof full, GetObjectA(app.InterfaceBitmap(FULL_PRESET_PICTURE), sizeof full, &full));
    ASSERT_EQ(32, full.dsBm.bmBitsPixel);
    const BYTE* pixels = static_cast<const BYTE*>(full.dsBm.bmBits);
    auto alpha = [&](int x, int y) { return pixels[((15 - y) * 16 + x) * 4 + 3]; };
    EXPECT_EQ(0, alpha(0, 0));
    EXPECT_EQ(0, alpha(15, 15));
    EXPECT_EQ(255, alpha(3, 4));

    std::map<std::vector<BYTE>, int> drawings;
    const int made[] = {
#define KIND_CODE(code, ...) code,
        FRACTAL_KINDS(KIND_CODE)
#undef KIND_CODE
    };
    for (int type : made) {
        HBITMAP picture = (HBITMAP)LoadImageA(program, MAKEINTRESOURCEA(TYPE_PICTURE_FIRST + type), IMAGE_BITMAP, 0,
                                              0, LR_CREATEDIBSECTION);
        ASSERT_NE(picture, nullptr) << type;
        DIBSECTION dib = {};
        ASSERT_EQ((int)sizeof dib, GetObjectA(picture, sizeof dib, &dib)) << type;
        EXPECT_EQ(16, dib.dsBm.bmWidth) << type;
        EXPECT_EQ(16, dib.dsBm.bmHeight) << type;
        const BYTE* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
        const auto kept = drawings.emplace(std::vector<BYTE>(bits, bits + dib.dsBm.bmWidthBytes * 16), type);
        EXPECT_TRUE(kept.second) << "type " << type << " looks like type " << kept.first->second;
        DeleteObject(picture);
    }
    app.DeleteMemoryDC();
    g_Toolkit = savedToolkit;
    FreeLibrary(program);
}
