#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class CKillPercentageArray;
class CQorDatabase;
class CVehicle;
class CVehicleCapArray;
class CVehicleWeaponArray;

// Vehicle Data: one vehicle type's values over working copies of its
// chassis weapons, capabilities and kill list, which every button changes;
// the vehicle gets them only after OK (WriteTo), so Cancel discards all.
class CVehicleDataDialog : public qor::DialogController {
 public:
  enum : int {
    kName = 1087,
    kSpeed = 1033,
    kSprintSpeed = 1032,
    kReverseSpeed = 1031,
    kTurnSpeed = 1041,
    kTurnRadius = 1042,
    kTargetValue = 1026,
    kThreatValue = 1028,
    kWeight = 1043,
    kHeight = 1030,
    kLength = 1044,
    kWidth = 1045,
    kTimeToMove = 1034,
    kTimeToEnterDefilade = 1035,
    kViewRange = 1051,
    kProtectionValue = 1046,
    kNbcDetectFactor = 1050,
    kTowed = 1039,
    kNatoPiece = 1036,
    kGraphicPiece = 1037,
    kHitGraphic = 1038,
    kDestroyedGraphic = 1040,
    kVehicleSound = 1027,
    kDestroySound = 1029,
    kHelpPicture = 1049,
    kWeapons = 1004,
    kAttributes = 1003,
    kAddWeapon = 1012,
    kEditWeapon = 1013,
    kDeleteWeapon = 1014,
    kAddAttribute = 1005,
    kEditAttribute = 1006,
    kDeleteAttribute = 1007,
    kChooseNatoPiece = 1010,
    kChooseGraphicPiece = 1011,
    kChooseHitGraphic = 1015,
    kChooseDestroyedGraphic = 1016,
    kChooseVehicleSound = 1009,
    kChooseDestroySound = 1018,
    kChooseHelpPicture = 1171,
    kAutoFill = 1315,
    kKillOdds = 1047,
    kIFEffects = 1048,
  };
  // The BOS check boxes in the order of their bits.
  struct BosBox {
    int id;
    int bit;
    const char* label;
  };
  static constexpr int kBosCount = 14;
  static const BosBox kBosBoxes[kBosCount];

  // Copies the names and the kill list; collects the piece names when the
  // database's piece list is loaded.
  CVehicleDataDialog(std::vector<std::string> weaponNames, CQorDatabase* database,
                     const CKillPercentageArray& kills);
  ~CVehicleDataDialog() override;
  std::string Caption() const override { return "Vehicle Data"; }
  bool PressButton(int id) override;
  // Whether a button is usable (the lists and sounds it offers exist).
  bool IsButtonEnabled(int id) const;

  // Every value of the vehicle and copies of its weapons and capabilities.
  void SetFrom(const CVehicle& vehicle);
  // Every value back; the vehicle's three lists replaced by copies of these.
  void WriteTo(CVehicle& vehicle) const;

  const std::vector<std::string>& WeaponRows() const { return m_weaponRows; }
  const std::vector<std::string>& AttributeRows() const { return m_attributeRows; }
  int SelectedWeapon() const { return m_selectedWeapon; }
  int SelectedAttribute() const { return m_selectedAttribute; }
  void SelectWeapon(int row);
  void SelectAttribute(int row);
  bool SelectAttributeText(const std::string& text);
  const CVehicleWeaponArray& Weapons() const { return *m_weapons; }
  const CVehicleCapArray& Capabilities() const { return *m_capabilities; }
  const CKillPercentageArray& Kills() const { return *m_kills; }
  const std::vector<std::string>& SinglePieces() const { return m_singlePieces; }
  const std::vector<std::string>& BitmapNames() const { return m_bitmapNames; }

  std::string m_name;
  float m_speed = 0;
  float m_sprintSpeed = 0;
  float m_reverseSpeed = 0;
  int m_turnSpeed = 0;
  int m_turnRadius = 0;
  int m_viewRange = 1;
  int m_timeToMove = 999;
  float m_height = 1;
  float m_width = 1;
  float m_length = 1;
  int m_weight = 0;
  int m_towed = 0;
  int m_timeToEnterDefilade = 0;
  std::string m_natoPiece;
  std::string m_pieceGraphic;
  std::string m_hitGraphic;
  std::string m_destroyedGraphic;
  std::string m_vehicleSound;
  std::string m_destroyedSound;
  int m_targetValue = 0;
  int m_threatValue = 0;
  int m_protectionValue = 0;
  int m_pgmEffect = 0;
  int m_dpicmEffect = 0;
  int m_heEffect = 0;
  int m_nuclearEffect = 0;
  int m_chemicalEffect = 0;
  std::string m_helpPicture;
  float m_nbcDetectFactor = 1;
  int m_bosFlags = 0;
  int m_reserved = 0;  // carried through unchanged
  bool m_bos[kBosCount] = {};

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void FillRows();
  bool ChooseName(const std::vector<std::string>& names, const char* prompt, std::string& member);
  void ChooseHelpPicture();
  void AutoFill();
  void EditEffects();

  std::vector<std::string> m_weaponNames;
  CQorDatabase* m_database;
  std::vector<std::string> m_singlePieces;
  std::vector<std::string> m_bitmapNames;
  std::unique_ptr<CVehicleWeaponArray> m_weapons;
  std::unique_ptr<CVehicleCapArray> m_capabilities;
  std::unique_ptr<CKillPercentageArray> m_kills;
  std::vector<std::string> m_weaponRows;
  std::vector<std::string> m_attributeRows;
  int m_selectedWeapon = -1;
  int m_selectedAttribute = -1;
};

namespace qor {
// The application's answer to CVehicle::Edit in the builder.
bool EditVehicleInDialog(CVehicle& vehicle, const std::vector<std::string>& weaponNames, CQorDatabase* db);
}  // namespace qor
