#pragma once

namespace qor {

// What the builder's document asks of its map view while a scenario is
// created, cleared or opened. The builder's view implements it; without a
// view (tests) the document asks nothing.
class BuilderView {
 public:
  virtual ~BuilderView() = default;

  // Every tool mode ends; the selection is emptied.
  virtual void CancelToolModes() = 0;
  virtual void ClearSelection() = 0;
  // The overview map window.
  virtual bool IsOverviewMapShown() const = 0;
  virtual void HideOverviewMap() = 0;
  // Takes the document's map and units anew, then draws itself again.
  virtual void UpdateOverviewMap() = 0;
  virtual void RedrawOverviewMap() = 0;
  // The zoom level stored in the view properties, then the properties of
  // that level applied.
  virtual void RestoreZoomFromViewProperties() = 0;
  virtual void ApplyViewProperties() = 0;
  // Whether the view's window is visible, and scrolling it to the map's
  // origin.
  virtual bool IsVisible() const = 0;
  virtual void ScrollToOrigin() = 0;
};

}  // namespace qor
