#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;

// The mission chooser: the scenarios of a folder listed by the name of their
// friendly mission, sorted, with the selected mission's name and description
// below. OK answers the selected scenario's file name.
class CMissionChooserDialog : public QDialog {
 public:
  explicit CMissionChooserDialog(QWidget* parent = nullptr);

  // The folder searched; set before the dialog runs.
  void SetFolder(const std::string& folder) { m_folder = folder; }
  // Scans the folder and fills the list (the dialog's initialisation).
  void OnInitDialog();
  // The chosen scenario's file name ("*.kzn" until one was selected).
  const std::string& GetChosenFile() const { return m_chosenFile; }

  // The parallel lists, by file index in search order.
  const std::vector<std::string>& FileNames() const { return m_fileNames; }
  const std::vector<std::string>& MissionNames() const { return m_missionNames; }
  const std::vector<std::string>& Descriptions() const { return m_descriptions; }

  QListWidget* List() const { return m_list; }
  QLabel* NameLabel() const { return m_name; }
  QPlainTextEdit* DescriptionEdit() const { return m_description; }

  void accept() override;

 private:
  void LoadMissionInfo();
  void OnSelChangeMissionList();
  int FindSelected() const;

  std::vector<std::string> m_descriptions;
  std::vector<std::string> m_missionNames;
  std::vector<std::string> m_fileNames;
  std::string m_shownDescription;
  std::string m_shownName;
  std::string m_folder;
  std::string m_chosenFile = "*.kzn";
  QListWidget* m_list = nullptr;
  QLabel* m_name = nullptr;
  QPlainTextEdit* m_description = nullptr;
};
