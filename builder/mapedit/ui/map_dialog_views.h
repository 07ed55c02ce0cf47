#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <string>

class CMapProductionDialog;
class CRegionChooserDialog;
class CStructureAttributeDialog;
class CTerrainTypeEditDialog;
class CTTCapStructure;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace qor {

// The thin windows over the map dialogs' controllers: each binds its
// controls to the controller's members, passes OK and the buttons to it and
// shows its refusals (message box, the field focused).

// Map Production Information.
class MapProductionView : public QDialog {
 public:
  MapProductionView(CMapProductionDialog& dialog, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* Edit(int id) const { return m_edits.at(id); }

 private:
  CMapProductionDialog& m_dialog;
  std::map<int, QLineEdit*> m_edits;
  QButtonGroup* m_appearance = nullptr;
};

// The region chooser: the 300 x 300 overview with the outline, a left
// click moving it, OK taking its corner.
class RegionChooserView : public QDialog {
 public:
  RegionChooserView(CRegionChooserDialog& chooser, QWidget* parent = nullptr);
  void accept() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CRegionChooserDialog& m_chooser;
};

// Terrain Type (the editor of one type).
class TerrainTypeEditView : public QDialog {
 public:
  TerrainTypeEditView(CTerrainTypeEditDialog& dialog, QWidget* parent = nullptr);
  void accept() override;
  QLineEdit* Edit(int id) const { return m_edits.at(id); }
  QButtonGroup* MapButtons() const { return m_map; }
  QButtonGroup* PatternButtons() const { return m_pattern; }
  QListWidget* Attributes() const { return m_list; }
  // Colors...: m_colourChooser stands for the colour dialog when set
  // (tests set it); a COLORREF in and out.
  void ChooseColour();
  std::function<bool(unsigned* colour)> m_colourChooser;
  void AddAttribute();
  void DeleteAttribute();

 private:
  // The controls into the controller's members and back.
  void Gather();
  void Show();
  // Shows a refusal and focuses its field; false when there is none.
  bool Refused(bool refused, int control, const std::string& message, const std::string& caption);
  void RefillList();
  void OnMapClicked(int id);

  CTerrainTypeEditDialog& m_dialog;
  std::map<int, QLineEdit*> m_edits;
  QButtonGroup* m_obstacle = nullptr;
  QButtonGroup* m_map = nullptr;
  QButtonGroup* m_pattern = nullptr;
  QCheckBox* m_outline = nullptr;
  QLabel* m_colours[3] = {};
  QListWidget* m_list = nullptr;
};

// Structure Terrain Type Attribute.
class StructureAttributeView : public QDialog {
 public:
  StructureAttributeView(CStructureAttributeDialog& dialog, CTTCapStructure& structure,
                         QWidget* parent = nullptr);
  void accept() override;

 private:
  CStructureAttributeDialog& m_dialog;
  CTTCapStructure& m_structure;
  QCheckBox* m_accept[5] = {};
  QCheckBox* m_canShoot[5] = {};
  QLineEdit* m_values[4][5] = {};
};

}  // namespace qor
