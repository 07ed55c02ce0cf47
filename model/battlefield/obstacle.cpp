/*
 * Models obstacles that block movement on the map: rotated rectangles crossed by breach lanes, and
 * round chemical areas. A blocking query tests the shape first, and for rectangles a lane then
 * lifts the block. The enemy kinds also hold contacts, which decide the answer when only the
 * friendly side's knowledge is asked for. One time field serves as a crater's firing time or a
 * chemical area's expiry, and TimerUpdate sets it to zero once the clock reaches it.
 */
#include "model/battlefield/obstacle.h"

#include <algorithm>
#include <cmath>

#include "common/app_services.h"
#include "common/geometry.h"
#include "common/random.h"
#include "display/sprite.h"
#include "model/battlefield/breach.h"
#include "model/battlefield/contact.h"
#include "model/battlefield/game_map.h"

QOR_IMPLEMENT_SERIAL(CObstacle, CObject, 1)
QOR_IMPLEMENT_SERIAL(CEnemyObstacle, CObstacle, 1)
QOR_IMPLEMENT_SERIAL(CChem, CObstacle, 1)
QOR_IMPLEMENT_SERIAL(CEnemyChem, CChem, 1)

namespace {

std::string TypeName(int type) {
  switch (type) {
    case CObstacle::kMineField: return "Mine Field";
    case CObstacle::kTankDitch: return "Tank Ditch";
    case CObstacle::kRoadCrater: return "Road Crater";
    case CObstacle::kWire: return "Wire";
    default: return {};
  }
}

// Contacts near enough to a point for the friendly side to know it blocked.
constexpr float kContactRange = 40.0f;

// Keeps a moved position on the map: never below 0, and not beyond the
// map's extent when it has one.
void ClampOntoMap(float* x, float* y, CQorGameMap* map) {
  if (*x < 0.0f) *x = 0.0f;
  if (*y < 0.0f) *y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  if (map != nullptr && map->GetMapExtent(&w, &h)) {
    if (*x > w) *x = w;
    if (*y > h) *y = h;
  }
}

}  // namespace

// --- CObstacle ----------------------------------------------------------------------

CObstacle::CObstacle() : m_breaches(std::make_unique<CBreachArray>()) {}

CObstacle::CObstacle(float x, float y, int attitude, int width, int length, int density, int type,
                     CTimeSpan time, CQorGameMap* map)
    : m_x(x),
      m_y(y),
      m_attitude(attitude),
      m_width(width),
      m_length(length),
      m_density(density),
      m_type(type),
      m_time(time),
      m_breaches(std::make_unique<CBreachArray>()) {
  // Runs in the body, when all the fields and the breach array are already set.
  CreateMarkers(map, 0);
}

CObstacle::~CObstacle() = default;

// The order of these calls is the stored layout, so reading and writing share one sequence. The
// markers are not part of it.
void CObstacle::Serialize(CArchive& ar) {
  ar.Float(m_x);
  ar.Float(m_y);
  ar.Short(m_attitude);
  ar.Short(m_width);
  ar.Short(m_length);
  ar.Short(m_density);
  ar.Short(m_type);
  ar.Span(m_time);
  ar.Flag(m_fired);
  if (ar.IsStoring()) {
    ar.SerializeInline(*m_breaches);
  } else {
    // Lanes are read into a fresh array, so they never mix with those already held, and the old
    // array stays until the read is complete.
    auto lanes = std::make_unique<CBreachArray>();
    ar.SerializeInline(*lanes);
    m_breaches = std::move(lanes);
  }
}

// Swaps in an empty array rather than null, because the lookups dereference m_breaches unchecked.
// Pointers into the old array end here.
void CObstacle::ClearBreaches() { m_breaches = std::make_unique<CBreachArray>(); }

void CObstacle::Reset() {
  ClearBreaches();
  // A quarter turn, with 6400 mils to the full circle. Position, size, density and type are kept.
  m_attitude = 1600;
  m_fired = false;
  m_time = CTimeSpan();
}

void CObstacle::GetPosition(float* x, float* y, bool) const {
  *x = m_x;
  *y = m_y;
}

// Turns the offset from the centre into the obstacle's own axes, then compares it with half the
// length and half the width, edges included. With length 100, width 20 and attitude 1600, the
// offset (40, 5) gives 40 along and 5 across, so it is inside; at attitude 0 it gives 5 along and
// 40 across, so it is outside.
bool CObstacle::InFootprint(float x, float y) const {
  const float dx = x - m_x;
  const float dy = y - m_y;
  const float theta = qor::MilsToRadians(float(m_attitude));
  const float s = std::sin(theta);
  const float c = std::cos(theta);
  return std::fabs(dx * s + dy * c) <= float(m_length) / 2.0f &&
         std::fabs(dx * c - dy * s) <= float(m_width) / 2.0f;
}

int CObstacle::IsBlockedAt(float x, float y, CQorGameMap*, bool) const {
  if (!InFootprint(x, y)) return 0;
  return m_breaches->FindBreachAt(x, y) >= 0 ? 0 : 1;
}

// Returns a lane's index, kHitBody or kNotSet. The footprint goes first, so a point on a lane
// names that lane even where the marker covers it; the marker is tried only for points outside the
// footprint.
int CObstacle::HitTest(float x, float y, CQorGameMap* map, bool footprintOnly) const {
  if (InFootprint(x, y)) {
    const int lane = m_breaches->FindBreachAt(x, y);
    return lane == qor::kNotSet ? kHitBody : lane;
  }
  if (footprintOnly || map == nullptr || !m_markerValid || !m_marker) return qor::kNotSet;
  int px = 0;
  int py = 0;
  if (map->GetElevationMap() != nullptr) {
    map->MapToView(x, y, &px, &py);
  } else {
    // Without an elevation map to convert positions, x and y are taken as map-bitmap pixels.
    map->MapPixelToView(qor::TruncToInt(x), qor::TruncToInt(y), &px, &py);
  }
  return m_marker->HitTest(px, py) ? kHitBody : qor::kNotSet;
}

void CObstacle::MoveTo(float x, float y, CQorGameMap* map) {
  ClampOntoMap(&x, &y, map);
  m_x = x;
  m_y = y;
  // Lanes are looked up by map position, so those cut at the old place are dropped.
  ClearBreaches();
}

void CObstacle::TimerUpdate(CTimeSpan clock) {
  if (m_type != kRoadCrater) return;
  if (clock >= m_time) {
    // Every later clock is past 0 too: once blown, a crater stays blown.
    m_time = CTimeSpan();
    m_fired = true;
  } else {
    // A crater whose time is set later than the clock, as EditProperties can do, counts as not
    // fired again.
    m_fired = false;
  }
}

void CObstacle::GetTypeName(std::string* name) const { *name = TypeName(GetType()); }

// Turns any kind into a mine field, so the tests on the old type and on the lanes must come before
// both are overwritten. Breached wire of density 81 with 30 added becomes 81 / 2 = 40, then 70;
// unbreached it would reach the cap of 100. The attitude passed in is used only for a road crater.
void CObstacle::Reinforce(int width, int length, int densityAdded, int attitude, int, int, CQorGameMap* map) {
  if (m_type == kRoadCrater) m_attitude = attitude;
  m_width = width;
  m_length = length;
  // A breached obstacle of another kind keeps only half its strength.
  if (m_type != kMineField && !m_breaches->IsEmpty()) m_density /= 2;
  m_density = std::min(m_density + densityAdded, 100);
  m_type = kMineField;
  m_time = CTimeSpan();
  ClearBreaches();
  CreateMarkers(map, 0);
}

int CObstacle::EditProperties(bool useRemembered) {
  qor::obstacle_properties::Values values;
  values.type = m_type;
  values.width = m_width;
  values.length = m_length;
  values.density = m_density;
  values.several = false;
  qor::ObstacleDialogMemory& memory = qor::App().State().obstacleDialog;
  if (useRemembered) {
    values.attitude = memory.attitude;
    values.days = memory.days;
    values.hours = memory.hours;
    values.minutes = memory.minutes;
    values.seconds = memory.seconds;
  } else {
    values.attitude = m_attitude;
    values.days = static_cast<int>(m_time.GetDays());
    values.hours = m_time.GetHours();
    values.minutes = m_time.GetMinutes();
    values.seconds = m_time.GetSeconds();
  }
  // A cancel returns before the obstacle or the remembered values are touched.
  if (!qor::obstacle_properties::Ask(&values)) return 0;
  m_attitude = values.attitude;
  m_time = CTimeSpan(values.TotalSeconds());
  // Updated before StoreViewSettings, and also when the dialog opened with the obstacle's own
  // values.
  memory = {values.attitude, values.days, values.hours, values.minutes, values.seconds};
  qor::App().StoreViewSettings();
  return 1;
}

// --- CEnemyObstacle --------------------------------------------------------------------

CEnemyObstacle::CEnemyObstacle(float x, float y, int attitude, int width, int length, int density, int type,
                               CTimeSpan time, const CContactArray* contacts, CQorGameMap* map) {
  m_x = x;
  m_y = y;
  m_attitude = attitude;
  m_width = width;
  m_length = length;
  m_density = density;
  m_type = type;
  m_time = time;
  // Contacts are copied before the markers are made, so they are in place for that step.
  CopyContacts(contacts);
  CreateMarkers(map, 0);
}

int CEnemyObstacle::IsBlockedAt(float x, float y, CQorGameMap*, bool knownOnly) const {
  // An open lane wins over contacts: a point on it is not blocked, however near a contact lies.
  if (!InFootprint(x, y) || m_breaches->FindBreachAt(x, y) >= 0) return 0;
  if (!knownOnly) return 1;
  return m_contacts->AnyWithin(x, y, kContactRange) ? 1 : 0;
}

// --- CChem ----------------------------------------------------------------------------

CChem::CChem() { m_type = kChemical; }

CChem::CChem(float x, float y, int radius, int density, CTimeSpan time) {
  m_x = x;
  m_y = y;
  // The radius is kept in m_width, which IsBlockedAt compares with the distance from the centre.
  m_width = radius;
  m_density = density;
  m_type = kChemical;
  m_time = time;
}

int CChem::IsBlockedAt(float x, float y, CQorGameMap*, bool) const {
  // The rim itself is outside: with radius 50, a point exactly 50 away is not blocked. Lanes play
  // no part.
  return qor::Distance(m_x, m_y, x, y) < float(m_width) ? 1 : 0;
}

void CChem::Draw(CQorGameMap* map) {
  // A time of zero marks an area that has run out, as TimerUpdate leaves it, so nothing is drawn.
  if (m_time.GetTotalSeconds() != 0) CObstacle::Draw(map);
}

void CChem::TimerUpdate(CTimeSpan clock) {
  if (m_type == kChemical && clock >= m_time) m_time = CTimeSpan();
}

void CChem::AddContamination(int, int densityAdded, int seconds, CQorGameMap* map) {
  m_density = std::min(m_density + densityAdded, 1000);
  m_type = kChemical;
  const CTimeSpan expiry = qor::App().GetElapsedGameTime() + CTimeSpan(seconds);
  // The expiry only moves later. At clock 600 with 300 seconds added it is 900: a stored 700
  // becomes 900, a stored 1200 stays.
  if (expiry > m_time) m_time = expiry;
  CreateMarkers(map, 0);
}

// The chance grows with density, count and detection value. Density 250 gives 25, a count of 4
// makes it 100, and nbcDetect 3 yields 3 / 15 * 100 = 20. A result that truncates to 0 returns
// false without rolling.
bool CChem::DetectionRoll(int count, float nbcDetect) const {
  int64_t d = qor::Round(double(m_density) / 10.0);
  if (count > 1) d *= count;
  const int p = qor::TruncToInt(double(nbcDetect) / 15.0 * double(d));
  if (p == 0) return false;
  return PercentRoll(p);
}

// Density 340 gives level 3, and the cap of 1000 in AddContamination gives 10.
int CChem::GetDensityLevel() const { return qor::Round(double(m_density) / 100.0); }

// --- CEnemyChem -----------------------------------------------------------------------

CEnemyChem::CEnemyChem(float x, float y, int radius, int density, CTimeSpan time,
                       const CContactArray* contacts)
    : KnownByContacts(x, y, radius, density, time) {
  CopyContacts(contacts);
}

// A known-only query skips the area's radius, unlike the enemy obstacle's footprint test: with
// radius 50, a point 70 from the centre is still blocked if a contact lies 30 away.
int CEnemyChem::IsBlockedAt(float x, float y, CQorGameMap* map, bool knownOnly) const {
  if (!knownOnly) return CChem::IsBlockedAt(x, y, map, false);
  // What the friendly side knows is only where it met the area.
  return m_contacts->AnyWithin(x, y, kContactRange) ? 1 : 0;
}

void CEnemyChem::AddContact(float x, float y, CQorGameMap* map) {
  m_contacts->Add(std::make_unique<CContact>(x, y));
  // Markers are made again after the contact is added, so that it is among those they are made
  // with.
  CreateMarkers(map, 0);
}

namespace qor::obstacle_properties {

bool Ask(Values* values) {
  PropertyDialogRequest request;
  request.caption = kCaption;
  auto add = [&request](const char* name, int value, bool enabled, int minimum, int maximum) {
    request.fields.push_back({name, std::to_string(value), enabled, true, minimum, maximum});
  };
  // The obstacle takes only its attitude and time to fire from the dialog, so
  // the other fields are shown for reference and not offered for editing.
  const bool timed = !values->several && values->type == CObstacle::kRoadCrater;
  add(kAttitudeField, values->attitude, true, 0, 6400);
  // Days stop where the time to fire still fits the stored 32-bit seconds.
  add(kDaysField, values->days, timed, 0, 24854);
  // At these maxima 24854 days come to 2147471999 seconds, just under the 32-bit limit of
  // 2147483647; one more day would pass it.
  add(kHoursField, values->hours, timed, 0, 23);
  add(kMinutesField, values->minutes, timed, 0, 59);
  add(kSecondsField, values->seconds, timed, 0, 59);
  add(kLengthField, values->length, false, 1, 32767);
  add(kWidthField, values->width, false, 1, 32767);
  add(kDensityField, values->density, false, 1, 100);
  request.fields.push_back({kTypeField, values->several ? std::string() : TypeName(values->type), false});
  // The values are written back only past this point, so a cancel leaves the caller's struct as it
  // was.
  if (!App().PropertyDialog(request)) return false;
  values->attitude = request.IntegerValue(kAttitudeField, values->attitude);
  values->days = request.IntegerValue(kDaysField, values->days);
  values->hours = request.IntegerValue(kHoursField, values->hours);
  values->minutes = request.IntegerValue(kMinutesField, values->minutes);
  values->seconds = request.IntegerValue(kSecondsField, values->seconds);
  return true;
}

}  // namespace qor::obstacle_properties
