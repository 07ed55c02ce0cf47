/*
 * Answers the questions of map authoring with modal windows and shows the progress of long work.
 * Each question sets up a controller or a plain value, runs a dialog through Run, and hands the
 * result back only when it was accepted, so a cancelled dialog leaves the caller's value as it
 * was. The simple questions build their window here, the larger ones use the dialog views. The
 * wait window is the one piece of state kept between calls: BeginWait opens it, SetWaitProgress
 * and WaitCancelled use it, EndWait removes it.
 */
#include "builder/mapedit/ui/qt_map_authoring.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "builder/mapedit/field_checks.h"
#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "builder/mapedit/terrain_type_edit_dialog.h"
#include "builder/mapedit/ui/map_dialog_views.h"
#include "common/app_services.h"

namespace qor {

namespace {

// One edit with a prompt and OK / Cancel; `check` refuses a text with its
// message, and the dialog stays open.
bool AskLine(QWidget* parent, const std::function<int(QDialog&)>& run, const QString& caption,
             const QString& prompt, std::string* text,
             const std::function<std::optional<std::string>(const std::string&)>& check) {
  // The dialog lives on the stack and owns its widgets through the layout, so they go when the
  // function returns. The handlers capture locals by reference, which relies on run being modal
  // and returning first.
  QDialog dialog(parent);
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel(prompt));
  auto* edit = new QLineEdit(QString::fromStdString(*text));
  layout->addWidget(edit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  layout->addWidget(buttons);
  // OK isn't connected straight to accept(): the check runs first, and a message from it keeps the
  // dialog open with the typed text intact.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (auto message = check(edit->text().toStdString())) {
      App().MessageBox(*message, "", MsgButtons::Ok, MsgIcon::Warning);
      return;
    }
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Cancel and closing the window both end here, before *text is written.
  if (run(dialog) != QDialog::Accepted) return false;
  *text = edit->text().toStdString();
  return true;
}

}  // namespace

QtMapAuthoring::QtMapAuthoring(QWidget* parent, std::function<int(QDialog&)> run)
    : m_parent(parent), m_run(std::move(run)) {}

// Removes a wait window that is still open when the work ended without EndWait.
QtMapAuthoring::~QtMapAuthoring() { EndWait(); }

// Every dialog here goes through this, so a supplied runner can replace exec() for all of them.
int QtMapAuthoring::Run(QDialog& dialog) { return m_run ? m_run(dialog) : dialog.exec(); }

void QtMapAuthoring::BeginWait(const std::string& text) {
  // Removes an earlier window first, so there is at most one and a cancel from the previous job
  // can't carry over.
  EndWait();
  m_wait = new QProgressDialog(QString::fromStdString(text), "Cancel", 0, 100, m_parent);
  m_wait->setWindowTitle("Please Wait");
  // QProgressDialog normally holds back for a few seconds; 0 makes it appear from the start.
  m_wait->setMinimumDuration(0);
  m_wait->setValue(0);
  m_wait->show();
}

void QtMapAuthoring::SetWaitProgress(int percent) {
  // Without an open window the call does nothing. Values are held to the bar's range, so 130
  // counts as 100 and -5 as 0; at 100 the dialog hides itself by Qt's default.
  if (m_wait) m_wait->setValue(std::clamp(percent, 0, 100));
}

// With no window open the answer is false, so work without a wait window carries on.
bool QtMapAuthoring::WaitCancelled() { return m_wait && m_wait->wasCanceled(); }

void QtMapAuthoring::EndWait() {
  // Deleting the window makes the QPointer null, so a repeated call does nothing. The same holds
  // if the parent window has already destroyed it.
  if (m_wait) delete m_wait.data();
}

bool QtMapAuthoring::AskContourInterval(int* tens) {
  CContourIntervalDialog controller;
  std::string text = controller.m_interval;
  auto run = [this](QDialog& d) { return Run(d); };
  if (!AskLine(m_parent, run, "Contour Interval", "Enter Contour Interval for Bitmap in 10's of Meters",
               &text, [&](const std::string& t) {
                 // The controller checks the text itself: Ok() returns a message to refuse it or
                 // nothing to accept, and m_value is read only after acceptance.
                 controller.m_interval = t;
                 return controller.Ok();
               })) {
    return false;
  }
  *tens = controller.m_value;
  return true;
}

bool QtMapAuthoring::AskNumber(const std::string& prompt, double* value, int minimum, int maximum) {
  std::string text = NumberText(*value);
  // The number is parsed into a local, so *value stays unchanged on Cancel even after several
  // attempts.
  double read = *value;
  auto run = [this](QDialog& d) { return Run(d); };
  if (!AskLine(
          m_parent, run, "Enter Number", QString::fromStdString(prompt), &text, [&](const std::string& t) {
            if (auto m = CheckNumber(t, &read)) return m;
            // Only the whole part is held against the limits, both inclusive: with 1 to 10, 10.9
            // passes as 10 and is returned with its fraction, while 0.9 counts as 0 and is
            // refused.
            const double whole = std::trunc(read);
            if (whole < minimum || whole > maximum) {
              return std::optional<std::string>("Please enter a number between " + std::to_string(minimum) +
                                                " and " + std::to_string(maximum) + ".");
            }
            return std::optional<std::string>();
          })) {
    return false;
  }
  *value = read;
  return true;
}

bool QtMapAuthoring::AskAppearance(int* appearance) {
  CTerrainTypeDialog controller;
  QDialog dialog(m_parent);
  dialog.setWindowTitle("Terrain Type");
  auto* layout = new QVBoxLayout(&dialog);
  auto* box = new QGroupBox("Appearance");
  auto* radios = new QVBoxLayout(box);
  auto* group = new QButtonGroup(&dialog);
  const char* labels[4] = {"Desert", "Rocky", "Grassland", "Frozen"};
  for (int k = 0; k < 4; ++k) {
    auto* radio = new QRadioButton(labels[k]);
    group->addButton(radio, k);
    radios->addWidget(radio);
  }
  // Desert is preselected, so OK without a choice gives index 0.
  group->button(0)->setChecked(true);
  layout->addWidget(box);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  if (Run(dialog) != QDialog::Accepted) return false;
  // checkedId() is -1 when nothing is checked, which max turns into 0. The controller then
  // converts the index to the appearance value, so the button order must match its own.
  controller.m_index = std::max(0, group->checkedId());
  *appearance = controller.Appearance();
  return true;
}

bool QtMapAuthoring::EditTerrainType(TerrainTypeValues* values) {
  CTerrainTypeEditDialog controller;
  controller.Load(*values);
  // The controller is declared before the view that refers to it, so it is destroyed after it. The
  // edits stay in the controller until Store, which runs only on OK.
  TerrainTypeEditView view(controller, m_parent);
  if (Run(view) != QDialog::Accepted) return false;
  controller.Store(values);
  return true;
}

bool QtMapAuthoring::EditStructure(CTTCapStructure* structure) {
  CStructureAttributeDialog controller;
  controller.Load(*structure);
  StructureAttributeView view(controller, *structure, m_parent);
  return Run(view) == QDialog::Accepted;
}

bool QtMapAuthoring::MapProduction(CMapProductionDialog& dialog) {
  // The controller belongs to the caller, who reads the entered values from it once the view is
  // gone.
  MapProductionView view(dialog, m_parent);
  return Run(view) == QDialog::Accepted;
}

void QtMapAuthoring::ChooseRegion(CRegionChooserDialog& chooser) {
  // If the chooser can't open, no window is shown and m_cancelled isn't touched here.
  if (!chooser.Open(this)) return;
  RegionChooserView view(chooser, m_parent);
  // Closed without OK: the corner typed in stays.
  if (Run(view) != QDialog::Accepted) chooser.m_cancelled = true;
}

}  // namespace qor
