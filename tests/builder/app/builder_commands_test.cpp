// The builder's three menu bars as data: their menus, one item per command,
// the toolbar's commands reachable from the menus, the paths of a few
// commands in each mode and the accelerator table.
#include "builder/app/builder_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qor {
namespace {

// The structural checks run over each of these bars, so a new bar has to be added here to be
// covered.
constexpr BuilderMenuId kBars[] = {BuilderMenuId::Full, BuilderMenuId::Wizard, BuilderMenuId::Vantage};

// The titles of the depth 0 lines in table order, without their mnemonic marks: "&Map" gives
// "Map". Such a line must have text, since the loop reads it unchecked; the tree test below
// expects the same of every bar.
std::vector<std::string> TopLevel(BuilderMenuId menu) {
  std::vector<std::string> titles;
  for (const BuilderMenuEntry& e : BuilderMenu(menu)) {
    if (e.depth != 0) continue;
    std::string t;
    for (const char* c = e.text; *c; ++c)
      if (*c != '&') t += *c;
    titles.push_back(t);
  }
  return titles;
}

// The lists are compared whole, so the order of the menus counts as well as their names.
TEST(BuilderMenus, EachModeHasItsMenus) {
  EXPECT_EQ(TopLevel(BuilderMenuId::Full),
            (std::vector<std::string>{"File", "Edit", "View", "Map", "Environment", "Database", "Unit",
                                      "Obstacle", "Hole", "OPORD", "Mission", "Event", "Actions", "Orders",
                                      "SOP", "Time", "Help"}));
  EXPECT_EQ(TopLevel(BuilderMenuId::Vantage),
            (std::vector<std::string>{"File", "View", "Map", "Database", "Help"}));
  // This bar has no Map, Database, Environment, OPORD or Mission title. The path cases below find
  // commands of those menus under Component and File > Import instead.
  EXPECT_EQ(TopLevel(BuilderMenuId::Wizard),
            (std::vector<std::string>{"File", "Edit", "View", "Component", "Unit", "Obstacle", "Hole",
                                      "Event", "Battle Plan", "Actions", "Orders", "SOP", "Time", "Help"}));
  // An id that belongs to no bar gives null, not some default bar.
  EXPECT_EQ(FindBuilderMenu(127), nullptr);
  EXPECT_EQ(FindBuilderMenu(0), nullptr);
}

// Every bar is a well-formed tree: a line goes at most one level below a
// submenu, submenus are not empty, each command stands once with one
// mnemonic, and the menu's first line is a menu of the bar.
TEST(BuilderMenus, EveryBarIsATreeWithEachCommandOnce) {
  for (BuilderMenuId bar : kBars) {
    SCOPED_TRACE(static_cast<int>(bar));
    const std::vector<BuilderMenuEntry>& table = BuilderMenu(bar);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().depth, 0);
    // Started afresh for each bar, so a command may stand in several bars but only once in each.
    std::set<int> ids;
    for (size_t i = 0; i < table.size(); ++i) {
      const BuilderMenuEntry& e = table[i];
      // The table is flat, and text and id together tell the kind of a line: text with id 0 opens
      // a submenu, text with another id is a command, and no text is a separator.
      const bool submenu = e.text && e.id == 0;
      if (i > 0) {
        const BuilderMenuEntry& before = table[i - 1];
        const bool underSubmenu = before.text && before.id == 0;
        // Only a submenu lets the next line go deeper, and by one level. After a submenu at depth
        // 1 the next line may be at depth 2 at most; after a command at depth 2 it may stay at 2
        // or drop back any number of levels.
        EXPECT_LE(e.depth, before.depth + (underSubmenu ? 1 : 0)) << i;
      }
      if (submenu) {
        // An assertion that stops the test, because the next check reads the following line, which
        // a submenu at the end of the table would not have.
        ASSERT_LT(i + 1, table.size()) << e.text;
        EXPECT_EQ(table[i + 1].depth, e.depth + 1) << e.text;
      }
      // The bar itself holds only menus, with no command or separator directly on it.
      if (e.depth == 0) {
        EXPECT_TRUE(submenu);
      }
      // A separator must carry no id, and it is skipped here because the mnemonic search below
      // would read its null text.
      if (!e.text) {
        EXPECT_EQ(e.id, 0);
        continue;
      }
      if (e.id == 0) continue;
      EXPECT_TRUE(ids.insert(e.id).second) << e.id << " twice";
      const char* amp = std::strchr(e.text, '&');
      // The first recent-file line is the one command excused from having a mnemonic.
      if (e.id != bid::kFileMru1) {
        ASSERT_NE(amp, nullptr) << e.text;
        // The search resumes just past the first mark, so a second one anywhere fails, including a
        // doubled "&&" meant as a literal ampersand.
        EXPECT_EQ(std::strchr(amp + 1, '&'), nullptr) << e.text;
      }
    }
  }
}

// The toolbar sets' buttons, separators left out: each needs a menu item,
// since the menu's text is the button's tip and the menu's test its rule.
TEST(BuilderMenus, EveryToolbarButtonHasAMenuItem) {
  // The ids are written as plain numbers, so giving a menu item a new id fails here until this
  // list is changed too.
  const std::vector<int> buttons = {57600, 57601, 57603, 32781, 32774, 32782, 33048, 33209, 33210, 33211,
                                    32862, 32833, 32874, 32875, 33030, 33032, 33033, 32868, 32869, 57635,
                                    57634, 57637, 32863, 32864, 32825, 32941, 32940, 32942, 33031, 33037,
                                    33038, 33279, 33042, 33043, 33044, 33045, 33061, 33065, 33069, 33070,
                                    33071, 33073, 33074, 33072, 33075, 33076, 33077, 33028};
  for (int id : buttons) EXPECT_FALSE(BuilderMenuPath(BuilderMenuId::Full, id).empty()) << id;
  // A shorter list drawn from the one above, for the buttons that need an item in the Vantage
  // Suite bar as well.
  for (int id : {32781, 32774, 32782, 33048, 33028})
    EXPECT_FALSE(BuilderMenuPath(BuilderMenuId::Vantage, id).empty()) << id;
}

TEST(BuilderMenus, CommandsStandUnderTheirPathsInEachMode) {
  struct Case {
    BuilderMenuId bar;
    int id;
    const char* path;  // empty: not in that bar
  };
  // Many commands appear for more than one bar because their place depends on the mode: kMapOpen
  // is under Map in two bars but under File > Import in the wizard's. The same path can also
  // belong to different commands, as File > New is kFileNew in the full bar and kWizardFileNew in
  // the wizard's.
  const Case cases[] = {
      {BuilderMenuId::Full, bid::kMapOpen, "Map > Open..."},
      {BuilderMenuId::Vantage, bid::kMapOpen, "Map > Open..."},
      {BuilderMenuId::Wizard, bid::kMapOpen, "File > Import > Map..."},
      {BuilderMenuId::Wizard, bid::kDatabaseOpen, "File > Import > Database..."},
      {BuilderMenuId::Wizard, bid::kUnitHierarchyFactionAiCreateEnemy,
       "Unit > Hierarchy > Faction AI > Create > Enemy"},
      {BuilderMenuId::Full, bid::kUnitHierarchyFactionAiDeleteNeutral,
       "Unit > Hierarchy > Faction AI > Delete > Neutral"},
      {BuilderMenuId::Vantage, bid::kUnitHierarchyFactionAiCreateEnemy, ""},
      {BuilderMenuId::Full, bid::kFileNew, "File > New"},
      {BuilderMenuId::Wizard, bid::kFileNew, ""},
      {BuilderMenuId::Wizard, bid::kWizardFileNew, "File > New"},
      {BuilderMenuId::Wizard, bid::kWizardFileOpen, "File > Open..."},
      {BuilderMenuId::Full, bid::kFilePrintSetup, "File > Print Setup..."},
      {BuilderMenuId::Vantage, bid::kAppExit, "File > Exit"},
      {BuilderMenuId::Vantage, bid::kFileOpen, ""},
      {BuilderMenuId::Full, bid::kEnvironmentEdit, "Environment > Edit"},
      {BuilderMenuId::Wizard, bid::kEnvironmentEdit, "Component > Environment..."},
      {BuilderMenuId::Full, bid::kTimeSetBase, "Environment > Set Base..."},
      {BuilderMenuId::Wizard, bid::kTimeSetBase, "Time > Set Base..."},
      {BuilderMenuId::Full, bid::kViewLosLosFan, "View > LOS > LOS Fan"},
      {BuilderMenuId::Vantage, bid::kViewLosLosFan, "View > LOS Fan"},
      {BuilderMenuId::Vantage, bid::kViewLosGroupLos, ""},
      {BuilderMenuId::Vantage, bid::kEditShowPath, ""},
      {BuilderMenuId::Wizard, bid::kOpordOrderEdit, "Component > OPORD > Edit > Order..."},
      {BuilderMenuId::Wizard, bid::kOpordManeuverGraphicsEdit,
       "Component > OPORD > Edit > Maneuver Graphics..."},
      {BuilderMenuId::Wizard, bid::kOpordOpen, ""},
      {BuilderMenuId::Wizard, bid::kMissionEditNeutral, "Component > Mission > Edit Neutral"},
      {BuilderMenuId::Wizard, bid::kImportMissionNeutral, "File > Import > Mission > Neutral"},
      {BuilderMenuId::Wizard, bid::kUnitUnitArrayRemoveFriendly, "Unit > Remove Units > Friendly"},
      {BuilderMenuId::Full, bid::kUnitUnitArrayRemoveFriendly, "Unit > Unit Array > Remove > Friendly"},
      {BuilderMenuId::Wizard, bid::kUnitHierarchyAddElement, ""},
      {BuilderMenuId::Wizard, bid::kUnitHierarchyAddCompany, "Unit > Hierarchy > Add > Company..."},
      {BuilderMenuId::Wizard, bid::kObstacleObstacleArrayConvertFriendlyToEnemy,
       "Obstacle > Convert > Friendly to Enemy"},
      {BuilderMenuId::Full, bid::kObstacleObstacleArrayConvertFriendlyToEnemy,
       "Obstacle > Obstacle Array > Convert > Friendly to Enemy"},
      {BuilderMenuId::Wizard, bid::kMissionBattlePlanNewEnemy, "Battle Plan > New > Enemy"},
      {BuilderMenuId::Full, bid::kMissionBattlePlanNewEnemy, "Mission > Battle Plan > New > Enemy"},
      {BuilderMenuId::Full, bid::kUnitLockedNoPlayerInput, "Unit > Locked > No player Input"},
      {BuilderMenuId::Full, bid::kDatabaseVehiclesIfAmmoCopy, "Database > Vehicles > IF Ammo > Copy..."},
      {BuilderMenuId::Full, bid::kUnitAppend, "Unit > Append..."},
      {BuilderMenuId::Full, bid::kTimeAddTimeToUnits, "Time > Add Time to Units..."},
      {BuilderMenuId::Wizard, bid::kTimeAddTimeToUnits, ""},
      {BuilderMenuId::Full, bid::kAppAbout, "Help > About Qorsmith..."},
      {BuilderMenuId::Vantage, bid::kHelpOnlineHelp, "Help > Online Help"},
  };
  // A command that is not in the bar gives an empty path, so one comparison covers both placed and
  // absent commands.
  for (const Case& c : cases)
    EXPECT_EQ(BuilderMenuPath(c.bar, c.id), c.path) << static_cast<int>(c.bar) << " " << c.id;
}

// The Vantage Suite bar holds the full mode's Map and Database menus whole,
// under the same paths, and nothing else of the document's.
TEST(BuilderMenus, VantageKeepsTheMapAndDatabaseMenusWhole) {
  std::string top;
  int count = 0;
  for (const BuilderMenuEntry& e : BuilderMenu(BuilderMenuId::Full)) {
    // Lines below depth 0 belong to the last depth 0 line before them, so the title is carried
    // along until the next menu starts.
    if (e.depth == 0) top = e.text;
    // The titles are compared with their mnemonic marks. If a mark moved, the filter would match
    // nothing and the path check would never run; only the total below would show it.
    if (!e.id || (top != "&Map" && top != "&Database")) continue;
    ++count;
    EXPECT_EQ(BuilderMenuPath(BuilderMenuId::Vantage, e.id), BuilderMenuPath(BuilderMenuId::Full, e.id))
        << e.id;
  }
  // Besides them: File > Exit, twelve View items and the two Help items.
  int vantage = 0;
  // Adds one for each line with an id, so submenus and separators are not counted.
  for (const BuilderMenuEntry& e : BuilderMenu(BuilderMenuId::Vantage)) vantage += e.id != 0;
  // The loop above shows that the Map and Database commands are all present, and this total that
  // nothing else came along: 1 + 12 + 2 = 15 besides them.
  EXPECT_EQ(vantage, count + 15);
  // Spot checks that commands of the document's other menus, such as Unit and Obstacle, have no
  // place in this bar.
  for (int id : {bid::kUnitOpen, bid::kObstacleOpen, bid::kHoleOpen, bid::kOpordOpen, bid::kEnvironmentOpen,
                 bid::kMissionOpen, bid::kActionsFmLogFriendly, bid::kViewHierarchyTreeFriendly})
    EXPECT_EQ(BuilderMenuPath(BuilderMenuId::Vantage, id), "") << id;
}

TEST(BuilderMenus, AcceleratorsAreDistinctKeysOfMenuCommands) {
  std::set<std::string> keys;
  // Keyed by command, so if a command had two keys the later one would replace the earlier.
  std::map<int, std::string> byId;
  for (const BuilderAccelerator& a : BuilderAccelerators()) {
    // Keys are compared as text, so the same combination spelled in two ways would count as two
    // keys.
    EXPECT_TRUE(keys.insert(a.key).second) << a.key;
    byId[a.id] = a.key;
    // Escape ends the tools from the keyboard only.
    if (a.id != bid::kEscape) {
      EXPECT_FALSE(BuilderMenuPath(BuilderMenuId::Full, a.id).empty()) << a.key;
    }
  }
  // Looking up a missing command with [] adds an empty entry, which fails its comparison here and
  // would also raise the size checked last.
  EXPECT_EQ(byId[bid::kFileNew], "Ctrl+N");
  EXPECT_EQ(byId[bid::kFileOpen], "Ctrl+O");
  EXPECT_EQ(byId[bid::kEditDelete], "Del");
  EXPECT_EQ(byId[bid::kEscape], "Esc");
  // This counts commands that have a key, not accelerator entries, so a second key for one of them
  // would leave it at 16.
  EXPECT_EQ(byId.size(), 16u);
}

}  // namespace
}  // namespace qor
