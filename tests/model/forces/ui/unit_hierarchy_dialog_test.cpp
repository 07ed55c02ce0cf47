/*
 * Drives the Unit Hierarchy window with simulated mouse and keyboard input and compares three
 * things: the tree widget, the hierarchy model behind it, and the calls recorded by the test
 * application. Show opens the window through the model, as the application would, and sets the
 * pointers the other helpers use, so it comes first in each fixture test. Some changes reach the
 * widget only through queued events, which is why the tests process events before they look at the
 * result.
 */
#include "model/forces/ui/unit_hierarchy_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <map>
#include <utility>

#include "display/image_list.h"
#include "model/forces/task_org_array.h"
#include "model/forces/ui/command_menu.h"
#include "tests/model/forces/tree_fixtures.h"
#include "tests/model/forces/ui/force_ui_fixture.h"

namespace {

using qor::testing::ForceWindows;

// A null parent gives an empty list, so a failed item lookup shows up as a failed comparison and
// not as a crash.
std::vector<std::string> Texts(const QTreeWidgetItem* parent) {
  std::vector<std::string> texts;
  for (int i = 0; parent && i < parent->childCount(); ++i)
    texts.push_back(parent->child(i)->text(0).toStdString());
  return texts;
}

// Every action of a menu, submenus' titles included, in order.
std::vector<std::string> MenuTexts(const QMenu& menu) {
  std::vector<std::string> texts;
  // The & of a keyboard mnemonic stays in the text, so expected texts and choices have to include
  // it.
  for (const QAction* a : menu.actions()) texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return texts;
}

class UnitHierarchyWindow : public ::testing::Test, public ForceWindows {
 protected:
  // A failed ASSERT here leaves only this function; the test that called it goes on.
  void Show() {
    // Showing the tree makes the hierarchy ask the application for its window; nothing here
    // creates the dialog directly.
    array.GetTree()->SetShown(true);
    window = dynamic_cast<CUnitHierarchyDialog*>(array.GetTreeWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsOpen());
    tree = window->GetTree();
    ASSERT_NE(tree, nullptr);
  }
  QTreeWidgetItem* Item(const std::string& name) {
    // Looks the name up in the widget. A missing name is recorded as a failure and null is
    // returned.
    QTreeWidgetItem* item = tree->ItemNamed(name);
    EXPECT_NE(item, nullptr) << name;
    return item;
  }
  // The middle of the item's label, in the tree's viewport.
  QPoint Body(const std::string& name) {
    QTreeWidgetItem* item = Item(name);
    // Scrolling comes first because the item's rectangle is in viewport coordinates and moves with
    // the scroll position.
    tree->scrollToItem(item);
    const QRect r = tree->visualItemRect(item);
    // At most 30 pixels in from the left: a label 100 wide is hit at 30, one 40 wide at its
    // middle, 20.
    return QPoint(r.left() + std::min(30, r.width() / 2), r.center().y());
  }
  // The picture index the model gave the item.
  int Image(const std::string& name) {
    // Reads the model's item and not the widget's icon; -1 when the name is not in the tree.
    const qor::HierarchyTree::Item* data = array.GetTree()->GetItem(array.GetTree()->FindItemByText(name));
    return data ? data->image : -1;
  }
  int SymbolIndex(const std::string& symbol) {
    auto it = std::find(array.m_symbolNames.begin(), array.m_symbolNames.end(), symbol);
    // -1 for an unknown symbol. Callers multiply by 8, so that becomes -8 and cannot equal the -1
    // that Image returns for a missing item.
    return it == array.m_symbolNames.end() ? -1 : static_cast<int>(it - array.m_symbolNames.begin());
  }
  // The caller works out the target before Body(from) may scroll the tree, so both rows must be
  // visible together.
  void Drag(const std::string& from, const QPoint& to) {
    QWidget* viewport = tree->viewport();
    const QPoint start = Body(from);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, start);
    // A short first move, past Qt's default drag distance of 10 pixels, starts the drag before the
    // pointer jumps to the target.
    QTest::mouseMove(viewport, start + QPoint(12, 12));
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
  }
  // The menu a right click shows, with the command chosen by its text.
  std::vector<std::string> RightClick(const QPoint& at, const std::string& choose = "") {
    std::vector<std::string> shown;
    // Stands in for showing the menu, which would wait for a user. It refers to this call's
    // locals, so a later right click needs a runner of its own.
    window->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
      shown = MenuTexts(menu);
      for (QAction* a : menu.actions()) {
        if (a->text().toStdString() == choose) return a;
      }
      return nullptr;
    });
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    return shown;
  }

  // Both pointers are borrowed: the hierarchy keeps the window, also while it is hidden. They are
  // null until Show has run.
  CUnitHierarchyDialog* window = nullptr;
  CHierarchyTreeCtrl* tree = nullptr;
};

// Compares the items, their order, their picture numbers and their open state with the model, then
// repeats parts of this after a refill and after a loss.
TEST_F(UnitHierarchyWindow, ListsTheForceInOrderWithItsPicturesAllOpen) {
  Show();
  EXPECT_EQ(window->GetWindow()->windowTitle(), "Unit Hierarchy");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* force = tree->ForceItem();
  EXPECT_EQ(force->text(0), "Task Force");
  // Sorted by name: the company was added to the force first and 3 Plt last.
  EXPECT_EQ(Texts(force), (std::vector<std::string>{"3 Plt", "A Co", "HQ"}));
  EXPECT_EQ(Texts(Item("A Co")), (std::vector<std::string>{"1 Plt", "2 Plt"}));
  EXPECT_EQ(Texts(Item("1 Plt")), (std::vector<std::string>{"E0", "E1"}));
  EXPECT_EQ(Texts(Item("2 Plt")), (std::vector<std::string>{"E2"}));

  // Names in collection order; eight pictures each, then the mounted block and the destroyed picture.
  const qor::ImageList* images = window->GetImageList();
  ASSERT_NE(images, nullptr);
  // Nine nodes share five names, since equal symbols of the same kind are kept once; the four
  // tanks need only one.
  const int n = static_cast<int>(array.m_symbolNames.size());
  EXPECT_EQ(n, 5) << "Armor company, Armor platoon, Tank vehicle, Infantry platoon, Team vehicle";
  // With five names that is 40 symbol pictures, 8 mounted ones and the destroyed one, 49 in all.
  EXPECT_EQ(images->GetImageCount(), 8 * n + 9);
  EXPECT_EQ(Image("E0"), 8 * SymbolIndex("Tank vehicle"));
  EXPECT_EQ(Image("E2"), 8 * SymbolIndex("Team vehicle"));
  // Picture 3 of a symbol's eight is the grey one: for a symbol at index 1 the number would be 11.
  EXPECT_EQ(Image("1 Plt"), 8 * SymbolIndex("Armor platoon") + 3) << "a platoon without leader is greyed";
  EXPECT_EQ(Image("A Co"), 8 * SymbolIndex("Armor company") + 3);
  for (const char* name : {"E0", "E2", "1 Plt", "A Co", "HQ"})
    EXPECT_FALSE(Item(name)->icon(0).isNull()) << name;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    EXPECT_TRUE((*it)->isExpanded() || (*it)->childCount() == 0);

  // A company the user closed stays closed when the items are made again.
  tree->collapseItem(Item("A Co"));
  array.FillTree(&fake);
  // Brings the refilled model into the widget at once, without waiting for queued events.
  window->SyncNow();
  EXPECT_FALSE(Item("A Co")->isExpanded());
  EXPECT_TRUE(Item("3 Plt")->isExpanded());

  // A destroyed element's picture follows at the next redraw.
  array.MarkDestroyed(1, 0, 0, &base.db, &fake);
  QCoreApplication::processEvents();
  // The last picture of the list, 48 with five names.
  EXPECT_EQ(Image("E1"), 8 * n + 8);

  // The company closed above is opened again so that the saved picture shows the whole tree.
  tree->expandAll();
  window->GetWindow()->resize(240, 260);
  EXPECT_TRUE(window->GetWindow()->grab().save(QString(QOR_TEST_OUTPUT_DIR) + "/unit_hierarchy_tree.png"));
}

// Follows a click from the tree to the view. The application records each selection and returns
// its tool mode, which a double click passes on as an order when the group has more than one
// entry.
TEST_F(UnitHierarchyWindow, ClickSelectsDoubleClickCentresAndGivesTheViewsOrder) {
  Show();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Body("1 Plt"));
  ASSERT_EQ(app.selections.size(), 1u);
  EXPECT_EQ(app.selections[0].node, "1 Plt");
  EXPECT_EQ(app.selections[0].entries, 3) << "the platoon's name entry and its two units";
  EXPECT_FALSE(app.selections[0].centre);

  // A click in the indent left of the item selects nothing.
  const QRect r = tree->visualItemRect(Item("E2"));
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() - 3, r.center().y()));
  EXPECT_EQ(app.selections.size(), 1u);

  // A single element goes to the view alone; with a tool mode on, no order
  // goes to a group of one.
  app.toolMode = 0x2;
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Body("HQ"));
  ASSERT_FALSE(app.selections.empty());
  // An empty name means that no node was passed, only a group with the element's entry.
  EXPECT_EQ(app.selections.back().node, "");
  EXPECT_EQ(app.selections.back().entries, 1);
  EXPECT_TRUE(app.selections.back().centre);
  EXPECT_TRUE(app.ordersApplied.empty());

  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Body("3 Plt"));
  // Only the last selection is read, as the presses of a double click may select once before it.
  EXPECT_EQ(app.selections.back().node, "3 Plt");
  EXPECT_TRUE(app.selections.back().centre);
  ASSERT_EQ(app.ordersApplied.size(), 1u);
  // The order is the tool mode itself. The group has two entries, the platoon's name entry and E4,
  // and the earlier double click on HQ added no order.
  EXPECT_EQ(app.ordersApplied[0], std::make_pair(0x2, 2));
}

// Moves are checked in the model through TreeShape and in the widget through Texts, since the two
// keep children in different orders.
TEST_F(UnitHierarchyWindow, DragMovesThroughTheHierarchyAndBeepsWhereItRefuses) {
  Show();
  using qor::testing::TreeShape;
  const std::string before = TreeShape(array);

  // Onto its own company, onto a platoon inside a company, a company: nothing moves.
  Drag("1 Plt", Body("A Co"));
  Drag("2 Plt", Body("1 Plt"));
  Drag("A Co", Body("3 Plt"));
  EXPECT_EQ(TreeShape(array), before);
  // Only the first two drags reach a drop that can be refused; the third never begins, so it is
  // not counted.
  EXPECT_EQ(tree->GetRefusals(), 2) << "a company never starts a drag";
  EXPECT_FALSE(tree->IsDragging());

  // An element into another platoon.
  Drag("E2", Body("3 Plt"));
  // The widget sorts E2 before E4, while the model, checked below, appends the newcomer: "E4 E2".
  EXPECT_EQ(Texts(Item("3 Plt")), (std::vector<std::string>{"E2", "E4"}));
  // The platoon that lost its last element stays in the tree, empty.
  EXPECT_TRUE(Texts(Item("2 Plt")).empty());
  EXPECT_NE(TreeShape(array).find("3 Plt[E4 E2 ]"), std::string::npos) << TreeShape(array);

  // A platoon onto the force's own item goes to the top level.
  const QRect force = tree->visualItemRect(tree->ForceItem());
  Drag("1 Plt", QPoint(force.left() + 20, force.center().y()));
  EXPECT_EQ(Texts(tree->ForceItem()), (std::vector<std::string>{"1 Plt", "3 Plt", "A Co", "HQ"}));
  // A child index of 0 or more means that the platoon is now held directly by the force and no
  // longer by the company.
  EXPECT_GE(array.IndexOfChild(array.FindPlatoon("1 Plt")), 0);
  EXPECT_EQ(tree->GetRefusals(), 2);
}

// The chosen action has to post its command number and leave the clicked item's name as the
// context for the command that follows.
TEST_F(UnitHierarchyWindow, RightClickShowsTheNodesMenuAndPostsTheCommand) {
  Show();
  EXPECT_EQ(RightClick(Body("E0"), "&Detach"), (std::vector<std::string>{"&Info...", "&Rejoin", "&Detach"}));
  EXPECT_EQ(array.GetTree()->GetContextText(), "E0");
  EXPECT_EQ(app.commands, std::vector<int>{33329});

  const std::vector<std::string> platoonMenu = RightClick(Body("1 Plt"));
  ASSERT_GE(platoonMenu.size(), 2u);
  EXPECT_EQ(platoonMenu[0], "Info...");
  EXPECT_EQ(platoonMenu[1], "&Recall Detached");
  EXPECT_NE(std::find(platoonMenu.begin(), platoonMenu.end(), "&Orders"), platoonMenu.end());

  // Empty space below the items.
  const QPoint empty(5, tree->viewport()->height() - 3);
  // Makes sure that the window leaves free space below the last row; otherwise the click would
  // land on an item.
  ASSERT_EQ(tree->itemAt(empty), nullptr);
  EXPECT_EQ(RightClick(empty, "&Recall Detached"), std::vector<std::string>{"&Recall Detached"});
  // The click on empty space must clear the name left by the platoon clicked before.
  EXPECT_EQ(array.GetTree()->GetContextText(), "");
  // The platoon's menu was closed without a choice, so it adds nothing between the two commands.
  EXPECT_EQ(app.commands, (std::vector<int>{33329, 33212}));
}

// The menu's items are the main window's commands: their update handlers
// grey and tick them as the menu opens, and a greyed one runs nothing.
TEST_F(UnitHierarchyWindow, MenuItemsAreGreyedAndTickedByTheCommandsUpdateHandlers) {
  Show();
  // Each pair is enabled, then ticked. Commands not listed are enabled and unticked.
  app.commandStates[33329] = {false, false};  // Detach refused
  app.commandStates[33212] = {true, true};    // Rejoin ticked
  std::map<std::string, std::pair<bool, bool>> seen;
  auto look = [&](QMenu& menu, const std::string& choose) -> QAction* {
    QAction* chosen = nullptr;
    for (QAction* a : menu.actions()) {
      // The state is read while the menu is open, after the handlers have set it. Each opening
      // overwrites the entries of the one before.
      seen[a->text().toStdString()] = {a->isEnabled(), a->isChecked()};
      if (a->text().toStdString() == choose) chosen = a;
    }
    return chosen;
  };
  for (const char* choose : {"&Detach", "&Rejoin", "&Info..."}) {
    // The loop variable is captured by value; the rest of the runner works on the test's own
    // locals.
    window->SetMenuRunner([&, choose](QMenu& menu, const QPoint&) { return look(menu, choose); });
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, Body("E0"));
  }
  using State = std::pair<bool, bool>;
  EXPECT_EQ(seen["&Detach"], State(false, false));
  EXPECT_EQ(seen["&Rejoin"], State(true, true));
  EXPECT_EQ(seen["&Info..."], State(true, false));
  // In the order of the loop: Rejoin, then Info.
  EXPECT_EQ(app.commands, (std::vector<int>{33212, 33216})) << "the greyed Detach posts nothing";

  // A platoon's submenus (Orders > Sprint): their items follow the handlers too.
  app.commandStates[33127] = {false, false};
  std::map<int, bool> inner;
  window->SetMenuRunner([&](QMenu& menu, const QPoint&) -> QAction* {
    // CommandActions also goes into the submenus, and each action carries its command number as
    // its data.
    for (QAction* a : qor::CommandActions(menu)) inner[a->data().toInt()] = a->isEnabled();
    return nullptr;
  });
  QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, Body("1 Plt"));
  // An empty map would let the loop below pass without checking anything.
  ASSERT_FALSE(inner.empty());
  // Command 33329 is still refused from above, so this holds only as long as a platoon's menu has
  // no Detach.
  for (const auto& [id, enabled] : inner) EXPECT_EQ(enabled, id != 33127) << id;
}

// Edits labels as a user would, with the refused names first, because HQ has to keep its name
// until its fourth case renames it.
TEST_F(UnitHierarchyWindow, LabelEditRenamesBlocksMapInputAndRefusesBadNames) {
  app.State().builder = true;
  Show();
  struct Case {
    const char* from;
    const char* to;
    bool renamed;
  };
  // Declared outside the loop because the case table keeps only a pointer to its characters.
  const std::string tooLong(64, 'x');
  for (const Case& c : {Case{"HQ", "", false}, Case{"HQ", "E0", false}, Case{"HQ", tooLong.c_str(), false},
                        Case{"HQ", "CP", true}, Case{"2 Plt", "Mortars", true}}) {
    tree->setCurrentItem(Item(c.from));
    tree->editItem(Item(c.from));
    ASSERT_TRUE(tree->IsEditingLabel()) << c.from;
    EXPECT_TRUE(app.State().labelEditing);
    // Qt's item views make the label editor a child of the viewport.
    auto* editor = tree->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(c.to));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits and closes queued
    // Processing events does not by itself carry out deferred deletes here. Without this the old
    // editor could still be found in the next round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tree->IsEditingLabel());
    EXPECT_FALSE(app.State().labelEditing) << "map input comes back";
    const std::string shownAs = c.renamed ? c.to : c.from;
    EXPECT_NE(tree->ItemNamed(shownAs), nullptr) << c.to;
    // A new name is taken after its rename, and E0 was taken from the start by the element of that
    // name. The empty and the 64-character name must not have got into the model.
    EXPECT_EQ(array.IsNameTaken(c.to, nullptr), c.renamed || std::string(c.to) == "E0") << c.to;
  }
  // One rename hit an element and the other a platoon; both must have reached the hierarchy
  // itself.
  EXPECT_NE(array.FindElementByLabel("CP"), nullptr);
  EXPECT_NE(array.FindPlatoon("Mortars"), nullptr);
  // One each for the empty, the duplicate and the overlong name.
  EXPECT_EQ(tree->GetRefusals(), 3);
  // The hierarchy window is open at this point, yet it is not part of this count.
  EXPECT_EQ(app.State().openWindowCount, 0);
}

// Takes the window, a unit and finally a whole hierarchy away while redraws may still be queued.
TEST_F(UnitHierarchyWindow, HidingClosingAndDeletingLeaveNothingBehind) {
  Show();
  // Toggled off and on: the window goes and comes back built afresh.
  array.GetTree()->SetShown(false);
  // The dialog object outlives its closed window, so the pointer set by Show can still be asked.
  EXPECT_FALSE(window->IsOpen());
  array.GetTree()->SetShown(true);
  ASSERT_TRUE(window->IsOpen());
  EXPECT_EQ(app.windowsMade, 1) << "the hierarchy keeps its one window";

  // The close box hides the tree.
  window->GetWindow()->close();
  EXPECT_FALSE(window->IsOpen());
  // Closing the window must also reach the model, or the next toggle would hide a tree that is
  // already gone.
  EXPECT_FALSE(array.GetTree()->IsShown());

  // A unit taken out while the window is open, then the whole force.
  array.GetTree()->SetShown(true);
  array.RemoveUnit(2, 0, 0, false);
  QCoreApplication::processEvents();
  // The removed unit's item has to be gone from the model after the queued work has run.
  EXPECT_EQ(array.GetTree()->GetItem(array.GetTree()->FindItemByText("E2")), nullptr);
  auto doomed = std::make_unique<CHierarchyArray>();
  doomed->AddChild(ForceWindows::Element("X1", 0, "Tank"));
  doomed->GetTree()->SetShown(true);
  ASSERT_NE(doomed->GetTreeWindow(), nullptr);
  // Destroys a hierarchy whose window is open. The event pass after it has no expectation: it has
  // to get through without touching the deleted objects.
  doomed.reset();
  QCoreApplication::processEvents();
}

// Uses a local force instead of the fixture. The hierarchies are declared after it, so they are
// destroyed first, while the application they use is still there.
TEST(UnitHierarchyWindowInput, EmptyOrPicturelessHierarchiesOpenEmpty) {
  ForceWindows force;
  // No children at all, and children whose pictures cannot be built.
  CHierarchyArray empty;
  empty.GetTree()->SetShown(true);
  auto* window = dynamic_cast<CUnitHierarchyDialog*>(empty.GetTreeWindow());
  ASSERT_NE(window, nullptr);
  // With no children, not even the force's own item is listed, and no image list is made.
  EXPECT_EQ(window->GetTree()->topLevelItemCount(), 0);
  EXPECT_EQ(window->GetImageList(), nullptr);

  // Without a database there are no symbol pictures to find, but the element is still listed under
  // its force.
  force.app.database = nullptr;
  CHierarchyArray noPieces;
  noPieces.AddChild(ForceWindows::Element("Lone", 0, "Nothing"));
  noPieces.GetTree()->SetShown(true);
  auto* second = dynamic_cast<CUnitHierarchyDialog*>(noPieces.GetTreeWindow());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->GetImageList(), nullptr) << "names without pictures keep their places";
  EXPECT_EQ(second->GetTree()->topLevelItemCount(), 1);

  // Without a window factory the tree stays a model only.
  force.app.makeWindows = false;
  CHierarchyArray headless;
  headless.GetTree()->SetShown(true);
  EXPECT_EQ(headless.GetTreeWindow(), nullptr);
  // The shown state belongs to the model and does not depend on a window having been made.
  EXPECT_TRUE(headless.GetTree()->IsShown());
}

}  // namespace
