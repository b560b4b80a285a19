// The command table of spxui: the command word, the function that runs it
// and its usage line. Add a row and a file of this folder for a new command.
SPXUI_COMMAND("placement", RunPlacementCommand, "spxui placement [NAME ...]")
SPXUI_COMMAND("frames", RunFramesCommand, "spxui frames")
