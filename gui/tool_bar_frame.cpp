/*
 * Builds a main window's toolbar from a list of command identifiers and passes close requests and
 * dropped files on to the derived window's virtual methods. The toolbar must be made before it is
 * filled, and the picture strip must be loaded before a fill that wants images. ToolbarSizes
 * derives the image and button sizes that such a fill takes.
 */
#include "gui/tool_bar_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "common/app_services.h"
#include "gui/frame_bitmaps.h"

namespace qor {

ToolBarFrame::ToolBarFrame() : m_commands(this) {}

ToolBarFrame::~ToolBarFrame() = default;

void ToolBarFrame::closeEvent(QCloseEvent* event) {
  if (OnCloseRequested()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void ToolBarFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers no drop unless the drag is accepted here; dropEvent then sorts out URLs that are
  // not local files.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void ToolBarFrame::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  // Only the first URL counts, even when several files are dropped together.
  if (urls.isEmpty() || !urls.front().isLocalFile()) return;
  event->acceptProposedAction();
  OnFileDropped(urls.front().toLocalFile().toStdString());
}

bool ToolBarFrame::ToolbarSizes(QSize strip, const std::vector<int>& buttons, QSize* button, QSize* image) {
  int n = 0;
  for (int id : buttons) n += id != 0;
  if (strip.width() <= 0 || strip.height() <= 0 || n == 0) return false;
  // Separators take no part in the division. A 160 by 15 strip with the set {5, 0, 6} has two
  // buttons, giving images of 80 by 15 and buttons of 87 by 21.
  const QSize img(strip.width() / n, strip.height());
  if (image) *image = img;
  if (button) *button = img + QSize(7, 6);
  return true;
}

bool ToolBarFrame::LoadToolbarPicture(const std::string& settingKey) {
  m_bitmap = ReadDataBitmap(App().GetSettings().GetString(settingKey));
  m_bitmapSize = m_bitmap.isNull() ? QSize(-99, -99) : m_bitmap.size();
  return !m_bitmap.isNull();
}

void ToolBarFrame::MakeToolBar() {
  m_toolBar = addToolBar("Toolbar");
  m_toolBar->setObjectName("toolbar");
  m_toolBar->setMovable(false);
  m_toolBar->setFloatable(false);
  m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void ToolBarFrame::FillToolBar(const std::vector<int>& buttons, int mode, QSize button, QSize image,
                               bool withImages) {
  m_buttonSize = button;
  m_imageSize = image;
  m_mode = mode;
  m_toolBar->clear();
  m_toolBar->setIconSize(m_imageSize);
  int index = 0;
  for (int id : buttons) {
    if (id == 0) {
      m_toolBar->addSeparator();
      continue;
    }
    QAction* action = m_commands.Action(id);
    action->setIconVisibleInMenu(false);
    if (withImages) {
      action->setIcon(QIcon(QPixmap::fromImage(
          m_bitmap.copy(index * m_imageSize.width(), 0, m_imageSize.width(), m_imageSize.height()))));
    } else {
      // Clears a picture the action may still carry from an earlier fill.
      action->setIcon(QIcon());
    }
    // Separators skip this step, so the strip needs no gap for them: with 16-pixel images the
    // second button is cut at x = 16 even after a separator.
    ++index;
    m_toolBar->addAction(action);
    // The button widget exists only once the action has been added.
    if (QWidget* w = m_toolBar->widgetForAction(action)) w->setFixedSize(m_buttonSize);
  }
}

void ToolBarFrame::DropToolBarImages() {
  if (!m_toolBar) return;
  for (QAction* a : m_toolBar->actions()) a->setIcon(QIcon());
}

void ToolBarFrame::MakeStatusBar(bool clockPanes, const StatusPaneIds& ids) {
  m_statusBar = new CGameStatusBar(clockPanes, ids, this);
  setStatusBar(m_statusBar);
}

void ToolBarFrame::SetStatusTips(const std::vector<int>& buttons) {
  for (int id : buttons) {
    // The tip is the command's text without its mnemonic mark and shortcut: "&Open\tCtrl+O"
    // becomes "Open".
    if (id)
      m_commands.Action(id)->setStatusTip(m_commands.Action(id)->text().remove('&').section('\t', 0, 0));
  }
}

}  // namespace qor
