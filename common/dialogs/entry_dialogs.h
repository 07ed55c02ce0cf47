#pragma once

#include <string>
#include <vector>

#include "common/dialogs/dialog_controller.h"

// The one-question dialogs every editor asks through: the caller presets
// the public members, runs the dialog with qor::App().RunDialog and reads
// the members back only when it answered true (OK).

// The list chooser: one name of the caller's list. The rows are shown
// sorted; the answer is the position in the caller's order of the first
// name equal to the row confirmed.
class CListChoiceDialog : public qor::DialogController {
 public:
  enum : int { kList = 1026, kPrompt = 1037 };

  // An empty list under the template's prompt; the caller adds the names.
  CListChoiceDialog();
  // The names in the caller's order, under an empty prompt.
  explicit CListChoiceDialog(std::vector<std::string> names);

  std::string Caption() const override { return "Edit"; }
  void SetPrompt(const std::string& prompt) { m_prompt = prompt; }

  std::string m_prompt;
  std::string m_chosenText;
  int m_chosenIndex = -1;  // in m_names' order; the caller may preset it
  std::vector<std::string> m_names;

  // The rows as shown (sorted ignoring case; equal names keep their order)
  // and the row selected, -1 for none. Made by the opening.
  const std::vector<std::string>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_selectedRow; }
  void SelectRow(int row) { m_selectedRow = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }
  // Selects the first row showing `text`; false when none does.
  bool SelectRowText(const std::string& text);

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
  // Nothing happens without a selected row or with an empty one.
  bool OnOK() override;

 private:
  std::vector<std::string> m_rows;
  int m_selectedRow = -1;
};

// New Name: a name of at most 256 characters, empty accepted.
class CNewNameDialog : public qor::DialogController {
 public:
  enum : int { kName = 1028, kMaxLength = 256 };
  std::string Caption() const override { return m_caption; }

  std::string m_name;
  // The caption and the line above the edit, which the application's text
  // question may replace.
  std::string m_caption = "New Name";
  std::string m_prompt = "Enter a new name";

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Enter Number, whole-number form: a value in minimum..maximum.
class CEnterNumberDialog : public qor::DialogController {
 public:
  enum : int { kValue = 1000, kPrompt = 1068 };
  std::string Caption() const override { return "Enter Number"; }

  int m_value = 1;
  std::string m_prompt = "Enter the maximum engagement range for this group in meters.";
  int m_minimum = 1;
  int m_maximum = 10000;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// Enter Number, floating-point form: the whole part of the value typed must
// lie in minimum..maximum; the caller gets the value as typed.
class CEnterFloatDialog : public qor::DialogController {
 public:
  enum : int { kValue = 1000, kPrompt = 1068 };
  std::string Caption() const override { return "Enter Number"; }

  float m_value = 1.0f;
  std::string m_prompt = "Enter the maximum engagement range for this group in meters.";
  int m_minimum = 1;
  int m_maximum = 10;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};

// The time entry: a duration in hours, minutes and seconds. It has no Cancel
// button; Escape cancels and the total keeps its preset value.
class CTimeEntryDialog : public qor::DialogController {
 public:
  enum : int { kHours = 1017, kMinutes = 1028, kSeconds = 1021 };
  std::string Caption() const override { return std::string(); }

  int m_total = 0;  // seconds, every hour entered kept (30 hours: 108000)
  int m_hours = 0;  // not reduced to a day while shown; modulo 24 after OK
  int m_minutes = 0;
  int m_seconds = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  // Splits the total into the three fields.
  void OnInitDialog() override;
  bool OnOK() override;
};

// The indirect-fire effects table: five percentages 0..100, in the order of
// the vehicle record's values.
class CIFEffectsDialog : public qor::DialogController {
 public:
  enum : int { kPGM = 1050, kDPICM = 1038, kHE = 1026, kNuclear = 1046, kChemical = 1051 };
  std::string Caption() const override { return "Indirect Fire Effects Table"; }

  int m_pgm = 0;
  int m_dpicm = 0;
  int m_he = 0;
  int m_nuclear = 0;
  int m_chemical = 0;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
};
