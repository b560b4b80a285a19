// The switches of the 3D window that store their check box in one field of
// the 3D settings and redraw the 3D view under their undo label.
// VIEW3D_SWITCH(id, field, label)
VIEW3D_SWITCH(447, Drawmode, "3D: Drawmode")
VIEW3D_SWITCH(450, Smooth, "3D: Smooth")
VIEW3D_SWITCH(1555, Smooth, "3D: Smooth")
VIEW3D_SWITCH(451, Overlay, "3D: Overlay")
VIEW3D_SWITCH(1474, EnableMaterial, "3D: Material")
VIEW3D_SWITCH(1512, FogEnabled, "3D: Fog")
VIEW3D_SWITCH(1540, LightModelLocalViewer, "Light Model Local Viewer")
VIEW3D_SWITCH(1541, LightModelTwoSide, "Light Model Two Side")
