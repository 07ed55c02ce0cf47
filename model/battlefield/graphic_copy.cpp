// The builder's copies of overlay graphics: offset copies of each class, the
// copy by type id, and the overlay's undo copy.
#include "model/battlefield/graphic.h"
#include "model/battlefield/graphic_array.h"

CStrokeArray::CStrokeArray(const CStrokeArray& source, int dx, int dy)
    : CGraphic(source), m_width(source.m_width) {
  for (const auto& p : source.m_points) {
    if (p != nullptr) m_points.Add(std::make_unique<CStroke>(p->m_x + dx, p->m_y + dy));
  }
}

std::unique_ptr<CGraphic> CloneGraphic(const CGraphic* source, int dx, int dy) {
  if (source == nullptr) return nullptr;
  switch (source->GetTypeId()) {
    case 0: return std::make_unique<CGraphic>();
    case CGraphic::kPolyline:
      return std::make_unique<CStrokeArray>(static_cast<const CStrokeArray&>(*source), dx, dy);
    case CGraphic::kRectangle:
      return std::make_unique<CRectangle>(static_cast<const CRectangle&>(*source), dx, dy);
    case CGraphic::kEllipse: return std::make_unique<CCircle>(static_cast<const CCircle&>(*source), dx, dy);
    case CGraphic::kText: return std::make_unique<CText>(static_cast<const CText&>(*source), dx, dy);
    default: return nullptr;
  }
}

CGraphicArray::CGraphicArray(const CGraphicArray& other) : CObject(other), m_name(other.m_name) {
  for (const auto& g : other) {
    std::unique_ptr<CGraphic> copy = CloneGraphic(g.get(), 0, 0);
    // The undo copy keeps every place of the list, an unknown kind as a
    // plain graphic.
    Add(copy ? std::move(copy) : std::make_unique<CGraphic>());
  }
}

namespace qor {

std::unique_ptr<CGraphicArray> CopyGraphics(const GraphicSelection& list) {
  auto clipboard = std::make_unique<CGraphicArray>();
  for (const CGraphic* g : list) {
    if (std::unique_ptr<CGraphic> copy = CloneGraphic(g, 0, 0)) clipboard->Add(std::move(copy));
  }
  return clipboard;
}

}  // namespace qor
