#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/archive.h"
#include "common/object.h"

class CDC;
class CQorGameMap;

// One mark of an operations order drawn over the map. Coordinates are whole
// map-bitmap pixels (y downwards); drawing converts them to view pixels.
class CGraphic : public CObject {
  QOR_DECLARE_SERIAL(CGraphic)
 public:
  // Kind bits of GetTypeId.
  static constexpr int kPolyline = 1;
  static constexpr int kRectangle = 2;
  static constexpr int kEllipse = 4;
  static constexpr int kText = 8;

  CGraphic() = default;
  ~CGraphic() override;

  // `situation` picks the situation colour over the manoeuvre colour.
  virtual void Draw(CQorGameMap* map, bool situation) {}
  virtual void MoveCentreTo(int x, int y) {}
  virtual CPoint GetCentre() const { return {}; }
  // The selection handles.
  virtual void DrawSelected(CQorGameMap* map) {}
  // Moves by (x, y) less the reference point, then (x, y) becomes it.
  virtual void MoveBy(int x, int y) {}
  // Lies wholly inside, bounds included.
  virtual bool IsInRect(int left, int top, int right, int bottom) const { return false; }
  virtual bool HitTest(int x, int y) const { return false; }
  virtual int GetWidth() const { return 1; }
  virtual int GetTypeId() const { return 0; }
  virtual void SetWidth(int width) {}

  // Not stored: where the last MoveBy moved from.
  int m_refX = 0;
  int m_refY = 0;

 protected:
  // Adds (x, y) less the reference point to every coordinate through
  // `shift`, then takes (x, y) as the reference point.
  template <class F>
  void ShiftFromReference(int x, int y, F shift) {
    shift(x - m_refX, y - m_refY);
    m_refX = x;
    m_refY = y;
  }
};

// One point of a polyline.
class CStroke : public CObject {
  QOR_DECLARE_SERIAL(CStroke)
 public:
  CStroke() = default;
  CStroke(int x, int y) : m_x(x), m_y(y) {}
  void Serialize(CArchive& ar) override;

  int m_x = 0;
  int m_y = 0;
};

// A freehand polyline.
class CStrokeArray : public CGraphic {
  QOR_DECLARE_SERIAL(CStrokeArray)
 public:
  CStrokeArray() = default;
  // The builder's copy moved by (dx, dy): new points, the same width.
  CStrokeArray(const CStrokeArray& source, int dx, int dy);
  ~CStrokeArray() override;

  // The width, then the points as an object array.
  void Serialize(CArchive& ar) override;

  // A polyline without points is left alone: nothing is drawn, centred or
  // moved.
  void Draw(CQorGameMap* map, bool situation) override;
  void MoveCentreTo(int x, int y) override;
  CPoint GetCentre() const override;
  void DrawSelected(CQorGameMap* map) override;
  void MoveBy(int x, int y) override;
  bool IsInRect(int left, int top, int right, int bottom) const override;
  bool HitTest(int x, int y) const override;
  int GetWidth() const override { return m_width; }
  int GetTypeId() const override { return kPolyline; }
  void SetWidth(int width) override { m_width = width; }

  void AddPoint(int x, int y) { m_points.Add(std::make_unique<CStroke>(x, y)); }
  // Appends the point; its index.
  int AddPoint(std::unique_ptr<CStroke> point) { return m_points.Add(std::move(point)); }

  qor::ObArray<CStroke> m_points;
  int m_width = 1;

 private:
  void Offset(int dx, int dy);
};

// An axis-parallel rectangle between two corners.
class CRectangle : public CGraphic {
  QOR_DECLARE_SERIAL(CRectangle)
 public:
  CRectangle() = default;
  CRectangle(int x1, int y1, int x2, int y2, int width = 1)
      : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_width(width) {}
  // The builder's copy moved by (dx, dy).
  CRectangle(const CRectangle& source, int dx, int dy)
      : CRectangle(source.m_x1 + dx, source.m_y1 + dy, source.m_x2 + dx, source.m_y2 + dy, source.m_width) {}
  ~CRectangle() override;

  void Serialize(CArchive& ar) override;

  void Draw(CQorGameMap* map, bool situation) override;
  void MoveCentreTo(int x, int y) override;
  CPoint GetCentre() const override;
  void DrawSelected(CQorGameMap* map) override;
  void MoveBy(int x, int y) override;
  bool IsInRect(int left, int top, int right, int bottom) const override;
  // Near an edge. Corners stored in either order are taken normalised, as
  // the rectangle is drawn.
  bool HitTest(int x, int y) const override;
  int GetWidth() const override { return m_width; }
  int GetTypeId() const override { return kRectangle; }
  void SetWidth(int width) override { m_width = width; }

  // The corners normalised: left <= right, top <= bottom.
  CRect GetBounds() const;

  int m_x1 = 0;
  int m_y1 = 0;
  int m_x2 = 0;
  int m_y2 = 0;
  int m_width = 1;

  // The map-bitmap points of the selection handles: the corners.
  virtual std::vector<CPoint> GetHandles() const;

 protected:
  // Draws the shape into the normalised view rectangle.
  virtual void DrawShape(CDC* dc, const CRect& view);
  void Offset(int dx, int dy);
};

// The ellipse inscribed in the rectangle between two corners.
class CCircle : public CRectangle {
  QOR_DECLARE_SERIAL(CCircle)
 public:
  CCircle() = default;
  CCircle(int x1, int y1, int x2, int y2, int width = 1) : CRectangle(x1, y1, x2, y2, width) {}
  CCircle(const CCircle& source, int dx, int dy) : CRectangle(source, dx, dy) {}
  ~CCircle() override;

  // On the ring of width 2w around the outline.
  bool HitTest(int x, int y) const override;
  int GetTypeId() const override { return kEllipse; }
  // The edge midpoints.
  std::vector<CPoint> GetHandles() const override;

 protected:
  void DrawShape(CDC* dc, const CRect& view) override;
};

// A text label centred on a point.
class CText : public CGraphic {
  QOR_DECLARE_SERIAL(CText)
 public:
  CText() = default;
  CText(std::string text, int x, int y) : m_text(std::move(text)), m_x(x), m_y(y) {}
  // The builder's copy moved by (dx, dy).
  CText(const CText& source, int dx, int dy) : CText(source.m_text, source.m_x + dx, source.m_y + dy) {}
  ~CText() override;

  void Serialize(CArchive& ar) override;

  void Draw(CQorGameMap* map, bool situation) override;
  void MoveCentreTo(int x, int y) override;
  CPoint GetCentre() const override { return {m_x, m_y}; }
  void DrawSelected(CQorGameMap* map) override;
  void MoveBy(int x, int y) override;
  bool IsInRect(int left, int top, int right, int bottom) const override;
  bool HitTest(int x, int y) const override;
  int GetTypeId() const override { return kText; }

  // The label's box in map-bitmap pixels: its text extent centred on the
  // point.
  CRect GetBox() const;

  std::string m_text;
  int m_x = 0;
  int m_y = 0;
};

// The builder's copy of a graphic by its type id, moved by (dx, dy): a plain
// CGraphic for 0, the offset copy of its class for 1, 2, 4 and 8, null for
// any other type id (or a null source).
std::unique_ptr<CGraphic> CloneGraphic(const CGraphic* source, int dx, int dy);
