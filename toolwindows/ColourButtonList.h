// The colour buttons of the 3D window and the parameter pages: each opens
// the colour chooser with its title on the colour it edits; the chooser
// reports the chosen colour as an entry change under the button's id.
// COLOUR_BUTTON(id, title, colour): colour is an expression of f (the
// current fractal) giving the first of the three bytes, null when the
// fractal has no such colour.
// 3D window (window 400).
COLOUR_BUTTON(434, "Background Color", D3(f, Backgroundred))
COLOUR_BUTTON(435, "Object Color", D3(f, ColorRed))
COLOUR_BUTTON(1480, "Material Specular Color", D3(f, MatSpecularR))
COLOUR_BUTTON(1483, "Material Emission Color", D3(f, MatEmissionR))
COLOUR_BUTTON(1499, "Water Near Color", D3(f, WaterNearColorR))
COLOUR_BUTTON(1500, "Water Far Color", D3(f, WaterFarColorR))
COLOUR_BUTTON(1510, "Sky Zenit Color", D3(f, SkyZenitColorR))
COLOUR_BUTTON(1511, "Sky Horizon Color", D3(f, SkyHorizonColorR))
COLOUR_BUTTON(1517, "Fog Color", D3(f, FogColorR))
COLOUR_BUTTON(1532, "Light Diffuse Color", D3LIGHT(f, Light1DiffuseR))
COLOUR_BUTTON(1533, "Light Ambient Color", D3LIGHT(f, Light1AmbientR))
COLOUR_BUTTON(1534, "Light Specular Color", D3LIGHT(f, Light1SpecularR))
COLOUR_BUTTON(1539, "General Light Ambient Color", D3(f, LightAmbientGenR))
// Escape-time page.
COLOUR_BUTTON(1072, "Solid Color (Inside)", ESCAPE(f, insideColouring.SolidColor))
COLOUR_BUTTON(1079, "Solid Color (Outside)", ESCAPE(f, outsideColouring.SolidColor))
COLOUR_BUTTON(1100, "Solid Color (Transformation)", ESCAPE(f, SolidColorTransformation))
// Quaternion page.
COLOUR_BUTTON(1290, "Solid Color", QUAT(f, SolidColor))
COLOUR_BUTTON(1291, "Solid Color", QUAT(f, BackgroundColor))
COLOUR_BUTTON(1316, "Light Color", QUAT(f, lights.colour[g_QuaternionSelectedLight]))
COLOUR_BUTTON(1319, "Light Specular Color", QUAT(f, lights.specular[g_QuaternionSelectedLight]))
COLOUR_BUTTON(1391, "Fog Color", QUAT(f, FogRed))
// Attractor page.
COLOUR_BUTTON(2433, "Solid Color", ATTRACTOR(f, SolidColor))
COLOUR_BUTTON(2434, "Background Color", ATTRACTOR(f, BackgroundColor))
COLOUR_BUTTON(2455, "Light Color", ATTRACTOR(f, lights.colour[g_AttractorSelectedLight]))
COLOUR_BUTTON(2458, "Light Specular Color", ATTRACTOR(f, lights.specular[g_AttractorSelectedLight]))
