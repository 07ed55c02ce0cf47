// The builder's clock-test pass on the demo: a unit waiting at its first
// node until a start time is released when the clock passes that time.
#include <gtest/gtest.h>

#include "builder/app/qorsmith_doc.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/node_order.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"

namespace {

TEST(DocClockTest, AStartTimeComingDueReleasesTheWaitingUnit) {
  qor::testing::BuilderOnDemo demo;
  CQorsmithDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(demo.Scenario()));
  CUnit* unit = doc.GetUnits()->GetUnitArray(1, 0)->GetUnit(0);
  ASSERT_TRUE(unit && unit->m_path && unit->m_path->GetSize() > 0);
  CNode* first = unit->m_path->GetAt(0);
  if (!first->HasStop()) first->AddNodeOrder(qor::node_order::kStop);
  if (!first->Orders().FirstStartTime()) first->AddNodeOrder(qor::node_order::kStartTime);
  first->Orders().FirstStartTime()->m_startTime = CTimeSpan(60);

  const struct {
    int64_t elapsed;
    bool waiting;
  } steps[] = {{30, true}, {59, true}, {61, false}, {90, false}};
  for (const auto& step : steps) {
    demo.app.GetScenarioClock().SetElapsed(CTimeSpan(step.elapsed));
    doc.StepClock(-99, -99, -99);
    first = unit->m_path->GetAt(0);
    EXPECT_EQ(first->HasStop(), step.waiting) << step.elapsed;
    EXPECT_EQ(first->Orders().FirstStartTime() != nullptr, step.waiting) << step.elapsed;
  }
}

}  // namespace
