#pragma once

#include <QDialog>
#include <QImage>
#include <memory>
#include <vector>

#include "display/gdi_objects.h"
#include "display/gdi_types.h"

class CElevationMap;
class CQorGameMap;
class CQorUnits;

namespace qor {

// The elevation shading of the overview map: `depth` shades from black to
// the colour, and the elevations at which each next shade begins.
struct OverviewShading {
  int depth = 0;
  std::vector<COLORREF> shades;
  std::vector<int> thresholds;  // depth - 1 of them
  // The shade of a mean elevation: the first whose threshold lies above it.
  COLORREF ShadeOf(int elevation) const;
};
// The depth is kept within 2..1023: a smaller one leaves no colour step and
// a larger one no picture.
OverviewShading MakeOverviewShading(int depth, int red, int green, int blue, int lowest, int highest);

}  // namespace qor

// The Overview Map: the whole battlefield at a twentieth of the elevation
// map's units (a tenth of the map's pixels), shaded by elevation, with the
// part of the map the view shows framed and the known units plotted as
// dots. A click centres the active map view there. The view owns one; closing it
// keeps the object and the next opening builds the picture afresh.
class COverviewMapDialog : public QDialog {
 public:
  explicit COverviewMapDialog(QWidget* parent);
  ~COverviewMapDialog() override;
  COverviewMapDialog(const COverviewMapDialog&) = delete;
  COverviewMapDialog& operator=(const COverviewMapDialog&) = delete;

  // Takes the map and the units (either may be null); the overview's size
  // follows the elevation map.
  void SetMap(CQorGameMap* map, CQorUnits* units);
  // The view's frame taken anew and, while shown, the window repainted.
  void Refresh();
  void Open();
  void Close();

  bool IsShown() const { return m_shown; }
  CQorGameMap* Map() const { return m_map; }
  int OverviewWidth() const { return m_width; }
  int OverviewHeight() const { return m_height; }
  const CRect& ViewRect() const { return m_viewRect; }
  // The elevation picture alone, and as painted (frame and dots drawn on).
  QImage Picture() const;
  QImage Compose();
  // Builds the elevation picture; false without a map or a size.
  bool BuildOverviewBitmap();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Enter and Escape leave the window open.
  void accept() override {}
  void reject() override {}

 private:
  bool OnInitDialog();

  bool m_pictureReady = false;
  bool m_shown = false;
  CRect m_viewRect;
  int m_width = 0;
  int m_height = 0;
  CQorUnits* m_units = nullptr;
  CQorGameMap* m_map = nullptr;
  CPen m_heavyPen;
  CPen m_lightPen;
  CBrush m_red, m_blue, m_green, m_orange, m_yellow, m_purple;
  std::unique_ptr<CBitmap> m_picture;
};
