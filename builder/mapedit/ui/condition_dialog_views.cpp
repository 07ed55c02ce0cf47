// The condition property dialogs' views and Add Data References': controls
// bound to the controllers by id, laid out in the templates' order.
#include <QListWidget>
#include <QVBoxLayout>

#include "builder/mapedit/condition_dialogs.h"
#include "builder/mapedit/data_reference_dialog.h"
#include "builder/mapedit/ui/condition_form_view.h"
#include "common/ui/qt_text.h"

namespace qor {

namespace {

// Turns a controller's static text table into the list AddRadioGroup takes. The order is kept,
// because the buttons are created and bound in that order. The count must not exceed the table's
// length, as nothing here checks it.
std::vector<QString> Texts(const char* const* texts, int count) {
  std::vector<QString> out;
  for (int i = 0; i < count; ++i) out.push_back(texts[i]);
  return out;
}

// Like most forms here it is a constructor and nothing more: the Add calls put rows on screen in
// the order they are made, and the base class does the binding. Finish comes last, because it
// appends OK and Cancel below whatever has been added so far.
class ObjectiveEllipseView : public FormView {
 public:
  ObjectiveEllipseView(CObjectiveEllipseDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CObjectiveEllipseDialog::kName, "Objective Name");
    AddEditRow(CObjectiveEllipseDialog::kFriendly, "Number Of Friendly");
    AddCheckRow(CObjectiveEllipseDialog::kFriendlyManeuver, "Friendly Maneuver Only?");
    AddEditRow(CObjectiveEllipseDialog::kEnemy, "Number Of Enemy");
    AddCheckRow(CObjectiveEllipseDialog::kEnemyManeuver, "Enemy Maneuver Only?");
    Finish();
  }
};

// The labels match the enemy rows of the objective form, but the ids are taken from this dialog's
// own class, since a row is bound to the controller it is shown for.
class EnemyNumbersView : public FormView {
 public:
  EnemyNumbersView(CEnemyNumbersDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CEnemyNumbersDialog::kEnemy, "Number Of Enemy");
    AddCheckRow(CEnemyNumbersDialog::kEnemyManeuver, "Enemy Maneuver Only?");
    Finish();
  }
};

class FriendlyNumbersView : public FormView {
 public:
  FriendlyNumbersView(CFriendlyNumbersDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CFriendlyNumbersDialog::kFriendly, "Number Of Friendly");
    AddCheckRow(CFriendlyNumbersDialog::kFriendlyManeuver, "Friendly Maneuver Only?");
    Finish();
  }
};

class PreventPenetrationBoxView : public FormView {
 public:
  PreventPenetrationBoxView(CPreventPenetrationBoxDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CPreventPenetrationBoxDialog::kName, "Penetration Box Name");
    AddEditRow(CPreventPenetrationBoxDialog::kEnemy, "Number Of Enemy");
    AddCheckRow(CPreventPenetrationBoxDialog::kEnemyManeuver, "Enemy Maneuver Only?");
    Finish();
  }
};

// The mission boxes and the hierarchy name carry ids shared by several dialogs and not constants
// of this dialog's class. The controller therefore has to know those shared ids as well as its own
// kCount.
class HierarchyCountView : public FormView {
 public:
  HierarchyCountView(CConditionHierarchyCountDialog& c, QWidget* parent) : FormView(c, parent) {
    AddMissionGroup("Look for what?");
    AddHierarchyName();
    AddEditRow(CConditionHierarchyCountDialog::kCount, "Hierarchy Count");
    Finish();
  }
};

class DistanceView : public FormView {
 public:
  DistanceView(CConditionDistanceDialog& c, QWidget* parent) : FormView(c, parent) {
    AddMissionGroup("Compare what?");
    AddHierarchyName();
    AddEditRow(CConditionDistanceDialog::kDistance, "Compare Distance (m/10)");
    // The comparisons are check boxes and not radio buttons, so the window itself lets several be
    // ticked together. With no column count given, they stand four to a row.
    AddMaskGroup("Compare How?", kComparisonBoxes);
    Finish();
  }
};

class CallbackView : public FormView {
 public:
  CallbackView(CConditionCallbackDialog& c, QWidget* parent) : FormView(c, parent) {
    // One control id stands for the whole group of buttons. The text table and its length come
    // from the controller class, so a new code is added there and this view follows.
    AddRadioGroup(CConditionCallbackDialog::kCode, "Callback Code",
                  Texts(CConditionCallbackDialog::kButtonTexts, CConditionCallbackDialog::kButtons));
    Finish();
  }
};

class UnitStatusView : public FormView {
 public:
  UnitStatusView(CConditionUnitStatusDialog& c, QWidget* parent) : FormView(c, parent) {
    AddMissionGroup("Look where?");
    AddHierarchyName();
    // The same scheme as the callback codes, but two buttons to a row in place of the default
    // three.
    AddRadioGroup(CConditionUnitStatusDialog::kType, "Unit Type",
                  Texts(CConditionUnitStatusDialog::kButtonTexts, CConditionUnitStatusDialog::kButtons), 2);
    AddCheckRow(CConditionUnitStatusDialog::kCheckTrue, "Check True?");
    Finish();
  }
};

class NumberOfTargetsView : public FormView {
 public:
  NumberOfTargetsView(CConditionNumberOfTargetsDialog& c, QWidget* parent) : FormView(c, parent) {
    AddMaskGroup("Compare How?", kComparisonBoxes);
    Finish();
  }
};

class NumberOfBreachersView : public FormView {
 public:
  NumberOfBreachersView(CConditionNumberOfBreachersDialog& c, QWidget* parent) : FormView(c, parent) {
    // Two boxes to a row here, where the other mask groups in these forms use the default of four.
    AddMaskGroup("Obstacle Types", kObstacleBoxes, 2);
    Finish();
  }
};

class CompareEventBoxesView : public FormView {
 public:
  CompareEventBoxesView(CConditionCompareEventBoxesDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CConditionCompareEventBoxesDialog::kName, "Compare Box Name");
    AddMaskGroup("Compare How?", kComparisonBoxes);
    Finish();
  }
};

// The longest of the forms, combining the shared groups with its own rows. Fill All is placed
// directly under the BOS flags, and the hierarchy name stands at the bottom, apart from the
// mission group it follows in the other forms.
class EventBoxView : public FormView {
 public:
  EventBoxView(CConditionEventBoxDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CConditionEventBoxDialog::kName, "Box Name");
    AddEditRow(CConditionEventBoxDialog::kVehicles, "Number Of Vehicles");
    AddCheckRow(CConditionEventBoxDialog::kCheckEnemy, "Check Enemy?");
    AddCheckRow(CConditionEventBoxDialog::kEllipse, " Box is Ellipse?");
    AddCheckRow(CConditionEventBoxDialog::kUnidentified, "Count Unidentified? (enemy only)");
    AddMissionGroup("Referenced Force");
    AddMaskGroup("BOS Flags (for viewed enemy)", kBosBoxes);
    // The outer braces make the vector and the inner ones its single pair of id and text. Pressing
    // the button is the controller's business; no handler is written here.
    AddButtonRow({{kFillAllButton, "Fill All"}});
    AddMaskGroup("Compare How?", kComparisonBoxes);
    AddHierarchyName();
    Finish();
  }
};

// The list box is the dialog's own: its rows and selection are the
// controller's.
class DataReferencesView : public FormView {
 public:
  // The controller is kept under its own type as well, because Rows and SelectRow are called on
  // that class. The list must exist before FromWidgets or ToWidgets runs, as both use it
  // unchecked.
  DataReferencesView(CAddDataReferencesDialog& c, QWidget* parent) : FormView(c, parent), m_dialog(c) {
    m_list = new QListWidget(this);
    // Written out by hand in the "control<id>" pattern, since the helper that builds such names is
    // private to the form view's own source file.
    m_list->setObjectName("control1417");
    // FormView has no row method for a list, so it goes straight into the column, ahead of the
    // buttons that work on it.
    Column()->addWidget(m_list);
    AddButtonRow({{CAddDataReferencesDialog::kAdd, "Add..."}, {CAddDataReferencesDialog::kDelete, "Delete"}});
    Finish();
  }

 protected:
  void FromWidgets() override {
    FormView::FromWidgets();
    // The selection travels as a row number, which is -1 when no row is current, so SelectRow has
    // to accept that value.
    m_dialog.SelectRow(m_list->currentRow());
  }
  // Refills the list from scratch, so rows added or deleted by the controller show up without
  // tracking the change. The order of Rows() is kept, which is what lets FromWidgets report a
  // selection by position.
  void ToWidgets() override {
    FormView::ToWidgets();
    m_list->clear();
    for (const std::string& name : m_dialog.Rows()) m_list->addItem(Text(name));
  }

 private:
  CAddDataReferencesDialog& m_dialog;
  QListWidget* m_list = nullptr;
};

// Adds no behaviour of its own. It gives the event box dialog a view class whose constructor takes
// that controller type, and reuses the list handling because the controller can be passed on as a
// CAddDataReferencesDialog.
class EventBoxReferencesView : public DataReferencesView {
 public:
  EventBoxReferencesView(CAddEventBoxReferencesDialog& c, QWidget* parent) : DataReferencesView(c, parent) {}
};

}  // namespace

// Registration goes by controller class. The event box references dialog has its own line in
// addition to the data references one, even though its view inherits everything from the other.
void RegisterConditionDialogViews(DialogViews& views) {
  views.Register<CObjectiveEllipseDialog, ObjectiveEllipseView>();
  views.Register<CEnemyNumbersDialog, EnemyNumbersView>();
  views.Register<CFriendlyNumbersDialog, FriendlyNumbersView>();
  views.Register<CPreventPenetrationBoxDialog, PreventPenetrationBoxView>();
  views.Register<CConditionHierarchyCountDialog, HierarchyCountView>();
  views.Register<CConditionDistanceDialog, DistanceView>();
  views.Register<CConditionCallbackDialog, CallbackView>();
  views.Register<CConditionUnitStatusDialog, UnitStatusView>();
  views.Register<CConditionNumberOfTargetsDialog, NumberOfTargetsView>();
  views.Register<CConditionNumberOfBreachersDialog, NumberOfBreachersView>();
  views.Register<CConditionCompareEventBoxesDialog, CompareEventBoxesView>();
  views.Register<CConditionEventBoxDialog, EventBoxView>();
  views.Register<CAddDataReferencesDialog, DataReferencesView>();
  views.Register<CAddEventBoxReferencesDialog, EventBoxReferencesView>();
}

}  // namespace qor
