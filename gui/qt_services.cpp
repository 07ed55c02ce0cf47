/*
 * Provides message boxes, file dialogs and the recent-files list through Qt. Requests come in as
 * the program's own enums and strings, are translated to Qt's, and the answers are translated
 * back. The recent list lives in QSettings and is read and rewritten whole on each addition.
 */
#include "gui/qt_services.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <algorithm>

#include "common/ui/qt_text.h"

namespace qor {

QString MessageText(const std::string& bytes) { return Text(bytes).remove(QChar('\r')); }

MsgResult ShowMessageBox(QWidget* parent, const std::string& text, const std::string& title,
                         MsgButtons buttons, MsgIcon icon) {
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  switch (icon) {
    case MsgIcon::Error: qicon = QMessageBox::Critical; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Question: qicon = QMessageBox::Question; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::None: break;
  }
  QMessageBox::StandardButtons qbuttons = QMessageBox::Ok;
  switch (buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::OkCancel: qbuttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: qbuttons = QMessageBox::Yes | QMessageBox::No; break;
    case MsgButtons::YesNoCancel: qbuttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
  }
  QMessageBox box(qicon, MessageText(title), MessageText(text), qbuttons, parent);
  switch (box.exec()) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    // Any other result becomes No for a Yes/No box, which has no Ok to answer with, and Ok for the
    // rest, the Ok button included.
    default: return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
  }
}

bool RunFileDialog(QWidget* parent, const FileDialogRequest& request, const std::filesystem::path& folder,
                   std::string& path) {
  QString filter = QString::fromStdString(request.filter);
  // A filter in the "Name (*.htm)|*.htm|...||" form shows its names.
  if (filter.contains('|')) {
    const QStringList parts = filter.split('|', Qt::SkipEmptyParts);
    QStringList shown;
    // Names and patterns alternate, so every second part is taken: "Pages (*.htm)|*.htm|All
    // (*.*)|*.*||" becomes "Pages (*.htm);;All (*.*)".
    for (qsizetype i = 0; i < parts.size(); i += 2) shown << parts[i];
    filter = shown.join(";;");
  }
  if (filter.isEmpty() && !request.defaultExt.empty())
    filter = QString("*.%1 (*.%1)").arg(QString::fromStdString(request.defaultExt));
  const QString startFolder = QString::fromStdString(folder.string());
  QString start = startFolder;
  // An initial name with a star is a pattern rather than a file, so the dialog then starts in the
  // bare folder.
  if (!request.initialName.empty() && request.initialName.find('*') == std::string::npos)
    start = startFolder + "/" + QString::fromStdString(request.initialName);
  const QString title = QString::fromStdString(request.title);
  QString chosen = request.open ? QFileDialog::getOpenFileName(parent, title, start, filter)
                                : QFileDialog::getSaveFileName(parent, title, start, filter);
  // On cancel the caller's path stays as it was.
  if (chosen.isEmpty()) return false;
  // Only a name to save under is completed: "map1" with the extension "htm" becomes "map1.htm",
  // while "map.v2" already has a suffix and is kept.
  if (!request.open && !request.defaultExt.empty() && QFileInfo(chosen).suffix().isEmpty())
    chosen += "." + QString::fromStdString(request.defaultExt);
  path = chosen.toStdString();
  return true;
}

void AddToRecentFiles(const char* program, const std::string& path) {
  std::vector<std::string> files = RecentFiles(program);
  // Taking out an earlier entry first keeps the list free of duplicates: adding c to a, b, c, d
  // gives c, a, b, d, and adding e to a, b, c, d drops d.
  files.erase(std::remove(files.begin(), files.end(), path), files.end());
  files.insert(files.begin(), path);
  if (files.size() > 4) files.resize(4);
  QSettings store("Local AppWizard-Generated Applications", program);
  store.beginGroup("Recent File List");
  store.remove("");
  for (size_t i = 0; i < files.size(); ++i)
    store.setValue(QString("File%1").arg(i + 1), QString::fromStdString(files[i]));
  store.endGroup();
}

std::vector<std::string> RecentFiles(const char* program) {
  QSettings store("Local AppWizard-Generated Applications", program);
  std::vector<std::string> files;
  store.beginGroup("Recent File List");
  // Newest first, as AddToRecentFiles numbers them from File1. Empty slots are skipped, so the
  // list can be shorter than four.
  for (int i = 1; i <= 4; ++i) {
    const QString f = store.value(QString("File%1").arg(i)).toString();
    if (!f.isEmpty()) files.push_back(f.toStdString());
  }
  return files;
}

}  // namespace qor
