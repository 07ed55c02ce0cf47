/*
 * Supplies the tables that tie check box ids to mask bits, the conversions between a one-bit code
 * and a radio button index, and the chooser for a hierarchy name. The dialogs load a MaskBoxes
 * object or a radio index from their stored value on opening and convert it back on OK. The tables
 * are constant and shared by reference, so changing a bit here changes the meaning of stored masks
 * in every dialog using that table.
 */
#include "builder/mapedit/condition_dialog_groups.h"

#include <vector>

#include "common/app_services.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_units.h"

namespace qor {

// The rows are out of id order, so a box has to be found through its row and not by counting up
// from the first id.
const std::array<MaskBox, 11> kMissionBoxes = {{{1260, 0x1, "Platoon"},
                                                {1291, 0x2, "Company"},
                                                {1341, 0x4, "Breach"},
                                                {1340, 0x8, "Support"},
                                                {1342, 0x10, "Assault"},
                                                {1389, 0x20, "Defend"},
                                                {1338, 0x40, "Right Flank"},
                                                {1339, 0x80, "Left Flank"},
                                                {1337, 0x100, "Center"},
                                                {1345, 0x200, "Reserve"},
                                                {1343, 0x400, "Indirect Fire"}}};

// The fourteen bits run from 0x1 to 0x2000 without a gap; with all boxes checked the mask is
// 0x3FFF.
const std::array<MaskBox, 14> kBosBoxes = {{{1302, 0x1, "Attack"},
                                            {1310, 0x2, "Artillery"},
                                            {1304, 0x4, "AT"},
                                            {1102, 0x8, "Dismount"},
                                            {1306, 0x10, "Intel"},
                                            {1307, 0x20, "Recon"},
                                            {1312, 0x40, "Air Defense"},
                                            {1308, 0x80, "Fixed Wing"},
                                            {1309, 0x100, "Rotary Wing"},
                                            {1303, 0x200, "Troop Carry"},
                                            {1311, 0x400, "Engineer"},
                                            {1313, 0x800, "CSS"},
                                            {1314, 0x1000, "C2"},
                                            {1316, 0x2000, "Observer"}}};

// "Greather Than" is the templates' own spelling.
const std::array<MaskBox, 4> kComparisonBoxes = {{{1261, 0x1, "Less Than"},
                                                  {1292, 0x2, "Equal To"},
                                                  {1262, 0x4, "Greather Than"},
                                                  {1293, 0x8, "Not Equal To"}}};

// Same ids and bits as the type buttons of CBuilderObstacleDialog, but here several types may be
// combined in one mask.
const std::array<MaskBox, 4> kObstacleBoxes = {
    {{1077, 0x1, "Mine"}, {1078, 0x2, "Tank Ditch"}, {1079, 0x4, "Road Crater"}, {1080, 0x8, "Wire"}}};

int RadioIndexFromCode(int code, int buttons) {
  // Runs downwards so that the highest bit wins: code 6 with 9 buttons gives 2. Bits beyond the
  // last button are ignored, so 0x200 with 9 buttons gives -1.
  for (int i = buttons - 1; i >= 0; --i) {
    if (code & (1 << i)) return i;
  }
  return -1;
}

// Index 3 gives 8. The limit of 30 keeps the shift out of the sign bit of a 32-bit int.
int CodeFromRadioIndex(int index) { return index < 0 || index > 30 ? 0 : 1 << index; }

// On a false return `name` is unchanged, so callers can pass the member they are showing.
bool ChooseHierarchyName(CQorDoc* document, std::string& name) {
  if (!document) return false;
  CQorUnits* units = document->GetUnits();
  if (!units) return false;
  std::vector<std::string> names;
  units->ListHierarchyNames(&names);
  const int chosen = App().Choose(
      "Select the hierarchy name you wish to have receive this order.\nThis is an optional entry.  The game "
      "will "
      "figure out a receiver at game time.",
      names, -1);
  if (chosen < 0 || chosen >= static_cast<int>(names.size())) return false;
  name = names[static_cast<size_t>(chosen)];
  return true;
}

}  // namespace qor
