/*
 * Lets the user type or browse for the file names that make up a component. Each dialog's
 * constructor fills a table tying an edit, a button and a default extension to one of its string
 * members, and the base class runs both the exchange and the browse buttons from that table. A
 * press finds its field, asks for a file, offers the name to TakeBrowsed and then reloads the
 * controls. The unit list dialog adds two lists of names outside the table, and the orders page
 * dialog does its own browsing without the base class.
 */
#include "common/dialogs/file_set_dialogs.h"

#include <algorithm>
#include <utility>

#include "common/app_services.h"
#include "common/byte_string.h"
#include "common/folders.h"

namespace qor {

void FileSetDialog::DoDataExchange(DataExchange& dx) {
  // The table holds addresses of the dialog's own members, so a save pass writes straight into
  // them. No length limit is given.
  for (const Field& f : m_fields) dx.Text(f.edit, *f.value);
}

bool FileSetDialog::BrowseFrom(const std::string& field, const std::string& ext, const std::string& filter,
                               bool dataFolderCurrent, std::string& chosen) const {
  Folders& folders = App().GetFolders();
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = ext;
  // A field names its file in the data folder; the dialog lists what a
  // pattern there matches ("*.hmp" lists old help maps, whatever the
  // default extension).
  if (!field.empty()) request.initialName = (folders.Data() / field).string();
  // An explicit filter wins, then a pattern typed in the field. A plain name such as "a.map" has
  // no '*' and leaves the filter empty.
  const std::string base = Folders::FileNameOf(field);
  request.filter = !filter.empty() ? filter : base.find('*') != std::string::npos ? base : std::string();
  if (dataFolderCurrent) folders.SetCurrentToData();
  std::string path;
  // On cancel, chosen is left untouched.
  if (!App().FileDialog(request, path)) return false;
  // A file of the data folder is named as every loader names it; another
  // one by its bare name, which the caller's load then reports.
  std::optional<std::string> stored = folders.NameInData(path);
  chosen = stored ? *stored : Folders::FileNameOf(path);
  return true;
}

bool FileSetDialog::PressButton(int id) {
  auto it = std::find_if(m_fields.begin(), m_fields.end(), [id](const Field& f) { return f.browse == id; });
  if (it == m_fields.end()) return false;
  // Without the first step, what was typed since the last exchange is lost
  // once a file is chosen.
  if (m_readFirst && !UpdateData(true)) return false;
  std::string chosen;
  if (!BrowseFrom(*it->value, it->ext, std::string(), m_dataCurrent, chosen)) return false;
  // A refused name leaves the field alone, yet the controls are still reloaded and the press
  // counts as handled.
  if (TakeBrowsed(*it, chosen)) *it->value = chosen;
  UpdateData(false);
  return true;
}

}  // namespace qor

using qor::DataExchange;

// The flags make a browse button save the typed texts into the members first and make the data
// folder current before the file dialog.
CEditGameMapDialog::CEditGameMapDialog() : FileSetDialog(true, true) {
  AddField({1006, 1010, "Tile Map", "map", &m_tileMap});
  AddField({1007, 1011, "Color Tiles", "bmp", &m_colorTiles});
  AddField({1008, 1012, "Elevation Map", "emp", &m_elevationMap});
  AddField({1009, 1013, "AI Help Map", "aim", &m_aiHelpMap});
  AddField({1014, 1015, "Contour Tiles", "bmp", &m_contourTiles});
}

CEditDatabaseDialog::CEditDatabaseDialog() : FileSetDialog(false, false) {
  AddField({1004, 1075, "Weapons", "wep", &m_weapons});
  AddField({1072, 1076, "Vehicles", "veh", &m_vehicles});
  AddField({1073, 1077, "Sounds", "smg", &m_sounds});
  AddField({1074, 1078, "Pieces", "pca", &m_pieces});
}

// The extensions stay the obstacle list's whatever list the dialog edits.
CEditObstacleListDialog::CEditObstacleListDialog() : FileSetDialog(false, true) {
  AddField({1083, 1084, "Friendly", "fob", &m_friendly});
  AddField({1098, 1100, "Enemy", "eob", &m_enemy});
  AddField({1099, 1101, "Neutral", "eob", &m_neutral});
}

// The prompt has no length limit, so it cannot end the pass before the base class reaches the name
// fields.
void CEditObstacleListDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kPrompt, m_prompt);
  FileSetDialog::DoDataExchange(dx);
}

CEditOpordDialog::CEditOpordDialog() : FileSetDialog(false, false) {
  AddField({1000, 1201, "Order", "ord", &m_order});
  AddField({1125, 1202, "Enemy SITTEMP", "gra", &m_enemySitTemp});
  AddField({1124, 1203, "Maneuver Graphics", "gra", &m_maneuverGraphics});
}

void COrderPageDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kMission, m_mission);
  dx.Text(kPage, m_page);
}

bool COrderPageDialog::PressButton(int id) {
  // Both controls are saved first because the load at the end rewrites both; a mission name typed
  // since the opening would otherwise be lost.
  if (id != kBrowse || !UpdateData(true)) return false;
  qor::Folders& folders = qor::App().GetFolders();
  qor::FileDialogRequest request;
  request.open = true;
  request.filter = kFilter;
  if (!m_page.empty()) request.initialName = (folders.Data() / m_page).string();
  folders.SetCurrentToData();
  std::string path;
  if (!qor::App().FileDialog(request, path)) return false;
  std::optional<std::string> stored = folders.NameInData(path);
  // m_page changes only after a file was chosen. It takes the name stored for the data folder, or
  // the bare file name when there is none.
  m_page = stored ? *stored : qor::Folders::FileNameOf(path);
  UpdateData(false);
  return true;
}

CEditUnitListDialog::CEditUnitListDialog(std::string friendly, std::vector<std::string> enemy,
                                         std::vector<std::string> neutral, std::string formations,
                                         std::string aiOrders)
    : FileSetDialog(false, false),
      m_formations(std::move(formations)),
      m_aiOrders(std::move(aiOrders)),
      m_friendly(std::move(friendly)),
      m_enemy(std::move(enemy)),
      m_neutral(std::move(neutral)) {
  // The table points at members that the initializers have already filled. The three hierarchies
  // are not constructor arguments and start empty, so a caller presets them through the public
  // members.
  AddField({1088, 1089, "Formations", "frm", &m_formations});
  AddField({1090, 1094, "AI Orders", "sop", &m_aiOrders});
  AddField({1083, 1084, "Friendly", "unt", &m_friendly});
  AddField({1097, 1098, "Friendly Hierarchy", "hra", &m_friendlyHierarchy});
  AddField({1099, 1100, "Enemy Hierarchy", "hra", &m_enemyHierarchy});
  AddField({1095, 1096, "Neutral Hierarchy", "hra", &m_neutralHierarchy});
}

// The two lists are not in the field table, so the exchange does not touch their controls. Empty
// texts mean that no row is selected at the opening.
void CEditUnitListDialog::OnInitDialog() {
  SetControlText(kEnemyList, "");
  SetControlText(kNeutralList, "");
}

// Sorts a copy, so the lists handed back to the caller keep their own order. Any id other than
// kEnemyList gives the neutral rows.
std::vector<std::string> CEditUnitListDialog::Rows(int listId) const {
  std::vector<std::string> rows = listId == kEnemyList ? m_enemy : m_neutral;
  std::stable_sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
    return qor::ToUpper(a) < qor::ToUpper(b);
  });
  return rows;
}

bool CEditUnitListDialog::CheckFree(const std::string& name) const {
  const bool inSide = std::find(m_enemy.begin(), m_enemy.end(), name) != m_enemy.end() ||
                      std::find(m_neutral.begin(), m_neutral.end(), name) != m_neutral.end();
  if (!inSide && name != m_friendly) return true;
  // A name found in either list brings up both messages, one after the other; one that matches
  // only the friendly file brings up just the second.
  if (inSide)
    qor::AfxMessageBox("This file name has already been added", "Error", qor::MsgButtons::Ok,
                       qor::MsgIcon::Warning);
  qor::AfxMessageBox("You have already selected this unit arry for use\nin the current unit list", "Error!",
                     qor::MsgButtons::Ok, qor::MsgIcon::Error);
  return false;
}

// Only the friendly unit file is checked against the names in use; formations, orders and
// hierarchies take whatever was chosen.
bool CEditUnitListDialog::TakeBrowsed(const Field& field, const std::string& chosen) {
  return field.value != &m_friendly || CheckFree(chosen);
}

void CEditUnitListDialog::Add(std::vector<std::string>& list) {
  std::string chosen;
  // Always from the data folder's unit files, whatever row is selected.
  if (!BrowseFrom("*.unt", "unt", std::string(), false, chosen)) return;
  // A cancelled file dialog has already returned, keeping the selection. From here both selections
  // are cleared, even when the name was refused, and an accepted name goes to the end of the list.
  if (CheckFree(chosen)) list.push_back(chosen);
  SetControlText(kEnemyList, "");
  SetControlText(kNeutralList, "");
}

void CEditUnitListDialog::Delete(std::vector<std::string>& list, int listId) {
  // The rows are shown sorted, so a row number would not index the caller's list; the selected
  // row's text is looked up instead.
  const std::string row = ControlText(listId);
  if (row.empty()) return;
  // Equal names: the first goes.
  auto it = std::find(list.begin(), list.end(), row);
  if (it != list.end()) list.erase(it);
  SetControlText(listId, "");
}

// The list buttons report true even when nothing was added or deleted. Other ids fall through to
// the base class, which handles the browse buttons of the table.
bool CEditUnitListDialog::PressButton(int id) {
  switch (id) {
    case kEnemyAdd: Add(m_enemy); return true;
    case kNeutralAdd: Add(m_neutral); return true;
    case kEnemyDelete: Delete(m_enemy, kEnemyList); return true;
    case kNeutralDelete: Delete(m_neutral, kNeutralList); return true;
    default: return FileSetDialog::PressButton(id);
  }
}
