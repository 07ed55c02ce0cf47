#pragma once

#include <array>
#include <string>

#include "common/app_services.h"

class CArchive;
class QWidget;

namespace qor {

// The six zoom levels and their factors (0.25 at level 0 to 8 at level 5).
constexpr int kZoomLevels = 6;
// The level whose factor equals z exactly; -99 for any other value.
int ZoomFactorToLevel(float z);
// The factor of a level; -99.0 for any other level.
float ZoomLevelToFactor(int level);
// The name the View Properties dialog shows for a level; empty for another.
const char* ZoomLevelName(int level);

// Whose settings an instance keeps. The builder's are "default.vpl" of the
// data folder, and its level records hold its own two options as well.
enum class ViewPropertiesOwner { Game, Builder };

}  // namespace qor

// The player's display options, one set per zoom level, and the common
// values the game remembers between sessions (sound, Auto Scroll, the last
// obstacle and fire order), kept in "view.vpl" of the save folder. The
// builder's instance keeps the same common values in "default.vpl" of the
// data folder, with two options per level more than the game's.
class CViewProperties {
 public:
  // The per-level options, by array index.
  enum Option {
    kDestroyedVehicles = 0,
    kDirectionArrows = 1,
    kFireMissionLog = 2,
    kEnemySittemp = 3,
    kFcExclude = 4,
    kGridLines = 5,
    kManeuverGraphics = 6,
    kOverviewMap = 7,
    kRangeArcs = 8,
    kShowFireControls = 9,
    kSpotReportLog = 10,
    kUnitToolTips = 11,
    kShowAllPaths = 12,
    kTurretArrows = 13,
    kMapPicture = 14,  // 0 colour, 1 contour, 2 contour over colour
    kUnitIcons = 15,   // 0 picture icons, 1 NATO symbols
    kIconSize = 16,    // held in m_iconSize
    kShowVehicles = 17,
    kShowPlatoons = 18,
    kShowCompanies = 19,
    kHierarchyTree = 20,
    kOptionCount = 21,  // the game's options
    // The builder's own options, held by its instance only. Its file keeps
    // the friendly log in kFireMissionLog's place and the enemy one where
    // the game's file has a reserved word.
    kEnemyFireMissionLog = 21,
    kShowAIHelpMap = 22,
    kBuilderOptionCount = 23
  };
  static constexpr const char* kFileName = "view.vpl";
  static constexpr const char* kBuilderFileName = "default.vpl";

  explicit CViewProperties(qor::ViewPropertiesOwner owner = qor::ViewPropertiesOwner::Game);

  qor::ViewPropertiesOwner Owner() const { return m_owner; }
  // The per-level options this instance holds: kOptionCount for the game,
  // kBuilderOptionCount for the builder.
  int OptionCount() const;
  // "view.vpl" or "default.vpl".
  const char* FileName() const;

  void SetDefaults();
  // The options of one level to their defaults; other levels are ignored.
  void ResetLevel(int level);
  // Every value of the other; this instance stays its owner's.
  void CopyFrom(const CViewProperties* other);

  // The file's layout: the common values, then six level records of the
  // owner's layout.
  void Serialize(CArchive& ar);
  // Reads the owner's file ("view.vpl" of the save folder, "default.vpl" of
  // the data folder). False when it does not open or is damaged; the values
  // then stay as they were.
  bool Load();
  // Writes the owner's file; false when it cannot be written.
  bool Save();

  // The View Properties dialog on a copy; on OK this object takes the copy
  // and 1 (IDOK) is returned, otherwise 0 and nothing changes.
  int EditOptions(float zoomFactor, QWidget* parent);
  // The same in one of the dialog's forms (CViewPropertiesDialog::Form).
  int EditOptions(float zoomFactor, QWidget* parent, int form);

  // Option of a level (0 for a level out of range); icon size apart.
  int Get(int option, int level) const;
  void Set(int option, int level, int value);
  float GetIconSize(int level) const;
  void SetIconSize(int level, float size);

  bool GetGridLinesAtZoom(float z) const;
  void SetMapPictureAtZoom(int mode, float z);
  void SetFireMissionLogAtZoom(int shown, float z);
  void SetSpotReportLogAtZoom(int shown, float z);
  void SetHierarchyTreeAtZoom(int shown, float z);
  // Bit 1 when Grid Lines is on at that zoom, bit 2 when Show AI Help Map is
  // (the builder's only); 0 for a factor that is no level.
  int GetOverlayFlagsAtZoom(float z) const;
  void SetAIHelpMapAtZoom(int shown, float z);

  // Common values.
  int m_defaultZoomLevel = 2;
  int m_soundOn = 1;
  int m_autoScroll = 1;
  qor::ObstacleDialogMemory m_obstacle;
  qor::FireOrderSettings m_fireOrder;

 private:
  static int DefaultOption(int option, int level);
  static float DefaultIconSize(int level);
  // Values a damaged file could hold that the view cannot use.
  void Sanitise();

  qor::ViewPropertiesOwner m_owner;
  std::array<std::array<int, qor::kZoomLevels>, kBuilderOptionCount> m_options{};
  std::array<float, qor::kZoomLevels> m_iconSize{};
};
