/*
 * These widgets show and edit the data pages of an AI order, one widget class for each kind of
 * page. A factory picks the class from the page's kind, and the shared base lays out an
 * explanation beside a body that the class fills with its own controls. ToControls copies the
 * page's fields into the controls and FromControls copies them back, while OnInitDialog, where a
 * class overrides it, prepares the page's data before showing it. The page object holds the state,
 * so the widgets keep only pointers to it and to their controls.
 */
#include "model/orders/ui/ai_order_data_page_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <vector>

#include "common/ui/qt_text.h"
#include "model/equipment/ui/field_exchange.h"
#include "model/orders/ai_order_pages.h"

namespace qor {

// Keeps the page as a plain pointer, so the page must outlive the widget. The explanation and the
// body get equal stretch, and derived constructors put their layout on m_body, which is why it has
// to exist before they run.
DataPageWidget::DataPageWidget(CUOrdAIOrderDataPage* page, QWidget* parent) : QWidget(parent), m_page(page) {
  m_explanation = Add(
      1445, new QLabel("Holds text describing what the user is expected to input in this window and how it "
                       "will effect the order.",
                       this));
  m_explanation->setWordWrap(true);
  m_explanation->setMinimumWidth(160);
  m_body = new QWidget(this);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_explanation, 1);
  layout->addWidget(m_body, 1);
}

DataPageWidget::~DataPageWidget() = default;

// Looks a control up by its numeric id and gives nullptr for an id this page does not have.
QWidget* DataPageWidget::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// Called from each page's ToControls, so a changed explanation shows up with the next copy of the
// fields.
void DataPageWidget::ShowExplanation() { m_explanation->setText(Text(m_page->m_explanation)); }

namespace {

class ObjectivePage : public DataPageWidget {
 public:
  // The base gets the page as its general type, while p keeps the exact type so that the fields
  // can be reached without a cast. The controls are children of m_body and Qt deletes them with
  // it, so the raw pointers need no cleanup.
  ObjectivePage(CUOrdAIOrderDataObjectivePage* page, QWidget* parent)
      : DataPageWidget(page, parent), p(page) {
    auto* layout = new QVBoxLayout(m_body);
    layout->addWidget(new QLabel("Objective Name", m_body));
    edit = Add(1229, new QLineEdit(m_body));
    layout->addWidget(edit);
    layout->addStretch();
  }
  void ToControls() override {
    ShowExplanation();
    edit->setText(Text(p->m_objectiveName));
  }
  // Takes the name as typed, without a check, so an empty name is accepted too.
  bool FromControls() override {
    p->m_objectiveName = Bytes(edit->text());
    return true;
  }
  CUOrdAIOrderDataObjectivePage* p;
  QLineEdit* edit;
};

class DivideForcePage : public DataPageWidget {
 public:
  DivideForcePage(CUOrdAIOrderDataDivideForcePage* page, QWidget* parent)
      : DataPageWidget(page, parent), p(page) {
    auto* layout = new QVBoxLayout(m_body);
    breach = Add(1441, new QCheckBox("Breach Or Right Flank", m_body));
    support = Add(1442, new QCheckBox("Support Or Center", m_body));
    assault = Add(1443, new QCheckBox("Assault Or Left Flank", m_body));
    defend = Add(1444, new QCheckBox("Defend Or Res or IF", m_body));
    for (QCheckBox* box : {breach, support, assault, defend}) layout->addWidget(box);
    layout->addStretch();
  }
  // RefreshControls works on the page, not on the widget, so the second copy is needed to bring
  // the labels and ticks it leaves there into the boxes.
  void OnInitDialog() override {
    ToControls();
    p->RefreshControls();
    ToControls();
  }
  void ToControls() override {
    ShowExplanation();
    const std::pair<QCheckBox*, const std::string*> labels[] = {{breach, &p->m_labelBreach},
                                                                {support, &p->m_labelSupport},
                                                                {assault, &p->m_labelAssault},
                                                                {defend, &p->m_labelDefend}};
    for (const auto& [box, label] : labels) {
      // A box with an empty label is hidden, which lets a page offer fewer than four choices.
      // Visibility is set on each copy, so a box comes back once its label is filled.
      box->setVisible(!label->empty());
      if (!label->empty()) box->setText(Text(*label));
    }
    // Hidden boxes get their tick as well. FromControls reads all four boxes, so this is what
    // keeps a hidden choice at the page's value instead of overwriting it with a stale tick.
    breach->setChecked(p->m_checkBreach);
    support->setChecked(p->m_checkSupport);
    assault->setChecked(p->m_checkAssault);
    defend->setChecked(p->m_checkDefend);
  }
  bool FromControls() override {
    p->m_checkBreach = breach->isChecked();
    p->m_checkSupport = support->isChecked();
    p->m_checkAssault = assault->isChecked();
    p->m_checkDefend = defend->isChecked();
    return true;
  }
  CUOrdAIOrderDataDivideForcePage* p;
  QCheckBox *breach, *support, *assault, *defend;
};

class ObstacleLinePage : public DataPageWidget {
 public:
  ObstacleLinePage(CUOrdAIOrderDataObstacleLinePage* page, QWidget* parent)
      : DataPageWidget(page, parent), p(page) {
    auto* layout = new QVBoxLayout(m_body);
    mine = Add(1077, new QCheckBox("Mine", m_body));
    ditch = Add(1078, new QCheckBox("Tank Ditch", m_body));
    crater = Add(1079, new QCheckBox("Road Crater", m_body));
    wire = Add(1080, new QCheckBox("Wire", m_body));
    for (QCheckBox* box : {mine, ditch, crater, wire}) layout->addWidget(box);
    layout->addStretch();
  }
  // The page is refreshed before anything is shown, so a single copy is enough here.
  void OnInitDialog() override {
    p->RefreshControls();
    ToControls();
  }
  void ToControls() override {
    ShowExplanation();
    mine->setChecked(p->m_mine);
    ditch->setChecked(p->m_tankDitch);
    crater->setChecked(p->m_roadCrater);
    wire->setChecked(p->m_wire);
  }
  bool FromControls() override {
    p->m_mine = mine->isChecked();
    p->m_tankDitch = ditch->isChecked();
    p->m_roadCrater = crater->isChecked();
    p->m_wire = wire->isChecked();
    return true;
  }
  CUOrdAIOrderDataObstacleLinePage* p;
  QCheckBox *mine, *ditch, *crater, *wire;
};

class ModeOfTravelPage : public DataPageWidget {
 public:
  ModeOfTravelPage(CUOrdAIOrderDataModeOfTravelPage* page, QWidget* parent)
      : DataPageWidget(page, parent), p(page) {
    auto* layout = new QVBoxLayout(m_body);
    box = Add(1446, new QCheckBox("Move Dismounted", m_body));
    layout->addWidget(box);
    layout->addStretch();
  }
  void OnInitDialog() override {
    ToControls();
    // The box's text is set only here. A later ToControls updates the tick and the explanation but
    // leaves the label as it is.
    box->setText(Text(p->m_checkLabel));
  }
  void ToControls() override {
    ShowExplanation();
    box->setChecked(p->m_checked);
  }
  bool FromControls() override {
    p->m_checked = box->isChecked();
    return true;
  }
  CUOrdAIOrderDataModeOfTravelPage* p;
  QCheckBox* box;
};

class FormationPage : public DataPageWidget {
 public:
  FormationPage(CUOrdAIOrderDataFormationPage* page, QWidget* parent)
      : DataPageWidget(page, parent), p(page) {
    auto* grid = new QGridLayout(m_body);
    grid->addWidget(new QLabel("Formations", m_body), 0, 0, 1, 2);
    platoonLabel = Add(1449, new QLabel("Platoon", m_body));
    platoonLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    platoon = Add(1448, new QComboBox(m_body));
    companyLabel = Add(1450, new QLabel("Company", m_body));
    company = Add(1447, new QComboBox(m_body));
    for (QComboBox* combo : {platoon, company}) {
      // Being editable lets a box show and accept a formation name that is not among its choices.
      // NoInsert keeps a typed name from being added to the list when Enter is pressed.
      combo->setEditable(true);
      combo->setInsertPolicy(QComboBox::NoInsert);
    }
    grid->addWidget(platoonLabel, 1, 0);
    grid->addWidget(platoon, 1, 1);
    grid->addWidget(companyLabel, 2, 0);
    grid->addWidget(company, 2, 1);
    grid->setRowStretch(3, 1);
  }
  void OnInitDialog() override {
    // The new captions are written into the page itself, before the first copy, because ToControls
    // takes the label texts from there.
    if (p->m_echelonUp) {
      p->m_platoonLabel = "Company";
      p->m_companyLabel = "Battalion";
    }
    ToControls();
    // The choices, sorted as the boxes keep them.
    for (const auto& [combo, kind] : {std::pair{platoon, 2}, std::pair{company, 4}}) {
      std::vector<std::string> names = p->ListChoices(kind);
      // Without choices the box is left alone and still shows the page's name as free text.
      if (names.empty()) continue;
      std::sort(names.begin(), names.end());
      combo->clear();
      for (const std::string& name : names) combo->addItem(Text(name));
    }
    // Clearing and refilling a box changes its current text, for the first item added becomes the
    // current one. Copying again puts the page's own formation names back, and without it
    // FromControls could store the first name in the list instead.
    ToControls();
  }
  void ToControls() override {
    ShowExplanation();
    platoonLabel->setText(Text(p->m_platoonLabel));
    companyLabel->setText(Text(p->m_companyLabel));
    platoon->setCurrentText(Text(p->m_platoonFormation));
    company->setCurrentText(Text(p->m_companyFormation));
  }
  bool FromControls() override {
    // Reads the current text rather than an index, so typed names are taken as well as picked
    // ones. Both names go to the page in one call.
    p->TakeChosenNames(Bytes(platoon->currentText()), Bytes(company->currentText()));
    return true;
  }
  CUOrdAIOrderDataFormationPage* p;
  QLabel *platoonLabel, *companyLabel;
  QComboBox *platoon, *company;
};

class ForcePercentagePage : public DataPageWidget {
 public:
  ForcePercentagePage(CUOrdAIOrderDataForcePercentagePage* page, QWidget* parent)
      : DataPageWidget(page, parent), p(page) {
    auto* layout = new QHBoxLayout(m_body);
    first = Add(1451, new QLabel("Percentage", m_body));
    first->setAlignment(Qt::AlignCenter);
    edit = Add(1401, new QLineEdit(m_body));
    second = Add(1452, new QLabel("%", m_body));
    layout->addWidget(first);
    layout->addWidget(edit);
    layout->addWidget(second);
  }
  void ToControls() override {
    ShowExplanation();
    first->setText(Text(p->m_firstLabel));
    second->setText(Text(p->m_secondLabel));
    WriteIntegerField(edit, p->m_value);
  }
  // The upper limit comes from the page and the lower one is 0. The result of the read is passed
  // on as the result of the whole page.
  bool FromControls() override { return ReadIntegerField(edit, 0, p->Maximum(), &p->m_value); }
  CUOrdAIOrderDataForcePercentagePage* p;
  QLabel *first, *second;
  QLineEdit* edit;
};

class TimePage : public DataPageWidget {
 public:
  TimePage(CUOrdAIOrderDataTimePage* page, QWidget* parent) : DataPageWidget(page, parent), p(page) {
    auto* grid = new QGridLayout(m_body);
    grid->addWidget(new QLabel("Execution Time", m_body), 0, 0, 1, 3);
    const char* labels[] = {"HR", "MIN", "SEC"};
    for (int i = 0; i < 3; ++i) {
      grid->addWidget(new QLabel(labels[i], m_body), 1, i);
      // The ids run on from 1088, so hours, minutes and seconds get 1088, 1089 and 1090, in the
      // same order as the entries of edits.
      edits[i] = Add(1088 + i, new QLineEdit(m_body));
      grid->addWidget(edits[i], 2, i);
    }
    grid->addWidget(new QLabel("(Zeros or blank for immediate)", m_body), 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
  }
  void OnInitDialog() override {
    p->RefreshControls();
    ToControls();
  }
  void ToControls() override {
    ShowExplanation();
    WriteIntegerField(edits[0], p->m_hours);
    WriteIntegerField(edits[1], p->m_minutes);
    WriteIntegerField(edits[2], p->m_seconds);
  }
  // The fields are read from left to right and the first one that gives false ends the chain. The
  // hours may then already be stored in the page while the minutes and seconds keep their old
  // values. Hours go up to 999, so a time may span many days, while minutes and seconds stop at
  // 59.
  bool FromControls() override {
    // Blank fields mean zero, as the page says.
    return ReadIntegerField(edits[0], 0, 999, &p->m_hours, true) &&
           ReadIntegerField(edits[1], 0, 59, &p->m_minutes, true) &&
           ReadIntegerField(edits[2], 0, 59, &p->m_seconds, true);
  }
  CUOrdAIOrderDataTimePage* p;
  QLineEdit* edits[3];
};

class SpecifiedForcePage : public DataPageWidget {
 public:
  SpecifiedForcePage(CUOrdAIOrderDataSpecifiedForcePage* page, QWidget* parent)
      : DataPageWidget(page, parent), p(page) {
    auto* grid = new QGridLayout(m_body);
    available = Add(1453, new QListWidget(m_body));
    chosen = Add(1027, new QListWidget(m_body));
    // The lists sort themselves, so the order of names in the page does not affect what is shown.
    for (QListWidget* list : {available, chosen}) list->setSortingEnabled(true);
    choose = Add(1005, new QPushButton(">>", m_body));
    unchoose = Add(1007, new QPushButton("<<", m_body));
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(unchoose);
    buttons->addStretch();
    grid->addWidget(new QLabel("Specified Force", m_body), 0, 2);
    grid->addWidget(available, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(chosen, 1, 2);
    // Passing this as the context ends the connection when the widget is destroyed, so the lambda
    // cannot run on a dead page.
    QObject::connect(choose, &QPushButton::clicked, this, [this] { Move(available, true); });
    QObject::connect(unchoose, &QPushButton::clicked, this, [this] { Move(chosen, false); });
  }
  void OnInitDialog() override {
    ToControls();
    p->RefreshControls();
    ToControls();
  }
  void ToControls() override {
    ShowExplanation();
    Fill(available, p->m_available);
    Fill(chosen, p->m_chosen);
  }
  // There is nothing left to read, because each press of a button has already changed the page
  // through Move.
  bool FromControls() override { return true; }

 private:
  // Empties the list first, so repeated copies do not pile up names. The selection goes with the
  // old items, and the user has to pick again after each move.
  static void Fill(QListWidget* list, const std::vector<std::string>& names) {
    list->clear();
    for (const std::string& name : names) list->addItem(Text(name));
  }
  void Move(QListWidget* from, bool toChosen) {
    QListWidgetItem* item = from->currentItem();
    // A list can have a current item that is not selected, for instance one that only has the
    // keyboard focus, so both are checked before anything moves.
    if (!item || !item->isSelected()) return;
    // The name is copied out of the item because ToControls clears the lists, which deletes the
    // item.
    const std::string name = Bytes(item->text());
    // The lists are rebuilt from the page only when it reports true, so they keep showing the
    // page's state and not a guess made by the widget.
    if (toChosen ? p->Choose(name) : p->Unchoose(name)) ToControls();
  }

  CUOrdAIOrderDataSpecifiedForcePage* p;
  QListWidget *available, *chosen;
  QPushButton *choose, *unchoose;
};

}  // namespace

// The casts are not checked at run time, so GetKind must match the page's real class. A new kind
// needs its own case here, or it falls through to nullptr, which is also the answer for a null
// page. With a parent given, Qt deletes the widget along with that parent, so the returned pointer
// must be destroyed or released before the parent goes.
std::unique_ptr<DataPageWidget> MakeDataPageWidget(CUOrdAIOrderDataPage* page, QWidget* parent) {
  if (!page) return nullptr;
  using Kind = CUOrdAIOrderDataPage::Kind;
  switch (page->GetKind()) {
    case Kind::Objective:
      return std::make_unique<ObjectivePage>(static_cast<CUOrdAIOrderDataObjectivePage*>(page), parent);
    case Kind::DivideForce:
      return std::make_unique<DivideForcePage>(static_cast<CUOrdAIOrderDataDivideForcePage*>(page), parent);
    case Kind::ObstacleLine:
      return std::make_unique<ObstacleLinePage>(static_cast<CUOrdAIOrderDataObstacleLinePage*>(page), parent);
    case Kind::ModeOfTravel:
      return std::make_unique<ModeOfTravelPage>(static_cast<CUOrdAIOrderDataModeOfTravelPage*>(page), parent);
    case Kind::Formation:
      return std::make_unique<FormationPage>(static_cast<CUOrdAIOrderDataFormationPage*>(page), parent);
    case Kind::ForcePercentage:
      return std::make_unique<ForcePercentagePage>(static_cast<CUOrdAIOrderDataForcePercentagePage*>(page),
                                                   parent);
    case Kind::Time: return std::make_unique<TimePage>(static_cast<CUOrdAIOrderDataTimePage*>(page), parent);
    case Kind::SpecifiedForce:
      return std::make_unique<SpecifiedForcePage>(static_cast<CUOrdAIOrderDataSpecifiedForcePage*>(page),
                                                  parent);
  }
  return nullptr;
}

}  // namespace qor
