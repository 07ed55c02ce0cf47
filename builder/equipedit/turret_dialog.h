/*
 * Declares the turret editor's controller and EditTurret, which runs it on one turret. The
 * controller owns its working arrays, and the text rows and selections offered to a view are
 * derived from them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "builder/equipedit/capability_dialog.h"

// Forward declarations suffice for the unique_ptr members because constructor and destructor are
// defined in the source file.
class CKillPercentageArray;
class CQorDatabase;
class CVCapTurret;
class CVehicleCapArray;
class CVehicleWeaponArray;

// Turret Attribute: the turret's values over working copies of its weapons,
// kill list and nested capabilities; the turret gets them only after OK.
class CTurretDialog : public qor::CapabilityDialog {
 public:
  // DoDataExchange ties the value ids to fields, and PressButton switches on the button ids.
  enum : int {
    kHeight = 1030,
    kLength = 1044,
    kWidth = 1045,
    kTurnSpeed = 1041,
    kLeftLimit = 1052,
    kRightLimit = 1053,
    kPiece = 1037,
    kPieceButton = 1011,
    kViewDirection = 1054,
    kWeapons = 1004,
    kAttributes = 1003,
    kAddWeapon = 1012,
    kEditWeapon = 1013,
    kDeleteWeapon = 1014,
    kAddAttribute = 1005,
    kEditAttribute = 1006,
    kDeleteAttribute = 1007,
    kKillOdds = 1047,
  };
  CTurretDialog(std::vector<std::string> weaponNames, CQorDatabase* database);
  ~CTurretDialog() override;
  std::string Caption() const override { return "Turret Attribute"; }
  bool PressButton(int id) override;

  void SetFrom(const CVCapTurret& turret);
  void WriteTo(CVCapTurret& turret) const;

  // The rows behind this reference are replaced whenever the lists are refilled, so don't hold on
  // to their elements across PressButton.
  const std::vector<std::string>& WeaponRows() const { return m_weaponRows; }
  const std::vector<std::string>& AttributeRows() const { return m_attributeRows; }
  int SelectedWeapon() const { return m_selectedWeapon; }
  int SelectedAttribute() const { return m_selectedAttribute; }
  // A row outside the list clears the selection to -1.
  void SelectWeapon(int row);
  void SelectAttribute(int row);
  const CVehicleWeaponArray& Weapons() const { return *m_weapons; }
  const CVehicleCapArray& Capabilities() const { return *m_capabilities; }

  float m_height = 1;
  float m_length = 1;
  float m_width = 1;
  int m_turnSpeed = 0;
  int m_leftLimit = -99;
  int m_rightLimit = -99;
  std::string m_pieceName;
  int m_viewDirection = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  void FillRows();

  std::vector<std::string> m_weaponNames;
  // Not owned and may be null; it has to outlive the dialog, which passes it on when attributes
  // are added or edited.
  CQorDatabase* m_database;
  std::unique_ptr<CVehicleWeaponArray> m_weapons;
  std::unique_ptr<CKillPercentageArray> m_kills;
  std::unique_ptr<CVehicleCapArray> m_capabilities;
  // Row i stands for weapon i in m_weapons, which is why the selected row can be passed as an
  // index.
  std::vector<std::string> m_weaponRows;
  // Sorted, so a row number here is no position in m_capabilities; the row's text is the key.
  std::vector<std::string> m_attributeRows;
  int m_selectedWeapon = -1;
  int m_selectedAttribute = -1;
};

namespace qor {
// Returns true when the dialog was accepted and the turret rewritten.
bool EditTurret(CVCapTurret& turret, const std::vector<std::string>* weaponNames, CQorDatabase* db);
}  // namespace qor
