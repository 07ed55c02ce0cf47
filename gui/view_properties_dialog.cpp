/*
 * Edits a private copy of the display options one zoom level at a time. The constructor builds the
 * controls; SetProperties must then fill the copy and choose the level before the dialog is shown.
 * From there LoadLevel moves the current level from the copy to the controls, and StoreLevel moves
 * it back. Changing level or pressing OK stores first, so edits survive, while the two resets
 * reload without storing. The caller's settings stay untouched until it takes the copy after OK.
 */
#include "gui/view_properties_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QString>
#include <QVBoxLayout>
#include <iterator>
#include <vector>

#include "common/app_services.h"
#include "common/geometry.h"
#include "common/ui/qt_text.h"

namespace {

// Ties a caption to the option it edits; the option number is also the box's slot in m_checks.
struct CheckControl {
  const char* label;
  int option;
};

// The check boxes in the dialog's order.
constexpr CheckControl kChecks[] = {
    {"Grid Lines", CViewProperties::kGridLines},
    {"Unit Tool Tips", CViewProperties::kUnitToolTips},
    {"Show All Paths", CViewProperties::kShowAllPaths},
    {"Direction Arrows", CViewProperties::kDirectionArrows},
    {"Turret Arrows", CViewProperties::kTurretArrows},
    {"Destroyed Vehicles", CViewProperties::kDestroyedVehicles},
    {"Maneuver Graphics", CViewProperties::kManeuverGraphics},
    {"Enemy SITTEMP", CViewProperties::kEnemySittemp},
    {"Overview Map", CViewProperties::kOverviewMap},
    {"FM Log", CViewProperties::kFireMissionLog},
    {"Spot Report Log", CViewProperties::kSpotReportLog},
    {"Hierarchy Tree", CViewProperties::kHierarchyTree},
    {"Range Arcs", CViewProperties::kRangeArcs},
    {"Show Fire Controls", CViewProperties::kShowFireControls},
    {"FC Exclude", CViewProperties::kFcExclude},
    {"Vehicles/Teams", CViewProperties::kShowVehicles},
    {"Platoons", CViewProperties::kShowPlatoons},
    {"Companies", CViewProperties::kShowCompanies},
};

// The builder's check boxes: its two logs in the game's one's place, no
// Hierarchy Tree; Show AI Help Map stands in a group of its own.
std::vector<CheckControl> BuilderChecks() {
  std::vector<CheckControl> checks;
  for (const CheckControl& c : kChecks) {
    if (c.option == CViewProperties::kHierarchyTree) continue;
    if (c.option == CViewProperties::kFireMissionLog) {
      // One box becomes two here and Hierarchy Tree drops out above, so both forms have 18 boxes
      // in this grid and Range Arcs keeps position 12, counted from 0.
      checks.push_back({"Friendly FM Log", CViewProperties::kFireMissionLog});
      checks.push_back({"Enemy FM Log", CViewProperties::kEnemyFireMissionLog});
      continue;
    }
    checks.push_back(c);
  }
  return checks;
}

// Every form other than the game's counts as a builder form, including a value added later.
bool IsBuilderForm(int form) { return form != CViewPropertiesDialog::kGameForm; }

}  // namespace

using qor::Text;

// The form fixes the owner of the private copy, and with it how many options LoadLevel and
// StoreLevel walk through. SetProperties later copies values only, so this choice holds for the
// dialog's life.
CViewPropertiesDialog::CViewPropertiesDialog(QWidget* parent, int form)
    : QDialog(parent),
      m_form(form),
      m_properties(IsBuilderForm(form) ? qor::ViewPropertiesOwner::Builder : qor::ViewPropertiesOwner::Game) {
  setWindowTitle("View Properties");
  setObjectName(QStringLiteral("viewProperties%1").arg(form));
  auto* layout = new QVBoxLayout(this);

  auto* levelRow = new QHBoxLayout;
  levelRow->addWidget(new QLabel("Current View", this));
  m_levelName = new QLabel(this);
  levelRow->addWidget(m_levelName, 1);
  layout->addLayout(levelRow);

  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(new QLabel("Icon Size", this));
  m_slider = new QSlider(Qt::Horizontal, this);
  // The slider counts in percent: 50 to 200 stands for stored icon sizes from 0.25 to 1.0.
  m_slider->setRange(50, 200);
  m_slider->setSingleStep(1);
  m_slider->setPageStep(5);
  m_slider->setTickInterval(25);
  m_slider->setTickPosition(QSlider::TicksBelow);
  m_slider->setToolTip("Icon Size");
  sliderRow->addWidget(m_slider, 1);
  m_percent = new QLabel("XXX%", this);
  sliderRow->addWidget(m_percent);
  layout->addLayout(sliderRow);
  // Follows moves of the slider by the user. LoadLevel blocks this signal and writes the text
  // itself.
  connect(m_slider, &QSlider::valueChanged, this,
          [this](int value) { m_percent->setText(QString::number(value) + "%"); });

  const qor::Settings& settings = qor::App().GetSettings();
  auto* grid = new QGridLayout;
  int n = 0;
  const std::vector<CheckControl> checks =
      IsBuilderForm(form) ? BuilderChecks()
                          : std::vector<CheckControl>(std::begin(kChecks), std::end(kChecks));
  for (const CheckControl& c : checks) {
    QString label = c.label;
    if (c.option == CViewProperties::kEnemySittemp) {
      const std::string replacement = settings.GetString("[enemy SITTEMP replacement text]");
      // Only the caption changes; the box still edits the same option.
      if (!replacement.empty()) label = Text(replacement);
    }
    auto* box = new QCheckBox(label, this);
    // This entry is what connects the box to LoadLevel and StoreLevel; a box left out of m_checks
    // would be shown but neither filled nor read.
    m_checks[c.option] = box;
    // Three boxes to a row: number 10, counted from 0, lands in row 3, column 1.
    grid->addWidget(box, n / 3, n % 3);
    ++n;
  }
  layout->addLayout(grid);
  if (IsBuilderForm(form)) {
    auto* build = new QGroupBox("Build Version Only", this);
    auto* buildLayout = new QHBoxLayout(build);
    auto* box = new QCheckBox("Show AI Help Map", build);
    m_checks[CViewProperties::kShowAIHelpMap] = box;
    buildLayout->addWidget(box);
    layout->addWidget(build);
  }

  auto* icons = new QGroupBox(this);
  auto* iconsLayout = new QHBoxLayout(icons);
  auto* iconGroup = new QButtonGroup(icons);
  m_icons[0] = new QRadioButton("Picture Icons", icons);
  const std::string nato = settings.GetString("[NATO replacement text]");
  m_icons[1] = new QRadioButton(nato.empty() ? QString("NATO") : Text(nato), icons);
  for (int i = 0; i < 2; ++i) {
    iconGroup->addButton(m_icons[i], i);
    iconsLayout->addWidget(m_icons[i]);
  }
  auto* map = new QGroupBox(this);
  auto* mapLayout = new QHBoxLayout(map);
  auto* mapGroup = new QButtonGroup(map);
  // The position of a label is the value StoreLevel writes for the map picture, so this order must
  // match the option's values.
  const char* mapLabels[3] = {"Color", "Contour", "Contour Overlay"};
  for (int i = 0; i < 3; ++i) {
    m_map[i] = new QRadioButton(mapLabels[i], map);
    mapGroup->addButton(m_map[i], i);
    mapLayout->addWidget(m_map[i]);
  }
  // Disabling stops clicks only. A level already stored as 2 still checks this button, and
  // StoreLevel keeps the 2.
  m_map[2]->setEnabled(!settings.GetBool("[disable contour over color]", false));
  auto* radios = new QHBoxLayout;
  radios->addWidget(icons);
  radios->addWidget(map);
  layout->addLayout(radios);

  auto* steps = new QHBoxLayout;
  auto addButton = [&](const char* text, auto handler) {
    auto* button = new QPushButton(text, this);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one of these instead of OK.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, handler);
    steps->addWidget(button);
  };
  addButton("<== Back", [this] { StepLevel(-1); });
  addButton("Next ==>", [this] { StepLevel(+1); });
  addButton("Apply Current to All Views", [this] { ApplyCurrentToAll(); });
  addButton("Set Current Back to Default", [this] { ResetCurrent(); });
  addButton("Set All Back to Default", [this] { ResetAll(); });
  layout->addLayout(steps);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
  layout->addWidget(buttons);
}

QCheckBox* CViewPropertiesDialog::CheckBox(int option) const {
  // The array has room for the builder's options in either form, so the bound does not depend on
  // the form.
  if (option < 0 || option >= CViewProperties::kBuilderOptionCount) return nullptr;
  return m_checks[option];
}

QPushButton* CViewPropertiesDialog::Button(const char* text) const {
  // The search goes through nested children too, so the buttons of the OK and Cancel box take
  // part. The caption must match in full.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

void CViewPropertiesDialog::SetProperties(const CViewProperties& properties, int level) {
  m_properties.CopyFrom(&properties);
  // Any level out of range, such as the -99 of an unknown zoom factor, opens the dialog at level
  // 0.
  m_level = (level >= 0 && level < qor::kZoomLevels) ? level : 0;
  LoadLevel();
}

void CViewPropertiesDialog::LoadLevel() {
  m_levelName->setText(qor::ZoomLevelName(m_level));
  const float size = m_properties.GetIconSize(m_level) * 200.0f;
  {
    // The text shows the stored size truncated, not the slider's rounding.
    const QSignalBlocker block(m_slider);
    // The slider pins sizes beyond its range while the text does not: a stored 4.0 shows as 800%
    // with the slider at 200, and StoreLevel then writes 1.0.
    m_slider->setValue(qor::Round(size));
  }
  m_percent->setText(QString::number(qor::TruncToInt(size)) + "%");
  const int picture = m_properties.Get(CViewProperties::kMapPicture, m_level);
  // Any value other than 0 and 1 selects the overlay button. Checking one button of a group
  // unchecks the others, so nothing has to be cleared first.
  m_map[picture == 0 ? 0 : picture == 1 ? 1 : 2]->setChecked(true);
  m_icons[m_properties.Get(CViewProperties::kUnitIcons, m_level) != 0 ? 1 : 0]->setChecked(true);
  for (int option = 0; option < m_properties.OptionCount(); ++option) {
    // Map picture, unit icons and icon size have no check box and are skipped; the radio buttons
    // and the slider cover them.
    if (m_checks[option]) m_checks[option]->setChecked(m_properties.Get(option, m_level) != 0);
  }
}

void CViewPropertiesDialog::StoreLevel() {
  // Undoes the factor of 200 in LoadLevel: a slider at 75 is stored as 0.375.
  m_properties.SetIconSize(m_level, static_cast<float>(m_slider->value()) * 0.005f);
  int picture = 0;
  for (int i = 0; i < 3; ++i) {
    if (m_map[i]->isChecked()) picture = i;
  }
  m_properties.Set(CViewProperties::kMapPicture, m_level, picture);
  m_properties.Set(CViewProperties::kUnitIcons, m_level, m_icons[1]->isChecked() ? 1 : 0);
  for (int option = 0; option < m_properties.OptionCount(); ++option) {
    // The test for a box also protects values set above: without it this loop would reach the map
    // picture and unit icon options, which have no box to read.
    if (m_checks[option]) m_properties.Set(option, m_level, m_checks[option]->isChecked() ? 1 : 0);
  }
}

void CViewPropertiesDialog::StepLevel(int delta) {
  // The controls must be stored while m_level still names the level they show; after the change
  // their values would land in the next one.
  StoreLevel();
  // Adding the level count keeps the left side from going negative: Back from level 0 gives (0 - 1
  // + 6) % 6 = 5, and Next from level 5 gives 0.
  m_level = (m_level + delta + qor::kZoomLevels) % qor::kZoomLevels;
  LoadLevel();
}

void CViewPropertiesDialog::ApplyCurrentToAll() {
  const qor::MsgResult answer = qor::App().MessageBox(
      "This will copy the current settings to all zoom levels.\nAre you sure you wish to continue?",
      "Warning!", qor::MsgButtons::YesNo, qor::MsgIcon::Warning);
  if (answer != qor::MsgResult::Yes) return;
  const int current = m_level;
  for (int level = 0; level < qor::kZoomLevels; ++level) {
    // StoreLevel writes the controls to whichever level m_level names, so moving m_level while the
    // controls stay as they are copies them everywhere. Edits not yet stored for the current level
    // are included.
    m_level = level;
    StoreLevel();
  }
  // The level has to be put back before LoadLevel, or the dialog would jump to the last one.
  m_level = current;
  LoadLevel();
}

void CViewPropertiesDialog::ResetCurrent() {
  const qor::MsgResult answer = qor::App().MessageBox(
      "Are you sure you want to restore the default\nview settings for this zoom level?", "Question?",
      qor::MsgButtons::OkCancel, qor::MsgIcon::Question);
  if (answer != qor::MsgResult::Ok) return;
  // No StoreLevel comes before the reload, since it would write the old control values over the
  // defaults.
  m_properties.ResetLevel(m_level);
  LoadLevel();
}

void CViewPropertiesDialog::ResetAll() {
  const qor::MsgResult answer = qor::App().MessageBox(
      "Are you sure you want to restore the default\nview settings for EVERY zoom level?", "Question?",
      qor::MsgButtons::OkCancel, qor::MsgIcon::Question);
  if (answer != qor::MsgResult::Ok) return;
  // Acts on the copy only, so Cancel still leaves the caller's settings as they were.
  m_properties.SetDefaults();
  LoadLevel();
}

void CViewPropertiesDialog::accept() {
  // The level on show may hold edits not yet in the copy, and EditOptions reads the copy once exec
  // returns. Cancel goes through reject and stores nothing.
  StoreLevel();
  QDialog::accept();
}
