/*
 * Checks when victory conditions are met, when they become impossible, and what briefing and
 * status sentences they produce. A fixture places units of three sides on a map, hands them to a
 * condition through a context together with the elapsed time, and compares the answer. Destroying,
 * hiding or adding units between calls changes the counts, so the order of steps inside a test
 * matters. The text tests run tables of cases and set the session flags before each one, because
 * those flags decide from whose side a sentence is told.
 */
#include "model/scenario/condition_victory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/fake_app.h"
#include "model/scenario/condition_array.h"
#include "model/units/unit.h"
#include "tests/model/units/unit_fixtures.h"

namespace {

using qor::testing::FakeApp;
using qor::testing::FakeUnits;

// Units of the three sides standing at points a test chooses.
class VictoryFixture : public ::testing::Test {
 protected:
  // The fixture keeps ownership, and the unit table receives a raw pointer. Because each unit sits
  // in its own unique_ptr, growth of the vector leaves earlier pointers valid. The side must be 0,
  // 1 or 2, since it also indexes the counter array.
  CUnit* Place(int side, float x, float y) {
    owned.push_back(std::make_unique<CUnit>());
    CUnit* u = owned.back().get();
    u->m_x = x;
    u->m_y = y;
    units.units[{next[side]++, 0, side}] = u;
    return u;
  }
  // The context points at the fixture's own unit table rather than at a snapshot, so a context
  // made after a change sees the new state. Elapsed time is given in seconds.
  qor::VictoryContext Context(int64_t elapsed = 0) {
    qor::VictoryContext c;
    c.units = &units;
    c.elapsed = CTimeSpan(elapsed);
    return c;
  }
  // Both flags change together because the texts switch sides when both are on; the end of the
  // status test turns on one alone.
  void PlayEnemyInSession(bool on) {
    app.State().multiplayerSession = on;
    app.State().playerCommandsEnemy = on;
  }

  FakeApp app;
  FakeUnits units;
  std::vector<std::unique_ptr<CUnit>> owned;
  // Next free number for each side, which keeps the table keys distinct: the first two friendly
  // units get {0, 0, 0} and {1, 0, 0}.
  int next[3] = {0, 0, 0};
};

// The corners span 0 to 100 on both axes, so the ellipse is centred on (50, 50) with a radius of
// 50 each way.
CConditionObjectiveEllipse Objective(const std::string& name = "") {
  CConditionObjectiveEllipse c;
  c.m_left = 0, c.m_top = 100, c.m_right = 100, c.m_bottom = 0;
  c.m_name = name;
  return c;
}

TEST_F(VictoryFixture, ObjectiveEllipseCountsBothSidesInsideTheEllipse) {
  CConditionObjectiveEllipse c = Objective();  // defaults: at least 1 friendly, no enemy
  EXPECT_FALSE(c.IsMet(Context()));
  Place(0, 50.0f, 50.0f);
  // Measured from the centre, (48/50)² + (48/50)² is about 1.84, and anything above 1 lies
  // outside.
  Place(0, 2.0f, 2.0f);  // inside the box, outside its ellipse
  EXPECT_TRUE(c.IsMet(Context()));
  // This one is well inside, at (10/50)² + (10/50)² = 0.08, and the default limit of no enemy
  // makes a single unit enough to spoil the objective.
  CUnit* enemy = Place(1, 60.0f, 40.0f);
  EXPECT_FALSE(c.IsMet(Context()));
  // A destroyed unit stays in the table but drops out of the count.
  enemy->m_destroyed = 1;
  EXPECT_TRUE(c.IsMet(Context()));

  // Impossible only once fewer friendly units live than the minimum.
  c.m_minFriendly = 3;
  std::string text;
  // Both friendly units count here, including the one outside the ellipse: 2 live and 3 are
  // needed. What matters is the strength left, not the present position.
  EXPECT_TRUE(c.IsImpossible(Context(), 1, &text));
  EXPECT_EQ(text,
            "Your mission objectives can not be achieved.  You only have 2 vehicles or teams remaining.");
  // The text pointer is optional, and the answer is the same without it.
  EXPECT_TRUE(c.IsImpossible(Context(), 1, nullptr));
  c.m_minFriendly = 2;
  // Two alive against a minimum of two is still enough, so the comparison is strict.
  EXPECT_FALSE(c.IsImpossible(Context(), 1, &text));

  // Allies count with the friendly side in the neutral objective.
  CConditionNeutralObjectiveEllipse n;
  n.m_left = 0, n.m_top = 100, n.m_right = 100, n.m_bottom = 0, n.m_minFriendly = 3;
  // One friendly unit is inside and three are needed.
  EXPECT_FALSE(n.IsMet(Context()));
  Place(2, 40.0f, 60.0f);
  Place(2, 45.0f, 55.0f);
  EXPECT_TRUE(n.IsMet(Context()));
  // Two friendly and two allied units live, which covers the minimum of 3. Friendly units alone
  // would fall short, so this shows that allies count for impossibility too.
  EXPECT_FALSE(n.IsImpossible(Context(), 1, nullptr));
}

TEST_F(VictoryFixture, NumbersAndBoxesCompareAsWritten) {
  CConditionFriendlyNumbers friendly;  // count 0: never met
  EXPECT_FALSE(friendly.IsMet(Context()));
  // Met while fewer units live than the count: 0 < 1 holds, and after one is placed 1 < 1 does
  // not.
  friendly.m_count = 1;
  EXPECT_TRUE(friendly.IsMet(Context()));
  Place(0, 1.0f, 1.0f);
  EXPECT_FALSE(friendly.IsMet(Context()));

  // Unlike the friendly condition, this one is met at the count itself: with the default of 0 it
  // holds when no enemy is left.
  CConditionEnemyNumbers enemies;
  EXPECT_TRUE(enemies.IsMet(Context()));
  CUnit* e = Place(1, 500.0f, 500.0f);
  EXPECT_FALSE(enemies.IsMet(Context()));
  // A unit locked invisible is not counted, although it has not been destroyed.
  e->m_lockedInvisible = 1;
  EXPECT_TRUE(enemies.IsMet(Context()));
  e->m_lockedInvisible = 0;

  CConditionNeutralNumbers allies;
  // Same strict comparison as for friendly units, applied to side 2.
  allies.m_count = 1;
  EXPECT_TRUE(allies.IsMet(Context()));
  Place(2, 9.0f, 9.0f);
  EXPECT_FALSE(allies.IsMet(Context()));

  // A penetration box of count 1: met by two enemy units, not by one;
  // impossible once none lives. Corners in any order.
  CConditionPreventPenetrationBox box;
  // Left is greater than right here. The enemy placed earlier at (500, 500) already stands in the
  // box and is the single unit that does not yet meet the condition.
  box.m_left = 600, box.m_top = 400, box.m_right = 400, box.m_bottom = 600;
  EXPECT_FALSE(box.IsMet(Context()));
  EXPECT_FALSE(box.IsImpossible(Context(), 0, nullptr));
  Place(1, 450.0f, 450.0f);
  EXPECT_TRUE(box.IsMet(Context()));
  // Destroys the units of every side, which leaves the enemy with none and so gives the 0 in the
  // sentence below.
  for (const auto& u : owned) u->m_destroyed = 1;
  std::string text;
  EXPECT_TRUE(box.IsImpossible(Context(), 0, &text));
  EXPECT_EQ(text,
            "You have won because the enemy can no longer achieve his victory conditions.  He has 0 vehicles "
            "or teams remaining.");

  // The limit has to be passed, not just reached: 3600 seconds is too early and 3601 is enough.
  // However late it gets, the condition does not report itself as impossible.
  CConditionTimeLimit limit;
  limit.m_limit = CTimeSpan(3600);
  EXPECT_FALSE(limit.IsMet(Context(3600)));
  EXPECT_TRUE(limit.IsMet(Context(3601)));
  EXPECT_FALSE(limit.IsImpossible(Context(99999), 0, nullptr));
}

TEST_F(VictoryFixture, BriefingTexts) {
  // The time limit adds its 3600 seconds to this base, so 07:05 on 3 April becomes 08:05, printed
  // as 030805APR11.
  const CTime base(2011, 4, 3, 7, 5, 0);
  CConditionEnemyNumbers enemies;
  CConditionEnemyNumbers maneuver;
  maneuver.m_maneuver = 1;
  CConditionEnemyNumbers one;
  one.m_count = 1;
  CConditionFriendlyNumbers friendly;
  friendly.m_count = 4;
  CConditionNeutralNumbers allies;
  allies.m_count = 1;
  // Without a name the sentences say "the objective"; with one they use the name instead.
  CConditionObjectiveEllipse unnamed = Objective();
  CConditionObjectiveEllipse named = Objective("Hill 204");
  named.m_maxEnemy = 2;
  named.m_minFriendly = 3;
  named.m_friendlyManeuver = 1;
  CConditionNeutralObjectiveEllipse neutral;
  neutral.m_name = "Town";
  CConditionPreventPenetrationBox line;
  CConditionPreventPenetrationBox blue;
  blue.m_name = "Line Blue";
  blue.m_count = 3;
  blue.m_maneuver = 1;
  CConditionTimeLimit limit;
  limit.m_limit = CTimeSpan(3600);

  // The loss flag selects the wording for a loss event over that for a victory event, and swap
  // tells the same condition from the opponent's side. For the time limit, swapping the loss
  // wording gives the victory sentence.
  struct Case {
    const CCondition* c;
    int loss;
    bool swap;
    const char* text;
  };
  const Case cases[] = {
      {&enemies, 0, false, "Destroy all enemy vehicles or teams.\r\n"},
      {&maneuver, 0, false, "Destroy all enemy maneuver vehicles or teams.\r\n"},
      {&one, 0, false, "Attrit the enemy to 1 enemy vehicle or team.\r\n"},
      {&enemies, 0, true, "Maintain at least one vehicle or team.\r\n"},
      {&friendly, 1, false, "Maintain at least 4 friendly vehicles or teams intact.\r\n"},
      {&friendly, 1, true, "Attrit your opponent to 4 vehicles or teams.\r\n"},
      {&allies, 1, false, "Allied forces must maintain at least 1 vehicle or team intact.\r\n"},
      {&unnamed, 0, false,
       "Eliminate all enemy vehicles or teams in the objective and occupy it with at least 1 "
       "friendly vehicle or team.\r\n"},
      {&named, 0, false,
       "Eliminate all but 2 of the enemy vehicles or teams in Hill 204 and occupy it with at "
       "least 3 friendly maneuver vehicles or teams.\r\n"},
      {&unnamed, 0, true,
       "Maintain at least one vehicle or team in the objective and prevent it from being "
       "occupied with 1 or more vehicles or teams.\r\n"},
      {&neutral, 0, false,
       "Eliminate all enemy vehicle or team in Town and occupy it with at least 1 friendly "
       "and/or allied vehicle or team.\r\n"},
      {&line, 1, false,
       "Prevent penetration of the 'No Penetration' line by 1 or more enemy vehicles or teams.\r\n"},
      {&line, 1, true,
       "Penetrate your opponent's 'No Penetration' line with at least 1 vehicle or team.\r\n"},
      {&blue, 1, false,
       "Prevent penetration of Line Blue by 3 or more enemy maneuver vehicles or teams.\r\n"},
      {&blue, 1, true, "Penetrate Line Blue with at least 3 maneuver vehicles or teams.\r\n"},
      {&limit, 0, false, "Maintain mission objectives until 030805APR11.\r\n"},
      {&limit, 1, false, "Achieve mission objectives no later than 030805APR11.\r\n"},
      {&limit, 1, true, "Maintain mission objectives until 030805APR11.\r\n"},
  };
  for (const Case& k : cases) {
    PlayEnemyInSession(k.swap);
    EXPECT_EQ(k.c->GetBriefingText(k.loss, base), k.text);
  }
}

TEST_F(VictoryFixture, StatusTexts) {
  const CTime base(2011, 4, 3, 7, 5, 0);
  // One friendly unit stands in objective A, and two enemy units stand where both the second
  // ellipse and the box lie. The counts in the sentences below come from these three units.
  Place(0, 50.0f, 50.0f);
  Place(1, 500.0f, 500.0f);
  Place(1, 510.0f, 510.0f);
  CConditionObjectiveEllipse objective = Objective("A");
  CConditionObjectiveEllipse held;
  // Top is smaller than bottom here, the reverse of the other objective, and the ellipse still
  // finds both enemy units.
  held.m_left = 400, held.m_top = 400, held.m_right = 600, held.m_bottom = 600, held.m_enemyManeuver = 1;
  CConditionEnemyNumbers enemies;
  CConditionFriendlyNumbers friendly;
  CConditionNeutralNumbers allies;
  CConditionPreventPenetrationBox box;
  box.m_left = 400, box.m_top = 600, box.m_right = 600, box.m_bottom = 400;
  CConditionTimeLimit limit;
  limit.m_limit = CTimeSpan(3600);

  struct Case {
    const CCondition* c;
    int loss;
    // Seconds since the start. It matters to the time limit rows, where 3600 against 3601 decides
    // between the two sentences.
    int64_t elapsed;
    bool swap;
    const char* text;
  };
  const Case cases[] = {
      {&objective, 0, 0, false,
       "No enemy vehicles or teams remain in the objective, A.  The objective is occupied by 1 friendly "
       "vehicle or "
       "team.\r\n"},
      // Told from the other side, the friendly units are counted first.
      {&objective, 0, 0, true,
       "1 of your vehicles or teams remain in the objective, A.  The objective is not occupied by any of "
       "your "
       "opponent's vehicles or teams.\r\n"},
      {&held, 0, 0, true,
       "None of your maneuver vehicles or teams remain in the objective.  The objective is occupied by 2 of "
       "your "
       "opponent's vehicles or teams.\r\n"},
      {&held, 0, 0, false,
       "2 enemy maneuver vehicles or teams remain in the objective.  The objective is not occupied by any "
       "friendly vehicles or teams.\r\n"},
      {&enemies, 0, 0, false, "The enemy has 2 vehicles or teams remaining.\r\n"},
      {&enemies, 0, 0, true, "You have 1 vehicle or team remaining.\r\n"},
      {&friendly, 1, 0, false, "Friendly forces have 1 vehicle or team remaining.\r\n"},
      {&friendly, 1, 0, true, "Your opponent has 2 vehicles or teams remaining.\r\n"},
      {&allies, 1, 0, false, "Allied forces have no vehicles or teams remaining.\r\n"},
      {&box, 1, 0, false, "The enemy has penetrated the 'No Penetration' line with 2 vehicles or teams.\r\n"},
      {&box, 1, 0, true,
       "Your forces have penetrated the 'No Penetration' line with no vehicles or teams.\r\n"},
      {&limit, 1, 3601, false,
       "The 'No Later Than' time of 030805APR11 elapsed without mission objectives having been "
       "achieved.\r\n"},
      {&limit, 0, 3601, false, "Mission objectives were maintained beyond 030805APR11.\r\n"},
      {&limit, 1, 3600, false, "The 'No Later Than' time of 030805APR11 has not yet elapsed.\r\n"},
      {&limit, 0, 3600, false, "Mission objectives were not maintained beyond 030805APR11.\r\n"},
  };
  for (const Case& k : cases) {
    PlayEnemyInSession(k.swap);
    EXPECT_EQ(k.c->GetStatusText(Context(k.elapsed), base, k.loss), k.text);
  }
  // The swap belongs to a session: commanding the enemy side alone does not tell the texts the other way.
  app.State().playerCommandsEnemy = true;
  // The last table row left both flags off, so the session flag is still off at this point and the
  // wording stays on the player's own side.
  EXPECT_EQ(enemies.GetStatusText(Context(), base, 0), "The enemy has 2 vehicles or teams remaining.\r\n");
}

}  // namespace
