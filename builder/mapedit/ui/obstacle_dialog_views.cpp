/*
 * Builds the windows for an obstacle and for a hole, and keeps their controls enabled or disabled
 * as the controllers decide. The constructors bind the fields and remember the widgets whose state
 * can change; ToWidgets then asks the controller about them after the base class has filled in the
 * values. Pressing an obstacle type goes to the controller, whose answers may change which fields
 * apply.
 */
#include "builder/mapedit/ui/obstacle_dialog_views.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "builder/mapedit/builder_obstacle_dialog.h"
#include "builder/mapedit/hole_properties_dialog.h"

namespace qor {

namespace {

// The id, written in decimal, becomes the object name, so a label can be looked up like an edit.
QLabel* Label(QWidget* parent, const char* text, int id) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::number(id));
  return label;
}

}  // namespace

ObstacleDialogView::ObstacleDialogView(CBuilderObstacleDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent), m_dialog(dialog) {
  using D = CBuilderObstacleDialog;
  setWindowTitle(QString::fromStdString(dialog.Caption()));
  auto* layout = new QVBoxLayout(this);

  auto* size = new QGroupBox("Size", this);
  auto* sizeForm = new QGridLayout(size);
  struct Field {
    int id;
    const char* text;
    int labelId;  // 0: a label without an id
  };
  const Field sizeFields[] = {
      {D::kLength, "Length", 0}, {D::kWidth, "Width", 0}, {D::kAttitude, "Attitude", D::kAttitudeLabel}};
  int row = 0;
  for (const Field& f : sizeFields) {
    // A labelId of 0 means that nothing needs to find the label, so it gets no object name.
    QLabel* label = f.labelId ? Label(size, f.text, f.labelId) : new QLabel(f.text, size);
    const std::string name = std::to_string(f.id);
    QLineEdit* edit = AddEdit(f.id, name.c_str(), 80);
    sizeForm->addWidget(label, row, 0);
    // The row advances only here, after label and edit have both used it. After three fields it is
    // 3, where the units note goes, spanning both columns.
    sizeForm->addWidget(edit, row++, 1);
    m_governed[f.id] = edit;
  }
  sizeForm->addWidget(new QLabel("(10's of m)", size), row, 0, 1, 2);
  layout->addWidget(size);

  auto* types = new QGroupBox("Obstacle Type", this);
  auto* typeLayout = new QVBoxLayout(types);
  std::vector<QAbstractButton*> buttons;
  const char* names[4] = {"Mine", "Tank ditch", "Road Crater", "Wire"};
  // names and kTypeButtons are read with the same index, so their orders must agree. The buttons
  // need no QButtonGroup: radio buttons with the same parent, here the group box, exclude each
  // other by default.
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(names[i], types);
    const int id = D::kTypeButtons[i];
    radio->setObjectName(QString::number(id));
    typeLayout->addWidget(radio);
    buttons.push_back(radio);
    m_governed[id] = radio;
    // clicked comes from the user and not from setChecked, so filling the widgets doesn't press
    // the button again. The id is captured by value because the loop variable is gone by the time
    // of the click.
    connect(radio, &QRadioButton::clicked, this,
            [this, id] { Act([this, id] { m_dialog.PressButton(id); }); });
  }
  // Bound once all four exist: the controller's value for the group goes by position in this
  // vector, while the presses above use the control ids.
  BindRadio(D::kTypeGroup, buttons);
  layout->addWidget(types);

  auto* density = new QFormLayout;
  QLineEdit* densityEdit = AddEdit(D::kDensity, "1081", 80);
  density->addRow("Density", densityEdit);
  m_governed[D::kDensity] = densityEdit;
  layout->addLayout(density);

  auto* time = new QGroupBox("Time to Fire", this);
  auto* timeGrid = new QGridLayout(time);
  const Field timeFields[] = {{D::kDay, "DAY", D::kDayLabel},
                              {D::kHour, "HR", D::kHourLabel},
                              {D::kMinute, "MIN", D::kMinuteLabel},
                              {D::kSecond, "SEC", D::kSecondLabel}};
  int column = 0;
  for (const Field& f : timeFields) {
    QLabel* label = Label(time, f.text, f.labelId);
    const std::string name = std::to_string(f.id);
    QLineEdit* edit = AddEdit(f.id, name.c_str(), 50);
    timeGrid->addWidget(label, 0, column);
    timeGrid->addWidget(edit, 1, column++);
    // The caption is entered beside its edit, so the controller can enable or disable each under
    // its own id.
    m_governed[f.labelId] = label;
    m_governed[f.id] = edit;
  }
  layout->addWidget(time);
  layout->addWidget(MakeOkCancel());
}

// Looks the id up without adding an entry. An unknown id gives null, and so does the id of an edit
// or label, because the cast fails for a widget that isn't a button.
QAbstractButton* ObstacleDialogView::TypeButton(int id) const {
  auto found = m_governed.find(id);
  return found == m_governed.end() ? nullptr : qobject_cast<QAbstractButton*>(found->second);
}

// Runs after the base class has set the values, then sets every widget in m_governed from the
// controller's current answer. A control left out of that map keeps its state whatever the
// controller says.
void ObstacleDialogView::ToWidgets() {
  DialogView::ToWidgets();
  for (auto [id, widget] : m_governed) widget->setEnabled(m_dialog.IsControlEnabled(id));
}

HolePropertiesView::HolePropertiesView(CHolePropertiesDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent), m_dialog(dialog) {
  using D = CHolePropertiesDialog;
  setWindowTitle(QString::fromStdString(dialog.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* kind = new QGroupBox("Hole Type", this);
  auto* kindLayout = new QVBoxLayout(kind);
  // The braced list needs elements of one type; int() and the pair's decay of the texts to const
  // char* provide it, whatever type the constants have. Dismount comes first and so has index 0 in
  // the bound group, Vehicle 1.
  for (auto [id, text] : {std::pair{int(D::kDismount), "Dismount"}, std::pair{int(D::kVehicle), "Vehicle"}}) {
    auto* radio = new QRadioButton(text, kind);
    radio->setObjectName(QString::number(id));
    kindLayout->addWidget(radio);
    m_kinds.push_back(radio);
  }
  BindRadio(D::kKindGroup, m_kinds);
  layout->addWidget(kind);
  auto* form = new QFormLayout;
  form->addRow("Direction (mils)", AddEdit(D::kDirection, "1108", 80));
  layout->addLayout(form);
  layout->addWidget(MakeOkCancel());
}

void HolePropertiesView::ToWidgets() {
  DialogView::ToWidgets();
  // The kind can be changed as a whole or not at all, so one answer serves both buttons.
  for (QAbstractButton* button : m_kinds) button->setEnabled(m_dialog.IsKindEnabled());
}

// Makes both views available through the registry; each controller type maps to one view.
void RegisterObstacleDialogViews(DialogViews& views) {
  views.Register<CBuilderObstacleDialog, ObstacleDialogView>();
  views.Register<CHolePropertiesDialog, HolePropertiesView>();
}

}  // namespace qor
