// The context menus through the running builder, offscreen: its main frame,
// command table and map view over the demo given the formation templates
// Line and Wedge. A platoon's map menu and its hierarchy tree menu show
// and change its formation, a carrier's unit menu shows its actions, and
// both menus are kept as pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "gui/command_table.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/ui/command_menu.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/orders/formation_template.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/app/builder_fixture.h"
#include "tests/builder/view/ui/running_builder.h"
#include "tests/builder/widget_test_support.h"

namespace {

namespace fs = std::filesystem;
namespace bid = qor::bid;

// Drives the platoon and unit context menus of a running builder and checks what each menu showed
// and what choosing an entry did. The fixture gives the units twenty formation templates and
// replaces the display of menus with runners: these record a menu's entries, let a test look at
// it, and answer with the action of a chosen id. Menus of the map view are gathered in a shared
// list, while those of the tree window are returned directly by the helper that opens them.
// Results are read back from the document, so a choice made in one menu can be checked in the
// other.
std::unique_ptr<CFormationPlatoonTemplate> Template(const std::string& name, float dx, float dy, int c2) {
  auto t = std::make_unique<CFormationPlatoonTemplate>();
  t->m_name = name;
  t->m_commandAndControl = c2;
  t->m_markerPieceName = "Formation Line Red";
  for (int i = 0; i < 4; ++i) {
    // Integer division gives the ranks 0, 1, 1, 2, and the sign alternates, so the sides are 0,
    // -1, 1, -2. With a dx of 8 the pieces stand at x 0, -8, 8, -16; with a dy of -6 their y is 0,
    // -6, -6, -12, a wedge, and with a dy of 0 they form a line.
    const float side = (i % 2 == 0 ? 1.0f : -1.0f) * float((i + 1) / 2);
    t->m_adminY[size_t(i)] = -5.0f * float(i);
    t->m_combatX[size_t(i)] = dx * side;
    t->m_combatY[size_t(i)] = dy * float((i + 1) / 2);
  }
  return t;
}

// Returns null when the menu lacks the id. The runners pass that on as no choice, so a missing
// entry shows up later as an effect that did not happen.
QAction* ActionOf(const QMenu& menu, int id) {
  for (QAction* a : qor::CommandActions(menu))
    if (a->data().toInt() == id) return a;
  return nullptr;
}

// One shown menu: each command's enabled and checked state.
struct Shown {
  // Holds copied values and no action pointers, so a record can still be read after its menu is
  // gone.
  struct Item {
    int id;
    bool enabled, checked;
  };
  std::vector<Item> items;
  // The pointer leads into this record's own list and is good only while the record lives
  // unchanged.
  const Item* Find(int id) const {
    for (const Item& i : items)
      if (i.id == id) return &i;
    return nullptr;
  }
  bool Holds(int id) const { return Find(id) != nullptr; }
  // An absent entry reads as unchecked, and likewise as disabled below, so a test that expects
  // false and also needs the entry to be there must ask Holds as well.
  bool Checked(int id) const { return Find(id) && Find(id)->checked; }
  bool Enabled(int id) const { return Find(id) && Find(id)->enabled; }
};

Shown Record(const QMenu& menu) {
  Shown s;
  for (QAction* a : qor::CommandActions(menu))
    s.items.push_back({a->data().toInt(), a->isEnabled(), a->isChecked()});
  return s;
}

class ContextMenus : public qor::testing::RunningBuilder {
 protected:
  // The runner is installed last, once the templates are in place. Positions in the list matter:
  // Line is index 0, Wedge 1, F3 is 2 and F20 is 19, and the tests add these indexes to the first
  // formation id.
  void SetUp() override {
    RunningBuilder::SetUp();
    if (HasFatalFailure()) return;
    // Line and Wedge first, then enough for twenty entries.
    const int c2 = Platoon()->m_c2Mask;
    auto templates = std::make_unique<CFormationTemplateArray>();
    templates->Add(Template("Line", 8.0f, 0.0f, c2));
    templates->Add(Template("Wedge", 8.0f, -6.0f, c2));
    for (int i = 3; i <= 20; ++i)
      templates->Add(Template("F" + std::to_string(i), 6.0f + float(i), -4.0f, c2));
    Units()->SetFormationTemplates(std::move(templates));
    // Records first, then lets the test look at the menu, and answers last. With nothing chosen it
    // returns null, as if the menu had been dismissed.
    View()->SetMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
      shown.push_back(Record(menu));
      if (keep) keep(menu);
      return choose ? ActionOf(menu, choose) : nullptr;
    });
  }
  CHierarchyPlatoon* Platoon() { return Units()->GetHierarchy(0)->FindPlatoon("1 Platoon"); }
  // Asks the document about each of the twenty templates and returns the first one checked for the
  // platoon, or -1 when it has no formation. The flag starts at 0 each time round, so an earlier
  // answer cannot carry over.
  int FormationIndex() {
    for (int i = 0; i < 20; ++i) {
      int checked = 0;
      Doc().GetNodeFormationCheckState(i, Platoon(), &checked);
      if (checked) return i;
    }
    return -1;
  }
  // The view is centred and drawn before the client point is worked out, because that point
  // depends on where the view is scrolled.
  void RightClickAt(float x, float y) {
    ASSERT_TRUE(View()->CenterOnMapPoint(x, y));
    View()->RenderNow();
    const QPoint at = Client(x, y);
    QTest::mousePress(View()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(View()->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QApplication::processEvents();
  }
  // The platoon's map menu as a right click on its marker opens it,
  // choosing `id` (0 none).
  Shown MapMenu(int id) {
    // Set only for this one menu and put back to 0 below, so that a later right click is not
    // answered with an old choice.
    choose = id;
    const size_t before = shown.size();
    View()->Input().ShowHierarchyMenu(Platoon(), 40, 30);
    QApplication::processEvents();
    choose = 0;
    EXPECT_EQ(shown.size(), before + 1) << "one menu";
    return shown.size() > before ? shown.back() : Shown{};
  }
  // The friendly tree window, the platoon's item right-clicked there.
  Shown TreeMenu(int id) {
    CHierarchyArray* force = Units()->GetHierarchy(0);
    // The window is opened only when it is not open yet, so repeated calls within a test work on
    // the same one.
    if (!force->GetTreeWindow() || !force->GetTreeWindow()->IsOpen()) {
      m_app->MainFrame()->Commands().Run(bid::kViewHierarchyTreeFriendly);
      QApplication::processEvents();
    }
    auto* window = dynamic_cast<CUnitHierarchyDialog*>(force->GetTreeWindow());
    EXPECT_TRUE(window);
    if (!window) return {};
    Shown got;
    bool opened = false;
    // Captures this call's locals by reference, so it serves only until the helper returns; each
    // call installs its own before it clicks. The record goes to the caller and not to the shared
    // list.
    window->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
      opened = true;
      got = Record(menu);
      if (keep) keep(menu);
      return id ? ActionOf(menu, id) : nullptr;
    });
    window->SyncNow();
    CHierarchyTreeCtrl* tree = window->GetTree();
    QTreeWidgetItem* item = tree->ItemNamed("1 Platoon");
    EXPECT_TRUE(item);
    if (!item) return {};
    // The item's rectangle is measured in the viewport, so the row must be scrolled into sight
    // before its centre can be clicked.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The chosen command runs once the menu has gone.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(opened);
    return got;
  }

  // Map view menus only, oldest first; the tree's menus are never added here.
  std::vector<Shown> shown;
  int choose = 0;
  // Called by both runners while the menu still exists; left empty, it is skipped.
  std::function<void(QMenu&)> keep;
};

TEST_F(ContextMenus, APlatoonsFormationIsCheckedInTheTreeAndOnTheMapAndChosenAgainIsRemoved) {
  // Formation ids run on from the first, so adding 1 gives the second template, Wedge, which the
  // document reports as index 1.
  const int treeWedge = bid::kTreeMenuFormation1 + 1, mapWedge = bid::kMapMenuFormation1 + 1;
  // Wedge chosen from the tree's menu.
  TreeMenu(treeWedge);
  ASSERT_EQ(FormationIndex(), 1);
  EXPECT_TRUE(TreeMenu(0).Checked(treeWedge));
  Shown map = MapMenu(0);
  EXPECT_TRUE(map.Checked(mapWedge));
  EXPECT_FALSE(map.Checked(bid::kMapMenuFormation1));
  // Area formations only as the node's forces allow.
  const int flags = Platoon()->m_bosFlags;
  // One shared bit is enough to offer an entry, and the two masks have no bit in common: flags of
  // 0x40 offer the position area alone, flags of 0x01 the other alone.
  EXPECT_EQ(map.Holds(bid::kMapMenuSbfDefense), (flags & 0x72D) != 0);
  EXPECT_EQ(map.Holds(bid::kMapMenuPositionArea), (flags & 0x42) != 0);
  // Chosen again on the map: removed; Line is index 0.
  MapMenu(mapWedge);
  EXPECT_EQ(FormationIndex(), -1);
  EXPECT_FALSE(MapMenu(0).Checked(mapWedge));
  MapMenu(bid::kMapMenuFormation1);
  EXPECT_EQ(FormationIndex(), 0);
  // The 17th to 20th entries.
  for (int n = 17; n <= 20; ++n) {
    // Each choice differs from the formation in force, so it replaces it; choosing the same one
    // again would remove it. Entry 17 has the id 16 above the first and must come back as index
    // 16.
    TreeMenu(bid::kTreeMenuFormation1 + n - 1);
    EXPECT_EQ(FormationIndex(), n - 1) << n;
  }
  // TACSOP entries are enabled as the mission entry at their place, never checked.
  Shown tree = TreeMenu(0);
  for (int i = 0; i < bid::kContextListSize; ++i) {
    // Places without an entry are skipped, so the loop could pass without checking a thing; the
    // expectation after it makes sure that at least the first entry is there.
    if (!tree.Holds(bid::kTreeMenuTacSop1 + i)) continue;
    EXPECT_EQ(tree.Enabled(bid::kTreeMenuTacSop1 + i), tree.Enabled(bid::kTreeMenuMission1 + i)) << i;
    EXPECT_FALSE(tree.Checked(bid::kTreeMenuTacSop1 + i)) << i;
  }
  EXPECT_TRUE(tree.Holds(bid::kTreeMenuTacSop1)) << "the demo's orders";
}

TEST_F(ContextMenus, ThePlatoonsTreeMenuAndACarriersUnitMenuAreKeptAsPictures) {
  const fs::path dir = qor::testing::ArtefactDir("view");
  // One hook serves both menus and tells them apart by the Edit Unit entry, which picks the file
  // name. The runner never pops the menu up, so it is given its size before it is grabbed.
  keep = [&](QMenu& menu) {
    menu.adjustSize();
    const bool unit = ActionOf(menu, bid::kUnitMenuEditUnit) != nullptr;
    menu.grab().save(
        QString::fromStdString((dir / (unit ? "unit_menu_carrier.png" : "tree_menu_platoon.png")).string()));
  };
  Shown tree = TreeMenu(0);
  EXPECT_TRUE(tree.Holds(bid::kTreeMenuAddElementAtNode));
  EXPECT_TRUE(tree.Enabled(bid::kTreeMenuStop));
  EXPECT_TRUE(tree.Holds(bid::kTreeMenuFormationNone));
  EXPECT_FALSE(tree.Holds(bid::kTreeMenuAddPlatoonAtNode)) << "a platoon's menu";

  // With the platoon and company markers off, the click on the carrier's position meets the
  // vehicle and not a hierarchy marker.
  View()->m_options.showVehicles = true;
  View()->m_options.showPlatoons = View()->m_options.showCompanies = false;
  const CUnitArray* friendly = Units()->GetFriendlyUnits();
  const CUnit* carrier = nullptr;
  for (int i = 0; i < friendly->GetSize() && !carrier; ++i)
    if (friendly->GetAt(i)->m_name == "Badger 1") carrier = friendly->GetAt(i);
  ASSERT_TRUE(carrier);
  RightClickAt(carrier->m_x, carrier->m_y);
  // A fatal assertion in the click helper would not stop this test, so the list is checked before
  // its last entry is used.
  ASSERT_FALSE(shown.empty());
  const Shown& unit = shown.back();
  EXPECT_TRUE(unit.Enabled(bid::kUnitMenuMount));
  EXPECT_TRUE(unit.Holds(bid::kUnitMenuDismount));
  EXPECT_TRUE(unit.Enabled(bid::kUnitMenuEditVehicle)) << "the clock stands, full mode";
  EXPECT_FALSE(unit.Enabled(bid::kUnitMenuFcPaste)) << "nothing copied";
  EXPECT_TRUE(fs::exists(dir / "unit_menu_carrier.png"));
  EXPECT_TRUE(fs::exists(dir / "tree_menu_platoon.png"));
}

}  // namespace
