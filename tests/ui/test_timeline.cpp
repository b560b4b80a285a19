// The animation timeline: the scroll range, frame positions that skip
// layer keys, a drag that never brings a key closer than one frame to the
// one before, the keys that walk the key list (layer keys included), the
// palette toggle, Delete, the scale combo box, a thumb position beyond
// 16 bits that does not jump, and the labels of keys a frame or two apart,
// which stand apart where their rows would overlap.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "tests/ui/UiTestSupport.h"
#include "document/Fractal.h"
#include "ui/FrameWindow.h"
#include "ui/SelectionRouting.h"
#include "ui/controls/ComboBox.h"
#include "ui/widgets/Timeline.h"

namespace {

std::vector<std::string> g_events;

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartToolkitOnce();
        saved = g_UiHandlers;
        g_events.clear();
        g_UiHandlers.TimelineKeySelected = [](int id, NodeList*, Fractal* key) {
            g_events.push_back(std::to_string(id) + " " + (key != nullptr ? key->name : "-"));
        };
        g_UiHandlers.ButtonClicked = [](int id) { g_events.push_back("button " + std::to_string(id)); };
        window = new PFrameWindow("timeline", 4244, WT_TOOL, false, false, 0, 0, 400, 500, false, false);
        timeline = new PTimeline(window, window->hwnd, "Timeline", 503, 502, 505, 10, 10, 300, 400);
    }
    void TearDown() override
    {
        delete window;  // deletes its timelines
        keys.DeleteAllNodes();
        g_UiHandlers = saved;
    }
    Fractal* Key(const char* name, double frames, bool layer = false)
    {
        Fractal* key = new Fractal();
        key->SetName(name);
        key->key = frames;
        if (layer)
            key->kind = NODE_KIND_LAYER;
        keys.Append(key);
        timeline->SetAnimation(&keys);
        timeline->UpdateScrollRange(-1);
        return key;
    }
    SCROLLINFO Range() const
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(timeline->hwnd, SB_VERT, &info);
        return info;
    }
    // The middle of a key's text box, in the timeline's client pixels.
    POINT TextOf(const Fractal* key) const
    {
        const RECT r = timeline->GetKeyRow(key).text;
        return POINT{r.left + 20, (r.top + r.bottom) / 2};
    }
    void Mouse(UINT message, POINT at) { SendMessageA(timeline->hwnd, message, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
    void Press(WPARAM key) { SendMessageA(timeline->hwnd, WM_KEYDOWN, key, 1); }

    UiHandlers saved;
    NodeList keys;
    PFrameWindow* window = nullptr;
    PTimeline* timeline = nullptr;
};

TEST_F(TimelineTest, ScrollRangeAndPositions)
{
    timeline->combo->SetCurSel(0);  // "1"
    OnSelectionChanged(window, 505, 0);
    EXPECT_EQ(1, timeline->pixelsPerFrame);
    Key("a", 10);
    Fractal* layer = Key("a-layer", 99, true);
    Fractal* b = Key("b", 1000.7);
    SCROLLINFO range = Range();
    EXPECT_EQ(-20, range.nMin);
    EXPECT_EQ(1050, range.nMax);
    EXPECT_EQ(1000, timeline->GetKeyframeOffset(b)) << "frames are truncated, the first key's and layers' count not";
    EXPECT_EQ(0, timeline->GetKeyframeOffset(layer));
    timeline->UpdateScrollRange(2000);
    EXPECT_EQ(2000, Range().nMax);
}

// Dragging a key above the one before stops at one frame; the first key
// changes only its own count, which moves nothing.
TEST_F(TimelineTest, DragKeepsAtLeastOneFrame)
{
    Fractal* a = Key("a", 10);
    Fractal* b = Key("b", 12);
    Fractal* c = Key("c", 5);
    POINT at = TextOf(c);
    Mouse(WM_LBUTTONDOWN, at);
    EXPECT_EQ(c, timeline->selected);
    EXPECT_EQ((std::vector<std::string>{"503 c"}), g_events);
    Mouse(WM_MOUSEMOVE, POINT{at.x, at.y + 4 * timeline->pixelsPerFrame});
    const double moved = c->key;
    Mouse(WM_MOUSEMOVE, POINT{at.x, at.y + 8 * timeline->pixelsPerFrame});
    EXPECT_EQ(moved + 4, c->key) << "a frame per step of the scale";
    Mouse(WM_MOUSEMOVE, POINT{at.x, at.y - 300});
    Mouse(WM_LBUTTONUP, POINT{at.x, at.y - 300});
    EXPECT_EQ(1, c->key);
    EXPECT_EQ(13, timeline->GetKeyframeOffset(c));

    at = TextOf(a);
    Mouse(WM_LBUTTONDOWN, at);
    Mouse(WM_MOUSEMOVE, POINT{at.x, at.y + 3 * timeline->pixelsPerFrame});
    Mouse(WM_LBUTTONUP, POINT{at.x, at.y + 3 * timeline->pixelsPerFrame});
    EXPECT_GT(a->key, 10);
    EXPECT_EQ(12, timeline->GetKeyframeOffset(b));
}

// Home and End take the first and last node of the key list, a layer key
// too; Up and Down step through the list; Space and a click on the icon
// flip the palette flag; Delete asks for button 509.
TEST_F(TimelineTest, KeysWalkTheKeyList)
{
    Fractal* a = Key("a", 10);
    Key("b", 12);
    Fractal* layer = Key("b-layer", 0, true);
    Press(VK_END);
    EXPECT_EQ(layer, timeline->selected);
    Press(VK_UP);
    Press(VK_HOME);
    Press(VK_DOWN);
    EXPECT_EQ((std::vector<std::string>{"503 b-layer", "503 b", "503 a", "503 b"}), g_events);
    Press(VK_SPACE);
    EXPECT_EQ(1, timeline->selected->paletteKey);
    const RECT toggle = timeline->GetRowGeometry(0).toggle;
    Mouse(WM_LBUTTONDOWN, POINT{toggle.left + 2, toggle.top + 2});
    Mouse(WM_LBUTTONUP, POINT{toggle.left + 2, toggle.top + 2});
    EXPECT_EQ(1, a->paletteKey);
    g_events.clear();
    Press(VK_DELETE);
    EXPECT_EQ((std::vector<std::string>{"button 509"}), g_events);
}

// Keys at frames 0, 1, 2 and 4, at every scale: no two
// labels (text boxes, bands) intersect, each lies in the window from the
// list's top, the marker stays at the key's frame on the ruler, and a
// press on a label takes its key, whose frame does not move until the
// pointer does.
TEST_F(TimelineTest, LabelsOfNearKeysStayApart)
{
    std::vector<Fractal*> placed = {Key("K", 10), Key("K", 1), Key("K", 1), Key("K", 2)};
    const char* const scales[] = {"1", "2", "4", "6", "8"};
    for (int s = 0; s < 5; s++) {
        SCOPED_TRACE(std::string("scale ") + scales[s]);
        timeline->combo->SetCurSel(s);
        OnSelectionChanged(window, 505, 0);
        timeline->ScrollTo(Range().nMin);
        const auto rows = timeline->KeyRows();
        ASSERT_EQ(placed.size(), rows.size());
        // Right and bottom are inclusive.
        auto meet = [](RECT a, RECT b) {
            RECT both;
            a.right++, a.bottom++, b.right++, b.bottom++;
            return IntersectRect(&both, &a, &b) != FALSE;
        };
        for (size_t i = 0; i < rows.size(); i++) {
            const TimelineRow& row = rows[i].second;
            EXPECT_EQ(placed[i], rows[i].first);
            EXPECT_EQ(timeline->GetRowGeometry(timeline->GetKeyframeOffset(placed[i])).marker.top, row.marker.top)
                << "key " << i << "'s marker left its frame";
            EXPECT_TRUE(row.text.left >= 0 && row.text.top >= 0 && row.text.right < timeline->clientWidth &&
                        row.text.bottom < timeline->clientHeight)
                << "key " << i << "'s label leaves the window";
            for (size_t j = i + 1; j < rows.size(); j++) {
                EXPECT_FALSE(meet(row.text, rows[j].second.text)) << "labels " << i << " and " << j << " overlap";
                EXPECT_FALSE(meet(row.band, rows[j].second.band)) << "bands " << i << " and " << j << " overlap";
            }
        }
        for (size_t i = 0; i < placed.size(); i++) {
            const POINT at = TextOf(placed[i]);
            const double frames = placed[i]->key;
            Mouse(WM_LBUTTONDOWN, at);
            Mouse(WM_MOUSEMOVE, at);
            Mouse(WM_LBUTTONUP, at);
            EXPECT_EQ(placed[i], timeline->selected) << "a press on label " << i;
            EXPECT_EQ(frames, placed[i]->key) << "a press on label " << i << " moved its key";
        }
    }
}

// A long animation: the thumb's position beyond 65535 is taken whole (the
// 16 bits of the message would make the view jump back).
TEST_F(TimelineTest, ThumbPositionsBeyondSixteenBits)
{
    Key("a", 10);
    Key("b", 20000);
    ASSERT_GT(Range().nMax, 100000);
    timeline->SetScrollPos(70000);
    SendMessageA(timeline->hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70000 & 0xFFFF), 0);
    EXPECT_EQ(70000, timeline->GetScrollPos());
    SendMessageA(timeline->hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(70001, timeline->GetScrollPos());
}

}  // namespace
