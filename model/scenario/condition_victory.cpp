/*
 * Decides whether a mission's victory and loss conditions are met and words them for the player.
 * Each condition reads its limits through Serialize, tests them in IsMet against the unit counts
 * or elapsed time of the context, and describes them before the mission in GetBriefingText and
 * during it in GetStatusText. Side 0 is the player's own, side 1 the enemy and side 2 the allied
 * forces. IsVictoryTextSwapped turns only the wording round, so that a condition reads from the
 * opposite role; the tests do not consult it. Status and briefing texts end in a line break, so
 * they can be strung together.
 */
#include "model/scenario/condition_victory.h"

#include <algorithm>

#include "common/scenario_clock.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CConditionObjectiveEllipse, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionNeutralObjectiveEllipse, CConditionObjectiveEllipse, 1)
QOR_IMPLEMENT_SERIAL(CConditionEnemyNumbers, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionFriendlyNumbers, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionNeutralNumbers, CConditionFriendlyNumbers, 1)
QOR_IMPLEMENT_SERIAL(CConditionPreventPenetrationBox, CCondition, 1)
QOR_IMPLEMENT_SERIAL(CConditionTimeLimit, CCondition, 1)

namespace {

using qor::IsVictoryTextSwapped;

std::string Num(int n) { return std::to_string(n); }

// Without a units component a side counts as having no live units.
int LiveUnits(qor::UnitsComponent* units, int side) { return units ? units->CountLiveUnits(side) : 0; }

// "N vehicles or teams remaining.\r\n" with the count's own number.
std::string Remaining(int n, bool maneuver) {
  // Zero is worded as "no" and takes the plural: "no vehicles or teams remaining." Only 1 takes
  // the singular.
  return (n != 0 ? Num(n) : "no") + (maneuver ? " maneuver" : "") +
         (n == 1 ? " vehicle or team " : " vehicles or teams ") + "remaining.\r\n";
}

}  // namespace

// --- objective ellipse -------------------------------------------------------------

CConditionObjectiveEllipse::~CConditionObjectiveEllipse() = default;

// The order of these calls is the stored layout, with the base record first. Moving, adding or
// dropping one makes existing records read into the wrong fields.
void CConditionObjectiveEllipse::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.Short(m_left);
  ar.Short(m_top);
  ar.Short(m_right);
  ar.Short(m_bottom);
  ar.Short(m_minFriendly);
  ar.Short(m_maxEnemy);
  ar.Flag(m_friendlyManeuver);
  ar.Flag(m_enemyManeuver);
  ar.String(m_name);
}

// The stored bottom goes into the rectangle's top and the stored top into its bottom. The region
// counts of both ellipse conditions use this box, so a change here shifts them together.
CRect CConditionObjectiveEllipse::Box() const { return CRect{m_left, m_bottom, m_right, m_top}; }

// Both results are written on each call, as zero without a units component.
void CConditionObjectiveEllipse::CountInside(qor::UnitsComponent* units, int* enemy, int* friendly) const {
  *enemy = units ? units->CountUnitsInRegion(1, Box()) : 0;
  *friendly = units ? units->CountUnitsInRegion(0, Box()) : 0;
}

int CConditionObjectiveEllipse::CountOwnLive(qor::UnitsComponent* units) const { return LiveUnits(units, 0); }

// Both halves must hold. With at most 2 enemy and at least 3 friendly, counts of 2 and 3 meet it,
// while a third enemy or the loss of one friendly breaks it. A minimum of 0 asks for no occupation
// at all.
int CConditionObjectiveEllipse::IsMet(const qor::VictoryContext& context) {
  int e = 0;
  int f = 0;
  CountInside(context.units, &e, &f);
  return e <= m_maxEnemy && f >= m_minFriendly;
}

// Compares the minimum with the live units anywhere, not just those inside, since units outside
// can still move in. With a minimum of 3, two live units make it impossible and three do not. The
// text is appended to what the caller already has; a null pointer asks for the answer alone.
int CConditionObjectiveEllipse::IsImpossible(const qor::VictoryContext& context, int value,
                                             std::string* text) {
  if (CountOwnLive(context.units) >= m_minFriendly) return 0;
  if (text) *text += GetImpossibleText(context, value);
  return 1;
}

// "only" is dropped at zero: one unit gives "You only have 1 vehicle or team remaining.", none
// gives "You have 0 vehicles or teams remaining." Unlike the status texts it ends without a line
// break.
std::string CConditionObjectiveEllipse::GetImpossibleText(const qor::VictoryContext& context, int) const {
  const int n = CountOwnLive(context.units);
  return std::string("Your mission objectives can not be achieved.  You") + (n != 0 ? " only" : "") +
         " have " + Num(n) + (m_friendlyManeuver ? " maneuver" : "") +
         (n == 1 ? " vehicle or team" : " vehicles or teams") + " remaining.";
}

std::string CConditionObjectiveEllipse::GetStatusText(const qor::VictoryContext& context, CTime, int) const {
  const bool swap = IsVictoryTextSwapped();
  int e = 0;
  int f = 0;
  CountInside(context.units, &e, &f);
  // After the exchange e holds side 0 and f side 1, so "your" still means side 0, while the reader
  // now stands where the condition has its enemy.
  if (swap) std::swap(e, f);
  std::string text;
  if (e != 0) {
    text = Num(e) + (swap ? " of your" : " enemy");
  } else {
    text = swap ? "None of your" : "No enemy";
  }
  text += m_enemyManeuver ? " maneuver" : "";
  // "1 of your" needs the plural after it, so the swapped wording takes the plural for one unit
  // too; unswapped, 1 gives "1 enemy vehicle or team remains".
  text += (e != 1 || swap) ? " vehicles or teams remain" : " vehicle or team remains";
  text += " in the objective";
  if (!m_name.empty()) text += ", " + m_name;
  text += ".  The objective";
  text += f != 0 ? " is occupied by " + Num(f) : std::string(" is not occupied by any");
  text += swap ? " of your opponent's" : " friendly";
  text += (f != 1 || swap) ? " vehicles or teams.\r\n" : " vehicle or team.\r\n";
  return text;
}

// Works from the stored limits alone. Unswapped, with at most 2 enemy, at least 3 friendly and no
// name, it reads "Eliminate all but 2 of the enemy vehicles or teams in the objective and occupy
// it with at least 3 friendly vehicles or teams."
std::string CConditionObjectiveEllipse::GetBriefingText(int, CTime) const {
  const bool swap = IsVictoryTextSwapped();
  const int big = m_maxEnemy;
  const int small = m_minFriendly;
  std::string text;
  if (big != 0) {
    text = swap ? "Maintain at least " + Num(big) : "Eliminate all but " + Num(big) + " of the enemy";
  } else {
    text = swap ? "Maintain at least one" : "Eliminate all enemy";
  }
  text += m_enemyManeuver ? " maneuver" : "";
  // Singular only for the swapped wording with a limit of 0, which says "at least one".
  text += (big != 0 || !swap) ? " vehicles or teams in " : " vehicle or team in ";
  text += m_name.empty() ? "the objective" : m_name;
  // A minimum of 0 drops the occupation clause, as the test then asks for no friendly units.
  if (small != 0) {
    text += swap ? " and prevent it from being occupied with " : " and occupy it with at least ";
    text += Num(small) + (swap ? " or more " : " friendly ") + (m_friendlyManeuver ? "maneuver " : "");
    text += (small > 1 || swap) ? "vehicles or teams.\r\n" : "vehicle or team.\r\n";
  } else {
    text += ".\r\n";
  }
  return text;
}

// --- neutral objective ellipse -----------------------------------------------------

CConditionNeutralObjectiveEllipse::~CConditionNeutralObjectiveEllipse() = default;

// Friendly here means side 0 and side 2 together: 2 own and 1 allied unit inside satisfy a minimum
// of 3.
void CConditionNeutralObjectiveEllipse::CountInside(qor::UnitsComponent* units, int* enemy,
                                                    int* friendly) const {
  *enemy = units ? units->CountUnitsInRegion(1, Box()) : 0;
  *friendly = units ? units->CountUnitsInRegion(2, Box()) + units->CountUnitsInRegion(0, Box()) : 0;
}

// Has to cover the same sides as the friendly count above. With side 0 alone, the objective could
// be called impossible while allied units are still able to fill it.
int CConditionNeutralObjectiveEllipse::CountOwnLive(qor::UnitsComponent* units) const {
  return LiveUnits(units, 0) + LiveUnits(units, 2);
}

// There is one wording only, from the side of the friendly and allied forces; the swap is not
// consulted.
std::string CConditionNeutralObjectiveEllipse::GetStatusText(const qor::VictoryContext& context, CTime,
                                                             int) const {
  int e = 0;
  int f = 0;
  CountInside(context.units, &e, &f);
  std::string text = (e != 0 ? Num(e) : "No") + " enemy" + (m_enemyManeuver ? " maneuver" : "") +
                     (e == 1 ? " vehicle or team remains" : " vehicles or teams remain") +
                     " in the objective";
  if (!m_name.empty()) text += ", " + m_name;
  text += ".  The objective";
  text += f != 0 ? " is occupied by " + Num(f) : std::string(" is not occupied by any");
  text += " friendly and/or allied";
  text += f == 1 ? " vehicle or team.\r\n" : " vehicles or teams.\r\n";
  return text;
}

std::string CConditionNeutralObjectiveEllipse::GetBriefingText(int, CTime) const {
  const int big = m_maxEnemy;
  const int small = m_minFriendly;
  std::string text = big != 0 ? "Eliminate all but " + Num(big) + " of the" : std::string("Eliminate all");
  text += " enemy";
  text += m_enemyManeuver ? " maneuver" : "";
  text += big != 0 ? " vehicles or teams in " : " vehicle or team in ";
  text += m_name.empty() ? "the objective" : m_name;
  // The clause is left out for a minimum of 0, so below 2 means exactly 1 for any positive
  // minimum: "at least 1 friendly and/or allied vehicle or team."
  if (small != 0) {
    text += " and occupy it with at least " + Num(small) + " friendly and/or allied " +
            (m_friendlyManeuver ? "maneuver " : "") +
            (small < 2 ? "vehicle or team.\r\n" : "vehicles or teams.\r\n");
  } else {
    text += ".\r\n";
  }
  return text;
}

// --- numbers -----------------------------------------------------------------------

CConditionEnemyNumbers::~CConditionEnemyNumbers() = default;

// The count comes before the flag in the stored record; keep that order or existing records no
// longer load correctly.
void CConditionEnemyNumbers::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.Short(m_count);
  ar.Flag(m_maneuver);
}

// Met at the count as well as below it: with 5, five live enemy units are enough and six are not.
int CConditionEnemyNumbers::IsMet(const qor::VictoryContext& context) {
  return LiveUnits(context.units, 1) <= m_count;
}

// The swap changes the side counted along with the words, so "You have" goes with side 0 and "The
// enemy has" with side 1.
std::string CConditionEnemyNumbers::GetStatusText(const qor::VictoryContext& context, CTime, int) const {
  const bool swap = IsVictoryTextSwapped();
  const int n = LiveUnits(context.units, swap ? 0 : 1);
  return (swap ? "You have " : "The enemy has ") + Remaining(n, m_maneuver != 0);
}

// A count of 0 gets words of its own: "Destroy all enemy", or "at least one" when swapped.
std::string CConditionEnemyNumbers::GetBriefingText(int, CTime) const {
  const bool swap = IsVictoryTextSwapped();
  const int n = m_count;
  std::string text;
  if (swap) {
    text = n != 0 ? "Maintain at least " + Num(n) + " " : std::string("Maintain at least one ");
  } else {
    text = n != 0 ? "Attrit the enemy to " + Num(n) + " enemy " : std::string("Destroy all enemy ");
  }
  text += m_maneuver ? "maneuver " : "";
  // The swapped wording is singular for 0 as well as 1, since 0 was written as "one" above.
  text += (n == 1 || (swap && n < 2)) ? "vehicle or team.\r\n" : "vehicles or teams.\r\n";
  return text;
}

CConditionFriendlyNumbers::~CConditionFriendlyNumbers() = default;

void CConditionFriendlyNumbers::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.Short(m_count);
  ar.Flag(m_maneuver);
}

// Strictly fewer, which fits the briefing's "at least": with 5, four live units meet the condition
// and five do not. A count of 0 cannot be met, as no side has fewer than no units.
int CConditionFriendlyNumbers::IsMet(const qor::VictoryContext& context) {
  return LiveUnits(context.units, 0) < m_count;
}

std::string CConditionFriendlyNumbers::GetStatusText(const qor::VictoryContext& context, CTime, int) const {
  const bool swap = IsVictoryTextSwapped();
  const int n = LiveUnits(context.units, swap ? 1 : 0);
  return (swap ? "Your opponent has " : "Friendly forces have ") + Remaining(n, m_maneuver != 0);
}

// The unswapped wording asks the reader to keep units and so ends in "intact"; the swapped one
// asks for their destruction, with "all" in place of a count of 0.
std::string CConditionFriendlyNumbers::GetBriefingText(int, CTime) const {
  const bool swap = IsVictoryTextSwapped();
  const int n = m_count;
  std::string text;
  if (!swap) {
    text = "Maintain at least " + Num(n) + " friendly ";
  } else {
    text = n != 0 ? "Attrit your opponent to " + Num(n) + " " : std::string("Destroy all opponent ");
  }
  text += m_maneuver ? "maneuver " : "";
  text += n == 1 ? "vehicle or team" : "vehicles or teams";
  text += swap ? ".\r\n" : " intact.\r\n";
  return text;
}

CConditionNeutralNumbers::~CConditionNeutralNumbers() = default;

// The same strict comparison as for friendly forces, made on side 2 alone; own units do not make
// up for allied losses.
int CConditionNeutralNumbers::IsMet(const qor::VictoryContext& context) {
  return LiveUnits(context.units, 2) < m_count;
}

// "Allied forces" names the side outright, so the text needs no swapped form.
std::string CConditionNeutralNumbers::GetStatusText(const qor::VictoryContext& context, CTime, int) const {
  return "Allied forces have " + Remaining(LiveUnits(context.units, 2), m_maneuver != 0);
}

std::string CConditionNeutralNumbers::GetBriefingText(int, CTime) const {
  return "Allied forces must maintain at least " + Num(m_count) + (m_maneuver ? " maneuver" : "") +
         (m_count == 1 ? " vehicle or team" : " vehicles or teams") + " intact.\r\n";
}

// --- penetration box ---------------------------------------------------------------

CConditionPreventPenetrationBox::~CConditionPreventPenetrationBox() = default;

// The corners come in the same order as in the ellipse record, but a single count and flag follow
// them before the name.
void CConditionPreventPenetrationBox::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.Short(m_left);
  ar.Short(m_top);
  ar.Short(m_right);
  ar.Short(m_bottom);
  ar.Short(m_count);
  ar.Flag(m_maneuver);
  ar.String(m_name);
}

// Without a units component the condition is not met.
int CConditionPreventPenetrationBox::IsMet(const qor::VictoryContext& context) {
  // More than the count, not the count or more.
  return context.units && context.units->CountUnitsInRect(1, Box()) > m_count;
}

// Looks at all live enemy units, since those outside the box may still reach it. The text is
// appended, and may be null when only the answer is wanted.
int CConditionPreventPenetrationBox::IsImpossible(const qor::VictoryContext& context, int value,
                                                  std::string* text) {
  if (LiveUnits(context.units, 1) >= m_count) return 0;
  if (text) *text += GetImpossibleText(context, value);
  return 1;
}

// The condition describes an enemy success, so its becoming impossible is announced as the
// player's win.
std::string CConditionPreventPenetrationBox::GetImpossibleText(const qor::VictoryContext& context,
                                                               int) const {
  const int n = LiveUnits(context.units, 1);
  return std::string("You have won because the enemy can no longer achieve his victory conditions.  He") +
         (n != 0 ? " only" : "") + " has " + Num(n) + (m_maneuver ? " maneuver" : "") +
         (n == 1 ? " vehicle or team" : " vehicles or teams") + " remaining.";
}

// The swap picks the side counted in the box, so the count matches the forces named in the
// sentence. A box without a name is called the 'No Penetration' line.
std::string CConditionPreventPenetrationBox::GetStatusText(const qor::VictoryContext& context, CTime,
                                                           int) const {
  const bool swap = IsVictoryTextSwapped();
  const int n = context.units ? context.units->CountUnitsInRect(swap ? 0 : 1, Box()) : 0;
  return std::string(swap ? "Your forces have penetrated " : "The enemy has penetrated ") +
         (m_name.empty() ? "the 'No Penetration' line" : m_name) + " with " + (n != 0 ? Num(n) : "no") +
         (m_maneuver ? " maneuver" : "") + (n == 1 ? " vehicle or team.\r\n" : " vehicles or teams.\r\n");
}

std::string CConditionPreventPenetrationBox::GetBriefingText(int, CTime) const {
  const bool swap = IsVictoryTextSwapped();
  std::string text = swap ? "Penetrate " : "Prevent penetration of ";
  if (!m_name.empty()) {
    text += m_name;
  } else {
    text += swap ? "your opponent's 'No Penetration' line" : "the 'No Penetration' line";
  }
  text += swap ? " with at least " + Num(m_count) + " " : " by " + Num(m_count) + " or more enemy ";
  text += m_maneuver ? "maneuver " : "";
  // Only the swapped "at least" wording can be singular; "or more" keeps the plural even for 1.
  text += (swap && m_count <= 1) ? "vehicle or team.\r\n" : "vehicles or teams.\r\n";
  return text;
}

// --- time limit --------------------------------------------------------------------

CConditionTimeLimit::~CConditionTimeLimit() = default;

// Only the span is stored. The clock time shown to the player is worked out from the base time
// given to the text functions.
void CConditionTimeLimit::Serialize(CArchive& ar) {
  CCondition::Serialize(ar);
  ar.Span(m_limit);
}

int CConditionTimeLimit::IsMet(const qor::VictoryContext& context) {
  // Strictly beyond: at the limit itself the mission is still running.
  return context.elapsed > m_limit;
}

// The deadline is the base time plus the limit: a start at 06:00 with two hours gives 08:00. The
// wording depends on exactly one of loss event and swap being set: then the text says "no later
// than", and with both or neither it says "until".
std::string CConditionTimeLimit::GetBriefingText(int lossEvent, CTime baseTime) const {
  const std::string t = FormatDateTimeGroup(baseTime + m_limit);
  const bool reading = (lossEvent != 0) != IsVictoryTextSwapped();
  return reading ? "Achieve mission objectives no later than " + t + ".\r\n"
                 : "Maintain mission objectives until " + t + ".\r\n";
}

// Uses the same choice of wording as the briefing and the same strict comparison as IsMet. At
// exactly the limit it therefore still reports the time as not elapsed, in step with the test.
std::string CConditionTimeLimit::GetStatusText(const qor::VictoryContext& context, CTime baseTime,
                                               int lossEvent) const {
  const std::string t = FormatDateTimeGroup(baseTime + m_limit);
  const bool reading = (lossEvent != 0) != IsVictoryTextSwapped();
  if (context.elapsed > m_limit) {
    return reading ? "The 'No Later Than' time of " + t +
                         " elapsed without mission objectives having been achieved.\r\n"
                   : "Mission objectives were maintained beyond " + t + ".\r\n";
  }
  return reading ? "The 'No Later Than' time of " + t + " has not yet elapsed.\r\n"
                 : "Mission objectives were not maintained beyond " + t + ".\r\n";
}
