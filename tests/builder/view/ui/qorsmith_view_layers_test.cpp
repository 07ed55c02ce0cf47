// The builder view's layers over the bundled demo, offscreen: the platoon
// markers in either marker style, an edited path against the units and the
// markers in each echelon display, and the markers of a side whose unit
// lists are gone.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/orders/node_array.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/view/ui/view_on_demo.h"

namespace qor::testing {
namespace {

// Pixels where two frames of one size differ.
using Mask = std::vector<bool>;

Mask Differs(const QImage& a, const QImage& b) {
  Mask mask(static_cast<size_t>(a.width()) * a.height(), false);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      mask[static_cast<size_t>(y) * a.width() + x] = a.pixel(x, y) != b.pixel(x, y);
  return mask;
}

// Every node of a side's hierarchy: its platoons, its companies and theirs.
std::vector<CHierarchyPlatoon*> NodesOf(const CHierarchyArray& hierarchy) {
  std::vector<CHierarchyPlatoon*> nodes;
  for (int i = 0; i < hierarchy.GetChildCount(); ++i) {
    if (CHierarchyPlatoon* p = hierarchy.GetPlatoon(i)) nodes.push_back(p);
    if (CHierarchyCompany* c = hierarchy.GetCompany(i)) {
      nodes.push_back(c);
      for (int j = 0; j < c->GetChildCount(); ++j)
        if (CHierarchyPlatoon* p = c->GetPlatoon(j)) nodes.push_back(p);
    }
  }
  return nodes;
}

class ViewLayers : public BuilderViewTest {
 protected:
  CQorGameMap* Map() { return app.doc->GetGameMap(); }
  CQorUnits* Units() { return app.doc->GetUnits(); }
  // The view centred on the demo's first friendly platoon, whose position
  // (map units) it returns.
  void CentreOnPlatoon(float* x, float* y) {
    CHierarchyPlatoon* platoon = Units()->GetHierarchy(0)->FindPlatoon("1 Platoon");
    ASSERT_NE(platoon, nullptr);
    ASSERT_TRUE(platoon->GetPosition(Units(), x, y, true));
    int px = 0, py = 0;
    Map()->GetElevationMap()->MapToPixel(*x, *y, &px, &py);
    view->CenterOnMapPixel(px, py);
  }
  QImage Frame(bool vehicles, bool platoons, bool companies) {
    view->m_options.showVehicles = vehicles;
    view->m_options.showPlatoons = platoons;
    view->m_options.showCompanies = companies;
    view->RenderNow();
    return view->LastFrame().copy();
  }
  // Path edit of the platoon's leader with a path from `x - 60` to `x + 60`
  // through (x, y), or none.
  void EditPathThrough(float x, float y, bool on) {
    view->m_tool.pathEdit = on;
    view->m_tool.pathUnit = {};
    view->m_tool.editedPath.reset();
    if (!on) return;
    view->m_tool.pathUnit.unit = 0;
    view->m_tool.pathUnit.array = 0;
    view->m_tool.pathUnit.side = 0;
    view->m_tool.editedPath = std::make_unique<CNodeArray>();
    view->m_tool.editedPath->InsertClamped(0, x - 60.0f, y, nullptr, Map());
    view->m_tool.editedPath->InsertClamped(1, x + 60.0f, y, nullptr, Map());
  }
};

TEST_F(ViewLayers, PlatoonMarkersShowInTheNatoStyleWhileShown) {
  OpenDemoInView();
  float x = 0, y = 0;
  CentreOnPlatoon(&x, &y);
  int vx = 0, vy = 0;
  ASSERT_TRUE(Map()->MapToView(x, y, &vx, &vy));
  // The demo's nodes have NATO symbols and no pictures.
  struct Case {
    int style;
    bool platoons;
    bool drawn;
  };
  for (const Case& c : {Case{1, true, true}, Case{1, false, false}, Case{0, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "style " << c.style << (c.platoons ? ", platoons" : ""));
    view->m_options.markerStyle = c.style;
    const QImage bare = Frame(false, false, false);
    const Mask marker = Differs(bare, Frame(false, c.platoons, false));
    int near = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) near += marker[static_cast<size_t>(vy + dy) * bare.width() + vx + dx];
    if (c.drawn) {
      EXPECT_GT(near, 20) << "the marker stands at its platoon";
    } else {
      EXPECT_EQ(near, 0);
    }
  }
}

TEST_F(ViewLayers, PathsLieOverTheUnitsAndUnderTheMarkersUnlessVehiclesAreHidden) {
  OpenDemoInView();
  view->m_options.markerStyle = 1;
  float x = 0, y = 0;
  CentreOnPlatoon(&x, &y);
  // Where each layer alone leaves its pixels.
  const QImage bare = Frame(false, false, false);
  const Mask unit = Differs(bare, Frame(true, false, false));
  const Mask marker = Differs(bare, Frame(false, true, true));
  EditPathThrough(x, y, true);
  const Mask path = Differs(bare, Frame(false, false, false));
  // Frames with and without the path in one display; `under` of the path's
  // pixels that also lie under `layer` (and not under `without`), the share
  // that the path changed, and how many there are.
  auto share = [&](bool vehicles, const Mask& layer, const Mask* without, int* count) {
    EditPathThrough(x, y, false);
    const QImage plain = Frame(vehicles, true, true);
    EditPathThrough(x, y, true);
    const Mask changed = Differs(plain, Frame(vehicles, true, true));
    int n = 0, c = 0;
    for (size_t i = 0; i < path.size(); ++i) {
      if (!path[i] || !layer[i] || (without && (*without)[i])) continue;
      ++n;
      c += changed[i];
    }
    *count = n;
    return n ? double(c) / n : 0.0;
  };
  int n = 0;
  // Vehicles shown with the markers: the path over the units, under the
  // markers.
  EXPECT_GT(share(true, unit, &marker, &n), 0.5) << "over the units";
  EXPECT_GT(n, 3);
  EXPECT_EQ(share(true, marker, nullptr, &n), 0.0) << "under the markers";
  EXPECT_GT(n, 3);
  // Vehicles hidden: the path over the markers.
  EXPECT_GT(share(false, marker, nullptr, &n), 0.5) << "over the markers";
  EXPECT_GT(n, 3);
}

TEST_F(ViewLayers, ASideWithAHierarchyAndNoUnitListsGetsNoMarkers) {
  OpenDemoInView();
  view->m_options.markerStyle = 1;
  // The enemy's plans go; its hierarchy stays.
  Units()->ClearPlans(1);
  ASSERT_EQ(Units()->GetPlanCount(1), 0);
  CHierarchyArray* enemy = Units()->GetHierarchy(1);
  ASSERT_NE(enemy, nullptr);
  ASSERT_FALSE(NodesOf(*enemy).empty());
  Frame(false, true, true);
  for (CHierarchyPlatoon* node : NodesOf(*enemy)) EXPECT_FALSE(node->m_mainSprite) << node->m_name;
  // The friendly side, with its unit list, made its markers.
  bool friendlyMarkers = false;
  for (CHierarchyPlatoon* node : NodesOf(*Units()->GetHierarchy(0)))
    friendlyMarkers |= node->m_mainSprite != nullptr;
  EXPECT_TRUE(friendlyMarkers);
}

}  // namespace
}  // namespace qor::testing
