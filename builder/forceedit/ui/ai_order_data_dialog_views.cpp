// The AI order data dialogs' views, bound to their controllers by id.
#include "builder/forceedit/ui/ai_order_data_dialog_views.h"

#include "builder/forceedit/ai_order_data_dialogs.h"
#include "builder/mapedit/ui/condition_form_view.h"

namespace qor {

namespace {

// The pattern of the views here: the constructor adds its controls under the controller's ids and
// calls Finish once they are all in. The view stores no values of its own.
class OrderDataEditView : public FormView {
 public:
  OrderDataEditView(COrderDataEditDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(COrderDataEditDialog::kName, "Data Name");
    AddEditRow(COrderDataEditDialog::kPageText, "Player Edit Page Text");
    AddEditRow(COrderDataEditDialog::kMouseText, "Mouse Input Text");
    AddCheckRow(COrderDataEditDialog::kUser, "User Input");
    AddCheckRow(COrderDataEditDialog::kMouse, "Mouse Input");
    AddCheckRow(COrderDataEditDialog::kCalculate, "Initial Calculate");
    Finish();
  }
};

class ObjectiveDataView : public FormView {
 public:
  ObjectiveDataView(CObjectiveDataDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CObjectiveDataDialog::kName, "Objective Name");
    // The unit and the compass direction are only part of the label; nothing in this view converts
    // or limits the number.
    AddEditRow(CObjectiveDataDialog::kMaxWidth, "Max Width (m/10), East-West");
    AddEditRow(CObjectiveDataDialog::kMaxLength, "Max Length (m/10), North-South");
    Finish();
  }
};

class DivideForceView : public FormView {
 public:
  DivideForceView(CDivideForceDialog& c, QWidget* parent) : FormView(c, parent) {
    // The choices come from the controller's own table, so the number and order of the radio
    // buttons follow it without a second list to maintain here.
    std::vector<QString> missions;
    for (const char* t : CDivideForceDialog::kMissionTexts) missions.push_back(t);
    AddRadioGroup(CDivideForceDialog::kMission, "Mission Code", missions);
    AddRadioGroup(CDivideForceDialog::kEchelon, "Echelon", {"Platoon", "Company"}, 2);
    // The four boxes have separate ids and can be ticked together, unlike the radio groups above.
    // A single box covers several roles, as its label says.
    AddCheckRow(CDivideForceDialog::kNo1, "No Breach Or Right Flank");
    AddCheckRow(CDivideForceDialog::kNo2, "No Support Or Center");
    AddCheckRow(CDivideForceDialog::kNo3, "No Assault or Left Flank");
    AddCheckRow(CDivideForceDialog::kNo4, "No Defend or Reserve or Indirect Fire");
    Finish();
  }
};

// Each formation has a text row and a button. The view attaches no click handling of its own to
// the buttons.
class FormationDataView : public FormView {
 public:
  FormationDataView(CFormationDataDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CFormationDataDialog::kPlatoon, "Platoon Formation");
    AddEditRow(CFormationDataDialog::kCompany, "Company Formation");
    AddButtonRow({{CFormationDataDialog::kPlatoonButton, "Platoon Formation..."},
                  {CFormationDataDialog::kCompanyButton, "Company Formation..."}});
    Finish();
  }
};

class ForcePercentageView : public FormView {
 public:
  ForcePercentageView(CForcePercentageDialog& c, QWidget* parent) : FormView(c, parent) {
    AddLabelRow(CForcePercentageDialog::kLabel, "Force Percentage");
    // The title is left empty because the label row above already names the value. That label has
    // its own control id.
    AddEditRow(CForcePercentageDialog::kValue, "");
    AddHierarchyName();
    AddMissionGroup("Referenced Force");
    AddMaskGroup("BOS Flags (Specified)", kBosBoxes);
    AddButtonRow({{kFillAllButton, "Fill All"}});
    Finish();
  }
};

// Uses the same hierarchy name, mission group, flag boxes and Fill All button as the force
// percentage view, without the percentage. A change to this shared block has to be repeated in the
// three views that spell it out.
class SpecifiedForceView : public FormView {
 public:
  SpecifiedForceView(CSpecifiedForceDialog& c, QWidget* parent) : FormView(c, parent) {
    AddHierarchyName();
    AddMissionGroup("Referenced Force");
    AddMaskGroup("BOS Flags (Specified)", kBosBoxes);
    AddButtonRow({{kFillAllButton, "Fill All"}});
    Finish();
  }
};

// The sides are check boxes, so more than one can be chosen at once. The range 0-10 in the
// penetration label is text only and is not enforced here.
class CommonWeaponRangeView : public FormView {
 public:
  CommonWeaponRangeView(CCommonWeaponRangeDialog& c, QWidget* parent) : FormView(c, parent) {
    AddCheckRow(CCommonWeaponRangeDialog::kFriendly, "Friendly");
    AddCheckRow(CCommonWeaponRangeDialog::kEnemy, "Enemy");
    AddCheckRow(CCommonWeaponRangeDialog::kNeutral, "Neutral");
    AddEditRow(CCommonWeaponRangeDialog::kFraction, "Fraction Of Total Range");
    AddEditRow(CCommonWeaponRangeDialog::kPenetration, "Minimum Penetration (0-10)");
    AddHierarchyName();
    AddMissionGroup("Referenced Force");
    AddMaskGroup("BOS Flags (Specified)", kBosBoxes);
    AddButtonRow({{kFillAllButton, "Fill All"}});
    Finish();
  }
};

}  // namespace

// Ties a controller type to the view that shows it. The view classes are local to the source file,
// so this function is how other code reaches them. A new view needs a line here, and its
// constructor must take that controller type and a parent widget.
void RegisterDataDialogViews(DialogViews& views) {
  views.Register<COrderDataEditDialog, OrderDataEditView>();
  views.Register<CObjectiveDataDialog, ObjectiveDataView>();
  views.Register<CDivideForceDialog, DivideForceView>();
  views.Register<CFormationDataDialog, FormationDataView>();
  views.Register<CForcePercentageDialog, ForcePercentageView>();
  views.Register<CSpecifiedForceDialog, SpecifiedForceView>();
  views.Register<CCommonWeaponRangeDialog, CommonWeaponRangeView>();
}

}  // namespace qor
