// The game's main menu and its accelerator table over the command table's
// actions.
#include "game/frame/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

#include "game/frame/command_ids.h"
#include "gui/command_shortcuts.h"
#include "gui/command_table.h"

namespace qor {

namespace {

// The three helpers make the three kinds of entry that AddItems tells apart: a command has a
// non-zero id, a separator has neither id nor text, and a submenu has a title with id 0.
MainMenuItem Item(int id, const char* text) { return MainMenuItem{id, text, {}}; }
MainMenuItem Separator() { return MainMenuItem{}; }
MainMenuItem Sub(const char* title, std::vector<MainMenuItem> items) {
  return MainMenuItem{0, title, std::move(items)};
}

// Fills a menu in list order and calls itself for submenus, so entries can be nested to any depth.
// The actions come from the command table, not from the menu.
void AddItems(QMenu* menu, const std::vector<MainMenuItem>& items, CommandTable& commands) {
  for (const MainMenuItem& item : items) {
    // The second half of the test is for a submenu that starts empty, such as Pass Units: it has
    // no items, but its title keeps it from being taken for a separator.
    if (!item.items.empty() || (item.id == 0 && item.text)) {
      AddItems(menu->addMenu(QString::fromLatin1(item.text)), item.items, commands);
    } else if (item.id == 0) {
      menu->addSeparator();
    } else {
      // The table is asked by id, so the menu entry and the toolbar button of a command are one
      // action, and a change of text or state shows in both.
      QAction* action = commands.Action(item.id);
      // The menu's text is the command's own; the toolbar's tips follow it.
      action->setText(QString::fromLatin1(item.text));
      menu->addAction(action);
    }
  }
}

}  // namespace

const std::vector<MainMenuItem>& MainMenuLayout() {
  // The layout is built once and shared. SetPassUnitsItems finds its submenu by the exact titles
  // "&Multiplayer" and "&Pass Units", so change them in both places. Key hints after a tab, as in
  // "&Hierarchy Tree\t    H", are part of the text; the bindings themselves are in
  // AcceleratorTable and must be kept in agreement by hand.
  static const std::vector<MainMenuItem> layout = {
      Sub("&File",
          {Item(cmd::kRestartMission, "&Restart Mission"), Item(cmd::kOpenSavedGame, "O&pen Saved Game..."),
           Item(cmd::kSaveAs, "&Save Game..."), Separator(), Item(cmd::kQuitMission, "&Quit Mission")}),
      Sub("&Edit", {Item(cmd::kShowPath, "&Show Path"), Separator(), Item(cmd::kUndo, "&Undo"), Separator(),
                    Item(cmd::kCut, "Cu&t"), Item(cmd::kCopy, "&Copy"), Item(cmd::kPaste, "&Paste"),
                    Item(cmd::kPasteInLine, "Paste &In Line"), Item(cmd::kDelete, "&Delete")}),
      Sub("&View", {Item(cmd::kColor, "&Color"),
                    Item(cmd::kContour, "C&ontour"),
                    Item(cmd::kContourOverColor, "Contour O&ver Color"),
                    Separator(),
                    Item(cmd::kMaxIn, "&Max In"),
                    Item(cmd::kZoomIn, "Zoom &In"),
                    Item(cmd::kNoZoom, "Zoom 1:1"),
                    Item(cmd::kZoomOut, "Zoom &Out"),
                    Item(cmd::kMaxOut, "M&ax Out"),
                    Separator(),
                    Item(cmd::kShowVehicles, "&Vehicles"),
                    Item(cmd::kShowPlatoons, "&Platoons"),
                    Item(cmd::kShowCompanies, "&Companies"),
                    Separator(),
                    Item(cmd::kGroupLos, "&Group LOS"),
                    Item(cmd::kLosFan, "&LOS Fan"),
                    Separator(),
                    Item(cmd::kOverviewMap, "&Overview Map"),
                    Item(cmd::kHierarchyTree, "&Hierarchy Tree\t    H"),
                    Item(cmd::kOrder, "&Order"),
                    Item(cmd::kLastSpotReport, "&Last Spot Report"),
                    Item(cmd::kSpotReportLog, "&Spot Report Log\t    R"),
                    Separator(),
                    Item(cmd::kAutoScroll, "&Auto Scroll"),
                    Item(cmd::kSound, "&Sound"),
                    Separator(),
                    Item(cmd::kOptions, "&Options...")}),
      Sub("&Actions", {Item(cmd::kFireMission, "&Fire Mission"), Item(cmd::kFireOrder, "Fire &Order..."),
                       Item(cmd::kFireMissionLog, "FM &Log...\t    L"), Separator(),
                       Item(cmd::kMount, "&Mount"), Item(cmd::kDismount, "&Dismount"),
                       Item(cmd::kUpload, "&Upload"), Item(cmd::kDeployMines, "D&eploy Mines")}),
      Sub("&Orders",
          {Item(cmd::kStop, "&Stop"), Item(cmd::kSprint, "S&print"), Item(cmd::kHoldFire, "&Hold Fire"),
           Item(cmd::kDefilade, "&Defilade"), Item(cmd::kSmoke, "S&moke"), Item(cmd::kRadiate, "&Radiate"),
           Item(cmd::kCreep, "&Creep"), Item(cmd::kSuppress, "&Suppress")}),
      Sub("S&OP",
          {Item(cmd::kMaxRange, "&Max Range"), Item(cmd::kFieldFire, "&Field of Fire"),
           Sub("Fire &Control", {Item(cmd::kFcCopy, "F&C Copy"), Item(cmd::kFcPaste, "FC &Paste"),
                                 Item(cmd::kFcDelete, "FC &Delete")}),
           Separator(), Item(cmd::kMarchSpeed, "&March Speed"), Item(cmd::kHideOnContact, "&Hide On Contact"),
           Item(cmd::kEngageOnContact, "&Engage On Contact"),
           Item(cmd::kBypassObstacles, "&Bypass Obstacles"),
           Item(cmd::kDismountOnContact, "&Dismount On Contact"),
           Item(cmd::kDoNotEmplace, "D&o Not Emplace")}),
      Sub("&Time", {Item(cmd::kStartTime, "&Start"), Item(cmd::kStopTime, "S&top"),
                    Sub("&Compression", {Item(cmd::kRate1, "1/1"), Item(cmd::kRate2, "2/1"),
                                         Item(cmd::kRate4, "4/1"), Item(cmd::kRate8, "8/1")})}),
      // The Pass Units submenu is filled with the teammates while a session runs.
      Sub("&Multiplayer",
          {Item(cmd::kChatLog, "&Chat Log"), Sub("&Pass Units", {}), Item(cmd::kSurrender, "&Surrender...")}),
      Sub("&Help", {Item(cmd::kVehicleSpecs, "&Vehicle Specs..."), Item(cmd::kOnlineHelp, "&Online Help..."),
                    Item(cmd::kTutorial, "&Tutorial..."), Separator(), Item(cmd::kAbout, "&About...")}),
  };
  return layout;
}

// Can be called again, because the bar is cleared first, but Pass Units is then empty until
// SetPassUnitsItems fills it. The handlers hold the command table by reference, so it must outlive
// the menus. They are connected for top-level menus alone; a submenu is reached through one of
// these, so its commands have been updated by then.
void BuildMainMenu(QMenuBar* bar, CommandTable& commands) {
  bar->clear();
  for (const MainMenuItem& menu : MainMenuLayout()) {
    QMenu* m = bar->addMenu(QString::fromLatin1(menu.text));
    AddItems(m, menu.items, commands);
    // The update handlers run as the menu opens.
    QObject::connect(m, &QMenu::aboutToShow, m, [&commands] { commands.UpdateAll(); });
  }
}

// Makes the Pass Units submenu match the given names, in their order. True means the items were
// changed; false covers a null bar, a missing submenu and a list that is already right, so it is
// not a sign of failure by itself.
bool SetPassUnitsItems(QMenuBar* bar, CommandTable& commands, const std::vector<std::string>& names) {
  if (!bar) return false;
  QMenu* pass = nullptr;
  for (QAction* top : bar->actions()) {
    if (!top->menu() || top->text() != QStringLiteral("&Multiplayer")) continue;
    for (QAction* item : top->menu()->actions())
      if (item->menu() && item->text() == QStringLiteral("&Pass Units")) pass = item->menu();
  }
  // The submenu exists only after BuildMainMenu has run on this bar.
  if (!pass) return false;
  QStringList wanted;
  for (const std::string& name : names) {
    // Names past the twentieth are left out. A 21st item would get 33347 + 20 = 33367, which is
    // kEscape, and would overwrite that command's text.
    if (wanted.size() == cmd::kPassUnitsCount) break;
    wanted << QString::fromStdString(name);
  }
  QStringList present;
  for (QAction* item : pass->actions()) present << item->text();
  // Compares texts and order, so two names that swap places count as a change. An empty list
  // against an empty submenu returns false here, while an empty list against a filled one goes on
  // and clears it.
  if (present == wanted) return false;
  // The actions belong to the command table; the menu only lets them go.
  for (QAction* item : pass->actions()) pass->removeAction(item);
  for (int i = 0; i < wanted.size(); ++i) {
    // The identifier follows the position, not the name: the third name gets 33347 + 2 = 33349.
    // The action may be left from an earlier list, so its text is set anew each time.
    QAction* action = commands.Action(cmd::kPassUnitsFirst + i);
    action->setText(wanted[i]);
    pass->addAction(action);
  }
  return true;
}

// Pairs keys with commands, each key sequence appearing once; Qt treats a sequence bound twice in
// the same window as ambiguous and triggers neither action. Modifiers count, so Ctrl+X cuts while
// X alone zooms out. kEscape and kHelpF1 have no menu item or toolbar button, so this table is
// their way in.
const std::vector<Accelerator>& AcceleratorTable() {
  static const std::vector<Accelerator> table = {
      {QKeySequence(Qt::CTRL | Qt::Key_C), cmd::kCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_X), cmd::kCut},
      {QKeySequence(Qt::CTRL | Qt::Key_V), cmd::kPaste},
      {QKeySequence(Qt::CTRL | Qt::Key_I), cmd::kPasteInLine},
      {QKeySequence(Qt::Key_Delete), cmd::kDelete},
      {QKeySequence(Qt::Key_P), cmd::kShowPath},
      {QKeySequence(Qt::Key_F), cmd::kFireMission},
      {QKeySequence(Qt::Key_G), cmd::kStartTime},
      {QKeySequence(Qt::Key_S), cmd::kStopTime},
      {QKeySequence(Qt::Key_M), cmd::kOverviewMap},
      {QKeySequence(Qt::Key_O), cmd::kOptions},
      {QKeySequence(Qt::Key_X), cmd::kZoomOut},
      {QKeySequence(Qt::Key_Z), cmd::kZoomIn},
      {QKeySequence(Qt::Key_H), cmd::kHierarchyTree},
      {QKeySequence(Qt::Key_L), cmd::kFireMissionLog},
      {QKeySequence(Qt::Key_R), cmd::kSpotReportLog},
      {QKeySequence(Qt::Key_Escape), cmd::kEscape},
      {QKeySequence(Qt::Key_F1), cmd::kHelpF1},
      {QKeySequence(Qt::SHIFT | Qt::Key_F1), cmd::kHelp},
  };
  return table;
}

// Copies the table into the key and id pairs that the shared shortcut helper takes, which leaves
// that helper independent of the game's own table type.
void InstallAccelerators(QWidget* window, CommandTable& commands) {
  std::vector<CommandKey> keys;
  for (const Accelerator& a : AcceleratorTable()) keys.push_back({a.key, a.id});
  InstallCommandShortcuts(window, commands, keys);
}

}  // namespace qor
