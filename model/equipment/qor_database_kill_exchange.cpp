// The kill-percentage exchange: six comma-separated files in the save folder
// (five aspects and the indirect-fire effects) written from the database's
// lists and read back all or nothing.
//
// The format has no quoting, so a name holding a comma is refused at export
// rather than shifting every later column. A missing kill entry is written
// as an empty field and read back only as an empty field. The import is
// strict: a field that is no decimal integer, a value outside 0..100, a row
// of the wrong length, a missing turret row or a row left over fails the
// whole import with the file and line named.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "common/app_services.h"
#include "common/data_file.h"
#include "common/folders.h"
#include "model/equipment/kill_csv.h"
#include "model/equipment/qor_database.h"
#include "model/equipment/vehicle_array.h"
#include "model/equipment/weapon_array.h"

namespace {

constexpr int kEffectsFile = 5;
// The effects file's first column holds the PGM value and is named after it.
constexpr const char* kEffectsHeader = ",PGM,DPICM,HE,Nuclear,Chemical\r\n";

bool IsUnsetDatabaseName(const std::string& name) { return name.empty() || name == "*.dbs"; }

bool BreaksRow(const std::string& name) { return name.find_first_of(",\r\n") != std::string::npos; }

void ShowError(const std::string& text) {
  qor::AfxMessageBox(text, "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
}

// The 1-based line of `text` a failed read stopped in: the last line it
// consumed, or the line it found missing when it consumed nothing.
int FailedLine(const std::string& text, size_t before, size_t at) {
  at = std::min(at, text.size());
  const size_t in = at > before ? at - 1 : at;
  return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(in), '\n')) + 1;
}

// Where the stream stands in the text it reads, also after a failed read.
size_t PositionOf(std::istringstream& in, const std::string& text) {
  in.clear();
  const std::streamoff at = in.tellg();
  return at < 0 ? text.size() : static_cast<size_t>(at);
}

}  // namespace

const char* const CQorDatabase::kKillFileAspects[6] = {"front", "rear", "left", "right", "top", "if_effects"};

std::string CQorDatabase::KillFileBase() const {
  std::string base = qor::Folders::FileNameOf(m_fileName);
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (size_t at; (at = base.find(".dbs")) != std::string::npos;) base.erase(at, 4);
  return base;
}

bool CQorDatabase::AskKillFileName(bool import) {
  if (!IsUnsetDatabaseName(m_fileName)) return true;
  qor::AfxMessageBox(import
                         ? "Specify the database file name from which the import file names are derived.\r\n"
                           "This will change the database filename, but not save the database."
                         : "Specify a database file name so that the export file names can be derived.\r\n"
                           "This will change the database filename, but not save the database.",
                     "Question", qor::MsgButtons::Ok, qor::MsgIcon::Question);
  std::string chosen;
  // Any name chosen will do: only the names of the exchange files come of it.
  if (!qor::ChooseDataFile(chosen, "dbs", [](const std::string& stored) { return !stored.empty(); }))
    return false;
  m_fileName = chosen;
  return true;
}

bool CQorDatabase::ExportKillPercentages() {
  if (!m_weaponsLoaded || !m_vehiclesLoaded) return false;
  if (!AskKillFileName(false)) return false;
  const std::string header = m_weapons->GetCsvHeader();
  if (header.empty()) return false;
  for (const auto& weapon : m_weapons->Elements()) {
    if (weapon && BreaksRow(weapon->m_name)) {
      ShowError("The weapon name \"" + weapon->m_name +
                "\" holds a comma.\r\nRename it before the kill percentages are exported.");
      return false;
    }
  }
  for (const auto& vehicle : m_vehicles->Elements()) {
    if (vehicle && vehicle->m_killPercentages && BreaksRow(vehicle->m_name)) {
      ShowError("The vehicle name \"" + vehicle->m_name +
                "\" holds a comma.\r\nRename it before the kill percentages are exported.");
      return false;
    }
  }
  const std::filesystem::path folder = qor::App().GetFolders().Save();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string base = KillFileBase();
  std::string failed;
  for (int file = 0; file < 6; ++file) {
    const std::string name = base + "_" + kKillFileAspects[file] + ".csv";
    std::string text = file == kEffectsFile ? std::string(kEffectsHeader) : header;
    for (int v = 0; v < m_vehicles->GetSize(); ++v) text += m_vehicles->GetCsvRow(v, file);
    const std::optional<std::filesystem::path> target = qor::Folders::TargetIn(folder, name);
    bool written = false;
    if (target) {
      std::ofstream out(*target, std::ios::binary | std::ios::trunc);
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.close();
      written = static_cast<bool>(out);
    }
    if (!written) failed += "\r\n" + name;
  }
  if (!failed.empty()) {
    ShowError("These export files could not be created in the 'Savegame' sub-directory:" + failed);
    return false;
  }
  qor::AfxMessageBox(
      "Six export files have been created in the 'Savegame'\r\nsub-directory of the Qor install "
      "directory.",
      "Notice", qor::MsgButtons::Ok, qor::MsgIcon::Information);
  return true;
}

bool CQorDatabase::ReadKillPercentageFiles(CVehicleArray* vehicles, CWeaponArray* weapons) {
  if (vehicles == nullptr || weapons == nullptr) return false;
  const std::filesystem::path folder = qor::App().GetFolders().Save();
  const std::string base = KillFileBase();
  for (int file = 0; file < 6; ++file) {
    const std::string name = base + "_" + kKillFileAspects[file] + ".csv";
    const std::optional<std::filesystem::path> found = qor::Folders::ResolveIn(folder, name);
    std::ifstream stream;
    if (found) stream.open(*found, std::ios::binary);
    if (!found || !stream) {
      ShowError("Could not open the file " + name + ".");
      return false;
    }
    std::ostringstream whole;
    whole << stream.rdbuf();
    const std::string text = whole.str();
    std::istringstream in(text);
    std::string line;
    qor::kill_csv::ReadLine(in, line);  // the header
    const auto refuse = [&](size_t before) {
      const size_t at = PositionOf(in, text);
      ShowError("The file " + name + " could not be imported: line " +
                std::to_string(FailedLine(text, before, at)) +
                " does not match the database.\r\nNo kill percentages were changed.");
      return false;
    };
    for (int v = 0; v < vehicles->GetSize(); ++v) {
      CVehicle* vehicle = vehicles->GetAt(v);
      if (vehicle == nullptr) continue;
      if (!vehicle->m_killPercentages) {
        ShowError("The vehicle " + vehicle->m_name +
                  " has no kill percentages, so the exchange files cannot be imported.");
        return false;
      }
      const size_t before = PositionOf(in, text);
      if (!vehicle->ImportCsvRow(in, file)) return refuse(before);
    }
    // Rows beyond the vehicles mean the file belongs to another list.
    for (size_t before = PositionOf(in, text); qor::kill_csv::ReadLine(in, line);
         before = PositionOf(in, text)) {
      if (!line.empty()) return refuse(before);
    }
  }
  return true;
}

bool CQorDatabase::ImportKillPercentages() {
  if (!m_weaponsLoaded || !m_vehiclesLoaded) return false;
  if (!AskKillFileName(true)) return false;
  auto vehicles = std::make_unique<CVehicleArray>(*m_vehicles);
  auto weapons = std::make_unique<CWeaponArray>(*m_weapons);
  if (!ReadKillPercentageFiles(vehicles.get(), weapons.get())) return false;
  qor::AfxMessageBox("Six export files have been imported to the\r\ndatabase.New pK's have been applied.",
                     "Notice", qor::MsgButtons::Ok, qor::MsgIcon::Information);
  m_vehicles = std::move(vehicles);
  m_weapons = std::move(weapons);
  return true;
}
