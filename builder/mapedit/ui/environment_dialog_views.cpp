// The environment's dialogs as thin windows over their controllers.
#include "builder/mapedit/ui/environment_dialog_views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "builder/mapedit/environment_dialog.h"
#include "builder/mapedit/rule_dialogs.h"
#include "builder/mapedit/ui/condition_form_view.h"
#include "common/ui/qt_text.h"

namespace qor {

namespace {

// Has to produce the same names as the helper in the form view's source, because the indirect fire
// view below looks up a group box that AddRadioGroup named.
QString ControlName(int id) { return QString("control%1").arg(id); }

// --- Environment ---------------------------------------------------------------------

class EnvironmentView : public DialogView {
 public:
  // Weather values stand in a grid on the left and the event list on the right, with OK and Cancel
  // below both. The controls on the left are bound by id; the list is not, and the two overrides
  // carry its rows and selection.
  EnvironmentView(CEnvironmentDialog& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
    using D = CEnvironmentDialog;
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    outer->addLayout(top);

    auto* weather = new QGridLayout;
    const std::pair<int, const char*> values[] = {{D::kTemperature, "Temperature (deg F)"},
                                                  {D::kHumidity, "Relative Humidity (%)"},
                                                  {D::kWindSpeed, "Wind Speed (m/s)"},
                                                  {D::kWindDirection, "Wind Direction (mils)"},
                                                  {D::kIllumination, "Percent Illumination (%)"}};
    // Runs on through the three loops so their rows stack in one grid: the five values take rows 0
    // to 4, the four times rows 5 to 8, and the two check boxes rows 9 and 10.
    int row = 0;
    for (const auto& [id, label] : values) {
      weather->addWidget(new QLabel(label, this), row, 0);
      // The converted name is a temporary that lasts until the end of the statement, so the
      // pointer may be used during the call but not kept.
      weather->addWidget(AddEdit(id, ControlName(id).toUtf8().constData(), 80), row, 1);
      ++row;
    }
    const struct {
      int hour, minute;
      const char* label;
    } times[] = {{D::kBmntHour, D::kBmntMinute, "BMNT (hhmm)"},
                 {D::kSunriseHour, D::kSunriseMinute, "Sunrise (hhmm)"},
                 {D::kSunsetHour, D::kSunsetMinute, "Sunset (hhmm)"},
                 {D::kEentHour, D::kEentMinute, "EENT ends (hhmm)"}};
    for (const auto& t : times) {
      weather->addWidget(new QLabel(t.label, this), row, 0);
      // Hour and minute are separate controls with separate ids, put side by side in one grid
      // cell. The stretch after them keeps the pair at the left edge.
      auto* pair = new QHBoxLayout;
      pair->addWidget(AddEdit(t.hour, ControlName(t.hour).toUtf8().constData(), 36));
      pair->addWidget(AddEdit(t.minute, ControlName(t.minute).toUtf8().constData(), 36));
      pair->addStretch();
      weather->addLayout(pair, row, 1);
      ++row;
    }
    // The first pair is spelled out so that the element type of the list can be deduced; the
    // entries after it can then be plain braces. The button loop further down does the same.
    for (const auto& [id, text] :
         {std::pair<int, const char*>{D::kMoonUp, "Moon Is Up?"}, {D::kNight, "Is Night?"}}) {
      auto* box = new QCheckBox(text, this);
      box->setObjectName(ControlName(id));
      BindCheck(id, box);
      // The check box carries its own text, so it spans both the label column and the edit column.
      weather->addWidget(box, row++, 0, 1, 2);
    }
    top->addLayout(weather);

    auto* events = new QGroupBox("Events", this);
    auto* eventColumn = new QVBoxLayout(events);
    m_list = new QListWidget(events);
    m_list->setObjectName(ControlName(D::kList));
    m_list->setMinimumWidth(220);
    eventColumn->addWidget(m_list);
    auto* buttons = new QHBoxLayout;
    for (const auto& [id, text] :
         {std::pair<int, const char*>{D::kAdd, "Add..."}, {D::kEdit, "Edit..."}, {D::kDelete, "Delete"}}) {
      QPushButton* button = AddButton(id, text);
      button->setObjectName(ControlName(id));
      buttons->addWidget(button);
    }
    eventColumn->addLayout(buttons);
    top->addWidget(events);

    outer->addWidget(MakeOkCancel());
    setWindowTitle(Text(c.Caption()));
  }

 protected:
  void FromWidgets() override {
    DialogView::FromWidgets();
    // Sends the position of the current row, or -1 when there is none.
    m_dialog.SelectRow(m_list->currentRow());
  }
  void ToWidgets() override {
    DialogView::ToWidgets();
    m_list->clear();
    for (const std::string& name : m_dialog.Rows()) m_list->addItem(Text(name));
    // Clearing the list drops its current row, so the selection held by the controller is put back
    // once the rows are in. This must follow the refill, as the row does not exist before it. A
    // value of -1 leaves nothing selected.
    m_list->setCurrentRow(m_dialog.SelectedRow());
  }

 private:
  CEnvironmentDialog& m_dialog;
  QListWidget* m_list = nullptr;
};

// --- Weather Event Data ----------------------------------------------------------------

class WeatherEventView : public DialogView {
 public:
  // Uses a grid of four columns, two label and edit pairs side by side. The name and report edits
  // span the last three columns, and the times take a full row between them and the reductions.
  WeatherEventView(CWeatherEventDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CWeatherEventDialog;
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    grid->addWidget(new QLabel("Weather Name", this), 0, 0);
    grid->addWidget(AddEdit(D::kName, "control1521"), 0, 1, 1, 3);
    grid->addWidget(new QLabel("Weather Report Text", this), 1, 0);
    // A multi-line edit that is not bound like the single-line ones, so its text is moved by the
    // overrides below, which also convert the line ends.
    m_report = new QPlainTextEdit(this);
    m_report->setObjectName(ControlName(D::kReport));
    m_report->setFixedHeight(64);
    grid->addWidget(m_report, 1, 1, 1, 3);

    // The times get a widget with a grid of its own, so that their narrow columns do not affect
    // the widths of the outer grid.
    auto* times = new QWidget(this);
    auto* timeGrid = new QGridLayout(times);
    // The three arrays are read with one index, so they must keep the order hour, minute, second.
    // For i = 1 the heading MIN goes to column 2, with the start minute below it in row 1 and the
    // stop minute in row 2.
    const int start[3] = {D::kStartHour, D::kStartMinute, D::kStartSecond};
    const int stop[3] = {D::kStopHour, D::kStopMinute, D::kStopSecond};
    const char* parts[3] = {"HR", "MIN", "SEC"};
    timeGrid->addWidget(new QLabel("Start Time (elapsed)", times), 1, 0);
    timeGrid->addWidget(new QLabel("Stop Time (elapsed)", times), 2, 0);
    for (int i = 0; i < 3; ++i) {
      timeGrid->addWidget(new QLabel(parts[i], times), 0, i + 1);
      timeGrid->addWidget(AddEdit(start[i], ControlName(start[i]).toUtf8().constData(), 56), 1, i + 1);
      timeGrid->addWidget(AddEdit(stop[i], ControlName(stop[i]).toUtf8().constData(), 56), 2, i + 1);
    }
    // Column 4 holds nothing and takes up the spare width, which keeps the edits together at the
    // left.
    timeGrid->setColumnStretch(4, 1);
    grid->addWidget(times, 2, 0, 1, 4);

    // The ignore value differs by field: View Reduction and Move Reduction use 1.0, the others in
    // the two tables -99. The labels tell the user which applies; this window does no checking of
    // its own.
    const std::pair<int, const char*> left[] = {
        {D::kWindDirection, "Wind Direction (mils, -99 to ignore)"},
        {D::kWindSpeed, "Wind Speed (m/s, -99 to ignore)"},
        {D::kIllumination, "Illumination (%, -99 to ignore)"},
        {D::kViewReduction, "View Reduction (1.0 to ignore)"},
        {D::kFixedWingView, "Fixed Wing View Reduction (-99 to ignore)"},
        {D::kRotaryWingView, "Rotary Wing View Reduction (-99 to ignore)"},
        {D::kInfraredView, "IR View Reduction (-99 to ignore)"}};
    const std::pair<int, const char*> right[] = {
        {D::kNightVisionView, "Night Vision View Reduction (-99 to ignore)"},
        {D::kMoveReduction, "Move Reduction (1.0 to ignore)"},
        {D::kDismountMove, "Dismount Move Reduction (-99 to ignore)"},
        {D::kFixedWingMove, "Fixed Wing Move Reduction (-99 to ignore)"},
        {D::kRotaryWingMove, "Rotary Wing Move Reduction (-99 to ignore)"},
        {D::kWaterMove, "Water Move Reduction (-99 to ignore)"}};
    // Name, report and times occupy rows 0 to 2, so the reductions start at row 3. The seven
    // entries on the left fill rows 3 to 9.
    int row = 3;
    for (const auto& [id, label] : left) {
      grid->addWidget(new QLabel(label, this), row, 0);
      grid->addWidget(AddEdit(id, ControlName(id).toUtf8().constData(), 70), row, 1);
      ++row;
    }
    // Back to the same starting row, so the right-hand table stands beside the left one; its six
    // entries end at row 8.
    row = 3;
    for (const auto& [id, label] : right) {
      grid->addWidget(new QLabel(label, this), row, 2);
      grid->addWidget(AddEdit(id, ControlName(id).toUtf8().constData(), 70), row, 3);
      ++row;
    }
    outer->addWidget(MakeOkCancel());
    setWindowTitle(Text(c.Caption()));
  }

 protected:
  // The report keeps the "\r\n" line ends the files hold; the window
  // shows plain line breaks.
  void FromWidgets() override {
    DialogView::FromWidgets();
    QString text = m_report->toPlainText();
    // The edit's plain text separates lines with "\n" alone, so the replacement cannot double a
    // carriage return: "a\nb" becomes "a\r\nb".
    text.replace("\n", "\r\n");
    Controller().SetControlText(CWeatherEventDialog::kReport, Bytes(text));
  }
  void ToWidgets() override {
    DialogView::ToWidgets();
    QString text = Text(Controller().ControlText(CWeatherEventDialog::kReport));
    // The reverse of the step in FromWidgets, done before the text reaches the edit, so that text
    // with "\r\n" line ends makes the round trip unchanged.
    text.replace("\r\n", "\n");
    m_report->setPlainText(text);
  }

 private:
  QPlainTextEdit* m_report = nullptr;
};

// --- the rule dialogs and Group Training Level -------------------------------------------

const std::vector<QString> kAllyTexts = {"Ignore", "None", "Friendly", "Enemy", "Neutral"};

// Shows the same three controls for the neutral and the enemy side, with separate ids for each
// side. The threat and clearance edits can be changed; the faction buttons are for display.
class AIIndirectFireRuleView : public FormView {
 public:
  AIIndirectFireRuleView(CAIIndirectFireRuleDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CAIIndirectFireRuleDialog;
    // One entry holds a side's heading and its three ids, so the loop cannot mix the controls of
    // the two sides.
    const struct {
      const char* title;
      int threat, clearance, ally;
    } sides[] = {{"Neutral", D::kNeutralThreat, D::kNeutralClearance, D::kNeutralAlly},
                 {"Enemy", D::kEnemyThreat, D::kEnemyClearance, D::kEnemyAlly}};
    for (const auto& s : sides) {
      Column()->addWidget(new QLabel(s.title, this));
      AddEditRow(s.threat, "Minimum Threat Level (0-100), -99 to ignore.");
      AddEditRow(s.clearance, "Minimum Clearance Range (m/10), -99 to ignore");
      // Five texts in five columns make a single row. The call also names the group box after the
      // id, which is how it can be found again right afterwards; disabling the box disables the
      // buttons inside it.
      AddRadioGroup(s.ally, "Ally Faction", kAllyTexts, 5);
      // The ally faction is shown but cannot be changed.
      if (auto* group = findChild<QGroupBox*>(ControlName(s.ally))) group->setEnabled(false);
    }
    Finish();
  }
};

class DismountRadiusRuleView : public FormView {
 public:
  DismountRadiusRuleView(CDismountRadiusRuleDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CDismountRadiusRuleDialog::kPersonnel, "Personnel Dismount Radius (m/10)");
    AddEditRow(CDismountRadiusRuleDialog::kVehicle, "Vehicle Dismount Radius (m/10)");
    AddEditRow(CDismountRadiusRuleDialog::kMount, "Mount Radius (m/10)");
    Finish();
  }
};

// Builds a heading, a promotion group and a colour group for each of the three sides, six radio
// groups in all, each bound under its own id.
class ForceColorRuleView : public FormView {
 public:
  ForceColorRuleView(CForceColorRuleDialog& c, QWidget* parent) : FormView(c, parent) {
    const char* sides[3] = {"Friendly", "Enemy", "Neutral"};
    // The same index picks the heading and the ids in kPromotion and kColor, so those arrays must
    // list the sides as friendly, enemy, neutral.
    for (int side = 0; side < 3; ++side) {
      Column()->addWidget(new QLabel(sides[side], this));
      AddRadioGroup(CForceColorRuleDialog::kPromotion[side], "Promotion",
                    {"Default", "Do Not Promote", "Promote"}, 3);
      // Seven texts in seven columns keep the colours on one row. The position of a text is the
      // position of its button in the bound group, so a new colour belongs at the end.
      AddRadioGroup(CForceColorRuleDialog::kColor[side], "Color",
                    {"Default", "Blue", "Red", "Green", "Orange", "Purple", "Yellow"}, 7);
    }
    Finish();
  }
};

class TrainingLevelView : public FormView {
 public:
  TrainingLevelView(CTrainingLevelDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(CTrainingLevelDialog::kName, "Group Name");
    Column()->addWidget(new QLabel("Skill levels (1.0 for no change, less than 1.0 for degraded)", this));
    // The skill ids are consecutive: the edits use kFirstSkill up to kFirstSkill + 7. Those eight
    // ids must stay free of other controls, and kSkillLabels needs a text for each.
    for (int i = 0; i < 8; ++i)
      AddEditRow(CTrainingLevelDialog::kFirstSkill + i, CTrainingLevelDialog::kSkillLabels[i]);
    Finish();
  }
};

}  // namespace

// Connects the controller classes to the windows above, which are local to this source file and
// can be reached from outside through this registration.
void RegisterEnvironmentDialogViews(DialogViews& views) {
  views.Register<CEnvironmentDialog, EnvironmentView>();
  views.Register<CWeatherEventDialog, WeatherEventView>();
  views.Register<CAIIndirectFireRuleDialog, AIIndirectFireRuleView>();
  views.Register<CDismountRadiusRuleDialog, DismountRadiusRuleView>();
  views.Register<CForceColorRuleDialog, ForceColorRuleView>();
  views.Register<CTrainingLevelDialog, TrainingLevelView>();
}

}  // namespace qor
