#include "model/battlefield/graphic_array.h"

#include <algorithm>

#include "common/app_services.h"
#include "model/equipment/list_file.h"

QOR_IMPLEMENT_SERIAL(CGraphicArray, CObject, 1)

CGraphicArray::~CGraphicArray() = default;

void CGraphicArray::Serialize(CArchive& ar) {
  CArchive::ClassScope scope(ar, "CGraphicArray");
  if (ar.IsStoring()) {
    ar.WriteString(m_name);
    qor::WriteObjects(ar, m_items);
    return;
  }
  std::string name = ar.ReadString();
  auto items = qor::ReadObjects<CGraphic>(ar);
  if (std::any_of(items.begin(), items.end(), [](const auto& g) { return g == nullptr; })) {
    ar.Fail(qor::ArchiveError::Kind::BadValue, "Empty element in a graphics list");
  }
  m_name = std::move(name);
  m_items = std::move(items);
}

bool CGraphicArray::LoadFile(const std::string& name) {
  CGraphicArray loaded;
  std::string opened;
  if (!qor::ReadListFile(
          name, "gra", [&](CArchive& ar) { loaded.Serialize(ar); }, opened))
    return false;
  m_items = std::move(loaded.m_items);
  m_name = opened;
  return true;
}

void CGraphicArray::Draw(CQorGameMap* map, int secondList) {
  const bool side = qor::HasApp() && qor::App().State().graphicsSide != 0;
  const bool situation = secondList == 0 ? side : !side;
  for (const auto& g : m_items) g->Draw(map, situation);
}
