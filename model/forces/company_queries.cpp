// A company's counts and aggregates: its own elements' answer combined with
// those of its platoons.
#include <memory>
#include <string>
#include <vector>

#include "model/forces/hierarchy_company.h"
#include "model/forces/unit_ref_array.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/condition_callback_unit.h"
#include "model/units/units_component.h"

namespace {

constexpr int kMountOrder = 0x1000000;

}  // namespace

// Returns how many units meet the test and adds the number looked at to examined, which is not
// reset here. With stopAtFirstFailure, own elements giving 3 of 3 and a first platoon giving 3 of
// 4 make 6 of 7, so the walk ends and later platoons are not looked at.
int CHierarchyCompany::CountUnitsMeeting(int test, bool stopAtFirstMet, bool stopAtFirstFailure,
                                         const qor::UnitTestContext& context, int* examined) const {
  using namespace qor::unit_test;
  if (!context.units) return 0;
  const bool isArray = GetUnitSize() == qor::echelon::kArray;
  if (test == kHaltedAtStopNoMount && !isArray &&
      CountUnitsWithCapability(0, context.units, context.db, false) > 0) {
    // A company mounting up has not halted at its stop.
    const CHierarchyPlatoon* node = context.units->FindPlatoonByName(m_name);
    // The orders are read from the node that the units component holds under this name, which need
    // not be this object.
    if (node && (node->m_orders->GetCombinedTypeMask() & kMountOrder)) {
      // One unit examined and none met, so a caller comparing the two numbers sees a failure.
      if (examined) ++*examined;
      return 0;
    }
  }
  int running = 0;
  int sum = 0;
  // For an array the company's own elements are left out of the AI order test; only its platoons
  // are asked.
  if (!(isArray && test == kNoAIOrder))
    sum = CHierarchyPlatoon::CountUnitsMeeting(test, stopAtFirstMet, stopAtFirstFailure, context, &running);
  // One own element that meets the test already settles a stopAtFirstMet query, so the platoons
  // are skipped.
  if (!(stopAtFirstMet && sum != 0)) {
    for (int i = 0; i < GetChildCount(); ++i) {
      const CHierarchyPlatoon* p = GetPlatoon(i);
      if (!p) continue;
      sum += p->CountUnitsMeeting(test, stopAtFirstMet, stopAtFirstFailure, context, &running);
      // A sum below the number examined means that at least one unit has failed. This relies on
      // each call adding to running.
      if ((stopAtFirstMet && sum != 0) || (stopAtFirstFailure && sum < running)) break;
    }
  }
  if (examined) *examined += running;
  return sum;
}

int CHierarchyCompany::CountUnitsWithCapability(int categoryMask, qor::UnitsComponent* units,
                                                CQorDatabase* db, bool includeDestroyed) const {
  // The qualified call covers the company's own elements; without the class name the method would
  // call itself without end. The other aggregates here use the same pattern.
  int count = CHierarchyPlatoon::CountUnitsWithCapability(categoryMask, units, db, includeDestroyed);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) {
    count += p.CountUnitsWithCapability(categoryMask, units, db, includeDestroyed);
  });
  return count;
}

int CHierarchyCompany::CountUnitsMatching(qor::UnitsComponent* units, CQorDatabase* db,
                                          int obstacleKinds) const {
  if (!units || !db) return 0;
  int count = CHierarchyPlatoon::CountUnitsMatching(units, db, obstacleKinds);
  ForEachPlatoon(
      [&](const CHierarchyPlatoon& p, int) { count += p.CountUnitsMatching(units, db, obstacleKinds); });
  return count;
}

int CHierarchyCompany::GetBosFlags(qor::UnitsComponent* units, CQorDatabase* db) const {
  int flags = CHierarchyPlatoon::GetBosFlags(units, db);
  // Flags are joined with OR, since the same flag may come from several platoons: 1 and 3 give 3,
  // where adding would give 4.
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) { flags |= p.GetBosFlags(units, db); });
  return flags;
}

float CHierarchyCompany::GetCombatStrength(qor::UnitsComponent* units, CQorDatabase* db) const {
  float strength = CHierarchyPlatoon::GetCombatStrength(units, db);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) { strength += p.GetCombatStrength(units, db); });
  return strength;
}

float CHierarchyCompany::SumWeaponValue(int bosMask, int minPenetration, qor::UnitsComponent* units,
                                        CQorDatabase* db, int* count) const {
  // The same count pointer goes to the own elements and to each platoon, so a full total depends
  // on the platoon version adding to it.
  float sum = CHierarchyPlatoon::SumWeaponValue(bosMask, minPenetration, units, db, count);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) {
    sum += p.SumWeaponValue(bosMask, minPenetration, units, db, count);
  });
  return sum;
}

std::unique_ptr<CUnitRefArray> CHierarchyCompany::CollectUnitRefs(qor::UnitsComponent* units,
                                                                  CQorDatabase* db, int bosMask, int left,
                                                                  int top, int right, int bottom) const {
  auto list = CHierarchyPlatoon::CollectUnitRefs(units, db, bosMask, left, top, right, bottom);
  // No list from the company's own elements ends the query with null, without asking the platoons.
  if (!list) return nullptr;
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) {
    const auto part = p.CollectUnitRefs(units, db, bosMask, left, top, right, bottom);
    // The part is destroyed after each platoon, so the merged list must not keep pointers into it.
    list->MergeFrom(part.get());
  });
  return list;
}

int CHierarchyCompany::CollectPassengers(qor::HierarchyChildren* list, qor::UnitsComponent* units,
                                         bool enable, int flags) const {
  if (!list) return 0;
  int added = CHierarchyPlatoon::CollectPassengers(list, units, enable, flags);
  ForEachPlatoon(
      [&](const CHierarchyPlatoon& p, int) { added += p.CollectPassengers(list, units, enable, flags); });
  return added;
}

// Moves the elements of the company and its platoons into the list and returns the number of
// children left. An element E and a platoon holding F and G give the list E, F, G. The emptied
// platoon is destroyed, so 0 is returned. Without a list nothing is moved.
int CHierarchyCompany::MoveElementsTo(qor::HierarchyChildren* list) {
  if (!list) return GetChildCount();
  qor::HierarchyChildren::Items children = std::move(m_children.Elements());
  m_children.RemoveAll();
  // The company's own elements go in a first pass, so they precede those of the platoons whatever
  // the order of the children.
  for (auto& child : children) {
    if (ExactChild<CHierarchyElement>(child.get())) list->Add(std::move(child));
  }
  for (auto& child : children) {
    // Slots emptied by the first pass are null by now.
    if (!child) continue;
    if (auto* p = ExactChild<CHierarchyPlatoon>(child.get())) {
      // The platoon is emptied and deleted with `children`.
      p->MoveElementsTo(list);
    } else {
      // A child that is neither an element nor a platoon stays with the company.
      m_children.Add(std::move(child));
    }
  }
  return GetChildCount();
}

void CHierarchyCompany::RemoveElementsWithoutBos(int mask, qor::UnitsComponent* units, CQorDatabase* db) {
  CHierarchyPlatoon::RemoveElementsWithoutBos(mask, units, db);
  // Only elements are filtered; a platoon left empty is not removed here.
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.RemoveElementsWithoutBos(mask, units, db); });
}

int CHierarchyCompany::RemoveFromTaskOrg(CTaskOrgArray* list) const {
  const int own = CHierarchyPlatoon::RemoveFromTaskOrg(list);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) { p.RemoveFromTaskOrg(list); });
  // The platoons' results are dropped, so the value speaks for the company's own elements alone.
  return own;
}

void CHierarchyCompany::AddCallbackUnits(qor::ObArray<CConditionCallBackUnit>* list, int flag,
                                         qor::UnitsComponent* units, CQorDatabase* db) const {
  // A negative flag works without a database; from 0 up one is required, and without it nothing is
  // added.
  if (!units || (!db && flag >= 0)) return;
  CHierarchyPlatoon::AddCallbackUnits(list, flag, units, db);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) { p.AddCallbackUnits(list, flag, units, db); });
}

int CHierarchyCompany::ListWithCounts(std::vector<std::string>* names, std::vector<int>* counts, int position,
                                      int* positionInOut, int* removedInOut, CTaskOrgArray* list) const {
  const int own =
      CHierarchyPlatoon::ListWithCounts(names, counts, position, positionInOut, removedInOut, list);
  // A 0 from the company's own elements ends the listing before the platoons are asked.
  if (!own) return 0;
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) {
    // The vectors and in-out values are shared by each call, so what the company's own elements
    // left in them is what the platoons start from.
    p.ListWithCounts(names, counts, position, positionInOut, removedInOut, list);
  });
  return own;
}

void CHierarchyCompany::LoadGraphics(const CPieceArray* pieces, float scale, bool nato) {
  CHierarchyPlatoon::LoadGraphics(pieces, scale, nato);
  ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.LoadGraphics(pieces, scale, nato); });
}

// One 0, from the own elements or from a platoon, decides the answer. A plain loop is used because
// a return inside a ForEachPlatoon callback would not leave this method.
int CHierarchyCompany::AllUnitsSatisfy(qor::UnitsComponent* units, CQorDatabase* db, int code) const {
  if (!CHierarchyPlatoon::AllUnitsSatisfy(units, db, code)) return 0;
  for (int i = 0; i < GetChildCount(); ++i) {
    const CHierarchyPlatoon* p = GetPlatoon(i);
    if (p && !p->AllUnitsSatisfy(units, db, code)) return 0;
  }
  return 1;
}

float CHierarchyCompany::SumUnitValue(qor::UnitsComponent* units, CQorDatabase* db, float x, float y) const {
  float sum = CHierarchyPlatoon::SumUnitValue(units, db, x, y);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) { sum += p.SumUnitValue(units, db, x, y); });
  return sum;
}

int CHierarchyCompany::CollectCarriers(qor::HierarchyChildren* list, qor::UnitsComponent* units,
                                       CQorDatabase* db, int* cargoKinds) const {
  if (!list) return 0;
  int added = CHierarchyPlatoon::CollectCarriers(list, units, db, cargoKinds);
  // Carriers go into the one list, and the same cargoKinds pointer is handed to each platoon.
  ForEachPlatoon(
      [&](const CHierarchyPlatoon& p, int) { added += p.CollectCarriers(list, units, db, cargoKinds); });
  return added;
}

int CHierarchyCompany::ListElementDescriptions(qor::UnitsComponent* units, CQorDatabase* db,
                                               std::vector<std::string>* lines) const {
  // A missing list also gives 1, so the result does not tell whether lines were written.
  if (!lines) return 1;
  CHierarchyPlatoon::ListElementDescriptions(units, db, lines);
  ForEachPlatoon([&](const CHierarchyPlatoon& p, int) {
    // Each platoon gives one line for itself, not one for each of its elements; an empty
    // description adds no line.
    std::string text = p.DescribeForList(units, db);
    if (!text.empty()) lines->push_back(std::move(text));
  });
  return 1;
}

std::unique_ptr<CTaskOrgArray> CHierarchyCompany::CollectInRect(float x1, float y1, float x2, float y2,
                                                                bool platoonFlag, bool companyFlag,
                                                                qor::UnitsComponent* units) {
  // The result is never null: with both flags off it is an empty list that carries only the side.
  auto list = std::make_unique<CTaskOrgArray>();
  list->m_side = m_side;
  // The returned list is dereferenced at once, here and for the platoons, so the platoon version
  // must return one even when nothing lies in the rectangle.
  if (companyFlag) list->Merge(*CHierarchyPlatoon::CollectInRect(x1, y1, x2, y2, true, units));
  if (platoonFlag) {
    ForEachPlatoon(
        [&](CHierarchyPlatoon& p, int) { list->Merge(*p.CollectInRect(x1, y1, x2, y2, true, units)); });
  }
  return list;
}

void CHierarchyCompany::DrawPath(CQorGameMap* map, qor::UnitsComponent* units, bool platoonPaths,
                                 bool companyPath, bool recursive) {
  // The recursive flag chooses whose paths are drawn. When set, only platoonPaths counts and the
  // company's own path is left out; when clear, only companyPath counts, and units are required.
  if (recursive) {
    if (platoonPaths) ForEachPlatoon([&](CHierarchyPlatoon& p, int) { p.DrawPath(map, units); });
  } else if (companyPath && units) {
    CHierarchyPlatoon::DrawPath(map, units);
  }
}
