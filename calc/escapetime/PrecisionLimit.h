// How deep the escape-time calculation can look. The view keeps every
// digit, but the pixels are computed from an 80-bit origin and steps held
// as doubles: once the step between neighbouring pixels is finer than the
// 64-bit mantissa resolves at the view's centre, or leaves the normal
// range of the double that holds it, neighbours land on the same number and
// the picture turns blocky, then flat. The user is told so in plain words.
#pragma once

class BigNumber;
class Fractal;

// True when a pixel spacing (the smaller of the column and row steps) is
// finer than 80-bit arithmetic resolves about a centre of that magnitude
// (its larger coordinate, absolute): spacing < magnitude * 2^-63, or
// spacing below the smallest normal double.
bool SpacingBeyondPrecision(const BigNumber& spacing, const BigNumber& magnitude);
// The test above for an escape-time fractal's view and image size; false
// for other types and for an image without pixels.
bool ViewBeyondPrecision(const Fractal* fractal);

// The status bar's text while the current fractal's view lies beyond the
// limit, and the message window's (once per fractal; %s its name).
extern const char kPrecisionLimitStatus[];
extern const char kPrecisionLimitMessage[];
