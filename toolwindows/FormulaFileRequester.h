// The requester of the formula windows that loads or imports formula files
// or a whole folder: the chosen files one by one, or the folder shown when
// no file is chosen, go to the formula loader or the importer.
#pragma once

// load true: loads into the trees ("Load"); false: imports foreign
// formulas ("Import"). Nothing when the user cancels.
void SelectFormulaFiles(bool load);
