// The map view's window as an input test needs it when the window's answers
// do not matter: nothing shown, the toolbar sets it was told kept.
#pragma once

#include <string>
#include <vector>

#include "builder/view/builder_input.h"

namespace qor::testing {

class QuietInputHost : public BuilderInputHost {
 public:
  void RefreshView() override {}
  void SetToolBarMode(int mode) override { toolBar.push_back(mode); }
  void SetStatusText(const std::string&) override {}
  int TrackMenu(const PopupMenu&, int, int) override { return 0; }
  void RunCommand(int) override {}
  void Scroll(ViewKey) override {}
  bool CenterOnMapPoint(float, float) override { return true; }
  Echelons GetEchelons() const override { return {}; }

  std::vector<int> toolBar;
};

}  // namespace qor::testing
