// The button handlers of the tool-window families, asked in this order by
// HandleButtonRequest: each answers true for the ids of its windows and
// false for every other id. One row per family; the handler lives in the
// family's own file.
// BUTTON_HANDLER(function)
BUTTON_HANDLER(HandleRenderJobButton)
BUTTON_HANDLER(HandleDownloadButton)
BUTTON_HANDLER(HandlePresetButton)
BUTTON_HANDLER(HandleSearchPathButton)
BUTTON_HANDLER(HandleCompilerButton)
BUTTON_HANDLER(HandleFormulaEditorButton)
BUTTON_HANDLER(HandleFormulaBrowserButton)
BUTTON_HANDLER(HandleColourCyclingButton)
BUTTON_HANDLER(HandlePaletteButton)
BUTTON_HANDLER(HandlePageButton)
BUTTON_HANDLER(HandleTextureButton)
BUTTON_HANDLER(HandleLayerButton)
BUTTON_HANDLER(HandleFormulaHelpButton)
BUTTON_HANDLER(HandleClippingLightButton)
BUTTON_HANDLER(HandleTreeButton)
BUTTON_HANDLER(HandleCommentButton)
BUTTON_HANDLER(HandleGradientColourButton)
