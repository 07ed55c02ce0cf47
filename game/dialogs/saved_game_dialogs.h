#pragma once

#include <QDialog>
#include <filesystem>
#include <map>
#include <string>

class QLineEdit;
class QListWidget;

namespace qor {
class QorApp;

// Which files the saved-game dialogs list and where: saved games (".asg") in
// the save folder, or, in the set-up mode and in a multiplayer session,
// friendly (".set") or enemy (".est") set-ups in the save folder's folder
// named after the scenario file's title.
struct SavedGameKind {
  bool setups = false;
  bool enemy = false;
  std::string extension = ".asg";
  std::string title;  // the scenario's title, for set-ups
};
SavedGameKind SavedGameKindOf(QorApp& app);
}  // namespace qor

// The dialogs' common part: the listed folder and its sorted list of names.
class CSavedGameDialogBase : public QDialog {
 public:
  // The chosen file (a full path inside the save folder); empty until OK.
  const std::string& GetChosenPath() const { return m_chosen; }
  QListWidget* List() const { return m_list; }
  const std::filesystem::path& ListedFolder() const { return m_folder; }

 protected:
  CSavedGameDialogBase(qor::QorApp& app, QWidget* parent);
  // Lists the names (without extension) of the kind's files in the folder.
  void FillList();
  // The existing file listed under a name, matched ignoring case; empty
  // when none.
  std::filesystem::path ListedFile(const QString& name) const;

  qor::QorApp& m_app;
  qor::SavedGameKind m_kind;
  std::filesystem::path m_folder;
  std::string m_chosen;
  QListWidget* m_list = nullptr;
  std::map<QString, std::filesystem::path> m_files;  // by name upper-cased
};

// "Load Saved Game": the saved games (or set-ups) to choose from.
class CLoadGameDialog : public CSavedGameDialogBase {
 public:
  CLoadGameDialog(qor::QorApp& app, QWidget* parent = nullptr);
  // Works out the folder and lists it; false (after telling the player) when
  // a scenario has no set-up folder: the dialog is then not shown.
  bool Prepare();
  void accept() override;
};

// "Save Game": a name to save under, new or listed.
class CSaveGameDialog : public CSavedGameDialogBase {
 public:
  CSaveGameDialog(qor::QorApp& app, QWidget* parent = nullptr);
  ~CSaveGameDialog() override;
  // Works out the folder (making a scenario's set-up folder when missing)
  // and lists it; false when the folder cannot be made.
  bool Prepare();
  QLineEdit* NameEdit() const { return m_edit; }
  bool CreatedFolder() const { return m_createdFolder; }
  void accept() override;
  void done(int result) override;

 private:
  void RemoveCreatedFolder();

  QLineEdit* m_edit = nullptr;
  bool m_createdFolder = false;
  bool m_okPressed = false;
};
