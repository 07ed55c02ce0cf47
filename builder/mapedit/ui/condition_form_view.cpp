/*
 * Provides the building blocks for dialogs laid out as one vertical column. A derived view calls
 * the Add methods in its constructor; they create widgets, name and bind them by control id, and
 * append them to the shared column, so call order is screen order. Finish ends the sequence with
 * OK, Cancel and the window title. No values are set here: they move later through the bindings
 * held by DialogView.
 */
#include "builder/mapedit/ui/condition_form_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ui/qt_text.h"

namespace qor {

namespace {
// Id 1417 gives "control1417". Code that looks a widget up by name depends on this exact form.
QString ControlName(int id) { return QString("control%1").arg(id); }
}  // namespace

FormView::FormView(DialogController& controller, QWidget* parent) : DialogView(controller, parent) {
  // Passing this view makes the column its top-level layout. It has to exist before the first Add
  // call, which is why it is made in the constructor.
  m_column = new QVBoxLayout(this);
}

void FormView::AddEditRow(int id, const QString& label) {
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(label, this));
  auto* edit = new QLineEdit(this);
  edit->setObjectName(ControlName(id));
  BindEdit(id, edit);
  row->addWidget(edit);
  m_column->addLayout(row);
}

void FormView::AddCheckRow(int id, const QString& text) {
  auto* box = new QCheckBox(text, this);
  box->setObjectName(ControlName(id));
  BindCheck(id, box);
  m_column->addWidget(box);
}

// Unlike the caption in AddEditRow, this label has an id and a binding, so it is a control the
// controller can address.
void FormView::AddLabelRow(int id, const QString& text) {
  auto* label = new QLabel(text, this);
  label->setObjectName(ControlName(id));
  BindLabel(id, label);
  m_column->addWidget(label);
}

// The common body behind AddMaskGroup: the template in the header copies an array of whatever size
// into a vector, and the work is done once here.
void FormView::AddBoxes(const QString& title, const std::vector<MaskBox>& boxes, int columns) {
  auto* group = new QGroupBox(title, this);
  auto* grid = new QGridLayout(group);
  for (size_t i = 0; i < boxes.size(); ++i) {
    auto* box = new QCheckBox(boxes[i].text, group);
    box->setObjectName(ControlName(boxes[i].id));
    BindCheck(boxes[i].id, box);
    // With four columns, box 5 goes to row 1, column 1.
    grid->addWidget(box, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  m_column->addWidget(group);
}

void FormView::AddMissionGroup(const QString& title) {
  auto* outer = new QGroupBox(title, this);
  auto* layout = new QHBoxLayout(outer);
  auto* mission = new QGroupBox("Mission Code", outer);
  auto* missionGrid = new QGridLayout(mission);
  auto* echelon = new QGroupBox("Echelon", outer);
  auto* echelonColumn = new QVBoxLayout(echelon);
  // Counts the mission boxes alone. Using the loop position instead would leave holes in the grid
  // wherever an echelon box was taken out.
  int placed = 0;
  for (const MaskBox& b : kMissionBoxes) {
    // Bits 0x1 and 0x2 go to the Echelon column; 0x4 and higher go to the mission grid, three to a
    // row.
    const bool isEchelon = b.bit <= 0x2;
    auto* box = new QCheckBox(b.text, isEchelon ? echelon : mission);
    box->setObjectName(ControlName(b.id));
    BindCheck(b.id, box);
    if (isEchelon) {
      echelonColumn->addWidget(box);
    } else {
      missionGrid->addWidget(box, placed / 3, placed % 3);
      ++placed;
    }
  }
  layout->addWidget(mission);
  layout->addWidget(echelon);
  m_column->addWidget(outer);
}

// The group box takes the plain control name and its buttons add their index, as in
// "control<id>_0" for the first. A caller can thus find the whole group by id, for instance to
// disable it.
void FormView::AddRadioGroup(int id, const QString& title, const std::vector<QString>& texts, int columns) {
  auto* group = new QGroupBox(title, this);
  group->setObjectName(ControlName(id));
  auto* grid = new QGridLayout(group);
  std::vector<QAbstractButton*> buttons;
  for (size_t i = 0; i < texts.size(); ++i) {
    auto* button = new QRadioButton(texts[i], group);
    button->setObjectName(QString("control%1_%2").arg(id).arg(i));
    buttons.push_back(button);
    grid->addWidget(button, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  // Bound as one control, in the order of the texts, so reordering the texts changes which
  // position a button stands for.
  BindRadio(id, buttons);
  m_column->addWidget(group);
}

void FormView::AddButtonRow(const std::vector<std::pair<int, QString>>& buttons) {
  auto* row = new QHBoxLayout;
  for (const auto& [id, text] : buttons) {
    QPushButton* button = AddButton(id, text);
    button->setObjectName(ControlName(id));
    row->addWidget(button);
  }
  row->addStretch();
  m_column->addLayout(row);
}

// The ids are fixed constants, so a form should call this once; a second call would bind two edits
// to the same id.
void FormView::AddHierarchyName() {
  auto* row = new QHBoxLayout;
  auto* edit = new QLineEdit(this);
  edit->setObjectName(ControlName(kHierarchyNameEdit));
  BindEdit(kHierarchyNameEdit, edit);
  QPushButton* button = AddButton(kHierarchyNameButton, "Hierarchy Name...");
  button->setObjectName(ControlName(kHierarchyNameButton));
  row->addWidget(edit);
  row->addWidget(button);
  m_column->addLayout(row);
}

void FormView::Finish() {
  m_column->addWidget(MakeOkCancel());
  setWindowTitle(Text(Controller().Caption()));
}

}  // namespace qor
