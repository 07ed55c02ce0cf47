// The force editors' dialogs laid out and bound to their controllers; every
// rule stays in the controllers.

#include "builder/forceedit/ui/force_edit_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "builder/forceedit/hierarchy_element_dialog.h"
#include "builder/forceedit/hierarchy_platoon_dialog.h"
#include "builder/forceedit/ui/ai_order_script_views.h"
#include "builder/forceedit/ui/formation_template_view.h"
#include "builder/forceedit/ui/mission_edit_views.h"
#include "builder/forceedit/unit_array_dialog.h"
#include "builder/forceedit/unit_data_dialog.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"

namespace qor {

namespace {

// A radio group of the four symbol sets in a box, bound to the control id.
std::vector<QAbstractButton*> SymbolSetButtons(QWidget* parent, QGroupBox* box) {
  // Constructing the layout with the box installs it there, so no setLayout call is needed.
  auto* layout = new QVBoxLayout(box);
  std::vector<QAbstractButton*> buttons;
  // The order of the texts is the value: the buttons go to BindRadio in this order, and
  // CUnitArrayDialog keeps the resulting radio index as it is, for example 2 for Soviet.
  // Reordering them would change the meaning of values already held.
  for (const char* text : {"None", "NATO", "Soviet", "Insurgent"}) {
    auto* radio = new QRadioButton(text, box);
    radio->setObjectName(QString("symbol ") + text);
    layout->addWidget(radio);
    buttons.push_back(radio);
  }
  return buttons;
}

// The element's data in one grid. Edits and checks travel through the base class bindings; only
// the two capability boxes call the controller when clicked, and only the enabled state of "Is
// Leader" needs the ToWidgets override.
class HierarchyElementView : public DialogView {
 public:
  HierarchyElementView(CHierarchyElementDialog& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
    using D = CHierarchyElementDialog;
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel("Name", this), 0, 0);
    grid->addWidget(AddEdit(D::kName, "name"), 0, 1, 1, 2);
    grid->addWidget(new QLabel("Rank", this), 1, 0);
    grid->addWidget(AddEdit(D::kRank, "rank", 80), 1, 1);
    // Rows 0 and 1 hold name and rank. The counter runs on through both loops, so the four checks
    // take rows 2 to 5 and the four pieces rows 6 to 9.
    int row = 2;
    for (auto [id, text, name] :
         {std::tuple{D::kPlatoonLeaderCapable, "Platoon Leader Capable", "platoon leader"},
          std::tuple{D::kCompanyCommandCapable, "Company Command Capable", "company command"},
          std::tuple{D::kIsLeader, "Is Leader", "is leader"}, std::tuple{D::kLocked, "Locked?", "locked"}}) {
      auto* box = new QCheckBox(text, this);
      box->setObjectName(name);
      BindCheck(id, box);
      grid->addWidget(box, row++, 0, 1, 3);
      // These two checks also act as buttons of the controller. The clicked signal is used because
      // setChecked does not emit it, so filling the box from code cannot count as a press.
      if (id == D::kPlatoonLeaderCapable || id == D::kCompanyCommandCapable) {
        // A structured binding cannot be captured by a lambda before C++20, so the id is copied
        // into a plain variable first.
        const int button = id;
        connect(box, &QCheckBox::clicked, this,
                [this, button] { Act([this, button] { m_dialog.PressButton(button); }); });
      }
      if (id == D::kIsLeader) m_isLeader = box;
    }
    // Each entry pairs a chooser button with the edit of the same piece; a wrong pairing would
    // compile and put the button beside another piece's edit.
    for (auto [button, edit, text, name] :
         {std::tuple{D::kChooseNato, D::kNatoPiece, "NATO Piece...", "nato piece"},
          std::tuple{D::kChooseGraphic, D::kGraphicPiece, "Graphic Piece...", "graphic piece"},
          std::tuple{D::kChooseDestroyedNato, D::kDestroyedNatoPiece, "Destroyed NATO Piece...",
                     "destroyed nato piece"},
          std::tuple{D::kChooseDestroyedGraphic, D::kDestroyedGraphicPiece, "Destroyed Graphic Piece...",
                     "destroyed graphic piece"}}) {
      // Only the second statement advances the row, which keeps the button and its edit side by
      // side.
      grid->addWidget(AddButton(button, text), row, 0);
      grid->addWidget(AddEdit(edit, name), row++, 1, 1, 2);
    }
    layout->addLayout(grid);
    layout->addWidget(MakeOkCancel());
    setMinimumWidth(420);
  }

 protected:
  // The base class fills the bound widgets first; the enabled state is then asked from the
  // controller each time instead of being worked out here.
  void ToWidgets() override {
    DialogView::ToWidgets();
    if (m_isLeader) m_isLeader->setEnabled(m_dialog.IsLeaderEnabled());
  }

 private:
  // The concrete type is kept beside the base class's reference because PressButton and
  // IsLeaderEnabled are called on it. The view does not own the controller, which must outlive it.
  CHierarchyElementDialog& m_dialog;
  QCheckBox* m_isLeader = nullptr;
};

// Everything here goes through the base class bindings, so there are no overrides and no typed
// reference to the controller.
class HierarchyPlatoonView : public DialogView {
 public:
  HierarchyPlatoonView(CHierarchyPlatoonDialog& c, QWidget* parent) : DialogView(c, parent) {
    using D = CHierarchyPlatoonDialog;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    int row = 0;
    for (auto [id, text, name] :
         {std::tuple{D::kName, "Name", "name"}, std::tuple{D::kMaxUnits, "Max Units", "max units"},
          std::tuple{D::kSpacing, "Spacing (m/10)", "spacing"},
          std::tuple{D::kCommandRadius, "Command Radius (m/10)", "command radius"}}) {
      top->addWidget(new QLabel(text, this), row, 0);
      top->addWidget(AddEdit(id, name, id == D::kName ? 0 : 100), row++, 1, 1, 2);
    }
    for (auto [button, edit, text, name] :
         {std::tuple{D::kChooseNato, D::kNatoPiece, "NATO Piece...", "nato piece"},
          std::tuple{D::kChooseGraphic, D::kGraphicPiece, "Graphic Piece...", "graphic piece"},
          std::tuple{D::kChooseGraphicLabel, D::kGraphicLabelPiece, "Graphic Label Piece...",
                     "graphic label piece"},
          std::tuple{D::kChooseDestroyedNato, D::kDestroyedNatoPiece, "Destroyed NATO Piece...",
                     "destroyed nato piece"}}) {
      top->addWidget(AddButton(button, text), row, 0);
      top->addWidget(AddEdit(edit, name), row++, 1, 1, 2);
    }
    layout->addLayout(top);

    auto* middle = new QHBoxLayout();
    auto* symbols = new QGroupBox("Symbol Set", this);
    BindRadio(D::kSymbolSet, SymbolSetButtons(this, symbols));
    middle->addWidget(symbols);
    auto* bos = new QGroupBox("BOS Flags", this);
    auto* bosGrid = new QGridLayout(bos);
    // The text at index i labels the box bound to D::kBosIds[i], so both lists must keep the same
    // order. Too many texts fail to compile, but too few leave null pointers at the end.
    const char* names[D::kBosCount] = {"Attack",   "Artillery",   "AT",         "Dismount",    "Intel",
                                       "Recon",    "Air Defense", "Fixed Wing", "Rotary Wing", "Troop Carry",
                                       "Engineer", "CSS",         "C2",         "Observer"};
    for (int i = 0; i < D::kBosCount; ++i) {
      auto* box = new QCheckBox(names[i], bos);
      box->setObjectName(QString("bos ") + names[i]);
      BindCheck(D::kBosIds[i], box);
      // Filled downwards, seven to a column: index 6, "Air Defense", lands in row 6 of column 0,
      // and index 9, "Troop Carry", in row 2 of column 1.
      bosGrid->addWidget(box, i % 7, i / 7);
    }
    // Row 7 is the first one below the seven rows of checks, and the button spans both columns. A
    // fifteenth flag would open a third column.
    bosGrid->addWidget(AddButton(D::kFillAll, "Fill All"), 7, 0, 1, 2);
    middle->addWidget(bos);
    layout->addLayout(middle);
    auto* locked = new QCheckBox("Locked?", this);
    locked->setObjectName("locked");
    BindCheck(D::kLocked, locked);
    layout->addWidget(locked);
    layout->addWidget(MakeOkCancel());
    setMinimumWidth(460);
  }
};

// The combo box is not bound like the name edit; the two overrides carry its row to and from the
// controller by hand.
class UnitDataView : public DialogView {
 public:
  UnitDataView(CUnitDataDialog& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Unit Name", this), 0, 0);
    QLineEdit* name = AddEdit(CUnitDataDialog::kName, "name");
    // With a limit of 30 the edit itself would drop further characters and the controller could
    // never see a name that is too long. A longer paste is cut to 31, which is still over the
    // limit.
    name->setMaxLength(CUnitDataDialog::kMaxName + 1);  // the controller refuses the 31st
    layout->addWidget(name, 0, 1);
    layout->addWidget(new QLabel("Vehicle Type", this), 1, 0);
    m_vehicles = new QComboBox(this);
    m_vehicles->setObjectName("vehicle");
    layout->addWidget(m_vehicles, 1, 1);
    layout->addWidget(MakeOkCancel(), 2, 0, 1, 2);
    setMinimumWidth(360);
  }

 protected:
  // With nothing selected currentIndex is -1, which SelectRow turns into an empty vehicle text.
  void FromWidgets() override {
    DialogView::FromWidgets();
    m_dialog.SelectRow(m_vehicles->currentIndex());
  }
  void ToWidgets() override {
    DialogView::ToWidgets();
    // The rows are rebuilt each time, and the selection has to come last: Qt makes the first item
    // added to an empty combo box current, so a SelectedRow of -1 must be set afterwards to show
    // no choice.
    m_vehicles->clear();
    for (const std::string& row : m_dialog.Rows()) m_vehicles->addItem(Text(row));
    m_vehicles->setCurrentIndex(m_dialog.SelectedRow());
  }

 private:
  CUnitDataDialog& m_dialog;
  QComboBox* m_vehicles = nullptr;
};

class UnitArrayView : public DialogView {
 public:
  UnitArrayView(CUnitArrayDialog& c, QWidget* parent) : DialogView(c, parent) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel("Array Name", this));
    row->addWidget(AddEdit(CUnitArrayDialog::kName, "name"));
    layout->addLayout(row);
    auto* box = new QGroupBox("Command and Control", this);
    BindRadio(CUnitArrayDialog::kSymbolSet, SymbolSetButtons(this, box));
    layout->addWidget(box);
    layout->addWidget(MakeOkCancel());
    setMinimumWidth(300);
  }
};

}  // namespace

// Pairs each controller type with the view that shows it. The last three calls pass the same
// registry on, so this one call also registers the mission, AI order script and formation template
// views.
void RegisterForceEditViews(DialogViews& views) {
  views.Register<CHierarchyElementDialog, HierarchyElementView>();
  views.Register<CHierarchyPlatoonDialog, HierarchyPlatoonView>();
  views.Register<CUnitDataDialog, UnitDataView>();
  views.Register<CUnitArrayDialog, UnitArrayView>();
  RegisterMissionEditViews(views);
  RegisterAIOrderScriptViews(views);
  RegisterFormationTemplateViews(views);
}

}  // namespace qor
