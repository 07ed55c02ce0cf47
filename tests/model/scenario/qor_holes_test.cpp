// The holes component: occupancy, drawing of other sides' holes, the
// saved-game part and its multiplayer arrangement and passes.
#include "model/scenario/qor_holes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/bitmap_image.h"
#include "display/screen.h"
#include "display/surface.h"
#include "model/battlefield/game_map.h"
#include "model/equipment/piece_array.h"
#include "model/forces/task_org_array.h"
#include "model/forces/unit_ref.h"
#include "model/scenario/sync_messages.h"
#include "model/units/unit.h"
#include "model/units/unit_array.h"
#include "tests/model/archive_bytes.h"
#include "tests/model/battlefield/game_map_fixture.h"
#include "tests/model/units/unit_fixtures.h"
#include "tools/mapgen/map_generator.h"

namespace {

using qor::testing::FakeUnits;
using qor::testing::SmallMapSet;
using qor::testing::TwoVehicleDatabase;

constexpr int kTank = 0;
// DrawnAt paints the back buffer with this. It has to differ from both marker fills in SetUp,
// 0xFF204080 and 0xFF408020, or a drawn marker would look like bare background.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Sets only place and kind; the other fields keep what the CHole constructor gives them. The
// caller hands the result on to a side's array, which then owns it.
std::unique_ptr<CHole> Hole(float x, float y) {
  auto h = std::make_unique<CHole>();
  h->m_x = x;
  h->m_y = y;
  h->m_kind = CHole::kVehicle;
  return h;
}

// The small flat map on a 200 x 120 screen with plain hole markers (every
// pixel of them drawn), a friendly and an enemy unit list and a units
// component that hands them out.
class HolesOnTheMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fx.loaded);
    SmallMapSet set(fx.app);
    const auto data = fx.app.GetFolders().Data();
    ASSERT_TRUE(screen.Create(200, 120));
    fx.app.SetScreen(&screen);
    // 37 cells of 8 x 8 pixels side by side, to match the one-row, 37-column grid given to each
    // colour's piece below. The file must be on disk before PreloadPieces asks for those pieces by
    // name.
    auto sheet = std::make_unique<qor::BitmapImage>(37 * 8, 8);
    sheet->Fill(0xFF204080u);
    ASSERT_TRUE(qor::mapgen::WriteBitmapFile(std::move(sheet), (data / "hole.bmp").string()));
    // Six cells of 8 pixels, one for each name in kindNames.
    auto kinds = std::make_unique<qor::BitmapImage>(6 * 8, 8);
    kinds->Fill(0xFF408020u);
    ASSERT_TRUE(qor::mapgen::WriteBitmapFile(std::move(kinds), (data / "kinds.bmp").string()));
    auto pieces = std::make_unique<CPieceArray>();
    std::vector<std::string> names;
    std::vector<std::string> kindNames;
    for (const char* colour : {"Green", "Orange", "Blue"}) {
      names.push_back(std::string("Hole Marker ") + colour);
      auto piece = std::make_unique<CPiece>();
      piece->SetPieceName(names.back());
      piece->SetBitmapFile("hole.bmp");
      piece->SetGrid(1, 37, 37);
      pieces->Add(std::move(piece));
    }
    // The kind is the outer loop, so the names run Vehicle Green, Orange, Blue, then Dismount
    // Green, Orange, Blue. The piece list takes them as its six columns in that order.
    for (const char* kind : {"Vehicle", "Dismount"}) {
      for (const char* colour : {"Green", "Orange", "Blue"}) {
        kindNames.push_back(std::string(kind) + " Hole Marker " + colour);
      }
    }
    pieces->Add(std::make_unique<CPieceList>("kinds.bmp", "Hole Kinds", 1, 6, 6, false, kindNames));
    pieces->PreloadPieces(names);
    qor::SetMarkerPieces(std::move(pieces));
    ASSERT_EQ(map.LoadFile("small.gmp"), 1);
    ASSERT_EQ(map.LoadParts(&screen), 1);

    // These keys start with the side, while the keys of units.units in AddTank end with it.
    // Swapping the two orders would hand out the wrong list or none.
    units.unitArrays[{0, 0}] = &friendly;
    units.unitArrays[{1, 0}] = &enemy;
  }
  // Empties the marker slot while the fixture's members still exist. fx is declared first and so
  // destroyed last; pieces left in its slot could outlive the screen.
  void TearDown() override { fx.app.MarkerPiecesSlot().reset(); }

  // A tank halted at a stop at (x, y), the next of the side's list.
  CUnit* AddTank(int side, float x, float y) {
    CUnitArray& list = side == 0 ? friendly : enemy;
    auto unit = std::make_unique<CUnit>(&fx.db, kTank);
    unit->m_x = x;
    unit->m_y = y;
    unit->m_side = side;
    unit->m_path->ResetToPoint(x, y, false);
    unit->m_stopped = 1;
    CUnit* raw = unit.get();
    // The size is read before Add, so it equals the index the unit is about to get: 0 for a side's
    // first tank. The map keeps a bare pointer; the list owns the unit.
    units.units[{list.GetSize(), 0, side}] = raw;
    list.Add(std::move(unit));
    return raw;
  }
  // Whether anything was drawn around the map point.
  bool DrawnAt(float x, float y) {
    // Wiped on each call, so a marker from an earlier draw can't count as drawn now.
    screen.GetBackBuffer()->Fill(kWhite);
    holes.DrawHoles(&units, &map);
    int px = 0, py = 0;
    // One pixel is enough to test, because the marker images are filled from edge to edge.
    map.MapToView(x, y, &px, &py);
    return screen.GetBackBuffer()->GetPixel(px, py) != kWhite;
  }

  TwoVehicleDatabase fx;
  CScreen screen;
  CQorGameMap map;
  CUnitArray friendly;
  CUnitArray enemy;
  // Holds bare pointers to the two lists and their units, so it is declared after them and goes
  // first on destruction.
  FakeUnits units;
  CQorHoles holes;
};

TEST_F(HolesOnTheMap, InASessionOnlyOwnUnitsDigInAndAMovedHoleKeepsItsOccupant) {
  holes.CreateSideArray(0)->Add(Hole(100, 50));
  holes.CreateSideArray(1)->Add(Hole(150, 50));
  CUnit* own = AddTank(0, 104, 50);
  CUnit* other = AddTank(1, 150, 53);

  fx.app.State().multiplayerSession = true;
  CHole* enemyHole = holes.GetHoleArrayItem(0, 1);
  enemyHole->m_occupied = true;
  // The enemy list has a single unit, index 0, so 7 can't come from a local assignment. If it
  // survives the call below, the session step left the enemy hole alone.
  enemyHole->m_occupantIndex = 7;
  enemyHole->m_occupantArrayIndex = 0;
  holes.AssignUnitsToHoles(&units, &fx.db);
  CHole* ownHole = holes.GetHoleArrayItem(0, 0);
  EXPECT_TRUE(ownHole->m_occupied);
  EXPECT_EQ(own->m_dugIn, 1);
  EXPECT_EQ(enemyHole->m_occupantIndex, 7);  // as the peer reported it
  EXPECT_EQ(other->m_dugIn, 0);

  // Outside a session the same call handles both sides: the enemy tank, 3 away from its hole,
  // replaces the reported 7 with its own index 0.
  fx.app.State().multiplayerSession = false;
  holes.AssignUnitsToHoles(&units, &fx.db);
  EXPECT_EQ(enemyHole->m_occupantIndex, 0);
  EXPECT_EQ(other->m_dugIn, 1);

  // Moved away, the hole keeps its occupant until the next step.
  EXPECT_EQ(holes.MoveHole(0, 0, 30, 30, &map), 1);
  EXPECT_EQ(ownHole->m_x, 30.0f);
  EXPECT_TRUE(ownHole->m_occupied);
  EXPECT_EQ(ownHole->m_occupantIndex, 0);
  // The hole is now at (30, 30) and the tank still at (104, 50), about 77 away, so this pass
  // clears both the hole's occupant and the unit's dug-in flag.
  holes.AssignUnitsToHoles(&units, &fx.db);
  EXPECT_FALSE(ownHole->m_occupied);
  EXPECT_EQ(own->m_dugIn, 0);
  // Arguments are index, then side. Side 0 has no hole 1, and there is no array for side 3; both
  // calls return 0.
  EXPECT_EQ(holes.MoveHole(1, 0, 30, 30, &map), 0);
  EXPECT_EQ(holes.MoveHole(0, 3, 30, 30, &map), 0);

  // Found at the point, the enemy's first; edited through the dialog.
  int side = -1;
  // The side is passed both ways: -1 searches without regard to side and receives the side found,
  // whereas 0 limits the search to own holes. None of those is at this point, hence -99 below.
  EXPECT_EQ(holes.FindHoleAt(150, 50, &map, &side), 0);
  EXPECT_EQ(side, 1);
  side = 0;
  EXPECT_EQ(holes.FindHoleAt(150, 50, &map, &side), -99);
  // The answer must be queued before EditHole opens its dialog. 6400 mils make a full circle, so
  // 1600 is a quarter turn, stored in radians as 1.5708.
  fx.app.AnswerPropertyDialogs({std::map<std::string, std::string>{{"Direction (mils)", "1600"}}});
  EXPECT_EQ(holes.EditHole(0, 1, &map), 1);
  EXPECT_NEAR(enemyHole->m_direction, 1.5708f, 1e-3);
  EXPECT_TRUE(enemyHole->HasMarkers());
  EXPECT_EQ(holes.EditHole(4, 1, &map), 0);
}

TEST_F(HolesOnTheMap, AnEnemyHoleShowsOnlyWhileASightedEnemyIsDugIntoIt) {
  holes.CreateSideArray(0)->Add(Hole(50, 50));
  holes.CreateSideArray(1)->Add(Hole(150, 50));
  holes.CreateAllMarkers(&map);
  CUnit* tank = AddTank(1, 150, 52);
  holes.AssignUnitsToHoles(&units, &fx.db);
  // Without this check, the hole staying hidden below could merely mean that nobody was in it.
  ASSERT_TRUE(holes.GetHoleArrayItem(0, 1)->m_occupied);

  EXPECT_TRUE(DrawnAt(50, 50));    // own holes always
  EXPECT_FALSE(DrawnAt(150, 50));  // not sighted
  // The reference reads index 0, array 0, side 1: the tank just added. Only side 0's contact list
  // changes here, so the sighting alone makes the hole appear.
  units.contacts[0].InsertByRange(CUnitRef(0, 0, 1));
  EXPECT_TRUE(DrawnAt(150, 50));
  // The unit leaves: the hole goes out of sight with it.
  tank->m_x = 150;
  tank->m_y = 80;
  tank->m_path->ResetToPoint(150, 80, false);
  // The tank now stands 30 from the hole and its contact is still listed, so it is the lost
  // occupancy that hides the marker.
  holes.AssignUnitsToHoles(&units, &fx.db);
  EXPECT_FALSE(DrawnAt(150, 50));
}

TEST_F(HolesOnTheMap, PlayersWhoJoinedStartWithTheirSidesHolesInTheNeutralSlot) {
  fx.app.State().multiplayerSession = true;
  holes.CreateSideArray(0)->Add(Hole(10, 10));
  holes.GetSideArray(0)->Add(Hole(20, 10));
  holes.CreateSideArray(1)->Add(Hole(30, 10));
  holes.CreateSideArray(2)->Add(Hole(40, 10));
  // Side 0's holes go ahead of those already in slot 2, giving x = 10, 20, 40, and slot 0 is left
  // without an array. The enemy's array stays where it was.
  holes.PrepareForSession(&map);
  EXPECT_FALSE(holes.IsPresent(0));
  ASSERT_TRUE(holes.IsPresent(2));
  const CHoleArray* allied = holes.GetSideArray(2);
  ASSERT_EQ(allied->GetSize(), 3);
  EXPECT_EQ(allied->GetAt(2)->m_x, 40.0f);
  EXPECT_EQ(holes.GetSideArray(1)->GetSize(), 1);
  const CGlobalMap* ids = holes.GetGlobalMap();
  // Looked up by a hole's place in the scenario arrays, the entry tells where it went: side 0's
  // second hole is index 1 of slot 2, and the neutral hole, behind those two, is index 2.
  EXPECT_EQ(ids->FindByLocal(1, 0, 0)->m_globalOwner, 2);
  EXPECT_EQ(ids->FindByLocal(1, 0, 0)->m_globalIndex, 1);
  EXPECT_EQ(ids->FindByLocal(0, 0, 2)->m_globalIndex, 2);
  EXPECT_EQ(ids->FindByLocal(0, 0, 1)->m_globalOwner, 1);

  // An enemy host: the scenario's enemy holes are his own.
  CQorHoles host;
  // Both flags must be set before PrepareForSession, which reads them to choose the arrangement.
  // Here sides 0 and 1 trade places and the neutral hole joins the host's own, giving x = 30, 40
  // in side 0 and 10 in side 1.
  fx.app.State().playerCommandsEnemy = true;
  fx.app.State().sessionServer = true;
  host.CreateSideArray(0)->Add(Hole(10, 10));
  host.CreateSideArray(1)->Add(Hole(30, 10));
  host.CreateSideArray(2)->Add(Hole(40, 10));
  host.PrepareForSession(&map);
  ASSERT_EQ(host.GetSideArray(0)->GetSize(), 2);
  EXPECT_EQ(host.GetSideArray(0)->GetAt(0)->m_x, 30.0f);
  EXPECT_EQ(host.GetSideArray(0)->GetAt(1)->m_x, 40.0f);
  EXPECT_EQ(host.GetSideArray(1)->GetAt(0)->m_x, 10.0f);
  EXPECT_EQ(host.GetGlobalMap()->FindByLocal(0, 0, 2)->m_globalOwner, 0);
  EXPECT_EQ(host.GetGlobalMap()->FindByLocal(0, 0, 0)->m_globalOwner, 1);
}

TEST_F(HolesOnTheMap, PassedHolesJoinTheReceiversSideAndTheSavedPartKeepsTheSides) {
  fx.app.State().multiplayerSession = true;
  fx.app.State().sessionServer = true;
  fx.app.State().screenName = "Ann";
  fx.app.State().sessionPlayerNames = {"Ann", "Bob"};
  holes.CreateSideArray(0)->Add(Hole(10, 10));
  holes.GetSideArray(0)->Add(Hole(20, 10));
  holes.GetSideArray(0)->Add(Hole(30, 10));
  holes.PrepareForSession(&map);
  CTaskOrgArray selection;
  // Each entry's first number is a hole index in side 0, so the holes at x = 10 and x = 30 are
  // picked and the middle one stays.
  selection.Add(std::make_unique<CTaskOrg>(0, 0));
  selection.Add(std::make_unique<CTaskOrg>(2, 0));
  // Player 1 is Bob, by position in sessionPlayerNames. The passed holes aren't dropped: they move
  // to Ann's slot 2.
  ASSERT_EQ(holes.PassHolesToPlayer(1, &selection, &map), 1);
  ASSERT_EQ(fx.app.syncSent.size(), 1u);
  EXPECT_EQ(fx.app.syncSent[0].first, CSyncHoleListMessage::kType);
  // Two bytes, then 20 for each of three holes, 62 in all: the list covers every hole, not just
  // the two passed.
  EXPECT_EQ(fx.app.syncSent[0].second.size(), 2u + 3 * 20);
  ASSERT_EQ(fx.app.syncSentTo.size(), 1u);
  EXPECT_EQ(fx.app.syncSentTo[0].type, 22);
  ASSERT_EQ(holes.GetSideArray(0)->GetSize(), 1);
  EXPECT_EQ(holes.GetSideArray(0)->GetAt(0)->m_x, 20.0f);
  ASSERT_EQ(holes.GetSideArray(2)->GetSize(), 2);

  // Bob, who joined, takes them from his allied slot into his own side.
  CQorHoles bob;
  // Both components share fx.app, so the state has to be switched to a joined player first. Bob's
  // three holes then start in slot 2, where the pass record finds them.
  fx.app.State().sessionServer = false;
  bob.CreateSideArray(0)->Add(Hole(10, 10));
  bob.GetSideArray(0)->Add(Hole(20, 10));
  bob.GetSideArray(0)->Add(Hole(30, 10));
  bob.PrepareForSession(&map);
  const std::vector<uint8_t>& pass = fx.app.syncSentTo[0].payload;
  ASSERT_TRUE(bob.ApplyPassRecord(pass.data(), pass.size(), &map));
  ASSERT_EQ(fx.app.notices.size(), 1u);
  EXPECT_EQ(fx.app.notices[0].title, "Holes Received");
  EXPECT_EQ(
      fx.app.notices[0].body,
      "You have been passed holes by the player, Ann.  They have been added to your main map and are now "
      "under your control.");
  ASSERT_EQ(bob.GetSideArray(0)->GetSize(), 2);
  EXPECT_EQ(bob.GetSideArray(0)->GetAt(1)->m_x, 30.0f);
  EXPECT_TRUE(bob.GetSideArray(0)->GetAt(1)->HasMarkers());
  ASSERT_EQ(bob.GetSideArray(2)->GetSize(), 1);

  // Ann's saved part: flags 1, 0, 1, then sides 0 and 2; read back whole.
  std::vector<uint8_t> bytes;
  {
    CArchive ar(&bytes);
    holes.SerializeHoleArrays(ar);
    // Pushes out what the archive still buffers, so that bytes is complete before it is compared.
    ar.Flush();
  }
  std::vector<uint8_t> head;
  for (const char* s : {"*.hol", "", "", ""}) qor::testing::PutStr(head, s);
  // Three flags of two bytes each, low byte first. Side 1 is 0 because no array was created for
  // it.
  head.insert(head.end(), {1, 0, 0, 0, 1, 0});
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);
  CQorHoles back;
  {
    CArchive ar(bytes.data(), bytes.size());
    back.SerializeHoleArrays(ar);
  }
  ASSERT_TRUE(back.IsPresent(0) && back.IsPresent(2));
  EXPECT_FALSE(back.IsPresent(1));
  EXPECT_EQ(back.GetSideArray(2)->GetAt(1)->m_x, 30.0f);
  std::vector<uint8_t> again;
  {
    CArchive ar(&again);
    back.SerializeHoleArrays(ar);
    ar.Flush();
  }
  // Writing the reloaded holes again and comparing all bytes also covers the stored fields that
  // aren't checked one by one above.
  EXPECT_EQ(again, bytes);
}

}  // namespace
