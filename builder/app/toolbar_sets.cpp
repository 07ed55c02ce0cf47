/*
 * Supplies the data for the builder's toolbars: which command ids each mode shows, which setting
 * names its bitmap, and the text of each button. A mode from the mode list is the key to both the
 * button set and the bitmap setting, and the ids in a set are the keys to the texts. A 0 in a set
 * marks a gap and not a button. All tables are constant and static, so callers get pointers and
 * references that stay valid and must not be freed.
 */
#include "builder/app/toolbar_sets.h"

#include <algorithm>

namespace qor {

namespace {

// The common head of every set but the Vantage Suite one: New, Open, Save;
// the zooms and the overview map; the vehicles, platoons and companies.
std::vector<int> WithHead(std::initializer_list<int> rest) {
  // The head holds 12 entries, 10 of them buttons. Its closing 0 keeps it apart from whatever the
  // caller appends, so the rest must not start with a 0 of its own.
  std::vector<int> set = {57600, 57601, 57603, 0, 32781, 32774, 32782, 33048, 33209, 33210, 33211, 0};
  set.insert(set.end(), rest);
  return set;
}

}  // namespace

// The vantage switch matters in the base mode only; the other modes ignore it. An unknown mode
// gives null, so callers must check before using the set. All sets are built on the first call,
// whichever mode it asks for.
const std::vector<int>* BuilderButtonSet(int mode, bool vantage) {
  // Zoom in, 1:1 and out, the overview map and the LOS fan.
  static const std::vector<int> vantageSet = {32781, 32774, 32782, 0, 33048, 0, 33028};
  static const std::vector<int> base =
      WithHead({32862, 0, 32833, 0, 32874, 32875, 0, 33030, 33032, 33033, 0, 32868, 32869});
  static const std::vector<int> path = WithHead({32862, 57635, 57634, 57637, 32863, 32864, 0, 32833, 0, 32874,
                                                 32875, 0, 33030, 33032, 33033, 0, 32868, 32869});
  static const std::vector<int> fire = WithHead({32862, 0, 32833, 32825, 32941, 32940, 32942, 0, 32874, 32875,
                                                 0, 33030, 33032, 33033, 0, 32868, 32869});
  static const std::vector<int> orders =
      WithHead({32862, 0,     32833, 0,     32874, 32875, 0,     33030, 33031, 33032, 33033,
                33037, 33038, 33279, 33042, 33043, 33044, 33045, 0,     32868, 32869});
  static const std::vector<int> graphics =
      WithHead({33061, 33065, 0, 33069, 33070, 33071, 0, 33073, 33074, 33072, 33075, 33076, 33077});
  // A new mode needs a case here, one in BuilderToolBarSetting and an entry in
  // BuilderToolBarModes, or the three will disagree.
  switch (mode) {
    case kBuilderToolBarBase: return vantage ? &vantageSet : &base;
    case kBuilderToolBarPath: return &path;
    case kBuilderToolBarFireMission: return &fire;
    case kBuilderToolBarOrders: return &orders;
    case kBuilderToolBarGraphics: return &graphics;
    default: return nullptr;
  }
}

// Takes the same mode and vantage pair as BuilderButtonSet and returns null for the same unknown
// modes.
const char* BuilderToolBarSetting(int mode, bool vantage) {
  switch (mode) {
    case kBuilderToolBarBase:
      return vantage ? "[base build vantage toolbar bitmap]" : "[base build toolbar bitmap]";
    case kBuilderToolBarPath: return "[path build toolbar bitmap]";
    case kBuilderToolBarFireMission: return "[fm build toolbar bitmap]";
    case kBuilderToolBarOrders: return "[orders build toolbar bitmap]";
    case kBuilderToolBarGraphics: return "[graphics build toolbar bitmap]";
    default: return nullptr;
  }
}

int CountButtons(const std::vector<int>& set) {
  // Gaps are left out: the base set has 25 entries, of which 6 are 0, so the count is 19; the
  // vantage set has 7 entries and counts 5.
  return static_cast<int>(std::count_if(set.begin(), set.end(), [](int id) { return id != 0; }));
}

const char* BuilderButtonText(int id) {
  struct Entry {
    int id;
    const char* text;
  };
  static const Entry kTexts[] = {
      {57600, "New"},
      {57601, "Open"},
      {57603, "Save"},
      {32781, "Zoom In"},
      {32774, "Zoom 1:1"},
      {32782, "Zoom Out"},
      {33048, "Overview Map"},
      {33028, "LOS Fan"},
      {33209, "Show Vehicles"},
      {33210, "Show Platoons"},
      {33211, "Show Companies"},
      {32862, "Show Path"},
      {57635, "Cut"},
      {57634, "Copy"},
      {57637, "Paste"},
      {32863, "Paste In Line"},
      {32864, "Delete"},
      {32833, "Fire Mission"},
      {32825, "Fire Order"},
      {32941, "Enemy Fire Mission Log"},
      {32940, "Friendly Fire Mission Log"},
      {32942, "Neutral Fire Mission Log"},
      {32874, "Mount"},
      {32875, "Dismount"},
      {33030, "Stop"},
      {33031, "Sprint"},
      {33032, "Hold Fire"},
      {33033, "Defilade"},
      {33037, "Max Range"},
      {33038, "Field of Fire"},
      {33279, "Suppress"},
      {33042, "March Speed"},
      {33043, "Hide on Contact"},
      {33044, "Engage On Contact"},
      {33045, "Bypass Obstacle"},
      {33061, "Maneuver Graphics"},
      {33065, "Enemy SITTEMP"},
      {33069, "Cut Graphic"},
      {33070, "Copy Graphic"},
      {33071, "Paste Graphic"},
      {33073, "Pen"},
      {33074, "Line"},
      {33072, "Pen Width"},
      {33075, "Rectangle"},
      {33076, "Circle"},
      {33077, "Text"},
      {32868, "Time Start"},
      {32869, "Time Stop"},
  };
  // A linear search in which the first match wins, so every id should appear once in the table.
  for (const Entry& e : kTexts) {
    if (e.id == id) return e.text;
  }
  // An unknown id, and the gap marker 0, give an empty text and never null.
  return "";
}

const std::vector<int>& BuilderToolBarModes() {
  static const std::vector<int> modes = {kBuilderToolBarBase, kBuilderToolBarPath, kBuilderToolBarFireMission,
                                         kBuilderToolBarOrders, kBuilderToolBarGraphics};
  return modes;
}

}  // namespace qor
