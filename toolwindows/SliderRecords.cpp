// The number-slider records of the layout tables. The angle and distance
// sliders move around the value the field holds (the thumb returns to the
// middle) and show three value labels the pages fill in; counts of any size
// move by magnitude; the rest spread the field's limits over the bar.
#include "toolwindows/LayoutTables.h"

namespace {

// Any non-null pointer asks for the three value labels.
const int kWithLabels = 1;

}  // namespace

// {slider style, labels, mode, span, decimals, log scale, log curvature[, moves from present]}
const NumberSliderRecord kAreaAngleSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 45, 4, 0, 0};
const NumberSliderRecord kTurnSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 90, 2, 0, 0};
const NumberSliderRecord kDistanceSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 50, 2, 0, 0};
const NumberSliderRecord kObserverTurnSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 90, 2, 0, 0, 1};
const NumberSliderRecord kObserverDistanceSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 50, 2, 0, 0, 1};
const NumberSliderRecord kLightHorizontalSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 90, 2, 0, 0};
const NumberSliderRecord kLightVerticalSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 45, 2, 0, 0};
const NumberSliderRecord kIterationSlider = {TBS_NOTICKS, NULL, NS_MAGNITUDE, 1000, 0, 0, 0};
const NumberSliderRecord kColorRangeSlider = {TBS_NOTICKS, &kWithLabels, NS_RELATIVE, 0.1, 4, 0, 0};
const NumberSliderRecord kSmoothSlider = {TBS_NOTICKS, &kWithLabels, NS_ABSOLUTE, 1, 2, 0, 0};
const NumberSliderRecord kCountSlider = {TBS_NOTICKS, NULL, NS_ABSOLUTE, 0, 0, 0, 0};
const NumberSliderRecord kLinearSlider = {TBS_NOTICKS, NULL, NS_ABSOLUTE, 0, 2, 0, 0};

const int kDecimals1 = 1;
