#pragma once

#include <QWidget>
#include <map>
#include <memory>

class CUOrdAIOrderDataPage;
class QLabel;

namespace qor {

// The dialog of one AI order data page inside the data sheet: the page's
// explanation at the left (static 1445) and its kind's controls, exchanged
// with the page's values.
class DataPageWidget : public QWidget {
 public:
  DataPageWidget(CUOrdAIOrderDataPage* page, QWidget* parent);
  ~DataPageWidget() override;

  // The page's initialisation: its values into the controls, after the
  // kind's own preparation.
  virtual void OnInitDialog() { ToControls(); }
  // The page's values into the controls.
  virtual void ToControls() = 0;
  // The controls into the page's values; false when a value is refused
  // (the player has been told why).
  virtual bool FromControls() = 0;

  CUOrdAIOrderDataPage* Page() const { return m_page; }
  // A control by its dialog id (1445 the explanation); null when the kind
  // has none of that id.
  QWidget* Control(int id) const;

 protected:
  template <class W>
  W* Add(int id, W* widget) {
    m_controls[id] = widget;
    return widget;
  }
  void ShowExplanation();

  CUOrdAIOrderDataPage* m_page;  // owned by the sheet
  QLabel* m_explanation;
  QWidget* m_body;  // where the kind lays out its controls
  std::map<int, QWidget*> m_controls;
};

// The widget of the page's kind.
std::unique_ptr<DataPageWidget> MakeDataPageWidget(CUOrdAIOrderDataPage* page, QWidget* parent);

}  // namespace qor
