// The image commands of the File menu: "Export Image..." saves the current
// fractal's picture as PNG, JPEG or BMP (the file type chosen in the save
// dialog decides, never the typed extension), "Import Image..." and the
// general load command load a PNG or JPEG with its embedded parameters as
// an image fractal linked to the fractal of those parameters. Both run the
// image worker (files/image/ImageWorkers.h) behind the progress dialog and
// show its error code as a message box.
#pragma once

class Fractal;

// The open and save dialogs of images, set up once (titles, filters, the
// picture folder, the save dialog's "&Options" template and its hook).
void PrepareImageRequesters();

// Saves the fractal's image; nothing for a fractal without task. A fractal
// showing a finished 3D view asks whether to save that.
void SaveFractalImage(Fractal* fractal);
// Loads an image: path null asks with the open dialog (0 when cancelled),
// and the fractal takes the chosen file's name; with a path the fractal is
// named name. Exactly one image fractal stays after a load, none after an
// error or an abort. 1 when the command ran.
int LoadFractalImage(const char* path, const char* name);

// The box a worker's error code gives (nothing for 0), for saves and loads;
// true when a save's box was shown.
bool ShowImageSaveError(int code, const char* path);
void ShowImageLoadError(int code, const char* name);
