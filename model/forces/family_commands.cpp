/*
 * Translates both ways between command ids and a family, menu and list index, searching a table
 * the caller supplies; the first entry that fits decides.
 */
#include "model/forces/family_commands.h"

namespace qor {

FamilyCommand DecodeFamilyCommand(int id, const std::vector<FamilyIds>& families) {
  for (const FamilyIds& f : families) {
    if (id >= f.first && id < f.first + kFamilyListSize) return {f.family, f.marker, id - f.first};
    // A 0 in the table means the family lacks the item, so it is tested first; otherwise command
    // id 0 would match.
    if (f.none && id == f.none) return {f.family, f.marker, kFamilyIndexNone};
    if (f.positionArea && id == f.positionArea) return {f.family, f.marker, kFamilyIndexPositionArea};
    if (f.sbf && id == f.sbf) return {f.family, f.marker, kFamilyIndexSbf};
  }
  return {};
}

int FamilyCommandId(MenuFamily family, bool marker, int index, const std::vector<FamilyIds>& families) {
  for (const FamilyIds& f : families) {
    if (f.family != family || f.marker != marker) continue;
    if (index >= 0 && index < kFamilyListSize) return f.first + index;
    if (index == kFamilyIndexNone) return f.none;
    if (index == kFamilyIndexPositionArea) return f.positionArea;
    if (index == kFamilyIndexSbf) return f.sbf;
    return 0;
  }
  return 0;
}

}  // namespace qor
