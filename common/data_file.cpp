#include "common/data_file.h"

#include "common/app_services.h"
#include "common/folders.h"

namespace qor {

bool ChooseDataFile(std::string& name, const std::string& ext,
                    const std::function<bool(const std::string& stored)>& tryName,
                    const std::string& filter) {
  Folders& folders = App().GetFolders();
  folders.SetCurrentToData();
  if (tryName(name)) return true;

  FileDialogRequest request;
  request.open = true;
  request.defaultExt = ext;
  request.initialName = "*." + ext;
  request.filter = filter.empty() ? "*." + ext : filter;
  // The builder's dialog opens in the data folder by naming it.
  if (App().IsBuilder()) request.initialName = (folders.Data() / request.initialName).string();
  for (;;) {
    std::string chosen;
    if (!App().FileDialog(request, chosen)) return false;
    folders.SetCurrentToData();
    std::optional<std::string> stored = folders.NameInData(chosen);
    if (!stored) {
      AfxMessageBox("Data files must be chosen inside the data folder:\n" + folders.Data().string() +
                        "\nCopy the file there and choose it again.",
                    "Error!", MsgButtons::Ok, MsgIcon::Error);
      continue;
    }
    if (tryName(*stored)) {
      name = *stored;
      return true;
    }
    folders.SetCurrentToData();
  }
}

}  // namespace qor
