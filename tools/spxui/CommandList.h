// The command table of spxui: the command word, the function that runs it,
// whether a served spxui runs it (its windows are gone when it ends,
// whatever it answers; the others leave tool windows, bindings and
// settings behind and run in a process of their own, and edit --cases
// runs many edits, resetting between them) and its usage line. Add a row
// and a file of this folder for a new command.
SPXUI_COMMAND("placement", RunPlacementCommand, false, "spxui placement [NAME ...]")
SPXUI_COMMAND("frames", RunFramesCommand, false, "spxui frames")
SPXUI_COMMAND("grid", RunGridCommand, true, "spxui grid [--font FACE,POINTS] TABLEFILE")
SPXUI_COMMAND("show", RunShowCommand, false, "spxui show [--font FACE,POINTS] TABLEFILE")
SPXUI_COMMAND("field", RunFieldCommand, true,
              "spxui field real|integer|text MIN MAX DECIMALS [set=X|int=N|type=TEXT|enter|focus|leave|escape ...]")
SPXUI_COMMAND("progress", RunProgressCommand, true, "spxui progress [--no-time] MS:P...")
SPXUI_COMMAND("curve", RunCurveCommand, false,
              "spxui curve [--id N] [--knots X:Y,...] [--current I] [--x A,B] [--y A,B] [--size WxH] [--wrap P] [--offset O] [--mode M] [--show] ACTION...")
SPXUI_COMMAND("chooser", RunChooserCommand, false, "spxui chooser W H [--opacity] [--rgba R,G,B,A] [--wheel OUT] [--show] ACTION...")
SPXUI_COMMAND("timeline", RunTimelineCommand, false, "spxui timeline [--size WxH] [--scale S] [--show] --keys NAME:F,... ACTION...")
SPXUI_COMMAND("rtf", RunRtfCommand, false, "spxui rtf IN OUT [--size N]")
SPXUI_COMMAND("editor", RunEditorCommand, false,
              "spxui editor FILE [--fold-style N] [--line-numbers 0|1] [--caret P | --select A,B] [--fold LINE] [--show]")
SPXUI_COMMAND("layout", RunLayoutCommand, true,
              "spxui layout WINDOW [--type TYPE] [--page N] [--tab ID=N] [--font FACE,POINTS] [--size WxH] [--docked] [--entry FILE NAME [--path DIRS]]")
SPXUI_COMMAND("edit", RunEditCommand, false,
              "spxui edit WINDOW CONTROL VALUE [--type TYPE] [--entry FILE NAME] [--path DIRS] [--keys] [--drag V,V...] [--browse FILE\\ENTRY] [--shift] [--answer yes|no|ok|cancel] [--file PATH] [--refresh] [--formulas FILE] | spxui edit --cases FILE")
SPXUI_COMMAND("preview", RunPreviewCommand, false, "spxui preview IMAGE [--area WxH] [--ppm OUT]")
SPXUI_COMMAND("rows", RunRowsCommand, false, "spxui rows [--entry FILE NAME | --type TYPE]... [--path DIRS]")
