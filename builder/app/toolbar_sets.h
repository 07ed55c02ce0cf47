#pragma once

#include <vector>

namespace qor {

// The builder's toolbar sets: each tool mode of the map view has a picture
// (a ".bmp" of the data folder named by a setting) and a list of command
// buttons, 0 standing for a separator; the picture holds one image per
// button, left to right.
enum BuilderToolBarMode {
  kBuilderToolBarBase = 0,
  kBuilderToolBarPath = 1,
  kBuilderToolBarFireMission = 2,
  kBuilderToolBarOrders = 4,
  kBuilderToolBarGraphics = 8,
};

// The buttons of a mode; in the Vantage Suite mode, mode 0 is the Vantage
// Suite set. Null for a mode without a set (3, for one).
const std::vector<int>* BuilderButtonSet(int mode, bool vantage);
// The setting that names the mode's picture; null for a mode without a set.
const char* BuilderToolBarSetting(int mode, bool vantage);
// The buttons that are not separators.
int CountButtons(const std::vector<int>& set);
// The short name of a toolbar command (its tool tip and the label of its
// plain picture); empty for an identifier of no set.
const char* BuilderButtonText(int id);
// Every mode that has a set (the Vantage Suite set aside).
const std::vector<int>& BuilderToolBarModes();

}  // namespace qor
