/*
 * Chooses which player record is in use, one file per name in the save folder. m_lines holds the
 * record in memory and m_recordName the name it is saved under, while the combo box may already
 * show another name. LoadRecord reads by the combo box's name and SaveRecord writes by
 * m_recordName, so a switch must save the old record before m_recordName moves on. Initialise has
 * to run before the dialog is used, since the constructor reads no files.
 */
#include "net/ui/persona_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <system_error>

#include "common/app_services.h"
#include "common/ui/qt_text.h"
#include "common/web/player_record.h"

using qor::MsgButtons;
using qor::MsgIcon;
using qor::MsgResult;

namespace {

constexpr const char* kChangeQuestion = "Record will be changed.  Continue?";

// Without an application there is nobody to ask, and the answer is no.
bool Ask(const std::string& text) {
  return qor::HasApp() &&
         qor::App().MessageBox(text, "Warning", MsgButtons::OkCancel, MsgIcon::Warning) == MsgResult::Ok;
}

}  // namespace

CPersonaDialog::CPersonaDialog(std::filesystem::path saveFolder, const std::string& screenName,
                               QWidget* parent)
    : QDialog(parent), m_screenName(screenName), m_folder(std::move(saveFolder)) {
  setWindowTitle("Edit Multiplayer Persona");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Screen Name:", this), 0, 0);
  m_names = new QComboBox(this);
  m_names->setEditable(true);
  m_names->lineEdit()->setMaxLength(30);
  grid->addWidget(m_names, 0, 1, 1, 3);
  grid->addWidget(new QLabel("Wins:", this), 1, 0);
  m_winsText = new QLabel(this);
  grid->addWidget(m_winsText, 1, 1);
  grid->addWidget(new QLabel("Losses:", this), 1, 2);
  m_lossesText = new QLabel(this);
  grid->addWidget(m_lossesText, 1, 3);
  m_list = new QListWidget(this);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  grid->addWidget(m_list, 2, 0, 1, 4);
  m_load = new QPushButton("Load Record", this);
  m_erase = new QPushButton("Erase Record...", this);
  m_load->setAutoDefault(false);
  m_erase->setAutoDefault(false);
  grid->addWidget(m_load, 3, 0, 1, 2);
  grid->addWidget(m_erase, 3, 2, 1, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  grid->addWidget(buttons, 4, 0, 1, 4);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  connect(m_load, &QPushButton::clicked, this, [this] { OnLoadRecord(); });
  connect(m_erase, &QPushButton::clicked, this, [this] { OnEraseRecord(); });
}

bool CPersonaDialog::FolderValid() const {
  std::error_code ec;
  if (std::filesystem::is_directory(m_folder, ec)) return true;
  if (qor::HasApp())
    qor::App().MessageBox("The current directory is not valid", "Error", MsgButtons::Ok, MsgIcon::Error);
  return false;
}

std::filesystem::path CPersonaDialog::RecordFile(const std::string& name) const {
  return m_folder / qor::PlayerRecordFileName(name);
}

std::string CPersonaDialog::ComboName() const { return qor::Bytes(m_names->currentText()); }

bool CPersonaDialog::Initialise() {
  m_initialised = true;
  m_recordName = m_screenName;
  if (!FolderValid()) return false;
  std::vector<std::string> names;
  std::error_code ec;
  // An error while stepping ends the listing with the names found so far. One from is_regular_file
  // does not, because increment(ec) overwrites ec before the test.
  for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (path.extension() == ".rec" && it->is_regular_file(ec)) names.push_back(path.stem().string());
  }
  std::sort(names.begin(), names.end());
  m_names->clear();
  for (const std::string& name : names) m_names->addItem(qor::Text(name));
  // Set after the items, as adding the first one to an empty box selects it. The box is editable,
  // so a name with no file shows too.
  m_names->setCurrentText(qor::Text(m_screenName));
  if (!LoadRecord()) return false;
  ShowCounts();
  return true;
}

// Fills m_lines and the counts but not the labels; callers follow with ShowCounts where these must
// change. It fails only for an invalid folder.
bool CPersonaDialog::LoadRecord(bool keepList) {
  if (!FolderValid()) return false;
  // A record that does not exist (or cannot be read) is an empty one: a
  // new name never takes over the counts of the name shown before.
  m_lines = qor::ReadPlayerRecord(RecordFile(ComboName())).value_or(std::vector<std::string>{});
  qor::CountPlayerRecord(m_lines, &m_wins, &m_losses);
  if (!keepList) FillList();
  return true;
}

bool CPersonaDialog::SaveRecord() {
  const bool written = qor::WritePlayerRecord(RecordFile(m_recordName), m_lines);
  qor::CountPlayerRecord(m_lines, &m_wins, &m_losses);
  FillList();
  return written;
}

void CPersonaDialog::FillList() {
  m_list->clear();
  for (const std::string& line : m_lines) m_list->addItem(qor::Text(line));
}

void CPersonaDialog::ShowCounts() {
  m_winsText->setText(QString::number(m_wins));
  m_lossesText->setText(QString::number(m_losses));
}

void CPersonaDialog::OnLoadRecord() {
  m_screenName = ComboName();
  // Still writes to the old m_recordName. With record Ann loaded and Bob typed, Ann's lines go to
  // Ann's file, then Bob's are read and m_recordName becomes Bob.
  SaveRecord();
  if (!LoadRecord()) {
    reject();
    return;
  }
  ShowCounts();
  m_recordName = ComboName();
}

void CPersonaDialog::OnEraseRecord() {
  if (!Ask(kChangeQuestion)) return;
  m_lines.clear();
  m_list->clear();
  // Moved before SaveRecord, unlike in a load, so that the empty record goes to the name in the
  // box. It is written at once, without waiting for OK.
  m_recordName = ComboName();
  SaveRecord();
  LoadRecord();
  ShowCounts();
  m_erased = true;
}

void CPersonaDialog::accept() {
  const std::string name = ComboName();
  if (name != m_recordName) {
    if (!Ask(kChangeQuestion)) return;
    // Saved before m_recordName changes, or the old lines would land in the new name's file.
    // Declining the question leaves the dialog open and writes nothing.
    SaveRecord();
    m_recordName = name;
    LoadRecord();
  }
  m_screenName = name;
  QDialog::accept();
}
