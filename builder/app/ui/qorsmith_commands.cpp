// The application's commands: File New, Open, Save, Save As, the recent
// files, Print and Exit, and Help > About, then the document's, the clock's
// and the view's. A command is enabled once its handler is here.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "builder/app/builder_commands.h"
#include "builder/app/qorsmith_doc.h"
#include "builder/app/ui/builder_menus.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"
#include "builder/app/ui/qorsmith_doc_menu.h"
#include "builder/view/ui/qorsmith_view.h"

using qor::CommandTable;

void CQorsmithApp::RegisterCommands() {
  CommandTable& commands = m_frame->Commands();
  commands.SetHandler(qor::bid::kFileNew, [this] { DoFileNew(); });
  commands.SetHandler(qor::bid::kFileOpen, [this] { DoFileOpen(); });
  // The scenario's Save and Save As: every present component's files, then
  // the scenario file.
  commands.SetHandler(qor::bid::kFileSave, [this] {
    BuilderDocument().DoFileSave();
    SetCaption();
  });
  commands.SetHandler(qor::bid::kFileSaveAs, [this] {
    BuilderDocument().DoSaveAs();
    SetCaption();
  });
  commands.SetHandler(qor::bid::kAppExit, [this] {
    if (m_frame) m_frame->close();
  });
  commands.SetHandler(qor::bid::kAppAbout, [this] { OnAbout(); });
  commands.SetHandler(qor::bid::kFilePrint, [this] { OnFilePrint(); });
  for (int i = 0; i < 4; ++i) {
    commands.SetHandler(
        qor::bid::kFileMru1 + i,
        [this, i] {
          const std::vector<std::string> files = RecentFiles();
          if (static_cast<size_t>(i) < files.size()) OpenDocumentFile(files[i]);
        },
        [this, i]() -> CommandTable::State {
          return {static_cast<size_t>(i) < RecentFiles().size(), false};
        });
  }
  RefreshRecentFileMenu();
  // The document's menus, the clock's commands and the view's own.
  qor::RegisterDocumentCommands(commands, *this);
  qor::RegisterClockCommands(commands, *this);
  if (m_frame->MapView()) m_frame->MapView()->RegisterViewCommands(commands);
  if (m_frame->MapView()) m_frame->MapView()->RegisterPathCommands(commands);
  if (m_frame->MapView()) m_frame->MapView()->RegisterObstacleCommands(commands);
  if (m_frame->MapView()) m_frame->MapView()->RegisterOverlayCommands(commands);
  if (m_frame->MapView()) m_frame->MapView()->RegisterImportCommands(commands);
  if (m_frame->MapView()) m_frame->MapView()->RegisterUnitMenuCommands(commands);
  if (m_frame->MapView()) m_frame->MapView()->RegisterContextMenuCommands(commands);
}

void CQorsmithApp::RefreshRecentFileMenu() {
  if (!m_frame) return;
  QStringList names;
  for (const std::string& file : RecentFiles()) names << QFileInfo(QString::fromStdString(file)).fileName();
  qor::SetBuilderRecentFiles(m_frame->Commands(), names);
}

void CQorsmithApp::OnFilePrint() {
  QWidget* view = ViewWidget();
  if (!view) return;
  // The view's current frame, scaled to fit one page.
  const QPixmap frame = view->grab();
  QPrinter pdf;
  QPrinter* target = &pdf;
  if (!m_printFile.empty()) {
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString(m_printFile.string()));
  } else if (m_options.scriptedAnswers) {
    return;
  } else {
    // The printer Print Setup chose.
    target = &SetUpPrinter();
    QPrintDialog dialog(target, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return;
  }
  QPrinter& printer = *target;
  QPainter painter;
  if (!painter.begin(&printer)) {
    MessageBox("The printer cannot be opened.", "Error!", qor::MsgButtons::Ok, qor::MsgIcon::Error);
    return;
  }
  const QRect page = painter.viewport();
  QSize size = frame.size();
  size.scale(page.size(), Qt::KeepAspectRatio);
  painter.setViewport(page.x(), page.y(), size.width(), size.height());
  painter.setWindow(frame.rect());
  painter.drawPixmap(0, 0, frame);
  painter.end();
}
