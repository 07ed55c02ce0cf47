// The import's two dialogs answered on the fake application: dialog 102
// with the control texts a test sets, then the region chooser either
// cancelled or clicked and confirmed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "builder/mapedit/map_production_dialog.h"
#include "builder/mapedit/region_chooser_dialog.h"
#include "common/testing/fake_app.h"

namespace qor::testing {

class ImportScript {
 public:
  // Queues the answers of one import. Each answer acts on whichever of
  // the two dialogs it meets, so an answer left over by a refused dialog
  // 102 serves the next import.
  void Queue(FakeApp& app) {
    auto answer = [this](DialogController& dialog) {
      if (auto* chooser = dynamic_cast<CRegionChooserDialog*>(&dialog)) {
        ++chooserShown;
        if (cancelChooser) return;
        if (click) chooser->Click(click->first, click->second);
        chooser->PressOK();
        return;
      }
      if (dynamic_cast<CMapProductionDialog*>(&dialog) == nullptr) return;
      ++productionShown;
      presetLongitude = dialog.ControlText(CMapProductionDialog::kLongitude);
      presetLatitude = dialog.ControlText(CMapProductionDialog::kLatitude);
      if (!accept) return;
      if (edit) edit(dialog);
      if (!dialog.PressOK()) failedControl = dialog.FailedControl();
    };
    app.AnswerDialogs({answer, answer});
  }

  bool accept = true;
  // Sets control texts of dialog 102 (SetControlText) before OK.
  std::function<void(DialogController&)> edit;
  bool cancelChooser = true;
  std::optional<std::pair<int, int>> click;
  int failedControl = 0;
  int productionShown = 0;
  int chooserShown = 0;
  std::string presetLongitude;
  std::string presetLatitude;
};

}  // namespace qor::testing
