/*
 * Draws the piece picture off screen with the current frame outlined and shows it above the name
 * edit and the Back and Next buttons. ToWidgets leads to Redraw, which asks the controller for the
 * size, the picture and the frame and leaves the result in m_picture; FramePicture holds a
 * reference to that image and paints it. A left click travels the other way, through Clicked to
 * the controller's Click.
 */
#include "builder/equipedit/ui/piece_list_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "display/bitmap_image.h"
#include "display/dc.h"
#include "display/gdi_objects.h"

namespace qor {

namespace {

// The picture's place in the dialog: paints the view's image, hands left
// clicks to the view.
class FramePicture : public QWidget {
 public:
  FramePicture(const QImage& image, std::function<void(int, int)> click, QWidget* parent)
      : QWidget(parent), m_image(image), m_click(std::move(click)) {
    setObjectName("picture");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton)
      m_click(event->position().toPoint().x(), event->position().toPoint().y());
  }

 private:
  const QImage& m_image;
  std::function<void(int, int)> m_click;
};

}  // namespace

PieceListView::PieceListView(CPieceListDialog& c, QWidget* parent) : DialogView(c, parent), m_dialog(c) {
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_area = new FramePicture(
      m_picture, [this](int x, int y) { Clicked(x, y); }, this);
  layout->addWidget(m_area, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(AddEdit(CPieceListDialog::kName, "name"));
  auto* row = new QHBoxLayout;
  QPushButton* back = AddButton(CPieceListDialog::kBack, "<-- Back");
  back->setObjectName("back");
  QPushButton* next = AddButton(CPieceListDialog::kNext, "Next -->");
  next->setObjectName("next");
  row->addWidget(back);
  row->addWidget(next);
  layout->addLayout(row);
  layout->addWidget(MakeOkCancel());
}

void PieceListView::ToWidgets() {
  DialogView::ToWidgets();
  Redraw();
}

void PieceListView::Clicked(int x, int y) {
  Act([&] { m_dialog.Click(x, y); });
}

void PieceListView::Redraw() {
  const int width = m_dialog.PictureWidth();
  const int height = m_dialog.PictureHeight();
  m_area->setFixedSize(width, height);
  // With no picture the image becomes null, so nothing is painted and no bitmap of zero or
  // negative size is asked for.
  if (width <= 0 || height <= 0) {
    m_picture = QImage();
    return;
  }
  // The picture into a memory context, the frame outlined over it.
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&memory, width, height);
  memory.SelectObject(&bitmap);
  m_dialog.Picture().Draw(&memory, 0, 0);
  const uint32_t c = CPieceListDialog::kOutlineColour;
  // The colour is packed as 0xRRGGBB, so 0x00FF00 would unpack to RGB(0, 255, 0).
  CPen pen(PS_SOLID, 0, RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
  CPen* oldPen = memory.SelectObject(&pen);
  // Rectangle fills its inside with the selected brush; the hollow one leaves the picture visible
  // within the outline.
  CGdiObject* oldBrush = memory.SelectStockObject(HOLLOW_BRUSH);
  memory.Rectangle(m_dialog.FrameRect());
  // The pen is destroyed before the memory context at the end of this function, so it must not
  // stay selected.
  memory.SelectObject(oldPen);
  memory.SelectObject(oldBrush);

  const BitmapImage* image = bitmap.GetImage();
  m_picture = QImage(width, height, QImage::Format_RGB32);
  for (int y = 0; image && y < height && y < image->Height(); ++y) {
    auto* line = reinterpret_cast<uint32_t*>(m_picture.scanLine(y));
    // Format_RGB32 expects the top byte to be 0xFF: a pixel 0x00123456 is stored as 0xFF123456.
    for (int x = 0; x < width && x < image->Width(); ++x) line[x] = image->Row(y)[x] | 0xFF000000u;
  }
  m_area->update();
}

}  // namespace qor
