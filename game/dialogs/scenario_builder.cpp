/*
 * Launches the separate scenario builder program and reports a failure to the player.
 */
#include "game/dialogs/scenario_builder.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include "game/app/qor_app.h"

namespace qor {

bool StartScenarioBuilder(QorApp& app) {
  app.GetFolders().SetCurrentToBase();
  const std::filesystem::path program = app.ProgramFolder() / "qorsmith";
  const QString path = QFile::decodeName(QByteArray::fromStdString(program.string()));
  const QFileInfo info(path);
  // The program by its absolute path, with no shell between.
  bool started = false;
  // A missing or non-executable file skips the launch and ends in the same message as a failed
  // start.
  if (info.isFile() && info.isExecutable()) {
    const QString base = QFile::decodeName(QByteArray::fromStdString(app.GetFolders().Base().string()));
    // Detached, so the builder keeps running after the game exits; the base folder is its working
    // directory.
    started = QProcess::startDetached(path, QStringList(), base);
  }
  // Done on success and failure alike, before the message is shown.
  app.GetFolders().SetCurrentToData();
  if (!started) {
    app.MessageBox(
        "The scenario builder (qorsmith) is not installed in " + program.parent_path().string() + ".",
        "Scenario Builder", MsgButtons::Ok, MsgIcon::Information);
  }
  return started;
}

}  // namespace qor
