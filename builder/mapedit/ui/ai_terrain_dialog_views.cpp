/*
 * Builds the Qt windows for the AI terrain region, route and SBF dialogs and for Change Tile Size.
 * The constructors do most of the work: they lay out the controls, name them after their control
 * ids and bind them to the controller by id, leaving values and rules to the controller. The
 * region window also overrides FromWidgets and ToWidgets, because its list of subordinates is not
 * a bound control and must be carried by hand. The register function at the end pairs the
 * controller classes with these windows.
 */
#include "builder/mapedit/ui/ai_terrain_dialog_views.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "model/battlefield/ai_terrain_builder_dialogs.h"
#include "model/battlefield/tile_size_dialog.h"

namespace qor {

namespace {

// Reads the bytes as UTF-8, the counterpart of the toStdString call used when a list selection
// goes back to the controller.
QString Q(const std::string& s) { return QString::fromStdString(s); }

using Bits = std::vector<CAITerrainRegionDialog::Bit>;

// The check boxes of a flag word in a group, `columns` to a row.
QGroupBox* CheckGroup(QWidget* owner, const char* title, const Bits& bits, int columns,
                      const std::function<void(int, QCheckBox*)>& bind) {
  // The caller supplies the binding as a callback, because this free function knows its owner only
  // as a QWidget and cannot reach the view's BindCheck.
  auto* group = new QGroupBox(title, owner);
  auto* grid = new QGridLayout(group);
  for (size_t k = 0; k < bits.size(); ++k) {
    auto* box = new QCheckBox(bits[k].label, owner);
    box->setObjectName(QString::number(bits[k].id));
    bind(bits[k].id, box);
    // Fills row by row: with two columns, box 3 lands in row 1, column 1. With one column the
    // remainder is 0, so the boxes form a single stack. The column count divides here and must not
    // be zero.
    grid->addWidget(box, int(k) / columns, int(k) % columns);
  }
  return group;
}

// The drawing help, shown for a new object only.
QLabel* Help(QWidget* owner, const std::string& text, bool isNew) {
  auto* label = new QLabel(Q(text), owner);
  label->setObjectName("1069");
  label->setWordWrap(true);
  // The label exists and keeps its name for an existing object too; it is merely hidden, so the
  // layout code needs no second path.
  label->setVisible(isNew);
  return label;
}

}  // namespace

// --- AI Terrain Region Data --------------------------------------------------------------

AITerrainRegionView::AITerrainRegionView(CAITerrainRegionDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent), m_dialog(dialog) {
  using D = CAITerrainRegionDialog;
  setWindowTitle(Q(dialog.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow("Terrain Name", AddEdit(D::kName, "1087"));
  layout->addLayout(form);
  auto* middle = new QHBoxLayout;
  // Passed to CheckGroup so that the restriction boxes are bound to this view under the ids they
  // are named by.
  auto bind = [this](int id, QCheckBox* box) { BindCheck(id, box); };
  auto* restrictions = CheckGroup(this, "Restrictions", D::Restrictions(), 1, bind);
  middle->addWidget(restrictions);
  auto* subordinates = new QGroupBox("Subordinate AI Terrain", this);
  auto* list = new QVBoxLayout(subordinates);
  // Both overrides below use this pointer without a check, so the list must be made here, before
  // values are first moved in either direction.
  m_list = new QListWidget(this);
  m_list->setObjectName("1461");
  list->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  QPushButton* add = AddButton(D::kAdd, "Add...");
  add->setVisible(false);  // no route is added from here
  buttons->addWidget(add);
  buttons->addWidget(AddButton(D::kDelete, "Delete"));
  list->addLayout(buttons);
  middle->addWidget(subordinates);
  layout->addLayout(middle);
  auto* bypass = new QCheckBox("Must Bypass", this);
  bypass->setObjectName("1471");
  BindCheck(D::kMustBypass, bypass);
  layout->addWidget(bypass);
  layout->addWidget(Help(this, dialog.HelpText(), dialog.IsNew()));
  layout->addWidget(MakeOkCancel());
}

// The list has no binding, so after the base class has run, the name in its current row is sent as
// the text of kSubordinates. With no current row an empty string is sent, which ToWidgets takes as
// no selection.
void AITerrainRegionView::FromWidgets() {
  DialogView::FromWidgets();
  const QListWidgetItem* item = m_list->currentItem();
  Controller().SetControlText(CAITerrainRegionDialog::kSubordinates,
                              item != nullptr ? item->text().toStdString() : std::string());
}

// Rebuilds the list from the dialog's names and finds the selection again by name, since row
// numbers may shift when a subordinate is deleted. If the selected name is gone, no row is picked
// here.
void AITerrainRegionView::ToWidgets() {
  DialogView::ToWidgets();
  const QString selected = Q(Controller().ControlText(CAITerrainRegionDialog::kSubordinates));
  m_list->clear();
  for (const std::string& name : m_dialog.SubordinateNames()) {
    m_list->addItem(Q(name));
    // The row just added is count() - 1. The loop does not stop at a match, so with equal names
    // the last one ends up current: for A, B, A and the selection A, that is row 2.
    if (!selected.isEmpty() && Q(name) == selected) m_list->setCurrentRow(m_list->count() - 1);
  }
}

// --- AI Terrain Route Data -------------------------------------------------------------------

AITerrainRouteView::AITerrainRouteView(CAITerrainRouteDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent) {
  using D = CAITerrainRouteDialog;
  setWindowTitle(Q(dialog.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow("Terrain Name", AddEdit(D::kName, "1087"));
  layout->addLayout(form);
  layout->addWidget(CheckGroup(this, "Route Type", D::RouteTypes(), 2,
                               [this](int id, QCheckBox* box) { BindCheck(id, box); }));
  auto* above = new QCheckBox("Use at greater than 45 deg", this);
  above->setObjectName("1470");
  BindCheck(D::kAbove45, above);
  layout->addWidget(above);
  // A second form is needed because the width row sits below the check boxes, apart from the name.
  auto* widthForm = new QFormLayout;
  QLineEdit* width = AddEdit(D::kWidth, "1015");
  // The width can be typed for a new route but is fixed once the route exists.
  width->setEnabled(dialog.IsNew());
  widthForm->addRow("Width (m/10)", width);
  layout->addLayout(widthForm);
  layout->addWidget(Help(this, dialog.HelpText(), dialog.IsNew()));
  layout->addWidget(MakeOkCancel());
}

// --- AI Terrain SBF Data -----------------------------------------------------------------------

AITerrainSBFView::AITerrainSBFView(CAITerrainSBFDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent) {
  using D = CAITerrainSBFDialog;
  setWindowTitle(Q(dialog.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  QLineEdit* name = AddEdit(D::kName, "1087");
  QLineEdit* range = AddEdit(D::kViewRange, "1051");
  // For an existing object the name and view range are locked, while the direction, the flags and
  // Auto-Fill stay usable.
  name->setEnabled(dialog.IsNew());
  range->setEnabled(dialog.IsNew());
  form->addRow("Terrain Name", name);
  form->addRow("View Range (m/10)", range);
  form->addRow("Direction (mils)", AddEdit(D::kDirection, "1108"));
  layout->addLayout(form);
  layout->addWidget(CheckGroup(this, "BOS Flags", D::BosFlags(), 2,
                               [this](int id, QCheckBox* box) { BindCheck(id, box); }));
  layout->addWidget(AddButton(D::kAutoFill, "Auto-Fill"));
  layout->addWidget(Help(this, dialog.HelpText(), dialog.IsNew()));
  layout->addWidget(MakeOkCancel());
}

// --- Change Tile Size -------------------------------------------------------------------------

TileSizeView::TileSizeView(CTileSizeDialog& dialog, QWidget* parent) : DialogView(dialog, parent) {
  using D = CTileSizeDialog;
  setWindowTitle(Q(dialog.Caption()));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  // Pairs the id of a label with the id of the edit beside it. The labels are created empty and
  // bound, so their wording is the controller's and not written here.
  const std::pair<int, int> rows[3] = {
      {D::kWidthLabel, D::kWidth}, {D::kHeightLabel, D::kHeight}, {D::kCountLabel, D::kCount}};
  for (int r = 0; r < 3; ++r) {
    auto* label = new QLabel(this);
    label->setObjectName(QString::number(rows[r].first));
    BindLabel(rows[r].first, label);
    grid->addWidget(label, r, 0);
    // The string made by to_string lives until the end of this statement, so the name pointer is
    // good for the duration of the call and no longer.
    grid->addWidget(AddEdit(rows[r].second, std::to_string(rows[r].second).c_str()), r, 1);
  }
  layout->addLayout(grid);
  layout->addWidget(MakeOkCancel());
}

// The view constructors take a reference to their own controller class, so the two types in a line
// must belong together. A new dialog in this group needs its line here as well as its view.
void RegisterAITerrainDialogViews(DialogViews& views) {
  views.Register<CAITerrainRegionDialog, AITerrainRegionView>();
  views.Register<CAITerrainRouteDialog, AITerrainRouteView>();
  views.Register<CAITerrainSBFDialog, AITerrainSBFView>();
  views.Register<CTileSizeDialog, TileSizeView>();
}

}  // namespace qor
