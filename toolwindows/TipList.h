// The tips of the Tip of the Day window, in the order Next steps through
// them: the help page its link opens and the text.
// TIP(helpPage, text)
TIP("Parameters: Escapetime", "F2 shows or hides the parameter window of the current fractal. Its tabs hold every value of the fractal type; a change recalculates the picture at once.")
TIP("Fractalwindow", "Shift+drag draws a rectangle on the picture; a double click zooms into it. A drag without Shift moves the picture. The zoom factors of the mouse wheel and of the double clicks are set on the Fractal tab of the Options window.")
TIP("Undo", "Every change of a fractal can be taken back: the Edit menu names the step that Undo will undo.")
TIP("Size Window", "The Fractal Size window gives the picture one of the usual sizes with one click, or any size typed below the presets.")
TIP("Palette Editor Window", "The Palette Editor shapes the colours with three curves. Click a curve to add a knot, drag it to move it; the colour model chooses what the curves mean.")
TIP("Comment Window", "The comment of a fractal is made from its template: words in brackets such as [calctime] are replaced by the fractal's values.")
TIP("Fractal Tree Window", "The Fractal Tree lists the folders and their fractals. Drag a fractal onto another folder to move it there.")
TIP("Compiler Window", "Write your own formulas in the Fractal Formulas window; Compile checks them and lists any errors in the Messages window.")
