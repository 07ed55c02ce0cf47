#pragma once

#include <QDialog>
#include <array>

#include "gui/view_properties.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// The View Properties dialog: edits a copy of the view properties one zoom
// level at a time. OK stores the shown level into the copy and accepts;
// Cancel leaves the copy to be dropped.
class CViewPropertiesDialog : public QDialog {
 public:
  // The game's form, or the builder's: 141 in full mode, 332 in wizard
  // mode, 335 in the Vantage Suite. The builder's forms keep a friendly and
  // an enemy FM Log and the "Build Version Only" group with Show AI Help
  // Map, and have no Hierarchy Tree option.
  enum Form { kGameForm = 0, kBuilderFull = 141, kBuilderWizard = 332, kBuilderVantage = 335 };
  explicit CViewPropertiesDialog(QWidget* parent = nullptr, int form = kGameForm);
  int GetForm() const { return m_form; }

  // The copy to edit and the level shown first (-99, a factor that is no
  // level, shows level 0).
  void SetProperties(const CViewProperties& properties, int level);
  const CViewProperties& Properties() const { return m_properties; }
  int CurrentLevel() const { return m_level; }

  void LoadLevel();
  void StoreLevel();
  void StepLevel(int delta);
  void ApplyCurrentToAll();
  void ResetCurrent();
  void ResetAll();

  // The controls, for tests and the keyboard.
  QSlider* Slider() const { return m_slider; }
  QLabel* PercentText() const { return m_percent; }
  QLabel* LevelText() const { return m_levelName; }
  // The check box of an option (CViewProperties::Option), null for one
  // without.
  QCheckBox* CheckBox(int option) const;
  QRadioButton* IconRadio(int index) const { return m_icons[index]; }
  QRadioButton* MapRadio(int index) const { return m_map[index]; }
  QPushButton* Button(const char* text) const;

  void accept() override;

 private:
  int m_form = kGameForm;
  CViewProperties m_properties;
  int m_level = 0;
  QLabel* m_levelName = nullptr;
  QSlider* m_slider = nullptr;
  QLabel* m_percent = nullptr;
  std::array<QCheckBox*, CViewProperties::kBuilderOptionCount> m_checks{};
  std::array<QRadioButton*, 2> m_icons{};
  std::array<QRadioButton*, 3> m_map{};
};
