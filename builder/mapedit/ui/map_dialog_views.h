#pragma once

#include "gui/dialog_view.h"

class CContourIntervalDialog;
class CMapProductionDialog;
class CRegionChooserDialog;
class CStructureAttributeDialog;
class CTerrainTypeDialog;
class CTerrainTypeEditDialog;
class QButtonGroup;
class QListWidget;

namespace qor {

// The thin windows over the map dialogs' controllers: each binds its
// controls to the controller's ids and passes OK and the buttons to it.

// Map Production Information.
class MapProductionView : public DialogView {
 public:
  MapProductionView(CMapProductionDialog& dialog, QWidget* parent);
};

// The region chooser: the 300 x 300 overview with the outline, a left
// click moving it, OK taking its corner.
class RegionChooserView : public DialogView {
 public:
  RegionChooserView(CRegionChooserDialog& chooser, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CRegionChooserDialog& m_chooser;
};

// Terrain Type (the editor of one type).
class TerrainTypeEditView : public DialogView {
 public:
  TerrainTypeEditView(CTerrainTypeEditDialog& dialog, QWidget* parent);
  QButtonGroup* MapButtons() const { return m_map; }
  QListWidget* Attributes() const { return m_list; }

 protected:
  void FromWidgets() override;
  void ToWidgets() override;

 private:
  CTerrainTypeEditDialog& m_dialog;
  QButtonGroup* m_map = nullptr;
  QListWidget* m_list = nullptr;
};

// Structure Terrain Type Attribute.
class StructureAttributeView : public DialogView {
 public:
  StructureAttributeView(CStructureAttributeDialog& dialog, QWidget* parent);
};

// Contour Interval.
class ContourIntervalView : public DialogView {
 public:
  ContourIntervalView(CContourIntervalDialog& dialog, QWidget* parent);
};

// Terrain Type (the map's appearance).
class TerrainAppearanceView : public DialogView {
 public:
  TerrainAppearanceView(CTerrainTypeDialog& dialog, QWidget* parent);
};

// The views of the map authoring dialogs.
void RegisterMapDialogViews(DialogViews& views);

}  // namespace qor
