#pragma once

#include <QString>
#include <filesystem>
#include <vector>

namespace qor {

// A toolbar strip's file and the texts of its buttons' commands, in order.
struct ToolbarStrip {
  const char* file;
  std::vector<QString> commands;
};

// Plain interface bitmaps for a data folder that has none: the toolbar
// strips (one 16 x 15 picture per button, labelled with the command's
// initials) and the seven illumination icons, under the names "setup.txt"
// gives by default. Existing files are left alone; the names of the files
// written.
std::vector<std::filesystem::path> WriteInterfaceBitmaps(const std::filesystem::path& dataFolder,
                                                         const std::vector<ToolbarStrip>& strips);

// A title picture: its file and the text it shows.
struct TitlePicture {
  const char* file;
  QString text;
};
// Plain title pictures (the text on a dark band) for a data folder that has
// none; existing files are left alone. The names of the files written.
std::vector<std::filesystem::path> WriteTitlePictures(const std::filesystem::path& dataFolder,
                                                      const std::vector<TitlePicture>& titles);

}  // namespace qor
