#pragma once

#include <string>

#include "common/dialogs/dialog_controller.h"

// Change Tile Size: the tile width, height and count a tile sheet is loaded
// with. The caller presets the numbers (and the pixel labels) and reads
// them after OK.
class CTileSizeDialog : public qor::DialogController {
 public:
  enum : int {
    kWidth = 1015,
    kHeight = 1016,
    kCount = 1013,
    kWidthLabel = 1109,
    kHeightLabel = 1110,
    kCountLabel = 1111,
  };
  static constexpr int kMaximum = 32768;

  std::string Caption() const override { return "Change Tile Size"; }

  int m_count = 0;
  int m_width = 0;
  int m_height = 0;
  bool m_pixelLabels = false;

 protected:
  void DoDataExchange(qor::DataExchange& dx) override;
  void OnInitDialog() override;
};
