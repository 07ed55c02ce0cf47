#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"
#include "model/battlefield/graphic.h"

class CQorGameMap;

namespace qor {
// Graphics of an overlay listed without being owned: a selection, or what a
// paste added. Dropping the list never frees a graphic; the overlay's own
// list does.
class GraphicSelection {
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  bool IsEmpty() const { return m_items.empty(); }
  CGraphic* GetAt(int i) const { return i >= 0 && i < GetSize() ? m_items[size_t(i)] : nullptr; }
  void Add(CGraphic* graphic) { m_items.push_back(graphic); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

  // Sets every graphic's reference point, stopping at a null one; the number
  // set.
  int SetOrigin(int x, int y);
  // Drags every graphic to the point (CGraphic::MoveBy), stopping at a null
  // one.
  void MoveAll(int x, int y);
  void DrawHandles(CQorGameMap* map);

  std::string m_name = "*.gra";

 private:
  std::vector<CGraphic*> m_items;
};
}  // namespace qor

// A list of overlay graphics (".gra"): the manoeuvre graphics or the
// situation template of an operations order.
class CGraphicArray : public CObject, public qor::ObArray<CGraphic> {
  QOR_DECLARE_SERIAL(CGraphicArray)
 public:
  CGraphicArray() = default;
  // The builder's undo copy: the name and every graphic copied in place (a
  // graphic of an unknown type id becomes a plain CGraphic).
  CGraphicArray(const CGraphicArray& other);
  CGraphicArray& operator=(const CGraphicArray&) = delete;
  ~CGraphicArray() override;

  // The name first, then the graphics; unlike the other lists of the map.
  // Loading replaces both only when both were read.
  void Serialize(CArchive& ar) override;
  // Writes the file under `name` in the data folder, a save dialog asking
  // when it is empty or cannot be written (Cancel: false); the file name
  // then is the name written.
  bool SaveAs(const std::string& name);

  // Loads a ".gra" file from the data folder, asking for another while the
  // named one does not open; false on Cancel. A damaged file throws
  // qor::ArchiveError and leaves the list as it was.
  bool LoadFile(const std::string& name);

  // Draws every graphic in list order. With `secondList` 0 the graphics take
  // the situation colour when the application's graphics side setting is
  // set; the second list takes the other colour, so that the two swap
  // together.
  void Draw(CQorGameMap* map, int secondList);

  // --- the builder's overlay operations ------------------------------------
  // A point of a stroke: with continueLast on the last graphic, which must
  // be a stroke (-99 else), otherwise a new stroke of the pen holding the
  // point twice (its first point and the moving end). The stroke's index.
  int AddStrokePoint(int x, int y, int penIndex, bool continueLast);
  // Moves the last stroke's end point.
  void SetLastStrokePoint(int x, int y);
  // Ends a stroke tool: a stroke of two points goes (false), a longer one
  // loses its moving end (true); false when the last graphic is no stroke.
  bool RemoveLastStrokePoint();
  // A new rectangle (or circle) with both corners at the point; its index.
  int AddRectangle(int x, int y, int penIndex, bool rectangle);
  // Moves the last rectangle's or circle's second corner; with finish the box
  // is normalised, and one without width or height goes (false). False when
  // the last graphic is neither.
  bool SetLastRectCorner(int x, int y, bool finish);
  // The Text command: asks a text (New Name, up to 256 characters) and adds
  // it off the map at (-200, -200) for the view to place. *index its index,
  // or -99 and null on Cancel or an empty text.
  CGraphic* AddText(int* index);
  // The first graphic hit at the point; -99 when none.
  int FindGraphicAt(int x, int y) const;
  // The graphics wholly inside the rectangle of the two corners, listed but
  // not owned; null for a rectangle without width or height, or none inside.
  std::unique_ptr<qor::GraphicSelection> SelectInRect(int x1, int y1, int x2, int y2) const;
  // Deletes the graphic at the index; false outside the list or for a null.
  bool DeleteGraphic(int index);
  // Deletes the listed graphics (a cut or a delete of the selection): for
  // each, the first graphic of the overlay that is the same object.
  void RemoveGraphics(const qor::GraphicSelection& list);
  int SetOrigin(int x, int y);
  void MoveAll(int x, int y);
  void DrawHandles(CQorGameMap* map);
  // Adds copies of the clipboard, each with the reference point at the centre
  // of the clipboard's first graphic, so that dragging the new selection
  // moves that centre with the cursor. The new selection, or null for an
  // empty clipboard.
  std::unique_ptr<qor::GraphicSelection> PasteGraphics(const CGraphicArray& clipboard);

  std::string m_name = "*.gra";
};

namespace qor {
// The clipboard of Copy and Cut: a list owning copies of the listed
// graphics, in order (unknown kinds left out).
std::unique_ptr<CGraphicArray> CopyGraphics(const GraphicSelection& list);
}  // namespace qor
