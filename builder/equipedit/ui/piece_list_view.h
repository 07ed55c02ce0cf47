#pragma once

#include <QImage>

#include "gui/dialog_view.h"
#include "model/equipment/piece_list_dialog.h"

class QLineEdit;
class QWidget;

namespace qor {

// The piece list dialog: the picture at the top left with the current frame
// outlined in green, the frame's name and Back and Next below it. The
// picture is drawn through the drawing layer once a frame changes.
class PieceListView : public DialogView {
 public:
  PieceListView(CPieceListDialog& c, QWidget* parent);

  // The picture as last drawn, outline included.
  const QImage& Picture() const { return m_picture; }
  // Where the picture sits in the dialog.
  QWidget* PictureArea() const { return m_area; }

 protected:
  void ToWidgets() override;

 private:
  void Redraw();
  void Clicked(int x, int y);

  CPieceListDialog& m_dialog;
  QWidget* m_area = nullptr;
  QImage m_picture;
};

}  // namespace qor
