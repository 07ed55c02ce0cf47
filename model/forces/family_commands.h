#pragma once

// The formation, mission and TACSOP lists of the platoon and company menus
// as command ids: each list's run of entries and its None, Position Area and
// SBF/Defense items. Both programs give their own ids.
#include <vector>

namespace qor {

enum class MenuFamily { kNone, kFormation, kMission, kTacSop };

// A formation, mission or TACSOP command: which family, for the tree's
// selected node or the marker's node, and the index the document takes.
struct FamilyCommand {
  MenuFamily family = MenuFamily::kNone;
  bool marker = false;  // the map marker's menu, else the tree's
  int index = 0;        // 0..19, or -1 None, -88 Position Area, -99 SBF/Defense
};

// A family's first list item, its None, Position Area and SBF/Defense ids
// (0 where the family has none).
struct FamilyIds {
  MenuFamily family;
  bool marker;
  int first, none, positionArea, sbf;
};

constexpr int kFamilyListSize = 20;
constexpr int kFamilyIndexNone = -1;
constexpr int kFamilyIndexPositionArea = -88;
constexpr int kFamilyIndexSbf = -99;

// The family and index of a command id among the families; family kNone
// for any other id.
FamilyCommand DecodeFamilyCommand(int id, const std::vector<FamilyIds>& families);
// The command id of a family's index; 0 for an index the family has not
// (a list position past the list, Position Area for a mission, None for
// TACSOP).
int FamilyCommandId(MenuFamily family, bool marker, int index, const std::vector<FamilyIds>& families);

}  // namespace qor
