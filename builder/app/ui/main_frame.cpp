/*
 * Builds the builder's main window and changes its menu bar and toolbar to suit the mode. Create
 * comes first: it makes the toolbar, status bar, map view and full menu that the later calls
 * refill. A toolbar switch loads the strip, measures button and image sizes on it, then fills the
 * bar. Closing and dropped files are passed on to the application.
 */
#include "builder/app/ui/main_frame.h"

#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

#include "builder/app/builder_commands.h"
#include "builder/app/toolbar_sets.h"
#include "builder/app/ui/builder_menus.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/view/ui/qorsmith_view.h"
#include "common/app_services.h"

namespace qor {

StatusPaneIds BuilderStatusPaneIds() {
  StatusPaneIds ids;
  ids.message = 0;
  ids.caps = 59137;
  ids.num = 59138;
  ids.scroll = 59139;
  ids.light = 59143;
  ids.elapsed = 59144;
  ids.gameTime = 59145;
  ids.weather = 59146;
  return ids;
}

QIcon VantageSuiteIcon() {
  // A terrain-green tile with a contour line: drawn here, as the builder
  // ships no icon files.
  QPixmap pixmap(16, 16);
  pixmap.fill(QColor(82, 110, 40));
  QPainter painter(&pixmap);
  painter.setPen(QPen(QColor(214, 198, 120), 2));
  // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half turn from three o'clock:
  // the upper half of the ellipse.
  painter.drawArc(QRect(2, 4, 12, 14), 0, 180 * 16);
  // Painting has to end before the icon takes the pixmap.
  painter.end();
  QIcon icon(pixmap);
  return icon;
}

}  // namespace qor

CMainFrame::CMainFrame(CQorsmithApp& app) : m_app(app) { setAcceptDrops(true); }

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create() {
  MakeToolBar();
  // The frame is made before the mode is known: the base set of mode 0.
  const std::vector<int>& base = *qor::BuilderButtonSet(qor::kBuilderToolBarBase, false);
  QSize button;
  QSize image;
  const bool pictures = LoadToolbarPicture(qor::BuilderToolBarSetting(qor::kBuilderToolBarBase, false)) &&
                        qor::ToolBarFrame::ToolbarSizes(PictureSize(), base, &button, &image);
  if (!pictures) {
    // Plain buttons of the usual size in place of the pictures.
    image = QSize(16, 15);
    // 16 x 15 plus 7 x 6 makes a 23 x 21 button.
    button = image + QSize(7, 6);
  }
  FillToolBar(base, qor::kBuilderToolBarBase, button, image, pictures);
  // Tips for the sets of every mode are given here, as SetToolBarMode gives none itself.
  for (int mode : qor::BuilderToolBarModes()) SetStatusTips(*qor::BuilderButtonSet(mode, false));
  SetStatusTips(*qor::BuilderButtonSet(qor::kBuilderToolBarBase, true));
  MakeStatusBar(qor::App().GetSettings().GetBool("[no clock dialog]"), qor::BuilderStatusPaneIds());
  m_mapView = new CQorsmithView(this);
  m_mapView->setObjectName("view");
  m_view = m_mapView;
  setCentralWidget(m_view);
  InstallModeMenu(static_cast<int>(qor::BuilderMenuId::Full));
  // Accelerator table 128 serves every mode.
  qor::InstallBuilderAccelerators(this, Commands());
  return true;
}

void CMainFrame::InstallModeMenu(int menuId) {
  m_menuId = menuId;
  qor::InstallBuilderMenu(menuBar(), Commands(), menuId);
}

bool CMainFrame::ComputeToolbarSizes(int mode, QSize* button, QSize* image) const {
  const std::vector<int>* set = qor::BuilderButtonSet(mode, m_app.IsVantageMode());
  if (set == nullptr) return false;
  return ToolbarSizes(PictureSize(), *set, button, image);
}

bool CMainFrame::SetToolBarMode(int mode) {
  if (!ToolBar()) return false;
  const bool vantage = m_app.IsVantageMode();
  const std::vector<int>* set = qor::BuilderButtonSet(mode, vantage);
  if (set == nullptr) return false;
  QSize button;
  QSize image;
  // The load comes before the sizes because ComputeToolbarSizes measures the picture loaded last.
  if (!LoadToolbarPicture(qor::BuilderToolBarSetting(mode, vantage))) return false;
  if (!ComputeToolbarSizes(mode, &button, &image)) return false;
  FillToolBar(*set, mode, button, image, true);
  return true;
}

// A false from the document's SaveModified comes back here before the clock is stopped.
bool CMainFrame::OnCloseRequested() { return m_app.OnFrameClose(); }

// OpenDocumentFile calls SaveModified first; a false there keeps the current document.
void CMainFrame::OnFileDropped(const std::string& path) { m_app.OpenDocumentFile(path); }
