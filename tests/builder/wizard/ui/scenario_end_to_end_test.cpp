// The real builder program, offscreen, from its wizard to a saved scenario
// the game's headless runner plays to its end. The program is started as
// `qorsmith` starts it (InitInstance, then Run with its event loop) in a
// copy of the bundled base folder, on a map set the project's map generator
// writes for the test; every step goes through the program's own windows: a
// script acts on each modal window as it comes up (QTest events on its
// widgets), the menus' own actions are triggered after their update, and
// the map takes QTest clicks and drags; the hierarchy tree's item menus give
// a platoon a formation and another a mission whose objective is dragged
// out on the map. Pictures of the welcome page, the
// map with the units, the hierarchy window and the game's view of the saved
// scenario at its start are kept under test-output/builder/end_to_end.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/builder_bitmaps.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "builder/wizard/wizard_welcome_dialog.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
#include "model/orders/ui/ai_order_sheet.h"
#include "model/orders/unit_order_array.h"
#include "model/scenario/headless_app.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/builder/wizard/ui/program_windows.h"
#include "tests/builder/wizard/wizard_fixture.h"
#include "tools/mapgen/map_generator.h"
#include "tools/runner/runner.h"

namespace {

namespace fs = std::filesystem;
using qor::testing::ClickButton;
using qor::testing::TypeInto;
using qor::testing::WindowScript;

constexpr const char* kTitle = "Ridge Run";
constexpr const char* kDisplayName = "The Ridge Run";
// The friendly mission's time limit, game minutes: the runner's play ends
// there.
constexpr int kTimeLimitMinutes = 3;

// Made before the fixture's members, whose timers need the application.
struct ProgramAppMade {
  ProgramAppMade() { qor::testing::EnsureProgramApp(); }
};

// The friendly force as the tree's window organised it: one company of two
// platoons, a tank in each.
void CheckOrganised(const CHierarchyArray* force) {
  ASSERT_TRUE(force);
  const CHierarchyCompany* company = force->FindCompany("A Company");
  ASSERT_TRUE(company);
  EXPECT_EQ(company->GetChildCount(), 2);
  for (auto [platoon, tank] : {std::pair{"1 Platoon", "A11"}, std::pair{"2 Platoon", "A12"}}) {
    const CHierarchyPlatoon* p = force->FindPlatoon(platoon);
    ASSERT_TRUE(p) << platoon;
    EXPECT_EQ(p->GetChildCount(), 1) << platoon;
    EXPECT_TRUE(p->FindElementByLabel(tank)) << platoon;
    EXPECT_TRUE(company->FindPlatoonNamed(platoon)) << platoon;
  }
}

// The formation and the mission the tree's menus give, and the objective's
// area dragged on the map for the mission (map units).
constexpr const char* kFormation = "Wedge";
constexpr const char* kMission = "Deliberate Attack";
constexpr CRect kObjective{400, 180, 440, 220};

// The first platoon in its formation, the second under its mission with the
// objective dragged out for it.
void CheckGiven(const CHierarchyArray* force) {
  ASSERT_TRUE(force);
  const CHierarchyPlatoon* first = force->FindPlatoon("1 Platoon");
  const CHierarchyPlatoon* second = force->FindPlatoon("2 Platoon");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->HasFormationNamed(kFormation, nullptr));
  const CUOrdAIOrder* mission = second->m_aiOrders->FindNamedAIOrder(kMission);
  ASSERT_TRUE(mission) << "no " << kMission << " for 2 Platoon";
  const auto* objective =
      dynamic_cast<const CUOrdAIOrderDataObjective*>(mission->Data()->FindByName("Objective"));
  ASSERT_TRUE(objective);
  // From where the drag began, as large as the platoon's strength allows.
  EXPECT_NEAR(objective->m_rect.left, kObjective.left, 2);
  EXPECT_NEAR(objective->m_rect.top, kObjective.top, 2);
  EXPECT_GT((objective->m_rect.right - objective->m_rect.left), 0);
  EXPECT_GT((objective->m_rect.bottom - objective->m_rect.top), 0);
  EXPECT_LE((objective->m_rect.right - objective->m_rect.left), objective->m_maxWidth);
  EXPECT_LE((objective->m_rect.bottom - objective->m_rect.top), objective->m_maxLength);
}

std::vector<CUnit*> Units(CQorDoc& doc, int side) {
  std::vector<CUnit*> out;
  CQorUnits* units = doc.GetUnits();
  if (!units) return out;
  for (int a = 0; a < (side == 0 ? 1 : units->GetPlanCount(side)); ++a) {
    CUnitArray* list = side == 0 ? units->GetFriendlyUnits() : units->GetPlan(side, a);
    for (int i = 0; list && i < list->GetSize(); ++i) out.push_back(list->GetUnit(i));
  }
  return out;
}

class ScenarioEndToEnd : public ::testing::Test, private ProgramAppMade {
 protected:
  void SetUp() override {
    fs::copy(qor::testing::BundledDemoBase(), m_base.path(), fs::copy_options::recursive);
    // The builder's toolbar strips, as the run command writes them.
    qor::WriteBuilderInterfaceBitmaps(m_base.path() / "Data");
    // Only the map set and the database the wizard starts from: the demo's
    // own scenario files would hide what the builder wrote.
    m_app = std::make_unique<CQorsmithApp>(m_base.path());
    // A small map set of the project's generator, written for this test:
    // 6 x 4 km, a road west to east, a river, a forest and a town.
    m_app->GetFolders().SetCurrentToData();
    qor::mapgen::Options map;
    map.seed = 7;
    map.baseName = "ridge";
    std::string error;
    ASSERT_TRUE(qor::mapgen::WriteMapSet(map, &m_layout, &error)) << error;
    m_mapFile = qor::mapgen::FileNames(map).gameMap;
    m_before = qor::testing::FolderSnapshot::Take(Data());
  }
  void TearDown() override {
    m_app.reset();
    QApplication::processEvents();
  }
  fs::path Data() const { return m_base.path() / "Data"; }
  CMainFrame& Frame() { return *m_app->MainFrame(); }
  CQorsmithView& View() { return *Frame().MapView(); }
  std::vector<CUnit*> Units(int side) { return ::Units(m_app->BuilderDocument(), side); }

  // The menu bar's command by its menus' texts, triggered as a click on it
  // does; false (a failure) when it is missing or disabled.
  bool Menu(const std::vector<QString>& path) {
    QAction* action = qor::testing::MenuAction(Frame().menuBar(), path);
    QStringList shown;
    for (const QString& p : path) shown << p;
    if (!action) {
      ADD_FAILURE() << "no menu command " << shown.join(" > ").toStdString();
      return false;
    }
    if (!action->isEnabled()) {
      ADD_FAILURE() << "menu command disabled: " << shown.join(" > ").toStdString();
      return false;
    }
    action->trigger();
    return true;
  }

  // The wizard's windows for a new scenario on the generated map.
  void ScriptWizard() {
    // The offscreen screen is deeper than 24 bits: the program's warning.
    script.Box("Warning!");
    script.Expect("Scenario Wizard", [](QWidget* w) {
      qor::testing::Click(
          w->findChild<QRadioButton*>(QStringLiteral("choice%1").arg(CWizardWelcomeDialog::kNewScenario)));
      const QImage shot = w->grab().toImage();
      shot.save(
          QString::fromStdString((qor::testing::ArtefactDir("end_to_end") / "welcome_page.png").string()));
      ClickButton(w, "next");
    });
    script.Box("Question");
    script.Expect("New Name", [](QWidget* w) {
      TypeInto(w, "name", kTitle);
      ClickButton(w, "OK");
    });
    script.Box("Question");
    script.Expect("New Name", [](QWidget* w) {
      TypeInto(w, "name", kDisplayName);
      ClickButton(w, "OK");
    });
    script.Box("Map...");
    script.File("Open", (Data() / m_mapFile).string());
    script.Box("OPORD...", QMessageBox::No);
    script.Box("Base Time...");
    script.Expect("Base Time", [](QWidget* w) {
      for (auto [field, value] : {std::pair{"day", "14"}, std::pair{"month", "6"}, std::pair{"year", "2024"},
                                  std::pair{"hour", "5"}, std::pair{"minute", "30"}})
        TypeInto(w, field, value);
      ClickButton(w, "OK");
    });
  }

  // Runs the program to its end with `edit` run in its event loop once the
  // wizard is done; the program's exit code.
  int RunProgram(std::function<void()> edit) {
    if (!m_app->InitInstance({"qorsmith"})) return -1;
    std::function<void()> start;
    start = [&] {
      if (QApplication::activeModalWidget()) {
        QTimer::singleShot(10, qApp, start);
        return;
      }
      edit();
      QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    };
    // Posted from the wizard's last window, it runs in the main loop.
    script.Expect("Scenario Wizard complete...", [&](QWidget* w) {
      ClickButton(w, "OK");
      QTimer::singleShot(10, qApp, start);
    });
    return m_app->Run();
  }

  // Whatever the program queued (drawing) done, as the user sees it
  // before the next step.
  void Settle() { QTest::qWait(20); }
  // A map point's pixel in the view's window.
  QPoint ClientOf(float x, float y) {
    int px = 0, py = 0, lx = 0, ly = 0;
    m_app->BuilderDocument().GetGameMap()->GetElevationMap()->MapToPixel(x, y, &px, &py);
    View().MapPixelToScroll(px, py, &lx, &ly);
    return {lx - View().GetScrollX(), ly - View().GetScrollY()};
  }
  // The pixel nearest `centre` that the user aims at to hit what `hits`
  // looks for (a symbol's middle may be see-through).
  QPoint PixelHitting(QPoint centre, const std::function<bool(const qor::MapPoint&)>& hits,
                      const std::string& what) {
    for (int r = 0; r < 16; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          qor::MapPoint p;
          const QPoint at = centre + QPoint(dx, dy);
          if (View().ClientToMapPoint(at.x(), at.y(), false, &p) && hits(p)) return at;
        }
    ADD_FAILURE() << "no pixel of " << what << "'s marker";
    return centre;
  }
  // Where the unit's marker shows a pixel of its own near its place.
  QPoint MarkerPixel(const CUnit& unit) {
    CQorsmithDoc& doc = m_app->BuilderDocument();
    return PixelHitting(
        ClientOf(unit.m_x, unit.m_y),
        [&](const qor::MapPoint& p) {
          int array = 0, side = 0;
          const int index = doc.FindUnitAtPoint(p.vx, p.vy, &array, &side);
          return index >= 0 && doc.GetUnits()->GetUnit(index, array, side) == &unit;
        },
        unit.m_name);
  }
  // Where the platoon's symbol shows a pixel of its own near the start of
  // its path.
  QPoint MarkerPixel(const CHierarchyPlatoon& platoon) {
    CQorsmithDoc& doc = m_app->BuilderDocument();
    const CNode* start = platoon.m_path->GetAt(0);
    return PixelHitting(
        ClientOf(start->m_x, start->m_y),
        [&](const qor::MapPoint& p) {
          int side = -1;
          return doc.FindPlatoonAtPoint(p.vx, p.vy, &side, true, false, false, false) == &platoon;
        },
        platoon.m_name);
  }
  void ClickMap(QPoint at) {
    QTest::mouseMove(View().viewport(), at);
    QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // Unit > Add for a side: the unit's name and vehicle in its Unit Data
  // window, then a click puts it down at the map point.
  void AddUnit(int side, const std::string& name, const QString& vehicle, float x, float y) {
    script.Expect("Unit Data", [name, vehicle, this](QWidget* w) {
      TypeInto(w, "name", QString::fromStdString(name));
      if (!qor::testing::ChooseRow(w->findChild<QComboBox*>("vehicle"), vehicle))
        script.Fail("no vehicle " + vehicle.toStdString() + ": " + qor::testing::DescribeWindow(w));
      ClickButton(w, "OK");
    });
    const QString sides[] = {"Friendly...", "Enemy...", "Neutral..."};
    if (!Menu({"Unit", "Add...", sides[side]})) return;
    ClickMap(ClientOf(x, y));
  }

  // The unit's path drawn under Edit > Show Path: a double click takes the
  // unit's path, then each new node is dragged out of the path's last one.
  void DrawPath(CUnit& unit, const std::vector<std::pair<float, float>>& nodes) {
    if (!Menu({"Edit", "Show Path"})) return;
    // The markers are hit where they were last drawn.
    Settle();
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, MarkerPixel(unit));
    DragNodes(ClientOf(unit.m_x, unit.m_y), nodes);
    Menu({"Edit", "Show Path"});
  }
  // A platoon's path, the same way from its symbol (shown with View >
  // Echelon > Platoons while it is drawn).
  void DrawPath(const CHierarchyPlatoon& platoon, const std::vector<std::pair<float, float>>& nodes) {
    ShowEchelon("Platoons", true);
    if (!Menu({"Edit", "Show Path"})) return;
    Settle();
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, MarkerPixel(platoon));
    const CNode* last = platoon.m_path->GetAt(platoon.m_path->GetSize() - 1);
    DragNodes(ClientOf(last->m_x, last->m_y), nodes);
    Menu({"Edit", "Show Path"});
    ShowEchelon("Platoons", false);
  }
  void DragNodes(QPoint last, const std::vector<std::pair<float, float>>& nodes) {
    for (auto [x, y] : nodes) {
      const QPoint next = ClientOf(x, y);
      QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, last);
      QTest::mouseMove(View().viewport(), (last + next) / 2);
      QTest::mouseMove(View().viewport(), next);
      QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, next);
      last = next;
    }
  }

  // The friendly side's Unit Hierarchy window's tree; null when none shows.
  CHierarchyTreeCtrl* Tree() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* tree = w->findChild<CHierarchyTreeCtrl*>()) return tree;
    }
    return nullptr;
  }

  // The tree as the author reads it: each item's label under its parent's,
  // indented.
  static std::string Outline(QTreeWidget* tree) {
    std::string out;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
      out += std::string(size_t(depth) * 2, ' ') + item->text(0).toStdString() + "\n";
      for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), 0);
    return out;
  }
  // The tree's item dragged with the left button onto another one's label,
  // the events apart as the user's hand makes them.
  void DragInTree(const std::string& from, const std::string& onto) {
    CHierarchyTreeCtrl* tree = Tree();
    if (tree) tree->expandAll();
    Settle();
    QTreeWidgetItem* a = tree ? tree->ItemNamed(from) : nullptr;
    QTreeWidgetItem* b = tree ? tree->ItemNamed(onto) : nullptr;
    if (!a || !b) {
      ADD_FAILURE() << "no " << from << " or " << onto << " in the tree:\n" << (tree ? Outline(tree) : "");
      return;
    }
    const QPoint start = tree->visualItemRect(a).center();
    const QPoint end = tree->visualItemRect(b).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(tree->viewport(), start + QPoint(0, QApplication::startDragDistance() + 2));
    Settle();
    QTest::mouseMove(tree->viewport(), end);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, end);
    Settle();
  }
  // A new platoon or company from Unit > Hierarchy > Add, named in its
  // Hierarchy Platoon Data window with room for `maxUnits` below it (a new
  // level holds none until the author says); with `symbolSet` its symbol
  // set, which decides the formations and missions it may take, and with
  // `natoPiece` the symbol it shows on the map.
  void AddLevel(const QString& command, const std::string& name, int maxUnits, const QString& symbolSet = {},
                const QString& natoPiece = {}) {
    script.Expect("Hierarchy Platoon Data", [name, maxUnits, symbolSet, natoPiece, this](QWidget* w) {
      if (!natoPiece.isEmpty() && !TypeInto(w, "nato piece", natoPiece))
        script.Fail("no NATO piece: " + qor::testing::DescribeWindow(w));
      TypeInto(w, "name", QString::fromStdString(name));
      if (!TypeInto(w, "max units", QString::number(maxUnits)))
        script.Fail("no max units: " + qor::testing::DescribeWindow(w));
      if (!symbolSet.isEmpty()) {
        auto* radio = w->findChild<QAbstractButton*>("symbol " + symbolSet);
        if (!radio)
          script.Fail("no symbol set " + symbolSet.toStdString() + ": " + qor::testing::DescribeWindow(w));
        qor::testing::Click(radio);
      }
      if (!ClickButton(w, "OK")) script.Fail("no OK: " + qor::testing::DescribeWindow(w));
    });
    Menu({"Unit", "Hierarchy", "Add", command});
    Settle();
  }

  // The tree item's menu opened with the right button and its command
  // under `path` chosen with the keys, as the user picks it: the menu's own
  // loop runs inside the click, so the keys are sent from a timer armed
  // before it. False when the menu or a command was not there.
  bool TreeMenu(const std::string& item, const std::vector<QString>& path) {
    CHierarchyTreeCtrl* tree = Tree();
    QTreeWidgetItem* hit = tree ? tree->ItemNamed(item) : nullptr;
    if (!hit) {
      ADD_FAILURE() << "no " << item << " in the tree";
      return false;
    }
    auto level = std::make_shared<size_t>(0);
    auto tries = std::make_shared<int>(0);
    auto missing = std::make_shared<std::string>();
    auto step = std::make_shared<std::function<void()>>();
    *step = [=] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QAction* found = nullptr;
      for (QAction* a : menu ? menu->actions() : QList<QAction*>())
        if (!a->isSeparator() && qor::testing::Plain(a->text()) == qor::testing::Plain(path[*level]))
          found = a;
      if (!found || !found->isEnabled() ||
          (*level + 1 < path.size() && found->menu() != nullptr &&
           QApplication::activePopupWidget() != menu)) {
        if (++*tries < 200) {
          QTimer::singleShot(10, qApp, *step);
        } else {
          *missing = path[*level].toStdString();
          for (QAction* a : menu ? menu->actions() : QList<QAction*>())
            *missing += " [" + a->text().toStdString() + (a->isEnabled() ? "" : " disabled") + "]";
          while (QWidget* open = QApplication::activePopupWidget()) open->close();
        }
        return;
      }
      menu->setActiveAction(found);
      if (*level + 1 < path.size()) {
        QTest::keyClick(menu, Qt::Key_Right);
        ++*level;
        *tries = 0;
        QTimer::singleShot(10, qApp, *step);
      } else {
        QTest::keyClick(menu, Qt::Key_Return);
      }
    };
    QTimer::singleShot(10, qApp, *step);
    tree->scrollToItem(hit);
    const QPoint at = tree->visualItemRect(hit).center();
    QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The chosen command runs once the menu has gone.
    Settle();
    *step = nullptr;
    if (!missing->empty()) ADD_FAILURE() << "no enabled " << *missing << " in " << item << "'s menu";
    return missing->empty();
  }

  // The platoon's formation from its menu in the friendly tree.
  void GiveFormation(const std::string& platoon) {
    if (!TreeMenu(platoon, {"Formation", kFormation})) return;
    Settle();
    EXPECT_TRUE(m_app->BuilderDocument().GetUnits()->GetHierarchy(0)->FindPlatoon(platoon)->HasFormationNamed(
        kFormation, nullptr));
  }
  // The platoon's mission from its menu in the friendly tree: its objective
  // dragged out on the map under the notice that asks for it, the notice's
  // OK, then its data sheet's OK give it.
  void GiveMission(const std::string& platoon) {
    if (!TreeMenu(platoon, {"Mission", kMission})) return;
    CMessageBoxDialog* notice = m_app->MapInputWindow();
    ASSERT_TRUE(m_app->IsInMapInputState() && notice) << "no notice asks for the objective";
    EXPECT_EQ(notice->windowTitle().toStdString(), "Objective");
    const QPoint from = ClientOf(kObjective.left, kObjective.top),
                 to = ClientOf(kObjective.right, kObjective.bottom);
    QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(View().viewport(), (from + to) / 2);
    QTest::mouseMove(View().viewport(), to);
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, to);
    Settle();
    ASSERT_TRUE(notice->OkButton()->isEnabled()) << "the drag gave no objective";
    QTest::mouseClick(notice->OkButton(), Qt::LeftButton);
    Settle();
    CUOrdAIOrderSheet* sheet = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* s = dynamic_cast<CUOrdAIOrderSheet*>(w); s && s->isVisible()) sheet = s;
    ASSERT_TRUE(sheet) << "no data sheet for the objective";
    QTest::mouseClick(sheet->GetOKButton(), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(m_app->IsInMapInputState());
    EXPECT_TRUE(m_app->BuilderDocument()
                    .GetUnits()
                    ->GetHierarchy(0)
                    ->FindPlatoon(platoon)
                    ->m_aiOrders->FindNamedAIOrder(kMission));
  }
  // A menu command that is ticked while on (an echelon's markers, a tool)
  // chosen when it is not already as wanted.
  void SetChecked(const std::vector<QString>& path, bool on) {
    QAction* action = qor::testing::MenuAction(Frame().menuBar(), path);
    ASSERT_TRUE(action && action->isCheckable()) << path.back().toStdString();
    if (action->isChecked() != on) Menu(path);
    EXPECT_EQ(qor::testing::MenuAction(Frame().menuBar(), path)->isChecked(), on)
        << path.back().toStdString();
  }
  void ShowEchelon(const QString& echelon, bool on) { SetChecked({"View", "Echelon", echelon}, on); }

  void CheckScript() {
    for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
    EXPECT_TRUE(script.Done()) << script.Left() << " windows expected did not come";
    if (HasFailure())
      for (const std::string& s : script.Seen()) std::cout << "seen: " << s << "\n";
  }

  qor::testing::TempDir m_base;
  std::unique_ptr<CQorsmithApp> m_app;
  qor::mapgen::Layout m_layout;
  std::string m_mapFile;
  qor::testing::FolderSnapshot m_before;
  WindowScript script;
};

TEST_F(ScenarioEndToEnd, FromTheWizardToAScenarioTheRunnerPlaysToItsEnd) {
  ScriptWizard();
  const int code = RunProgram([&] {
    CQorsmithDoc& doc = m_app->BuilderDocument();
    ASSERT_TRUE(doc.GetGameMap());
    AddUnit(0, "A11", "Tank", 100, 150);
    AddUnit(0, "A12", "Tank", 100, 250);
    AddUnit(1, "E21", "Tank", 500, 200);
    // The wizard's scenario shows no vehicle markers: the author turns
    // them on to see the units and pick them on the map, and the platoons'
    // symbols, drawn over them, off.
    Menu({"View", "Echelon", "Vehicles"});
    ShowEchelon("Platoons", false);
    ASSERT_EQ(Units(0).size(), 2u);
    ASSERT_EQ(Units(1).size(), 1u);
    // The friendly Unit Hierarchy window, as the wizard's adds built it.
    if (Menu({"View", "Hierarchy Tree", "Friendly..."})) {
      Settle();
      CHierarchyTreeCtrl* tree = Tree();
      EXPECT_TRUE(tree);
      if (tree) {
        tree->expandAll();
        // A company and two platoons from Unit > Hierarchy > Add, each
        // named in its Hierarchy Platoon Data window. The wizard adds no
        // selected units to a new level.
        AddLevel("Company...", "A Company", 2);
        // The shipped formations are for NATO platoons, the shipped
        // missions for platoons of no symbol set: one platoon of each.
        AddLevel("Platoon...", "1 Platoon", 4, "NATO", "Armor");
        AddLevel("Platoon...", "2 Platoon", 4);
        // The units organised by the tree's drag and drop: the platoons
        // into the company, a tank into each platoon.
        // Each tank able to lead its platoon and given a rank (a new
        // element has none, and only a ranked one is elected), in its
        // element's data from the tree's menu, so that the platoon it joins
        // has a leader: only a platoon with a leader lists formations and
        // missions in its menus.
        for (const char* tank : {"A11", "A12"}) {
          script.Expect("Hierarchy Element Data", [this](QWidget* w) {
            auto* box = w->findChild<QAbstractButton*>("platoon leader");
            if (!box) script.Fail("no platoon leader box: " + qor::testing::DescribeWindow(w));
            TypeInto(w, "rank", "1");
            if (box && !box->isChecked()) qor::testing::Click(box);
            ClickButton(w, "OK");
          });
          TreeMenu(tank, {"Edit..."});
          Settle();
        }
        DragInTree("1 Platoon", "A Company");
        DragInTree("2 Platoon", "A Company");
        DragInTree("A11", "1 Platoon");
        DragInTree("A12", "2 Platoon");
        tree = Tree();
        ASSERT_TRUE(tree);
        tree->expandAll();
        EXPECT_EQ(tree->GetRefusals(), 0);
        EXPECT_EQ(Outline(tree), "Force\n  A Company\n    1 Platoon\n      A11\n    2 Platoon\n      A12\n");
        CheckOrganised(doc.GetUnits()->GetHierarchy(0));
        Settle();
        tree->window()->grab().toImage().save(QString::fromStdString(
            (qor::testing::ArtefactDir("end_to_end") / "hierarchy_tree.png").string()));
      }
    }
    // The first platoon in a formation from the tree's menu, then its path
    // from its symbol: its tank moves with it. The second tank's own path.
    CHierarchyArray* force = doc.GetUnits()->GetHierarchy(0);
    CHierarchyPlatoon* first = force->FindPlatoon("1 Platoon");
    GiveFormation("1 Platoon");
    DrawPath(*first, {{200, 150}, {300, 160}});
    DrawPath(*Units(0)[1], {{200, 250}, {300, 240}});
    // The starting orders: Stop taken off the first platoon from its menu
    // in the tree, which leaves the Stop tool on, then off the second tank
    // with the tool.
    EXPECT_TRUE(first->m_path->GetAt(0)->HasStop());
    EXPECT_TRUE(Units(0)[1]->m_path->GetAt(0)->HasStop());
    TreeMenu("1 Platoon", {"Orders", "Stop"});
    EXPECT_FALSE(first->m_path->GetAt(0)->HasStop());
    SetChecked({"Orders", "Stop"}, true);
    Settle();
    QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, MarkerPixel(*Units(0)[1]));
    SetChecked({"Orders", "Stop"}, false);
    EXPECT_EQ(Units(0)[1]->m_path->GetAt(0)->Orders().GetSize(), 0);
    // An SOP with its tool: Hide on Contact on the first unit.
    if (Menu({"SOP", "Hide on Contact"})) {
      Settle();
      QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, MarkerPixel(*Units(0)[0]));
      Menu({"SOP", "Hide on Contact"});
    }
    EXPECT_NE(Units(0)[0]->m_hideOnContact, 0);
    EXPECT_EQ(Units(0)[1]->m_hideOnContact, 0);
    // The second platoon's mission from the tree's menu, after its tank's
    // path: given first, the path would take the tank out of the platoon.
    // The shipped attack runs only with four vehicles: the one-tank platoon
    // keeps it, with its objective, and the builder says it could not run
    // it yet.
    GiveMission("2 Platoon");
    CheckGiven(force);
    Settle();
    Frame().grab().toImage().save(
        QString::fromStdString((qor::testing::ArtefactDir("end_to_end") / "map_units_paths.png").string()));
    // The paths as drawn: the platoon's and the tank's own place, then the
    // two nodes; the tanks are still with their platoons.
    for (const CNodeArray* path : {first->m_path.get(), Units(0)[1]->m_path.get()}) {
      ASSERT_TRUE(path && path->GetSize() == 3);
      EXPECT_NEAR(path->GetAt(2)->m_x, 300, 4);
    }
    for (const char* tank : {"A11", "A12"}) EXPECT_EQ(force->FindElementByLabel(tank)->m_detached, 0) << tank;
    // The enemy's battle plan, started from the enemy units, hierarchy and
    // obstacles and holes loaded.
    script.Box("Qorsmith", QMessageBox::Yes);
    for (int i = 0; i < 4; ++i) script.Box("Question.", QMessageBox::Yes);
    Menu({"Battle Plan", "New", "Enemy"});
    script.Expect("Mission Edit", [this](QWidget* w) {
      ClickButton(w, "victory conditions Add...");
      auto* list = w->findChild<QListWidget*>("victory conditions");
      if (!list || list->count() != 1)
        script.Fail("the victory condition not listed: " + qor::testing::DescribeWindow(w));
      ClickButton(w, "OK");
    });
    script.Expect("Edit", [this](QWidget* w) {
      if (!qor::testing::ClickRow(w->findChild<QListWidget*>("list"), "Time Limit"))
        script.Fail("no Time Limit condition: " + qor::testing::DescribeWindow(w));
      ClickButton(w, "OK");
    });
    script.Expect("", [](QWidget* w) {
      TypeInto(w, "minutes", QString::number(kTimeLimitMinutes));
      ClickButton(w, "OK");
    });
    Menu({"Component", "Mission", "Edit Friendly"});
    // No report window came up on the way (the base folder holds every
    // file the settings name).
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* text = dynamic_cast<CTextWindowDlg*>(top); text && text->isVisible())
        ADD_FAILURE() << "a report window: " << text->Text();
    }
    Menu({"File", "Save"});
    // Saving keeps what the tree's menus gave.
    CheckGiven(doc.GetUnits()->GetHierarchy(0));
  });
  EXPECT_EQ(code, 0);
  CheckScript();
  // The new files are the scenario's, named after its title.
  std::set<std::string> made;
  for (const std::string& f : m_before.WrittenSince(qor::testing::FolderSnapshot::Take(Data())))
    if (!m_before.files.count(f)) made.insert(f);
  std::set<std::string> named;
  for (const char* ext : {".kzn", ".ams", ".env", ".hol", ".obs", ".opd", ".ord", ".unl"})
    named.insert(std::string(kTitle) + ext);
  for (const char* side : {"_friendly", "_enemy", "_neutral"})
    for (const char* ext : {".hoa", ".hra", ".msn", ".unt"}) named.insert(std::string(kTitle) + side + ext);
  for (const char* file : {"_friendly.fob", "_enemy.eob", "_neutral.eob", "_friendly.gra", "_enemy.gra"})
    named.insert(std::string(kTitle) + file);
  // The enemy battle plan's own files.
  for (const char* ext : {".eob", ".hoa", ".hra", ".unt"})
    named.insert(std::string(kTitle) + "_enemy_0" + ext);
  EXPECT_EQ(made, named);
  m_app.reset();

  // The game's headless runner, twice on the same seed.
  const std::string path = (Data() / (std::string(kTitle) + ".kzn")).string();
  qor::runner::Result runs[2];
  for (qor::runner::Result& run : runs) {
    qor::HeadlessApp game(m_base.path());
    qor::runner::Options options;
    options.minutes = kTimeLimitMinutes + 2;
    // The scenario as opened holds the formation and the mission from the
    // tree's menus.
    options.afterPass = [&game](int pass) {
      if (pass == 0) CheckGiven(game.Document().GetUnits()->GetHierarchy(0));
    };
    run = qor::runner::Run(game, path, options);
    EXPECT_TRUE(run.opened);
    // The open asks nothing; the end of the mission is the one question.
    ASSERT_EQ(game.Questions().size(), 1u);
    EXPECT_EQ(game.Questions()[0].caption, "Attention");
    EXPECT_TRUE(run.missionOver);
    // The one enemy plan is the one the battle plan's New made.
    EXPECT_EQ(run.enemyPlan, std::string(kTitle) + "_enemy_0.unt");
    EXPECT_EQ(run.won, 1);
    // The hierarchy file holds the organisation the tree's window made.
    CheckOrganised(game.Document().GetUnits()->GetHierarchy(0));
    // The second tank went east along its own path's first leg; the first
    // set off with its platoon, in its formation along the platoon's path
    // (its way to a crossing of the river is the game's route).
    const std::vector<CUnit*> friendly = ::Units(game.Document(), 0);
    ASSERT_EQ(friendly.size(), 2u);
    EXPECT_GT(friendly[1]->m_x, 105.0f);
    EXPECT_LT(friendly[1]->m_x, 200.0f);
    EXPECT_NEAR(friendly[1]->m_y, 250.0f, 2.0f);
    EXPECT_GT(std::hypot(friendly[0]->m_x - 100.0f, friendly[0]->m_y - 150.0f), 5.0f);
    const CHierarchyArray* force = game.Document().GetUnits()->GetHierarchy(0);
    for (const char* tank : {"A11", "A12"}) EXPECT_EQ(force->FindElementByLabel(tank)->m_detached, 0) << tank;
    EXPECT_TRUE(force->FindPlatoon("1 Platoon")->HasFormationNamed(kFormation, nullptr));
    // The time limit's victory, at its minute.
    EXPECT_GE(run.elapsedSeconds, kTimeLimitMinutes * 60);
    EXPECT_LT(run.elapsedSeconds, kTimeLimitMinutes * 60 + 10);
  }
  EXPECT_EQ(runs[0].digest, runs[1].digest);

#ifdef QOR_SCENARIO_FRAME
  // The game's own program started on the saved scenario, offscreen: its
  // view at the start, kept as a picture.
  const fs::path picture = qor::testing::ArtefactDir("end_to_end") / "game_view_at_start.png";
  fs::remove(picture);
  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  game.setProcessEnvironment(env);
  game.start(QOR_SCENARIO_FRAME, {QString::fromStdString(m_base.path().string()),
                                  QString::fromStdString(path), QString::fromStdString(picture.string())});
  ASSERT_TRUE(game.waitForFinished(120000)) << "the game did not end";
  EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();
  EXPECT_FALSE(QImage(QString::fromStdString(picture.string())).isNull());
#endif
}

}  // namespace
