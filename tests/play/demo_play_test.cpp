// The real `qor` program played through its own windows on the demo
// scenario the build writes, as a player would: the start menu, the mission
// chooser, orders to a platoon from the force tree and from the map, Start
// at 8x, a spot report, Save Game, the battle to its end, the results page,
// the start menu again and Exit; then the program once more, loading the
// saved game, which must give back the state taken at the save.
//
// The program is started exactly as `qor` starts (RunGameProgram, the
// application, the start-up and the event loop); a timer acts on the
// windows it shows (QTest events, the menus' own actions). The game runs on
// a millisecond clock that moves a fixed step per pass, so that the play is
// bounded by game minutes whatever the machine's (or the sanitizers') speed.
//
// Pictures of the main window at the start, mid-battle and at the results
// page are kept under the build folder: test-output/demo_play/*.png.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/milli_clock.h"
#include "game/app/game_program.h"
#include "game/app/game_view.h"
#include "game/app/qor_app.h"
#include "game/frame/command_ids.h"
#include "game/frame/main_frame.h"
#include "game/view/qor_view.h"
#include "gui/clock_window.h"
#include "gui/small_dialogs.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/graphic_array.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/ui/vehicle_specs_dialog.h"
#include "model/equipment/vehicle.h"
#include "model/equipment/vehicle_array.h"
#include "model/forces/hierarchy_array.h"
#include "model/forces/hierarchy_element.h"
#include "model/forces/hierarchy_platoon.h"
#include "model/forces/ui/unit_hierarchy_dialog.h"
#include "model/orders/ai_order.h"
#include "model/orders/ai_order_data.h"
#include "model/orders/ai_order_data_kinds.h"
#include "model/orders/ui/ai_order_sheet.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_opord.h"
#include "model/scenario/qor_units.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "model/units/unit_weapon.h"
#include "tools/runner/runner.h"

// This program ends with Qt's and the sound system's threads still winding
// down, and the leak checker's stop-the-world step at exit has crashed on
// them under load. The game's leaks are checked by the game test program,
// which runs the same code; here the check at exit is off.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

namespace fs = std::filesystem;

// Real milliseconds the clock moves per pass: at 8x, two game seconds.
constexpr uint32_t kPassMs = 250;
// The play is capped here: the demo is decided at 40 game minutes.
constexpr int kMaxGameMinutes = 60;
constexpr int kMidBattleMinute = 6;
constexpr int kSaveMinute = 9;
// Event-loop ticks a step may wait while the clock stands (a dialog that
// never comes).
constexpr int kMaxIdleTicks = 3000;
constexpr const char* kSaveName = "demo_play";

class PassClock : public qor::MilliClock {
 public:
  uint32_t Now() const override { return now; }
  uint32_t now = 1000;
};

fs::path OutputDir() {
  const fs::path dir = fs::path(QOR_TEST_OUTPUT_DIR) / "demo_play";
  fs::create_directories(dir);
  return dir;
}

// A fresh base folder holding the demo data the build wrote.
fs::path MakeBase() {
  const fs::path base = OutputDir() / "base";
  fs::remove_all(base);
  fs::create_directories(base / "Savegame");
  fs::copy(fs::path(QOR_DEMO_BASE) / "Data", base / "Data", fs::copy_options::recursive);
  // The tutorial page the help commands open, as the build ships it.
  if (fs::exists(fs::path(QOR_DEMO_BASE) / "tutorial"))
    fs::copy(fs::path(QOR_DEMO_BASE) / "tutorial", base / "tutorial", fs::copy_options::recursive);
  return base;
}

std::string Plain(QString text) { return text.remove('&').toStdString(); }

std::vector<CUnitArray*> SideLists(CQorUnits* units, int side) {
  std::vector<CUnitArray*> out;
  if (!units) return out;
  if (side == 0) {
    if (CUnitArray* f = units->GetFriendlyUnits()) out.push_back(f);
  } else {
    for (int plan = 0; plan < units->GetPlanCount(side); ++plan)
      if (CUnitArray* list = units->GetPlan(side, plan)) out.push_back(list);
  }
  return out;
}

template <class F>
void ForEachUnit(CQorUnits* units, int side, F f) {
  for (CUnitArray* list : SideLists(units, side))
    for (int i = 0; i < list->GetSize(); ++i)
      if (CUnit* u = list->GetUnit(i)) f(*u);
}

int Rounds(CQorUnits* units, int side) {
  int total = 0;
  ForEachUnit(units, side, [&](CUnit& u) {
    for (int w = 0; u.m_weapons && w < u.m_weapons->GetSize(); ++w) total += u.m_weapons->GetAt(w)->m_rounds;
  });
  return total;
}

// Live units per vehicle index.
std::map<int, int> LiveByVehicle(CQorUnits* units, int side) {
  std::map<int, int> out;
  ForEachUnit(units, side, [&](CUnit& u) {
    if (!u.m_destroyed) ++out[u.m_vehicleIndex];
  });
  return out;
}

// One row of a force table on the results page.
struct CountRow {
  std::string vehicle;
  int starting = 0;
  int ending = 0;
  bool operator==(const CountRow&) const = default;
};

std::ostream& operator<<(std::ostream& os, const CountRow& r) {
  return os << r.vehicle << " " << r.starting << " -> " << r.ending;
}

// The rows of the page's force tables, in page order.
std::vector<CountRow> PageRows(const std::string& html) {
  static const QRegularExpression row(
      "<A HREF=\"[^\"]*\"><FONT FACE=\"[^\"]*\"><FONT SIZE=\"2\">([^<]*)</FONT></FONT></A></TD>\\s*"
      "<TD[^>]*>\\s*<P ALIGN=CENTER>\\s*<FONT FACE=\"[^\"]*\"><FONT SIZE=\"2\">(\\d+)</FONT></FONT></TD>\\s*"
      "<TD[^>]*>\\s*<P ALIGN=CENTER>\\s*<FONT FACE=\"[^\"]*\"><FONT SIZE=\"2\">(\\d+)</FONT></FONT></TD>");
  std::vector<CountRow> rows;
  auto it = row.globalMatch(QString::fromLatin1(html.data(), qsizetype(html.size())));
  while (it.hasNext()) {
    const auto m = it.next();
    rows.push_back({m.captured(1).toStdString(), m.captured(2).toInt(), m.captured(3).toInt()});
  }
  return rows;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The main window with the dialogs over it, as the player sees it.
void SaveScreen(QWidget* frame, const std::vector<QWidget*>& over, const std::string& name) {
  QPixmap picture = frame->grab();
  QPainter painter(&picture);
  for (QWidget* w : over)
    if (w && w->isVisible())
      painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - frame->mapToGlobal(QPoint(0, 0)), w->grab());
  painter.end();
  EXPECT_TRUE(picture.save(QString::fromStdString((OutputDir() / name).string()), "PNG")) << name;
}

// --- A full desktop, the start-up places and the pictures a player sees ---

// The offscreen screen as a player's desktop, 1920 x 1080, so that the
// maximised window and the pictures are what a player sees (the offscreen
// platform's own screen is 800 x 600). A real display is left as it is.
void UseFullDesktop() {
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform != "offscreen") return;
  const fs::path config = OutputDir() / "desktop.json";
  std::ofstream(config)
      << R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
         R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray(config.string().c_str()));
}

// The program's other windows a player sees over the main window: the clock,
// the force tree, the logs.
std::vector<QWidget*> PlayerWindows(QWidget* frame) {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != frame && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
      out.push_back(w);
  return out;
}

// The clock window stands at the map view's bottom-right corner and the
// main window fills the desktop.
void ExpectStartUpPlaces(qor::QorApp& app) {
  qor::CMainFrame* frame = app.MainFrame();
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_GE(frame->width(), 1900) << "the main window fills the desktop";
  qor::ClockWindow* clock = frame->Clock();
  ASSERT_NE(clock, nullptr);
  ASSERT_TRUE(clock->isVisible());
  QWidget* view = frame->centralWidget();
  EXPECT_EQ(clock->frameGeometry().bottomRight() + QPoint(1, 1),
            view->mapToGlobal(QPoint(view->width(), view->height())))
      << "the clock at the view's bottom-right";
}

// The view's frame is the maximised view's size and the map is drawn out to
// the view's edge or to the map's own, whichever comes first: at zoom 1 the
// demo's map (1000 pixels) is narrower than a full desktop's view, and the
// black beyond it is the map's end, not a display left at an earlier size.
void ExpectMapFillsView(qor::QorApp& app) {
  auto* view = dynamic_cast<CQorView*>(app.View()->Widget());
  CQorGameMap* map = app.Document().GetGameMap();
  ASSERT_TRUE(view && map);
  view->RenderNow();
  const QImage frame = view->LastFrame();
  ASSERT_EQ(frame.size(), view->viewport()->size());
  CRect rect;
  ASSERT_TRUE(map->GetMapRect(&rect));
  int right = 0, bottom = 0;
  map->MapPixelToView(rect.right, rect.bottom, &right, &bottom);
  right = std::min(right, frame.width());
  bottom = std::min(bottom, frame.height());
  ASSERT_GT(right, 0);
  ASSERT_GT(bottom, 0);
  auto drawn = [&](int x0, int y0, int dx, int dy, int n) {
    for (int i = 0; i < n; ++i)
      if ((frame.pixel(x0 + i * dx, y0 + i * dy) & 0xFFFFFF) != 0) return true;
    return false;
  };
  EXPECT_TRUE(drawn(right - 1, 0, 0, 1, bottom)) << "the map's last column in the view, x " << right - 1;
  EXPECT_TRUE(drawn(0, bottom - 1, 1, 0, right)) << "the map's last row in the view, y " << bottom - 1;
}

// The view at zoom 2 on the friendly position with the vehicles shown, kept
// as a picture: the friendly vehicles in sight are drawn.
void SaveZoomedView(qor::QorApp& app, const std::string& png) {
  auto* view = dynamic_cast<CQorView*>(app.View()->Widget());
  CQorGameMap* map = app.Document().GetGameMap();
  CQorUnits* units = app.Document().GetUnits();
  ASSERT_TRUE(view && map && units);
  ASSERT_EQ(map->GetZoomFactor(), 2.0f);
  const CUnit* centre = nullptr;
  ForEachUnit(units, 0, [&](CUnit& u) {
    if (!centre && !u.m_destroyed && !u.IsMounted()) centre = &u;
  });
  ASSERT_NE(centre, nullptr);
  int px = 0, py = 0;
  map->GetElevationMap()->MapToPixel(centre->m_x, centre->m_y, &px, &py);
  view->CenterOnMapPixel(px, py);
  view->RenderNow();
  const QImage frame = view->LastFrame();
  frame.save(QString::fromStdString((OutputDir() / png).string()), "PNG");
  int inSight = 0;
  ForEachUnit(units, 0, [&](CUnit& u) {
    if (u.m_destroyed || u.IsMounted()) return;
    int vx = 0, vy = 0;
    map->MapToView(u.m_x, u.m_y, &vx, &vy);
    if (vx >= 0 && vy >= 0 && vx < frame.width() && vy < frame.height()) ++inSight;
  });
  EXPECT_GT(inSight, 5);
}

// --- end of the full-desktop helpers ---

// Plays the part of the player: a list of steps, each run on a timer tick
// until it says it is done. Actions that open a modal window are posted, so
// that the tick returns and the next steps act on the window they opened.
class Player {
 public:
  using Step = std::function<bool()>;

  explicit Player(qor::QorApp& app) : m_app(app) {
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Tick(); });
    m_timer.start(10);
  }

  void Then(std::string what, Step step) { m_steps.push_back({std::move(what), std::move(step)}); }
  bool Done() const { return m_steps.empty(); }
  const std::string& Failure() const { return m_failure; }

  // Ends the play: every event loop of the program is left.
  void Fail(const std::string& why) {
    if (m_failed) return;
    m_failed = true;
    m_failure = (m_steps.empty() ? std::string() : m_steps.front().what + ": ") + why;
    ADD_FAILURE() << m_failure;
    m_timer.stop();
    QCoreApplication::exit(3);
  }

  // Runs `action` once the tick has returned.
  static void Post(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

  // The start menu with that button clicked; on a display deeper than 24
  // bits the colour-depth warning comes first, answered OK.
  bool StartMenu(int button) {
    if (QMessageBox* box = MessageBox()) {
      if (box->windowTitle() != "Warning!" || !box->text().contains("24-bit")) {
        Fail("a question before the start menu: " + box->text().toStdString());
        return false;
      }
      if (box->property("answered").toBool()) return false;
      box->setProperty("answered", true);
      Click(box->button(QMessageBox::Ok));
      return false;
    }
    QDialog* menu = Modal("254");
    return menu && ClickId(menu, button);
  }

  // Triggers a command's action (the one its menu item and button hold).
  bool Command(int id) {
    QAction* action = m_app.MainFrame()->Commands().Action(id);
    m_app.UpdateFrame();
    if (!action || !action->isEnabled()) return false;
    Post([action] { action->trigger(); });
    return true;
  }

  // The modal dialog shown with that template id, else null.
  static QDialog* Modal(const char* id) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() && dialog->objectName() == id ? dialog : nullptr;
  }
  static QMessageBox* MessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
  }
  static void Click(QWidget* button) {
    Post([b = QPointer<QWidget>(button)] {
      if (b) QTest::mouseClick(b, Qt::LeftButton);
    });
  }
  bool ClickId(QDialog* dialog, int id) {
    auto* button = dialog->findChild<QAbstractButton*>(QString::number(id));
    if (!button || !button->isVisible() || !button->isEnabled()) {
      Fail("no button " + std::to_string(id) + " in " + dialog->objectName().toStdString());
      return false;
    }
    Click(button);
    return true;
  }

  // Follows `path` through the open popup menus (texts without '&'); a
  // list of units or markers under the cursor is answered with its first
  // entry. True once the last item was chosen.
  bool ChooseInPopup(const std::vector<std::string>& path) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return false;
    QAction* found = nullptr;
    bool hasSubMenus = false;
    for (QAction* a : menu->actions()) {
      if (a->menu()) hasSubMenus = true;
      if (Plain(a->text()) == path[m_popupLevel]) found = a;
    }
    if (!found && m_popupLevel == 0 && !hasSubMenus) {
      // A pick list: the first entry, whose menu comes next.
      for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled()) {
          found = a;
          break;
        }
      if (!found) {
        Fail("an empty pick list");
        return false;
      }
      menu->setActiveAction(found);
      QTest::keyClick(menu, Qt::Key_Return);
      return false;
    }
    if (!found || !found->isEnabled()) {
      std::string texts;
      for (QAction* a : menu->actions()) texts += " [" + Plain(a->text()) + "]";
      Fail("no enabled \"" + path[m_popupLevel] + "\" in the menu:" + texts);
      return false;
    }
    menu->setActiveAction(found);
    if (found->menu()) {
      QTest::keyClick(menu, Qt::Key_Right);
      ++m_popupLevel;
      return false;
    }
    QTest::keyClick(menu, Qt::Key_Return);
    m_popupLevel = 0;
    return true;
  }

 private:
  struct Entry {
    std::string what;
    Step step;
  };

  void Tick() {
    if (m_inTick || m_failed || m_steps.empty()) return;
    m_inTick = true;
    if (m_app.GetElapsedGameTime().GetTotalSeconds() > int64_t(kMaxGameMinutes) * 60) {
      Fail("not over after " + std::to_string(kMaxGameMinutes) + " game minutes");
    } else if (m_steps.front().step()) {
      m_steps.pop_front();
      m_idle = 0;
    } else if (!m_app.IsClockRunning() && ++m_idle > kMaxIdleTicks) {
      Fail("waited in vain");
    }
    m_inTick = false;
    if (m_steps.empty()) m_timer.stop();
  }

  qor::QorApp& m_app;
  QTimer m_timer;
  std::deque<Entry> m_steps;
  bool m_inTick = false;
  bool m_failed = false;
  int m_idle = 0;
  int m_popupLevel = 0;
  std::string m_failure;
};

// What the player watches after each pass (the clock has moved on first).
std::function<void()> g_afterPass;

// Runs the program as `qor` runs in the base folder; `play` sets the
// player's steps once start-up has succeeded. The program's exit code.
int RunProgram(const fs::path& base, const std::function<void(qor::QorApp&, PassClock&)>& play) {
  const fs::path before = fs::current_path();
  fs::current_path(base);
  static char name[] = "qor";
  char* argv[] = {name, nullptr};
  int argc = 1;
  const int code = qor::RunGameProgram(argc, argv, [&](qor::QorApp& app) {
    auto clock = std::make_unique<PassClock>();
    PassClock* raw = clock.get();
    app.SetMilliClock(std::move(clock));
    app.Loop().SetAfterPass([raw] {
      raw->now += kPassMs;
      if (g_afterPass) g_afterPass();
    });
    // One battle plan every run.
    app.GetRandom().Seed(1);
    play(app, *raw);
  });
  fs::current_path(before);
  return code;
}

// The digest of the state, with the generator at a known state (a loaded
// game does not keep it) and left as it was.
uint64_t Digest(qor::QorApp& app) {
  const uint32_t state = app.GetRandom().GetState();
  app.GetRandom().Seed(99);
  const uint64_t digest = qor::runner::StateDigest(app.Document());
  app.GetRandom().Seed(state);
  return digest;
}

// What the first run saw.
struct Seen {
  std::map<int, std::map<int, int>> starting;  // side -> vehicle -> units
  std::vector<std::pair<float, float>> startPlaces[2];
  int roundsAtStart[2] = {-1, -1};
  int roundsAtEnd[2] = {0, 0};
  double moved[2] = {0, 0};
  int destroyed[2] = {0, 0};
  bool treeOrder = false;
  bool mapOrder = false;
  bool spotReport = false;
  bool saved = false;
  uint64_t savedDigest = 0;
  int64_t savedElapsed = 0;
  std::string endText;
  bool resultsShown = false;
  std::vector<CountRow> pageRows;
  std::vector<CountRow> expectedRows;
  bool exited = false;
};

CHierarchyPlatoon* Platoon(qor::QorApp& app, const std::string& name) {
  CQorUnits* units = app.Document().GetUnits();
  CHierarchyArray* h = units ? units->GetHierarchy(0) : nullptr;
  return h ? h->FindPlatoon(name) : nullptr;
}

std::vector<CUnit*> PlatoonUnits(qor::QorApp& app, CHierarchyPlatoon* node) {
  std::vector<CUnit*> out;
  CUnitArray* list = app.Document().GetUnits()->GetFriendlyUnits();
  for (int i = 0; node && i < node->GetChildCount(); ++i)
    if (auto* e = dynamic_cast<CHierarchyElement*>(node->GetChildObject(i)))
      if (CUnit* u = list->GetUnit(e->m_unitIndex)) out.push_back(u);
  return out;
}

CHierarchyTreeCtrl* FriendlyTree() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* tree = w->findChild<CHierarchyTreeCtrl*>()) return tree;
  }
  return nullptr;
}

void Record(qor::QorApp& app, Seen& seen) {
  CQorUnits* units = app.Document().GetUnits();
  for (int side : {0, 1}) {
    int i = 0;
    ForEachUnit(units, side, [&](CUnit& u) {
      const auto& start = seen.startPlaces[side];
      if (i < int(start.size()))
        seen.moved[side] = std::max<double>(
            seen.moved[side], std::abs(u.m_x - start[i].first) + std::abs(u.m_y - start[i].second));
      ++i;
    });
  }
}

// What the first run's order steps keep between them.
struct Orders {
  std::vector<int> sprintBefore;
  int mapTargetBefore = 0;
};

// ==== The windows beside the map: Vehicle Specs, the force tree's place and
// keys, TACSOP's data sheet and a mission's map input. ====================

// The open AI order data sheet, else null.
CUOrdAIOrderSheet* OrderSheet() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* sheet = dynamic_cast<CUOrdAIOrderSheet*>(w); sheet && sheet->isVisible()) return sheet;
  return nullptr;
}

// A right click on the platoon's item in the force tree.
bool RightClickInTree(Player& p, const std::string& name) {
  CHierarchyTreeCtrl* tree = FriendlyTree();
  QTreeWidgetItem* item = tree ? tree->ItemNamed(name) : nullptr;
  if (!item) {
    p.Fail("no " + name + " in the tree");
    return false;
  }
  tree->scrollToItem(item);
  const QPoint at = tree->visualItemRect(item).center();
  Player::Post([tree = QPointer<CHierarchyTreeCtrl>(tree), at] {
    if (tree) QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
  });
  return true;
}

// Runs with the force tree open and 1 Platoon its current item.
void BesideTheMapSteps(qor::QorApp& app, Player& p) {
  p.Then("Help > Vehicle Specs", [&p] { return p.Command(qor::cmd::kVehicleSpecs); });
  p.Then("the Vehicle Specs page", [&app] {
    CVehicleSpecsDialog* viewer = app.SpecsViewer();
    QDialog* window = viewer ? viewer->GetWindow() : nullptr;
    if (!window || !window->isVisible()) return false;
    EXPECT_EQ(viewer->GetPageName(), "index.htm");
    EXPECT_FALSE(viewer->GetBrowser()->toPlainText().isEmpty()) << "the equipment index";
    window->close();
    return true;
  });
  p.Then("the tree under the menu bar", [&app, &p] {
    CHierarchyTreeCtrl* tree = FriendlyTree();
    if (!tree) {
      p.Fail("the tree is gone");
      return false;
    }
    const QRect frame = tree->window()->frameGeometry();
    QMenuBar* bar = app.MainFrame()->menuBar();
    QToolBar* tools = app.MainFrame()->ToolBar();
    EXPECT_FALSE(frame.intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
        << "covers the menu bar";
    EXPECT_FALSE(frame.intersects(QRect(tools->mapToGlobal(QPoint(0, 0)), tools->size())))
        << "covers the toolbar";
    return true;
  });
  p.Then("Z typed in the tree zooms the map", [&app] {
    CHierarchyTreeCtrl* tree = FriendlyTree();
    CQorGameMap* map = app.Document().GetGameMap();
    if (!tree || !map) return false;
    const float before = map->GetZoomFactor();
    QTest::keyClick(tree, Qt::Key_Z);
    EXPECT_GT(map->GetZoomFactor(), before) << "Zoom In from the tree";
    QTest::keyClick(tree, Qt::Key_X);
    EXPECT_EQ(map->GetZoomFactor(), before) << "Zoom Out from the tree";
    return true;
  });

  // TACSOP: the order's data sheet opens at once, to keep the order for later.
  p.Then("1 Platoon's menu for TACSOP", [&p] { return RightClickInTree(p, "1 Platoon"); });
  p.Then("TACSOP > Deliberate Attack", [&p] { return p.ChooseInPopup({"TACSOP", "Deliberate Attack"}); });
  p.Then("the data sheet to save", [&app] {
    CUOrdAIOrderSheet* sheet = OrderSheet();
    if (!sheet) return false;
    EXPECT_EQ(sheet->GetOKButton()->text().toStdString(), "Save");
    EXPECT_NE(sheet->windowTitle().toStdString().find("Deliberate Attack"), std::string::npos);
    EXPECT_FALSE(app.IsMapInputActive()) << "no map input for a TACSOP";
    Player::Click(sheet->GetCancelButton());
    return true;
  });

  // A mission: its objective is pointed out on the map, then the sheet opens.
  p.Then("1 Platoon's menu for a mission", [&p] {
    if (OrderSheet()) return false;
    return RightClickInTree(p, "1 Platoon");
  });
  p.Then("Mission > Deliberate Attack", [&p] { return p.ChooseInPopup({"Mission", "Deliberate Attack"}); });
  p.Then("the objective dragged on the map", [&app, &p] {
    if (QApplication::activePopupWidget() || !app.IsMapInputActive()) return false;
    auto* view = dynamic_cast<CQorView*>(app.View()->Widget());
    CQorGameMap* map = app.Document().GetGameMap();
    CHierarchyPlatoon* node = Platoon(app, "1 Platoon");
    const std::vector<CUnit*> units = PlatoonUnits(app, node);
    if (!view || !map || units.empty()) {
      p.Fail("no view, map or 1 Platoon");
      return false;
    }
    QPoint from, to;
    map->MapToView(units[0]->m_x - 60.0f, units[0]->m_y - 20.0f, &from.rx(), &from.ry());
    map->MapToView(units[0]->m_x - 20.0f, units[0]->m_y + 20.0f, &to.rx(), &to.ry());
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), port->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &move);
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
    return true;
  });
  p.Then("OK to the objective", [&app, &p] {
    CMessageBoxDialog* notice = app.MapInputWindow();
    if (!notice || !notice->isVisible()) return false;
    if (!notice->OkButton()->isEnabled()) {
      p.Fail("the objective was not taken");
      return false;
    }
    Player::Click(notice->OkButton());
    return true;
  });
  p.Then("the datum filled and the data sheet to execute", [&app] {
    CUOrdAIOrderSheet* sheet = OrderSheet();
    if (!sheet) return false;
    EXPECT_EQ(sheet->GetOKButton()->text().toStdString(), "Execute");
    CUOrdAIOrder* placed = app.Document().GetUnits()->GetPendingAIOrder();
    auto* objective =
        placed ? dynamic_cast<CUOrdAIOrderDataObjective*>(placed->Data()->FindByName("Objective")) : nullptr;
    EXPECT_NE(objective, nullptr);
    if (objective) {
      const std::vector<CUnit*> units = PlatoonUnits(app, Platoon(app, "1 Platoon"));
      const float x = units.empty() ? 0.0f : units[0]->m_x - 40.0f;
      EXPECT_NEAR((objective->m_rect.left + objective->m_rect.right) / 2.0f, x, 25.0f)
          << "where it was dragged";
    }
    // The defenders keep their own orders for the battle.
    Player::Click(sheet->GetCancelButton());
    return true;
  });
  p.Then("the sheet closed", [&app] {
    return !OrderSheet() && !app.IsMapInputActive() && !app.Document().GetUnits()->IsAIOrderBeingPlaced();
  });
}

// ==== end of the windows beside the map ======================================

void FirstRun(qor::QorApp& app, Player& p, Seen& seen, Orders& orders) {
  auto* frame = app.MainFrame();
  std::vector<int>& sprintBefore = orders.sprintBefore;
  int& mapTargetBefore = orders.mapTargetBefore;

  p.Then("start menu: Begin a New Mission", [&p] { return p.StartMenu(1249); });
  p.Then("mission chooser: the demo", [&p] {
    QDialog* chooser = Player::Modal("256");
    if (!chooser) return false;
    auto* list = chooser->findChild<QListWidget*>("1026");
    const auto found =
        list ? list->findItems("Hold the Iron Ridge", Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (found.isEmpty()) {
      p.Fail("the demo is not listed");
      return false;
    }
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    return p.ClickId(chooser, 1);
  });
  p.Then("the mission opens", [&app, &seen, frame] {
    if (QApplication::activeModalWidget() || !app.IsMissionOpen()) return false;
    CQorUnits* units = app.Document().GetUnits();
    for (int side : {0, 1}) {
      seen.starting[side] = LiveByVehicle(units, side);
      ForEachUnit(units, side, [&](CUnit& u) { seen.startPlaces[side].push_back({u.m_x, u.m_y}); });
    }
    QApplication::processEvents();
    SaveScreen(frame, PlayerWindows(frame), "1_start.png");
    return true;
  });
  // --- full desktop: the start-up places, the overlays ---
  p.Then("the clock at the view's corner, the overlays on the map", [&app, frame] {
    QApplication::processEvents();
    ExpectStartUpPlaces(app);
    ExpectMapFillsView(app);
    const CQorOpord* opord = app.Document().GetOpord();
    EXPECT_TRUE(opord && opord->GetOverlay(0) && opord->GetOverlay(0)->GetSize() > 0);
    auto* view = dynamic_cast<CQorView*>(app.View()->Widget());
    if (view) view->RenderNow();
    SaveScreen(frame, PlayerWindows(frame), "4_overlays.png");
    return true;
  });
  // --- end full desktop ---

  // From the force tree: 1 Platoon's menu, Orders > Sprint.
  p.Then("the force tree", [&p] {
    if (!FriendlyTree() && !p.Command(qor::cmd::kHierarchyTree)) {
      p.Fail("Hierarchy Tree is not available");
      return false;
    }
    return true;
  });
  p.Then("1 Platoon's menu in the tree", [&app, &p, &sprintBefore] {
    CHierarchyTreeCtrl* tree = FriendlyTree();
    if (!tree) return false;
    QTreeWidgetItem* item = tree->ItemNamed("1 Platoon");
    if (!item) {
      p.Fail("no 1 Platoon in the tree");
      return false;
    }
    for (CUnit* u : PlatoonUnits(app, Platoon(app, "1 Platoon"))) sprintBefore.push_back(u->m_sprint);
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    Player::Post([tree = QPointer<CHierarchyTreeCtrl>(tree), at] {
      if (tree) QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, at);
    });
    return true;
  });
  p.Then("Orders > Sprint from the tree", [&p] { return p.ChooseInPopup({"Orders", "Sprint"}); });
  p.Then("1 Platoon takes Sprint", [&app, &seen, &sprintBefore] {
    if (QApplication::activePopupWidget()) return false;
    QApplication::processEvents();
    const std::vector<CUnit*> platoon = PlatoonUnits(app, Platoon(app, "1 Platoon"));
    int changed = 0;
    for (size_t i = 0; i < platoon.size() && i < sprintBefore.size(); ++i)
      changed += platoon[i]->m_sprint != sprintBefore[i];
    EXPECT_EQ(changed, int(platoon.size())) << "every tank of 1 Platoon";
    seen.treeOrder = changed > 0;
    return true;
  });

  BesideTheMapSteps(app, p);

  // Esc ends the pick mode the order left on.
  p.Then("Esc", [&p] {
    p.Command(qor::cmd::kEscape);
    return true;
  });

  // From the map: Orders > Sprint from the menu bar, whose pick mode gives
  // the order to 2 Platoon's tanks boxed with the left button (a drag from
  // open ground).
  p.Then("vehicles one by one", [&app, &p] {
    // View > Show Platoons and Show Companies off and Show Vehicles on: the
    // box takes vehicles.
    for (int id : {qor::cmd::kShowPlatoons, qor::cmd::kShowCompanies})
      if (app.MainFrame()->Commands().StateOf(id).checked) p.Command(id);
    if (!app.MainFrame()->Commands().StateOf(qor::cmd::kShowVehicles).checked)
      p.Command(qor::cmd::kShowVehicles);
    return true;
  });
  p.Then("Orders > Sprint from the menu bar", [&p] {
    QApplication::processEvents();
    return p.Command(qor::cmd::kSprint);
  });
  p.Then("2 Platoon boxed on the map", [&app, &p, &mapTargetBefore] {
    QApplication::processEvents();
    auto* view = dynamic_cast<CQorView*>(app.View()->Widget());
    CQorGameMap* map = app.Document().GetGameMap();
    const std::vector<CUnit*> platoon = PlatoonUnits(app, Platoon(app, "2 Platoon"));
    if (!view || !map || platoon.empty()) {
      p.Fail("no view, map or 2 Platoon");
      return false;
    }
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
    for (CUnit* u : platoon) {
      x1 = std::min(x1, u->m_x);
      y1 = std::min(y1, u->m_y);
      x2 = std::max(x2, u->m_x);
      y2 = std::max(y2, u->m_y);
    }
    mapTargetBefore = 0;
    for (CUnit* u : platoon) mapTargetBefore += u->m_sprint ? 1 : 0;
    int px = 0, py = 0;
    map->GetElevationMap()->MapToPixel((x1 + x2) / 2, (y1 + y2) / 2, &px, &py);
    view->CenterOnMapPixel(px, py);
    view->RenderNow();
    QPoint from, to;
    map->MapToView(x1 - 30.0f, y1 - 18.0f, &from.rx(), &from.ry());
    map->MapToView(x2 + 30.0f, y2 + 18.0f, &to.rx(), &to.ry());
    QWidget* port = view->viewport();
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
      const QPoint at = from + (to - from) * i / 4;
      QMouseEvent move(QEvent::MouseMove, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(port, &move);
    }
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
    return true;
  });
  p.Then("2 Platoon sprints", [&app, &seen, &mapTargetBefore] {
    QApplication::processEvents();
    int now = 0;
    for (CUnit* u : PlatoonUnits(app, Platoon(app, "2 Platoon"))) now += u->m_sprint ? 1 : 0;
    seen.mapOrder = now != mapTargetBefore;
    return true;
  });
  p.Then("Esc again", [&p] {
    if (QApplication::activePopupWidget()) return false;
    p.Command(qor::cmd::kEscape);
    return true;
  });

  // Time: 8x, Start, and Yes to the end of the deployment phase.
  p.Then("8x and Start", [&p] {
    if (!p.Command(qor::cmd::kRate8)) return false;
    return p.Command(qor::cmd::kStartTime);
  });
  p.Then("Yes, the deployment phase ends", [&app, &seen] {
    QMessageBox* box = Player::MessageBox();
    if (!box) return false;
    EXPECT_EQ(box->windowTitle().toStdString(), "Warning!");
    Player::Click(box->button(QMessageBox::Yes));
    g_afterPass = [&app, &seen] {
      if (seen.roundsAtStart[0] < 0) {
        // The weapons are filled as the clock first runs.
        for (int side : {0, 1}) seen.roundsAtStart[side] = Rounds(app.Document().GetUnits(), side);
      }
    };
    return true;
  });
  p.Then("a spot report", [&app, &p, &seen] {
    if (!app.MainFrame()->Commands().StateOf(qor::cmd::kLastSpotReport).enabled) return false;
    seen.spotReport = p.Command(qor::cmd::kLastSpotReport);
    return true;
  });
  p.Then("mid-battle", [&app, frame] {
    if (app.GetElapsedGameTime().GetTotalSeconds() < kMidBattleMinute * 60) return false;
    SaveScreen(frame, PlayerWindows(frame), "2_battle.png");
    return true;
  });
  // --- full desktop: the icons at zoom 2 ---
  p.Then("zoom 2 with the vehicles", [&app, &p] {
    if (!app.MainFrame()->Commands().StateOf(qor::cmd::kShowVehicles).checked)
      p.Command(qor::cmd::kShowVehicles);
    return p.Command(qor::cmd::kZoomIn);
  });
  p.Then("the icons at zoom 2", [&app, frame] {
    QApplication::processEvents();
    if (app.Document().GetGameMap()->GetZoomFactor() != 2.0f) return false;
    SaveZoomedView(app, "2_battle_zoom2_view.png");
    SaveScreen(frame, PlayerWindows(frame), "2_battle_zoom2.png");
    return true;
  });
  // --- end full desktop ---

  // Stop, Save Game, Start again.
  p.Then("Stop", [&app, &p] {
    if (app.GetElapsedGameTime().GetTotalSeconds() < kSaveMinute * 60) return false;
    return p.Command(qor::cmd::kStopTime);
  });
  p.Then("Save Game", [&app, &p] { return !app.Loop().IsLooping() && p.Command(qor::cmd::kSaveAs); });
  p.Then("the name to save under", [&p] {
    QDialog* dialog = Player::Modal("258");
    if (!dialog) return false;
    auto* edit = dialog->findChild<QLineEdit*>("1040");
    if (!edit) {
      p.Fail("no name field");
      return false;
    }
    edit->clear();
    QTest::keyClicks(edit, kSaveName);
    return p.ClickId(dialog, 1);
  });
  p.Then("saved", [&app, &seen] {
    // The save may let events through while it writes: done once the file
    // is there and the document no longer modified.
    if (QApplication::activeModalWidget()) return false;
    seen.saved = fs::exists(app.GetFolders().Save() / (std::string(kSaveName) + ".asg"));
    if (!seen.saved || app.Document().IsModified()) return false;
    seen.savedDigest = Digest(app);
    seen.savedElapsed = app.GetElapsedGameTime().GetTotalSeconds();
    return true;
  });
  p.Then("Start again", [&p] { return p.Command(qor::cmd::kStartTime); });

  // The end: No to going on, then the results page.
  p.Then("the mission is over", [&app, &seen] {
    QMessageBox* box = Player::MessageBox();
    if (!box) return false;
    seen.endText = box->text().toStdString();
    EXPECT_EQ(box->windowTitle().toStdString(), "Attention");
    Record(app, seen);
    CQorUnits* units = app.Document().GetUnits();
    for (int side : {0, 1}) {
      seen.roundsAtEnd[side] = Rounds(units, side);
      ForEachUnit(units, side, [&](CUnit& u) { seen.destroyed[side] += u.m_destroyed ? 1 : 0; });
    }
    Player::Click(box->button(QMessageBox::No));
    return true;
  });
  p.Then("the results page", [&app, &p, &seen, frame] {
    QDialog* results = Player::Modal("283");
    if (!results) return false;
    auto* browser = results->findChild<QTextBrowser*>("1255");
    if (!browser) {
      p.Fail("no page view");
      return false;
    }
    seen.resultsShown = true;
    QApplication::processEvents();
    SaveScreen(frame, PlayerWindows(frame), "3_results.png");
    seen.pageRows = PageRows(ReadFile(app.GetFolders().Save() / "results.htm"));
    // What the document holds: the vehicles each side had at the start and
    // has now, enemy table first, in the database's order.
    CQorDatabase* db = app.Document().GetDatabase();
    CQorUnits* units = app.Document().GetUnits();
    for (int side : {1, 0}) {
      const std::map<int, int> now = LiveByVehicle(units, side);
      for (const auto& [vehicle, starting] : seen.starting[side]) {
        const CVehicle* v = db->GetVehicleList()->GetAt(vehicle);
        const auto it = now.find(vehicle);
        seen.expectedRows.push_back({v ? v->m_name : "?", starting, it == now.end() ? 0 : it->second});
      }
    }
    return p.ClickId(results, 1);
  });
  p.Then("the start menu again: Exit", [&p, &seen] {
    QDialog* menu = Player::Modal("254");
    if (!menu) return false;
    seen.exited = true;
    return p.ClickId(menu, 1147);
  });
}

class DemoPlay : public ::testing::Test {};

TEST_F(DemoPlay, StartMenuToOrdersToTheEndOfTheMissionAndTheSavedGameReloads) {
  UseFullDesktop();
  const fs::path base = MakeBase();
  Seen seen;
  Orders orders;
  const int code = RunProgram(base, [&](qor::QorApp& app, PassClock&) {
    static std::unique_ptr<Player> player;
    player = std::make_unique<Player>(app);
    FirstRun(app, *player, seen, orders);
    // The player goes with the application's loop.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { player.reset(); });
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(seen.treeOrder);
  EXPECT_TRUE(seen.mapOrder);
  EXPECT_TRUE(seen.spotReport);
  ASSERT_TRUE(seen.saved);
  ASSERT_FALSE(seen.endText.empty()) << "the mission did not end";
  EXPECT_NE(seen.endText.find("The mission is over."), std::string::npos) << seen.endText;
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    EXPECT_GT(seen.moved[side], 10.0) << "units moved";
    EXPECT_GT(seen.roundsAtStart[side], 0);
    EXPECT_LT(seen.roundsAtEnd[side], seen.roundsAtStart[side]) << "fired";
  }
  EXPECT_GT(seen.destroyed[0] + seen.destroyed[1], 0);
  EXPECT_GT(seen.destroyed[1], 0);
  ASSERT_TRUE(seen.resultsShown);
  EXPECT_FALSE(seen.pageRows.empty());
  EXPECT_EQ(seen.pageRows, seen.expectedRows);
  EXPECT_TRUE(seen.exited);

  // The program again: the start menu's Load a Saved Mission.
  uint64_t loadedDigest = 0;
  int64_t loadedElapsed = -1;
  const int again = RunProgram(base, [&](qor::QorApp& app, PassClock&) {
    static std::unique_ptr<Player> player;
    player = std::make_unique<Player>(app);
    Player& p = *player;
    p.Then("start menu: Load a Saved Mission", [&p] { return p.StartMenu(1250); });
    p.Then("the saved game", [&p] {
      QDialog* dialog = Player::Modal("257");
      if (!dialog) return false;
      auto* list = dialog->findChild<QListWidget*>("1026");
      const auto found = list ? list->findItems(kSaveName, Qt::MatchExactly) : QList<QListWidgetItem*>();
      if (found.isEmpty()) {
        p.Fail("the saved game is not listed");
        return false;
      }
      list->setCurrentItem(found.front());
      return p.ClickId(dialog, 1);
    });
    p.Then("loaded", [&app, &loadedDigest, &loadedElapsed] {
      if (QApplication::activeModalWidget() || !app.IsMissionOpen()) return false;
      loadedDigest = Digest(app);
      loadedElapsed = app.GetElapsedGameTime().GetTotalSeconds();
      return true;
    });
    p.Then("Quit Mission", [&p] { return p.Command(qor::cmd::kQuitMission); });
    p.Then("no results", [] {
      QMessageBox* box = Player::MessageBox();
      if (!box) return false;
      Player::Click(box->button(QMessageBox::No));
      return true;
    });
    p.Then("the start menu: Exit", [&p] {
      QDialog* menu = Player::Modal("254");
      return menu && p.ClickId(menu, 1147);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { player.reset(); });
  });
  g_afterPass = nullptr;
  EXPECT_EQ(again, 0);
  EXPECT_EQ(loadedElapsed, seen.savedElapsed);
  EXPECT_EQ(qor::runner::DigestText(loadedDigest), qor::runner::DigestText(seen.savedDigest));
}

}  // namespace
