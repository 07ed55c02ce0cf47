#pragma once

// Scenario files for the start menu's tests: copies of the small generated
// scenario, each with a friendly mission of its own name.

#include <filesystem>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/testing/fake_app.h"
#include "model/scenario/mission.h"
#include "model/scenario/qor_missions.h"
#include "tests/model/archive_bytes.h"

namespace qor::gametest {

// Writes `kzn` in the data folder from the small scenario `base` (a file
// without missions), with a friendly mission named `name` in its own ".msn".
inline void WriteNamedScenario(const std::filesystem::path& base, const std::string& kzn,
                               const std::string& name, const std::string& description = "") {
  const std::filesystem::path data = base.parent_path();
  const std::string msn = std::filesystem::path(kzn).stem().string() + ".msn";
  CMission mission;
  mission.m_name = name;
  mission.m_description = description;
  testing::WriteBytes(data / msn, testing::StoreRecord(mission));
  std::vector<uint8_t> bytes = testing::ReadBytes(base);
  // The missions component's flag, then its record at the end.
  bytes[14] = 1;
  bytes[15] = 0;
  CQorMissions missions;
  missions.m_friendlyFile = msn;
  const std::vector<uint8_t> record = testing::StoreRecord(missions);
  bytes.insert(bytes.end(), record.begin(), record.end());
  testing::WriteBytes(data / kzn, bytes);
}

}  // namespace qor::gametest
