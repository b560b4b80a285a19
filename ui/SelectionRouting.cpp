// Routing of selection changes to the request handlers.
#include "ui/SelectionRouting.h"

#include "ui/UiHandlers.h"
#include "ui/widgets/Timeline.h"

void OnSelectionChanged(PFrameWindow* window, int controlId, int index)
{
    if (PTimeline* timeline = TimelineOfScaleCombo(window, controlId)) {
        timeline->OnScaleChanged();
        return;
    }
    g_UiHandlers.ListBoxSelected(controlId, index);
}
