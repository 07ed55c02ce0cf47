#pragma once

#include "gui/dialog_view.h"

class CAITerrainRegionDialog;
class CAITerrainRouteDialog;
class CAITerrainSBFDialog;
class CTileSizeDialog;
class QListWidget;

namespace qor {

// The windows of the AI help map's property dialogs and of Change Tile
// Size. For an existing object the drawing help is hidden and what may no
// longer change is disabled.

// AI Terrain Region Data: the subordinate list is refilled from the
// dialog's copy after every button.
class AITerrainRegionView : public DialogView {
 public:
  AITerrainRegionView(CAITerrainRegionDialog& dialog, QWidget* parent);
  QListWidget* Subordinates() const { return m_list; }

 protected:
  void FromWidgets() override;
  void ToWidgets() override;

 private:
  CAITerrainRegionDialog& m_dialog;
  QListWidget* m_list = nullptr;
};

class AITerrainRouteView : public DialogView {
 public:
  AITerrainRouteView(CAITerrainRouteDialog& dialog, QWidget* parent);
};

class AITerrainSBFView : public DialogView {
 public:
  AITerrainSBFView(CAITerrainSBFDialog& dialog, QWidget* parent);
};

class TileSizeView : public DialogView {
 public:
  TileSizeView(CTileSizeDialog& dialog, QWidget* parent);
};

void RegisterAITerrainDialogViews(DialogViews& views);

}  // namespace qor
