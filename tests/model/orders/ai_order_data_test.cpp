/*
 * Checks the data attached to an AI order: how a datum resolves the names it refers to while it is
 * calculated, what the shared base operations answer, and what survives storing, loading and
 * copying. A small datum subclass records the references handed to it, so a test can tell a
 * skipped name from a resolved one. Stored forms are checked by writing a datum to bytes and
 * loading them into another one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "tests/model/archive_bytes.h"

namespace {

using namespace qor::testing;

// A datum counting the references it is given.
class ReferringDatum : public CUOrdAIOrderData {
 public:
  int UseReference(CUOrdAIOrderData* referenced, CUOrdAIOrderDataArray*, CHierarchyPlatoon*,
                   const qor::OrderServices&, int) override {
    used.push_back(referenced->m_dataName);
    return 1;
  }
  std::vector<std::string> used;
};

TEST(AIOrderData, EmptyOrUnknownReferencesStillCalculate) {
  CUOrdAIOrderDataArray data;
  // The array takes ownership below; the plain pointer stays usable for the checks because the
  // array outlives them.
  auto* d = new ReferringDatum;
  d->m_dataName = "Self";
  d->m_dataReferences = {"", "unknown"};
  data.Add(std::unique_ptr<CUOrdAIOrderData>(d));
  // Without an array there is nothing to look names up in, so the result is 0. With one, the empty
  // and the unknown name are passed over and the result is still 1.
  EXPECT_EQ(d->Calculate(nullptr, nullptr, {}, 0), 0);
  EXPECT_EQ(d->Calculate(&data, nullptr, {}, 0), 1);
  EXPECT_EQ(d->m_calculated, 1);
  EXPECT_TRUE(d->used.empty());
  // A datum naming itself uses itself without calculating itself again.
  d->m_dataReferences = {"Self"};
  // The earlier call left this at 1, so it is put back for a fresh calculation.
  d->m_calculated = 0;
  EXPECT_EQ(d->Calculate(&data, nullptr, {}, 0), 1);
  EXPECT_EQ(d->used, std::vector<std::string>{"Self"});
}

TEST(AIOrderData, BaseOperations) {
  CUOrdAIOrderData plain;
  // Starting from 5 shows that the zeros below were written by the call.
  int more = 5, second = 5;
  EXPECT_EQ(plain.TakeMapInput({}, nullptr, -99.0f, -99.0f, &more, &second), 1);
  EXPECT_EQ(more, 0);
  EXPECT_EQ(second, 0);
  float x = 0, y = 0;
  plain.GetCentre(&x, &y);
  EXPECT_EQ(x, -99.0f);
  CUOrdAIOrderDataTime time;
  EXPECT_EQ(plain.AssignFrom(nullptr, &time, nullptr, 0, {}, nullptr), 0);
  EXPECT_EQ(time.AssignFrom(nullptr, &time, nullptr, 0, {}, nullptr), 1);
  EXPECT_EQ(time.GetKindName(), "Time");
  EXPECT_EQ(CUOrdAIOrderDataBreachLane().GetKindName(), "Breach Location");
  // The name table says "Breach Lane" at this index while the breach lane datum calls itself
  // "Breach Location", so the two strings are not interchangeable.
  EXPECT_EQ(CUOrdAIOrderDataArray::KindNames()[12], "Breach Lane");
  // The pages come with the game windows: none yet.
  CUOrdAIOrder order;
  order.Data()->Add(std::make_unique<CUOrdAIOrderDataObjective>());
  std::vector<CObject*> pages;
  EXPECT_FALSE(order.CreateDataPages(&pages, nullptr, nullptr));
}

TEST(AIOrderData, StoredFormsOfPerEntryDataAndForces) {
  // No platoon names: no entries.
  CUOrdAIOrderDataSBFLocation sbf;
  // Filled beforehand, so an empty result proves that loading replaces old entries.
  sbf.m_entries.resize(3);
  LoadRecord(sbf, StoreRecord(*std::make_unique<CUOrdAIOrderDataSBFLocation>()));
  EXPECT_TRUE(sbf.m_entries.empty());
  // Lane flags are written 0 or 1.
  CUOrdAIOrderDataBreachLane lanes;
  lanes.m_laneNames = {"1", "2"};
  // The last two values are the flags: 7 and -3 both come back as 1, and 0 stays 0.
  lanes.m_lanes = {{1, 2, 3, 4, 7, -3}, {5, 6, 7, 8, 0, 0}};
  const std::vector<uint8_t> bytes = StoreRecord(lanes);
  CUOrdAIOrderDataBreachLane read;
  LoadRecord(read, bytes);
  ASSERT_EQ(read.m_lanes.size(), 2u);
  EXPECT_EQ(read.m_lanes[0].first, 1);
  EXPECT_EQ(read.m_lanes[0].second, 1);
  EXPECT_EQ(read.m_lanes[1].first, 0);
  EXPECT_EQ(read.m_lanes[1].endY, 8.0f);
  // A force is stored, and copied, only while the datum owns one.
  CUOrdAIOrderDataForcePercentage percent;
  LoadRecord(percent, StoreRecord(*std::make_unique<CUOrdAIOrderDataForcePercentage>()));
  EXPECT_EQ(percent.m_force.force, nullptr);
  EXPECT_EQ(percent.m_force.ownsForce, 0);
  percent.m_force.Set(std::make_unique<CHierarchyArray>());
  percent.m_force.force->m_name = "Force";
  CUOrdAIOrderDataForcePercentage copy(percent);
  ASSERT_NE(copy.m_force.force, nullptr);
  EXPECT_NE(copy.m_force.force.get(), percent.m_force.force.get());
  EXPECT_EQ(copy.m_force.force->m_name, "Force");
  // The pointer is still set here; clearing the flag alone keeps the force out of the copy.
  percent.m_force.ownsForce = 0;
  EXPECT_EQ(CUOrdAIOrderDataForcePercentage(percent).m_force.force, nullptr);
  // The SBF copy starts with its first input not taken.
  sbf.m_firstInputTaken = 1;
  EXPECT_EQ(CUOrdAIOrderDataSBFLocation(sbf).m_firstInputTaken, 0);
}

}  // namespace
