#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

// The dialogs that edit the set of file names a component is written as: an
// edit per name with a "Browse..." button that picks a file of the data
// folder. They open no file: the caller presets the names, runs the dialog
// (qor::App().RunDialog) and, after OK, loads or renames what changed; a
// name that does not exist is the caller's to report when it loads.

namespace qor {

// What every file-set dialog shares: its name fields, each bound to an edit
// and a "Browse..." button.
class FileSetDialog : public DialogController {
 public:
  struct Field {
    int edit;
    int browse;
    const char* label;
    const char* ext;  // the file dialog's default extension
    std::string* value;
  };
  // The fields in the order the dialog lists them; the views lay them out.
  const std::vector<Field>& Fields() const { return m_fields; }
  // The static text above the fields.
  virtual std::string Heading() const = 0;

  // A "Browse..." button; false for other ids or a cancelled file dialog.
  bool PressButton(int id) override;

 protected:
  // How the buttons differ: whether they take the typed texts into the
  // fields first, and whether the data folder is made current before the
  // file dialog.
  FileSetDialog(bool readFirst, bool dataFolderCurrent)
      : m_readFirst(readFirst), m_dataCurrent(dataFolderCurrent) {}
  void AddField(Field field) { m_fields.push_back(field); }
  void DoDataExchange(DataExchange& dx) override;
  // The open-file dialog from a field's text; the chosen file's stored name,
  // or false.
  bool BrowseFrom(const std::string& field, const std::string& ext, const std::string& filter,
                  bool dataFolderCurrent, std::string& chosen) const;
  // A chosen name for a field; false refuses it (the field keeps its value).
  virtual bool TakeBrowsed(const Field& field, const std::string& chosen) { return true; }

 private:
  std::vector<Field> m_fields;
  bool m_readFirst;
  bool m_dataCurrent;
};

}  // namespace qor

// Edit Game Map: the five parts of a game map.
class CEditGameMapDialog : public qor::FileSetDialog {
 public:
  CEditGameMapDialog();
  std::string Caption() const override { return "Edit Game Map"; }
  std::string Heading() const override {
    return "Specify file names for the components which make up this game map.";
  }
  std::string m_tileMap = "*.map";
  std::string m_colorTiles = "*.bmp";
  std::string m_elevationMap = "*.emp";
  std::string m_aiHelpMap = "*.hmp";  // listed with the extension of old help maps
  std::string m_contourTiles = "*.bmp";
};

// Edit Database: the four lists of an equipment database. Its buttons do
// not take typed texts first: a chosen file refills every box from the
// fields.
class CEditDatabaseDialog : public qor::FileSetDialog {
 public:
  CEditDatabaseDialog();
  std::string Caption() const override { return "Edit Database"; }
  std::string Heading() const override {
    return "Specify file names for the components which make up this Database.";
  }
  std::string m_weapons = "*.wep";
  std::string m_vehicles = "*.veh";
  std::string m_sounds = "*.smg";
  std::string m_pieces = "*.pca";
};

// The side file-set dialog of the obstacle, hole and mission lists: the
// caller's prompt over the friendly, enemy and neutral files.
class CEditObstacleListDialog : public qor::FileSetDialog {
 public:
  enum : int { kPrompt = 1173 };
  CEditObstacleListDialog();
  std::string Caption() const override { return "Edit Obstacle List"; }
  std::string Heading() const override { return m_prompt; }
  std::string m_prompt = "Specify file names for the Obstacle Arrays which make up this Obstacle List.";
  std::string m_friendly;
  std::string m_enemy;
  std::string m_neutral;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Edit OPORD: the order and its two graphics files.
class CEditOpordDialog : public qor::FileSetDialog {
 public:
  CEditOpordDialog();
  std::string Caption() const override { return "Edit OPORD"; }
  std::string Heading() const override {
    return "Specify file names for the components which make up this OPORD.";
  }
  std::string m_order;
  std::string m_enemySitTemp;
  std::string m_maneuverGraphics;
};

// Operations Order: the mission's name and its orders page, an ".htm" or
// ".txt" page picked by "Orders Page...". Its OK is not the default button.
class COrderPageDialog : public qor::DialogController {
 public:
  enum : int { kMission = 1087, kPage = 1000, kBrowse = 1235 };
  static constexpr const char* kFilter =
      "HTML Page (*.htm)|*.htm|Text Page (*.txt)|*.txt|All Files (*.*)|*.*||";
  std::string Caption() const override { return "Operations Order"; }
  bool PressButton(int id) override;
  std::string m_mission;
  std::string m_page;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Edit Unit List: the formations, AI orders and friendly unit file, the
// enemy and neutral unit files as lists, and the three hierarchies. A unit
// file already in the list is refused.
class CEditUnitListDialog : public qor::FileSetDialog {
 public:
  enum : int {
    kEnemyList = 1085,
    kEnemyAdd = 1086,
    kEnemyDelete = 1087,
    kNeutralList = 1092,
    kNeutralAdd = 1091,
    kNeutralDelete = 1093,
  };
  CEditUnitListDialog(std::string friendly, std::vector<std::string> enemy, std::vector<std::string> neutral,
                      std::string formations, std::string aiOrders);
  std::string Caption() const override { return "Edit Unit List"; }
  std::string Heading() const override {
    return "Specify file names for the files which make up this Unit List";
  }
  bool PressButton(int id) override;

  // The list boxes' rows, sorted as they show; the selected row's text is
  // the text of the list's control ("" for none).
  std::vector<std::string> Rows(int listId) const;

  std::string m_formations;
  std::string m_aiOrders;
  std::string m_friendly;
  std::vector<std::string> m_enemy;
  std::vector<std::string> m_neutral;
  std::string m_friendlyHierarchy;
  std::string m_enemyHierarchy;
  std::string m_neutralHierarchy;

 protected:
  void OnInitDialog() override;
  bool TakeBrowsed(const Field& field, const std::string& chosen) override;

 private:
  // Refuses a name in use with its messages; true when it is free.
  bool CheckFree(const std::string& name) const;
  void Add(std::vector<std::string>& list);
  void Delete(std::vector<std::string>& list, int listId);
};
