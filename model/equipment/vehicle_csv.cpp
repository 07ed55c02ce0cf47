// A vehicle's rows of the kill-percentage exchange files.
#include <istream>

#include "model/equipment/kill_csv.h"
#include "model/equipment/kill_percentage_array.h"
#include "model/equipment/vehicle.h"

std::string CVehicle::GetCsvRow(int aspect) const {
  if (!m_killPercentages) return {};
  std::string row = m_name + ",";
  if (aspect >= 0 && aspect <= 4) {
    row += m_killPercentages->GetCsvRow(aspect) + "\r\n";
    if (m_capabilities) row += m_capabilities->DescribeKillPercentages(aspect);
    return row;
  }
  row += std::to_string(m_pgmEffect) + "," + std::to_string(m_dpicmEffect) + "," +
         std::to_string(m_heEffect) + "," + std::to_string(m_nuclearEffect) + "," +
         std::to_string(m_chemicalEffect) + "\r\n";
  return row;
}

bool CVehicle::ImportCsvRow(std::istream& in, int aspect) {
  if (!m_killPercentages) return false;
  std::string line;
  if (!qor::kill_csv::ReadLine(in, line)) return false;
  // The first field is the vehicle's name as written; rows go to the
  // vehicles in list order, so it is not compared.
  const std::vector<std::string> fields = qor::kill_csv::SplitFields(line);
  if (aspect < 0) return false;
  if (aspect <= 4) {
    if (!m_killPercentages->ImportCsvFields(fields, 1, aspect)) return false;
    return !m_capabilities || m_capabilities->ImportKillPercentages(in, aspect);
  }
  // The effects row: exactly five values (a closing "," is allowed).
  int values[5] = {};
  if (!qor::kill_csv::HasValueCount(fields, 1, 5)) return false;
  for (int i = 0; i < 5; ++i) {
    if (!qor::kill_csv::ParseValue(fields[static_cast<size_t>(i) + 1], qor::kill_csv::kMinPercent,
                                   qor::kill_csv::kMaxPercent, values[i])) {
      return false;
    }
  }
  m_pgmEffect = values[0];
  m_dpicmEffect = values[1];
  m_heEffect = values[2];
  m_nuclearEffect = values[3];
  m_chemicalEffect = values[4];
  return true;
}
