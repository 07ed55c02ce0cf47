#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/date_time.h"

class CFireMission;
class CIFAmmo;
class CQorDatabase;
class CUnit;
class CVehicle;
class CWeapon;

namespace qor {
class LineListWindow;
}

// One line of the player's battle log: what happened, when, where (a map
// position, or a friendly unit to show) and how much it matters.
class CSpotReport : public CObject {
  QOR_DECLARE_SERIAL(CSpotReport)
 public:
  // A location kind of -1: (a, b) is a map position in whole map units; 0 or
  // more: (a, b) are a unit's (unit index, unit-array index) and the kind its side.
  static constexpr int kMapPosition = -1;

  CSpotReport() = default;
  CSpotReport(const CSpotReport&) = default;
  CSpotReport& operator=(const CSpotReport&) = default;

  void Serialize(CArchive& ar) override;
  // The log line: the time, eight blanks, the text.
  std::string GetLine() const;
  void SetMapPosition(float x, float y);

  int m_a = -99;
  int m_b = -99;
  int m_kind = -99;
  std::string m_text;
  int m_score = -99;
  CTimeSpan m_time;
};

// The log: the last 256 reports, and its window while open.
class CSpotReportArray : public CObject, public qor::ObArray<CSpotReport> {
  QOR_DECLARE_SERIAL(CSpotReportArray)
 public:
  static constexpr int kMaxReports = 256;

  CSpotReportArray();
  ~CSpotReportArray() override;
  CSpotReportArray(const CSpotReportArray&) = delete;
  CSpotReportArray& operator=(const CSpotReportArray&) = delete;

  void Serialize(CArchive& ar) override { SerializeItems(ar); }

  // Appends, drops the oldest beyond 256, refreshes the window; the new
  // report's index.
  virtual int Add(std::unique_ptr<CSpotReport> report);
  // View > Spot Report Log: closes the window when open, else opens it.
  void ToggleLogWindow();
  bool IsLogWindowOpen() const;
  // Shows on the map every report whose line is the one chosen.
  void ShowReportForLine(const std::string& line);
  std::vector<std::string> GetLines() const;

 private:
  void FillList();

  std::unique_ptr<qor::LineListWindow> m_window;
};

namespace qor {

// The report builders: a new report, or null when the event is not one the
// player hears of. Side 0 is friendly; values are the vehicles' target values.
std::unique_ptr<CSpotReport> MakeFireContactReport(const CUnit* firer, const CVehicle* firerVehicle,
                                                   int firerIndex, int firerArrayIndex, const CUnit* target,
                                                   const CVehicle* targetVehicle, const CWeapon* weapon,
                                                   CTimeSpan time);
std::unique_ptr<CSpotReport> MakeKillReport(const CUnit* firer, const CVehicle* firerVehicle, int firerIndex,
                                            int firerArrayIndex, const CUnit* target,
                                            const CVehicle* targetVehicle, const CWeapon* weapon,
                                            CTimeSpan time);
std::unique_ptr<CSpotReport> MakeArtilleryImpactReport(const CFireMission* impact, CQorDatabase* db,
                                                       CTimeSpan time);
std::unique_ptr<CSpotReport> MakeArtilleryEffectReport(bool destroyed, const CUnit* unit, int unitIndex,
                                                       int arrayIndex, const CFireMission* mission,
                                                       CQorDatabase* db, CTimeSpan time,
                                                       const CIFAmmo* munition, float x, float y);
std::unique_ptr<CSpotReport> MakeSightingReport(bool unidentified, const CUnit* observer, const CUnit* target,
                                                const CVehicle* targetVehicle, CTimeSpan time);
// The score MakeSightingReport gives its report; -99 when it makes none.
int SightingReportScore(bool unidentified, const CUnit* observer, const CUnit* target,
                        const CVehicle* targetVehicle);
std::unique_ptr<CSpotReport> MakeChemicalReport(const CUnit* unit, const CVehicle* vehicle, CTimeSpan time);

}  // namespace qor
