#pragma once

#include <cstdint>
#include <vector>

#include "common/dialogs/dialog_controller.h"
#include "display/gdi_types.h"

// The region chooser: a 300 x 300 overview of the elevation data (12
// arc-seconds a pixel) with the outline of the map to make, moved by a left
// click. The caller sets the members and draws the overview before it runs
// the dialog; the view paints Overview() and the outline and passes clicks.
// OK takes the outline's corner.
class CRegionChooserDialog : public qor::DialogController {
 public:
  static constexpr int kSide = 300;

  std::string Caption() const override { return std::string(); }

  // The data (1201 x 1201 posts, column by column from the west, each from
  // the south) and its corner and range.
  const int16_t* m_data = nullptr;
  int m_dataLongitude = 0;
  int m_dataLatitude = 0;
  int m_minimum = 0;
  int m_maximum = 0;
  float m_alpha = 0.0f;  // mils
  float m_metresPerSecond = 25.0f;
  int m_width = 0;  // map, 10 m units
  int m_height = 0;
  // The chosen corner, in and out (kept on Cancel).
  int m_latitude = 0;
  int m_longitude = 0;

  // The outline from the corner, then the overview behind the Please Wait
  // window; false (the dialog is not shown) when its Cancel is pressed.
  bool DrawOverview();
  void ComputeOutline();
  // The four corners in overview pixels, y upward.
  const CPoint* Outline() const { return m_corners; }
  // The overview's pixels, row by row from the top (COLORREF).
  const std::vector<COLORREF>& Overview() const { return m_overview; }
  // A left click at dialog pixels (y from the top).
  void Click(int x, int y);

 protected:
  // OK: the corner from the outline's first point.
  bool OnOK() override;

 private:
  CPoint m_corners[4];
  std::vector<COLORREF> m_overview;
};
