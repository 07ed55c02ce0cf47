// Obstacles, contacts and chemical areas: footprints, lanes, what the
// friendly side knows of enemy obstacles, timers, reinforcement,
// contamination, detection and the properties dialog.
#include "model/battlefield/obstacle.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/testing/fake_app.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"

namespace {

using qor::testing::FakeApp;

// Builds a field centred on (100, 100), 10 wide and 40 long, so its edges lie 5 and 20 from the
// centre. The expected values in the tests that use it follow from these half sizes.
std::unique_ptr<CObstacle> MineField(int attitude) {
  return std::make_unique<CObstacle>(100.0f, 100.0f, attitude, 10, 40, 100, CObstacle::kMineField,
                                     CTimeSpan(), nullptr);
}

TEST(Obstacle, FootprintFollowsTheAttitude) {
  FakeApp app;
  // Attitude 1600 lays the 40 long side along x: x 119 is inside the half length of 20 and 121 is
  // outside, while y 104 is inside the half width of 5 and 106 is outside. Attitude 0 turns the
  // long side along y. The last row sits exactly on a corner, (105, 120), and shows that the edge
  // counts as inside.
  const struct {
    int attitude;
    float x, y;
    int blocked;
  } cases[] = {
      {1600, 119, 100, 1}, {1600, 100, 104, 1}, {1600, 100, 106, 0}, {1600, 121, 100, 0},
      {0, 100, 119, 1},    {0, 119, 100, 0},    {0, 100, 100, 1},    {0, 105, 120, 1},
  };
  for (const auto& c : cases) {
    auto o = MineField(c.attitude);
    SCOPED_TRACE(::testing::Message() << c.attitude << " at " << c.x << ", " << c.y);
    EXPECT_EQ(o->IsBlockedAt(c.x, c.y, nullptr, false), c.blocked);
    // HitTest has to agree with IsBlockedAt while there are no lanes: the body code inside the
    // footprint, -99 for a miss.
    EXPECT_EQ(o->HitTest(c.x, c.y, nullptr, true), c.blocked ? CObstacle::kHitBody : -99);
  }
}

TEST(Obstacle, LanesLetUnitsThroughAndAreHit) {
  FakeApp app;
  auto o = MineField(1600);
  // A lane across the field at x 110, then a second overlapping one.
  o->GetBreaches()->Add(std::make_unique<CBreach>(110.0f, 94.0f, 110.0f, 106.0f, 6.0f, 0.0f, 0));
  // Over a lane HitTest returns the lane's index, here 0, instead of the body code, so a result of
  // 0 is a hit and must not be read as a miss.
  EXPECT_EQ(o->HitTest(110, 100, nullptr, true), 0);
  EXPECT_EQ(o->IsBlockedAt(110, 100, nullptr, false), 0);
  EXPECT_EQ(o->HitTest(90, 100, nullptr, true), CObstacle::kHitBody);
  EXPECT_EQ(o->IsBlockedAt(90, 100, nullptr, false), 1);
  o->GetBreaches()->Add(std::make_unique<CBreach>(111.0f, 94.0f, 111.0f, 106.0f, 6.0f, 0.0f, 0));
  // Both lanes cover x 110, and the one added later wins, so the answer moves from index 0 to
  // index 1.
  EXPECT_EQ(o->HitTest(110, 100, nullptr, true), 1);

  // Moving, resetting and reinforcing drop the lanes.
  o->MoveTo(100, 100, nullptr);
  // The move went to the position the field already had, so the lanes are dropped even when the
  // coordinates do not change, and the place that was open blocks again.
  EXPECT_TRUE(o->GetBreaches()->IsEmpty());
  EXPECT_EQ(o->IsBlockedAt(110, 100, nullptr, false), 1);
}

TEST(Obstacle, OutsideTheFootprintNothingBlocks) {
  FakeApp app;
  auto o = MineField(0);
  // Without markers and whatever a view would show, only the footprint counts.
  EXPECT_EQ(o->IsBlockedAt(108, 100, nullptr, false), 0);
  // x 108 is 8 from the centre across the field, beyond the half width of 5, so it is a miss with
  // either value of the last argument.
  EXPECT_EQ(o->HitTest(108, 100, nullptr, true), -99);
  EXPECT_EQ(o->HitTest(108, 100, nullptr, false), -99);
}

TEST(EnemyObstacle, BlocksTheFriendlySideOnlyNearItsContacts) {
  FakeApp app;
  CEnemyObstacle o(100.0f, 100.0f, 0, 10, 200, 100, CObstacle::kTankDitch, CTimeSpan(), nullptr, nullptr);
  float x = 0, y = 0;
  // With true the question is asked for the friendly side. No contact has been made yet, so both
  // coordinates come back as -99, the mark for an unknown position.
  o.GetPosition(&x, &y, true);
  EXPECT_EQ(x, -99.0f);
  EXPECT_EQ(y, -99.0f);
  // The same point gives opposite answers: the friendly side is not blocked by an obstacle it has
  // not met, while with false the real footprint decides.
  EXPECT_EQ(o.IsBlockedAt(100, 100, nullptr, true), 0);
  EXPECT_EQ(o.IsBlockedAt(100, 100, nullptr, false), 1);
  EXPECT_EQ(o.IsBlockedAt(110, 100, nullptr, false), 0);  // outside the footprint

  // The point asked is (100, 100), so the contacts lie 40, 40.1 and 40 away. A distance of exactly
  // 40 still counts, on either side of the point.
  const struct {
    float contactY;
    int blocked;
  } cases[] = {{140.0f, 1}, {140.1f, 0}, {60.0f, 1}};
  for (const auto& c : cases) {
    CContactArray contacts;
    contacts.Add(std::make_unique<CContact>(100.0f, c.contactY));
    CEnemyObstacle known(100.0f, 100.0f, 0, 10, 200, 100, CObstacle::kTankDitch, CTimeSpan(), &contacts,
                         nullptr);
    EXPECT_EQ(known.IsBlockedAt(100, 100, nullptr, true), c.blocked) << c.contactY;
    // The obstacle keeps a copy of the contacts.
    EXPECT_NE(known.GetContacts()->GetAt(0), contacts.GetAt(0));
  }

  // The midpoint of the two contacts is ((90 + 110) / 2, (120 + 80) / 2) = (100, 100), which is
  // also the obstacle's own centre. With contacts held, the friendly side gets a real position
  // instead of -99.
  CContactArray two;
  two.Add(std::make_unique<CContact>(90.0f, 120.0f));
  two.Add(std::make_unique<CContact>(110.0f, 80.0f));
  CEnemyObstacle found(100.0f, 100.0f, 0, 10, 200, 100, CObstacle::kTankDitch, CTimeSpan(), &two, nullptr);
  found.GetPosition(&x, &y, true);
  EXPECT_EQ(x, 100.0f);
  EXPECT_EQ(y, 100.0f);
  found.MoveTo(50, 50, nullptr);
  // Contacts describe the old place, so a move empties the list, just as it drops the lanes.
  EXPECT_TRUE(found.GetContacts()->IsEmpty());
}

TEST(Chem, BlocksInsideItsRadius) {
  FakeApp app;
  CChem chem(100.0f, 100.0f, 10, 100, CTimeSpan(600));
  // A point exactly on the radius of 10 is outside, unlike the edge of a rectangular obstacle,
  // which blocks.
  EXPECT_EQ(chem.IsBlockedAt(110.0f, 100.0f, nullptr, false), 0);
  EXPECT_EQ(chem.IsBlockedAt(109.9f, 100.0f, nullptr, false), 1);
  EXPECT_EQ(chem.GetType(), CObstacle::kChemical);
  // A circular area has no direction or length, and the getters answer -99 for both.
  EXPECT_EQ(chem.GetAttitude(), -99);
  EXPECT_EQ(chem.GetLength(), -99);

  // The friendly side knows an enemy area only where it met it.
  CEnemyChem enemy(100.0f, 100.0f, 10, 100, CTimeSpan(600), nullptr);
  EXPECT_EQ(enemy.IsBlockedAt(105.0f, 100.0f, nullptr, true), 0);
  EXPECT_EQ(enemy.IsBlockedAt(105.0f, 100.0f, nullptr, false), 1);
  enemy.AddContact(150.0f, 100.0f, nullptr);
  // The point is 15 from the centre, outside the radius of 10, but 35 from the contact. For the
  // friendly side the nearby contact is enough to block.
  EXPECT_EQ(enemy.IsBlockedAt(115.0f, 100.0f, nullptr, true), 1);  // beyond the radius, near the contact
  chem.AddContact(150.0f, 100.0f, nullptr);
  // A friendly area keeps no contact list, so AddContact leaves nothing behind and callers must
  // expect null here.
  EXPECT_EQ(chem.GetContacts(), nullptr);
}

TEST(Obstacle, TimersBlowCratersAndExpireChemicals) {
  FakeApp app;
  CObstacle now(0, 0, 0, 10, 10, 100, CObstacle::kRoadCrater, CTimeSpan(0), nullptr);
  // A time of zero is already due at the first update, so the crater fires at once.
  now.TimerUpdate(CTimeSpan(0));
  EXPECT_TRUE(now.m_fired);

  CObstacle later(0, 0, 0, 10, 10, 100, CObstacle::kRoadCrater, CTimeSpan(600), nullptr);
  // The set time is compared with the time passed in: 599 is too early and 600 fires. Firing also
  // clears m_time to zero, and the update at 601 must not undo m_fired.
  later.TimerUpdate(CTimeSpan(599));
  EXPECT_FALSE(later.m_fired);
  later.TimerUpdate(CTimeSpan(600));
  EXPECT_TRUE(later.m_fired);
  EXPECT_EQ(later.m_time.GetTotalSeconds(), 0);
  later.TimerUpdate(CTimeSpan(601));
  EXPECT_TRUE(later.m_fired);

  CObstacle mines(0, 0, 0, 10, 10, 100, CObstacle::kMineField, CTimeSpan(0), nullptr);
  // The time is due here as well, but a mine field does not fire; the type decides.
  mines.TimerUpdate(CTimeSpan(5));
  EXPECT_FALSE(mines.m_fired);

  CChem chem(0, 0, 10, 100, CTimeSpan(300));
  chem.TimerUpdate(CTimeSpan(299));
  // Before expiry the stored time stays untouched at 300 rather than counting down; reaching it
  // sets the time to 0.
  EXPECT_EQ(chem.m_time.GetTotalSeconds(), 300);
  chem.TimerUpdate(CTimeSpan(300));
  EXPECT_EQ(chem.m_time.GetTotalSeconds(), 0);
}

TEST(Obstacle, ReinforceMakesAMineField) {
  FakeApp app;
  // The last two rows show what a lane costs a tank ditch: without one 60 + 20 = 80, with one 60 /
  // 2 + 20 = 50. The density is capped at 100 after the addition, as in 60 + 80 = 140.
  const struct {
    int type, density, lanes, added, expected;
  } cases[] = {
      {CObstacle::kTankDitch, 60, 1, 80, 100},  // halved to 30, plus 80, capped
      {CObstacle::kMineField, 60, 1, 80, 100},  // a mine field is not halved
      {CObstacle::kTankDitch, 60, 0, 80, 100}, {CObstacle::kTankDitch, 60, 0, 20, 80},
      {CObstacle::kTankDitch, 60, 1, 20, 50},
  };
  for (const auto& c : cases) {
    CObstacle o(0, 0, 800, 10, 40, c.density, c.type, CTimeSpan(90), nullptr);
    for (int i = 0; i < c.lanes; ++i) o.GetBreaches()->Add(std::make_unique<CBreach>());
    o.Reinforce(20, 60, c.added, 1600, 0, 0, nullptr);
    SCOPED_TRACE(::testing::Message()
                 << c.type << " " << c.density << " lanes " << c.lanes << " + " << c.added);
    EXPECT_EQ(o.m_density, c.expected);
    EXPECT_EQ(o.m_type, CObstacle::kMineField);
    EXPECT_EQ(o.m_width, 20);
    EXPECT_EQ(o.m_length, 60);
    EXPECT_EQ(o.m_attitude, 800);  // only a crater takes the new attitude
    // The 90 seconds given at construction are cleared, so no old timer survives the change of
    // type.
    EXPECT_EQ(o.m_time.GetTotalSeconds(), 0);
    EXPECT_TRUE(o.GetBreaches()->IsEmpty());
  }
  CObstacle crater(0, 0, 800, 10, 40, 50, CObstacle::kRoadCrater, CTimeSpan(90), nullptr);
  crater.Reinforce(20, 60, 10, 1600, 0, 0, nullptr);
  EXPECT_EQ(crater.m_attitude, 1600);
}

TEST(Chem, ContaminationAddsDensityAndNeverShortensTheExpiry) {
  FakeApp app;
  // AddContamination takes a duration and adds it to the elapsed time, so the clock must be set
  // before the calls below.
  app.SetElapsed(CTimeSpan(1000));
  CChem chem(0, 0, 10, 950, CTimeSpan(5000));
  chem.AddContamination(99, 100, 60, nullptr);
  // 950 + 100 = 1050 is capped at 1000, ten times the cap of a mine field.
  EXPECT_EQ(chem.m_density, 1000);
  EXPECT_EQ(chem.m_time.GetTotalSeconds(), 5000);  // 1060 is earlier
  // 1000 + 90061 = 91061 is later than 5000, so the expiry moves. The duration is longer than a
  // day, which also exercises the day part of the time span.
  chem.AddContamination(99, 10, 90061, nullptr);
  EXPECT_EQ(chem.m_time.GetTotalSeconds(), 91061);
  EXPECT_EQ(chem.m_density, 1000);
}

TEST(Chem, DetectionRollAndDensityLevel) {
  FakeApp app;
  CChem chem(0, 0, 10, 100, CTimeSpan(60));
  // p = trunc(1 / 15 x 10) = 0: never detected, whatever the dice.
  app.GetRandom().Seed(1);
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(chem.DetectionRoll(1, 1.0f));
  // p = trunc(30 / 15 x 10) = 20: the same rolls as a 20 per cent roll.
  app.GetRandom().Seed(7);
  std::vector<bool> rolls;
  for (int i = 0; i < 200; ++i) rolls.push_back(chem.DetectionRoll(1, 30.0f));
  // Seeding again with the same number replays the same dice. The comparison holds only while
  // DetectionRoll draws exactly as much from the generator as one PercentRoll does; an extra draw
  // would shift the later rolls.
  app.GetRandom().Seed(7);
  int hits = 0;
  for (int i = 0; i < 200; ++i) {
    const bool expected = PercentRoll(20);
    EXPECT_EQ(rolls[size_t(i)], expected) << i;
    hits += expected;
  }
  // About 40 hits are expected in 200 rolls at 20 per cent. The wide limits only rule out a
  // sequence that is nearly all misses or far too many hits.
  EXPECT_GT(hits, 20);
  EXPECT_LT(hits, 70);
  // Two units double d: p = trunc(1 / 15 x 20) = 1.
  app.GetRandom().Seed(3);
  std::vector<bool> pair;
  for (int i = 0; i < 200; ++i) pair.push_back(chem.DetectionRoll(2, 1.0f));
  app.GetRandom().Seed(3);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(pair[size_t(i)], PercentRoll(1)) << i;

  EXPECT_EQ(chem.GetDensityLevel(), 1);
  chem.m_density = 149;
  EXPECT_EQ(chem.GetDensityLevel(), 1);
  // Level 2 begins at 150 itself; 149 is still level 1.
  chem.m_density = 150;
  EXPECT_EQ(chem.GetDensityLevel(), 2);
}

TEST(Obstacle, TypeNamesAndClassCodes) {
  FakeApp app;
  const struct {
    int type;
    const char* name;
  } names[] = {{1, "Mine Field"}, {2, "Tank Ditch"}, {4, "Road Crater"}, {8, "Wire"}, {16, ""}, {3, ""}};
  for (const auto& n : names) {
    CObstacle o(0, 0, 0, 1, 1, 1, n.type, CTimeSpan(), nullptr);
    // The string starts non-empty so that a type without a name must clear it. The value 3
    // combines two type bits and has no name either.
    std::string name = "x";
    o.GetTypeName(&name);
    EXPECT_EQ(name, n.name);
  }
  CObstacle o;
  CEnemyObstacle e;
  CChem c;
  CEnemyChem ec;
  // Each code gets its own hex digit, lowest first: 1 for the obstacle, 2 for the enemy obstacle,
  // 4 for the area and 8 for the enemy area.
  EXPECT_EQ(o.GetClassCode() | e.GetClassCode() << 4 | c.GetClassCode() << 8 | ec.GetClassCode() << 12,
            0x8421);
  // The weights turn the four answers into one number: 2 + 8 = 10 means that just the two enemy
  // classes say yes.
  EXPECT_EQ(o.IsEnemy() + 2 * e.IsEnemy() + 4 * c.IsEnemy() + 8 * ec.IsEnemy(), 10);
  EXPECT_EQ(o.GetContacts(), nullptr);
  // An enemy obstacle has a contact list, though empty, even when built without arguments, while
  // the friendly one returns null.
  EXPECT_NE(e.GetContacts(), nullptr);
  EXPECT_EQ(ec.GetType(), CObstacle::kChemical);
}

TEST(Obstacle, ResetClearsLanesContactsAndTimers) {
  FakeApp app;
  CContactArray contacts;
  contacts.Add(std::make_unique<CContact>(1.0f, 2.0f));
  CEnemyObstacle o(0, 0, 300, 10, 40, 100, CObstacle::kRoadCrater, CTimeSpan(99), &contacts, nullptr);
  o.GetBreaches()->Add(std::make_unique<CBreach>());
  o.m_fired = true;
  o.Reset();
  // Reset goes to the fixed attitude 1600, not back to the 300 given at construction.
  EXPECT_EQ(o.m_attitude, 1600);
  EXPECT_FALSE(o.m_fired);
  EXPECT_EQ(o.m_time.GetTotalSeconds(), 0);
  EXPECT_TRUE(o.GetBreaches()->IsEmpty());
  EXPECT_TRUE(o.GetContacts()->IsEmpty());
}

TEST(Obstacle, PropertiesDialogChangesOnlyAttitudeAndTime) {
  FakeApp app;
  CObstacle o(100, 100, 800, 10, 40, 70, CObstacle::kRoadCrater, CTimeSpan(1, 2, 3, 4), nullptr);
  // The dialog's other fields are not taken.
  app.AnswerPropertyDialogs({std::map<std::string, std::string>{{"Attitude", "3200"},
                                                                {"DAY", "2"},
                                                                {"HR", "3"},
                                                                {"MIN", "4"},
                                                                {"SEC", "5"},
                                                                {"Width", "99"},
                                                                {"Length", "99"},
                                                                {"Density", "1"},
                                                                {"Obstacle Type", "Wire"}},
                             std::nullopt});
  // A missing field yields a text that matches no expected value, so the check fails with a
  // readable message instead of reading through null.
  auto shown = [&app](size_t dialog, const char* name) {
    const qor::PropertyField* f = app.propertyDialogs.at(dialog).Field(name);
    return f != nullptr ? f->value : std::string("(missing)");
  };

  // With false the dialog is filled from the obstacle itself, so it shows attitude 800 and 1 day
  // 2:03:04. The result 1 means it was confirmed.
  ASSERT_EQ(o.EditProperties(false), 1);
  ASSERT_EQ(app.propertyDialogs.size(), 1u);
  qor::PropertyDialogRequest& asked = app.propertyDialogs[0];
  EXPECT_EQ(asked.caption, "Obstacle");
  const struct {
    const char* name;
    const char* value;
    bool enabled;
    int maximum;
  } fields[] = {
      {"Attitude", "800", true, 6400},
      {"DAY", "1", true, 24854},
      {"HR", "2", true, 23},
      {"MIN", "3", true, 59},
      {"SEC", "4", true, 59},
      {"Length", "40", false, 32767},
      {"Width", "10", false, 32767},
      {"Density", "70", false, 100},
      {"Obstacle Type", "Road Crater", false, 0},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    ASSERT_NE(asked.Field(f.name), nullptr);
    EXPECT_EQ(asked.Field(f.name)->value, f.value);
    EXPECT_EQ(asked.Field(f.name)->enabled, f.enabled);
    EXPECT_EQ(asked.Field(f.name)->maximum, f.maximum);
  }
  EXPECT_EQ(o.m_attitude, 3200);
  EXPECT_EQ(o.m_time.GetTotalSeconds(), 5 + 60 * 4 + 3600 * 3 + 86400 * 2);
  // The answers held 99 for width and length, but these fields were shown disabled and the
  // obstacle keeps its own values.
  EXPECT_EQ(o.m_width, 10);
  EXPECT_EQ(o.m_length, 40);
  EXPECT_EQ(o.m_density, 70);
  EXPECT_EQ(o.m_type, CObstacle::kRoadCrater);
  // Confirming stores the view settings once; the count is checked again after the cancelled
  // dialog to show that Cancel stores nothing.
  EXPECT_EQ(app.viewSettingsStored, 1);

  // The next dialog starts from what was confirmed; Cancel changes nothing.
  CObstacle other(0, 0, 100, 10, 40, 70, CObstacle::kRoadCrater, CTimeSpan(10), nullptr);
  // With true the dialog is filled from the remembered values, so it shows 3200 and not this
  // obstacle's own 100.
  EXPECT_EQ(other.EditProperties(true), 0);
  ASSERT_EQ(app.propertyDialogs.size(), 2u);
  EXPECT_EQ(shown(1, "Attitude"), "3200");
  EXPECT_EQ(shown(1, "DAY") + shown(1, "HR") + shown(1, "MIN") + shown(1, "SEC"), "2345");
  EXPECT_EQ(other.m_attitude, 100);
  EXPECT_EQ(other.m_time.GetTotalSeconds(), 10);
  EXPECT_EQ(app.viewSettingsStored, 1);

  // Before any confirmation the remembered values are the dialog's defaults;
  // only a road crater's time to fire can be edited.
  FakeApp fresh;
  MineField(0)->EditProperties(true);
  const qor::PropertyDialogRequest& mine = fresh.propertyDialogs.at(0);
  EXPECT_EQ(mine.IntegerValue("Attitude", -1), 1600);
  // The four parts are summed to seconds, 14400 being four hours, so the check does not depend on
  // how they are split.
  EXPECT_EQ(mine.IntegerValue("DAY", -1) * 86400 + mine.IntegerValue("HR", -1) * 3600 +
                mine.IntegerValue("MIN", -1) * 60 + mine.IntegerValue("SEC", -1),
            14400);
  for (const qor::PropertyField& f : mine.fields) EXPECT_EQ(f.enabled, f.name == "Attitude") << f.name;
}

}  // namespace
