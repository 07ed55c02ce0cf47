// The builder document's display values for the units of every side: the
// marker style and size reach each unit list, and an empty document takes
// them without units.
#include <gtest/gtest.h>

#include <vector>

#include "builder/app/qorsmith_doc.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

// Every unit of the friendly list and of each enemy plan.
std::vector<CUnit*> UnitsOfBothSides(CQorUnits& units) {
  std::vector<CUnit*> all;
  std::vector<CUnitArray*> lists = {units.GetFriendlyUnits()};
  for (int plan = 0; plan < units.GetPlanCount(1); ++plan) lists.push_back(units.GetPlan(1, plan));
  for (CUnitArray* list : lists) {
    for (int i = 0; list && i < list->GetSize(); ++i)
      if (CUnit* unit = list->GetUnit(i)) all.push_back(unit);
  }
  return all;
}

TEST(DocUnitDisplay, MarkerStyleAndSizeReachTheUnitsOfEverySide) {
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
  ASSERT_NE(doc.GetUnits(), nullptr);
  const std::vector<CUnit*> units = UnitsOfBothSides(*doc.GetUnits());
  ASSERT_GT(units.size(), 2u);
  ASSERT_GT(doc.GetUnits()->GetPlanCount(1), 0);
  for (int style : {1, 0, 1}) {
    doc.ApplyIconStyleToUnits(style);
    for (const CUnit* unit : units) EXPECT_EQ(unit->m_symbolMode, style != 0) << unit->m_name;
  }
  for (float size : {0.75f, 1.5f}) {
    doc.ApplyIconSizeToUnits(size);
    for (const CUnit* unit : units) {
      ASSERT_TRUE(unit->m_marker) << unit->m_name;
      EXPECT_FLOAT_EQ(unit->m_marker->m_scale, size) << unit->m_name;
    }
  }
}

TEST(DocUnitDisplay, AnEmptyDocumentTakesTheValuesAndDrawsNothing) {
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  doc.ApplyIconStyleToUnits(1);
  doc.ApplyIconSizeToUnits(2.0f);
  doc.DrawAllUnits(0, 3);
  EXPECT_EQ(doc.GetUnits(), nullptr);
}

}  // namespace
