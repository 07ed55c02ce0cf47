// The application's commands: File New, Open, the recent files, Print and
// Exit, and Help > About. A command is enabled once its handler is here.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "builder/app/builder_commands.h"
#include "builder/app/ui/main_frame.h"
#include "builder/app/ui/qorsmith_app.h"

using qor::CommandTable;

void CQorsmithApp::RegisterCommands() {
  CommandTable& commands = m_frame->Commands();
  commands.SetHandler(qor::bid::kFileNew, [this] { DoFileNew(); });
  commands.SetHandler(qor::bid::kFileOpen, [this] { DoFileOpen(); });
  commands.SetHandler(qor::bid::kAppExit, [this] {
    if (m_frame) m_frame->close();
  });
  commands.SetHandler(qor::bid::kAppAbout, [this] { OnAbout(); });
  commands.SetHandler(qor::bid::kFilePrint, [this] { OnFilePrint(); });
  for (int i = 0; i < 4; ++i) {
    const int id = qor::bid::kFileMru1 + i;
    commands.SetHandler(
        id,
        [this, i] {
          const std::vector<std::string> files = RecentFiles();
          if (static_cast<size_t>(i) < files.size()) OpenDocumentFile(files[i]);
        },
        [this, i, id]() -> CommandTable::State {
          // The entry shows its file's name, and stands only while it has one.
          const std::vector<std::string> files = RecentFiles();
          QAction* action = m_frame->Commands().Action(id);
          const bool has = static_cast<size_t>(i) < files.size();
          action->setVisible(has || i == 0);
          action->setText(
              has ? QString("&%1 %2").arg(i + 1).arg(QFileInfo(QString::fromStdString(files[i])).fileName())
                  : QString("Recent File"));
          return {has, false};
        });
  }
}

void CQorsmithApp::OnFilePrint() {
  QWidget* view = ViewWidget();
  if (!view) return;
  // The view's current frame, scaled to fit one page.
  const QPixmap frame = view->grab();
  QPrinter printer;
  if (!m_options.scriptedAnswers) {
    QPrintDialog dialog(&printer, DialogParent());
    if (dialog.exec() != QDialog::Accepted) return;
  }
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
