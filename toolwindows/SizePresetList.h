// The preset sizes of the Fractal Size window: the radio button of the
// picture's page, the one of the work area's page, width, height.
// SIZE_PRESET(pictureId, workAreaId, width, height)
SIZE_PRESET(690, 708, 160, 120)
SIZE_PRESET(681, 699, 320, 200)
SIZE_PRESET(691, 709, 320, 240)
SIZE_PRESET(682, 700, 320, 256)
SIZE_PRESET(688, 706, 480, 360)
SIZE_PRESET(683, 701, 640, 480)
SIZE_PRESET(684, 702, 800, 600)
SIZE_PRESET(685, 703, 1024, 768)
SIZE_PRESET(692, 710, 1280, 960)
SIZE_PRESET(686, 704, 1280, 1024)
SIZE_PRESET(687, 705, 1600, 1200)
