// The file-set dialogs' views: an edit and a "Browse..." button per name,
// bound to the controllers, nothing more.
#include "builder/dialogs/ui/file_set_views.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/dialogs/file_set_dialogs.h"
#include "common/ui/qt_text.h"
#include "gui/dialog_view.h"

namespace qor {

namespace {

// Base for the dialogs built of label, edit and button rows. The constructor makes one row per
// field of the controller but adds no OK and Cancel, so a derived constructor can add rows of its
// own and then has to call Finish().
class FileSetView : public DialogView {
 public:
  // A headingId of 0 leaves the heading with the text read here once; any other id also binds the
  // label under that id.
  FileSetView(FileSetDialog& c, QWidget* parent, int headingId = 0) : DialogView(c, parent) {
    m_layout = new QVBoxLayout(this);
    auto* heading = new QLabel(Text(c.Heading()), this);
    heading->setWordWrap(true);
    if (headingId != 0) BindLabel(headingId, heading);
    m_layout->addWidget(heading);
    m_grid = new QGridLayout;
    m_layout->addLayout(m_grid);
    for (const FileSetDialog::Field& f : c.Fields()) AddRow(f);
    setMinimumWidth(420);
  }

 protected:
  // Appends the buttons below the grid, so each derived constructor calls it exactly once. Rows
  // live in the grid and stay above the buttons in any case, but Qt's default tab order follows
  // creation order, which is why it comes last.
  void Finish(bool okDefault = true) { m_layout->addWidget(MakeOkCancel(true, okDefault)); }
  void AddRow(const FileSetDialog::Field& f) {
    // An empty QGridLayout already counts one row, so the first field lands on row 1 and the next
    // on row 2; row 0 stays empty and takes no space of its own.
    const int row = m_grid->rowCount();
    auto* edit = new QLineEdit(this);
    // The object name carries the control id, so an edit with id 1005 can be found as "edit1005".
    edit->setObjectName(QString("edit%1").arg(f.edit));
    BindEdit(f.edit, edit);
    QPushButton* browse = AddButton(f.browse, "Browse...");
    browse->setObjectName(QString("browse%1").arg(f.browse));
    m_grid->addWidget(new QLabel(f.label, this), row, 0);
    m_grid->addWidget(edit, row, 1);
    m_grid->addWidget(browse, row, 2);
  }

  QVBoxLayout* m_layout = nullptr;
  QGridLayout* m_grid = nullptr;
};

// For controllers whose fields are the whole dialog: nothing is added between the base constructor
// and Finish().
template <class T>
class PlainFileSetView : public FileSetView {
 public:
  PlainFileSetView(T& c, QWidget* parent) : FileSetView(c, parent) { Finish(); }
};

// Passes kPrompt as the heading id, so that the heading is a bound control here and not just fixed
// text.
class ObstacleListView : public FileSetView {
 public:
  ObstacleListView(CEditObstacleListDialog& c, QWidget* parent)
      : FileSetView(c, parent, CEditObstacleListDialog::kPrompt) {
    Finish();
  }
};

// Does not use FileSetView because the rows differ: the mission has no button, and in the second
// row the browse button stands in the label's column.
class OrderPageView : public DialogView {
 public:
  OrderPageView(COrderPageDialog& c, QWidget* parent) : DialogView(c, parent) {
    auto* grid = new QGridLayout(this);
    auto* mission = new QLineEdit(this);
    mission->setObjectName("mission");
    BindEdit(COrderPageDialog::kMission, mission);
    auto* page = new QLineEdit(this);
    page->setObjectName("page");
    BindEdit(COrderPageDialog::kPage, page);
    QPushButton* browse = AddButton(COrderPageDialog::kBrowse, "Orders Page...");
    browse->setObjectName("browse");
    grid->addWidget(new QLabel("Mission", this), 0, 0);
    grid->addWidget(mission, 0, 1);
    grid->addWidget(browse, 1, 0);
    grid->addWidget(page, 1, 1);
    // The template's OK is not the default button.
    grid->addWidget(MakeOkCancel(true, false), 2, 0, 1, 2);
    setMinimumWidth(420);
  }
};

// The two lists are not bound like the edits, so the overrides of FromWidgets and ToWidgets carry
// them by hand. m_units is the same controller the base holds, kept under its own type to reach
// Rows().
class UnitListView : public FileSetView {
 public:
  UnitListView(CEditUnitListDialog& c, QWidget* parent) : FileSetView(c, parent), m_units(c) {
    m_enemy = AddList(CEditUnitListDialog::kEnemyList, "Enemy", CEditUnitListDialog::kEnemyAdd,
                      CEditUnitListDialog::kEnemyDelete);
    m_neutral = AddList(CEditUnitListDialog::kNeutralList, "Neutral", CEditUnitListDialog::kNeutralAdd,
                        CEditUnitListDialog::kNeutralDelete);
    Finish();
  }

 protected:
  // The base call moves the bound edits; the loop then hands over the selected row of each list as
  // text, not as a position.
  void FromWidgets() override {
    FileSetView::FromWidgets();
    // The + 0 makes each id a plain integer, and both pairs then have the one type that the braced
    // list needs.
    for (auto [id, list] : {std::pair{CEditUnitListDialog::kEnemyList + 0, m_enemy},
                            std::pair{CEditUnitListDialog::kNeutralList + 0, m_neutral}}) {
      // Qt can have a current item that is not selected, for instance after a mere focus change,
      // so both are tested. Without a selection the controller gets an empty string.
      QListWidgetItem* item = list->currentItem();
      m_units.SetControlText(id, item && item->isSelected() ? Bytes(item->text()) : std::string());
    }
  }
  void ToWidgets() override {
    FileSetView::ToWidgets();
    for (auto [id, list] : {std::pair{CEditUnitListDialog::kEnemyList + 0, m_enemy},
                            std::pair{CEditUnitListDialog::kNeutralList + 0, m_neutral}}) {
      // Refilled from scratch, which also drops the selection: until the user picks a row again,
      // FromWidgets reports an empty string for this list.
      list->clear();
      for (const std::string& row : m_units.Rows(id)) list->addItem(Text(row));
    }
  }

 private:
  // Uses the same three columns as AddRow, with the two buttons stacked in the third. The row is
  // again taken from rowCount(), so the lists come below the fields in the order of the calls.
  QListWidget* AddList(int id, const char* label, int add, int remove) {
    const int row = m_grid->rowCount();
    auto* list = new QListWidget(this);
    list->setObjectName(QString("list%1").arg(id));
    list->setMaximumHeight(90);
    QPushButton* addButton = AddButton(add, "Add...");
    addButton->setObjectName(QString("add%1").arg(add));
    QPushButton* deleteButton = AddButton(remove, "Delete...");
    deleteButton->setObjectName(QString("delete%1").arg(remove));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    m_grid->addWidget(new QLabel(label, this), row, 0);
    m_grid->addWidget(list, row, 1);
    m_grid->addLayout(buttons, row, 2);
    return list;
  }

  CEditUnitListDialog& m_units;
  QListWidget* m_enemy = nullptr;
  QListWidget* m_neutral = nullptr;
};

}  // namespace

// Ties each controller type to the view that shows it. The constructor of a view takes its own
// controller type, so the two arguments of a line have to match.
void RegisterFileSetDialogViews(DialogViews& views) {
  views.Register<CEditGameMapDialog, PlainFileSetView<CEditGameMapDialog>>();
  views.Register<CEditDatabaseDialog, PlainFileSetView<CEditDatabaseDialog>>();
  views.Register<CEditObstacleListDialog, ObstacleListView>();
  views.Register<CEditOpordDialog, PlainFileSetView<CEditOpordDialog>>();
  views.Register<COrderPageDialog, OrderPageView>();
  views.Register<CEditUnitListDialog, UnitListView>();
}

}  // namespace qor
