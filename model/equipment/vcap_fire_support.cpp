/*
 * Stores, validates and evaluates the fire-support capabilities. Ammunition lists share two
 * helpers: SerializeAmmoEntries moves a list to or from an archive, and RemoveUndefinedAmmo drops
 * entries beyond the end of the list they index. Validation needs the current weapon or ammunition
 * list, because entries are plain positions in it. GetTraverseCount turns a heading and a target
 * bearing into a number of traverse steps, and the moving variant reworks that result with its own
 * flags. The order of calls in each Serialize is the stored layout, so storing and loading have to
 * keep to the same sequence.
 */
#include "model/equipment/vcap_fire_support.h"

#include <cstdlib>

#include "common/geometry.h"
#include "model/equipment/equipment_refs.h"
#include "model/equipment/sound_manager.h"

// The second argument is the direct base, so the moving kind names CVCapIndirectFire and the IF
// carrier names CVCapDFAmmoCarrier.
QOR_IMPLEMENT_SERIAL(CVCapIndirectFire, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapMovingIndirectFire, CVCapIndirectFire, 1)
QOR_IMPLEMENT_SERIAL(CVCapFDC, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapObserver, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapDFAmmoCarrier, CVehicleCapability, 1)
QOR_IMPLEMENT_SERIAL(CVCapIFAmmoCarrier, CVCapDFAmmoCarrier, 1)

namespace qor {

void SerializeAmmoEntries(CArchive& ar, AmmoEntryList& entries) {
  if (ar.IsStoring()) {
    int count = 0;
    // Counts only the entries present, because the loop below skips empty ones; a count from
    // entries.size() would make the reader expect records that were not written.
    for (const auto& e : entries) count += e ? 1 : 0;
    ar.WriteInt16(static_cast<int16_t>(count));
    for (const auto& e : entries) {
      if (!e) continue;
      // Index and number are 32-bit in memory but travel as 16 bits, so they have to lie within
      // -32768..32767 to come back unchanged.
      ar.WriteInt16(static_cast<int16_t>(e->index));
      ar.WriteInt16(static_cast<int16_t>(e->number));
    }
    return;
  }
  const int count = ar.ReadInt16();
  // Reads into a separate list and moves it over at the end, so an exception during reading leaves
  // the caller's entries as they were.
  AmmoEntryList read;
  if (count > 0) {
    // Each entry takes 4 bytes, two 16-bit values. With 10 bytes left a count of 2 fits (8 bytes)
    // and a count of 3 does not (12). The test comes before the reserve, so that a bad count is
    // noticed before memory is set aside for it.
    if (uint64_t(count) * 4 > ar.BytesLeft()) {
      ar.Fail(ArchiveError::Kind::BadCount,
              "Ammunition count of " + std::to_string(count) + " beyond the end");
    }
    read.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      auto e = std::make_unique<AmmoEntry>();
      e->index = ar.ReadInt16();
      e->number = ar.ReadInt16();
      read.push_back(std::move(e));
    }
  }
  entries = std::move(read);
}

bool RemoveUndefinedAmmo(AmmoEntryList& entries, int count, std::string& report, const char* line) {
  bool removed = false;
  for (size_t i = 0; i < entries.size();) {
    // After an erase the next entry slides into position i, so i moves on only when an entry is
    // kept. With count 3 the indexes 1, 3, 2 become 1, 2.
    if (!entries[i] || entries[i]->index >= count) {
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++i;
    }
  }
  if (removed) report += line;
  return removed;
}

}  // namespace qor

void CVCapIndirectFire::Serialize(CArchive& ar) {
  // The ammunition entries are stored last, after every other field.
  ar.Short(m_leftLimit);
  ar.Short(m_rightLimit);
  ar.Short(m_traverseTime);
  ar.Short(m_computeTime);
  ar.Short(m_shotTime);
  ar.Short(m_timeOfFlight);
  // Always three names without a count, so changing the array's size changes the stored layout.
  for (std::string& name : m_muzzleFlashPieceNames) ar.String(name);
  ar.String(m_fireSoundName);
  ar.Short(m_smokeRadius);
  ar.Short(m_smokeDuration);
  ar.Float(m_accuracy);
  ar.Short(m_graphicRadius);
  ar.Flag(m_highAngle);
  ar.Short(m_minRange);
  ar.Flag(m_noGraphicTraverse);
  qor::SerializeAmmoEntries(ar, m_ifAmmo);
}

void CVCapIndirectFire::CollectPieceNames(std::vector<std::string>* names) {
  for (const std::string& name : m_muzzleFlashPieceNames) qor::AddPieceName(names, name);
}

bool CVCapIndirectFire::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  static const char* const kLabels[3] = {"The Indirect Fire Muzzle Flash Graphic 1, ",
                                         "The Indirect Fire Muzzle Flash Graphic 2, ",
                                         "The Indirect Fire Muzzle Flash Graphic 3, "};
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    // Goes on after a hit, so that each of the three graphics gets its own line in the report.
    if (qor::ReportPiece(report, pieces, kLabels[i], m_muzzleFlashPieceNames[i])) any = true;
  }
  return any;
}

bool CVCapIndirectFire::ValidateSounds(std::string& report) {
  return qor::ReportSound(report, CSoundManager::kArtilleryList, "The Indirect Fire Shot Sound, ",
                          m_fireSoundName);
}

bool CVCapIndirectFire::ValidateAmmunition(const CWeaponArray*, const CIFAmmoArray* ifAmmo,
                                           std::string& report) {
  // Without the list there is no count to compare with, so the entries stay and nothing is
  // reported.
  if (!ifAmmo) return false;
  return qor::RemoveUndefinedAmmo(m_ifAmmo, qor::IFAmmoCount(ifAmmo), report,
                                  "\to One or more unidentified IF ammo types has been removed\r\n");
}

namespace {
// Brings a bearing in mils into -3200..3200.
int NormaliseMils(int b) {
  // For 3201 the quotient is (3201 + 3199) / 6400 = 1, giving -3199; -3201 gives 3199 in the same
  // way. Both 3200 and -3200 stay as they are.
  if (b > 3200) b -= 6400 * ((b + 3199) / 6400);
  if (b < -3200) b += 6400 * ((3199 - b) / 6400);
  return b;
}
}  // namespace

int CVCapIndirectFire::GetTraverseCount(float heading, int bearing) {
  // One limit at -99 is enough to mean that there is no traverse restriction.
  if (m_leftLimit == -99 || m_rightLimit == -99) return 0;
  // The moving kind is let through, because its override needs the real count to decide on -99
  // before it applies this flag itself.
  if (m_noGraphicTraverse && GetTypeBit() != qor::vcap::kMovingIndirectFire) return 0;
  const int b = NormaliseMils(bearing);
  const float h = qor::WrapAngle(heading * qor::kMilsPerRadian, {-3200.0f, 3200.0f, 6400.0f});
  const int hMils = static_cast<int>(h + 0.5f);
  // The limits are relative to forward, so the heading is taken off the bearing. The difference
  // can leave the range again: 3000 - (-3000) = 6000 becomes -400.
  const int d = NormaliseMils(b - hMils);
  int w = m_rightLimit - m_leftLimit;
  // Brings the sector width into 1..6400, which also keeps the divisions below from dividing by
  // zero. Limits of 2800 and -2800 give -5600 and so a width of 800; equal limits give 6400.
  if (w <= 0) w += 6400 * ((6400 - w) / 6400);
  if (w > 6400) w -= 6400 * ((w - 1) / 6400);
  // With limits 2800 and -2800, a target at 2700 is -500 from the rear, and -500 / 800 is 0, so
  // one step; dead ahead is -3200 / 800 = -4, so five.
  if (m_leftLimit > m_rightLimit) {
    // A sector across the rear: inside at or past the left limit or at or
    // before the right one (the plain test would put every bearing outside).
    if (d >= m_leftLimit || d <= m_rightLimit) return 0;
    // Steps are counted from the rear, where this sector lies, so that a
    // bearing just outside a limit costs one step and dead ahead the most.
    return std::abs(NormaliseMils(d - 3200) / w) + 1;
  }
  if (d >= m_leftLimit && d <= m_rightLimit) return 0;
  // Steps are whole sector widths from dead ahead plus one. With limits -400 and 400 the width is
  // 800: a target at 500 costs 1 step, one at 1000 costs 2.
  return std::abs(d / w) + 1;
}

void CVCapMovingIndirectFire::Serialize(CArchive& ar) {
  // The base part comes first, so these two flags follow the ammunition entries in the archive.
  CVCapIndirectFire::Serialize(ar);
  ar.Flag(m_noTraverse);
  ar.Flag(m_shootMovingOnly);
}

int CVCapMovingIndirectFire::GetTraverseCount(float heading, int bearing) {
  const int n = CVCapIndirectFire::GetTraverseCount(heading, bearing);
  // Has to come before the graphic test, which would otherwise turn a target outside the limits
  // into 0 instead of -99.
  if (m_noTraverse && n != 0) return -99;
  if (m_noGraphicTraverse) return 0;
  return n;
}

// Stored with the gun types first.
void CVCapFDC::Serialize(CArchive& ar) {
  ar.StringArray(m_gunTypes);
  ar.Short(m_highAngle);
  ar.Short(m_maxNumberOfGuns);
}

// Stored with the laser spot before the sight percentages.
void CVCapObserver::Serialize(CArchive& ar) {
  ar.Short(m_range);
  ar.Short(m_movingRange);
  ar.String(m_laserSpotPieceName);
  ar.Short(m_spotOffsetX);
  ar.Short(m_spotOffsetY);
  ar.Short(m_percentIR);
  ar.Short(m_percentNightVision);
  ar.Flag(m_coaxial);
}

void CVCapObserver::CollectPieceNames(std::vector<std::string>* names) {
  qor::AddPieceName(names, m_laserSpotPieceName);
}

bool CVCapObserver::ValidatePieces(std::string& report, const CPieceArray* pieces) {
  return qor::ReportPiece(report, pieces, "The Observer Laser Spot Graphic , ", m_laserSpotPieceName);
}

bool CVCapDFAmmoCarrier::ValidateAmmunition(const CWeaponArray* weapons, const CIFAmmoArray*,
                                            std::string& report) {
  if (!weapons) return false;
  return qor::RemoveUndefinedAmmo(m_entries, qor::WeaponCount(weapons), report,
                                  "\to One or more unidentified DF ammo items has been removed\r\n");
}

bool CVCapIFAmmoCarrier::ValidateAmmunition(const CWeaponArray*, const CIFAmmoArray* ifAmmo,
                                            std::string& report) {
  if (!ifAmmo) return false;
  // The entries are inherited from the DF carrier but index the ammunition list, so they are
  // checked against that count and not the weapons.
  return qor::RemoveUndefinedAmmo(m_entries, qor::IFAmmoCount(ifAmmo), report,
                                  "\to One or more unidentified IF ammo items has been removed\r\n");
}
