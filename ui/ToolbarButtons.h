// The toolbar's button table, in its fixed order (the row number is the
// index): name, command id, image and tooltip. An image below 100 is one of
// the common controls' standard small colour images; OWN_IMAGE(k) is the
// k-th of the program's own ten images (bitmap 28005).
// TOOLBAR_BUTTON(name, command, image, tooltip)
TOOLBAR_BUTTON("New", 212, 6, "Opens a window to let you choose a new fractal type")
TOOLBAR_BUTTON("Open", 213, 7, "Click to open a file (type will be recognized automatically)")
TOOLBAR_BUTTON("Save", 214, 8, "Saves the current parameters to a file")
TOOLBAR_BUTTON("SaveAll", 218, OWN_IMAGE(0), "Saves all parameters in the current folder to a file")
TOOLBAR_BUTTON("Print", 215, 14, "Prints the current image (if it has been calculated)")
TOOLBAR_BUTTON("Copy", 216, 1, "Copy - not implemented")
TOOLBAR_BUTTON("Calculate", 206, OWN_IMAGE(1), "Calculates the current fractal")
TOOLBAR_BUTTON("StopPic", 220, OWN_IMAGE(2), "Closes the window where the fractal is drawn")
TOOLBAR_BUTTON("DeletePic", 207, OWN_IMAGE(5), "Deletes the current parameter set")
TOOLBAR_BUTTON("Size", 219, OWN_IMAGE(7), "Opens the size window")
TOOLBAR_BUTTON("Undo", 210, 3, "Undo the previous operation")
TOOLBAR_BUTTON("Redo", 211, 4, "Redo the previously undone operation")
TOOLBAR_BUTTON("Stop", 741, OWN_IMAGE(8), "Pause the current fractal calculation")
TOOLBAR_BUTTON("Resume", 742, OWN_IMAGE(6), "Resumes the current fractal calculation")
TOOLBAR_BUTTON("DefValues", 743, OWN_IMAGE(4), "Restores the default values for the current fractal")
TOOLBAR_BUTTON("Clone", 740, OWN_IMAGE(3), "Clones the current fractal")
TOOLBAR_BUTTON("Presets", 744, OWN_IMAGE(9), "Opens the preset palette window")
