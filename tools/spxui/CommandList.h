// The command table of spxui: the command word, the function that runs it
// and its usage line. Add a row and a file of this folder for a new command.
SPXUI_COMMAND("placement", RunPlacementCommand, "spxui placement [NAME ...]")
SPXUI_COMMAND("frames", RunFramesCommand, "spxui frames")
SPXUI_COMMAND("grid", RunGridCommand, "spxui grid [--font FACE,POINTS] TABLEFILE")
SPXUI_COMMAND("show", RunShowCommand, "spxui show [--font FACE,POINTS] TABLEFILE")
SPXUI_COMMAND("field", RunFieldCommand,
              "spxui field real|integer|text MIN MAX DECIMALS [set=X|int=N|type=TEXT|enter|focus|leave|escape ...]")
SPXUI_COMMAND("progress", RunProgressCommand, "spxui progress [--no-time] MS:P...")
