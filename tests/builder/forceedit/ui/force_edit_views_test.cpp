// The force editors' dialogs through their real widgets, offscreen: what the
// user types and clicks reaches the controllers, refusals keep the dialog
// open, and each dialog and the tree after an edit are kept as pictures
// under test-output/builder/forceedit.
#include "builder/forceedit/ui/force_edit_views.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "builder/forceedit/hierarchy_element_dialog.h"
#include "builder/forceedit/hierarchy_platoon_dialog.h"
#include "builder/forceedit/unit_array_dialog.h"
#include "builder/forceedit/unit_data_dialog.h"
#include "common/testing/fake_app.h"
#include "gui/dialog_view.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "tests/model/forces/tree_fixtures.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Dialog tests fill a controller by hand, let the registered factory make its widget view, then
// find fields by object name and press OK as a user would. Results are read from the controller's
// fields, and refusals from the messages the fake application records. The fixture's side, a small
// force with one platoon, supplies the names a typed name may clash with. The application object
// must exist before a widget is made, so SetUp creates it first. The last test goes the other way
// round: the hierarchy opens the dialog itself and a scripted answer fills it in.
void EnsureApplication() {
  // QApplication keeps a reference to argc and the argv pointers for its whole life, so all three
  // are static rather than locals that end with this call.
  static int argc = 1;
  static char name[] = "qor_builder_ui_tests";
  static char* argv[] = {name, nullptr};
  // Qt allows one application object per process. The first test creates it, later ones find qApp
  // set, and it is left alive until the process ends.
  if (!qApp) new QApplication(argc, argv);
}

fs::path OutputDir() {
  fs::path dir = fs::path(QOR_TEST_OUTPUT_DIR) / "builder" / "forceedit";
  // Creates missing parents too. A directory that already exists is no error, so repeated runs
  // reuse it.
  fs::create_directories(dir);
  return dir;
}

class ForceEditViews : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    RegisterForceEditViews(views);
    side.m_name = "Task Force";
    side.AddChild(testing::TreeElement("HQ", 0));
    side.AdoptChild(testing::TreeNode<CHierarchyPlatoon>("1 Plt", {{"E1", 1}, {"E2", 2}}));
  }
  // Tests declare the controller before the view they get here, so the view is destroyed first.
  std::unique_ptr<DialogView> Show(DialogController& controller) {
    std::unique_ptr<DialogView> view = views.Make(controller, nullptr);
    EXPECT_NE(view, nullptr);
    view->Start();
    view->show();
    return view;
  }
  // The object name is the contract between test and view: renaming a widget there breaks the
  // lookup here. EXPECT is used because the ASSERT macros need a function returning void.
  template <class T>
  T* Child(DialogView& view, const char* name) {
    T* child = view.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  void Keep(QWidget& widget, const std::string& name) {
    EXPECT_TRUE(widget.grab().save(QString::fromStdString((OutputDir() / (name + ".png")).string())));
  }
  // Sends one key event per character instead of setting the text, so input limits on the field
  // would act as they do for a user.
  void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  void ClickOk(DialogView& view) { QTest::mouseClick(view.OkButton(), Qt::LeftButton); }

  // Members are destroyed in reverse order, so the fake application, declared first, outlives the
  // views and the side.
  testing::FakeApp app;
  DialogViews views;
  CHierarchyArray side;
};

// A rank from -99 to 100 is accepted. Platoons and elements share one set of names, which is why
// the element may not be called "1 Plt".
TEST_F(ForceEditViews, ElementRankBoundsLeaderBoxAndUsedName) {
  CHierarchyElementDialog d;
  d.m_side = &side;
  // The edited element is itself in the side as "E1". The last OK keeps that name, so the
  // used-name check must not count the node against itself.
  d.m_node = side.FindElementByLabel("E1");
  d.m_name = "E1";
  d.m_rank = 2;
  d.m_platoonLeaderCapable = true;
  d.m_isLeader = true;
  d.m_natoPiece = "Armor";
  auto view = Show(d);
  auto* leader = Child<QCheckBox>(*view, "is leader");
  EXPECT_TRUE(leader->isEnabled());
  EXPECT_TRUE(leader->isChecked());
  Keep(*view, "hierarchy_element_data");

  // Both capability boxes off: Is Leader cleared and disabled at once.
  Child<QCheckBox>(*view, "platoon leader")->click();
  EXPECT_FALSE(leader->isEnabled());
  EXPECT_FALSE(leader->isChecked());
  // This box starts off, so the click turns it on, and one capability is enough to enable Is
  // Leader again.
  Child<QCheckBox>(*view, "company command")->click();
  EXPECT_TRUE(leader->isEnabled());

  auto* rank = Child<QLineEdit>(*view, "rank");
  // Both values lie one step outside the range, so a bound that slips by one is caught.
  for (const char* bad : {"-100", "101"}) {
    Type(rank, bad);
    ClickOk(*view);
    EXPECT_TRUE(view->isVisible()) << bad;
    EXPECT_EQ(app.messages.back().text, IntegerRangeText(-99, 100));
  }
  // The lowest legal rank. It stays in the open dialog through the name refusal that follows and
  // is stored by the second OK.
  Type(rank, "-99");
  Type(Child<QLineEdit>(*view, "name"), "1 Plt");
  ClickOk(*view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(app.messages.back().text, "The name, 1 Plt, has already been used");
  Type(Child<QLineEdit>(*view, "name"), "E1");
  ClickOk(*view);
  EXPECT_FALSE(view->isVisible());
  EXPECT_TRUE(d.IsOk());
  EXPECT_EQ(d.m_rank, -99);
  EXPECT_TRUE(d.m_companyCommandCapable);
}

TEST_F(ForceEditViews, PlatoonBoundsAndSymbolSet) {
  CHierarchyPlatoonDialog d;
  d.m_side = &side;
  d.m_node = side.FindPlatoon("1 Plt");
  d.m_name = "1 Plt";
  d.m_symbolSet = 3;  // no set of the three codes
  // Two bits, 0x21 together. No bos box is touched below, so both must come back unchanged.
  d.m_bosFlags = 0x1 | 0x20;
  auto view = Show(d);
  EXPECT_TRUE(Child<QRadioButton>(*view, "symbol None")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(*view, "bos Recon")->isChecked());
  Keep(*view, "hierarchy_platoon_data");

  struct Case {
    const char* field;
    const char* text;
    bool ok;
  };
  for (const Case& c : {Case{"max units", "-100", false}, Case{"max units", "32769", false},
                        Case{"spacing", "5001", false}, Case{"spacing", "-1", false}}) {
    Type(Child<QLineEdit>(*view, c.field), c.text);
    ClickOk(*view);
    EXPECT_TRUE(view->isVisible()) << c.field << " " << c.text;
    // Puts a legal value back, so the next case can be refused for its own field alone.
    Type(Child<QLineEdit>(*view, c.field), "0");
  }
  // Both upper bounds are themselves legal. 32768 is one more than a signed 16-bit integer holds,
  // so the stored field must be wider than that.
  Type(Child<QLineEdit>(*view, "max units"), "32768");
  Type(Child<QLineEdit>(*view, "spacing"), "5000");
  Child<QRadioButton>(*view, "symbol Insurgent")->click();
  ClickOk(*view);
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(d.m_maxUnits, 32768);
  EXPECT_EQ(d.m_spacing, 5000);
  // Insurgent is stored as 4 in this dialog, while the unit array dialog below uses 3 for the same
  // button.
  EXPECT_EQ(d.m_symbolSet, 4);
  EXPECT_EQ(d.m_bosFlags, 0x21);
}

// m_vehicleIndex counts in the list handed to the controller, not in combo rows: index 0 is
// "Tank", yet row 0 shows "APC". "Tank" also begins "Tank Destroyer", so the starting choice has
// to match the whole name.
TEST_F(ForceEditViews, UnitDataNameLimitAndVehiclePrefix) {
  CUnitDataDialog d({"Tank", "APC", "Tank Destroyer", "BMP"});
  d.m_vehicleIndex = 0;
  auto view = Show(d);
  auto* combo = Child<QComboBox>(*view, "vehicle");
  EXPECT_EQ(combo->currentText().toStdString(), "Tank");
  EXPECT_EQ(combo->itemText(0).toStdString(), "APC");
  Keep(*view, "unit_data");

  auto* name = Child<QLineEdit>(*view, "name");
  Type(name, QString(31, 'x'));
  ClickOk(*view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(app.messages.back().text, LengthLimitText(30));
  // Exactly 30 characters is still legal; the 31 before were one too many.
  Type(name, QString(30, 'y'));
  // The row is looked up by text because the combo has its own order. "BMP" is the fourth name
  // handed in, so 3 must come back.
  combo->setCurrentIndex(combo->findText("BMP"));
  ClickOk(*view);
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(d.m_name, std::string(30, 'y'));
  EXPECT_EQ(d.m_vehicleIndex, 3);
}

TEST_F(ForceEditViews, UnitArrayKeepsItsSymbolIndex) {
  CUnitArrayDialog d;
  d.m_name = "Enemy Plan";
  // Selects Insurgent here, although the platoon dialog finds no button for the same number.
  d.m_symbolSet = 3;
  auto view = Show(d);
  EXPECT_TRUE(Child<QRadioButton>(*view, "symbol Insurgent")->isChecked());
  Keep(*view, "unit_array");
  Type(Child<QLineEdit>(*view, "name"), "");
  ClickOk(*view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(app.messages.back().text, "Empty names are not allowed.  Please enter a name.");
  Type(Child<QLineEdit>(*view, "name"), "Plan B");
  ClickOk(*view);
  ASSERT_TRUE(d.IsOk());
  EXPECT_EQ(d.m_symbolSet, 3);
  EXPECT_EQ(d.m_name, "Plan B");
}

// The application as the builder's for the tree: real Unit Hierarchy windows.
class TreeApp : public testing::FakeApp {
 public:
  // Showing a hierarchy's tree asks the application for a window. Supplying the real one lets the
  // test below cast to CUnitHierarchyDialog.
  std::unique_ptr<HierarchyTreeWindow> CreateHierarchyTreeWindow(CHierarchyArray* hierarchy) override {
    return CreateUnitHierarchyWindow(hierarchy, nullptr, nullptr, {});
  }
};

TEST_F(ForceEditViews, TreeShowsAnElementEditedInItsDialog) {
  TreeApp treeApp;
  side.GetTree()->SetShown(true);
  auto* window = dynamic_cast<CUnitHierarchyDialog*>(side.GetTreeWindow());
  ASSERT_NE(window, nullptr);
  // The items must exist before one can be found by its text and selected.
  side.FillTree(nullptr);
  side.GetTree()->SelectItem(side.GetTree()->FindItemByText("E2"));
  // Queued before EditSelected, because the dialog opens and closes inside that call. The script
  // stands in for the user.
  treeApp.AnswerDialogs({[](DialogController& c) {
    c.SetControlText(CHierarchyElementDialog::kName, "E2 Renamed");
    c.PressOK();
  }});
  ASSERT_TRUE(side.EditSelected(nullptr, nullptr));
  EXPECT_NE(side.FindElementByLabel("E2 Renamed"), nullptr);
  ASSERT_TRUE(window->IsOpen());
  // The rename is checked in the model first. The window's own items are read only after this
  // brings them up to date.
  window->SyncNow();
  EXPECT_NE(window->GetTree()->ItemNamed("E2 Renamed"), nullptr);
  Keep(*window->GetWindow(), "tree_after_edit");
}

}  // namespace
}  // namespace qor
