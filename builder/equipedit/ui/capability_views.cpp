// The views of the capability dialogs: their controls laid out in the
// templates' order and bound to the controllers, nothing more.
#include "builder/equipedit/ui/capability_views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "builder/equipedit/capability_dialogs.h"
#include "builder/equipedit/radar_dialogs.h"
#include "builder/equipedit/weapon_kill_percentages_dialog.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"

namespace qor {

namespace {

// Rows of labelled controls, in groups when asked; every control named
// "c<id>" so tests find it.
class FormView : public DialogView {
 public:
  // Derived constructors add their rows in display order and the last one calls Finish. The first
  // grid sits inside the vertical layout so that group boxes and further grids can be stacked
  // below it.
  FormView(DialogController& c, QWidget* parent) : DialogView(c, parent) {
    m_layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_layout->addLayout(m_grid);
  }

 protected:
  QLineEdit* Edit(int id, const char* label) {
    auto* edit = AddEdit(id, Name(id).c_str(), 120);
    // The label takes the left column and the edit the right one.
    Row(new QLabel(label, this), edit);
    return edit;
  }
  QCheckBox* Check(int id, const char* label) {
    auto* box = new QCheckBox(label, this);
    box->setObjectName(Name(id).c_str());
    BindCheck(id, box);
    // With no right-hand widget the box spans both columns.
    Row(box, nullptr);
    return box;
  }
  // An edit with its chooser button beside it.
  void PieceRow(int editId, int buttonId, const char* text) {
    auto* edit = AddEdit(editId, Name(editId).c_str(), 160);
    auto* button = AddButton(buttonId, text);
    button->setObjectName(Name(buttonId).c_str());
    // The button stands in the left column where Edit puts its label, so its text also serves as
    // the caption.
    Row(button, edit);
  }
  // The order of the labels is the meaning of the value: position i names the button and is its
  // place in the list given to BindRadio. For {"Unprotected", "Protected"} the names end in _0 and
  // _1, so reordering the labels would change what a stored choice selects.
  void Radio(int id, const char* title, std::initializer_list<const char*> labels) {
    auto* box = new QGroupBox(title, this);
    auto* column = new QVBoxLayout(box);
    std::vector<QAbstractButton*> buttons;
    int i = 0;
    for (const char* label : labels) {
      // Parenting the buttons to the box makes Qt treat them as one exclusive set, apart from the
      // other radio groups in the dialog.
      auto* b = new QRadioButton(label, box);
      b->setObjectName((Name(id) + "_" + std::to_string(i++)).c_str());
      column->addWidget(b);
      buttons.push_back(b);
    }
    BindRadio(id, buttons);
    Row(box, nullptr);
  }
  // Starts a group box; the rows after it go into it until EndGroup. Its
  // title follows the control `titleId` when given.
  void BeginGroup(const char* title, int titleId = 0) {
    auto* box = new QGroupBox(title, this);
    // The temporary string from Name lives until the end of the full expression, so its c_str() is
    // still valid while the object name is set.
    box->setObjectName(titleId ? Name(titleId).c_str() : "group");
    // Remembered so that ToWidgets can fetch the title from the controller; a group without an id
    // keeps its fixed title.
    if (titleId) m_titles[titleId] = box;
    m_grid = new QGridLayout(box);
    m_layout->addWidget(box);
    // Rows count from the top of the new grid, not on from the previous one.
    m_row = 0;
  }
  // Opens a fresh grid below the group. Going back to the earlier grid would place the following
  // rows above the box, since that grid comes first in the vertical layout.
  void EndGroup() {
    m_grid = new QGridLayout;
    m_layout->addLayout(m_grid);
    m_row = 0;
  }
  // Call it once, after the last row: the button bar is appended to the vertical layout, and
  // anything appended later would land underneath it.
  void Finish() {
    m_layout->addWidget(MakeOkCancel());
    setMinimumWidth(360);
  }
  // Group titles are not bound like the other controls, so they are copied by hand on each
  // refresh, after the base class has updated the bound ones.
  void ToWidgets() override {
    DialogView::ToWidgets();
    for (const auto& [id, box] : m_titles) box->setTitle(Text(Controller().ControlText(id)));
  }

 private:
  static std::string Name(int id) { return "c" + std::to_string(id); }
  // Both forms use up one grid row. A null right widget means the left one takes both columns.
  void Row(QWidget* left, QWidget* right) {
    if (right) {
      m_grid->addWidget(left, m_row, 0);
      m_grid->addWidget(right, m_row, 1);
    } else {
      m_grid->addWidget(left, m_row, 0, 1, 2);
    }
    ++m_row;
  }

  QVBoxLayout* m_layout;
  // The grid now being filled; BeginGroup and EndGroup replace it, and the earlier grids stay in
  // the layout.
  QGridLayout* m_grid;
  int m_row = 0;
  std::map<int, QGroupBox*> m_titles;
};

class KillPercentagesView : public FormView {
 public:
  KillPercentagesView(CWeaponKillPercentagesDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CWeaponKillPercentagesDialog;
    auto* name = new QLabel("##", this);
    name->setObjectName("c1087");
    BindLabel(D::kWeaponName, name);
    // layout() returns a plain QLayout, which has no insertWidget. The cast holds because FormView
    // installs a QVBoxLayout; index 0 puts the weapon name above the grid that is already there.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, name);
    Edit(D::kFront, "Front");
    Edit(D::kBack, "Back");
    Edit(D::kRight, "Right");
    Edit(D::kLeft, "Left");
    Edit(D::kTop, "Top");
    // The two step buttons are wrapped in a widget because QLayout can add a widget but offers no
    // addLayout. They go in before Finish, which keeps them above OK and Cancel.
    auto* steps = new QWidget(this);
    auto* row = new QHBoxLayout(steps);
    row->addWidget(AddButton(D::kPrevious, "<-- Back"));
    row->addWidget(AddButton(D::kNext, "Next -->"));
    layout()->addWidget(steps);
    Finish();
  }
};

// Leaves out Finish on purpose, so that a derived view can append rows before the button bar. The
// caption of the capacity field is a parameter because the vehicle carrier counts vehicles as
// well.
class PersonnelCarrierView : public FormView {
 public:
  PersonnelCarrierView(CPersonnelCarrierDialog& c, QWidget* parent,
                       const char* teams = "Max Number of Dismount Teams")
      : FormView(c, parent) {
    using D = CPersonnelCarrierDialog;
    Edit(D::kTimeToOpen, "Time To Open (s)");
    Edit(D::kTimeToMount, "Time To Mount (s)");
    Edit(D::kTimeToDismount, "Time To Dismount (s)");
    Edit(D::kTimeToClose, "Time To Close (s)");
    Edit(D::kMaxDismounts, teams);
    PieceRow(D::kOpenPiece, D::kOpenPieceButton, "Open Graphic Piece...");
  }
};

// Closes the shared form for the plain personnel carrier; this is the class that gets registered.
class PersonnelCarrierDialogView : public PersonnelCarrierView {
 public:
  PersonnelCarrierDialogView(CPersonnelCarrierDialog& c, QWidget* parent) : PersonnelCarrierView(c, parent) {
    Finish();
  }
};

// Continues the personnel carrier's rows in the same grid, so the controller must also answer to
// all of that dialog's ids.
class VehicleCarrierView : public PersonnelCarrierView {
 public:
  VehicleCarrierView(CVehicleCarrierDialog& c, QWidget* parent)
      : PersonnelCarrierView(c, parent, "Max Number of Vehicles/Teams") {
    using D = CVehicleCarrierDialog;
    PieceRow(D::kLoadedPiece, D::kLoadedPieceButton, "Loaded Graphic Piece...");
    Check(D::kCanFire, "Carried Units Can Fire?");
    Edit(D::kLeftLimit, "Carried Units Left Limit (mils, neg left)");
    Edit(D::kRightLimit, "Carried Units Right Limit (mils, neg left)");
    Radio(D::kProtection, "Protection", {"Unprotected", "Protected"});
    Radio(D::kContainer, "Container", {"Internal", "External"});
    // This group holds just the check boxes that switch the limits. The weight and area values are
    // edits further down, with ids of their own.
    BeginGroup("Limits");
    Check(D::kWeightLimitBox, "Weight Limit");
    Check(D::kAreaLimitBox, "Area Limit");
    Check(D::kNumberLimitBox, "Number Limit");
    EndGroup();
    Radio(D::kDismounts, "Dismounts", {"No Restriction", "No Dismounts", "Dismounts Only"});
    Edit(D::kWeightLimit, "Weight Limit (lbs/10)");
    Edit(D::kAreaLimit, "Area Limit (m^2)");
    Check(D::kDismountMoving, "Dismount Moving?");
    Check(D::kMountMoving, "Mount Moving?");
    Finish();
  }
};

class AmphibiousView : public FormView {
 public:
  AmphibiousView(CAmphibiousDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CAmphibiousDialog;
    Check(D::kWaterOnly, "Travels on water only?");
    Check(D::kShallowOnly, "Travels on shallow water only?");
    Check(D::kDeepOnly, "Travels on deep water only?");
    Edit(D::kShallowSpeed, "Shallow water speed (m/s)");
    Edit(D::kDeepSpeed, "Deep water speed (m/s)");
    Finish();
  }
};

// Takes a callback because Check is protected in FormView and out of reach for a free function.
// The breacher and engineer views share it, so both controllers have to exchange the four ids of
// ObstacleTypesDialog.
void ObstacleBoxes(const std::function<void(int, const char*)>& check) {
  using D = ObstacleTypesDialog;
  check(D::kMine, "Mine");
  check(D::kTankDitch, "Tank Ditch");
  check(D::kRoadCrater, "Road Crater");
  check(D::kWire, "Wire");
}

class BreacherView : public FormView {
 public:
  BreacherView(CBreacherDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CBreacherDialog;
    Edit(D::kBreachSpeed, "Breach Speed (m/s)");
    Edit(D::kBreachWidth, "Breach Width (m/10)");
    Edit(D::kDisableOdds, "Disable Odds (mine, %)");
    BeginGroup("Obstacle Types");
    // Capturing this is enough, as the callback runs before ObstacleBoxes returns and is not kept.
    ObstacleBoxes([this](int id, const char* label) { Check(id, label); });
    EndGroup();
    Finish();
  }
};

class EmplaceView : public FormView {
 public:
  EmplaceView(CEmplaceDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CEmplaceDialog;
    Edit(D::kTimeToDisplace, "Time To Displace (s)");
    Edit(D::kTimeToEmplace, "Time To Emplace (s)");
    PieceRow(D::kEmplacePiece, D::kEmplacePieceButton, "Emplace Graphic...");
    Check(D::kDirectFireRestrict, "Direct Fire Restrict?");
    Finish();
  }
};

class EngineerView : public FormView {
 public:
  EngineerView(CEngineerDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CEngineerDialog;
    Edit(D::kBreachLength, "Breach Length (m/10)");
    Edit(D::kBreachWidth, "Breach Width (m/10)");
    Edit(D::kTimeToBreach, "Time To Breach (s)");
    Edit(D::kNumberBreaches, "Number Of Breaches");
    PieceRow(D::kBreachingPiece, D::kBreachingPieceButton, "Breaching Graphic...");
    PieceRow(D::kNoBreachesPiece, D::kNoBreachesPieceButton, "No Breaches Graphic...");
    // PieceRow is no more than an edit with a chooser button, so it serves for a sound name too;
    // what the button opens is decided by the controller behind its id.
    PieceRow(D::kBreachSound, D::kBreachSoundButton, "Breach Sound...");
    BeginGroup("Obstacle Types");
    ObstacleBoxes([this](int id, const char* label) { Check(id, label); });
    EndGroup();
    Finish();
  }
};

class ObserverView : public FormView {
 public:
  ObserverView(CObserverDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CObserverDialog;
    Edit(D::kRange, "Stationary Range (m/10)");
    Edit(D::kMovingRange, "Moving Range (m/10)");
    Edit(D::kPercentIR, "IR Percentage");
    Edit(D::kPercentNightVision, "Night Vision Percentage");
    Check(D::kCoaxial, "Laser Coaxial?");
    Edit(D::kOffsetX, "X Offset (pixel)");
    Edit(D::kOffsetY, "Y Offset (pixel)");
    PieceRow(D::kLaserSpotPiece, D::kLaserSpotPieceButton, "Laser Spot Graphic...");
    Finish();
  }
};

class SmokerView : public FormView {
 public:
  SmokerView(CSmokerDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CSmokerDialog;
    Edit(D::kRadius, "Smoke Radius (m/10)");
    Edit(D::kDuration, "Smoke Duration (s)");
    Edit(D::kPercentIR, "IR Opacity (%)");
    Edit(D::kTimeToRelease, "Time To Release (s)");
    Edit(D::kNumberOfSmoke, "Number of Smoke");
    Check(D::kBurstRelease, "Burst Release?");
    Finish();
  }
};

// The altitude captions match those of the rotary-wing view, but each view takes its ids from its
// own dialog. Don't carry an id over from one to the other.
class FixedWingView : public FormView {
 public:
  FixedWingView(CFixedWingDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CFixedWingDialog;
    Edit(D::kAltitude, "Altitude (m)");
    Edit(D::kSprintAltitude, "Sprint Altitude (m)");
    Check(D::kVTOL, "VTOL?");
    PieceRow(D::kRightTurnPiece, D::kRightTurnPieceButton, "Right Turn Graphic...");
    PieceRow(D::kLeftTurnPiece, D::kLeftTurnPieceButton, "Left Turn Graphic...");
    Finish();
  }
};

class RotaryWingView : public FormView {
 public:
  RotaryWingView(CRotaryWingDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CRotaryWingDialog;
    Edit(D::kAltitude, "Altitude (m)");
    Edit(D::kSprintAltitude, "Sprint Altitude (m)");
    Edit(D::kDefiladeAltitude, "Defilade Altitude (m)");
    Check(D::kDefiladePopup, "Defilade Popup?");
    Check(D::kLandWhenStopped, "Land When Stopped?");
    PieceRow(D::kPropellerPiece, D::kPropellerPieceButton, "Propeller Graphic...");
    Finish();
  }
};

class MineLayerView : public FormView {
 public:
  MineLayerView(CMineLayerDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CMineLayerDialog;
    Edit(D::kTimeToDeploy, "Time To Deploy (s)");
    Edit(D::kMaxRange, "Max Range (m/10)");
    Edit(D::kLength, "Mine Length (m/10)");
    Edit(D::kWidth, "Mine Width (m/10)");
    Edit(D::kDensity, "Mine Density (%)");
    Edit(D::kNumberOfMinefields, "Number of Minefields");
    Check(D::kUseMinRange, "Use Min Range?");
    Finish();
  }
};

class LimitedMobilityView : public FormView {
 public:
  LimitedMobilityView(CLimitedMobilityDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CLimitedMobilityDialog;
    Check(D::kSlopeRestriction, "Terrain Slope Restrictions?");
    Check(D::kMoveReductionRestriction, "Terrain Move Reduction Restriction?");
    Check(D::kHeightRestriction, "Terrain Height Restriction?");
    // A QCheckBox does not wrap its text, so this caption, and not the minimum of 360 set in
    // Finish, determines how wide the dialog gets.
    Check(D::kBothRequired,
          "Only Restrict for Terrain if Height AND Move Reduce are True? (Only valid with both restrictions "
          "specified)");
    Edit(D::kMaxSlope, "Maximum Slope (degrees, -99 to ignore)");
    Edit(D::kMinSlope, "Minimum Slope (degrees, -99 to ignore, negative for <0)");
    Edit(D::kMinMoveReduction, "Minimum Move Reduction");
    Edit(D::kMaxTerrainHeight, "Maximum Terrain Height (m)");
    Finish();
  }
};

// The controls of template 343 that the other radar templates share.
class RadarFormView : public FormView {
 public:
  // Adds the rows above the target groups. The emission flag has to agree with the controller's
  // ShowsEmission: the radar detector returns false there and its view passes false here, so ids
  // 1537 to 1539 have neither control nor exchange. The radiate caption varies while the id stays
  // 1540, which the detector shows as "Detect When Moving Only?".
  RadarFormView(CRadarDialog& c, QWidget* parent, bool emission,
                const char* radiate = "Radiate When Moving Only?")
      : FormView(c, parent) {
    using D = CRadarDialog;
    if (emission) {
      Check(D::kIsDetectible, "Is Detectible?");
      Edit(D::kSignatureStrength, "Signature Strength (1.0 = normal, 0.0 = not detectible)");
      Check(D::kIsAlwaysOn, "Is Always On?");
    }
    Check(D::kRadiateWhenMovingOnly, radiate);
  }

 protected:
  // Adds its rows to whichever grid is current. The plain radar and the detector place them
  // straight in the form, the water and air radars inside a titled box.
  void FirstGroup() {
    using D = CRadarDialog;
    Edit(D::kRightLimit, "Right Limit (mils, -99 to ignore)");
    Edit(D::kLeftLimit, "Left Limit (mils, negative for left of center, -99 to ignore)");
    Edit(D::kRange, "Range (m/10)");
    Edit(D::kIdentificationRange, "Positive Identification Range (m/10, -99.0 to ignore)");
    Check(D::kIgnoreTerrain, "Ignore Terrain (trees, etc.)");
    Check(D::kIgnoreLOS, "Ignore LOS (elevations)");
    Check(D::kDetectMovingOnly, "Detect Moving Only?");
  }
  // For views whose controller is a CWaterRadarDialog, since the base CRadarDialog knows none of
  // these ids. They have no fixed offset from the first group: the right limits are 1060 and 1061,
  // the left ones 1059 and 1062. Name each id, don't compute it.
  void SecondGroup() {
    using D = CWaterRadarDialog;
    Edit(D::kRightLimit2, "Right Limit (mils, -99 to ignore)");
    Edit(D::kLeftLimit2, "Left Limit (mils, negative for left of center, -99 to ignore)");
    Edit(D::kRange2, "Range (m/10)");
    Edit(D::kIdentificationRange2, "Positive Identification Range (m/10, -99.0 to ignore)");
    Check(D::kIgnoreTerrain2, "Ignore Terrain (trees, etc.)");
    Check(D::kIgnoreLOS2, "Ignore LOS (elevations)");
    Check(D::kDetectMovingOnly2, "Detect Moving Only?");
  }
};

class RadarView : public RadarFormView {
 public:
  RadarView(CRadarDialog& c, QWidget* parent) : RadarFormView(c, parent, true) {
    FirstGroup();
    Finish();
  }
};

class WaterRadarView : public RadarFormView {
 public:
  WaterRadarView(CWaterRadarDialog& c, QWidget* parent) : RadarFormView(c, parent, true) {
    // A null callback leaves out the altitude rows.
    Groups(nullptr);
    Finish();
  }

 protected:
  // The two target groups; `altitudes` adds the air radar's bands.
  void Groups(const std::function<void(bool)>& altitudes) {
    // The title starts blank and is filled by ToWidgets from the text of control 1547. That lets
    // one view show "Shallow Water Vehicles" for one controller and "Rotary-Wing Aircraft" for
    // another.
    BeginGroup("", CWaterRadarDialog::kFirstGroup);
    FirstGroup();
    // Called before EndGroup so that the extra rows land inside this box; true stands for the
    // first group.
    if (altitudes) altitudes(true);
    EndGroup();
    BeginGroup("", CWaterRadarDialog::kSecondGroup);
    SecondGroup();
    if (altitudes) altitudes(false);
    EndGroup();
  }
  // The int only tells this constructor from the public one. It adds the shared top rows and
  // stops, leaving Groups and Finish to the derived class; through the public constructor the air
  // radar would get its groups and button bar twice.
  WaterRadarView(CWaterRadarDialog& c, QWidget* parent, int) : RadarFormView(c, parent, true) {}
};

class AirRadarView : public WaterRadarView {
 public:
  // The 0 picks the protected constructor, which builds no groups.
  AirRadarView(CAirRadarDialog& c, QWidget* parent) : WaterRadarView(c, parent, 0) {
    using D = CAirRadarDialog;
    // Runs once per group: true binds the altitudes to 1063 and 1064, false to 1065 and 1066.
    Groups([this](bool first) {
      Edit(first ? D::kMinAltitude : D::kMinAltitude2, "Minimum Detection Altitude (AGL, m)");
      Edit(first ? D::kMaxAltitude : D::kMaxAltitude2, "Maximum Detection Altitude (AGL, m)");
    });
    Finish();
  }
};

class RadarDetectorView : public RadarFormView {
 public:
  RadarDetectorView(CRadarDetectorDialog& c, QWidget* parent)
      : RadarFormView(c, parent, false, "Detect When Moving Only?") {
    using D = CRadarDetectorDialog;
    FirstGroup();
    // The five kinds are separate check boxes and not radios, so several can be ticked together.
    BeginGroup("Radar Types");
    Check(D::kVehicleRadar, "Vehicle Radar");
    Check(D::kDismountRadar, "Dismount Radar");
    Check(D::kWaterRadar, "Water Radar");
    Check(D::kCounterfireRadar, "Counterfire Radar");
    Check(D::kAirRadar, "Air Radar");
    EndGroup();
    Finish();
  }
};

}  // namespace

// Pairs each controller class with the view built for it. Derived controllers have entries of
// their own, as the air radar does beside the water radar, because their views bind additional
// ids. A new capability dialog needs a line here.
void RegisterCapabilityDialogViews(DialogViews& views) {
  views.Register<CWeaponKillPercentagesDialog, KillPercentagesView>();
  views.Register<CPersonnelCarrierDialog, PersonnelCarrierDialogView>();
  views.Register<CVehicleCarrierDialog, VehicleCarrierView>();
  views.Register<CAmphibiousDialog, AmphibiousView>();
  views.Register<CBreacherDialog, BreacherView>();
  views.Register<CEmplaceDialog, EmplaceView>();
  views.Register<CEngineerDialog, EngineerView>();
  views.Register<CObserverDialog, ObserverView>();
  views.Register<CSmokerDialog, SmokerView>();
  views.Register<CFixedWingDialog, FixedWingView>();
  views.Register<CRotaryWingDialog, RotaryWingView>();
  views.Register<CMineLayerDialog, MineLayerView>();
  views.Register<CLimitedMobilityDialog, LimitedMobilityView>();
  views.Register<CRadarDialog, RadarView>();
  views.Register<CWaterRadarDialog, WaterRadarView>();
  views.Register<CAirRadarDialog, AirRadarView>();
  views.Register<CRadarDetectorDialog, RadarDetectorView>();
}

}  // namespace qor
