/*
 * Carries artillery fire from the planned order to the splash, with one class serving as order,
 * round in the air and weapon burst. MakeInFlight scatters the aim point and stores the splash
 * time; UpdateInFlight then waits for that time and uses m_count as a pass counter that triggers
 * the effects once and ends the round. The draw methods depend on the same counter, since it
 * selects the burst picture. Effects and pictures are looked up by ammunition index in the
 * database, while the log shows the round type that was ordered.
 */
#include "model/battlefield/fire_mission.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/app_services.h"
#include "common/geometry.h"
#include "common/random.h"
#include "display/dc.h"
#include "display/sprite.h"
#include "model/battlefield/elevation_map.h"
#include "model/battlefield/game_map.h"
#include "model/battlefield/map_marker.h"
#include "model/equipment/if_ammo.h"
#include "model/equipment/piece_array.h"
#include "model/equipment/piece_sprite.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/sound_manager.h"
#include "model/equipment/weapon.h"
#include "model/equipment/weapon_capability.h"
#include "model/scenario/document_services.h"
#include "model/units/units_component.h"

QOR_IMPLEMENT_SERIAL(CFireMission, CObject, 1)
QOR_IMPLEMENT_SERIAL(CFireMissionArray, CObject, 1)

CFireMission::CFireMission() = default;

// The sheaf goes into m_sheafOrSide, the field in which a round from MakeInFlight keeps its side;
// which meaning applies depends on how the object was made.
CFireMission::CFireMission(float targetX, float targetY, int roundType, int ammoIndex, CTimeSpan startTime,
                           CTimeSpan missionTime, int count, int sheaf, int attitude, int methodOfControl,
                           int orderCode, std::string label)
    : m_targetX(targetX),
      m_targetY(targetY),
      m_roundType(roundType),
      m_ammoIndex(ammoIndex),
      m_startTime(startTime),
      m_missionTime(missionTime),
      m_count(count),
      m_sheafOrSide(sheaf),
      m_attitude(attitude),
      m_orderCode(orderCode),
      m_methodOfControl(methodOfControl),
      m_label(std::move(label)) {}

// The marker is deliberately absent from this list: a sprite belongs to one mission, and the draw
// methods build one when needed. A new data field has to be added here by hand, or copies lose it.
CFireMission::CFireMission(const CFireMission& other)
    : CObject(other),
      m_targetX(other.m_targetX),
      m_targetY(other.m_targetY),
      m_roundType(other.m_roundType),
      m_ammoIndex(other.m_ammoIndex),
      m_startTime(other.m_startTime),
      m_missionTime(other.m_missionTime),
      m_count(other.m_count),
      m_sheafOrSide(other.m_sheafOrSide),
      m_attitude(other.m_attitude),
      m_orderCode(other.m_orderCode),
      m_methodOfControl(other.m_methodOfControl),
      m_label(other.m_label) {}

CFireMission::~CFireMission() = default;

// The call order is the stored layout for both directions. The marker is left out because it can
// be rebuilt from the ammunition index and m_count.
void CFireMission::Serialize(CArchive& ar) {
  ar.Float(m_targetX);
  ar.Float(m_targetY);
  ar.Short(m_roundType);
  ar.Short(m_ammoIndex);
  ar.Span(m_startTime);
  ar.Span(m_missionTime);
  ar.Short(m_count);
  ar.Short(m_sheafOrSide);
  ar.Short(m_attitude);
  ar.Short(m_orderCode);
  ar.Short(m_methodOfControl);
  ar.String(m_label);
}

CFireMissionArray::CFireMissionArray(const CFireMissionArray& other)
    : CObject(other), qor::ObArray<CFireMission>() {
  // Copies the missions themselves, not just the pointers, and keeps null entries so that indexes
  // in the copy match the source.
  for (const auto& m : other) Add(m ? std::make_unique<CFireMission>(*m) : nullptr);
}

std::unique_ptr<CFireMission> CFireMission::MakeInFlight(float targetX, float targetY, int attitude,
                                                         int ammoIndex, int roundType, CTimeSpan splashTime,
                                                         int side, float accuracy) {
  auto round = std::make_unique<CFireMission>();
  // Accuracy divides the scatter, so a higher value means a tighter fall of shot; zero or less
  // counts as 1, which also avoids dividing by zero. With accuracy 2, a roll of 0.9 shifts the
  // point by (9 - 5) / 2 = 2.
  const double a = accuracy > 0.0f ? accuracy : 1.0;
  // x is dispersed before y: the order of the rolls is part of a replay.
  const double dx = (Random01() * 10.0 - 5.0) / a;
  const double dy = (Random01() * 10.0 - 5.0) / a;
  round->m_targetX = static_cast<float>(targetX + dx);
  round->m_targetY = static_cast<float>(targetY + dy);
  round->m_attitude = attitude;
  round->m_ammoIndex = ammoIndex;
  round->m_roundType = roundType;
  // For a round in flight the mission time is the moment of splash, which UpdateInFlight compares
  // with the current time.
  round->m_missionTime = splashTime;
  round->m_sheafOrSide = side;
  return round;
}

// Builds a burst that has already happened. Without a weapon, a burst capability or a picture it
// still returns a valid object, merely with no marker.
std::unique_ptr<CFireMission> CFireMission::MakeBurst(float x, float y, const CWeapon* weapon,
                                                      CQorDatabase* db, CTimeSpan created) {
  auto burst = std::make_unique<CFireMission>();
  burst->m_targetX = x;
  burst->m_targetY = y;
  burst->m_roundType = -99;
  burst->m_ammoIndex = -99;
  burst->m_attitude = -99;
  burst->m_missionTime = created;
  // Starting at 1 means a later UpdateInFlight step goes to 2 and so skips the ammunition effects,
  // which run at exactly 1. It also makes the cell formula below give the named cell itself.
  burst->m_count = 1;
  if (weapon == nullptr) return burst;
  const CWCapBurstRadius* cap = nullptr;
  for (const auto& c : weapon->m_capabilities) {
    // The type bit is what makes the static_cast valid, so it must be tested first. The first
    // matching capability wins.
    if (c && c->GetTypeBit() == CWCapBurstRadius::kTypeBit) {
      cap = static_cast<const CWCapBurstRadius*>(c.get());
      break;
    }
  }
  if (cap == nullptr) return burst;
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayArtillerySound(cap->m_impactSound);
  if (db != nullptr && db->GetPieceList() != nullptr) {
    const CPieceArray& pieces = *db->GetPieceList();
    int cell = 0;
    const int index = pieces.FindPieceInLists(cap->m_burstGraphic, &cell);
    if (index >= 0 && cell >= 0) {
      burst->m_marker = qor::MakePieceSprite(pieces.GetPiece(index), cell + burst->m_count - 1);
      burst->m_markerValid = burst->m_marker != nullptr;
    }
  }
  return burst;
}

// Returns true while the round should stay and false when it is finished or cannot be processed.
// *changed is set at the splash and at the end, not on the passes between.
bool CFireMission::UpdateInFlight(CTimeSpan now, CQorGameMap* map, CQorDatabase* db,
                                  qor::UnitsComponent* units, bool* changed) {
  *changed = false;
  if (db == nullptr || units == nullptr || db->GetVehicleList() == nullptr) return false;
  // Before the splash time nothing is counted, so m_count stays at its starting value while the
  // round is in the air.
  if (now < m_missionTime) return true;
  ++m_count;
  // Advances an existing picture in step with m_count; a marker created later gets the same offset
  // from CreateMarker.
  if (HasValidMarker()) ++m_marker->m_frame;
  // Counting from 0, the passes with counts 1, 2 and 3 keep the round, and the fourth removes it.
  if (m_count > 3) {
    *changed = true;
    return false;
  }
  // Counts 2 and 3 only animate the burst. Without this exit the effects below would be applied
  // again on each pass.
  if (m_count != 1) return true;

  *changed = true;
  const CIFAmmo* ammo = db->GetIFAmmo(m_ammoIndex);
  // Unknown ammunition ends the round at its splash, with *changed already true.
  if (ammo == nullptr) return false;
  if (CSoundManager* sounds = qor::GetSoundManager()) sounds->PlayArtillerySound(ammo->m_impactSound);
  // The ammunition's own type decides the effects, not the type ordered.
  const int type = ammo->m_munitionType;
  constexpr int kBlast = qor::kMunitionHE | qor::kMunitionHERAP | qor::kMunitionDPICM |
                         qor::kMunitionBBDPICM | qor::kMunitionNuclear;
  if (type & kBlast) units->ApplyRoundEffect(*this, db, map, now);
  if (type & qor::kMunitionPGM) units->ApplyRoundEffect(*this, db, map, now);
  // Without an open document the round splashes without its lasting effects.
  qor::DocumentServices* doc = qor::HasApp() ? qor::App().GetDocumentServices() : nullptr;
  if (doc != nullptr) {
    // These are separate bit tests rather than a chain of else branches, so ammunition with
    // several of the bits leaves each of the matching effects.
    if (type & qor::kMunitionSmoke) doc->AddSmokeFromRound(*this);
    if (type & qor::kMunitionIllum) doc->AddIllumFromRound(*this);
    if (type & qor::kMunitionFASCAM) doc->LayFascamMinefield(*this);
    if (type & qor::kMunitionChemical) doc->LayChemicalArea(*this);
  }
  return true;
}

bool CFireMission::CreateMarker(CQorDatabase* db, int kind) {
  // Clearing first means a failed call leaves no marker instead of an outdated one.
  m_marker.reset();
  m_markerValid = false;
  if (db == nullptr) return false;
  const CIFAmmo* ammo = db->GetIFAmmo(m_ammoIndex);
  // The ammunition must exist even for the two planned markers, although their picture does not
  // depend on it.
  if (ammo == nullptr) return false;
  if (kind == qor::kMarkerNext || kind == qor::kMarkerPlanned) {
    const CPieceArray* pieces = qor::GetMarkerPieces();
    if (pieces == nullptr) return false;
    // Planned markers come from the shared marker pieces, whereas the splash picture below comes
    // from the database's own piece list.
    m_marker =
        qor::MakeCellSprite(*pieces, kind == qor::kMarkerNext ? "Fire Mission Red" : "Fire Mission Grey");
  } else if (kind == qor::kMarkerSplash) {
    const CPieceArray* pieces = db->GetPieceList();
    if (pieces == nullptr) return false;
    int cell = 0;
    const int index = pieces->FindPieceInLists(ammo->m_burstGraphic, &cell);
    if (index < 0 || cell < 0) return false;
    // A round still in the air (count 0) shows the frame before the named one.
    m_marker = qor::MakePieceSprite(pieces->GetPiece(index), cell + m_count - 1);
  }
  m_markerValid = m_marker != nullptr;
  return m_markerValid;
}

void CFireMission::DrawPlanned(float unitX, float unitY, CQorGameMap* map, CQorDatabase* db, bool next) {
  if (map == nullptr) return;
  int ux = 0;
  int uy = 0;
  int tx = 0;
  int ty = 0;
  if (!map->MapToView(unitX, unitY, &ux, &uy) || !map->MapToView(m_targetX, m_targetY, &tx, &ty)) return;
  const int w = map->GetViewWidth();
  const int h = map->GetViewHeight();
  // Tests the box around the line, not its end points, so a line crossing the view is drawn even
  // when both ends lie outside. With a width of 800, ends at -50 and 900 pass.
  const bool meetsX = std::max(ux, tx) >= 0 && std::min(ux, tx) <= w;
  const bool meetsY = std::max(uy, ty) >= 0 && std::min(uy, ty) <= h;
  if (meetsX && meetsY) {
    if (CDC* dc = map->GetBackBufferDC()) {
      const int pens[2] = {next ? CQorGameMap::kPenHeavyRed : CQorGameMap::kPenHeavyBlack,
                           next ? CQorGameMap::kPenLightRed : CQorGameMap::kPenLightGrey};
      CPen* old = nullptr;
      for (int i = 0; i < 2; ++i) {
        CPen* previous = dc->SelectObject(map->GetPen(pens[i]));
        // SelectObject returns the pen it replaces. Only the first one is the context's original;
        // the second would be our own heavy pen. The original must be back in place before the
        // context is released.
        if (i == 0) old = previous;
        // Both passes follow the same path, heavy pen first, so the light pen stays visible on top
        // of it.
        dc->MoveTo(ux, uy);
        dc->LineTo(tx, ty);
      }
      dc->SelectObject(old);
      map->ReleaseBackBufferDC(dc);
    }
  }
  // The marker is rebuilt on each call because the mission may have changed between next and
  // planned since the last drawing.
  if (CreateMarker(db, next ? qor::kMarkerNext : qor::kMarkerPlanned))
    qor::DrawMarkerAtMapPoint(*m_marker, m_targetX, m_targetY, map);
}

void CFireMission::DrawInFlight(CQorGameMap* map, CQorDatabase* db) {
  if (map == nullptr || m_count == 0) return;
  // Creates the splash picture at the first drawing after impact and then keeps it, so that
  // UpdateInFlight can advance its frame.
  if (!HasValidMarker() && !CreateMarker(db, qor::kMarkerSplash)) return;
  qor::DrawMarkerAtMapPoint(*m_marker, m_targetX, m_targetY, map);
}

// Names are padded to eight characters for the log columns. The whole value must match, so a
// combination of munition bits gives an empty name.
std::string CFireMission::GetRoundName() const {
  switch (m_roundType) {
    case qor::kMunitionHE: return "HE      ";
    case qor::kMunitionHERAP: return "HERAP   ";
    case qor::kMunitionDPICM: return "DPICM   ";
    case qor::kMunitionBBDPICM: return "BBDPICM ";
    case qor::kMunitionSmoke: return "Smoke   ";
    case qor::kMunitionChemical: return "Chemical";
    case qor::kMunitionNuclear: return "Nuclear ";
    case qor::kMunitionIllum: return "Illum   ";
    case qor::kMunitionFASCAM: return "FASCAM  ";
    case qor::kMunitionPGM: return "PGM     ";
    default: return "";
  }
}

// Adds one entry to both lists together, so a line and its map point share an index as long as the
// lists start at equal length.
void CFireMission::AppendLogLine(CQorGameMap* map, std::vector<std::string>& lines,
                                 std::vector<qor::FireLogPoint>& points) const {
  std::string line = m_count <= 0 ? "In the air..." : "Splash!";
  // Pads the status to a fixed width: "Splash!" has 7 characters and receives 13 spaces.
  line.resize(20, ' ');
  line += '\t';
  const CElevationMap* emp = map ? map->GetElevationMap() : nullptr;
  // Without an elevation map the grid column stays empty, but its tab is still written so the
  // later columns keep their places.
  if (emp != nullptr) line += emp->GridReferenceText(m_targetX, m_targetY);
  line += '\t';
  const std::string name = GetRoundName();
  line += name + "\t";
  // The space in the pattern separates HE from HERAP; only the former gets the extra tab.
  if (name.rfind("HE ", 0) == 0) line += '\t';
  line += m_missionTime.Format("%D, %H:%M:%S");
  lines.push_back(line);
  points.push_back({qor::Round(m_targetX), qor::Round(m_targetY), -1, -1});
}

namespace {
template <class Cap>
const Cap* FirstEffectOf(CQorDatabase* db, int ammoIndex, int kind) {
  if (db == nullptr) return nullptr;
  const CIFAmmo* ammo = db->GetIFAmmo(ammoIndex);
  if (ammo == nullptr) return nullptr;
  // The cast turns an entry of an unexpected class into null, so callers need a single check. The
  // pointer is borrowed from the ammunition.
  return dynamic_cast<const Cap*>(ammo->m_capabilities.FindByType(kind));
}
}  // namespace

// Looks at the ammunition's capabilities, not at the ordered round type. On false the output
// values are untouched, so the caller must test the result before using them.
bool CFireMission::GetMinefieldParameters(CQorDatabase* db, int* density, int* duration, int* length,
                                          int* width, int* limited) const {
  const auto* f = FirstEffectOf<CIFCapFASCAM>(db, m_ammoIndex, 2);
  if (f == nullptr) return false;
  *density = f->m_density;
  *duration = f->m_duration;
  *length = f->m_length;
  *width = f->m_width;
  *limited = f->m_limitedDuration ? 1 : 0;
  return true;
}

// Works like GetMinefieldParameters, with the outputs written only on success.
bool CFireMission::GetChemicalParameters(CQorDatabase* db, int* radius, int* density, int* duration) const {
  const auto* c = FirstEffectOf<CIFCapChem>(db, m_ammoIndex, 8);
  if (c == nullptr) return false;
  *radius = c->m_radius;
  *density = c->m_density;
  *duration = c->m_duration;
  return true;
}
