#pragma once

#include <map>

#include "gui/dialog_view.h"

class CHolePropertiesDialog;
class CBuilderObstacleDialog;
class QAbstractButton;

namespace qor {

// The builder's Obstacle dialog: the fields enabled as the controller says
// after the opening and after every type button.
class ObstacleDialogView : public DialogView {
 public:
  ObstacleDialogView(CBuilderObstacleDialog& dialog, QWidget* parent);
  // A type button by its control id (1077..1080).
  QAbstractButton* TypeButton(int id) const;

 protected:
  void ToWidgets() override;

 private:
  CBuilderObstacleDialog& m_dialog;
  std::map<int, QWidget*> m_governed;
};

// The builder's Hole Properties dialog.
class HolePropertiesView : public DialogView {
 public:
  HolePropertiesView(CHolePropertiesDialog& dialog, QWidget* parent);

 protected:
  void ToWidgets() override;

 private:
  CHolePropertiesDialog& m_dialog;
  std::vector<QAbstractButton*> m_kinds;
};

// The views of the obstacle and hole dialogs.
void RegisterObstacleDialogViews(DialogViews& views);

}  // namespace qor
