#pragma once

#include <string>

// The arithmetic of a hierarchy node's map symbol and markers.
namespace qor {

// The task-organisation marker's scale stays within these.
constexpr float kMinTaskOrgMarkerScale = 0.25f;
constexpr float kMaxTaskOrgMarkerScale = 1.25f;

// The force-symbol frame of a vehicle (1), platoon (2) or company (4) of a side when the
// scenario names none; `swapped` when the sides' symbols are swapped. ""
// for any other size or side.
std::string DefaultForceFrameName(int unitSize, int side, bool swapped);
// The task-organisation marker's scale for a symbol of that frame width
// (pixels) and scale: 2 % of the width, kept within the bounds above; a
// scale below them (or not a number) is the smallest.
float TaskOrgMarkerScale(int frameWidth, float symbolScale);
// The end of the hull arrow from view point (x, y): 10 pixels plus 0.83
// per m/s of speed along the heading (radians, 0 north).
void HullArrowEnd(int x, int y, float speed, float heading, int* endX, int* endY);
// The arrow sheet's frame of the heading, within 0 .. frameCount - 1.
int HullArrowFrame(float heading, int frameCount);

}  // namespace qor
