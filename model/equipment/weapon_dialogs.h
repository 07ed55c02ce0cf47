#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "model/equipment/weapon_capability.h"

class CQorDatabase;
class CWeapon;

namespace qor {
// The rows of a sorted list box: ordered ignoring letter case, equal ones
// keeping their order.
std::vector<std::string> SortedRows(std::vector<std::string> names);
// The radio index of a munition bit (1 << i gives i, anything else 0), and
// the bit of an index (0 outside 0..9).
int MunitionIndexOf(int bit);
int MunitionBitOf(int index);
// The names of the single pieces, and the frame names of the piece lists,
// of the database's piece list in list order; empty without a database.
std::vector<std::string> SinglePieceNames(const CQorDatabase* database);
std::vector<std::string> PieceListFrameNames(const CQorDatabase* database);
// One whole number through the number entry under `prompt`, from `value`,
// within minimum..maximum; false on Cancel (value kept).
bool AskNumber(const std::string& prompt, int& value, int minimum, int maximum);
}  // namespace qor

// Weapon Data: one weapon's values and a working copy of its attributes.
// The caller presets the members (SetFrom) and writes them back after OK.
class CWeaponDataDialog : public qor::DialogController {
 public:
  enum : int {
    kName = 1021,
    kPenetration = 1022,
    kMagnification = 1025,
    kRange = 1017,
    kFiringSound = 1020,
    kChangeSound = 1008,
    kRoundsPerFire = 1024,
    kTimeToFire = 1023,
    kRoundsToReload = 1018,
    kTimeToReload = 1019,
    kFlashGraphic = 1026,
    kChooseFlash = 1170,
    kAttributes = 1003,
    kAdd = 1005,
    kEdit = 1006,
    kDelete = 1007,
  };
  // Collects the database's single pieces for the flash graphic chooser.
  explicit CWeaponDataDialog(CQorDatabase* database);

  std::string Caption() const override { return "Weapon Data"; }
  bool PressButton(int id) override;

  // Every value of the weapon, and a deep copy of its attributes.
  void SetFrom(const CWeapon& weapon);
  // Every value back, the weapon's attributes replaced by a copy of these.
  void WriteTo(CWeapon& weapon) const;

  // The attribute list as shown, and the row selected (-1 none).
  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }
  bool SelectRowText(const std::string& text);
  const std::vector<std::string>& PieceNames() const { return m_pieceNames; }

  CQorDatabase* m_database = nullptr;
  std::string m_name;
  int m_penetration = 0;
  int m_magnification = 0;
  int m_range = 0;
  std::string m_firingSound;
  int m_roundsPerFire = 0;
  int m_timeToFire = 0;
  int m_roundsToReload = 0;
  int m_timeToReload = 0;
  std::string m_flashGraphic;
  CWeaponCapArray m_capabilities;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  void FillRows();

  std::vector<std::string> m_pieceNames;
  std::vector<std::string> m_rows;
  int m_selectedRow = -1;
};

// Time Of Flight Attribute: the round's speed, length, seeking flag and
// colour.
class CTimeOfFlightDialog : public qor::DialogController {
 public:
  enum : int {
    kSpeed = 1009,
    kRoundLength = 1010,
    kSeeking = 1011,
    kColors = 1129,
    kRed = 1130,
    kGreen = 1131,
    kBlue = 1132,
  };
  std::string Caption() const override { return "Time Of Flight Attribute"; }
  bool PressButton(int id) override;

  int m_speed = 0;
  int m_roundLength = 0;
  bool m_seeking = false;
  int m_red = 255;
  int m_green = 255;
  int m_blue = 255;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Burst Radius Attribute: the burst's sound, picture, radius, lethality and
// munition.
class CBurstRadiusDialog : public qor::DialogController {
 public:
  enum : int {
    kBlastRadius = 1146,
    kLethality = 1148,
    kImpactSound = 1020,
    kChooseSound = 1008,
    kBurstGraphic = 1021,
    kChooseGraphic = 1009,
    kMunition = 1026,
  };
  std::string Caption() const override { return "Burst Radius Attribute"; }
  bool PressButton(int id) override;
  const std::vector<std::string>& PieceNames() const { return m_pieceNames; }

  CQorDatabase* m_database = nullptr;
  int m_munitionType = 0;  // one munition bit
  int m_munitionIndex = 0;
  int m_blastRadius = 0;
  float m_lethality = 0.0f;
  std::string m_impactSound;
  std::string m_burstGraphic;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  std::vector<std::string> m_pieceNames;
};
