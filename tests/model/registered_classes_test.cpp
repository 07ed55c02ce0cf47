#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/object.h"
#include "common/testing/fake_app.h"
#include "common/testing/round_trip.h"

namespace {

// Every persistent class of the model, made empty, is written, read back and
// written again to the same bytes: a Serialize whose two directions disagree
// shows up here.
TEST(RegisteredClasses, EveryModelClassRoundTrips) {
  qor::testing::FakeApp app;
  app.UseTempBase();
  EXPECT_GT(CRuntimeClass::All().size(), 60u);
  std::vector<std::string> failing;
  for (const std::string& f : qor::testing::ClassesFailingRoundTrip()) {
    // An elevation map always has a size; an empty one is refused on loading
    // by design, and its own tests round-trip sized maps.
    if (f.rfind("CElevationMap:", 0) != 0) failing.push_back(f);
  }
  EXPECT_EQ(failing, std::vector<std::string>{});
}

}  // namespace
