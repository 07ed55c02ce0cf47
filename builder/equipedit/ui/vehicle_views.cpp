// The vehicle editor's dialogs laid out and bound to their controllers.
#include "builder/equipedit/ui/vehicle_views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "builder/equipedit/ammo_carrier_dialog.h"
#include "builder/equipedit/indirect_fire_dialog.h"
#include "builder/equipedit/turret_dialog.h"
#include "builder/equipedit/vehicle_data_dialog.h"
#include "builder/equipedit/vehicle_weapon_dialog.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"

namespace qor {

namespace {

// Label and widget pairs, one a row, in `columns` pairs of columns.
QGridLayout* Form(QWidget* owner, const std::vector<std::pair<const char*, QWidget*>>& rows,
                  int columns = 1) {
  // Fills the grid column by column, not row by row: the first pairs run down the left, the rest
  // go on at the top of the next pair of columns. The caller must add the returned grid to a
  // layout, which then takes it over.
  auto* grid = new QGridLayout;
  // Rounded up so that a remainder still finds a place: 16 rows in 2 columns give (16 + 1) / 2 = 8
  // each, 11 rows would give 6 and 5. With no rows this is 0, but then the loop below, which
  // divides by it, does not run.
  const int perColumn =
      static_cast<int>((rows.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) % perColumn;
    // Each pair takes two grid columns, label then widget. With 8 per column, i = 9 goes to row 1,
    // its label in column 2 and its widget in column 3.
    const int column = static_cast<int>(i) / perColumn * 2;
    grid->addWidget(new QLabel(rows[i].first, owner), row, column);
    grid->addWidget(rows[i].second, row, column + 1);
  }
  return grid;
}

QHBoxLayout* EditWithButton(QLineEdit* edit, QPushButton* button) {
  auto* row = new QHBoxLayout;
  row->addWidget(edit);
  row->addWidget(button);
  return row;
}

// A list box shown from a controller's rows, its selection handed back
// before every button.
struct RowList {
  // Null until ListGroup or the view's constructor creates the box. From and To use it unchecked,
  // so it has to be set before values are first exchanged.
  QListWidget* widget = nullptr;
  // Returns a reference into the controller, so To sees the rows as they stand at that moment. The
  // lambdas spell out a reference return type because a plain auto would return a copy, and the
  // reference handed on by std::function would then point to a dead temporary.
  std::function<const std::vector<std::string>&()> rows;
  std::function<int()> selected;
  std::function<void(int)> select;

  // A list box can have a current item that is not selected, so both are tested. Anything but a
  // selected current row is handed back as -1, which To in turn treats as no selection.
  void From() const {
    select(widget->currentItem() && widget->currentItem()->isSelected() ? widget->currentRow() : -1);
  }
  // Rebuilds the box from scratch. Clearing drops the widget's own selection too, which is why the
  // row is taken from the controller afterwards; a negative one leaves the refilled box without a
  // row set here.
  void To() const {
    widget->clear();
    for (const std::string& row : rows()) widget->addItem(Text(row));
    if (selected() >= 0) widget->setCurrentRow(selected());
  }
};

// A group with a list box and its Add..., Edit... and Delete buttons.
QGroupBox* ListGroup(DialogView* view, const char* title, const char* name, int add, int edit, int del,
                     RowList& list) {
  // Stores the new box in list.widget and leaves the functions of the list alone, so the caller
  // must have filled those in first: assigning the whole RowList afterwards would reset the
  // pointer to null.
  auto* group = new QGroupBox(title, view);
  auto* layout = new QVBoxLayout(group);
  list.widget = new QListWidget(group);
  list.widget->setObjectName(name);
  layout->addWidget(list.widget);
  auto* buttons = new QHBoxLayout;
  const std::pair<int, const char*> kinds[] = {{add, "Add..."}, {edit, "Edit..."}, {del, "Delete"}};
  for (const auto& [id, text] : kinds) {
    QPushButton* button = view->AddButton(id, text);
    // The same "b" plus id naming as in ListsView::Button. VehicleDataView::ButtonId reads the id
    // back from it, so a button named differently would no longer be enabled or disabled.
    button->setObjectName(QString("b%1").arg(id));
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  return group;
}

// A view with list boxes: they follow the controller like the bound widgets.
class ListsView : public DialogView {
 public:
  using DialogView::DialogView;

 protected:
  QPushButton* Button(int id, const char* text) {
    QPushButton* button = AddButton(id, text);
    button->setObjectName(QString("b%1").arg(id));
    return button;
  }
  QCheckBox* Check(int id, const char* text) {
    // The id given to BindCheck is the one the controller names in its data exchange, so both
    // sides must use the same constant. The "c" prefix keeps the object name apart from the "b"
    // names of the buttons.
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString("c%1").arg(id));
    BindCheck(id, box);
    return box;
  }
  // The base class reads the bound widgets first, then each list hands over its selection, so the
  // controller's selected row matches the box once this returns.
  void FromWidgets() override {
    DialogView::FromWidgets();
    for (const RowList& list : m_lists) list.From();
  }
  void ToWidgets() override {
    DialogView::ToWidgets();
    for (const RowList& list : m_lists) list.To();
  }
  // One entry per list box. A view without any, such as VehicleWeaponView, leaves it empty and
  // both loops do nothing.
  std::vector<RowList> m_lists;
};

// Values, graphics and sounds stand in the left column, lists and flags in the right. Besides
// filling its widgets this view sets the enabled state of its buttons, for which it keeps a
// reference to the controller under its own type.
class VehicleDataView : public ListsView {
 public:
  VehicleDataView(CVehicleDataDialog& c, QWidget* parent) : ListsView(c, parent), m_dialog(c) {
    using D = CVehicleDataDialog;
    // The entries must exist before they are assigned and before ListGroup gets them. Index 0 is
    // the weapons list and 1 the attributes, here and in the ListGroup calls further down.
    m_lists.resize(2);
    m_lists[0] = {nullptr, [&c]() -> const auto& {return c.WeaponRows();
  }
  , [&c] { return c.SelectedWeapon(); }, [&c](int row) { c.SelectWeapon(row); }
};
m_lists[1] = {nullptr, [&c]() -> const auto& {return c.AttributeRows();
}  // namespace
, [&c] { return c.SelectedAttribute(); }, [&c](int row) { c.SelectAttribute(row); }
};  // namespace qor
auto* layout = new QHBoxLayout(this);
auto* left = new QVBoxLayout;
auto* name = new QHBoxLayout;
name->addWidget(new QLabel("Vehicle Name", this));
name->addWidget(AddEdit(D::kName, "name"));
left->addLayout(name);
left->addLayout(Form(this,
                     {{"Speed (m/s)", AddEdit(D::kSpeed, "speed", 70)},
                      {"Sprint Speed (m/s)", AddEdit(D::kSprintSpeed, "sprintSpeed", 70)},
                      {"Reverse Speed (m/s)", AddEdit(D::kReverseSpeed, "reverseSpeed", 70)},
                      {"Turn Speed (mils/s)", AddEdit(D::kTurnSpeed, "turnSpeed", 70)},
                      {"Turn Radius (m)", AddEdit(D::kTurnRadius, "turnRadius", 70)},
                      {"Target Value", AddEdit(D::kTargetValue, "targetValue", 70)},
                      {"Threat Value", AddEdit(D::kThreatValue, "threatValue", 70)},
                      {"Weight (lbs/10)", AddEdit(D::kWeight, "weight", 70)},
                      {"Height (m)", AddEdit(D::kHeight, "height", 70)},
                      {"Length (m)", AddEdit(D::kLength, "length", 70)},
                      {"Width (m)", AddEdit(D::kWidth, "width", 70)},
                      {"Time to Move (sec.)", AddEdit(D::kTimeToMove, "timeToMove", 70)},
                      {"Time to Enter Defilade (sec.)", AddEdit(D::kTimeToEnterDefilade, "defilade", 70)},
                      {"View Range (m/10)", AddEdit(D::kViewRange, "viewRange", 70)},
                      {"Protection Value", AddEdit(D::kProtectionValue, "protection", 70)},
                      {"NBC Detect Factor", AddEdit(D::kNbcDetectFactor, "nbc", 70)}},
                     2));
left->addWidget(Check(D::kTowed, "Towed?"));
auto* graphics = new QGridLayout;
// Edit id, edit name, button id and button text. Each entry becomes one row, so a button always
// stands beside the edit that shows its choice.
const std::tuple<int, const char*, int, const char*> pairs[] = {
    {D::kNatoPiece, "natoPiece", D::kChooseNatoPiece, "NATO Piece..."},
    {D::kGraphicPiece, "graphicPiece", D::kChooseGraphicPiece, "Graphic Piece..."},
    {D::kHitGraphic, "hitGraphic", D::kChooseHitGraphic, "Hit Graphic..."},
    {D::kDestroyedGraphic, "destroyedGraphic", D::kChooseDestroyedGraphic, "Destroyed Graphic..."},
    {D::kVehicleSound, "vehicleSound", D::kChooseVehicleSound, "Vehicle Sound..."},
    {D::kDestroySound, "destroySound", D::kChooseDestroySound, "Destroy Sound..."},
    {D::kHelpPicture, "helpPicture", D::kChooseHelpPicture, "Help Picture..."}};
int row = 0;
for (const auto& [edit, editName, button, text] : pairs) {
  graphics->addWidget(Button(button, text), row, 0);
  graphics->addWidget(AddEdit(edit, editName), row, 1);
  ++row;
}
left->addLayout(graphics);
layout->addLayout(left);

auto* right = new QVBoxLayout;
right->addWidget(ListGroup(this, "Weapons", "weapons", D::kAddWeapon, D::kEditWeapon, D::kDeleteWeapon,
                           m_lists[0]));
right->addWidget(ListGroup(this, "Special Attributes", "attributes", D::kAddAttribute, D::kEditAttribute,
                           D::kDeleteAttribute, m_lists[1]));
auto* bos = new QGroupBox("BOS Flags", this);
auto* grid = new QGridLayout(bos);
for (int i = 0; i < D::kBosCount; ++i) {
  QCheckBox* box = Check(D::kBosBoxes[i].id, D::kBosBoxes[i].label);
  // Check creates the box as a child of the view, but it is laid out inside the group.
  box->setParent(bos);
  // Three boxes a row in the order of kBosBoxes: entry 7 goes to row 2, column 1.
  grid->addWidget(box, i / 3, i % 3);
}
// Column 2 of this row is free whatever the count: 14 boxes end at row 4, column 1, and 14 / 3
// puts the button at row 4, column 2, while 15 boxes would fill row 4 and move it to row 5.
grid->addWidget(Button(D::kAutoFill, "Auto-Fill"), D::kBosCount / 3, 2);
right->addWidget(bos);
auto* tables = new QHBoxLayout;
tables->addWidget(Button(D::kKillOdds, "Kill Odds..."));
tables->addWidget(Button(D::kIFEffects, "IF Effects..."));
right->addLayout(tables);
right->addStretch();
right->addWidget(MakeOkCancel());
layout->addLayout(right);
}

protected:
void ToWidgets() override {
  // The enabled state is worked out again after every transfer to the widgets. The search for
  // children is recursive, so it also reaches the Add..., Edit... and Delete buttons inside the
  // list groups.
  ListsView::ToWidgets();
  for (QPushButton* button : findChildren<QPushButton*>()) {
    const int id = ButtonId(button);
    if (id != 0) button->setEnabled(m_dialog.IsButtonEnabled(id));
  }
}

private:
// The id of a named button ("b1012"); 0 for others.
static int ButtonId(const QPushButton* button) {
  // The number after the "b" is the id, so "b1012" gives 1012. A name such as "back" gives 0 as
  // well, because toInt returns 0 for text that is not a number, and the caller leaves such
  // buttons alone.
  const QString name = button->objectName();
  return name.startsWith('b') ? name.mid(1).toInt() : 0;
}

CVehicleDataDialog& m_dialog;
}
;

// Has no list boxes; it derives from ListsView for the Button and Check helpers.
class VehicleWeaponView : public ListsView {
 public:
  VehicleWeaponView(CVehicleWeaponDialog& c, QWidget* parent) : ListsView(c, parent) {
    using D = CVehicleWeaponDialog;
    auto* layout = new QVBoxLayout(this);
    QLineEdit* weapon = AddEdit(D::kWeaponName, "weaponName");
    // The name is only shown here and cannot be typed; the Weapon... button beside it is the
    // control offered for picking one.
    weapon->setReadOnly(true);
    layout->addLayout(EditWithButton(weapon, Button(D::kChooseWeapon, "Weapon...")));
    layout->addLayout(
        Form(this, {{"Ammo", AddEdit(D::kAmmo, "ammo", 80)},
                    {"Left Limit (mils, negative is left of forward)", AddEdit(D::kLeftLimit, "left", 80)},
                    {"Right Limit (mils)", AddEdit(D::kRightLimit, "right", 80)},
                    {"Percent Infra-Red", AddEdit(D::kPercentIR, "percentIR", 80)},
                    {"Percent Night Vision", AddEdit(D::kPercentNightVision, "percentNV", 80)},
                    {"Flash Offset X (pixels)", AddEdit(D::kFlashOffsetX, "flashX", 80)},
                    {"Flash Offset Y (pixels)", AddEdit(D::kFlashOffsetY, "flashY", 80)},
                    {"Suppression Radius (m)", AddEdit(D::kSuppressionRadius, "suppression", 80)}}));
    layout->addWidget(Check(D::kCoaxial, "Co-Axial"));
    layout->addWidget(Check(D::kShootMoving, "Shoot Moving"));
    layout->addWidget(MakeOkCancel());
  }
};

// Wired like VehicleDataView, with the same two lists in the same order, but without a ToWidgets
// of its own, so it does not set the enabled state of its buttons.
class TurretView : public ListsView {
 public:
  TurretView(CTurretDialog& c, QWidget* parent) : ListsView(c, parent) {
    using D = CTurretDialog;
    m_lists.resize(2);
    m_lists[0] = {nullptr, [&c]() -> const auto& {return c.WeaponRows();
  }
  , [&c] { return c.SelectedWeapon(); }, [&c](int row) { c.SelectWeapon(row); }
};
m_lists[1] = {nullptr, [&c]() -> const auto& {return c.AttributeRows();
}
, [&c] { return c.SelectedAttribute(); }, [&c](int row) { c.SelectAttribute(row); }
}
;
auto* layout = new QHBoxLayout(this);
auto* left = new QVBoxLayout;
left->addLayout(Form(this,
                     {{"Height (m)", AddEdit(D::kHeight, "height", 70)},
                      {"Length (m)", AddEdit(D::kLength, "length", 70)},
                      {"Width (m)", AddEdit(D::kWidth, "width", 70)},
                      {"Turn Speed (mil/s)", AddEdit(D::kTurnSpeed, "turnSpeed", 70)},
                      {"Left Limit (mil, negative is left of forward)", AddEdit(D::kLeftLimit, "left", 70)},
                      {"Right Limit (mil)", AddEdit(D::kRightLimit, "right", 70)}}));
left->addLayout(EditWithButton(AddEdit(D::kPiece, "piece"), Button(D::kPieceButton, "Graphic Piece...")));
left->addWidget(Check(D::kViewDirection, "View Direction?"));
left->addWidget(Button(D::kKillOdds, "Kill Odds..."));
left->addStretch();
layout->addLayout(left);
auto* right = new QVBoxLayout;
right->addWidget(ListGroup(this, "Weapons", "weapons", D::kAddWeapon, D::kEditWeapon, D::kDeleteWeapon,
                           m_lists[0]));
right->addWidget(ListGroup(this, "Special Attributes", "attributes", D::kAddAttribute, D::kEditAttribute,
                           D::kDeleteAttribute, m_lists[1]));
right->addWidget(MakeOkCancel());
layout->addLayout(right);
}
}
;

// One list, fed by the controller's Rows, SelectedRow and SelectRow. New Type... is added below
// the group because ListGroup makes just the three standard buttons.
class IndirectFireView : public ListsView {
 public:
  IndirectFireView(CIndirectFireDialog& c, QWidget* parent) : ListsView(c, parent) {
    using D = CIndirectFireDialog;
    m_lists.resize(1);
    m_lists[0] = {nullptr, [&c]() -> const auto& {return c.Rows();
  }
  , [&c] { return c.SelectedRow(); }, [&c](int row) { c.SelectRow(row); }
};
auto* layout = new QHBoxLayout(this);
auto* left = new QVBoxLayout;
left->addLayout(Form(this, {{"Accuracy (fraction of 155mm)", AddEdit(D::kAccuracy, "accuracy", 70)},
                            {"Left Traverse Limit (mils, use neg. for left of forward)",
                             AddEdit(D::kLeftLimit, "left", 70)},
                            {"Right Traverse Limit (mils)", AddEdit(D::kRightLimit, "right", 70)},
                            {"Compute Time (s)", AddEdit(D::kComputeTime, "computeTime", 70)},
                            {"Out Of Traverse Time (s)", AddEdit(D::kTraverseTime, "traverseTime", 70)},
                            {"Shot Time (s)", AddEdit(D::kShotTime, "shotTime", 70)},
                            {"Time Of Flight (s)", AddEdit(D::kTimeOfFlight, "timeOfFlight", 70)},
                            {"Smoke Radius (m/10)", AddEdit(D::kSmokeRadius, "smokeRadius", 70)},
                            {"Smoke Duration (s)", AddEdit(D::kSmokeDuration, "smokeDuration", 70)},
                            {"Min Range (m/10)", AddEdit(D::kMinRange, "minRange", 70)},
                            {"Graphic Radus (m)", AddEdit(D::kGraphicRadius, "graphicRadius", 70)}}));
left->addWidget(Check(D::kNoGraphicTraverse, "No Graphic Traverse"));
left->addWidget(Check(D::kHighAngle, "High Angle"));
left->addLayout(EditWithButton(AddEdit(D::kFlash1, "flash1"),
                               Button(D::kFlash1Button, "Muzzle Flash Frm 1...")));
left->addLayout(EditWithButton(AddEdit(D::kFlash2, "flash2"),
                               Button(D::kFlash2Button, "Muzzle Flash Frm 2...")));
left->addLayout(EditWithButton(AddEdit(D::kFlash3, "flash3"),
                               Button(D::kFlash3Button, "Muzzle Flash Frm 3...")));
left->addLayout(EditWithButton(AddEdit(D::kFireSound, "fireSound"),
                               Button(D::kFireSoundButton, "Fire Sound...")));
layout->addLayout(left);
auto* right = new QVBoxLayout;
right->addWidget(ListGroup(this, "Ammunition", "ammunition", D::kAdd, D::kEdit, D::kDelete, m_lists[0]));
right->addWidget(Button(D::kNewType, "New Type..."));
right->addStretch();
right->addWidget(MakeOkCancel());
layout->addLayout(right);
// Has to come after the ListGroup call, which creates the box; before it the pointer is still
// null.
m_lists[0].widget->setMinimumWidth(280);
}
}
;

// A single list under two headings, built by hand rather than with ListGroup because its buttons
// and headings stand directly in the dialog without a titled group.
class AmmoCarrierView : public ListsView {
 public:
  AmmoCarrierView(CAmmoCarrierDialog& c, QWidget* parent) : ListsView(c, parent) {
    using D = CAmmoCarrierDialog;
    m_lists.resize(1);
    m_lists[0] = {nullptr, [&c]() -> const auto& {return c.Rows();
  }
  , [&c] { return c.SelectedRow(); }, [&c](int row) { c.SelectRow(row); }
};
auto* layout = new QVBoxLayout(this);
auto* headings = new QHBoxLayout;
headings->addWidget(new QLabel("Ammo Type", this));
// The stretch pushes the two headings to opposite edges above the one list box.
headings->addStretch();
headings->addWidget(new QLabel("Number", this));
layout->addLayout(headings);
// Without ListGroup the box must be put into the entry here, or From and To would go through a
// null pointer at the first exchange.
m_lists[0].widget = new QListWidget(this);
m_lists[0].widget->setObjectName("entries");
layout->addWidget(m_lists[0].widget);
auto* buttons = new QHBoxLayout;
buttons->addWidget(Button(D::kAdd, "Add..."));
buttons->addWidget(Button(D::kEdit, "Edit..."));
buttons->addWidget(Button(D::kDelete, "Delete"));
layout->addLayout(buttons);
layout->addWidget(MakeOkCancel());
setMinimumWidth(320);
}
}
;

}  // namespace

// Ties each controller class to the view that shows it. The constructor of each view takes that
// controller and a parent widget, so a further pair registered here should offer the same form.
void RegisterVehicleDialogViews(DialogViews& views) {
  views.Register<CVehicleDataDialog, VehicleDataView>();
  views.Register<CVehicleWeaponDialog, VehicleWeaponView>();
  views.Register<CTurretDialog, TurretView>();
  views.Register<CIndirectFireDialog, IndirectFireView>();
  views.Register<CAmmoCarrierDialog, AmmoCarrierView>();
}

}  // namespace qor
