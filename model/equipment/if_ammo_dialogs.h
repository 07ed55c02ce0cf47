/*
 * Declares the dialog controllers for a round and for its smoke, illumination, FASCAM, chemical
 * and PGM effects. Each is a holder of plain public values: the caller fills them, runs the dialog
 * and copies them back only if it was accepted. Cancelling therefore needs no undo, as the edited
 * object has not been touched. The round's dialog also keeps a list of rows and a selection, which
 * its buttons act on.
 */
#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "model/equipment/if_ammo_capability.h"

class CIFAmmo;
class CQorDatabase;

// Indirect Fire Ammunition Data: one round's values and a working copy of
// its effects. The caller presets the members (SetFrom) and writes them
// back after OK.
class CIFAmmoDataDialog : public qor::DialogController {
 public:
  // Control ids, used by the exchange and by PressButton. They count only within one dialog: 1236
  // and 1081 come back in several of the effect dialogs below.
  enum : int {
    kName = 1142,
    kCaliber = 1143,
    kRange = 1145,
    kBlastRadius = 1146,
    kLethality = 1148,
    kImpactSound = 1020,
    kChooseSound = 1008,
    kBurstGraphic = 1021,
    kChooseGraphic = 1009,
    kMunition = 1026,
    kAttributes = 1003,
    kAdd = 1005,
    kEdit = 1006,
    kDelete = 1007,
  };
  std::string Caption() const override { return "Indirect Fire Ammunition Data"; }
  bool PressButton(int id) override;

  // Call before the dialog runs; WriteTo is its counterpart after OK.
  void SetFrom(const CIFAmmo& ammo);
  void WriteTo(CIFAmmo& ammo) const;

  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  // An index outside the rows clears the selection: with 3 rows, 2 is taken, while 3 or -1 gives
  // -1.
  void SelectRow(int row) { m_selectedRow = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }
  bool SelectRowText(const std::string& text);
  const std::vector<std::string>& PieceNames() const { return m_pieceNames; }

  // Has to be set before the dialog runs, since OnInitDialog takes the piece names from it.
  CQorDatabase* m_database = nullptr;
  // The type is kept as a bit and the radio buttons as an index. OnInitDialog derives the index
  // from the type and OnOK the type from the index, so a preset index is overwritten.
  int m_munitionType = 1;
  int m_munitionIndex = 0;
  std::string m_name;
  std::string m_caliberName;
  std::string m_impactSound;
  std::string m_burstGraphic;
  int m_range = 0;
  int m_blastRadius = 0;
  float m_lethality = 0.0f;
  // Add, Edit and Delete change this copy at once; the round sees the changes only through
  // WriteTo.
  CIFAmmoCapArray m_capabilities;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  bool OnOK() override;

 private:
  void FillRows();

  std::vector<std::string> m_pieceNames;
  // Sorted effect names. After a change to the effects FillRows must rebuild them, or the buttons
  // would act on stale names.
  std::vector<std::string> m_rows;
  // Index into m_rows, -1 for none; Edit and Delete refuse to work without a selection.
  int m_selectedRow = -1;
};

// Indirect Fire Smoke, or Indirect Fire Illum for an illumination effect.
class CIFSmokeDialog : public qor::DialogController {
 public:
  enum : int { kRadius = 1236, kTimeToLive = 1237, kPercent = 1238, kPercentLabel = 1473 };
  std::string Caption() const override { return m_illum ? "Indirect Fire Illum" : "Indirect Fire Smoke"; }

  // Changes the caption and the percentage's label; the fields and their bounds are the same in
  // both forms.
  bool m_illum = false;
  float m_radius = 0.0f;
  int m_timeToLive = 0;
  int m_percent = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

class CIFFASCAMDialog : public qor::DialogController {
 public:
  enum : int { kLength = 1044, kWidth = 1015, kDensity = 1081, kLimited = 1472, kDuration = 1239 };
  std::string Caption() const override { return "Indirect Fire FASCAM"; }

  int m_length = 0;
  int m_width = 0;
  int m_density = 0;
  // The duration below counts only when this is set; the round's page prints N/A otherwise.
  bool m_limitedDuration = false;
  int m_duration = 0;  // seconds

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// The duration is edited in whole minutes.
class CIFChemDialog : public qor::DialogController {
 public:
  enum : int { kRadius = 1236, kDensity = 1081, kMinutes = 1474 };
  std::string Caption() const override { return "Indirect Fire Chem"; }

  int m_radius = 0;
  int m_density = 0;
  int m_minutes = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// A negative angle means that there is no limit, and the page then prints None.
class CIFPGMDialog : public qor::DialogController {
 public:
  enum : int { kFootprint = 1475, kLaserTime = 1476, kMaxAngle = 1477 };
  std::string Caption() const override { return "Indirect Fire PGM"; }

  int m_footprint = 0;
  int m_laserTime = 0;
  int m_maxAngle = 0;  // mils, -99 for none

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};
