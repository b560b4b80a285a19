// What the tests that open real tool windows share: the toolkit, the
// document engine, a GUI font of 7 x 13 pixel characters for the
// font-unit sizes (set before any placement record loads), the window
// layouts and a main frame that owns the tool windows.
#pragma once

#include <gtest/gtest.h>

#include "document/DocumentSettings.h"
#include "tests/ui/UiTestSupport.h"
#include "toolwindows/Layouts.h"
#include "toolwindows/ToolWindows.h"
#include "ui/Font.h"
#include "ui/FrameWindow.h"
#include "ui/Toolkit.h"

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
