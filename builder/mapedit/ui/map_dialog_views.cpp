/*
 * Builds the Qt windows for the map authoring dialogs and draws the region overview. Each
 * constructor lays out the controls and binds them to ids of a controller that keeps the values,
 * so the classes here hold little state of their own. FromWidgets carries the screen to the
 * controller and ToWidgets carries it back; the terrain type editor extends both for its list,
 * which has no binding. The region chooser works without bound fields: it paints what its
 * controller reports and sends clicks to it. The registration at the end ties each dialog type to
 * its view.
 */
#include "builder/mapedit/ui/map_dialog_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "builder/mapedit/ui/ai_terrain_dialog_views.h"
#include "model/battlefield/terrain_dialogs.h"

namespace qor {

namespace {

// The bytes are read as UTF-8, as QString::fromStdString does.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Radio buttons in index order into `layout`, grouped for exclusivity.
std::vector<QAbstractButton*> AddRadios(QWidget* owner, QLayout* layout,
                                        const std::vector<const char*>& labels,
                                        QButtonGroup** group = nullptr) {
  // The group is a child of the owner and not of the layout, so it lives as long as the window. It
  // makes the buttons exclusive even when they share a parent with other radio buttons.
  auto* buttons = new QButtonGroup(owner);
  std::vector<QAbstractButton*> radios;
  for (int k = 0; k < static_cast<int>(labels.size()); ++k) {
    auto* radio = new QRadioButton(labels[static_cast<size_t>(k)], owner);
    // The id equals the position in the returned vector, counted from 0: for Desert, Rocky,
    // Grassland, Frozen, the id of Grassland is 2. Reordering the labels therefore changes what
    // each index means to the controller.
    buttons->addButton(radio, k);
    layout->addWidget(radio);
    radios.push_back(radio);
  }
  // Callers that need the group's signals ask for it; for the others it stays reachable only as
  // the owner's child.
  if (group != nullptr) *group = buttons;
  return radios;
}

}  // namespace

// --- Map Production Information ------------------------------------------------

MapProductionView::MapProductionView(CMapProductionDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent) {
  using D = CMapProductionDialog;
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow("Long. (seconds)", AddEdit(D::kLongitude, "1005"));
  form->addRow("Lat. (seconds)", AddEdit(D::kLatitude, "1006"));
  form->addRow("X (8 dig UTM)", AddEdit(D::kOriginEast, "1007"));
  form->addRow("Y", AddEdit(D::kOriginNorth, "1008"));
  form->addRow("Width (10's m)", AddEdit(D::kWidth, "1015"));
  form->addRow("Height (10's m)", AddEdit(D::kHeight, "1016"));
  layout->addLayout(form);
  auto* appearance = new QGroupBox("Appearance", this);
  auto* radios = new QHBoxLayout(appearance);
  // The controller sees the appearance as an index into these labels, 0 for Desert up to 3 for
  // Frozen, so their order must match what it expects.
  BindRadio(D::kAppearance, AddRadios(this, radios, {"Desert", "Rocky", "Grassland", "Frozen"}));
  layout->addWidget(appearance);
  auto* construction = new QGroupBox("Map Construction", this);
  auto* cform = new QFormLayout(construction);
  cform->addRow("alpha (mils)", AddEdit(D::kAlpha, "1013"));
  cform->addRow("m/sec", AddEdit(D::kMetresPerSecond, "1014"));
  layout->addWidget(construction);
  auto* zones = new QGroupBox("Grid Zone Designators", this);
  auto* grid = new QGridLayout(zones);
  // Listed in reading order of the grid, upper row first. The names don't follow that order: the
  // lower left is 1012 and the lower right 1011.
  const std::pair<int, const char*> squares[4] = {
      {D::kUpperLeft, "1009"}, {D::kUpperRight, "1010"}, {D::kLowerLeft, "1012"}, {D::kLowerRight, "1011"}};
  // The row is k / 2 and the column k % 2, so k = 2, the lower left, lands in row 1, column 0.
  for (int k = 0; k < 4; ++k) grid->addWidget(AddEdit(squares[k].first, squares[k].second), k / 2, k % 2);
  layout->addWidget(zones);
  layout->addWidget(MakeOkCancel());
}

// --- the region chooser ---------------------------------------------------------

RegionChooserView::RegionChooserView(CRegionChooserDialog& chooser, QWidget* parent)
    : DialogView(chooser, parent), m_chooser(chooser) {
  // This window has no layout because the overview is painted straight onto it; sizes and
  // positions are fixed by hand.
  resize(306, 500);
  QWidget* buttons = MakeOkCancel(false);
  OkButton()->setObjectName("1125");
  // Starting at y 320 keeps the buttons clear of the overview, which fills the top 300 rows.
  buttons->setGeometry(0, 320, 306, 40);
}

// Rebuilds the whole picture from the controller at each paint: first the overview pixels, then
// the outline over them. Nothing is cached here, so a change in the controller shows up with the
// next repaint.
void RegionChooserView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int side = CRegionChooserDialog::kSide;
  QImage overview(side, side, QImage::Format_RGB32);
  const std::vector<COLORREF>& px = m_chooser.Overview();
  // The loop below indexes side * side entries, so a vector of another size, such as an empty one,
  // must not reach it; the square is then painted black. The cast makes the product a size_t
  // before it is compared.
  if (px.size() == static_cast<size_t>(side) * side) {
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // Pixels are stored row by row from the top: with a side of 300, x = 5 and y = 2 read
        // entry 605.
        const COLORREF c = px[static_cast<size_t>(y) * side + x];
        // COLORREF keeps red in the lowest byte while QRgb keeps blue there, so the channels are
        // taken apart and packed again; copying the value whole would swap red and blue.
        overview.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    }
  } else {
    overview.fill(Qt::black);
  }
  painter.drawImage(0, 0, overview);
  painter.setPen(QPen(QColor(0, 255, 0)));
  const CPoint* c = m_chooser.Outline();
  // The modulo closes the outline: for k = 3 the line runs from corner 3 back to corner 0.
  for (int k = 0; k < 4; ++k) {
    const CPoint& a = c[k];
    const CPoint& b = c[(k + 1) % 4];
    // The outline's y grows upwards and the widget's downwards, hence the flip: with a side of
    // 300, y = 100 is drawn at row 200.
    painter.drawLine(a.x, side - a.y, b.x, side - b.y);
  }
}

// Passes a left click to the controller in widget pixels, with y still growing downwards, and
// repaints at once so that the outline is read again. Other buttons change nothing.
void RegionChooserView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_chooser.Click(event->position().toPoint().x(), event->position().toPoint().y());
  repaint();
}

// --- Terrain Type ------------------------------------------------------------------

TerrainTypeEditView::TerrainTypeEditView(CTerrainTypeEditDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent), m_dialog(dialog) {
  using D = CTerrainTypeEditDialog;
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* form = new QFormLayout;
  form->addRow("Name", AddEdit(D::kName, "1087"));
  form->addRow("Vision Reduction", AddEdit(D::kVision, "1126"));
  form->addRow("Move Reduction", AddEdit(D::kMove, "1127"));
  form->addRow("Height (m)", AddEdit(D::kHeight, "1016"));
  left->addLayout(form);
  auto* obstacle = new QGroupBox("Obstacle Type", this);
  auto* obstacles = new QVBoxLayout(obstacle);
  BindRadio(D::kObstacle, AddRadios(this, obstacles, {"Mine", "Tank ditch", "Road Crater", "Wire", "None"}));
  left->addWidget(obstacle);
  auto* capabilities = new QGroupBox("Capabilities", this);
  auto* caps = new QVBoxLayout(capabilities);
  // The list isn't bound to an id like the other controls; FromWidgets and ToWidgets below move
  // its selection by name.
  m_list = new QListWidget(this);
  caps->addWidget(m_list);
  auto* capButtons = new QHBoxLayout;
  capButtons->addWidget(AddButton(D::kAdd, "Add..."));
  capButtons->addWidget(AddButton(D::kEdit, "Edit..."));
  capButtons->addWidget(AddButton(D::kDelete, "Delete"));
  caps->addLayout(capButtons);
  left->addWidget(capabilities);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* mapBox = new QGroupBox("Map:", this);
  auto* maps = new QHBoxLayout(mapBox);
  // The group is kept in m_map because the click handler at the end of the constructor connects to
  // it.
  BindRadio(D::kMap, AddRadios(this, maps, {"Contour", "Color"}, &m_map));
  right->addWidget(mapBox);
  auto* patternBox = new QGroupBox("Pattern", this);
  auto* patterns = new QVBoxLayout(patternBox);
  // The labels come from the controller's own array, so the number and order of the radio buttons
  // follow it without a change here.
  BindRadio(D::kPattern,
            AddRadios(this, patterns,
                      std::vector<const char*>(std::begin(D::kPatternLabels), std::end(D::kPatternLabels))));
  right->addWidget(patternBox);
  auto* outline = new QCheckBox("Outline Invisible", this);
  BindCheck(D::kOutline, outline);
  right->addWidget(outline);
  right->addWidget(AddButton(D::kColors, "Colors..."));
  auto* rgb = new QFormLayout;
  const std::pair<int, const char*> colours[3] = {{D::kRed, "Red"}, {D::kGreen, "Green"}, {D::kBlue, "Blue"}};
  for (const auto& [id, name] : colours) {
    auto* label = new QLabel(this);
    // The colour components are labels, not edits: they show the controller's text and can't be
    // typed into.
    BindLabel(id, label);
    rgb->addRow(name, label);
  }
  right->addLayout(rgb);
  right->addWidget(MakeOkCancel());
  layout->addLayout(right);
  // A click on either map button is also a button press for the controller, under the id of the
  // whole group. idClicked isn't emitted when code checks a button, so refreshing the widgets
  // doesn't start another press.
  connect(m_map, &QButtonGroup::idClicked, this,
          [this] { Act([this] { Controller().PressButton(D::kMap); }); });
}

// Adds the name of the current list row to what the base class collects, under kAttributes. With
// no current row the text is empty, which also clears an earlier selection in the controller.
void TerrainTypeEditView::FromWidgets() {
  DialogView::FromWidgets();
  const QListWidgetItem* item = m_list->currentItem();
  Controller().SetControlText(CTerrainTypeEditDialog::kAttributes,
                              item != nullptr ? item->text().toStdString() : std::string());
}

// Refills the list from the controller and restores the selection by comparing names, since
// clear() drops the items and the current row with them. If two names are equal, the later one
// ends up current; if none matches, no row is set here.
void TerrainTypeEditView::ToWidgets() {
  DialogView::ToWidgets();
  const QString selected = Q(Controller().ControlText(CTerrainTypeEditDialog::kAttributes));
  m_list->clear();
  for (const std::string& name : m_dialog.AttributeNames()) {
    m_list->addItem(Q(name));
    // The item was just appended, so its row is count() - 1; this must come after addItem.
    if (Q(name) == selected) m_list->setCurrentRow(m_list->count() - 1);
  }
}

// --- Structure Terrain Type Attribute -------------------------------------------

StructureAttributeView::StructureAttributeView(CStructureAttributeDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent) {
  using D = CStructureAttributeDialog;
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* columns[5] = {"Dismount", "Vehicle", "Fixed Wing", "Rotary Wing", "Waterborne"};
  const char* rows[6] = {
      "Accept...",     "Can Shoot?",        "Indirect Fire Modifier", "Direct Fire Modifier",
      "Size Modifier", "Altitude Bonus (m)"};
  // Row 0 and column 0 hold the headings, which is why the controls below are all shifted by one.
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(columns[c], this), 0, c + 1);
  for (int r = 0; r < 6; ++r) grid->addWidget(new QLabel(rows[r], this), r + 1, 0);
  // First ids of the four edit rows, in the order of the last four row labels. The column number
  // is added to reach a single control, so the ids of a row must be consecutive.
  const int edits[4] = {D::kIndirect, D::kDirect, D::kSize, D::kAltitude};
  for (int c = 0; c < D::kColumns; ++c) {
    // A column that the controller rules out is still built and bound, but its two boxes and four
    // edits can't be changed.
    const bool enabled = D::IsEnabled(c);
    auto* accept = new QCheckBox(this);
    auto* canShoot = new QCheckBox(this);
    BindCheck(D::kAccept + c, accept);
    BindCheck(D::kCanShoot + c, canShoot);
    accept->setEnabled(enabled);
    canShoot->setEnabled(enabled);
    grid->addWidget(accept, 1, c + 1);
    grid->addWidget(canShoot, 2, c + 1);
    for (int v = 0; v < 4; ++v) {
      const std::string name = std::to_string(edits[v] + c);
      QLineEdit* edit = AddEdit(edits[v] + c, name.c_str());
      edit->setEnabled(enabled);
      // Rows 1 and 2 hold the check boxes, so the edits start at row 3: v = 3 and c = 4 give row
      // 6, column 5, the altitude bonus for Waterborne.
      grid->addWidget(edit, v + 3, c + 1);
    }
  }
  layout->addLayout(grid);
  layout->addWidget(MakeOkCancel());
}

// --- Contour Interval and the map's appearance ---------------------------------

ContourIntervalView::ContourIntervalView(CContourIntervalDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(this);
  // The controller supplies the prompt's wording through the binding; the label is created empty.
  BindLabel(CContourIntervalDialog::kPrompt, prompt);
  layout->addWidget(prompt);
  layout->addWidget(AddEdit(CContourIntervalDialog::kInterval, "interval"));
  layout->addWidget(MakeOkCancel());
}

TerrainAppearanceView::TerrainAppearanceView(CTerrainTypeDialog& dialog, QWidget* parent)
    : DialogView(dialog, parent) {
  auto* layout = new QVBoxLayout(this);
  auto* box = new QGroupBox("Appearance", this);
  auto* radios = new QVBoxLayout(box);
  // As in the production dialog, the controller gets the position of the chosen label, so the
  // order here is part of the contract.
  BindRadio(CTerrainTypeDialog::kAppearance,
            AddRadios(this, radios, {"Desert", "Rocky", "Grassland", "Frozen"}));
  layout->addWidget(box);
  layout->addWidget(MakeOkCancel());
}

// Pairs each controller type with the view to build for it, and passes the same registry on to the
// AI terrain dialogs, so one call covers both sets. A new dialog in this group needs its line here
// to be found through the registry.
void RegisterMapDialogViews(DialogViews& views) {
  views.Register<CMapProductionDialog, MapProductionView>();
  views.Register<CRegionChooserDialog, RegionChooserView>();
  views.Register<CTerrainTypeEditDialog, TerrainTypeEditView>();
  views.Register<CStructureAttributeDialog, StructureAttributeView>();
  views.Register<CContourIntervalDialog, ContourIntervalView>();
  views.Register<CTerrainTypeDialog, TerrainAppearanceView>();
  RegisterAITerrainDialogViews(views);
}

}  // namespace qor
