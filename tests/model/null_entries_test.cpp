// An object array may hold null entries. The lists whose operations use
// every entry drop them as they are read, and what uses the list then runs
// on the rest: a path, a formation's places, a phase's conditions, holes,
// graphics and a polyline's points. Lists whose walks skip nulls keep them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"
#include "model/battlefield/hole.h"
#include "model/battlefield/hole_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/ai_order.h"
#include "model/orders/formation_order.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/unit_order_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/orders/order_fixtures.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::LoadRecord;
using qor::testing::StoreRecord;

// A copy of `list` read back from its stored form, nulls and all.
template <class T>
std::unique_ptr<T> Reloaded(T& list) {
  auto read = std::make_unique<T>();
  LoadRecord(*read, StoreRecord(list));
  return read;
}

TEST(NullEntries, ListsThatUseEveryEntryDropThem) {
  qor::testing::FakeApp app;

  CNodeArray path;
  path.Add(std::make_unique<CNode>(10.0f, 20.0f, nullptr));
  path.Add(nullptr);
  path.Add(std::make_unique<CNode>(50.0f, 20.0f, nullptr));
  auto readPath = Reloaded(path);
  ASSERT_EQ(readPath->GetSize(), 2);
  EXPECT_EQ(readPath->GetAt(1)->m_x, 50.0f);

  CHoleArray holes;
  holes.Add(nullptr);
  holes.Add(std::make_unique<CHole>());
  EXPECT_EQ(Reloaded(holes)->GetSize(), 1);

  CGraphicArray graphics;
  graphics.Add(std::make_unique<CRectangle>(10, 10, 40, 30, 2));
  graphics.Add(nullptr);
  auto line = std::make_unique<CStrokeArray>();
  line->AddPoint(1, 2);
  line->m_points.Add(nullptr);
  line->AddPoint(30, 40);
  graphics.Add(std::move(line));
  auto readGraphics = Reloaded(graphics);
  ASSERT_EQ(readGraphics->GetSize(), 2);
  const auto* readLine = dynamic_cast<const CStrokeArray*>(readGraphics->GetAt(1));
  ASSERT_NE(readLine, nullptr);
  EXPECT_EQ(readLine->m_points.GetSize(), 2);

  // Order lists skip nulls in every walk: they keep them.
  CUnitOrderArray orders;
  orders.Add(nullptr);
  orders.Add(std::make_unique<CUnitOrder>());
  EXPECT_EQ(Reloaded(orders)->GetSize(), 2);
}

TEST(NullEntries, FormationGeometryRunsOnTheOtherPlaces) {
  qor::testing::FakeApp app;
  CUOrdPlatoonFormation stored("Wedge");
  for (float y : {4.0f, -6.0f}) {
    auto place = std::make_unique<CUOrdPlatoonFormationPlace>();
    place->m_x = 3.0f;
    place->m_y = y;
    stored.m_places.Add(std::move(place));
    stored.m_places.Add(nullptr);
  }
  auto read = Reloaded(stored);
  ASSERT_EQ(read->m_places.GetSize(), 2);
  float r = 0, w = 0, d = 0;
  EXPECT_TRUE(read->GetExtent(&r, &w, &d, false));
  EXPECT_FLOAT_EQ(d, 6.0f);
  EXPECT_FLOAT_EQ(read->GetDepth(false, nullptr), 10.0f);
  read->TurnPlaces(1.0f, read->GetWeightedCentreY(nullptr, nullptr, nullptr));
  EXPECT_EQ(read->GetLeaderPlace(), nullptr);
}

TEST(NullEntries, PhaseEndsWhenTheConditionsItKeptAreMet) {
  qor::testing::FakeApp app;
  qor::testing::FakeUnits units;
  qor::OrderServices services;
  services.units = &units;
  CHierarchyPlatoon platoon;
  CUOrdAIOrderPhase stored;
  stored.Conditions().Add(std::make_unique<qor::testing::TestCondition>(true, "arrived"));
  stored.Conditions().Add(nullptr);
  auto read = Reloaded(stored);
  ASSERT_EQ(read->Conditions().GetSize(), 1);
  EXPECT_EQ(read->Apply(nullptr, &platoon, &platoon, services), 0) << "every condition it holds is met";
}

}  // namespace
