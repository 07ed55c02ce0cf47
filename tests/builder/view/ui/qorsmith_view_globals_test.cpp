// The builder view's global values of "default.vpl": the obstacle dialog's
// and the fire order's memory and its label travel from the file into the
// application and back on close, and the sound flag the builder does not
// use is written back as it was read.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/app_services.h"
#include "gui/view_properties.h"
#include "tests/builder/view/ui/view_on_demo.h"

namespace qor::testing {
namespace {

using ViewGlobals = BuilderViewTest;

TEST_F(ViewGlobals, TheFilesGlobalValuesReachTheApplicationAndGoBackOnClose) {
  OpenDemoInView();
  // A file with values of its own.
  CViewProperties written(ViewPropertiesOwner::Builder);
  written.m_obstacle.attitude = 3200;
  written.m_obstacle.hours = 7;
  written.m_fireOrder.volleys = 4;
  written.m_fireOrder.length = 250;
  written.m_fireOrder.label = "BB1234";
  written.m_soundOn = 0;
  ASSERT_TRUE(written.Save());
  ASSERT_TRUE(view->LoadViewProperties());
  view->ApplyViewProperties();
  EXPECT_EQ(app.State().obstacleDialog.attitude, 3200);
  EXPECT_EQ(app.State().obstacleDialog.hours, 7);
  EXPECT_EQ(app.State().fireOrder.volleys, 4);
  EXPECT_EQ(app.State().fireOrder.length, 250);
  EXPECT_EQ(app.State().fireOrder.label, "BB1234");
  // What the dialogs changed since goes back into the file on close.
  app.State().obstacleDialog.minutes = 30;
  app.State().fireOrder.label = "CC0007";
  view.reset();
  CViewProperties read(ViewPropertiesOwner::Builder);
  ASSERT_TRUE(read.Load());
  EXPECT_EQ(read.m_obstacle.attitude, 3200);
  EXPECT_EQ(read.m_obstacle.minutes, 30);
  EXPECT_EQ(read.m_fireOrder.volleys, 4);
  EXPECT_EQ(read.m_fireOrder.label, "CC0007");
  EXPECT_EQ(read.m_soundOn, 0);
}

}  // namespace
}  // namespace qor::testing
