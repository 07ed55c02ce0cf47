#include "builder/mapedit/ui/map_dialog_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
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
#include "builder/mapedit/terrain_type_edit_dialog.h"
#include "common/app_services.h"

namespace qor {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* e) { return e->text().toStdString(); }

QLineEdit* AddEdit(QFormLayout* form, const char* label, std::map<int, QLineEdit*>* edits, int id,
                   const std::string& text) {
  auto* edit = new QLineEdit(Q(text));
  edit->setObjectName(QString::number(id));
  form->addRow(label, edit);
  (*edits)[id] = edit;
  return edit;
}

QButtonGroup* AddRadios(QWidget* owner, QLayout* layout, const std::vector<const char*>& labels,
                        int checked) {
  auto* group = new QButtonGroup(owner);
  for (int k = 0; k < static_cast<int>(labels.size()); ++k) {
    auto* radio = new QRadioButton(labels[static_cast<size_t>(k)]);
    group->addButton(radio, k);
    layout->addWidget(radio);
  }
  if (group->button(checked) != nullptr) group->button(checked)->setChecked(true);
  return group;
}

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

void Refuse(QLineEdit* edit, const std::string& message, const std::string& caption) {
  App().MessageBox(message, caption, MsgButtons::Ok, caption.empty() ? MsgIcon::Warning : MsgIcon::Error);
  if (edit != nullptr) {
    edit->setFocus();
    edit->selectAll();
  }
}

}  // namespace

// --- Map Production Information ------------------------------------------------

MapProductionView::MapProductionView(CMapProductionDialog& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog) {
  setWindowTitle("Map Production Information");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  AddEdit(form, "Long. (seconds)", &m_edits, 1005, dialog.m_longitude);
  AddEdit(form, "Lat. (seconds)", &m_edits, 1006, dialog.m_latitude);
  AddEdit(form, "X (8 dig UTM)", &m_edits, 1007, dialog.m_originEast);
  AddEdit(form, "Y", &m_edits, 1008, dialog.m_originNorth);
  AddEdit(form, "Width (10's m)", &m_edits, 1015, dialog.m_width);
  AddEdit(form, "Height (10's m)", &m_edits, 1016, dialog.m_height);
  layout->addLayout(form);
  auto* appearance = new QGroupBox("Appearance");
  auto* radios = new QHBoxLayout(appearance);
  m_appearance =
      AddRadios(this, radios, {"Desert", "Rocky", "Grassland", "Frozen"}, dialog.m_appearanceIndex);
  layout->addWidget(appearance);
  auto* construction = new QGroupBox("Map Construction");
  auto* cform = new QFormLayout(construction);
  AddEdit(cform, "alpha (mils)", &m_edits, 1013, dialog.m_alpha);
  AddEdit(cform, "m/sec", &m_edits, 1014, dialog.m_metresPerSecond);
  layout->addWidget(construction);
  auto* zones = new QGroupBox("Grid Zone Designators");
  auto* grid = new QGridLayout(zones);
  const std::pair<int, std::string*> squares[4] = {{1009, &dialog.m_upperLeft},
                                                   {1010, &dialog.m_upperRight},
                                                   {1012, &dialog.m_lowerLeft},
                                                   {1011, &dialog.m_lowerRight}};
  for (int k = 0; k < 4; ++k) {
    auto* edit = new QLineEdit(Q(*squares[k].second));
    m_edits[squares[k].first] = edit;
    grid->addWidget(edit, k / 2, k % 2);
  }
  layout->addWidget(zones);
  layout->addWidget(OkCancel(this));
}

void MapProductionView::accept() {
  m_dialog.m_longitude = S(m_edits[1005]);
  m_dialog.m_latitude = S(m_edits[1006]);
  m_dialog.m_originEast = S(m_edits[1007]);
  m_dialog.m_originNorth = S(m_edits[1008]);
  m_dialog.m_width = S(m_edits[1015]);
  m_dialog.m_height = S(m_edits[1016]);
  m_dialog.m_appearanceIndex = std::max(0, m_appearance->checkedId());
  m_dialog.m_alpha = S(m_edits[1013]);
  m_dialog.m_metresPerSecond = S(m_edits[1014]);
  m_dialog.m_upperLeft = S(m_edits[1009]);
  m_dialog.m_upperRight = S(m_edits[1010]);
  m_dialog.m_lowerLeft = S(m_edits[1012]);
  m_dialog.m_lowerRight = S(m_edits[1011]);
  if (auto refusal = m_dialog.Ok()) {
    Refuse(m_edits[refusal->control], refusal->message, "");
    return;
  }
  QDialog::accept();
}

// --- the region chooser ---------------------------------------------------------

RegionChooserView::RegionChooserView(CRegionChooserDialog& chooser, QWidget* parent)
    : QDialog(parent), m_chooser(chooser) {
  setWindowTitle(QString());
  resize(306, 500);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("1125");
  ok->setGeometry(113, 320, 80, 28);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void RegionChooserView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int side = CRegionChooserDialog::kSide;
  QImage overview(side, side, QImage::Format_RGB32);
  const std::vector<COLORREF>& px = m_chooser.Overview();
  if (px.size() == static_cast<size_t>(side) * side) {
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const COLORREF c = px[static_cast<size_t>(y) * side + x];
        overview.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    }
  } else {
    overview.fill(Qt::black);
  }
  painter.drawImage(0, 0, overview);
  painter.setPen(QPen(QColor(0, 255, 0)));
  const CPoint* c = m_chooser.Outline();
  for (int k = 0; k < 4; ++k) {
    const CPoint& a = c[k];
    const CPoint& b = c[(k + 1) % 4];
    painter.drawLine(a.x, side - a.y, b.x, side - b.y);
  }
}

void RegionChooserView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_chooser.Click(event->position().toPoint().x(), event->position().toPoint().y());
  repaint();
}

void RegionChooserView::accept() {
  m_chooser.Ok();
  QDialog::accept();
}

// --- Terrain Type ------------------------------------------------------------------

TerrainTypeEditView::TerrainTypeEditView(CTerrainTypeEditDialog& dialog, QWidget* parent)
    : QDialog(parent), m_dialog(dialog) {
  setWindowTitle("Terrain Type");
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* form = new QFormLayout;
  AddEdit(form, "Name", &m_edits, 1087, dialog.m_name);
  AddEdit(form, "Vision Reduction", &m_edits, 1126, dialog.m_vision);
  AddEdit(form, "Move Reduction", &m_edits, 1127, dialog.m_move);
  AddEdit(form, "Height (m)", &m_edits, 1016, dialog.m_height);
  left->addLayout(form);
  auto* obstacle = new QGroupBox("Obstacle Type");
  auto* obstacles = new QVBoxLayout(obstacle);
  m_obstacle = AddRadios(this, obstacles, {"Mine", "Tank ditch", "Road Crater", "Wire", "None"},
                         dialog.m_obstacleButton);
  left->addWidget(obstacle);
  auto* capabilities = new QGroupBox("Capabilities");
  auto* caps = new QVBoxLayout(capabilities);
  m_list = new QListWidget;
  caps->addWidget(m_list);
  auto* capButtons = new QHBoxLayout;
  auto* add = new QPushButton("Add...");
  auto* edit = new QPushButton("Edit...");
  auto* remove = new QPushButton("Delete");
  capButtons->addWidget(add);
  capButtons->addWidget(edit);
  capButtons->addWidget(remove);
  caps->addLayout(capButtons);
  left->addWidget(capabilities);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  auto* mapBox = new QGroupBox("Map:");
  auto* maps = new QHBoxLayout(mapBox);
  m_map = AddRadios(this, maps, {"Contour", "Color"}, dialog.m_map);
  right->addWidget(mapBox);
  auto* patternBox = new QGroupBox("Pattern");
  auto* patterns = new QVBoxLayout(patternBox);
  std::vector<const char*> labels(std::begin(CTerrainTypeEditDialog::kPatternLabels),
                                  std::end(CTerrainTypeEditDialog::kPatternLabels));
  m_pattern = AddRadios(this, patterns, labels, dialog.m_patternButton);
  right->addWidget(patternBox);
  m_outline = new QCheckBox("Outline Invisible");
  right->addWidget(m_outline);
  auto* colours = new QPushButton("Colors...");
  right->addWidget(colours);
  auto* rgb = new QFormLayout;
  const char* names[3] = {"Red", "Green", "Blue"};
  for (int k = 0; k < 3; ++k) {
    m_colours[k] = new QLabel;
    rgb->addRow(names[k], m_colours[k]);
  }
  right->addLayout(rgb);
  right->addWidget(OkCancel(this));
  layout->addLayout(right);

  connect(m_map, &QButtonGroup::idClicked, this, [this](int id) { OnMapClicked(id); });
  connect(colours, &QPushButton::clicked, this, [this] { ChooseColour(); });
  connect(add, &QPushButton::clicked, this, [this] { AddAttribute(); });
  connect(edit, &QPushButton::clicked, this, [this] {
    Gather();
    std::optional<CTerrainTypeEditDialog::Refusal> refusal;
    const QListWidgetItem* item = m_list->currentItem();
    m_dialog.EditAttribute(item != nullptr ? item->text().toStdString() : std::string(), &refusal);
    if (refusal) Refused(true, refusal->control, refusal->message, refusal->caption);
  });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteAttribute(); });
  Show();
  RefillList();
}

void TerrainTypeEditView::Gather() {
  m_dialog.m_name = S(m_edits[1087]);
  m_dialog.m_vision = S(m_edits[1126]);
  m_dialog.m_move = S(m_edits[1127]);
  m_dialog.m_height = S(m_edits[1016]);
  m_dialog.m_obstacleButton = std::max(0, m_obstacle->checkedId());
  m_dialog.m_patternButton = std::max(0, m_pattern->checkedId());
  m_dialog.m_outline = m_outline->isChecked();
}

void TerrainTypeEditView::Show() {
  if (m_pattern->button(m_dialog.m_patternButton) != nullptr)
    m_pattern->button(m_dialog.m_patternButton)->setChecked(true);
  if (m_map->button(m_dialog.m_map) != nullptr) m_map->button(m_dialog.m_map)->setChecked(true);
  m_outline->setChecked(m_dialog.m_outline);
  m_colours[0]->setText(Q(m_dialog.RedText()));
  m_colours[1]->setText(Q(m_dialog.GreenText()));
  m_colours[2]->setText(Q(m_dialog.BlueText()));
}

bool TerrainTypeEditView::Refused(bool refused, int control, const std::string& message,
                                  const std::string& caption) {
  if (!refused) return false;
  auto it = m_edits.find(control);
  Refuse(it != m_edits.end() ? it->second : nullptr, message, caption);
  return true;
}

void TerrainTypeEditView::RefillList() {
  m_list->clear();
  for (const std::string& name : m_dialog.AttributeNames()) m_list->addItem(Q(name));
}

void TerrainTypeEditView::OnMapClicked(int id) {
  Gather();
  if (auto refusal = m_dialog.SwitchMap(id)) {
    Refused(true, refusal->control, refusal->message, refusal->caption);
    if (m_map->button(m_dialog.m_map) != nullptr) m_map->button(m_dialog.m_map)->setChecked(true);
    return;
  }
  Show();
}

void TerrainTypeEditView::ChooseColour() {
  Gather();
  std::optional<CTerrainTypeEditDialog::Refusal> refusal;
  const std::optional<COLORREF> start = m_dialog.BeginColour(&refusal);
  if (!start) {
    if (refusal) Refused(true, refusal->control, refusal->message, refusal->caption);
    return;
  }
  unsigned colour = *start;
  bool chosen = false;
  if (m_colourChooser) {
    chosen = m_colourChooser(&colour);
  } else {
    const QColor c =
        QColorDialog::getColor(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)), this);
    chosen = c.isValid();
    if (chosen) colour = RGB(c.red(), c.green(), c.blue());
  }
  if (!chosen) return;
  m_dialog.TakeColour(colour);
  Show();
}

void TerrainTypeEditView::AddAttribute() {
  Gather();
  std::optional<CTerrainTypeEditDialog::Refusal> refusal;
  if (m_dialog.AddAttribute(&refusal)) RefillList();
  if (refusal) Refused(true, refusal->control, refusal->message, refusal->caption);
}

void TerrainTypeEditView::DeleteAttribute() {
  const QListWidgetItem* item = m_list->currentItem();
  if (item == nullptr) return;
  if (m_dialog.DeleteAttribute(item->text().toStdString())) RefillList();
}

void TerrainTypeEditView::accept() {
  Gather();
  if (auto refusal = m_dialog.Ok()) {
    Refused(true, refusal->control, refusal->message, refusal->caption);
    return;
  }
  QDialog::accept();
}

// --- Structure Terrain Type Attribute -------------------------------------------

StructureAttributeView::StructureAttributeView(CStructureAttributeDialog& dialog, CTTCapStructure& structure,
                                               QWidget* parent)
    : QDialog(parent), m_dialog(dialog), m_structure(structure) {
  setWindowTitle("Structure Terrain Type Attribute");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  const char* columns[5] = {"Dismount", "Vehicle", "Fixed Wing", "Rotary Wing", "Waterborne"};
  const char* rows[6] = {
      "Accept...",     "Can Shoot?",        "Indirect Fire Modifier", "Direct Fire Modifier",
      "Size Modifier", "Altitude Bonus (m)"};
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(columns[c]), 0, c + 1);
  for (int r = 0; r < 6; ++r) grid->addWidget(new QLabel(rows[r]), r + 1, 0);
  std::string* texts[4] = {dialog.m_indirect, dialog.m_direct, dialog.m_size, dialog.m_altitude};
  for (int c = 0; c < 5; ++c) {
    const bool enabled = CStructureAttributeDialog::IsEnabled(c);
    m_accept[c] = new QCheckBox;
    m_accept[c]->setChecked(dialog.m_accept[c]);
    m_canShoot[c] = new QCheckBox;
    m_canShoot[c]->setChecked(dialog.m_canShoot[c]);
    m_accept[c]->setEnabled(enabled);
    m_canShoot[c]->setEnabled(enabled);
    grid->addWidget(m_accept[c], 1, c + 1);
    grid->addWidget(m_canShoot[c], 2, c + 1);
    for (int v = 0; v < 4; ++v) {
      m_values[v][c] = new QLineEdit(Q(texts[v][c]));
      m_values[v][c]->setEnabled(enabled);
      grid->addWidget(m_values[v][c], v + 3, c + 1);
    }
  }
  layout->addLayout(grid);
  layout->addWidget(OkCancel(this));
}

void StructureAttributeView::accept() {
  std::string* texts[4] = {m_dialog.m_indirect, m_dialog.m_direct, m_dialog.m_size, m_dialog.m_altitude};
  for (int c = 0; c < 5; ++c) {
    m_dialog.m_accept[c] = m_accept[c]->isChecked();
    m_dialog.m_canShoot[c] = m_canShoot[c]->isChecked();
    for (int v = 0; v < 4; ++v) texts[v][c] = S(m_values[v][c]);
  }
  if (auto message = m_dialog.Ok(&m_structure)) {
    Refuse(nullptr, *message, "");
    return;
  }
  QDialog::accept();
}

}  // namespace qor
