// The notices of the document and the calculation that only tool windows
// can answer: a palette change of the fractal the palette editor shows
// goes through the editor, the current fractal's applied palette makes
// the editor's previews, and the parameter page of the current fractal
// shows what re-applying an edited formula changed.
#include "app/HandlerBindings.h"

#include "calc/escapetime/EscapeTime.h"
#include "document/DocumentHooks.h"
#include "toolwindows/PaletteEditorViews.h"
#include "toolwindows/PaletteEditorWindow.h"
#include "toolwindows/ParameterPages.h"

void BindPaletteNotices()
{
    g_PaletteChanged = &ApplyPaletteInOpenEditor;
    g_PaletteApplied = [](const RGBQUAD* table) { BuildPalettePreview(g_PaletteEditor, table, true); };
    g_RefreshParameterPage = &RefreshParameterWindow;
}
