// The real builder program, offscreen, from its wizard to a saved scenario
// the game's headless runner plays to its end. The program is started as
// `qorsmith` starts it (InitInstance, then Run with its event loop) in a
// copy of the bundled base folder, on a map set the project's map generator
// writes for the test; every step goes through the program's own windows: a
// script acts on each modal window as it comes up (QTest events on its
// widgets), the menus' own actions are triggered after their update, and
// the map takes QTest clicks and drags. Pictures of the welcome page, the
// map with the units, the hierarchy window and the game's view of the saved
// scenario at its start are kept under test-output/builder/end_to_end.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/builder_input.h"
#include "builder/view/ui/qorsmith_view.h"
#include "builder/wizard/wizard_welcome_dialog.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_company.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/orders/node.h"
#include "model/orders/node_array.h"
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
  // Where the unit's marker shows a pixel of its own near its place, as the
  // user aims at it (a symbol's middle may be see-through).
  QPoint MarkerPixel(const CUnit& unit) {
    const QPoint centre = ClientOf(unit.m_x, unit.m_y);
    CQorsmithDoc& doc = m_app->BuilderDocument();
    for (int r = 0; r < 12; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          qor::MapPoint p;
          int array = 0, side = 0;
          const QPoint at = centre + QPoint(dx, dy);
          if (!View().ClientToMapPoint(at.x(), at.y(), false, &p)) continue;
          const int index = doc.FindUnitAtPoint(p.vx, p.vy, &array, &side);
          if (index >= 0 && doc.GetUnits()->GetUnit(index, array, side) == &unit) return at;
        }
    ADD_FAILURE() << "no pixel of " << unit.m_name << "'s marker";
    return centre;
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
    const QPoint marker = MarkerPixel(unit);
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, marker);
    QPoint last = ClientOf(unit.m_x, unit.m_y);
    for (auto [x, y] : nodes) {
      const QPoint next = ClientOf(x, y);
      QTest::mousePress(View().viewport(), Qt::LeftButton, Qt::NoModifier, last);
      QTest::mouseMove(View().viewport(), (last + next) / 2);
      QTest::mouseMove(View().viewport(), next);
      QTest::mouseRelease(View().viewport(), Qt::LeftButton, Qt::NoModifier, next);
      last = next;
    }
    Menu({"Edit", "Show Path"});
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
  // level holds none until the author says).
  void AddLevel(const QString& command, const std::string& name, int maxUnits) {
    script.Expect("Hierarchy Platoon Data", [name, maxUnits, this](QWidget* w) {
      TypeInto(w, "name", QString::fromStdString(name));
      if (!TypeInto(w, "max units", QString::number(maxUnits)))
        script.Fail("no max units: " + qor::testing::DescribeWindow(w));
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
    // them on to see the units and pick them on the map.
    Menu({"View", "Echelon", "Vehicles"});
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
        AddLevel("Platoon...", "1 Platoon", 4);
        AddLevel("Platoon...", "2 Platoon", 4);
        // The units organised by the tree's drag and drop: the platoons
        // into the company, a tank into each platoon.
        // Each tank able to lead its platoon, in its element's data from
        // the tree's menu, so that the platoon it joins has a leader.
        for (const char* tank : {"A11", "A12"}) {
          script.Expect("Hierarchy Element Data", [this](QWidget* w) {
            auto* box = w->findChild<QAbstractButton*>("platoon leader");
            if (!box) script.Fail("no platoon leader box: " + qor::testing::DescribeWindow(w));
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
    DrawPath(*Units(0)[0], {{200, 150}, {300, 160}});
    DrawPath(*Units(0)[1], {{200, 250}, {300, 240}});
    // The starting order with the order tool: Stop taken off each unit.
    if (Menu({"Orders", "Stop"})) {
      Settle();
      for (int i : {0, 1}) {
        const QPoint at = MarkerPixel(*Units(0)[i]);
        QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, at);
      }
      Menu({"Orders", "Stop"});
    }
    for (int i : {0, 1}) EXPECT_EQ(Units(0)[i]->m_path->GetAt(0)->Orders().GetSize(), 0) << i;
    // An SOP with its tool: Hide on Contact on the first unit.
    if (Menu({"SOP", "Hide on Contact"})) {
      Settle();
      QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, MarkerPixel(*Units(0)[0]));
      Menu({"SOP", "Hide on Contact"});
    }
    EXPECT_NE(Units(0)[0]->m_hideOnContact, 0);
    EXPECT_EQ(Units(0)[1]->m_hideOnContact, 0);
    Settle();
    Frame().grab().toImage().save(
        QString::fromStdString((qor::testing::ArtefactDir("end_to_end") / "map_units_paths.png").string()));
    // The paths as drawn: each unit's own place, then the two nodes.
    for (int i : {0, 1}) {
      const CNodeArray* path = Units(0)[i]->m_path.get();
      ASSERT_TRUE(path && path->GetSize() == 3) << i;
      EXPECT_NEAR(path->GetAt(2)->m_x, 300, 4) << i;
    }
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
    Menu({"File", "Save"});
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
    // The friendly units went east along their paths' first legs.
    const std::vector<CUnit*> friendly = ::Units(game.Document(), 0);
    ASSERT_EQ(friendly.size(), 2u);
    for (int i : {0, 1}) {
      const float startY = i == 0 ? 150.0f : 250.0f;
      EXPECT_GT(friendly[i]->m_x, 105.0f) << i;
      EXPECT_LT(friendly[i]->m_x, 200.0f) << i;
      EXPECT_NEAR(friendly[i]->m_y, startY, 2.0f) << i;
    }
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
