/*
 * Lays out three groups of three radio buttons and translates between them and level numbers. The
 * constructor fills a table indexed by side and level, which SetLevels and GetLevel then use, so
 * the checked buttons are the only record of the choice.
 */
#include "game/dialogs/skill_level_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CSkillLevelDialog::CSkillLevelDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Skill Level");
  setObjectName("30740");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Select the skill level for the factions in this scenario", this));
  auto* groups = new QHBoxLayout;
  const char* const names[3] = {"Friendly", "Enemy", "Allied"};
  // One row per side, one column per level. The ids follow no formula, hence the table: side 1 at
  // level 2 is 1186.
  const int ids[3][3] = {{1086, 1087, 1183}, {1184, 1090, 1186}, {1185, 1091, 1187}};
  const char* const levels[3] = {"Green", "Veteran", "Elite"};
  for (int side = 0; side < 3; ++side) {
    auto* box = new QGroupBox(names[side], this);
    auto* column = new QVBoxLayout(box);
    auto* exclusive = new QButtonGroup(box);
    for (int level = 0; level < 3; ++level) {
      auto* button = new QRadioButton(levels[level], box);
      button->setObjectName(QString::number(ids[side][level]));
      exclusive->addButton(button, level);
      column->addWidget(button);
      m_buttons[side][level] = button;
    }
    // Each group starts with a button checked, so GetLevel has an answer before SetLevels is
    // called.
    m_buttons[side][1]->setChecked(true);
    m_groups[side] = box;
    groups->addWidget(box);
  }
  layout->addLayout(groups);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void CSkillLevelDialog::SetLevels(const int levels[3]) {
  for (int side = 0; side < 3; ++side) {
    // A value outside 0 to 2 falls back to Veteran: {0, 5, -1} shows Green, Veteran, Veteran.
    const int level = levels[side] >= 0 && levels[side] <= 2 ? levels[side] : 1;
    m_buttons[side][level]->setChecked(true);
  }
}

int CSkillLevelDialog::GetLevel(int side) const {
  // Checked before the side is used as an index.
  if (side < 0 || side > 2) return 1;
  for (int level = 0; level < 3; ++level) {
    if (m_buttons[side][level]->isChecked()) return level;
  }
  return 1;
}

// Disabling does not uncheck, so GetLevel(2) still answers the level last set.
void CSkillLevelDialog::SetAlliedEnabled(bool enabled) { m_groups[2]->setEnabled(enabled); }
