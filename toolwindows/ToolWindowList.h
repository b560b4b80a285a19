// The rows of the tool-window table in their fixed order: id, internal
// name, title, help topic, placement record, and whether the row is one of
// the parameter windows that share one slot. (The menu commands that
// open the windows are rows of the application's command list.)
// TOOL_WINDOW(id, name, title, help, placement, shared)
// A fractal type's parameter window is a row of its own, keyed by the type
// code: its folder toolwindows/<room>/ exports the window's row
// g_<room>Window (ParameterPages.h) and its page g_<room>Page; the window
// shares the "Parameters" placement and slot.
// PARAMETER_WINDOW(type code, room, id's name, id, name, title, help)
// An includer defines both macros (document/FractalType.h has the codes).
TOOL_WINDOW(2300, "Download", "Update Formulas", "Update Formulas", "FormulaUpdate", 0)
TOOL_WINDOW(1440, "Tip", "Tip of the Day", "Tip", "Tip", 0)
PARAMETER_WINDOW(FT_ESCAPETIME, EscapeTime, WID_PARM_ESCAPETIME, 1000, "PARM1", "Parameters", "Parameters: Escapetime")
PARAMETER_WINDOW(FT_PLASMA, Plasma, WID_PARM_PLASMA, 550, "", "Parameter Window", "Parameters: Plasma")
PARAMETER_WINDOW(FT_QUATERNION, Quaternion, WID_PARM_QUATERNION, 1200, "", "Parameters", "Parameters: Quaternions")
PARAMETER_WINDOW(FT_ATTRACTOR, Attractor, WID_PARM_ATTRACTOR, 2400, "", "Parameters", "Parameters: Attractor")
PARAMETER_WINDOW(FT_DYNAMICSYSTEM, DynamicSystem, WID_PARM_DYNSYS, 610, "", "Parameter Window", "Parameters: Dynamic System")
TOOL_WINDOW(1150, "LAYERPROP", "Layer Properties", "Parameters: Layered Fractal", "LayerProps", 0)
PARAMETER_WINDOW(FT_IFS, Ifs, WID_PARM_IFS, 880, "", "Parameter Window", "Parameters: IFS")
PARAMETER_WINDOW(FT_LSYSTEM, LSystem, WID_PARM_LSYSTEM, 905, "", "Parameter Window", "Parameters: LSystem")
TOOL_WINDOW(400, "DIMS1", "3D Parameter", "3D Parameters", "Transformation", 0)
TOOL_WINDOW(870, "FRACTALTREE", "Fractal Tree", "Fractal Tree Window", "FractalTree", 0)
TOOL_WINDOW(2000, "PALEDIT", "Palette Editor", "Palette Editor Window", "PaletteEditor", 0)
TOOL_WINDOW(2030, "ALPHAWIN", "Alpha Channel", "Alpha Channel", "Alphachannel", 0)
TOOL_WINDOW(1800, "CompilerWindow", "Fractal Formulas", "Compiler Window", "Fractal Formulas", 0)
TOOL_WINDOW(920, "FormulaIFS", "Formula Editor IFS", "Formula Editor for IFS", "FormulaIFS", 0)
TOOL_WINDOW(1700, "FormulaLSyst", "Formula Editor LSystem", "Formula Editor for LSystems", "FormulaLSystem", 0)
TOOL_WINDOW(460, "Output", "Messages", "Output Window", "Message", 0)
TOOL_WINDOW(470, "Zoom", "Zoom", "Zoom Window", "Zoom", 0)
TOOL_WINDOW(730, "Comment", "Comments", "Comment Window", "Comment", 0)
TOOL_WINDOW(1600, "ColorChoose", "Choose a Color", "", "ColorChoose", 0)
TOOL_WINDOW(1910, "PresetPalettes", "Presets", "", "PresetPalette", 0)
TOOL_WINDOW(2610, "PresetDef", "Presets", "Presets", "PresetDefinition", 0)
TOOL_WINDOW(500, "Anim1", "Animations", "Animation Window", "Animation", 0)
TOOL_WINDOW(2200, "Property", "Options", "Properties for Spiralix", "Options", 0)
TOOL_WINDOW(680, "Sizewindow", "Fractal Size", "Size Window", "Size", 0)
TOOL_WINDOW(660, "Colorcycle", "Colorcycling", "Colorcycling", "Colorcycling", 0)
TOOL_WINDOW(1900, "CompilerFormulas", "Formulas", "", "CompilerFormulas", 0)
TOOL_WINDOW(2700, "RenderJobs", "Render Jobs", "Render Jobs", "Render Jobs", 0)
TOOL_WINDOW(2500, "RenderJob", "Render Job", "Render Jobs", "Render Job", 0)
