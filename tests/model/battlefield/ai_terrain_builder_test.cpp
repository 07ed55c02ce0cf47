// The builder's editing of the AI help map: hit tests and deletes, the
// property dialogs of regions, routes and support-by-fire positions, New...
// and the Tab step while an object is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/dialogs/entry_dialogs.h"
#include "model/battlefield/ai_terrain.h"
#include "model/battlefield/ai_terrain_array.h"
#include "model/battlefield/ai_terrain_builder_dialogs.h"
#include "tests/model/battlefield/map_authoring_fixture.h"

namespace qor::testing {
namespace {

// Corners are set directly in m_points, without repeating the first one at the end, so Recompute
// has to follow before the shape is hit-tested. Square("high", 10, 10, 20) spans 10 to 30 on both
// axes.
std::unique_ptr<CAITerrainRegion> Square(const std::string& name, int x0, int y0, int size) {
  auto region = std::make_unique<CAITerrainRegion>();
  region->SetName(name);
  region->m_points = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
  region->Recompute();
  return region;
}

// The two-point line from (0, 0) to (100, 0) is filler: the test that uses these routes tells them
// apart by name.
std::unique_ptr<CAITerrainRoute> RouteNamed(const std::string& name) {
  auto route = std::make_unique<CAITerrainRoute>();
  route->SetName(name);
  route->m_points = {{0, 0, 0, 0}, {100, 0, 0, 0}};
  route->Recompute();
  return route;
}

// Two squares overlapping at (15, 15): "low" first, "high" above it.
struct Overlap {
  // The order of the Add calls is the stacking order: index 0 is "low" and index 1 is "high". (5,
  // 5) lies in the first square alone, (15, 15) in both and (50, 50) in neither.
  Overlap() {
    list.Add(Square("low", 0, 0, 20));
    list.Add(Square("high", 10, 10, 20));
  }
  CAITerrainArray list;
};

TEST(AIHelpMapHits, TheTopmostOfTwoIsFoundAndDeletedFirst) {
  MapAuthoringApp app;
  Overlap o;
  // FindNextAt keeps its place in the list between calls, so these three lines depend on their
  // order. It climbs from the bottom, 0 then 1, while FindTopmostAt below goes straight to the
  // later object.
  EXPECT_EQ(o.list.FindNextAt(15, 15), 0);
  EXPECT_EQ(o.list.FindNextAt(15, 15), 1);
  EXPECT_EQ(o.list.FindNextAt(15, 15), -99);  // and the cursor starts again
  ASSERT_NE(o.list.FindTopmostAt(15, 15), nullptr);
  EXPECT_EQ(o.list.FindTopmostAt(15, 15)->GetName(), "high");
  EXPECT_EQ(o.list.FindTopmostAt(5, 5)->GetName(), "low");
  EXPECT_EQ(o.list.FindTopmostAt(50, 50), nullptr);

  // The question is asked inside DeleteObjectAt, so the answer has to be queued before the call.
  app.AnswerMessages({MsgResult::Yes});
  EXPECT_TRUE(o.list.DeleteObjectAt(15, 15));
  ASSERT_EQ(o.list.GetSize(), 1);
  EXPECT_EQ(o.list.GetAt(0)->GetName(), "low");
  ASSERT_EQ(app.messages.size(), 1u);
  EXPECT_EQ(app.messages[0].text, "Are you sure you want to delete this AITerrain object?");
  EXPECT_EQ(app.messages[0].caption, "Alert");
  EXPECT_EQ(app.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(app.messages[0].icon, MsgIcon::Question);
}

TEST(AIHelpMapHits, RefusingOrMissingDeletesNothing) {
  MapAuthoringApp app;
  Overlap o;
  // True here does not mean that something was deleted; a false result comes from the refusal
  // below.
  EXPECT_TRUE(o.list.DeleteObjectAt(80, 80));  // empty ground: no question
  EXPECT_TRUE(app.messages.empty());
  // Two refusals are queued because the delete by position and the delete by name each ask once.
  app.AnswerMessages({MsgResult::No, MsgResult::No});
  EXPECT_FALSE(o.list.DeleteObjectAt(15, 15));
  EXPECT_FALSE(o.list.DeleteByName("low"));
  EXPECT_EQ(o.list.GetSize(), 2);
  EXPECT_FALSE(o.list.DeleteByName("Low"));  // names compare exactly; nothing asked
  EXPECT_EQ(app.messages.size(), 2u);
}

// The ids are not consecutive: "SBF" is 4, not 3. The impassable map's name gives 0.
TEST(AIHelpMapTypes, NamesMapToTheirIds) {
  EXPECT_EQ(CAITerrainArray::TypeIdFromName("Region"), 1);
  EXPECT_EQ(CAITerrainArray::TypeIdFromName("Route"), 2);
  EXPECT_EQ(CAITerrainArray::TypeIdFromName("SBF"), 4);
  EXPECT_EQ(CAITerrainArray::TypeIdFromName("Impassible Map"), 0);
}

// New...: the chooser offers the three kinds that have a property dialog.
TEST(AIHelpMapNew, TheChosenKindIsCreatedThroughItsDialog) {
  MapAuthoringApp app;
  CAITerrainArray list;
  std::vector<std::string> offered;
  std::string prompt;
  // The handlers run in the order the dialogs open: first the chooser, then the property dialog of
  // the chosen kind. They copy what they see into locals so that it can be compared after
  // CreateObject returns.
  app.AnswerDialogs({[&](DialogController& d) {
                       auto& chooser = dynamic_cast<CListChoiceDialog&>(d);
                       offered = chooser.m_names;
                       prompt = chooser.m_prompt;
                       // A failed ASSERT inside a handler leaves just the lambda, not the test, so
                       // OK would then not be pressed.
                       ASSERT_TRUE(chooser.SelectRowText("Route"));
                       chooser.PressOK();
                     },
                     [&](DialogController& d) {
                       // The cast to a reference throws std::bad_cast for another dialog class, so
                       // it also checks that "Route" led to the route dialog.
                       auto& dlg = dynamic_cast<CAITerrainRouteDialog&>(d);
                       EXPECT_TRUE(dlg.IsNew());
                       d.SetControlText(CAITerrainRouteDialog::kName, "supply");
                       d.SetControlText(1469, "1");
                       d.PressOK();
                     }});
  // CreateObject reports the colour and the type id through these pointers, next to the object it
  // returns.
  int colour = 0, type = 0;
  std::unique_ptr<CAITerrain> made = list.CreateObject(&colour, &type);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(offered, (std::vector<std::string>{"Region", "Route", "SBF"}));
  EXPECT_EQ(prompt, "Choose the type of AI Terrain to create from list");
  EXPECT_EQ(type, CAITerrain::kRoute);
  EXPECT_EQ(colour, static_cast<int>(made->GetColor()));
  EXPECT_EQ(made->GetName(), "supply");
  EXPECT_EQ(dynamic_cast<CAITerrainRoute&>(*made).m_flags, 0x02);
  EXPECT_EQ(list.GetSize(), 0);  // the view appends it once drawn

  // Cancel in the chooser, or in the dialog, makes nothing.
  app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  EXPECT_EQ(list.CreateObject(&colour, &type), nullptr);
  // The chooser is accepted this time and the second dialog cancelled, so the result must be null
  // at this later stage too.
  app.AnswerDialogs({[](DialogController& d) {
                       dynamic_cast<CListChoiceDialog&>(d).SelectRowText("SBF");
                       d.PressOK();
                     },
                     [](DialogController& d) { d.PressCancel(); }});
  EXPECT_EQ(list.CreateObject(&colour, &type), nullptr);
}

// --- the region dialog -----------------------------------------------------------------

TEST(AIRegionDialog, FlagsAndNameComeBackOnOk) {
  MapAuthoringApp app;
  CAITerrainRegion region;
  region.SetName("wood");
  region.m_flags = 0x01;
  app.AnswerDialogs({[](DialogController& d) {
    auto& dlg = dynamic_cast<CAITerrainRegionDialog&>(d);
    EXPECT_EQ(d.ControlText(1462), "1");
    EXPECT_EQ(d.ControlText(1467), "0");
    EXPECT_FALSE(dlg.IsNew());
    d.SetControlText(CAITerrainRegionDialog::kName, "marsh");
    // The region starts with 0x01, which shows as control 1462 ticked. Clearing it and ticking
    // 1463 and 1467 must leave 0x02 | 0x40 = 0x42, while the must-bypass tick goes to m_secondFlag
    // and not into m_flags.
    d.SetControlText(1462, "0");
    d.SetControlText(1463, "1");
    d.SetControlText(1467, "1");
    d.SetControlText(CAITerrainRegionDialog::kMustBypass, "1");
    d.PressOK();
  }});
  ASSERT_TRUE(region.EditDialog(false));
  EXPECT_EQ(region.GetName(), "marsh");
  EXPECT_EQ(region.m_flags, 0x02 | 0x40);
  EXPECT_TRUE(region.m_secondFlag);
}

// Deleting a subordinate route works on the dialog's copy: Cancel keeps
// it, OK takes the deletion.
TEST(AIRegionDialog, ASubordinateDeletedCountsOnlyAfterOk) {
  MapAuthoringApp app;
  CAITerrainRegion region;
  region.m_subObjects->Add(RouteNamed("north"));
  region.m_subObjects->Add(RouteNamed("south"));
  // Builds the handler for both runs, which differ in the closing button. The inner lambda
  // captures ok by value because it runs after this call has returned and the parameter is gone.
  auto deleteSouth = [](bool ok) {
    return [ok](DialogController& d) {
      auto& dlg = dynamic_cast<CAITerrainRegionDialog&>(d);
      EXPECT_FALSE(d.PressButton(CAITerrainRegionDialog::kDelete));  // nothing selected
      d.SetControlText(CAITerrainRegionDialog::kSubordinates, "south");
      EXPECT_TRUE(d.PressButton(CAITerrainRegionDialog::kDelete));
      EXPECT_EQ(dlg.SubordinateNames(), std::vector<std::string>{"north"});
      if (ok) {
        d.PressOK();
      } else {
        d.PressCancel();
      }
    };
  };
  // One Yes for each run of the dialog. The press with nothing selected must not use one up.
  app.AnswerMessages({MsgResult::Yes, MsgResult::Yes});
  app.AnswerDialogs({deleteSouth(false)});
  EXPECT_FALSE(region.EditDialog(false));
  EXPECT_EQ(region.m_subObjects->GetSize(), 2);
  // The second run can select "south" again because the cancelled run left the region's own list
  // at two.
  app.AnswerDialogs({deleteSouth(true)});
  EXPECT_TRUE(region.EditDialog(false));
  ASSERT_EQ(region.m_subObjects->GetSize(), 1);
  EXPECT_EQ(region.m_subObjects->GetAt(0)->GetName(), "north");
}

// --- the route and SBF dialogs ------------------------------------------------------------

TEST(AIRouteDialog, TheFourValuesComeBackOnOk) {
  MapAuthoringApp app;
  CAITerrainRoute route;
  route.m_currentValue = 40;
  app.AnswerDialogs({[](DialogController& d) {
    EXPECT_EQ(d.ControlText(CAITerrainRouteDialog::kWidth), "40");
    // Three ticks end up in two places: m_flags gets 0x01 | 0x08 = 0x09, and m_wideAlignment is a
    // separate member.
    d.SetControlText(1468, "1");
    d.SetControlText(1308, "1");
    d.SetControlText(CAITerrainRouteDialog::kAbove45, "1");
    d.SetControlText(CAITerrainRouteDialog::kWidth, "-7");  // no range on the width
    d.PressOK();
  }});
  ASSERT_TRUE(route.EditDialog(true));
  EXPECT_EQ(route.m_flags, 0x09);
  EXPECT_TRUE(route.m_wideAlignment);
  EXPECT_EQ(route.m_currentValue, -7);
}

TEST(AISBFDialog, TheDirectionInMilsRoundTrips) {
  MapAuthoringApp app;
  CAITerrainSBF sbf;
  app.AnswerDialogs({[](DialogController& d) {
                       // The dialog works in mils, 6400 to the full circle, and the object keeps
                       // radians: 1600 / 6400 x 2 pi = 1.5708. The second dialog converts back and
                       // must show 1600 again, without a rounding error.
                       d.SetControlText(CAITerrainSBFDialog::kDirection, "1600");
                       d.SetControlText(CAITerrainSBFDialog::kViewRange, "350");
                       d.PressOK();
                     },
                     [](DialogController& d) {
                       EXPECT_EQ(d.ControlText(CAITerrainSBFDialog::kDirection), "1600");
                       EXPECT_EQ(d.ControlText(CAITerrainSBFDialog::kViewRange), "350");
                       d.PressCancel();
                     }});
  ASSERT_TRUE(sbf.EditDialog(true));
  EXPECT_NEAR(sbf.m_currentAngle, 1.5708f, 1e-4f);
  EXPECT_FLOAT_EQ(sbf.m_viewRange, 350.0f);
  EXPECT_FALSE(sbf.EditDialog(false));
  EXPECT_NEAR(sbf.m_currentAngle, 1.5708f, 1e-4f);  // Cancel changes nothing
}

TEST(AISBFDialog, AutoFillTicksAllFourteenFlags) {
  MapAuthoringApp app;
  CAITerrainSBF sbf;
  // One flag is set beforehand, so auto-fill has to end with all of them ticked whatever was there
  // before.
  sbf.m_currentBos = 0x0004;
  app.AnswerDialogs({[](DialogController& d) {
    d.SetControlText(CAITerrainSBFDialog::kName, "hill");
    EXPECT_TRUE(d.PressButton(CAITerrainSBFDialog::kAutoFill));
    for (const auto& bit : CAITerrainSBFDialog::BosFlags())
      EXPECT_EQ(d.ControlText(bit.id), "1") << bit.label;
    EXPECT_EQ(d.ControlText(CAITerrainSBFDialog::kName), "hill");  // the edits were taken first
    d.PressOK();
  }});
  ASSERT_TRUE(sbf.EditDialog(true));
  // Fourteen flags fill bits 0 to 13: 2^14 - 1 = 0x3FFF.
  EXPECT_EQ(sbf.m_currentBos, 0x3FFF);
  EXPECT_EQ(sbf.GetName(), "hill");
  EXPECT_EQ(CAITerrainSBFDialog::BosFlags().size(), 14u);
}

// --- the Tab step -------------------------------------------------------------------------

TEST(AITabStep, ARegionIsFinishedAndGainsARoute) {
  MapAuthoringApp app;
  CAITerrainRegion region;
  // The first element is spelled std::pair to give the braced list its element type; the others
  // convert to it.
  for (auto [x, y] : {std::pair{0, 0}, {50, 0}, {50, 50}, {0, 50}}) region.AddPoint(float(x), float(y));
  app.AnswerDialogs({[](DialogController& d) {
    EXPECT_TRUE(dynamic_cast<CAITerrainRouteDialog&>(d).IsNew());
    d.SetControlText(CAITerrainRouteDialog::kName, "through");
    d.PressOK();
  }});
  ASSERT_TRUE(region.TabStep());
  ASSERT_EQ(region.m_subObjects->GetSize(), 1);
  EXPECT_EQ(region.m_subObjects->GetAt(0)->GetName(), "through");
  EXPECT_TRUE(region.m_editingSubObject);
  // The test does not call Recompute itself, unlike Square above, yet the centre of the 50-unit
  // square is hit after the step.
  EXPECT_TRUE(region.HitTest(25, 25));

  // Cancel in the route's dialog adds no route and leaves drawing alone.
  CAITerrainRegion other;
  for (auto [x, y] : {std::pair{0, 0}, {50, 0}, {50, 50}, {0, 50}}) other.AddPoint(float(x), float(y));
  app.AnswerDialogs({[](DialogController& d) { d.PressCancel(); }});
  EXPECT_FALSE(other.TabStep());
  EXPECT_EQ(other.m_subObjects->GetSize(), 0);
  EXPECT_FALSE(other.m_editingSubObject);
}

TEST(AITabStep, ARouteAsksTheWidthOfItsNextLegs) {
  MapAuthoringApp app;
  CAITerrainRoute route;
  route.m_currentValue = 30;
  std::string prompt;
  app.AnswerDialogs({[&](DialogController& d) {
                       auto& number = dynamic_cast<CEnterNumberDialog&>(d);
                       prompt = number.m_prompt;
                       EXPECT_EQ(d.ControlText(CEnterNumberDialog::kValue), "30");
                       d.SetControlText(CEnterNumberDialog::kValue, "5001");
                       // The refused OK returns false and leaves the dialog open, so the same
                       // handler can go on and enter 120. The route's property dialog has no such
                       // limit, as the -7 above shows.
                       EXPECT_FALSE(d.PressOK());  // beyond 5000: refused, still open
                       d.SetControlText(CEnterNumberDialog::kValue, "120");
                       d.PressOK();
                     },
                     [](DialogController& d) { d.PressCancel(); }});
  ASSERT_TRUE(route.TabStep());
  EXPECT_EQ(prompt, "Select the width (in m/10) of subsequent legs of route.");
  EXPECT_EQ(route.m_currentValue, 120);
  // AddPoint stamps the current width on the new point, so a width chosen with Tab applies from
  // the next point on.
  route.AddPoint(0, 0);
  EXPECT_EQ(route.m_points.back().value, 120);
  // The second queued handler cancels, which gives false and keeps 120.
  EXPECT_FALSE(route.TabStep());
  EXPECT_EQ(route.m_currentValue, 120);
}

TEST(AITabStep, AnSBFReopensItsDialogAsExisting) {
  MapAuthoringApp app;
  CAITerrainSBF sbf;
  app.AnswerDialogs({[](DialogController& d) {
    EXPECT_FALSE(dynamic_cast<CAITerrainSBFDialog&>(d).IsNew());
    // Half a circle: 3200 / 6400 x 2 pi = 3.14159.
    d.SetControlText(CAITerrainSBFDialog::kDirection, "3200");
    d.SetControlText(1302, "1");
    d.PressOK();
  }});
  ASSERT_TRUE(sbf.TabStep());
  EXPECT_EQ(sbf.m_currentBos, 0x0001);
  // The new point takes over the current direction and flags, which are stored in parallel arrays
  // with one entry per point.
  sbf.AddPoint(10, 10);
  EXPECT_NEAR(sbf.m_angle.back(), 3.14159f, 1e-4f);
  EXPECT_EQ(sbf.m_bos.back(), 0x0001);
}

}  // namespace
}  // namespace qor::testing
