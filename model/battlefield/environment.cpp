/*
 * Keeps a scenario's weather, light times and event list, and moves them to and from disk through
 * one Serialize routine. LoadFile fills a temporary object and takes over its values once the read
 * has succeeded. DayPhase turns the game clock into a night flag and a twilight marker, which
 * GetLightFactor later reads, so the factor is as current as the last DayPhase call. The rule
 * queries search the event list on each call and fall back to a fixed value when the list or rule
 * is absent.
 */
#include "model/battlefield/environment.h"

#include <cstdio>

#include "common/app_services.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "common/geometry.h"
#include "model/scenario/event_array.h"
#include "model/scenario/qor_holes.h"
#include "model/scenario/qor_obstacles.h"
#include "model/scenario/qor_units.h"
#include "model/scenario/scenario_rules.h"

QOR_IMPLEMENT_SERIAL(CQorEnvironment, CObject, 1)

CQorEnvironment::CQorEnvironment() : m_events(std::make_unique<CEventArray>()) {}

CQorEnvironment::~CQorEnvironment() = default;

// Reading and writing share this sequence, so the order of the calls is the file layout; moving or
// inserting a field makes existing files unreadable.
void CQorEnvironment::Serialize(CArchive& ar) {
  if (ar.IsLoading() && !m_events) m_events = std::make_unique<CEventArray>();
  m_events->Serialize(ar);
  ar.String(m_name);
  ar.String(m_secondText);
  ar.Flag(m_night);
  ar.Short(m_temperature);
  ar.Short(m_humidity);
  ar.Float(m_windSpeed);
  ar.Float(m_windDirection);
  ar.Flag(m_moonUp);
  ar.Short(m_illumination);
  LightTime* times[] = {&m_bmnt, &m_sunrise, &m_eent, &m_sunset};
  // The four hours come first, then the four minutes, with EENT ahead of sunset. The default times
  // are stored as 6, 7, 19, 18, 0, 0, 0, 0.
  for (LightTime* t : times) ar.Short(t->hour);
  for (LightTime* t : times) ar.Short(t->minute);
}

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForReading(const qor::Folders::Path& path) { return FilePtr(std::fopen(path.c_str(), "rb")); }

}  // namespace

int CQorEnvironment::LoadFile(const std::string& name) {
  std::string stored = name;
  FilePtr file;
  qor::Folders::Path opened;
  // Records the path together with the stream, so after a successful choice both describe the same
  // file even if an earlier name failed.
  auto open = [&](const std::string& tryName) {
    auto path = qor::App().GetFolders().Resolve(tryName);
    if (!path) return false;
    file = OpenForReading(*path);
    opened = *path;
    return file != nullptr;
  };
  if (!qor::ChooseDataFile(stored, "env", open)) return 0;

  // Read into a fresh environment so a damaged file leaves this one as it was.
  CQorEnvironment loaded;
  try {
    CArchive ar(file.get(), CArchive::load, opened.filename().string());
    loaded.Serialize(ar);
  } catch (const qor::ArchiveError& e) {
    qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return 0;
  }
  // Reached only after a complete read. The old event list is destroyed here, so pointers obtained
  // earlier from GetEvents become invalid. Copying is disabled for this class, so a newly
  // serialized field must also be added to the assignments below.
  m_events = std::move(loaded.m_events);
  // The name as the file is spelled on disk, relative to the data folder.
  m_name = qor::App().GetFolders().NameInData(opened).value_or(stored);
  m_secondText = std::move(loaded.m_secondText);
  m_night = loaded.m_night;
  m_temperature = loaded.m_temperature;
  m_humidity = loaded.m_humidity;
  m_windSpeed = loaded.m_windSpeed;
  m_windDirection = loaded.m_windDirection;
  m_moonUp = loaded.m_moonUp;
  m_illumination = loaded.m_illumination;
  m_bmnt = loaded.m_bmnt;
  m_sunrise = loaded.m_sunrise;
  m_eent = loaded.m_eent;
  m_sunset = loaded.m_sunset;
  return 1;
}

// Compares minutes since midnight with the light times, which must run BMNT, sunrise, sunset, EENT
// within one day. With the defaults the limits are 360, 420, 1080 and 1140: 06:30 is 390, which
// gives "BMNT", night true and illumination 200.
int CQorEnvironment::DayPhase() {
  CTime now = qor::App().GetGameTime();  // broken down in UTC
  const int t = now.GetHour() * 60 + now.GetMinute();
  std::string phase;

  m_night = true;
  m_illumination = 0;
  // The comparisons are strict, so a time equal to a limit belongs to the later phase: 06:00 is
  // already BMNT.
  if (t < m_bmnt.Minutes()) {
    phase = "NIGHT";
  } else {
    m_illumination = kTwilight;
    if (t < m_sunrise.Minutes()) {
      phase = "BMNT";
    } else {
      m_night = false;
      m_illumination = 0;
      if (t < m_sunset.Minutes()) {
        phase = "";
      } else {
        m_illumination = kTwilight;
        m_night = true;
        if (t < m_eent.Minutes()) {
          phase = "EENT";
        } else {
          // Removes the twilight marker set on passing sunset; otherwise GetLightFactor would
          // return 0.5 for the rest of the evening.
          m_illumination = 0;
          phase = "NIGHT";
        }
      }
    }
  }
  qor::App().SetClockPhaseText(phase);
  return 1;
}

float CQorEnvironment::GetLightFactor() const {
  if (!m_night) return 1.0f;
  return m_illumination == kTwilight ? 0.5f : 0.1f;
}

int CQorEnvironment::CheckEvents(CQorUnits* units, CQorGameMap* map, CQorDatabase* database,
                                 CQorObstacles* obstacles, CQorHoles* holes) {
  if (!m_events) return 0;
  return m_events->RunTimedEvents(units, obstacles, holes, database, map, 1);
}

// The name selects the entry and the cast checks its class, so an entry of another type under that
// name yields null. The result is borrowed from the event list and must not outlive it.
template <class Rule>
Rule* CQorEnvironment::FindRule(const char* name) const {
  if (!m_events) return nullptr;
  return dynamic_cast<Rule*>(m_events->GetAt(m_events->FindRule(name)));
}

void CQorEnvironment::ApplyDismountRadiusRule() {
  if (auto* rule = FindRule<CRuleDismountRadius>("Dismount Radius Rule"))
    qor::App().ApplyDismountRadiusRule(rule->m_radii);
}

// Without the rule the application keeps the game year it already had.
void CQorEnvironment::ApplyGameYearRule() {
  if (auto* rule = FindRule<CRuleGameYear>("Game Year Rule")) qor::App().State().gameYear = rule->m_year;
}

std::string CQorEnvironment::GetForceColorText(int side, int kind) const {
  auto* rule = FindRule<CRuleForceColor>("Force Color Rule");
  return rule ? rule->GetSymbolName(side, kind) : std::string();
}

// Asks for the colour alone by passing null for the echelon; GetForceEchelonCode does the reverse.
int CQorEnvironment::GetForceColorCode(int side) const {
  auto* rule = FindRule<CRuleForceColor>("Force Color Rule");
  int code = -1;
  if (!rule || !rule->GetSideColor(side, &code, nullptr)) return qor::kNotSet;
  return code;
}

int CQorEnvironment::GetForceEchelonCode(int side) const {
  auto* rule = FindRule<CRuleForceColor>("Force Color Rule");
  int echelon = -1;
  if (!rule || !rule->GetSideColor(side, nullptr, &echelon)) return qor::kNotSet;
  return echelon;
}

int CQorEnvironment::GetForceColorRGB(int side, uint32_t* rgb) const {
  auto* rule = FindRule<CRuleForceColor>("Force Color Rule");
  return rule ? rule->GetColorRGB(side, rgb) : 0;
}

int CQorEnvironment::GetAIIndirectFireRule(int side, int* a, int* b, int* c) const {
  if (!m_events) return 0;
  return m_events->GetAIIndirectFireRule(side, a, b, c);
}

float CQorEnvironment::GetTrainingFactor(int unitIndex, int unitArrayIndex, int side, int skillBit) const {
  if (!m_events) return qor::kNotSetF;
  return m_events->GetTrainingFactor(unitIndex, unitArrayIndex, side, skillBit);
}

// An unset name becomes an empty one, which makes the writer ask. m_name changes only after a
// successful write, so a cancelled save keeps the old name.
bool CQorEnvironment::SaveAs(const std::string& name) {
  std::string stored = qor::IsUnsetDataName(name) ? std::string() : name;
  if (!qor::SaveDataObject(stored, "env", *this)) return false;
  m_name = stored;
  return true;
}
