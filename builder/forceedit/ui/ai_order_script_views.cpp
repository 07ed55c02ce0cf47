// The AI order script dialogs laid out and bound to their controllers; the
// list boxes show the controllers' rows and hand the selection back.
#include "builder/forceedit/ui/ai_order_script_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "builder/forceedit/ai_order_edit_dialog.h"
#include "builder/forceedit/ai_order_phase_dialogs.h"
#include "builder/forceedit/hierarchy_order_dialog.h"
#include "builder/mapedit/ui/condition_form_view.h"
#include "common/ui/qt_text.h"

namespace qor {

namespace {

// Builds the Qt object name from the control id, so id 1054 gives "control1054". Lists, their
// buttons and the text blocks can be looked up by it.
QString ControlName(int id) { return QString("control%1").arg(id); }

// A form with list boxes, each under its title with Add..., Edit... and
// Delete beside it, and multi-line edits.
class ScriptView : public FormView {
 public:
  // Only a reference to the rows is kept, so they must outlive the view. The derived views pass
  // their controller twice, because it is both the dialog controller and the holder of the rows.
  ScriptView(DialogController& c, OrderListRows& rows, QWidget* parent) : FormView(c, parent), m_rows(rows) {}

 protected:
  void AddList(int id, const QString& title, int add, int edit, int remove) {
    Column()->addWidget(new QLabel(title, this));
    auto* row = new QHBoxLayout;
    auto* list = new QListWidget(this);
    list->setObjectName(ControlName(id));
    list->setMaximumHeight(90);
    row->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    for (auto [button, text] :
         {std::pair{add, "Add..."}, std::pair{edit, "Edit..."}, std::pair{remove, "Delete"}}) {
      QPushButton* b = AddButton(button, text);
      b->setObjectName(ControlName(button));
      buttons->addWidget(b);
    }
    // The stretch takes the spare height, keeping the three buttons together at the top beside the
    // list.
    buttons->addStretch();
    row->addLayout(buttons);
    Column()->addLayout(row);
    // Registering the list is what makes ToWidgets and FromWidgets include it; a list left out
    // would stay empty on screen.
    m_lists.push_back({id, list});
  }
  void AddTextBlock(int id, const QString& title) {
    Column()->addWidget(new QLabel(title, this));
    auto* edit = new QPlainTextEdit(this);
    edit->setObjectName(ControlName(id));
    edit->setMaximumHeight(60);
    Column()->addWidget(edit);
    m_blocks.push_back({id, edit});
  }
  // Copies the screen state to the controller: the base form's fields first, then list selections
  // and text blocks. Edit and delete act on the stored selection, so this has to run before a
  // button is handled. With no current item Qt reports -1, which SelectRow stores as no selection.
  void FromWidgets() override {
    FormView::FromWidgets();
    for (const Bound& b : m_lists) m_rows.SelectRow(b.id, b.list->currentRow());
    for (const Block& b : m_blocks) Controller().SetControlText(b.id, Bytes(b.edit->toPlainText()));
  }
  // Copies the controller's state to the screen, replacing list contents entirely. Rows are added
  // before the selection is set, since a row can only become current once it exists; a stored -1
  // leaves none current.
  void ToWidgets() override {
    FormView::ToWidgets();
    for (const Bound& b : m_lists) {
      b.list->clear();
      for (const std::string& text : m_rows.Rows(b.id)) b.list->addItem(Text(text));
      b.list->setCurrentRow(m_rows.SelectedRow(b.id));
    }
    for (const Block& b : m_blocks) b.edit->setPlainText(Text(Controller().ControlText(b.id)));
  }

 private:
  // The widgets belong to the view as their Qt parent, so these plain pointers must not be deleted
  // here.
  struct Bound {
    int id;
    QListWidget* list;
  };
  struct Block {
    int id;
    QPlainTextEdit* edit;
  };
  // Holds the rows and selections themselves; the list widgets only mirror them.
  OrderListRows& m_rows;
  std::vector<Bound> m_lists;
  std::vector<Block> m_blocks;
};

class AIOrderEditView : public ScriptView {
 public:
  AIOrderEditView(CAIOrderEditDialog& c, QWidget* parent) : ScriptView(c, c, parent) {
    using D = CAIOrderEditDialog;
    AddEditRow(D::kName, "Order Name");
    // The reduced dialog keeps the order name and the lists, but has no description, piece, flag
    // groups or Fill All button.
    if (!c.IsReduced()) {
      AddTextBlock(D::kDescription, "Order Long Description");
      AddEditRow(D::kPiece, "");
      AddButtonRow({{D::kPieceButton, "Graphic Piece..."}});
      AddMaskGroup("Command and Control", D::kC2Boxes, 3);
      AddMaskGroup("Echelon", D::kEchelonBoxes, 4);
      AddMaskGroup("BOS Flags", kBosBoxes, 5);
      AddMaskGroup("Exclude BOS Flags", D::kExcludeBosBoxes, 5);
      AddButtonRow({{kFillAllButton, "Fill All"}});
    }
    // The controller's table supplies ids and titles, so a list added there appears here as well.
    // The reduced form leaves out the conditions list.
    for (const D::ListButtons& l : D::kLists) {
      if (c.IsReduced() && l.list == D::kConditions) continue;
      AddList(l.list, l.title, l.add, l.edit, l.remove);
    }
    Finish();
  }
};

class HierarchyOrderView : public FormView {
 public:
  HierarchyOrderView(CHierarchyOrderDialog& c, QWidget* parent) : FormView(c, parent) {
    using D = CHierarchyOrderDialog;
    AddEditRow(D::kOrderType, "Order Type");
    // The field is disabled so that the order type cannot be typed in; the button below is the way
    // to choose it. The widget is looked up by id, and a failed lookup is tolerated.
    if (auto* edit = ControlWidget(D::kOrderType)) edit->setEnabled(false);
    AddButtonRow({{D::kOrderTypeButton, "Order Type..."}});
    AddHierarchyName();
    AddMaskGroup("Target Code", D::kTargetBoxes, 3);
    AddMaskGroup("Echelon", D::kEchelonBoxes, 4);
    Finish();
  }
};

// The boxes come from the controller's table, so the view does not need to know the individual
// orders.
class ToggleOrderView : public FormView {
 public:
  ToggleOrderView(CToggleOrderDialog& c, QWidget* parent) : FormView(c, parent) {
    AddMaskGroup("Orders", CToggleOrderDialog::kBoxes, 2);
    Finish();
  }
};

// The direction and the check box are independent controls here: ticking the box does not disable
// the mils field.
class OrientDirectionView : public FormView {
 public:
  OrientDirectionView(COrientDirectionDialog& c, QWidget* parent) : FormView(c, parent) {
    AddEditRow(COrientDirectionDialog::kMils, "Orient Direction (mils)");
    AddCheckRow(COrientDirectionDialog::kCommon, "Use Common Enemy Direction?");
    Finish();
  }
};

// The three lists have separate button ids, so the controller can tell from the id alone which
// list an add, edit or delete is meant for.
class PhaseView : public ScriptView {
 public:
  PhaseView(CAIOrderPhaseDialog& c, QWidget* parent) : ScriptView(c, c, parent) {
    using D = CAIOrderPhaseDialog;
    AddEditRow(D::kName, "Phase Name");
    AddTextBlock(D::kDescription, "Phase Long Description");
    AddList(D::kInitiate, "Initiate Hierarchy Orders", D::kInitiateAdd, D::kInitiateEdit, D::kInitiateDelete);
    AddList(D::kSustain, "Sustain Orders", D::kSustainAdd, D::kSustainEdit, D::kSustainDelete);
    AddList(D::kEndConditions, "Phase End Conditions", D::kEndConditionAdd, D::kEndConditionEdit,
            D::kEndConditionDelete);
    Finish();
  }
};

// Has the same structure as the phase view, with two lists. Both get their filling and selection
// handling from ScriptView, so nothing beyond the layout is needed here.
class PhaseOrderView : public ScriptView {
 public:
  PhaseOrderView(CAIPhaseOrderDialog& c, QWidget* parent) : ScriptView(c, c, parent) {
    using D = CAIPhaseOrderDialog;
    AddEditRow(D::kText, "Last Order Text");
    AddCheckRow(D::kDeleteAfter, "Delete After Execution");
    AddList(D::kConditions, "Order Execute Conditions", D::kConditionAdd, D::kConditionEdit,
            D::kConditionDelete);
    AddList(D::kOrders, "Hierarchy Orders", D::kOrderAdd, D::kOrderEdit, D::kOrderDelete);
    Finish();
  }
};

}  // namespace

// The forms with lists and those without are registered alike, since both kinds derive from
// FormView. The pairing is by type, so a controller has to be listed with the view whose
// constructor accepts it.
void RegisterAIOrderScriptViews(DialogViews& views) {
  views.Register<CAIOrderEditDialog, AIOrderEditView>();
  views.Register<CHierarchyOrderDialog, HierarchyOrderView>();
  views.Register<CToggleOrderDialog, ToggleOrderView>();
  views.Register<COrientDirectionDialog, OrientDirectionView>();
  views.Register<CAIOrderPhaseDialog, PhaseView>();
  views.Register<CAIPhaseOrderDialog, PhaseOrderView>();
}

}  // namespace qor
