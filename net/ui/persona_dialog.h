#pragma once

#include <QDialog>
#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// "Edit Multiplayer Persona": the screen name (one of the records in the
// save folder, or a new one) and its record of finished missions, wins and
// losses. The records are the player record files of the save folder.
class CPersonaDialog : public QDialog {
 public:
  CPersonaDialog(std::filesystem::path saveFolder, const std::string& screenName, QWidget* parent = nullptr);

  // Opening: the names of the folder's records in the combo box and the
  // screen name's record loaded; false when the folder is not valid (the
  // dialog is then cancelled).
  bool Initialise();
  // Reads the record of the combo box's name into the lines (a missing file
  // reads as an empty record), counts them and, unless `keepList`, shows
  // them; false when the folder is not valid.
  bool LoadRecord(bool keepList = false);
  // Writes the lines to the record loaded last and shows them again.
  bool SaveRecord();

  void OnLoadRecord();
  void OnEraseRecord();
  void accept() override;

  QComboBox* Names() const { return m_names; }
  QListWidget* Lines() const { return m_list; }
  QLabel* WinsText() const { return m_winsText; }
  QLabel* LossesText() const { return m_lossesText; }
  QPushButton* LoadButton() const { return m_load; }
  QPushButton* EraseButton() const { return m_erase; }

  std::string m_recordName;
  bool m_initialised = false;
  bool m_erased = false;
  std::vector<std::string> m_lines;
  int m_losses = 0;
  int m_wins = 0;
  std::string m_screenName;

 private:
  bool FolderValid() const;
  std::filesystem::path RecordFile(const std::string& name) const;
  void ShowCounts();
  void FillList();
  std::string ComboName() const;

  std::filesystem::path m_folder;
  QComboBox* m_names;
  QListWidget* m_list;
  QLabel* m_winsText;
  QLabel* m_lossesText;
  QPushButton* m_load;
  QPushButton* m_erase;
};
