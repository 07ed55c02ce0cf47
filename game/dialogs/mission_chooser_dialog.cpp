/*
 * Lists the scenarios of one folder by mission name and returns the file behind the chosen one.
 * OnInitDialog must run after the folder is set and before the dialog is shown: it scans the
 * folder, and LoadMissionInfo then fills three parallel arrays of file names, mission names and
 * descriptions. A selection is turned into an index into those arrays by FindSelected, which both
 * the selection handler and accept use.
 */
#include "game/dialogs/mission_chooser_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "common/app_services.h"
#include "common/archive.h"
#include "common/archive_error.h"
#include "common/byte_string.h"
#include "model/scenario/qor_doc.h"
#include "model/scenario/qor_missions.h"

namespace {

QString Shown(const std::string& bytes) { return QString::fromUtf8(qor::ToUtf8(bytes)); }

// Compares the last four characters without regard to case, so "Hill.KZN" passes. The unsigned
// char parameter matters: std::tolower is undefined for negative char values.
bool IsScenarioName(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".kzn";
}

// Whether the scenario file itself reads: a damaged one is not offered.
bool ScenarioReads(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // A local document takes the load and is dropped on return; only whether the read succeeds
  // counts.
  CQorDoc scenario;
  bool ok = true;
  try {
    CArchive ar(file, CArchive::load, path.filename().string());
    scenario.Serialize(ar);
  } catch (const qor::ArchiveError&) {
    ok = false;
  }
  std::fclose(file);
  return ok;
}

}  // namespace

CMissionChooserDialog::CMissionChooserDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("256");
  // These two layouts start without a parent and get their owner when they are added to another
  // layout.
  auto* top = new QHBoxLayout;
  auto* middle = new QVBoxLayout;
  auto* prompt = new QLabel("Select a mission from the list below.", this);
  prompt->setAlignment(Qt::AlignCenter);
  middle->addWidget(prompt);
  m_list = new QListWidget(this);
  m_list->setObjectName("1026");
  // The list sorts its rows by text while the arrays keep file order, so a row number is not an
  // array index; FindSelected matches by text instead.
  m_list->setSortingEnabled(true);
  middle->addWidget(m_list);
  top->addLayout(middle, 1);
  auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
  buttons->addButton(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName("2");
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  top->addWidget(buttons);

  auto* frame = new QGroupBox("Mission Information", this);
  auto* info = new QVBoxLayout(frame);
  auto* nameLabel = new QLabel("Mission Name", frame);
  nameLabel->setAlignment(Qt::AlignCenter);
  info->addWidget(nameLabel);
  m_name = new QLabel(frame);
  m_name->setObjectName("1041");
  m_name->setAlignment(Qt::AlignCenter);
  info->addWidget(m_name);
  auto* descriptionLabel = new QLabel("Mission Description", frame);
  descriptionLabel->setAlignment(Qt::AlignCenter);
  info->addWidget(descriptionLabel);
  m_description = new QPlainTextEdit(frame);
  m_description->setObjectName("1094");
  m_description->setReadOnly(true);
  info->addWidget(m_description);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(frame);
  resize(472, 278);
  QObject::connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangeMissionList(); });
}

void CMissionChooserDialog::OnInitDialog() {
  m_name->setText(Shown(m_shownName));
  m_description->setPlainText(Shown(m_shownDescription));
  qor::Folders& folders = qor::App().GetFolders();
  const std::filesystem::path folder(m_folder);
  folders.SetCurrent(folder);
  m_fileNames.clear();
  m_missionNames.clear();
  m_descriptions.clear();
  // The search order is the names' order, as the folder lists them.
  std::vector<std::string> found;
  std::error_code ec;
  // The error code keeps a missing or unreadable folder from throwing; the scan just ends with the
  // names found so far.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsScenarioName(name) && it->is_regular_file(ec)) found.push_back(name);
  }
  // Directory iteration has no guaranteed order; sorting makes it repeatable.
  std::sort(found.begin(), found.end());
  m_fileNames = std::move(found);
  LoadMissionInfo();
  for (const std::string& name : m_missionNames) {
    // A mission with an empty name gets no row but keeps its array entries, so the indices still
    // agree.
    if (!name.empty()) m_list->addItem(Shown(name));
  }
}

// Rebuilds m_fileNames along with the other two arrays so that one index fits all three. With
// files a, b and c where b is damaged, b is left out everywhere and index 1 means c.
void CMissionChooserDialog::LoadMissionInfo() {
  qor::Folders& folders = qor::App().GetFolders();
  std::vector<std::string> files = std::move(m_fileNames);
  m_fileNames.clear();
  for (const std::string& file : files) {
    // The reader gets a bare file name, so the mission folder is made current before each read.
    folders.SetCurrent(std::filesystem::path(m_folder));
    std::string name;
    std::string description;
    if (ReadScenarioMissionInfo(file, &name, &description)) {
      m_descriptions.push_back(description);
      m_missionNames.push_back(name);
    } else if (ScenarioReads(std::filesystem::path(m_folder) / file)) {
      // A scenario without a readable mission shows under its file name.
      m_descriptions.push_back("No description Available.");
      m_missionNames.push_back(file);
    } else {
      // A damaged scenario file is not offered.
      continue;
    }
    m_fileNames.push_back(file);
  }
  folders.SetCurrent(std::filesystem::path(m_folder));
}

// Gives the array index, -2 when nothing is selected, or -1 when no mission name matches the row's
// text. If several missions share a name, the first in file-name order is returned.
int CMissionChooserDialog::FindSelected() const {
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  if (selected.isEmpty()) return -2;
  const QString text = selected.front()->text();
  for (size_t i = 0; i < m_missionNames.size(); ++i) {
    if (Shown(m_missionNames[i]) == text) return static_cast<int>(i);
  }
  return -1;
}

void CMissionChooserDialog::OnSelChangeMissionList() {
  const int i = FindSelected();
  // With no match, the last choice and its texts stay as they are.
  if (i < 0) return;
  m_chosenFile = m_fileNames[static_cast<size_t>(i)];
  m_shownName = m_missionNames[static_cast<size_t>(i)];
  m_shownDescription = m_descriptions[static_cast<size_t>(i)];
  m_name->setText(Shown(m_shownName));
  m_description->setPlainText(Shown(m_shownDescription));
}

void CMissionChooserDialog::accept() {
  const int i = FindSelected();
  // OK without a selection leaves the dialog open.
  if (i == -2) return;
  // On -1 the dialog still closes as accepted, with m_chosenFile left as the last selection set
  // it.
  if (i >= 0) m_chosenFile = m_fileNames[static_cast<size_t>(i)];
  QDialog::accept();
}
