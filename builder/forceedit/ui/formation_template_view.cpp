// The formation template editor laid out: the drawing square paints the
// copy the controller edits; every rule stays in the controller.

#include "builder/forceedit/ui/formation_template_view.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "builder/forceedit/formation_template_dialog.h"
#include "gui/dialog_view.h"
#include "model/orders/formation_template.h"

namespace qor {

namespace {

using D = CFormationTemplateDialog;

// The square the template is drawn in; a left click goes to the controller.
class FormationDrawing : public QWidget {
 public:
  // The callback keeps the drawing free of any knowledge of the view around it; it only reports
  // widget pixels.
  FormationDrawing(D& dialog, std::function<void(int, int)> clicked, QWidget* parent)
      : QWidget(parent), m_dialog(dialog), m_clicked(std::move(clicked)) {
    setObjectName("drawing");
    // The side equals the square that paintEvent draws in, twice the controller's half width, so
    // click positions are handed over without scaling. A layout that resized the widget would
    // break that match.
    setFixedSize(2 * dialog.m_halfWidth, 2 * dialog.m_halfWidth);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const QPoint p = event->position().toPoint();
    m_clicked(p.x(), p.y());
  }

  // Paints everything afresh from the controller's current state and keeps nothing between calls.
  // Later drawing covers earlier: the grid lies at the bottom, then the admin places, the combat
  // places and, for a company, its lines.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const float ppu = m_dialog.PixelsPerUnit();
    const int side = 2 * m_dialog.m_halfWidth;
    painter.setPen(Qt::black);
    const int lines = static_cast<int>(2.0f * m_dialog.HalfExtent());
    for (int i = 0; i <= lines; ++i) {
      // Each position is rounded from the exact product, so rounding errors do not add up. At 12.5
      // pixels per unit the lines fall at 0, 13, 25 and 38.
      const int at = static_cast<int>(std::lround(static_cast<float>(i) * ppu));
      painter.drawLine(at, 0, at, side);
      painter.drawLine(0, at, side, at);
    }
    const CFormationPlatoonTemplate& t = m_dialog.Template();
    for (int combat = 0; combat < 2; ++combat) {
      for (int i = 0; i < CFormationPlatoonTemplate::kPlaces; ++i) {
        // A place is current only if its kind, its admin or combat set and its index all match,
        // since the same index occurs in both sets and again among the lines.
        const bool current = m_dialog.CurrentPlace() == D::Place::kElements &&
                             m_dialog.IsCombat() == (combat == 1) && m_dialog.CurrentIndex() == i;
        const float x = combat ? t.m_combatX[i] : t.m_adminX[i];
        const float y = combat ? t.m_combatY[i] : t.m_adminY[i];
        // Yellow for the current place wins over the colour of its set, red for combat and blue
        // for admin. The two zeros are unused because no segment is drawn.
        Place(painter, x, y, i, current ? Qt::yellow : combat ? Qt::red : Qt::blue, false, 0.0f, 0.0f);
      }
    }
    // Only a company template has formation lines. For any other template the cast gives null and
    // the painting ends with the elements.
    const auto* company = dynamic_cast<const CFormationCompanyTemplate*>(&t);
    if (!company) return;
    for (int combat = 0; combat < 2; ++combat) {
      for (int i = 0; i < CFormationCompanyTemplate::kLines; ++i) {
        const bool current = m_dialog.CurrentPlace() == D::Place::kLines &&
                             m_dialog.IsCombat() == (combat == 1) && m_dialog.CurrentIndex() == i;
        const float x = combat ? company->m_combatLineX[i] : company->m_adminLineX[i];
        const float y = combat ? company->m_combatLineY[i] : company->m_adminLineY[i];
        const float direction = combat ? company->m_combatLineDirection[i] : company->m_adminLineDirection[i];
        const float length = combat ? company->m_combatLineMaxLength[i] : company->m_adminLineMaxLength[i];
        Place(painter, x, y, i, current ? Qt::yellow : combat ? Qt::red : Qt::blue, true, direction, length);
      }
    }
  }

 private:
  // A circle with its index; a line also its segment (0 upwards, clockwise).
  void Place(QPainter& painter, float x, float y, int index, QColor colour, bool line, float direction,
             float length) {
    // ToPixel writes its result through these two pointers; circle, index text and segment are all
    // placed relative to it.
    float px = 0, py = 0;
    m_dialog.ToPixel(x, y, &px, &py);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(px, py), 5.0, 5.0);
    painter.drawText(QPointF(px + 6.0, py - 6.0), QString::number(index));
    if (!line) return;
    // Pixel y grows downwards, hence sine for x and a subtracted cosine for y, with the direction
    // in radians. Direction 0 ends straight above the circle, and a quarter turn with length 40
    // ends 40 pixels to its right.
    painter.drawLine(QPointF(px, py),
                     QPointF(px + length * std::sin(direction), py - length * std::cos(direction)));
  }

  D& m_dialog;
  std::function<void(int, int)> m_clicked;
};

// The controls stand beside the drawing and both work on one controller. A click in the square
// goes to the controller's Click, and ToWidgets brings its state back into the controls and asks
// for a repaint.
class FormationTemplateView : public DialogView {
 public:
  FormationTemplateView(D& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
    auto* layout = new QHBoxLayout(this);
    m_drawing = new FormationDrawing(
        c, [this](int x, int y) { Act([this, x, y] { m_dialog.Click(x, y); }); }, this);
    layout->addWidget(m_drawing, 0, Qt::AlignTop);

    auto* side = new QVBoxLayout();
    auto* nav = new QHBoxLayout();
    nav->addWidget(AddButton(D::kBack, "<-- Back"));
    auto* current = new QLabel(this);
    current->setObjectName("current");
    current->setMinimumWidth(160);
    current->setAlignment(Qt::AlignCenter);
    BindLabel(D::kCurrent, current);
    nav->addWidget(current);
    nav->addWidget(AddButton(D::kNext, "Next -->"));
    side->addLayout(nav);

    auto* grid = new QGridLayout();
    // The increment sits in the last call for each row, so a label or button shares its row with
    // the edit that follows.
    int row = 0;
    grid->addWidget(new QLabel("Direction (mils)", this), row, 0);
    grid->addWidget(AddEdit(D::kDirection, "direction", 90), row++, 1);
    // Labels go into the list by hand because they are needed again for the grid; the other
    // company controls pass through Company, which does both at once.
    m_companyOnly.push_back(new QLabel("Max Length (m)", this));
    grid->addWidget(m_companyOnly.back(), row, 0);
    grid->addWidget(Company(AddEdit(D::kMaxLength, "max length", 90)), row++, 1);
    auto* stack = new QCheckBox("Stack Opposite", this);
    stack->setObjectName("stack opposite");
    BindCheck(D::kStackOpposite, stack);
    grid->addWidget(Company(stack), row++, 0, 1, 2);
    m_companyOnly.push_back(new QLabel("Formation Line", this));
    grid->addWidget(m_companyOnly.back(), row, 0);
    auto* lineRow = new QHBoxLayout();
    m_line = AddEdit(D::kLineNumber, "formation line", 50);
    lineRow->addWidget(Company(m_line));
    // The lambda holds its own copy of the step, so the first button adds 1 and the second takes 1
    // away.
    for (int step : {1, -1}) {
      auto* spin = new QToolButton(this);
      spin->setObjectName(step > 0 ? "line up" : "line down");
      spin->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
      connect(spin, &QToolButton::clicked, this, [this, step] { Spin(step); });
      m_spins.push_back(spin);
      lineRow->addWidget(Company(spin));
    }
    grid->addLayout(lineRow, row++, 1);
    m_chooseFormation = AddButton(D::kChooseFormation, "Formation...");
    grid->addWidget(Company(m_chooseFormation), row, 0);
    grid->addWidget(Company(AddEdit(D::kPlatoonFormation, "platoon formation")), row++, 1);
    grid->addWidget(new QLabel("Name", this), row, 0);
    grid->addWidget(AddEdit(D::kName, "name"), row++, 1);
    grid->addWidget(AddButton(D::kChooseGraphic, "Graphic..."), row, 0);
    grid->addWidget(AddEdit(D::kGraphic, "graphic"), row++, 1);
    side->addLayout(grid);

    auto* c2 = new QGroupBox("Command and Control", this);
    auto* c2Layout = new QHBoxLayout(c2);
    for (auto [id, text] : {std::pair{D::kNato, "NATO"}, std::pair{D::kSoviet, "Soviet"},
                            std::pair{D::kInsurgent, "Insurgent"}}) {
      auto* box = new QCheckBox(text, c2);
      box->setObjectName(text);
      BindCheck(id, box);
      c2Layout->addWidget(box);
    }
    side->addWidget(c2);
    side->addStretch();
    side->addWidget(MakeOkCancel());
    layout->addLayout(side);
    // This must follow the last Company call, or widgets added later would stay visible for a
    // platoon. Hidden controls still exist and remain bound. The kind of template is asked once,
    // so it must not change while the view lives.
    for (QWidget* w : m_companyOnly) w->setVisible(c.IsCompany());
  }

 protected:
  void ToWidgets() override {
    DialogView::ToWidgets();
    // What can be edited depends on the controller's state, so the enabled flags are asked again
    // on each transfer.
    m_chooseFormation->setEnabled(m_dialog.IsControlEnabled(D::kChooseFormation));
    for (int id : {D::kDirection, D::kMaxLength, D::kStackOpposite, D::kLineNumber, D::kPlatoonFormation}) {
      if (QWidget* w = ControlWidget(id)) w->setEnabled(m_dialog.IsControlEnabled(id));
    }
    // The two arrow buttons have no control ids of their own and share the one of the spin
    // control.
    for (QWidget* spin : m_spins) spin->setEnabled(m_dialog.IsControlEnabled(D::kLineSpin));
    // The drawing keeps no copy of the template, so nothing else tells it that the template has
    // changed. The call only schedules a paint.
    if (m_drawing) m_drawing->update();
  }

 private:
  // Returns its argument so that a widget can be recorded inside the call that lays it out. The
  // list holds plain pointers; the widgets belong to their Qt parents.
  QWidget* Company(QWidget* w) {
    m_companyOnly.push_back(w);
    return w;
  }
  // The spin control of the line number keeps it in 0..9.
  void Spin(int step) {
    // Text that is not a number counts as 0, so a step up from an empty edit gives 1. At 9 a step
    // up stays at 9, and a typed 42 comes back to 9 with either button.
    const int value = std::clamp(m_line->text().toInt() + step, 0, 9);
    m_line->setText(QString::number(value));
  }

  D& m_dialog;
  FormationDrawing* m_drawing = nullptr;
  QLineEdit* m_line = nullptr;
  QPushButton* m_chooseFormation = nullptr;
  std::vector<QWidget*> m_companyOnly;
  std::vector<QWidget*> m_spins;
};

}  // namespace

void RegisterFormationTemplateViews(DialogViews& views) { views.Register<D, FormationTemplateView>(); }

}  // namespace qor
