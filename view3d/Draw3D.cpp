// The guarded 3D drawing step the calculation thread runs after a
// fractal's data is complete.
#include "view3d/Draw3D.h"

#include <stdio.h>

#include "calc/escapetime/EscapeTime.h"
#include "document/Fractal.h"
#include "foundation/Guard.h"
#include "foundation/Messages.h"
#include "view3d/GLScene.h"
#include "document/Parameters3D.h"
#include "view3d/SoftwareView.h"

// Picks the height field or the OpenGL renderer by Mode3D inside a guard, then turns a caught
// exception code into an error message posted for the fractal.
void Draw3D(Fractal* f)
{
    if (!f || !f->params3D)
        return;
    DWORD code = Guarded([f] {
        if (f->params3D->Mode3D == 0)
            DrawHeightField(f);
        else
            DrawOpenGL3D(f);
    });
    if (code == 0 || code == EXCEPTION_STOP_THREAD)
        return;
    char where[160], text[400];
    // snprintf cuts the line at 159 characters, so a long name is shortened.
    snprintf(where, sizeof where, "Draw3D Type=%d Name=%s", f->header->Type, f->name);
    g_ExceptionText(text, code);
    PostThreadMessageText(f, where, text, MSG_ERROR);
}
