#pragma once

#include <string>

namespace qor {

// The map input of one AI order datum: which kind of datum is entered, its
// limits and where the entry stands. The points, the angle and the picked
// name live in the application's shared map-input state, which the order
// data read when the input is accepted.
struct MapInputEntry {
  bool active = false;
  bool okEnabled = false;
  std::string prompt;
  std::string dataName;
  int kind = -99;
  float limitX = 0.0f, limitY = 0.0f;
  bool firstSet = false;
  bool complete = false;
  bool step2 = false, step3 = false;
};

// Datum kinds.
enum MapInputKind : int {
  kInputEllipse = 1,
  kInputFacing = 2,
  kInputPoint = 4,
  kInputLine = 8,
  kInputCircle = 16,
  kInputPlatoon = 32,
};
// Mouse events handed to the map input.
enum MapInputEvent : int { kInputPress = 1, kInputMove = 2, kInputRelease = 4 };

}  // namespace qor
