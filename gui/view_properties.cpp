/*
 * Holds display options in a table indexed by option and zoom level, with the icon sizes beside
 * it, and moves them to and from a binary file whose record layout depends on the owner. Callers
 * that know only a zoom factor have it translated to a level first. Loading and editing both work
 * on a separate object, which is copied over this one only after success or OK. The owner is
 * chosen at construction and is kept through CopyFrom, so values can pass between instances
 * without changing which file each one uses.
 */
#include "gui/view_properties.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "common/archive.h"
#include "gui/view_properties_dialog.h"

namespace qor {

namespace {

constexpr float kFactors[kZoomLevels] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f};
constexpr const char* kLevelNames[kZoomLevels] = {
    "Maximum Zoom Out (~1:200,000)", "Zoom Out 1 (~1:100,000)", "Normal (~1:50,000)",
    "Zoom In 1 (~1:25,000)",         "Zoom In 2 (~1:12,500)",   "Maximum Zoom In (~1:6,250)"};

}  // namespace

int ZoomFactorToLevel(float z) {
  for (int level = 0; level < kZoomLevels; ++level) {
    // Exact comparison works because the factors are powers of two, which a float holds without
    // rounding. A factor such as 1.1 matches no level.
    if (z == kFactors[level]) return level;
  }
  return -99;
}

float ZoomLevelToFactor(int level) {
  if (level < 0 || level >= kZoomLevels) return -99.0f;
  return kFactors[level];
}

const char* ZoomLevelName(int level) {
  if (level < 0 || level >= kZoomLevels) return "";
  return kLevelNames[level];
}

}  // namespace qor

namespace {

bool IsLevel(int level) { return level >= 0 && level < qor::kZoomLevels; }

// The nineteen flags of a level record, in file order; -1 is the reserved
// word, always written 0 and skipped on reading.
constexpr int kRecordFlags[19] = {
    CViewProperties::kDestroyedVehicles, CViewProperties::kDirectionArrows,  -1,
    CViewProperties::kFireMissionLog,    CViewProperties::kEnemySittemp,     CViewProperties::kFcExclude,
    CViewProperties::kGridLines,         CViewProperties::kManeuverGraphics, CViewProperties::kOverviewMap,
    CViewProperties::kRangeArcs,         CViewProperties::kShowFireControls, CViewProperties::kSpotReportLog,
    CViewProperties::kUnitToolTips,      CViewProperties::kTurretArrows,     CViewProperties::kShowAllPaths,
    CViewProperties::kShowVehicles,      CViewProperties::kShowPlatoons,     CViewProperties::kShowCompanies,
    CViewProperties::kHierarchyTree};

// The builder's nineteen flags: both fire mission logs, the echelons before
// Show All Paths, Show AI Help Map last; no hierarchy tree and no reserved
// word.
constexpr int kBuilderRecordFlags[19] = {
    CViewProperties::kDestroyedVehicles,   CViewProperties::kDirectionArrows,
    CViewProperties::kEnemyFireMissionLog, CViewProperties::kFireMissionLog,
    CViewProperties::kEnemySittemp,        CViewProperties::kFcExclude,
    CViewProperties::kGridLines,           CViewProperties::kManeuverGraphics,
    CViewProperties::kOverviewMap,         CViewProperties::kRangeArcs,
    CViewProperties::kShowFireControls,    CViewProperties::kSpotReportLog,
    CViewProperties::kUnitToolTips,        CViewProperties::kTurretArrows,
    CViewProperties::kShowVehicles,        CViewProperties::kShowPlatoons,
    CViewProperties::kShowCompanies,       CViewProperties::kShowAllPaths,
    CViewProperties::kShowAIHelpMap};

// The builder keeps its settings with the scenarios' data, the game with
// the player's saved games.
void MakeOwnFolderCurrent(qor::Folders& folders, qor::ViewPropertiesOwner owner) {
  if (owner == qor::ViewPropertiesOwner::Builder) {
    folders.SetCurrentToData();
  } else {
    folders.SetCurrentToSave();
  }
}

}  // namespace

// The owner has to be set before SetDefaults runs, because OptionCount reads it to decide whether
// ResetLevel fills 21 or 23 options.
CViewProperties::CViewProperties(qor::ViewPropertiesOwner owner) : m_owner(owner) { SetDefaults(); }

int CViewProperties::OptionCount() const {
  return m_owner == qor::ViewPropertiesOwner::Builder ? kBuilderOptionCount : kOptionCount;
}

const char* CViewProperties::FileName() const {
  return m_owner == qor::ViewPropertiesOwner::Builder ? kBuilderFileName : kFileName;
}

int CViewProperties::DefaultOption(int option, int level) {
  switch (option) {
    case kDirectionArrows:
    // Arrows start on at factors 0.25, 0.5 and 1 and off at the closer zooms.
    case kTurretArrows: return level <= 2 ? 1 : 0;
    // Symbols at every zoom: their frames carry the side's colour, where the
    // pictures at zoom 2, 4 and 8 are small dark blocks in which friend and
    // foe look alike. A player's saved choice still holds.
    case kUnitIcons: return 1;
    case kFireMissionLog:
    case kEnemyFireMissionLog:
    case kShowAIHelpMap:
    case kEnemySittemp:
    case kFcExclude:
    case kSpotReportLog:
    case kShowAllPaths:
    case kShowVehicles:
    case kIconSize: return 0;
    // Contour over colour is the default at factors 1, 2 and 4, plain colour at 0.25, 0.5 and 8.
    case kMapPicture: return (level >= 2 && level <= 4) ? 2 : 0;
    // An option added without a case of its own starts switched on.
    default: return 1;
  }
}

// The dialog shows a size times 200, so the 0.5 of level 2 reads as 100% and the 0.375 of level 1
// as 75%. A level out of range gets 0.5.
float CViewProperties::DefaultIconSize(int level) {
  static constexpr float kSizes[qor::kZoomLevels] = {0.25f, 0.375f, 0.5f, 0.25f, 0.5f, 0.75f};
  return IsLevel(level) ? kSizes[level] : 0.5f;
}

// Resets the common values as well as the levels, including the remembered obstacle and fire
// order.
void CViewProperties::SetDefaults() {
  m_defaultZoomLevel = 2;
  m_soundOn = 1;
  m_autoScroll = 1;
  m_obstacle = qor::ObstacleDialogMemory{};
  m_fireOrder = qor::FireOrderSettings{};
  for (int level = 0; level < qor::kZoomLevels; ++level) ResetLevel(level);
}

void CViewProperties::ResetLevel(int level) {
  if (!IsLevel(level)) return;
  for (int option = 0; option < OptionCount(); ++option)
    m_options[option][level] = DefaultOption(option, level);
  m_iconSize[level] = DefaultIconSize(level);
}

void CViewProperties::CopyFrom(const CViewProperties* other) {
  // Null and self are ignored, so callers need not test for them.
  if (!other || other == this) return;
  // The owner decides the file and its layout, so it never changes hands.
  const qor::ViewPropertiesOwner owner = m_owner;
  *this = *other;
  m_owner = owner;
}

// A factor that is no level arrives here as -99 and reads as 0; Set drops a write for it in the
// same way. A game instance also answers 0 for options 21 and 22, which lie beyond its option
// count.
int CViewProperties::Get(int option, int level) const {
  if (option < 0 || option >= OptionCount() || !IsLevel(level)) return 0;
  return m_options[option][level];
}

void CViewProperties::Set(int option, int level, int value) {
  if (option < 0 || option >= OptionCount() || !IsLevel(level)) return;
  m_options[option][level] = value;
}

float CViewProperties::GetIconSize(int level) const { return IsLevel(level) ? m_iconSize[level] : 0.0f; }

void CViewProperties::SetIconSize(int level, float size) {
  if (IsLevel(level)) m_iconSize[level] = size;
}

bool CViewProperties::GetGridLinesAtZoom(float z) const {
  return Get(kGridLines, qor::ZoomFactorToLevel(z)) != 0;
}

void CViewProperties::SetMapPictureAtZoom(int mode, float z) {
  Set(kMapPicture, qor::ZoomFactorToLevel(z), mode);
}

void CViewProperties::SetFireMissionLogAtZoom(int shown, float z) {
  Set(kFireMissionLog, qor::ZoomFactorToLevel(z), shown);
}

void CViewProperties::SetSpotReportLogAtZoom(int shown, float z) {
  Set(kSpotReportLog, qor::ZoomFactorToLevel(z), shown);
}

void CViewProperties::SetHierarchyTreeAtZoom(int shown, float z) {
  Set(kHierarchyTree, qor::ZoomFactorToLevel(z), shown);
}

int CViewProperties::GetOverlayFlagsAtZoom(float z) const {
  const int level = qor::ZoomFactorToLevel(z);
  // With both options on the result is 3. For a game instance the second bit stays clear, since
  // Get refuses an option beyond the owner's count.
  return (Get(kGridLines, level) ? 1 : 0) | (Get(kShowAIHelpMap, level) ? 2 : 0);
}

void CViewProperties::SetAIHelpMapAtZoom(int shown, float z) {
  Set(kShowAIHelpMap, qor::ZoomFactorToLevel(z), shown);
}

// One body serves both directions: the archive's mode decides whether each call fills the field or
// writes it. The order and width of these calls are therefore the file format, and adding,
// removing or swapping one makes existing files read wrongly.
void CViewProperties::Serialize(CArchive& ar) {
  ar.Short(m_obstacle.attitude);
  ar.Short(m_obstacle.days);
  ar.Short(m_obstacle.hours);
  ar.Short(m_obstacle.minutes);
  ar.Short(m_obstacle.seconds);
  ar.Short(m_fireOrder.roundType);
  ar.Span(m_fireOrder.timeOnTarget);
  ar.Short(m_fireOrder.volleys);
  ar.Short(m_fireOrder.sheaf);
  ar.Short(m_fireOrder.attitude);
  ar.Short(m_fireOrder.length);
  ar.Short(m_fireOrder.orderCode);
  ar.Short(m_fireOrder.methodOfControl);
  ar.String(m_fireOrder.label);
  ar.Short(m_defaultZoomLevel);
  ar.Flag(m_soundOn);
  ar.Flag(m_autoScroll);
  const bool builder = m_owner == qor::ViewPropertiesOwner::Builder;
  for (int level = 0; level < qor::kZoomLevels; ++level) {
    // These three values lead each level record and are missing from the flag tables. The map
    // picture needs a number rather than a flag because it has three values.
    ar.Short(m_options[kMapPicture][level]);
    ar.Short(m_options[kUnitIcons][level]);
    ar.Float(m_iconSize[level]);
    for (int option : builder ? kBuilderRecordFlags : kRecordFlags) {
      if (option < 0) {
        // The word must still pass through the archive so that the flags after it stay in place.
        // The local variable supplies the 0 on saving and takes the discarded value on loading.
        int reserved = 0;
        ar.Short(reserved);
      } else {
        ar.Flag(m_options[option][level]);
      }
    }
  }
  // Runs after the whole record set is in, so that every level's icon size is checked; saving
  // leaves the values untouched.
  if (ar.IsLoading()) Sanitise();
}

void CViewProperties::Sanitise() {
  // A default level out of range would leave the view stepping the zoom for
  // ever: the nearest level stands in for it.
  if (m_defaultZoomLevel < 0) m_defaultZoomLevel = 0;
  // A stored 9 becomes 5, and a stored -1 has already become 0 above.
  if (m_defaultZoomLevel >= qor::kZoomLevels) m_defaultZoomLevel = qor::kZoomLevels - 1;
  // Marker scales come from the icon size; one no marker can be drawn at
  // takes the level's default.
  for (int level = 0; level < qor::kZoomLevels; ++level) {
    const float size = m_iconSize[level];
    // NaN makes both comparisons false, so it needs the isfinite test. A size of exactly 16 is
    // kept, while 0 and negative sizes are replaced.
    if (!std::isfinite(size) || size <= 0.0f || size > 16.0f) m_iconSize[level] = DefaultIconSize(level);
  }
}

bool CViewProperties::Load() {
  qor::Folders& folders = qor::App().GetFolders();
  // The folder has to be current before the bare file name is resolved.
  MakeOwnFolderCurrent(folders, m_owner);
  auto path = folders.Resolve(FileName());
  if (!path) return false;
  std::FILE* file = std::fopen(path->c_str(), "rb");
  if (file == nullptr) return false;
  // Read into a fresh set: a damaged file changes nothing.
  CViewProperties read(m_owner);
  bool ok = true;
  // The archive lives only inside this block, so it is gone before the FILE it works on is closed.
  // Catching the error here lets both outcomes reach fclose.
  try {
    CArchive ar(file, CArchive::load, FileName());
    read.Serialize(ar);
  } catch (const qor::ArchiveError&) {
    ok = false;
  }
  std::fclose(file);
  // CopyFrom takes the common values and all levels together, so a half-read file never mixes with
  // the present settings.
  if (ok) CopyFrom(&read);
  return ok;
}

bool CViewProperties::Save() {
  qor::Folders& folders = qor::App().GetFolders();
  MakeOwnFolderCurrent(folders, m_owner);
  auto path = folders.Target(FileName());
  if (!path) return false;
  std::FILE* file = std::fopen(path->c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = true;
  try {
    CArchive ar(file, CArchive::store, FileName());
    Serialize(ar);
    // Flushing inside the block lets an archive error raised by the last write still turn the
    // result to false.
    ar.Flush();
  } catch (const qor::ArchiveError&) {
    ok = false;
  }
  // Closing writes out what stdio has buffered, so a full disk may show up only at this point.
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

int CViewProperties::EditOptions(float zoomFactor, QWidget* parent) {
  return EditOptions(zoomFactor, parent, CViewPropertiesDialog::kGameForm);
}

int CViewProperties::EditOptions(float zoomFactor, QWidget* parent, int form) {
  CViewPropertiesDialog dialog(parent, form);
  // A factor that is no level gives -99, and the dialog then opens at level 0.
  dialog.SetProperties(*this, qor::ZoomFactorToLevel(zoomFactor));
  if (dialog.exec() != QDialog::Accepted) return 0;
  // The form decides the owner of the dialog's copy; this object keeps its own owner whichever
  // form was used.
  CopyFrom(&dialog.Properties());
  return 1;
}
