#pragma once

#include <QString>
#include <array>
#include <vector>

#include "builder/mapedit/condition_dialog_groups.h"
#include "gui/dialog_view.h"

class QGridLayout;
class QVBoxLayout;
class QWidget;

namespace qor {

// A dialog view laid out as a column of rows: labelled edits, check boxes,
// boxed groups of mask check boxes and radio buttons, and buttons, each
// bound to its controller's control id and named after it for tests
// ("control<id>"). The condition and AI order data dialogs are all made of
// these.
class FormView : public DialogView {
 public:
  FormView(DialogController& controller, QWidget* parent);

 protected:
  void AddEditRow(int id, const QString& label);
  void AddCheckRow(int id, const QString& text);
  void AddLabelRow(int id, const QString& text);
  // A group box of mask check boxes; `columns` boxes a row.
  template <size_t N>
  void AddMaskGroup(const QString& title, const std::array<MaskBox, N>& boxes, int columns = 4) {
    std::vector<MaskBox> list(boxes.begin(), boxes.end());
    AddBoxes(title, list, columns);
  }
  // The mission code and echelon boxes inside a group box of that title.
  void AddMissionGroup(const QString& title);
  void AddRadioGroup(int id, const QString& title, const std::vector<QString>& texts, int columns = 3);
  void AddButtonRow(const std::vector<std::pair<int, QString>>& buttons);
  // The edit and "Hierarchy Name..." button.
  void AddHierarchyName();
  // OK and Cancel, then the window's caption.
  void Finish();

  QVBoxLayout* Column() { return m_column; }

 private:
  void AddBoxes(const QString& title, const std::vector<MaskBox>& boxes, int columns);

  QVBoxLayout* m_column = nullptr;
};

// The views of the condition property dialogs and Add Data References.
void RegisterConditionDialogViews(DialogViews& views);

}  // namespace qor
