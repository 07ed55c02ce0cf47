// The game's view of a scenario at its start, as a picture: the real `qor`
// program started on the scenario (its own command line), offscreen, with
// its main window kept as a PNG once start-up is done and the first frame
// drawn; then the program ends. The builder's end-to-end test starts it on
// the scenario it saved (the builder's tests may not link the game):
//
//   qor_scenario_frame <base folder> <scenario file> <picture file>
//
// Ends 0 with the picture written, 1 when it could not be written, 1 (the
// reason on the standard error) when the program did not start.
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "game/app/game_program.h"
#include "game/app/qor_app.h"
#include "game/frame/main_frame.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: qor_scenario_frame <base folder> <scenario file> <picture file>\n";
    return 1;
  }
  std::error_code ec;
  std::filesystem::current_path(argv[1], ec);
  if (ec) {
    std::cerr << "no base folder " << argv[1] << "\n";
    return 1;
  }
  const std::string picture = argv[3];
  static char name[] = "qor";
  char* args[] = {name, argv[2], nullptr};
  int count = 2;
  bool written = false;
  const int code = qor::RunGameProgram(count, args, [&](qor::QorApp& app) {
    // After the queued start-up work and the first frames, whatever window
    // is up then.
    QTimer::singleShot(1500, qApp, [&app, &picture, &written] {
      if (QWidget* frame = app.MainFrame())
        written = frame->grab().toImage().save(QString::fromStdString(picture));
      // Ended here, without winding the game down (its threads and windows
      // take their time): the picture is all this program is for.
      std::cout.flush();
      std::_Exit(written ? 0 : 1);
    });
  });
  if (!written) {
    std::cerr << "no picture written (the program ended with " << code << ")\n";
    return 1;
  }
  return 0;
}
