#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/app_services.h"

class CQorDoc;

namespace qor {

// The map input of one AI order datum: which kind of datum is entered, its
// limits and where the entry stands. The points, the angle and the picked
// name live in the application's shared map-input state, which the order
// data read when the input is accepted.
struct MapInputEntry {
  bool active = false;
  bool okEnabled = false;
  std::string prompt;
  std::string dataName;
  int kind = -99;
  float limitX = 0.0f, limitY = 0.0f;
  bool firstSet = false;
  bool complete = false;
  bool step2 = false, step3 = false;
};

// Datum kinds.
enum MapInputKind : int {
  kInputEllipse = 1,
  kInputFacing = 2,
  kInputPoint = 4,
  kInputLine = 8,
  kInputCircle = 16,
  kInputPlatoon = 32,
};
// Mouse events handed to the map input.
enum MapInputEvent : int { kInputPress = 1, kInputMove = 2, kInputRelease = 4 };

// What the map input asks of the program that runs it: its document, its
// map view's tool modes and refresh, and the notice that prompts for the
// datum. Unset hooks do nothing.
struct MapInputHooks {
  std::function<CQorDoc*()> document;
  std::function<void()> cancelToolModes;
  // The prompt under the datum's name at view pixels (-99: centred).
  std::function<void(const std::string& prompt, const std::string& caption, int x, int y)> openNotice;
  // Closed by the input itself: the notice then no longer ends the input.
  std::function<void()> closeNotice;
  std::function<void(bool enable)> enableNoticeOk;
  std::function<void()> refresh;
};

// The entry of AI order data on the map, shared by the game and the
// builder: the state of the datum being entered, its mouse steps and limits,
// and the hand-over of the entered datum to the document's pending AI order.
// The points go to `points`, the application's shared map-input state.
class MapInputController {
 public:
  MapInputController(AppServices::MapInputState& points, MapInputHooks hooks);

  // Starts the entry of a datum of `kind` (limits `limitX`, `limitY`) with
  // the notice at the map point; false for a negative kind or without a
  // game map. The view's tool modes end first.
  bool Begin(const std::string& dataName, const std::string& prompt, int kind, float limitX, float limitY,
             float noticeX, float noticeY);
  // Records the OK state and enables the notice's OK (without waiting for
  // the notice to show).
  void EnableOK(bool enable);
  // Every field back to rest, the notice closed and the AI order being
  // placed dropped.
  void End();
  // The notice's OK: the entered datum goes to the AI order being placed.
  void Accept(const std::string& text);
  // A mouse event of the map view (1 press, 2 move, 4 release) at a map
  // point; true when the input used it.
  bool OnMouse(int event, float x, float y);

  bool IsActive() const { return m_entry && m_entry->active; }
  bool IsOKEnabled() const { return m_entry && m_entry->okEnabled; }
  bool IsDragging() const;
  bool IsAwaitingClick() const;
  const MapInputEntry& Status() const;

  // The datum being entered (highlighted), then the order data's own
  // graphics, over the frame being drawn.
  void Draw();

 private:
  CQorDoc* Document() const { return m_hooks.document ? m_hooks.document() : nullptr; }
  void Refresh() {
    if (m_hooks.refresh) m_hooks.refresh();
  }
  void CloseNotice() {
    if (m_hooks.closeNotice) m_hooks.closeNotice();
  }
  void LimitPoint();

  AppServices::MapInputState& m_points;
  MapInputHooks m_hooks;
  std::unique_ptr<MapInputEntry> m_entry;
  bool m_ending = false;
};

// Draws an input graphic of a kind (the kinds above; size the square's
// side, the bar's length or the circle's limit) on the document's map canvas,
// highlighted for the datum being entered. For a platoon the graphic stands
// at the platoon named. Nothing without a game map and its elevation map.
void DrawMapInputGraphic(CQorDoc* doc, float x1, float y1, float x2, float y2, int kind, float size,
                         float angle, const std::string& name, bool highlight);

}  // namespace qor
