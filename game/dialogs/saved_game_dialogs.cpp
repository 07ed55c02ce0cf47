/*
 * Lets the player pick a file to load or a name to save under, for saved games and for multiplayer
 * set-ups alike. The application's state decides the kind once, in the base constructor. The
 * caller then runs Prepare, which finds the folder and fills the list, and shows the dialog only
 * if that succeeds. Both accept overrides look the name up among the listed files and store a full
 * path before closing. The save dialog may create a set-up folder in Prepare, and takes it away
 * again unless the player saves.
 */
#include "game/dialogs/saved_game_dialogs.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>
#include <system_error>

#include "common/folders.h"
#include "game/app/qor_app.h"

namespace qor {

// Outside multiplayer the defaults stand: extension ".asg" and no title. For set-ups the title is
// the scenario's file name without its extension, so "Alps.kzn" gives "Alps", which later names
// the folder.
SavedGameKind SavedGameKindOf(QorApp& app) {
  SavedGameKind kind;
  const AppState& state = app.State();
  // Set-up mode is tested first, so its side decides even if a session is active as well.
  if (state.multiplayerSetup) {
    kind.setups = true;
    kind.enemy = state.setupSide == 1;
  } else if (state.multiplayerSession) {
    kind.setups = true;
    kind.enemy = state.playerCommandsEnemy;
  }
  if (kind.setups) {
    kind.extension = kind.enemy ? ".est" : ".set";
    kind.title = std::filesystem::path(Folders::FileNameOf(app.Document().GetPathName())).stem().string();
  }
  return kind;
}

}  // namespace qor

namespace {

QString FromBytes(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string ToBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

// A title that names a folder inside the save folder.
bool IsPlainTitle(const std::string& title) {
  // An empty title or "." would mean the save folder itself, ".." its parent, and a separator
  // would lead to some other folder.
  return !title.empty() && title != "." && title != ".." && title.find_first_of("/\\") == std::string::npos;
}

}  // namespace

CSavedGameDialogBase::CSavedGameDialogBase(qor::QorApp& app, QWidget* parent)
    : QDialog(parent), m_app(app), m_kind(qor::SavedGameKindOf(app)) {
  m_list = new QListWidget(this);
  m_list->setObjectName("1026");
  // Sorting by the widget makes the order independent of the order in which the folder is read.
  m_list->setSortingEnabled(true);
}

// Needs m_folder set, which both Prepare methods do first. List and map are cleared together, so
// each name shown has its file in the map.
void CSavedGameDialogBase::FillList() {
  m_list->clear();
  m_files.clear();
  m_app.GetFolders().SetCurrent(m_folder);
  const QString extension = FromBytes(m_kind.extension);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const QString file = FromBytes(it->path().filename().string());
    // A name must be longer than the extension, so a file called just ".asg" is skipped.
    // "Dawn.ASG" has 8 characters against 4 and is listed as "Dawn".
    if (file.size() <= extension.size() || !file.endsWith(extension, Qt::CaseInsensitive)) continue;
    const QString name = file.left(file.size() - extension.size());
    // One entry for names that differ only in case.
    if (!m_files.emplace(name.toUpper(), it->path()).second) continue;
    m_list->addItem(name);
  }
}

// The key is upper-cased just as in FillList; the two must stay alike or listed files would no
// longer be found.
std::filesystem::path CSavedGameDialogBase::ListedFile(const QString& name) const {
  auto it = m_files.find(name.toUpper());
  return it == m_files.end() ? std::filesystem::path() : it->second;
}

// --- Load Saved Game ---------------------------------------------------------------

CLoadGameDialog::CLoadGameDialog(qor::QorApp& app, QWidget* parent) : CSavedGameDialogBase(app, parent) {
  setObjectName("257");
  setWindowTitle("Load Saved Game");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Select saved game from the list below.", this));
  layout->addWidget(m_list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  layout->addWidget(buttons);
}

// Run it before showing the dialog, as nothing else fills the list. Unlike the save dialog it
// creates no folder.
bool CLoadGameDialog::Prepare() {
  qor::Folders& folders = m_app.GetFolders();
  folders.SetCurrentToSave();
  m_folder = folders.Save();
  if (m_kind.setups) {
    std::optional<std::filesystem::path> folder;
    // A title that is not plain leaves the folder unset and so ends in the same message as a
    // missing folder.
    if (IsPlainTitle(m_kind.title)) folder = qor::Folders::ResolveIn(folders.Save(), m_kind.title);
    std::error_code ec;
    if (!folder || !std::filesystem::is_directory(*folder, ec)) {
      m_app.MessageBox(std::string("There are no saved ") + (m_kind.enemy ? "enemy " : "") +
                           "setups\r\navailable for this scenario.",
                       "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
      return false;
    }
    m_folder = *folder;
  }
  FillList();
  return true;
}

void CLoadGameDialog::accept() {
  const QList<QListWidgetItem*> selected = m_list->selectedItems();
  // OK with nothing selected leaves the dialog open. The path is stored only just before closing,
  // so it stays empty after a Cancel.
  if (selected.isEmpty()) return;
  const std::filesystem::path file = ListedFile(selected.front()->text());
  if (file.empty()) return;
  m_chosen = file.string();
  QDialog::accept();
}

// --- Save Game -------------------------------------------------------------------------

CSaveGameDialog::CSaveGameDialog(qor::QorApp& app, QWidget* parent) : CSavedGameDialogBase(app, parent) {
  setObjectName("258");
  setWindowTitle("Save Game");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Save Name:", this));
  m_edit = new QLineEdit(this);
  m_edit->setObjectName("1040");
  m_edit->setMaxLength(248);
  layout->addWidget(m_edit);
  layout->addWidget(m_list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // A click only copies the name into the edit field. A double click also runs accept, and so
  // still asks before a file is replaced.
  QObject::connect(m_list, &QListWidget::itemClicked, this,
                   [this](QListWidgetItem* item) { m_edit->setText(item->text()); });
  QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    m_edit->setText(item->text());
    accept();
  });
}

// Covers a dialog destroyed without passing through done(), for example one that was prepared but
// not run.
CSaveGameDialog::~CSaveGameDialog() {
  if (!m_okPressed) RemoveCreatedFolder();
}

// Returns false without a message when the title is unusable or the folder cannot be made.
bool CSaveGameDialog::Prepare() {
  qor::Folders& folders = m_app.GetFolders();
  folders.SetCurrentToSave();
  m_folder = folders.Save();
  if (m_kind.setups) {
    if (!IsPlainTitle(m_kind.title)) return false;
    std::error_code ec;
    std::optional<std::filesystem::path> folder = qor::Folders::ResolveIn(folders.Save(), m_kind.title);
    if (!folder || !std::filesystem::is_directory(*folder, ec)) {
      folder = folders.Save() / m_kind.title;
      // create_directory answers false without an error if the folder already exists. Getting past
      // this line therefore means that this dialog made it, which is what m_createdFolder records.
      if (!std::filesystem::create_directory(*folder, ec) || ec) return false;
      m_createdFolder = true;
    }
    m_folder = *folder;
  }
  FillList();
  return true;
}

void CSaveGameDialog::accept() {
  const QString name = m_edit->text();
  // Besides the characters no save name may hold, "/" (the folder
  // separator here) and control characters are refused.
  for (const QChar c : name) {
    // Refusing "." also keeps players from typing the extension: "Dawn" becomes "Dawn.asg" below,
    // while "Dawn.asg" is turned down. The first bad character stops the save and leaves the
    // dialog open for a correction.
    const char16_t u = c.unicode();
    if (u == '*' || u == '.' || u == ':' || u == '?' || u == '\\' || u == '/' || u < 0x20 || u == 0x7F) {
      m_app.MessageBox("This is not a valid save name\n The character '" +
                           QString(c).toLatin1().toStdString() + "' is not allowed",
                       "Error", qor::MsgButtons::Ok, qor::MsgIcon::Error);
      return;
    }
  }
  if (name.isEmpty()) return;
  // The lookup ignores case, so typing "dawn" when "Dawn.asg" exists asks about replacing that
  // file and keeps its spelling, instead of making a second one.
  std::filesystem::path file = ListedFile(name);
  if (!file.empty()) {
    if (m_app.MessageBox(
            "The file '" + name.toLatin1().toStdString() + "' already exists.\nDo you want to replace it?",
            "Warning", qor::MsgButtons::YesNo, qor::MsgIcon::Warning) != qor::MsgResult::Yes)
      return;
  } else {
    file = m_folder / (ToBytes(name) + m_kind.extension);
  }
  // Set before closing, so that the destructor leaves the new folder alone.
  m_okPressed = true;
  m_chosen = file.string();
  QDialog::accept();
}

// QDialog ends accept(), reject() and Escape here, so one check covers each way of cancelling.
void CSaveGameDialog::done(int result) {
  if (result != QDialog::Accepted) RemoveCreatedFolder();
  QDialog::done(result);
}

void CSaveGameDialog::RemoveCreatedFolder() {
  if (!m_createdFolder) return;
  // Cleared first, so the destructor does nothing after done() has already cleaned up.
  m_createdFolder = false;
  // FillList made the set-up folder the current one, and some systems refuse to remove a folder
  // while it is current.
  m_app.GetFolders().SetCurrentToSave();
  // Only the empty folder this dialog made.
  std::error_code ec;
  // remove() deletes a folder only when it is empty; if files have appeared in it, the call fails,
  // the error is ignored and they stay.
  std::filesystem::remove(m_folder, ec);
}
