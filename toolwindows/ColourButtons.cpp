// The colour buttons open the chooser on the colour of the current fractal
// that they edit; the light buttons on the selected light's colour.
#include "toolwindows/ColourButtons.h"

#include <stdint.h>

#include "document/DocumentSettings.h"
#include "document/EscapetimeParameters.h"
#include "document/Fractal.h"
#include "document/FractalFolder.h"
#include "document/QuaternionParameters.h"
#include "document/TypeParameters.h"
#include "compiler/CompileHost.h"
#include "document/Selection.h"
#include "toolwindows/EntryChanged.h"
#include "document/Parameters3D.h"
#include "ui/Control.h"
#include "ui/PopupHolders.h"

namespace {

// A colour's first byte, whether the colour is an array or a field.
template <class C>
const uint8_t* Bytes(const C* colour)
{
    return reinterpret_cast<const uint8_t*>(colour);
}

// The three bytes of a light's colour follow those of the light before.
#define D3(f, member) ((f)->params3D != nullptr ? &(f)->params3D->member : nullptr)
#define D3LIGHT(f, member) ((f)->params3D != nullptr ? &(f)->params3D->member + 3 * g_DimsSelectedLight : nullptr)
#define ESCAPE(f, member) \
    (TypeParameters<EscapetimeParameters>(f) ? Bytes(&TypeParameters<EscapetimeParameters>(f)->member) : nullptr)
#define QUAT(f, member) \
    (TypeParameters<QuaternionParameters>(f) ? Bytes(&TypeParameters<QuaternionParameters>(f)->member) : nullptr)
#define ATTRACTOR(f, member) \
    (TypeParameters<AttractorParameters>(f) ? Bytes(&TypeParameters<AttractorParameters>(f)->member) : nullptr)

const uint8_t* ColourOf(Fractal* f, int id)
{
    switch (id) {
#define COLOUR_BUTTON(id, title, colour) \
    case id:                             \
        return colour;
#include "toolwindows/ColourButtonList.h"
#undef COLOUR_BUTTON
    default:
        return nullptr;
    }
}

const char* TitleOf(int id)
{
    switch (id) {
#define COLOUR_BUTTON(id, title, colour) \
    case id:                             \
        return title;
#include "toolwindows/ColourButtonList.h"
#undef COLOUR_BUTTON
    default:
        return nullptr;
    }
}

#undef D3
#undef D3LIGHT
#undef ESCAPE
#undef QUAT
#undef ATTRACTOR

}  // namespace

bool OpenColourButton(PControl* button)
{
    const int id = button->controlId;
    const char* title = TitleOf(id);
    if (title == nullptr)
        return false;
    Fractal* f = CurrentFractal();
    const uint8_t* rgb = f != nullptr ? ColourOf(f, id) : nullptr;
    if (rgb == nullptr)
        return true;
    // The chooser goes beside the button's window and shows its colour on
    // the button while it changes.
    g_ColorChoosePopup.OpenRgb(f, title, id, rgb, button->GetOwner(), button);
    return true;
}
