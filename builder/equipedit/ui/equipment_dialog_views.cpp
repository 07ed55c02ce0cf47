// The equipment dialogs' controls laid out and bound to their controllers.
#include "builder/equipedit/ui/equipment_dialog_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "builder/equipedit/ui/piece_list_view.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"
#include "model/equipment/if_ammo_dialogs.h"
#include "model/equipment/select_sound_type_dialog.h"
#include "model/equipment/weapon_dialogs.h"

namespace qor {

namespace {

// Label and edit pairs, one a row.
QGridLayout* Form(DialogView* view, const std::vector<std::pair<const char*, QWidget*>>& rows) {
  // The grid has no parent yet, so the caller must add it to a layout, which then takes it over.
  // Row i of the list becomes grid row i, and a caller may add rows after the last one.
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < rows.size(); ++i) {
    grid->addWidget(new QLabel(rows[i].first, view), static_cast<int>(i), 0);
    grid->addWidget(rows[i].second, static_cast<int>(i), 1);
  }
  return grid;
}

// An edit with its chooser button beside it.
QHBoxLayout* EditWithButton(QLineEdit* edit, QPushButton* button) {
  // Returned without a parent; adding it to the caller's layout hands over ownership.
  auto* row = new QHBoxLayout;
  row->addWidget(edit);
  row->addWidget(button);
  return row;
}

// The ten munition radio buttons of the "Munition Type" group, in bit order.
QGroupBox* MunitionGroup(DialogView* view, std::vector<QAbstractButton*>& buttons) {
  // The order is fixed: position i is the button's id, the number in its object name and its place
  // in the vector later given to BindRadio. Moving a name would make a stored munition select a
  // different button.
  static const char* const kNames[] = {"HE",       "HERAP",   "DPICM",        "BBDPICM", "Smoke",
                                       "Chemical", "Nuclear", "Illumination", "FASCAM",  "PGM"};
  auto* group = new QGroupBox("Munition Type", view);
  auto* grid = new QGridLayout(group);
  // A QButtonGroup is exclusive by default. It has no visible part and is deleted along with the
  // box that is its parent.
  auto* exclusive = new QButtonGroup(group);
  for (int i = 0; i < 10; ++i) {
    auto* radio = new QRadioButton(kNames[i], group);
    radio->setObjectName(QString("munition%1").arg(i));
    exclusive->addButton(radio, i);
    // Fills downwards in two columns of five. Illumination, with i = 7, goes to row 2 of column 1.
    grid->addWidget(radio, i % 5, i / 5);
    // Appended to the caller's vector, which should come in empty so that index and munition
    // agree.
    buttons.push_back(radio);
  }
  return group;
}

// The "Special Attributes" list with Add..., Edit... and Delete.
template <class Controller>
class AttributeList {
 public:
  // Must run before From or To, which use the list made here. The controller class has to supply
  // kAdd, kEdit and kDelete, and also SelectRow, SelectedRow and Rows for the two transfers.
  QGroupBox* Make(DialogView* view, Controller& c) {
    auto* group = new QGroupBox("Special Attributes", view);
    auto* layout = new QVBoxLayout(group);
    m_list = new QListWidget(group);
    m_list->setObjectName("attributes");
    layout->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(view->AddButton(Controller::kAdd, "Add..."));
    buttons->addWidget(view->AddButton(Controller::kEdit, "Edit..."));
    buttons->addWidget(view->AddButton(Controller::kDelete, "Delete"));
    layout->addLayout(buttons);
    (void)c;
    return group;
  }
  void From(Controller& c) {
    // Qt can keep a current item that is not selected, so currentRow alone might report a row the
    // user sees as unselected. Such a row, like an empty list, is passed on as -1.
    c.SelectRow(m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow() : -1);
  }
  void To(const Controller& c) {
    // Clearing also loses the selection, so it is set again from the controller once the rows are
    // back. A negative SelectedRow leaves the list without one.
    m_list->clear();
    for (const std::string& row : c.Rows()) m_list->addItem(Text(row));
    if (c.SelectedRow() >= 0) m_list->setCurrentRow(c.SelectedRow());
  }

 private:
  // Null until Make. After that Qt owns the list through its group box, so nothing is deleted
  // here.
  QListWidget* m_list = nullptr;
};

class WeaponDataView : public DialogView {
 public:
  WeaponDataView(CWeaponDataDialog& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
    using D = CWeaponDataDialog;
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    // Braced lists are evaluated from left to right, so the edits are created in the order in
    // which they appear. The number after an edit's name sets its width; the name field takes the
    // default.
    left->addLayout(Form(this, {{"Weapon Name", AddEdit(D::kName, "name")},
                                {"Penetration", AddEdit(D::kPenetration, "penetration", 80)},
                                {"Magnification of Sight", AddEdit(D::kMagnification, "magnification", 80)},
                                {"Range (in 10's of Meters)", AddEdit(D::kRange, "range", 80)},
                                {"Rounds Per Fire", AddEdit(D::kRoundsPerFire, "roundsPerFire", 80)},
                                {"Time to Fire (in sec)", AddEdit(D::kTimeToFire, "timeToFire", 80)},
                                {"Rounds To Reload", AddEdit(D::kRoundsToReload, "roundsToReload", 80)},
                                {"Time to Reload (in sec)", AddEdit(D::kTimeToReload, "timeToReload", 80)}}));
    left->addWidget(new QLabel("Firing Sound", this));
    left->addLayout(EditWithButton(AddEdit(D::kFiringSound, "firingSound"),
                                   AddButton(D::kChangeSound, "Change Sound...")));
    left->addLayout(EditWithButton(AddEdit(D::kFlashGraphic, "flashGraphic"),
                                   AddButton(D::kChooseFlash, "Flash Graphic...")));
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(m_attributes.Make(this, c));
    // The stretch takes up the spare height and pushes OK and Cancel to the bottom of the column.
    right->addStretch();
    right->addWidget(MakeOkCancel());
    layout->addLayout(right);
  }

 protected:
  void FromWidgets() override {
    // The base class transfers the bound controls. The list's selection is not one of them and is
    // carried over separately, so Edit and Delete can act on the row the user picked.
    DialogView::FromWidgets();
    m_attributes.From(m_dialog);
  }
  void ToWidgets() override {
    // Same split as in FromWidgets: bound controls first, then the list with its rows and
    // selection.
    DialogView::ToWidgets();
    m_attributes.To(m_dialog);
  }

 private:
  // Kept with its full type because the attribute list calls Rows and SelectRow on it. It is a
  // reference, so the controller must outlive the view.
  CWeaponDataDialog& m_dialog;
  AttributeList<CWeaponDataDialog> m_attributes;
};

class TimeOfFlightView : public DialogView {
 public:
  TimeOfFlightView(CTimeOfFlightDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CTimeOfFlightDialog;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Form(this, {{"Speed (m/s)", AddEdit(D::kSpeed, "speed", 80)},
                                  {"Round Length", AddEdit(D::kRoundLength, "roundLength", 80)}}));
    auto* seeking = new QCheckBox("Seeking Round", this);
    seeking->setObjectName("seeking");
    BindCheck(D::kSeeking, seeking);
    layout->addWidget(seeking);
    auto* colour = new QGroupBox("Round Color", this);
    auto* grid = new QGridLayout(colour);
    // The colour parts are labels, not edits, so the numbers cannot be typed in; the Colors...
    // button is the control for changing them. The lower-case caption also becomes the object
    // name, as in "red".
    const std::pair<const char*, int> parts[] = {{"Red", D::kRed}, {"Green", D::kGreen}, {"Blue", D::kBlue}};
    for (int i = 0; i < 3; ++i) {
      grid->addWidget(new QLabel(parts[i].first, colour), 0, i);
      auto* value = new QLabel(colour);
      value->setObjectName(QString(parts[i].first).toLower());
      BindLabel(parts[i].second, value);
      grid->addWidget(value, 1, i);
    }
    QPushButton* colors = AddButton(D::kColors, "Colors...");
    colors->setObjectName("colors");
    // Column 3, beside the three colour columns 0 to 2, and two rows high to cover both captions
    // and values.
    grid->addWidget(colors, 0, 3, 2, 1);
    layout->addWidget(colour);
    layout->addWidget(MakeOkCancel());
  }
};

class BurstRadiusView : public DialogView {
 public:
  BurstRadiusView(CBurstRadiusDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CBurstRadiusDialog;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(
        Form(this, {{"Blast Radius(m/10)", AddEdit(D::kBlastRadius, "blastRadius", 80)},
                    {"Lethality (fraction of 155mm)", AddEdit(D::kLethality, "lethality", 80)}}));
    layout->addLayout(EditWithButton(AddEdit(D::kImpactSound, "impactSound"),
                                     AddButton(D::kChooseSound, "Impact Sound...")));
    layout->addLayout(EditWithButton(AddEdit(D::kBurstGraphic, "burstGraphic"),
                                     AddButton(D::kChooseGraphic, "Burst Graphic...")));
    // MunitionGroup has to fill this vector before BindRadio gets it, since a button's position in
    // it is its munition number.
    std::vector<QAbstractButton*> radios;
    layout->addWidget(MunitionGroup(this, radios));
    BindRadio(D::kMunition, radios);
    layout->addWidget(MakeOkCancel());
  }
};

// Built like the weapon view: values on the left, attributes and buttons on the right. It repeats
// the blast, lethality, sound and graphic fields of the burst radius dialog, under the ids of its
// own controller.
class IFAmmoDataView : public DialogView {
 public:
  IFAmmoDataView(CIFAmmoDataDialog& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
    using D = CIFAmmoDataDialog;
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addLayout(Form(this, {{"Ammunition Name", AddEdit(D::kName, "name")},
                                {"Caliber Name", AddEdit(D::kCaliber, "caliber")},
                                {"Range (m/10)", AddEdit(D::kRange, "range", 80)},
                                {"Blast Radius(m/10)", AddEdit(D::kBlastRadius, "blastRadius", 80)},
                                {"Lethality (fraction of 155mm)", AddEdit(D::kLethality, "lethality", 80)}}));
    left->addLayout(EditWithButton(AddEdit(D::kImpactSound, "impactSound"),
                                   AddButton(D::kChooseSound, "Impact Sound...")));
    left->addLayout(EditWithButton(AddEdit(D::kBurstGraphic, "burstGraphic"),
                                   AddButton(D::kChooseGraphic, "Burst Graphic...")));
    std::vector<QAbstractButton*> radios;
    left->addWidget(MunitionGroup(this, radios));
    BindRadio(D::kMunition, radios);
    layout->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(m_attributes.Make(this, c));
    right->addStretch();
    right->addWidget(MakeOkCancel());
    layout->addLayout(right);
  }

 protected:
  // The attribute selection travels beside the bound controls, so it has to be read here or the
  // controller would keep an outdated row.
  void FromWidgets() override {
    DialogView::FromWidgets();
    m_attributes.From(m_dialog);
  }
  void ToWidgets() override {
    DialogView::ToWidgets();
    m_attributes.To(m_dialog);
  }

 private:
  CIFAmmoDataDialog& m_dialog;
  AttributeList<CIFAmmoDataDialog> m_attributes;
};

class IFSmokeView : public DialogView {
 public:
  IFSmokeView(CIFSmokeDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CIFSmokeDialog;
    auto* layout = new QVBoxLayout(this);
    // The caption of the percent field comes from the controller at run time. Form accepts fixed
    // captions only, so this row is put together by hand.
    auto* label = new QLabel(this);
    label->setObjectName("percentLabel");
    BindLabel(D::kPercentLabel, label);
    auto* grid = Form(this, {{"Radius (m/10)", AddEdit(D::kRadius, "radius", 80)},
                             {"Time To Live (s)", AddEdit(D::kTimeToLive, "timeToLive", 80)}});
    // Row 2 follows the two rows that Form has placed at 0 and 1. Adding a pair to that list means
    // moving this row down as well, or the widgets would share a cell.
    grid->addWidget(label, 2, 0);
    grid->addWidget(AddEdit(D::kPercent, "percent", 80), 2, 1);
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancel());
  }
};

class IFFASCAMView : public DialogView {
 public:
  IFFASCAMView(CIFFASCAMDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CIFFASCAMDialog;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Form(this, {{"Length (m/10)", AddEdit(D::kLength, "length", 80)},
                                  {"Width (m/10)", AddEdit(D::kWidth, "width", 80)},
                                  {"Density/Rd (%)", AddEdit(D::kDensity, "density", 80)},
                                  {"Duration (s)", AddEdit(D::kDuration, "duration", 80)}}));
    // The check box has an id of its own, separate from the duration edit, which this view leaves
    // enabled whether the box is ticked or not.
    auto* limited = new QCheckBox("Limited Duration", this);
    limited->setObjectName("limited");
    BindCheck(D::kLimited, limited);
    layout->addWidget(limited);
    layout->addWidget(MakeOkCancel());
  }
};

class IFChemView : public DialogView {
 public:
  IFChemView(CIFChemDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CIFChemDialog;
    auto* layout = new QVBoxLayout(this);
    // Duration is labelled in minutes here, while the FASCAM view labels its duration in seconds;
    // the two must not be exchanged unconverted.
    layout->addLayout(Form(this, {{"Radius (m/10)", AddEdit(D::kRadius, "radius", 80)},
                                  {"Density/Rd (%/10)", AddEdit(D::kDensity, "density", 80)},
                                  {"Duration (min)", AddEdit(D::kMinutes, "minutes", 80)}}));
    layout->addWidget(MakeOkCancel());
  }
};

class IFPGMView : public DialogView {
 public:
  IFPGMView(CIFPGMDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CIFPGMDialog;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Form(this, {{"Footprint (m/10)", AddEdit(D::kFootprint, "footprint", 80)},
                                  {"Laser Time (s)", AddEdit(D::kLaserTime, "laserTime", 80)},
                                  {"Max Angle T (mil)", AddEdit(D::kMaxAngle, "maxAngle", 80)}}));
    layout->addWidget(MakeOkCancel());
  }
};

class SelectSoundTypeView : public DialogView {
 public:
  SelectSoundTypeView(CSelectSoundTypeDialog& c, QWidget* parent) : DialogView(c, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(this);
    // The prompt text is supplied by the controller, so its length is not known here; wrapping
    // stops a long one from stretching the dialog.
    prompt->setWordWrap(true);
    BindLabel(CSelectSoundTypeDialog::kPrompt, prompt);
    layout->addWidget(prompt);
    auto* exclusive = new QButtonGroup(this);
    std::vector<QAbstractButton*> radios;
    int i = 0;
    // The order gives the bound value: Vehicle is 0, Weapon 1 and Artillery/Mortar 2, both as
    // button id and as position in the vector.
    for (const char* name : {"Vehicle", "Weapon", "Artillery/Mortar"}) {
      auto* radio = new QRadioButton(name, this);
      radio->setObjectName(QString("kind%1").arg(i));
      // The increment comes last, after the object name has used i, so name and id carry the same
      // number.
      exclusive->addButton(radio, i++);
      layout->addWidget(radio);
      radios.push_back(radio);
    }
    BindRadio(CSelectSoundTypeDialog::kChoice, radios);
    layout->addWidget(MakeOkCancel());
    setMinimumWidth(300);
  }
};

}  // namespace

// Connects each equipment controller with its view, including the piece list, whose view lives in
// a header of its own. A new equipment dialog has to be added here to get a view.
void RegisterEquipmentDialogViews(DialogViews& views) {
  views.Register<CWeaponDataDialog, WeaponDataView>();
  views.Register<CTimeOfFlightDialog, TimeOfFlightView>();
  views.Register<CBurstRadiusDialog, BurstRadiusView>();
  views.Register<CIFAmmoDataDialog, IFAmmoDataView>();
  views.Register<CIFSmokeDialog, IFSmokeView>();
  views.Register<CIFFASCAMDialog, IFFASCAMView>();
  views.Register<CIFChemDialog, IFChemView>();
  views.Register<CIFPGMDialog, IFPGMView>();
  views.Register<CSelectSoundTypeDialog, SelectSoundTypeView>();
  views.Register<CPieceListDialog, PieceListView>();
}

}  // namespace qor
