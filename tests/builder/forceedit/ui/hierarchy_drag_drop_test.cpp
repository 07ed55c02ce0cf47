// Reorganising a side's force by dragging in the real Unit Hierarchy window,
// offscreen: where a drop is refused with a beep (locks, Max Units, an
// element inside a platoon, the item's own branch or parent) and where the
// dragged item lands. The tree after a move is kept as a picture.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/forces/hierarchy_company.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "tests/builder/widget_test_support.h"
#include "tests/model/forces/ui/force_ui_fixture.h"

namespace {

// The cases send real mouse events to the tree's viewport and then compare the items' parents, the
// refusal count and, for moves to the root, the model. Locks and unit limits are set on the model
// before the window is shown. A refused drop must leave the root's list as it was and count one
// refusal, while a drag that never starts counts none. The text lists read from an item's
// children, empty for a null item, carry these comparisons.
std::vector<std::string> Texts(const QTreeWidgetItem* parent) {
  std::vector<std::string> texts;
  for (int i = 0; parent && i < parent->childCount(); ++i)
    texts.push_back(parent->child(i)->text(0).toStdString());
  return texts;
}

// A locked element or platoon never starts a drag, as a company does not.
// The force of the window fixture: "A Co" holds "1 Plt" (E0, E1) and
// "2 Plt" (E2); "HQ" and "3 Plt" (E4) stand under the side's root.
class TreeDragDrop : public ::testing::Test, public qor::testing::ForceWindows {
 protected:
  // Call it after the model is prepared and before Body or Drag, which use the tree pointer set
  // here.
  void Show() {
    array.GetTree()->SetShown(true);
    window = dynamic_cast<CUnitHierarchyDialog*>(array.GetTreeWindow());
    ASSERT_NE(window, nullptr);
    tree = window->GetTree();
    ASSERT_NE(tree, nullptr);
  }
  // Gives a point on the item in viewport coordinates. It scrolls first because the rectangle
  // depends on the scroll position. The point lies 30 pixels in, or half the width for a narrow
  // item: 20 pixels for one 40 wide.
  QPoint Body(const std::string& name) {
    QTreeWidgetItem* item = tree->ItemNamed(name);
    EXPECT_NE(item, nullptr) << name;
    if (!item) return {};
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    return QPoint(r.left() + std::min(30, r.width() / 2), r.center().y());
  }
  void Drag(const std::string& from, const std::string& to) {
    QWidget* viewport = tree->viewport();
    const QPoint start = Body(from);
    const QPoint end = Body(to);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    // A short first move of 12 pixels each way, more than Qt's default drag start distance of 10,
    // turns the press into a drag before the pointer goes to the target.
    QTest::mouseMove(viewport, start + QPoint(12, 12));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, end);
  }
  CUnitHierarchyDialog* window = nullptr;
  CHierarchyTreeCtrl* tree = nullptr;
};

struct DropCase {
  const char* name;
  // Changes the fixture's force before the window is shown; null leaves it as it is.
  std::function<void(TreeDragDrop&)> setUp;
  const char* dragged;
  const char* target;
  bool moved;
  // Read only when moved is true, so refused cases leave it empty.
  const char* newParent;  // the item the dragged one then stands under ("" the side's root)
  int beeps = -1;         // -1: one for a refused drop, none for a move
};

class TreeDrops : public TreeDragDrop, public ::testing::WithParamInterface<DropCase> {};

TEST_P(TreeDrops, RefusedWithABeepOrMoved) {
  const DropCase& c = GetParam();
  if (c.setUp) c.setUp(*this);
  Show();
  const std::vector<std::string> topBefore = Texts(tree->ForceItem());
  Drag(c.dragged, c.target);
  EXPECT_FALSE(tree->IsDragging());
  // An explicit count wins; otherwise a move expects 0 and a refusal 1. Locked items pass 0,
  // because their drag never starts and so no drop is refused.
  EXPECT_EQ(tree->GetRefusals(), c.beeps >= 0 ? c.beeps : c.moved ? 0 : 1);
  QTreeWidgetItem* item = tree->ItemNamed(c.dragged);
  ASSERT_NE(item, nullptr);
  if (!c.moved) {
    EXPECT_EQ(Texts(tree->ForceItem()), topBefore) << "nothing moved";
    return;
  }
  const std::string parent = std::string(c.newParent);
  QTreeWidgetItem* expected = parent.empty() ? tree->ForceItem() : tree->ItemNamed(parent);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(item->parent(), expected);
  const std::vector<std::string> under = Texts(expected);
  EXPECT_NE(std::find(under.begin(), under.end(), c.dragged), under.end());
  // The model agrees with the window.
  if (parent.empty()) {
    // The dragged item may be an element or a platoon, and the model finds these in different
    // ways, so either lookup will do.
    EXPECT_TRUE(array.FindChildByLabel(c.dragged) >= 0 ||
                array.IndexOfChild(array.FindPlatoon(c.dragged)) >= 0);
  }
}

// The platoon must exist, as the result of the lookup is used at once.
void MaxUnits(TreeDragDrop& t, const char* platoon, int max) {
  t.array.FindPlatoon(platoon)->m_maxUnits = max;
}

// "3 Plt" and "2 Plt" hold one element each, so a limit of 1 makes them full. A full platoon under
// the root passes the element on to the root, while one inside a company refuses it. Dropping on
// an element under the root likewise lands beside it, not in it.
INSTANTIATE_TEST_SUITE_P(
    Builder, TreeDrops,
    ::testing::Values(DropCase{"element on an element inside a platoon", nullptr, "E0", "E2", false, ""},
                      DropCase{"element on an element under the root", nullptr, "E0", "HQ", true, ""},
                      DropCase{"into a platoon below its limit", nullptr, "E0", "3 Plt", true, "3 Plt"},
                      DropCase{"Max Units -99 never limits",
                               [](TreeDragDrop& t) { MaxUnits(t, "3 Plt", -99); }, "HQ", "3 Plt", true,
                               "3 Plt"},
                      DropCase{"a full platoon under the root sends it to the root",
                               [](TreeDragDrop& t) { MaxUnits(t, "3 Plt", 1); }, "E0", "3 Plt", true, ""},
                      DropCase{"a full platoon inside a company refuses",
                               [](TreeDragDrop& t) { MaxUnits(t, "2 Plt", 1); }, "HQ", "2 Plt", false, ""},
                      DropCase{"a locked element is not dragged",
                               [](TreeDragDrop& t) { t.array.FindElementByLabel("E0")->m_locked = 1; }, "E0",
                               "3 Plt", false, "", 0},
                      DropCase{"a locked platoon is not dragged",
                               [](TreeDragDrop& t) { t.array.FindPlatoon("3 Plt")->m_locked = 1; }, "3 Plt",
                               "A Co", false, "", 0},
                      DropCase{"nothing onto a locked platoon",
                               [](TreeDragDrop& t) { t.array.FindPlatoon("3 Plt")->m_locked = 1; }, "HQ",
                               "3 Plt", false, ""},
                      DropCase{"nothing onto a locked company", [](TreeDragDrop& t) { t.co->m_locked = 1; },
                               "3 Plt", "A Co", false, ""},
                      DropCase{"a platoon into a company", nullptr, "3 Plt", "A Co", true, "A Co"},
                      DropCase{"onto its own descendant", nullptr, "1 Plt", "E0", false, ""},
                      DropCase{"onto its current parent", nullptr, "E4", "3 Plt", false, ""}),
    [](const ::testing::TestParamInfo<DropCase>& info) {
      // Test names may hold only letters, digits and underscores, so "Max Units -99 never limits"
      // becomes "Max_Units__99_never_limits". Two case names must not become equal this way. The
      // cast keeps isalnum defined for negative char values.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(TreeDragDrop, TheTreeAfterAMoveKeptAsAPicture) {
  Show();
  Drag("E0", "HQ");
  // A platoon does not go inside another platoon; dropped on one under the root, it leaves its
  // company and joins the root.
  Drag("2 Plt", "3 Plt");
  EXPECT_EQ(tree->GetRefusals(), 0);
  // The root's items are expected in alphabetical order, not in the order they were dropped.
  EXPECT_EQ(Texts(tree->ForceItem()), (std::vector<std::string>{"2 Plt", "3 Plt", "A Co", "E0", "HQ"}));
  EXPECT_EQ(Texts(tree->ItemNamed("1 Plt")), (std::vector<std::string>{"E1"}));
  QApplication::processEvents();
  EXPECT_TRUE(window->GetWindow()->grab().save(QString::fromStdString(
      (qor::testing::ArtefactDir("forceedit") / "hierarchy_tree_after_drops.png").string())));
}

}  // namespace
