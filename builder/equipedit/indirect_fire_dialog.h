#pragma once

#include <string>
#include <vector>

#include "builder/equipedit/capability_dialog.h"
#include "model/equipment/vcap_fire_support.h"

class CIFAmmoArray;
class CQorDatabase;

// Indirect Fire Attribute (also the moving kind): the capability's values
// and a working list of the ammunition it carries (type index, rounds).
class CIndirectFireDialog : public qor::CapabilityDialog {
 public:
  enum : int {
    kAccuracy = 1149,
    kLeftLimit = 1151,
    kRightLimit = 1164,
    kComputeTime = 1150,
    kTraverseTime = 1152,
    kShotTime = 1153,
    kTimeOfFlight = 1154,
    kSmokeRadius = 1155,
    kSmokeDuration = 1156,
    kNoGraphicTraverse = 1172,
    kHighAngle = 1171,
    kMinRange = 1170,
    kGraphicRadius = 1165,
    kFlash1 = 1157,
    kFlash1Button = 1158,
    kFlash2 = 1167,
    kFlash2Button = 1166,
    kFlash3 = 1169,
    kFlash3Button = 1168,
    kFireSound = 1038,
    kFireSoundButton = 1015,
    kAmmunition = 1159,
    kAdd = 1160,
    kEdit = 1161,
    kDelete = 1162,
    kNewType = 1163,
  };
  explicit CIndirectFireDialog(CQorDatabase* database, bool moving = false);
  std::string Caption() const override {
    return m_moving ? "Moving Indirect Fire Attribute" : "Indirect Fire Attribute";
  }
  bool PressButton(int id) override;

  void SetFrom(const CVCapIndirectFire& fire);
  void WriteTo(CVCapIndirectFire& fire) const;

  const std::vector<AmmoEntry>& Entries() const { return m_entries; }
  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }

  float m_accuracy = 1;
  int m_leftLimit = -99;
  int m_rightLimit = -99;
  int m_computeTime = 0;
  int m_traverseTime = 0;
  int m_shotTime = 0;
  int m_timeOfFlight = 0;
  int m_smokeRadius = 0;
  int m_smokeDuration = 0;
  int m_noGraphicTraverse = 0;
  int m_highAngle = 0;
  int m_minRange = -99;
  int m_graphicRadius = 0;
  std::string m_flash[3];
  std::string m_fireSound;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  // The vehicle list's ammunition list; null when no vehicle list is loaded.
  CIFAmmoArray* Ammo() const;
  void FillRows();
  void Add();
  void Edit();
  void ChooseFireSound();

  CQorDatabase* m_database;
  bool m_moving;
  std::vector<AmmoEntry> m_entries;
  std::vector<std::string> m_rows;
  int m_selectedRow = -1;
};

namespace qor {
// The row of an ammunition entry: the type's display name, `separator` and
// the rounds; a type the list lacks is named so and keeps its row.
std::string AmmoRow(const std::string* typeName, const char* separator, int rounds);
// Edit of the indirect-fire kinds; the moving kind then asks its two
// questions, whose Cancel makes the edit fail.
bool EditIndirectFire(CVCapIndirectFire& fire, CQorDatabase* db, bool moving);
}  // namespace qor
