// The builder's unit and unit-array operations: names, vehicle changes and
// renumbering, elements for units, path resets and Save As.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/battlefield/fire_mission.h"
#include "model/forces/hierarchy_array.h"
#include "model/orders/node.h"
#include "model/units/ucap_carriers.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::MsgResult;
using qor::testing::TwoVehicleDatabase;

// Builds a unit without a database, so it has a name and a vehicle index but nothing taken from a
// vehicle.
std::unique_ptr<CUnit> Named(const std::string& name, int vehicle = 0) {
  auto unit = std::make_unique<CUnit>();
  unit->m_name = name;
  unit->m_vehicleIndex = vehicle;
  return unit;
}

TEST(UnitArrayBuilder, FindUnitByNameSkipsOneIndex) {
  CUnitArray units;
  for (const char* n : {"A", "B", "A", "C"}) units.Add(Named(n));
  // An empty slot at the end: searches for names that are not found have to pass over it.
  units.Add(nullptr);
  EXPECT_EQ(units.FindUnitByName("A", -99), 0);
  // The second argument is an index to leave out, so a unit can look for others of its name.
  // Skipping 0 finds the second "A" at 2, while skipping 3 leaves no "C" at all. With -99 nothing
  // is skipped.
  EXPECT_EQ(units.FindUnitByName("A", 0), 2);
  EXPECT_EQ(units.FindUnitByName("C", 3), -1);
  EXPECT_EQ(units.FindUnitByName("c", -99), -1);  // exact, case and all
  EXPECT_EQ(units.FindUnitByName("Z", -99), -1);
}

TEST(UnitArrayBuilder, RemapVehicleIndexAfterARemoval) {
  struct Case {
    int before;
    int replacement;
    int after;
  };
  // Vehicle 3 removed.
  const Case cases[] = {
      {0, 1, 0}, {2, 1, 2}, {3, 1, 1}, {3, -99, 0}, {3, -5, 0}, {4, 1, 3}, {9, -99, 8},
  };
  // Indices below the removed 3 stay, and those above move down by one, so 4 becomes 3 and 9
  // becomes 8. A unit of vehicle 3 itself takes the replacement, or 0 when the replacement is
  // negative.
  for (const Case& c : cases) {
    CUnitArray units;
    units.Add(Named("U", c.before));
    units.RemapVehicleIndex(3, c.replacement);
    EXPECT_EQ(units.GetAt(0)->m_vehicleIndex, c.after) << c.before << " -> " << c.replacement;
  }
  // Removing vehicle 0 never leaves an index below 0.
  CUnitArray units;
  units.Add(Named("U", 0));
  units.Add(Named("V", 1));
  // Both units end at 0, the first through the negative replacement and the second by moving down
  // from 1.
  units.RemapVehicleIndex(0, -99);
  EXPECT_EQ(units.GetAt(0)->m_vehicleIndex, 0);
  EXPECT_EQ(units.GetAt(1)->m_vehicleIndex, 0);
}

// With a database given, RemapVehicleIndex does more than change the number: units of the removed
// vehicle get the weapons and capabilities of the new one. Name, side and position carry over, and
// the path is a single node at the old position.
TEST(UnitArrayBuilder, UnitsOfTheRemovedVehicleAreRebuiltFromTheReplacement) {
  TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  CUnitArray units;
  auto team = std::make_unique<CUnit>(&fx.db, 1);
  team->m_name = "Team 1";
  team->SetSide(2);
  team->m_x = 12.0f;
  team->m_y = 34.0f;
  units.Add(std::move(team));
  // The team's vehicle 1 removed, the tank (0) in its place.
  units.RemapVehicleIndex(1, 0, &fx.db);
  const CUnit* unit = units.GetAt(0);
  EXPECT_EQ(unit->m_vehicleIndex, 0);
  EXPECT_EQ(unit->m_name, "Team 1");
  EXPECT_EQ(unit->m_side, 2);
  EXPECT_EQ(unit->m_x, 12.0f);
  EXPECT_EQ(unit->m_y, 34.0f);
  EXPECT_EQ(unit->m_weapons->GetSize(), 2);  // the tank's hull weapons
  EXPECT_EQ(unit->m_capabilities->FindCapability(qor::vcap::kDismount), nullptr);
  ASSERT_EQ(unit->m_path->GetSize(), 1);
  EXPECT_EQ(unit->m_path->GetAt(0)->m_x, 12.0f);
}

TEST(UnitArrayBuilder, VehicleChangeReplacesStateAndKeepsNameSideAndPlace) {
  TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  CUnitArray units;
  auto tank = std::make_unique<CUnit>(&fx.db, 0);
  tank->m_name = "Tank 1";
  tank->SetSide(1);
  tank->m_x = 50.0f;
  tank->m_y = 60.0f;
  // Suppression and spent rounds are there to be lost: a rebuilt unit starts fresh, with the new
  // vehicle's full 10 rounds.
  tank->m_suppression = 40;
  tank->m_weapons->GetAt(0)->m_rounds = 1;
  units.Add(std::move(tank));
  const CUnit* old = units.GetAt(0);
  ASSERT_TRUE(units.RebuildUnitAt(0, 1, &fx.db));
  const CUnit* unit = units.GetAt(0);
  EXPECT_NE(unit, old);
  EXPECT_EQ(unit->m_vehicleIndex, 1);
  EXPECT_EQ(unit->m_name, "Tank 1");
  EXPECT_EQ(unit->m_side, 1);
  EXPECT_EQ(unit->m_x, 50.0f);
  EXPECT_EQ(unit->m_y, 60.0f);
  EXPECT_EQ(unit->m_suppression, 0);
  ASSERT_EQ(unit->m_weapons->GetSize(), 1);
  EXPECT_EQ(unit->m_weapons->GetAt(0)->m_rounds, 10);
  EXPECT_NE(unit->m_capabilities->FindCapability(qor::vcap::kDismount), nullptr);
  EXPECT_EQ(unit->m_timeToMove, 3);

  // Refused are an index past the only unit, a vehicle the database does not have, and a missing
  // database.
  EXPECT_FALSE(units.RebuildUnitAt(1, 0, &fx.db));
  EXPECT_FALSE(units.RebuildUnitAt(0, 7, &fx.db));
  EXPECT_FALSE(units.RebuildUnitAt(0, 0, nullptr));
}

TEST(UnitArrayBuilder, PathResetHoldsOnlyForOtherSides) {
  for (int side : {0, 1, 2}) {
    CUnit unit;
    unit.m_side = side;
    unit.m_x = 7.0f;
    unit.m_y = 8.0f;
    // An old node away from the unit; the reset must replace it and not add to it.
    unit.m_path->Add(std::make_unique<CNode>(1.0f, 1.0f, nullptr));
    unit.ResetPathToPosition();
    ASSERT_EQ(unit.m_path->GetSize(), 1);
    const CNode* node = unit.m_path->GetAt(0);
    EXPECT_EQ(node->m_x, 7.0f);
    EXPECT_TRUE(node->HasStop());
    // Each side gets the stop order, but only sides 1 and 2 get a second order with it.
    EXPECT_EQ(node->Orders().GetSize(), side == 0 ? 1 : 2) << side;
  }
}

TEST(UnitArrayBuilder, AnElementForAUnitTakesItsVehiclesPiecesAndItsName) {
  TwoVehicleDatabase fx;
  ASSERT_TRUE(fx.loaded);
  fx.Vehicle(0)->m_natoPiece = "NATO Armor";
  fx.Vehicle(0)->m_pieceGraphic = "Tank Graphic";
  CUnit tank(&fx.db, 0);
  tank.m_name = "Tank 1";
  // Set before the element is made, because the element takes over the destroyed state as well as
  // the name.
  tank.m_destroyed = 1;
  CHierarchyArray side;
  side.SetSide(1);
  // The last two arguments are the unit's index and its array's index, stored in the element so
  // that it can be traced back to the unit. The result is the element's place under the side, or
  // -99 when none was added.
  const int index = tank.AddElementTo(&side, &fx.db, 4, 2);
  ASSERT_EQ(index, 0);
  const CHierarchyElement* e = side.GetChild(0);
  EXPECT_EQ(e->m_unitIndex, 4);
  EXPECT_EQ(e->m_unitArrayIndex, 2);
  EXPECT_EQ(e->m_natoPiece, "NATO Armor");
  EXPECT_EQ(e->m_graphicPiece, "Tank Graphic");
  EXPECT_EQ(e->m_name, "Tank 1");
  EXPECT_EQ(e->m_destroyed, 1);
  EXPECT_EQ(e->m_rank, -99);
  EXPECT_EQ(e->m_key, 0);
  EXPECT_TRUE(e->m_destroyedNatoPiece.empty());

  // A second element of the unit is refused with the message, once.
  EXPECT_EQ(tank.AddElementTo(&side, &fx.db, 4, 2), -99);
  EXPECT_EQ(fx.app.messages.size(), 1u);
  EXPECT_EQ(fx.app.messages[0].text, "This unit already has an associated element");
  // Without the vehicle nothing happens.
  CUnit stray(&fx.db, 7);
  EXPECT_EQ(stray.AddElementTo(&side, &fx.db, 5, 2), -99);
  EXPECT_EQ(side.GetChildCount(), 1);
}

TEST(UnitArrayBuilder, AmmoKindNamesArePaddedToEight) {
  const std::pair<int, const char*> cases[] = {
      {1, "HE      "},  {2, "HERAP   "},  {4, "DPICM   "},   {8, "BBDPICM "},   {16, "Smoke   "},
      {32, "Chemical"}, {64, "Nuclear "}, {128, "Illum   "}, {256, "FASCAM  "}, {512, "PGM     "},
      {3, ""},          {0, ""},          {1024, ""},        {-99, ""},
  };
  // Each kind is a single bit. A mix such as 3 (1 and 2 together), 0, a bit beyond 512 or a
  // negative value gives an empty name with no padding.
  for (const auto& [kind, text] : cases) {
    CFireMission mission;
    mission.m_roundType = kind;
    EXPECT_EQ(mission.GetAmmoKindName(), text) << kind;
  }
}

// Reads in binary mode, so that line ends are not translated and the comparison covers the exact
// bytes.
std::vector<char> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(UnitArrayBuilder, SaveAsRefusesTheNamesOfTheOtherLoadedLists) {
  qor::testing::FakeApp app;
  const std::filesystem::path data = app.UseTempBase() / "Data";
  // The directory has to exist before the first save writes into it.
  std::filesystem::create_directories(data);
  const std::vector<std::string> loaded = {"friendly.unt", "plan0.unt", "plan1.unt"};

  CUnitArray units;
  units.Add(Named("A"));
  // Its own current name is allowed though the list holds it.
  ASSERT_TRUE(units.SaveAs("plan0.unt", "plan0.unt", &loaded));
  EXPECT_EQ(units.m_fileName, "plan0.unt");
  EXPECT_TRUE(app.fileDialogs.empty());

  // Another list's name is dropped silently; the dialog's choice of another
  // one is refused with the message and asked again; Cancel writes nothing.
  app.AnswerFileDialogs({(data / "plan1.unt").string(), std::nullopt});
  EXPECT_FALSE(units.SaveAs("friendly.unt", "plan0.unt", &loaded));
  EXPECT_EQ(app.fileDialogs.size(), 2u);
  ASSERT_FALSE(app.messages.empty());
  EXPECT_EQ(app.messages.back().text, "This file name is already used in the loaded unit list");
  EXPECT_EQ(app.messages.back().caption, "Error");
  EXPECT_FALSE(std::filesystem::exists(data / "friendly.unt"));
  EXPECT_FALSE(std::filesystem::exists(data / "plan1.unt"));
  EXPECT_EQ(units.m_fileName, "plan0.unt");

  // A free name is written holding its own name, and reads back to the same bytes.
  app.AnswerFileDialogs({(data / "plan2.unt").string()});
  // An empty name goes to the dialog, and the chosen file name, without its directory, becomes the
  // list's own.
  ASSERT_TRUE(units.SaveAs("", "plan0.unt", &loaded));
  EXPECT_EQ(units.m_fileName, "plan2.unt");
  const std::vector<char> first = FileBytes(data / "plan2.unt");
  CUnitArray again;
  ASSERT_EQ(LoadUnitFile(&again, "plan2.unt"), 1);
  EXPECT_EQ(again.m_fileName, "plan2.unt");
  // The detour through plan3.unt changes the name held in the list, so going back to plan2.unt
  // shows that the name written is that of the file and that nothing else changed on the way. A
  // null list means there are no names to refuse.
  ASSERT_TRUE(again.SaveAs("plan3.unt", "plan2.unt", &loaded));
  ASSERT_TRUE(again.SaveAs("plan2.unt", "plan3.unt", nullptr));
  EXPECT_EQ(FileBytes(data / "plan2.unt"), first);
}

}  // namespace
