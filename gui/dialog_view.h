#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "common/dialogs/dialog_controller.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {

// The thin Qt Widgets face of a dialog controller: its widgets are bound to
// the controller's controls by id, and every button goes to the controller.
// Before a button the bound widgets are copied into the controls, after it
// the controls are copied back out, and a failed field gets the focus with
// its text selected. Escape and the close box are Cancel.
class DialogView : public QDialog {
 public:
  DialogView(DialogController& controller, QWidget* parent);

  DialogController& Controller() { return m_controller; }

  // Opens the controller and fills the widgets; exec() does it first.
  void Start();
  int exec() override;

  // OK and Cancel reach the controller; OK closes only when it accepts.
  void accept() override;
  void reject() override;

  // A button of the dialog's own, by control id. The widgets are copied
  // into the controls before it and out after it; whether the button reads
  // the controls into the members first is the controller's.
  QPushButton* AddButton(int id, const QString& text);
  // The standard OK and Cancel buttons in a row (without Cancel when
  // `withCancel` is false; Escape still cancels).
  QWidget* MakeOkCancel(bool withCancel = true, bool okDefault = true);
  QPushButton* OkButton() const { return m_ok; }

  // The widget a control id is bound to; null when none.
  QWidget* ControlWidget(int id) const;

 protected:
  void BindEdit(int id, QLineEdit* edit);
  // A new edit bound to the control id, named for tests (0: any width).
  QLineEdit* AddEdit(int id, const char* name, int maxWidth = 0);
  void BindLabel(int id, QLabel* label);
  void BindCheck(int id, QCheckBox* box);
  // A radio group: buttons in index order.
  void BindRadio(int id, std::vector<QAbstractButton*> buttons);

  // Widgets to controls and back; views with other widgets (lists) add theirs.
  virtual void FromWidgets();
  virtual void ToWidgets();
  // Runs an action of the controller with the exchange around it.
  void Act(const std::function<void()>& action);

 private:
  void FocusFailed();

  DialogController& m_controller;
  std::map<int, QLineEdit*> m_edits;
  std::map<int, QLabel*> m_labels;
  std::map<int, QCheckBox*> m_checks;
  std::map<int, std::vector<QAbstractButton*>> m_radios;
  QPushButton* m_ok = nullptr;
  bool m_started = false;
};

// Which view shows which controller class: each program registers the views
// it has; a controller without a view is cancelled unseen.
class DialogViews {
 public:
  using Factory = std::function<std::unique_ptr<DialogView>(DialogController&, QWidget* parent)>;

  template <class C, class View>
  void Register() {
    m_factories[std::type_index(typeid(C))] = [](DialogController& c, QWidget* parent) {
      return std::make_unique<View>(static_cast<C&>(c), parent);
    };
  }
  // The view of the controller's own class; null when none is registered.
  std::unique_ptr<DialogView> Make(DialogController& controller, QWidget* parent) const;

 private:
  std::map<std::type_index, Factory> m_factories;
};

// The views of the one-question dialogs (chooser, New Name, Enter Number,
// time entry, effects table).
void RegisterEntryDialogViews(DialogViews& views);

// The dialog shown modally over `parent` and run to its end; true on OK.
// False, unseen, when no view is registered for it.
bool RunDialogView(const DialogViews& views, QWidget* parent, DialogController& controller);

// The system colour chooser from `colour` (red + green x 256 + blue x
// 65536); false on Cancel.
bool RunColorDialog(QWidget* parent, uint32_t& colour);

}  // namespace qor
