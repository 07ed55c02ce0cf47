/*
 * Holds one mission's battle plans, texts, flags, pairs and events, and moves them to and from a
 * mission file. Reading fills a separate mission first and hands its contents over only after the
 * whole file was read, so a failed read leaves the caller's mission unchanged. Plans are parallel
 * lists per side: one position across the unit, hole, obstacle and hierarchy lists makes up one
 * plan.
 */
#include "model/scenario/mission.h"

#include <cstdio>
#include <filesystem>

#include "common/app_services.h"
#include "common/archive_error.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "common/random.h"
#include "model/equipment/list_file.h"
#include "model/scenario/event.h"
#include "model/scenario/event_array.h"

QOR_IMPLEMENT_SERIAL(CMission, CObject, 1)

CMission::CMission() : m_events(std::make_unique<CEventArray>()) {
  m_events->Add(std::make_unique<CEventPlayerVictory>());
  m_events->Add(std::make_unique<CEventPlayerLoss>());
}

CMission::~CMission() = default;

void CMission::SetEvents(std::unique_ptr<CEventArray> events) { m_events = std::move(events); }

// Carries over the same fields that Serialize handles; a field added there but not here would be
// lost by ReadMissionFile. Afterwards the source has no event list.
void CMission::TakeContents(CMission& from) {
  m_fileName = std::move(from.m_fileName);
  m_name = std::move(from.m_name);
  m_description = std::move(from.m_description);
  m_victoryMessage = std::move(from.m_victoryMessage);
  m_lossMessage = std::move(from.m_lossMessage);
  for (int s = 0; s < 2; ++s) {
    m_unitPlans[s] = std::move(from.m_unitPlans[s]);
    m_holePlans[s] = std::move(from.m_holePlans[s]);
    m_obstaclePlans[s] = std::move(from.m_obstaclePlans[s]);
    m_hierarchyPlans[s] = std::move(from.m_hierarchyPlans[s]);
  }
  for (int i = 0; i < 3; ++i) {
    m_listFlag[i] = from.m_listFlag[i];
    m_pairs[i] = std::move(from.m_pairs[i]);
  }
  m_direction = from.m_direction;
  m_events = std::move(from.m_events);
}

// The order of these calls is the file format, for storing and loading alike. Plans are grouped by
// kind and then by side, so both sides' unit plans come before any hole plan.
void CMission::Serialize(CArchive& ar) {
  for (int s = 0; s < 2; ++s) ar.StringArray(m_unitPlans[s]);
  for (int s = 0; s < 2; ++s) ar.StringArray(m_holePlans[s]);
  for (int s = 0; s < 2; ++s) ar.StringArray(m_obstaclePlans[s]);
  for (int s = 0; s < 2; ++s) ar.StringArray(m_hierarchyPlans[s]);
  if (ar.IsLoading() && !m_events) m_events = std::make_unique<CEventArray>();
  m_events->Serialize(ar);
  ar.String(m_fileName);
  ar.String(m_name);
  ar.String(m_description);
  ar.String(m_victoryMessage);
  ar.String(m_lossMessage);
  for (int& flag : m_listFlag) ar.Flag(flag);
  ar.Short(m_direction);
  for (std::vector<Pair>& list : m_pairs) {
    if (ar.IsStoring()) {
      ar.WriteInt16(static_cast<int16_t>(list.size()));
      for (Pair& p : list) {
        ar.Short(p.first);
        ar.Short(p.second);
      }
      continue;
    }
    // A count of 0 or below holds no records; each record is four bytes.
    const int count = ar.ReadInt16();
    list.clear();
    if (count <= 0) continue;
    // Checked before memory is reserved: a count of 5 needs 20 bytes, so with 12 left the file is
    // refused.
    if (ar.BytesLeft() < static_cast<uint64_t>(count) * 4)
      ar.Fail(qor::ArchiveError::Kind::BadCount, "a pair list longer than the file");
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      Pair p;
      ar.Short(p.first);
      ar.Short(p.second);
      list.push_back(p);
    }
  }
}

void CMission::PickBattlePlan(int side, std::string* unitFile, std::string* holeFile,
                              std::string* obstacleFile, std::string* hierarchyFile) {
  std::string* outs[4] = {unitFile, holeFile, obstacleFile, hierarchyFile};
  // "No plan" leaves all four names empty, the hierarchy file too.
  for (std::string* o : outs) {
    if (o) o->clear();
  }
  // Sides are 1 and 2 here but index the lists as 0 and 1. Any other side gets the empty names.
  if (side != 1 && side != 2) return;
  const int s = side - 1;
  const int c = static_cast<int>(m_unitPlans[s].size());
  if (c == 0) return;
  // "No plan" gets the same share as each plan. With 3 plans the step is 25: a draw of 0.6 gives
  // 60 / 25 = 2.4, cut to 2, the second plan, while a draw below 0.25 gives 0, no plan.
  const float step = 100.0f / static_cast<float>(c + 1);
  int d = static_cast<int>(Random01() * 100.0 / step);
  // A draw at the very top or a rounded step could give c + 1; with 3 plans, 100 / 25 = 4 is
  // brought back to 3.
  if (d > c) d = c;
  if (d <= 0) return;
  // A damaged file's shorter list counts a missing entry as an empty name.
  auto entry = [&](const std::vector<std::string>& list) {
    return d - 1 < static_cast<int>(list.size()) ? list[static_cast<size_t>(d - 1)] : std::string();
  };
  const std::vector<std::string>* lists[4] = {&m_unitPlans[s], &m_holePlans[s], &m_obstaclePlans[s],
                                              &m_hierarchyPlans[s]};
  for (int i = 0; i < 4; ++i) {
    if (outs[i]) *outs[i] = entry(*lists[i]);
  }
}

int CMission::CheckGameEnd(int* won, const qor::VictoryContext& context) {
  // Without an event list the mission is never over, and won stays untouched.
  return m_events ? m_events->CheckGameEnd(won, context) : 0;
}

bool ReadMissionFile(CMission& mission, const std::string& fileName, bool quiet) {
  std::string name = fileName;
  CMission loaded;
  bool damaged = false;
  std::filesystem::path opened;
  // True means only that a file was opened, which ends the search for a name; whether it read well
  // is kept in damaged.
  auto tryName = [&](const std::string& stored) {
    auto path = qor::App().GetFolders().Resolve(stored);
    if (!path) return false;
    opened = *path;
    std::FILE* file = std::fopen(path->c_str(), "rb");
    if (!file) return false;
    try {
      // The archive lives inside the try block, so it is destroyed before either fclose closes the
      // file under it.
      CArchive ar(file, CArchive::load, path->filename().string());
      loaded.Serialize(ar);
    } catch (const qor::ArchiveError& e) {
      std::fclose(file);
      if (!quiet) qor::AfxMessageBox(e.Describe(), "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
      damaged = true;
      return true;  // opened: no dialog for a damaged file
    }
    std::fclose(file);
    return true;
  };
  if (!qor::ChooseDataFile(name, "msn", tryName)) return false;
  if (damaged) return false;
  // The read mission takes this one's place, named after the file read.
  mission.TakeContents(loaded);
  // The name as the file is spelled in the data folder.
  mission.m_fileName = qor::App().GetFolders().NameInData(opened).value_or(name);
  return true;
}

bool CMission::SaveAs(const std::string& name) {
  // The mission file holds the name it is written under.
  return qor::SaveDataRecord(m_fileName, name, "msn", *this);
}
