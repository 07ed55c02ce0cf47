#pragma once

#include <QDialog>

class QRadioButton;
class QGroupBox;

// The "Skill Level" dialog: Green, Veteran or Elite for the friendly, enemy
// and allied sides, Veteran at first. The allied group is disabled when the
// scenario has no allied (third side) units.
class CSkillLevelDialog : public QDialog {
 public:
  explicit CSkillLevelDialog(QWidget* parent = nullptr);

  // Sets the three levels (0 Green, 1 Veteran, 2 Elite) shown.
  void SetLevels(const int levels[3]);
  // The level chosen for a side (0 friendly, 1 enemy, 2 allied).
  int GetLevel(int side) const;
  // The radio button of a side's level.
  QRadioButton* Button(int side, int level) const { return m_buttons[side][level]; }
  QGroupBox* Group(int side) const { return m_groups[side]; }
  void SetAlliedEnabled(bool enabled);

 private:
  QRadioButton* m_buttons[3][3] = {};
  QGroupBox* m_groups[3] = {};
};
