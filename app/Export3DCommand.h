// The 3D export command of the Export menu.
#pragma once

class Fractal;

// The requester, the worker beside the progress dialog and the report of
// its code; nothing without a task, without the 3D flag or for attractors.
// A 3D setting its entry gave beyond its range (a grid of 0 points), still
// at the limit stored instead, is named in a box and nothing is written.
void ExportFractalObject(Fractal* fractal);
// The menu command: its three notices (not a 3D type, no 3D transform, not
// calculated), else ExportFractalObject.
void Export3DCommand(Fractal* fractal);
