/*
 * Builds one filled condition per stored class for tests that save, load and copy conditions. Each
 * block sets fields on a new object and hands it to a local helper, which marks alternate entries
 * and appends them; the caller owns the result and may move entries out. The order is relied on:
 * the storage tests expect 23 entries, with the plain call-back at index 8 and the box comparison
 * at index 20, so a new entry belongs at the end together with a new total.
 */
#pragma once

#include <memory>
#include <vector>

#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/scenario/condition_area.h"
#include "model/scenario/condition_array.h"
#include "model/scenario/condition_callback.h"
#include "model/scenario/condition_force_count.h"
#include "model/scenario/condition_victory.h"

namespace qor::testing {

// One condition of every stored class, each field away from its default
// (the delete-when-met flag set on every other one).
inline std::vector<std::unique_ptr<CCondition>> OneOfEveryCondition() {
  std::vector<std::unique_ptr<CCondition>> all;
  auto add = [&](std::unique_ptr<CCondition> c) {
    // The size before the push is the new entry's index, so index 0 gets 0 and index 1 gets 1. The
    // storage test expects the same i % 2 after loading.
    c->m_deleteWhenMet = all.size() % 2;
    all.push_back(std::move(c));
  };
  add(std::make_unique<CCondition>());
  {
    auto c = std::make_unique<CConditionObjectiveEllipse>();
    c->m_left = 10, c->m_top = 90, c->m_right = 50, c->m_bottom = 20;
    c->m_minFriendly = 3, c->m_maxEnemy = 2, c->m_friendlyManeuver = 1, c->m_name = "Hill 204";
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionNeutralObjectiveEllipse>();
    c->m_left = -5, c->m_top = 7, c->m_right = 300, c->m_bottom = 1, c->m_enemyManeuver = 1;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionEnemyNumbers>();
    c->m_count = 4, c->m_maneuver = 1;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionFriendlyNumbers>();
    c->m_count = 6;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionNeutralNumbers>();
    c->m_count = 2, c->m_maneuver = 1;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionPreventPenetrationBox>();
    c->m_left = 1, c->m_top = 2, c->m_right = 3, c->m_bottom = 4, c->m_count = 5, c->m_name = "Line Blue";
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionTimeLimit>();
    c->m_limit = CTimeSpan(5400);
    add(std::move(c));
  }
  // The three call-back classes take the same values, so one loop fills them through their base
  // class. They land at indexes 8, 9 and 10.
  for (int kind = 0; kind < 3; ++kind) {
    std::unique_ptr<CConditionCallBack> c;
    if (kind == 0) c = std::make_unique<CConditionCallBack>();
    if (kind == 1) c = std::make_unique<CConditionCallBackCount>();
    if (kind == 2) c = std::make_unique<CConditionCallBackSnapShot>();
    c->m_units->Add(std::make_unique<CConditionCallBackUnit>(3, 0, 0));
    c->m_units->Add(std::make_unique<CConditionCallBackUnit>(1, 2, 1));
    // One reference stays unreported and one is reported, so both states take part. The copy test
    // looks for this 1.
    c->m_units->GetAt(1)->m_reported = 1;
    // The blank middle name has to keep its place between two real ones.
    c->m_dataReferences = {"Obj", "", "Force"};
    c->m_filter = -99, c->m_percentage = 100, c->m_eventMask = 0x80, c->m_forceSelection = 0x108;
    c->m_hierarchyName = "1st Plt";
    // The cast gives null for the plain call-back, which has no count. For kind 1 the count
    // becomes 3 + 1 = 4.
    if (auto* count = dynamic_cast<CConditionCallBackCount*>(c.get())) count->m_count = 3 + kind;
    add(std::move(c));
  }
  // Takes the base class by reference, so the percentage, target and breacher conditions can use
  // it too before setting their own fields.
  auto counting = [](CConditionVehicleCount& c) {
    c.m_dataReferences = {"Div"};
    c.m_forceSelection = 0x10, c.m_hierarchyName = "A Co", c.m_bosFilter = 0x20, c.m_threshold = 7;
  };
  {
    auto c = std::make_unique<CConditionVehicleCount>();
    counting(*c);
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionForcePercentage>();
    counting(*c);
    c->m_percentage = 40;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionNumberOfTargets>();
    counting(*c);
    // Relation bits combine: 0x1 is less, 0x2 equal, 0x4 greater and 0x8 not equal, so 0x5 asks
    // for less or greater.
    c->m_compare = 0x5;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionNumberOfBreachers>();
    counting(*c);
    c->m_compare = 0x8, c->m_obstacleMask = 0x3;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionUnitStatus>();
    c->m_dataReferences = {"Mode"};
    c->m_forceSelection = 0x4, c->m_hierarchyName = "B Co", c->m_statusKind = 16, c->m_targetState = 1;
    c->m_presetMet = 1;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionHierarchyCount>();
    c->m_dataReferences = {"X", "Y"};
    c->m_forceSelection = 0x2, c->m_hierarchyName = "Bn", c->m_count = 9;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionBreachesComplete>();
    c->m_dataReferences = {"Lane"};
    c->m_breaches = 2, c->m_compare = 0x6;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionDistance>();
    c->m_dataReferences = {"Obj"};
    c->m_forceSelection = 0x100, c->m_hierarchyName = "C Co", c->m_compare = 0x3;
    c->m_referenceX = 123.5f, c->m_referenceY = 456.25f, c->m_threshold = 50.0f;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionEventBox>();
    c->m_dataReferences = {"Obj"};
    // 70000 needs more than 16 bits; cut to 16 it would come back as 4464.
    c->m_box = CRect{100, 200, 70000, -40};  // raw 32-bit values
    c->m_name = "Box A", c->m_threshold = 4, c->m_detects = 1, c->m_ellipse = 1, c->m_option = 1;
    c->m_forceSelection = 0x40, c->m_hierarchyName = "D Co", c->m_bosFilter = 0x2, c->m_compare = 0x4;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionCompareEventBoxes>();
    c->m_boxNames = {"Box A", "Box B"};
    auto box = std::make_unique<CConditionEventBox>();
    box->m_name = "Box A";
    box->m_threshold = 2;
    // Puts a whole condition inside another, so storing and cloning have to descend into the
    // working list.
    c->m_working->Add(std::move(box));
    c->m_referenceName = "Box A", c->m_compare = 0x9;
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionAITimeLimit>();
    c->m_limit = CTimeSpan(600);
    c->m_dataReferences = {"Time"};
    add(std::move(c));
  }
  {
    auto c = std::make_unique<CConditionPathIntersectsLine>();
    c->m_dataReferences = {"Route"};
    c->m_path->ResetToPoint(10.0f, 20.0f, true);
    c->m_values[0] = 1, c->m_values[1] = -2, c->m_values[2] = 70000, c->m_values[3] = 4;
    add(std::move(c));
  }
  return all;
}

}  // namespace qor::testing
