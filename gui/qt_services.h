#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/app_services.h"

class QString;
class QWidget;

namespace qor {

// The Qt forms of the application services both programs answer alike.

// A message text shown in a window: Windows line ends become plain ones.
QString MessageText(const std::string& bytes);

// The question as a message box over `parent`, titled `title`; Windows line
// ends are shown as plain ones. Closing a Yes/No box answers No.
MsgResult ShowMessageBox(QWidget* parent, const std::string& text, const std::string& title,
                         MsgButtons buttons, MsgIcon icon);

// The desktop's open or save dialog for `request`, starting in `folder` (at
// the initial name when it is not a pattern); a saved name without an
// extension takes the default one. False on Cancel.
bool RunFileDialog(QWidget* parent, const FileDialogRequest& request, const std::filesystem::path& folder,
                   std::string& path);

// The recent-file list (4, newest first) kept in the settings store under
// the program's name.
void AddToRecentFiles(const char* program, const std::string& path);
std::vector<std::string> RecentFiles(const char* program);

}  // namespace qor
