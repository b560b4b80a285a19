// What the tests that open real tool windows share: the toolkit, the
// document engine, a GUI font of 7 x 13 pixel characters for the
// font-unit sizes (set before any placement record loads), the window
// layouts and a main frame that owns the tool windows. And the popups
// made as the program makes them.
#pragma once

#include <gtest/gtest.h>

#include "document/DocumentSettings.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/PopupHolders.h"
#include "ui/Toolkit.h"
#include "ui/UiHandlers.h"

inline void StartToolWindowEnvironment()
{
    StartToolkitOnce();
    PrepareDocumentEngine();
    GuiFont()->averageCharWidth = 7;
    GuiFont()->charHeight = 13;
    ASSERT_TRUE(BuildWindowLayouts());
    g_Toolkit.mainFrame = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, true, false);
}

inline void EndToolWindowEnvironment()
{
    delete g_Toolkit.mainFrame;
    g_Toolkit.mainFrame = nullptr;
}

// While it lives, the toolkit makes popups (the colour chooser) through
// the tool-window manager, owned by a main frame (one of its own when
// there is none); the chooser is closed when it goes.
class ManagedPopups {
public:
    ManagedPopups() : saved_(g_UiHandlers)
    {
        g_UiHandlers.CreateToolWindowById = &CreateToolWindowById;
        g_UiHandlers.DestroyToolWindowById = &DestroyToolWindowById;
        g_UiHandlers.ControlTableOfWindow = &ControlTableOfToolWindow;
        g_UiHandlers.DescriptorOfWindow = &DescriptorOfToolWindow;
        if (g_Toolkit.mainFrame == nullptr) {
            ownFrame_ = new PFrameWindow("main", WID_MAIN, WT_MAIN, true, false, 0, 0, 640, 480, false, false);
            g_Toolkit.mainFrame = ownFrame_;
        }
    }
    ~ManagedPopups()
    {
        g_ColorChoosePopup.Close();
        g_UiHandlers = saved_;
        if (ownFrame_ != nullptr) {
            g_Toolkit.mainFrame = nullptr;
            delete ownFrame_;
        }
    }
    ManagedPopups(const ManagedPopups&) = delete;
    ManagedPopups& operator=(const ManagedPopups&) = delete;

private:
    UiHandlers saved_;
    PFrameWindow* ownFrame_ = nullptr;
};
