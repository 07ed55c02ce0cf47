/*
 * Moves text between Qt widgets and a dialog controller and lets the controller decide what each
 * button does. Act is the centre: it makes sure the controller is open, copies widgets to
 * controls, runs the action, then either focuses the failed field or copies the controls back. OK
 * and the dialog's own buttons go through Act, while Cancel goes straight to the controller.
 * DialogViews finds the view for a controller's class, and RunDialogView runs it modally and
 * reports the controller's verdict.
 */
#include "gui/dialog_view.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/qt_text.h"

namespace qor {

DialogView::DialogView(DialogController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller) {
  setWindowTitle(Text(controller.Caption()));
  setModal(true);
}

void DialogView::Start() {
  // Both exec and Act call this, so the guard keeps the controller from being opened twice and the
  // user's input from being overwritten.
  if (m_started) return;
  m_started = true;
  m_controller.Open();
  ToWidgets();
}

int DialogView::exec() {
  Start();
  return QDialog::exec();
}

void DialogView::accept() {
  bool closed = false;
  Act([&] { closed = m_controller.PressOK(); });
  // Closes only after the exchange is over; if PressOK returned false the dialog stays open for
  // another try.
  if (closed) QDialog::accept();
}

void DialogView::reject() {
  // No FromWidgets here, so whatever was typed since the last exchange never reaches the controls.
  m_controller.PressCancel();
  QDialog::reject();
}

QPushButton* DialogView::AddButton(int id, const QString& text) {
  auto* button = new QPushButton(text, this);
  // In a QDialog push buttons are auto-default, so without this Enter could press this button when
  // it has the focus.
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this,
          [this, id] { Act([this, id] { m_controller.PressButton(id); }); });
  return button;
}

QWidget* DialogView::MakeOkCancel(bool withCancel, bool okDefault) {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch();
  m_ok = new QPushButton("OK", row);
  m_ok->setDefault(okDefault);
  m_ok->setAutoDefault(okDefault);
  connect(m_ok, &QPushButton::clicked, this, &DialogView::accept);
  layout->addWidget(m_ok);
  if (withCancel) {
    auto* cancel = new QPushButton("Cancel", row);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &DialogView::reject);
    layout->addWidget(cancel);
  }
  return row;
}

QWidget* DialogView::ControlWidget(int id) const {
  if (auto it = m_edits.find(id); it != m_edits.end()) return it->second;
  if (auto it = m_labels.find(id); it != m_labels.end()) return it->second;
  if (auto it = m_checks.find(id); it != m_checks.end()) return it->second;
  // A radio group is represented by its first button, which therefore takes the focus when the
  // group fails.
  if (auto it = m_radios.find(id); it != m_radios.end() && !it->second.empty()) return it->second.front();
  return nullptr;
}

void DialogView::BindEdit(int id, QLineEdit* edit) { m_edits[id] = edit; }
QLineEdit* DialogView::AddEdit(int id, const char* name, int maxWidth) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  if (maxWidth > 0) edit->setMaximumWidth(maxWidth);
  BindEdit(id, edit);
  return edit;
}

void DialogView::BindLabel(int id, QLabel* label) { m_labels[id] = label; }
void DialogView::BindCheck(int id, QCheckBox* box) { m_checks[id] = box; }
void DialogView::BindRadio(int id, std::vector<QAbstractButton*> buttons) {
  m_radios[id] = std::move(buttons);
}

void DialogView::FromWidgets() {
  for (const auto& [id, edit] : m_edits) m_controller.SetControlText(id, Bytes(edit->text()));
  for (const auto& [id, box] : m_checks) m_controller.SetControlText(id, box->isChecked() ? "1" : "0");
  for (const auto& [id, buttons] : m_radios) {
    // Stays -1 when no button is checked, and that is the text the control receives.
    int index = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isChecked()) index = static_cast<int>(i);
    }
    m_controller.SetControlText(id, std::to_string(index));
  }
}

void DialogView::ToWidgets() {
  for (const auto& [id, edit] : m_edits) edit->setText(Text(m_controller.ControlText(id)));
  for (const auto& [id, label] : m_labels) label->setText(Text(m_controller.ControlText(id)));
  for (const auto& [id, box] : m_checks) box->setChecked(m_controller.ControlText(id) == "1");
  for (const auto& [id, buttons] : m_radios) {
    // atoi gives 0 for text that is not a number, which selects the first button; an index outside
    // the group matches none.
    const int index = std::atoi(m_controller.ControlText(id).c_str());
    for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->setChecked(static_cast<int>(i) == index);
  }
}

void DialogView::Act(const std::function<void()>& action) {
  Start();
  FromWidgets();
  action();
  // A refused field keeps what the user typed, to be corrected.
  if (m_controller.FailedControl() != 0) return FocusFailed();
  ToWidgets();
}

void DialogView::FocusFailed() {
  QWidget* widget = ControlWidget(m_controller.FailedControl());
  if (widget == nullptr) return;
  widget->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

std::unique_ptr<DialogView> DialogViews::Make(DialogController& controller, QWidget* parent) const {
  // Looks up the controller's run-time class exactly: a view registered for a base class is not
  // found for a class derived from it.
  auto it = m_factories.find(std::type_index(typeid(controller)));
  if (it == m_factories.end()) return nullptr;
  return it->second(controller, parent);
}

bool RunDialogView(const DialogViews& views, QWidget* parent, DialogController& controller) {
  std::unique_ptr<DialogView> view = views.Make(controller, parent);
  if (!view) {
    // Opened and then cancelled, so the controller still goes through a full cycle as if the user
    // had pressed Cancel.
    controller.Open();
    controller.PressCancel();
    return false;
  }
  view->exec();
  return controller.IsOk();
}

bool RunColorDialog(QWidget* parent, uint32_t& colour) {
  // Red sits in the lowest byte: 0xFF8040 splits into red 0x40 (64), green 0x80 (128) and blue
  // 0xFF (255).
  const QColor start(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                     static_cast<int>((colour >> 16) & 0xFF));
  const QColor chosen = QColorDialog::getColor(start, parent);
  // Cancel yields an invalid colour, and the caller's value is left untouched.
  if (!chosen.isValid()) return false;
  // Packs in the same byte order as it was unpacked; the top byte comes out as zero.
  colour = static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << 8) |
           (static_cast<uint32_t>(chosen.blue()) << 16);
  return true;
}

}  // namespace qor
