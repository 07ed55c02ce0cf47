#pragma once

#include "common/dialog_members.h"

namespace qor {

// 217 "Select a Faction": the side chosen as its radio index, which is the
// side number (0 friendly, 1 enemy, 2 neutral).
struct SelectFactionMembers : DialogMembers {
  static constexpr int kTemplate = 217;
  int TemplateId() const override { return kTemplate; }
  int side = 0;
};

}  // namespace qor
